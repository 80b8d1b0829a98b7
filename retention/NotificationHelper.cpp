/*
 * Passes the game's notification calls on to the device's service, and turns the permission
 * answer, which comes by callback, into a status that can be polled. Initialize has to run before
 * SendNotification, since it registers the channel that a scheduled notification names.
 * RequestPermision puts a fresh record in request and starts a sequence that checks it frame by
 * frame; IsPermissionGranted reads the same record. Without a service, scheduling does nothing and
 * a permission request ends as Denied.
 */
#include "retention/NotificationHelper.h"

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/services/device_services.h"

#include <exception>

using engine::Log;

NotificationHelper* NotificationHelper::Instance = nullptr;

namespace {

services::LocalNotifications* Service() {
    services::LocalNotifications* notifications = services::Devices().notifications;
    if (!notifications) Log::Error("Notifications: no notification service on this device");
    return notifications;
}

}  // namespace

void NotificationHelper::Awake() {
    Instance = this;
}

void NotificationHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NotificationHelper::Initialize(bool cancelPendingNotifications) {
    services::LocalNotifications* notifications = Service();
    if (!notifications) return;
    // The flag covers the channel only: a later call can still cancel, and asks for the permission
    // again.
    if (!initialized) {
        notifications->RegisterChannel({kChannelId, "Default Channel", "Generic notifications", 4});
        initialized = true;
    }
    if (cancelPendingNotifications) notifications->CancelAll();
    RequestPermision(nullptr);
}

void NotificationHelper::SendNotification(const std::string& title, const std::string& text,
                                          std::chrono::seconds timeDelayFromNow, const std::string& smallIcon,
                                          const std::string& largeIcon, const std::string& customData,
                                          std::optional<std::chrono::seconds> repeatInterval) {
    services::LocalNotifications* notifications = Service();
    if (!notifications) return;
    services::NotificationRequest notification;
    notification.channel = kChannelId;
    notification.title = title;
    notification.text = text;
    notification.delay = timeDelayFromNow;
    if (!smallIcon.empty()) {
        notification.small_icon = smallIcon;
        notification.large_icon = largeIcon;
    }
    notification.intent_data = customData;
    notification.repeat = repeatInterval;
    notifications->Schedule(notification);  // a refusal is logged by the service
}

// No service, no opening notification and empty intent data all come back as an empty string, so
// callers cannot tell them apart.
std::string NotificationHelper::AppWasOpenFromNotification() const {
    services::LocalNotifications* notifications = services::Devices().notifications;
    if (!notifications) return {};
    return notifications->OpenedFromNotification().value_or(std::string());
}

void NotificationHelper::RequestPermision(std::function<void(services::NotificationPermission)> completion) {
    auto pending = std::make_shared<PermissionRequest>();
    // Replaces the record of an earlier request, so IsPermissionGranted is false until the new
    // answer arrives, even if the player had allowed it before. An earlier sequence still holds
    // its own record and waits for its own answer.
    request = pending;
    engine::StartSequence(this, RequestPermission(pending, std::move(completion)),
                          engine::SequenceLife::UntilDestroyed);
}

engine::Sequence NotificationHelper::RequestPermission(
    std::shared_ptr<PermissionRequest> pending, std::function<void(services::NotificationPermission)> completion) {
    if (services::LocalNotifications* notifications = Service()) {
        // Weak, so a late callback does not keep the record alive; once the sequence and request
        // have both let go of it, the answer is dropped.
        std::weak_ptr<PermissionRequest> answer_to = pending;
        notifications->RequestPermission([answer_to](services::NotificationPermission status) {
            if (auto asked = answer_to.lock()) {
                // An answer that is still "not determined" would keep the wait going for ever.
                asked->Status = status == services::NotificationPermission::NotDetermined
                                      ? services::NotificationPermission::Denied
                                      : status;
            }
        });
        const PermissionRequest* waiting = pending.get();
        while (waiting->Status == services::NotificationPermission::NotDetermined) co_await engine::NextFrame();
    } else {
        pending->Status = services::NotificationPermission::Denied;
    }
    // Called from the sequence rather than inside the service's callback. Initialize passes
    // nullptr, hence the test.
    if (completion) completion(pending->Status);
}

bool NotificationHelper::IsPermissionGranted() const {
    return request && request->Status == services::NotificationPermission::Allowed;
}
