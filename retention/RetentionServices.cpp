/*
 * Registers one part with ServicesTemplate that adds the notification helper, the configured
 * reminder manager and the in-app review to the services object.
 */
#include "retention/RetentionServices.h"

#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"
#include "retention/InAppReview.h"
#include "retention/NotificationHelper.h"

void AddRetentionServices(TypeSchedule schedule) {
    // Captures the schedule by value, because the part can run after this function has returned.
    ServicesTemplate::AddPart([schedule](engine::GameObject& services) {
        // The helper first: the manager's start uses it.
        services.AddComponent<NotificationHelper>();
        auto* reminders = services.AddComponent<NotificationManager>();
        reminders->_data = LoadShippedNotificationConfig();
        reminders->_type = schedule;
        services.AddComponent<InAppReview>();
    });
}
