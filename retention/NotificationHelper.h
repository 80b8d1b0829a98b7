#pragma once

#include "platform/engine/component.h"
#include "platform/engine/sequence.h"
#include "platform/services/local_notifications.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// The game's door to the platform's local notifications: the channel, the permission and
// scheduling one reminder. Lives for the whole run on the "Services" object.
class NotificationHelper : public engine::Behaviour<NotificationHelper> {
  public:
    static constexpr const char* kChannelId = "channel_id";

    // A permission request under way; its status stays NotDetermined until the player answered.
    struct PermissionRequest {
        services::NotificationPermission Status = services::NotificationPermission::NotDetermined;
    };

    static NotificationHelper* Instance;

    bool initialized = false;
    std::shared_ptr<PermissionRequest> request;

    // Registers the channel (first call only), cancels everything the game scheduled or showed
    // when asked, then asks for the permission.
    void Initialize(bool cancelPendingNotifications);
    // Schedules one notification `timeDelayFromNow` ahead on the game's channel. Icons apply only
    // with a small icon; `customData` comes back when the player opens the game from it.
    void SendNotification(const std::string& title, const std::string& text,
                          std::chrono::seconds timeDelayFromNow, const std::string& smallIcon = {},
                          const std::string& largeIcon = {}, const std::string& customData = {},
                          std::optional<std::chrono::seconds> repeatInterval = std::nullopt);
    // The intent data of the notification that opened the game; empty when none did.
    std::string AppWasOpenFromNotification() const;
    void RequestPermision(std::function<void(services::NotificationPermission)> completion);
    bool IsPermissionGranted() const;

  protected:
    void Awake() override;
    void OnDestroy() override;

  private:
    engine::Sequence RequestPermission(std::shared_ptr<PermissionRequest> pending,
                                       std::function<void(services::NotificationPermission)> completion);
};
