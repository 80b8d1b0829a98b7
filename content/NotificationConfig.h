#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Kinds of reminder day.
enum class NotiType : std::int32_t { NONE = 0, Monday_Thursday = 1, Friday = 2, Weekend = 3 };

std::string_view NotiTypeName(NotiType type);
std::optional<NotiType> NotiTypeFromName(std::string_view name);

struct NotiContent {
    std::string Tittle;
    std::string Des;

    friend bool operator==(const NotiContent&, const NotiContent&) = default;
};

struct NotiData {
    ::NotiType NotiType = ::NotiType::NONE;
    std::vector<NotiContent> NotiContents;

    friend bool operator==(const NotiData&, const NotiData&) = default;
};

// The reminder texts, a pool per kind of day.
struct NotificationConfig {
    std::vector<NotiData> _datas;

    // The first entry of that kind, or null (also when the list is empty).
    const NotiData* GetByType(::NotiType type) const;
};

// Reads {"_datas": [{"NotiType": "Friday", "NotiContents": [{"Tittle": ..., "Des": ...}]}]}. A bad
// document gives an empty config and an error line, so no reminder is scheduled rather than a broken one.
NotificationConfig LoadNotificationConfig(const std::string& path);

// The shipped texts, notifications.json in the content folder.
NotificationConfig LoadShippedNotificationConfig();
