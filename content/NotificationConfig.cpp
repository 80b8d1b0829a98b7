/*
 * Reads the reminder texts from a JSON file and finds them by kind of day. Loading is all or
 * nothing: a missing field, a wrong type or an unknown kind throws, one handler catches it, and
 * the partly filled config is dropped.
 */
#include "content/NotificationConfig.h"

#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "content/content_dir.h"
#include "platform/engine/log.h"

namespace {

// The index is the enum value, so the order must follow NotiType: "Friday" stands at 2. Both
// conversions rely on it.
constexpr std::array<std::string_view, 4> kNames = {"NONE", "Monday_Thursday", "Friday", "Weekend"};

}  // namespace

std::string_view NotiTypeName(NotiType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value < 0 || value >= static_cast<std::int32_t>(kNames.size())) return {};
    return kNames[static_cast<std::size_t>(value)];
}

// The match is exact, case included: "friday" gives nothing.
std::optional<NotiType> NotiTypeFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<NotiType>(i);
    }
    return std::nullopt;
}

const NotiData* NotificationConfig::GetByType(::NotiType type) const {
    for (const NotiData& data : _datas) {
        if (data.NotiType == type) return &data;
    }
    return nullptr;
}

NotificationConfig LoadNotificationConfig(const std::string& path) {
    std::string text;
    // ReadTextFile has already logged the failure, so no second line is written.
    if (!content::ReadTextFile(path, text)) return {};
    try {
        nlohmann::json document = nlohmann::json::parse(text);
        NotificationConfig config;
        // The JSON library also iterates objects and single values, so another shape would get
        // into the loop without this check.
        if (!document.at("_datas").is_array()) throw std::runtime_error("_datas is not a list");
        for (const nlohmann::json& entry : document.at("_datas")) {
            NotiData data;
            auto type = NotiTypeFromName(entry.at("NotiType").get<std::string>());
            if (!type)
                throw std::runtime_error("unknown NotiType " + entry.at("NotiType").get<std::string>());
            data.NotiType = *type;
            if (!entry.at("NotiContents").is_array()) throw std::runtime_error("NotiContents is not a list");
            for (const nlohmann::json& content : entry.at("NotiContents")) {
                data.NotiContents.push_back(
                    {content.at("Tittle").get<std::string>(), content.at("Des").get<std::string>()});
            }
            // Repeated kinds are all kept, but GetByType returns the first.
            config._datas.push_back(std::move(data));
        }
        return config;
    } catch (const std::exception& error) {
        engine::Log::Error("notification texts " + path + " unreadable: " + error.what());
        return {};
    }
}

NotificationConfig LoadShippedNotificationConfig() {
    return LoadNotificationConfig(content::ContentPath("notifications.json"));
}
