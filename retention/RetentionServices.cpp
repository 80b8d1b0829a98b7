#include "retention/RetentionServices.h"

#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"
#include "retention/InAppReview.h"
#include "retention/NotificationHelper.h"
#include "retention/NotificationManager.h"

void AddRetentionServices() {
    ServicesTemplate::AddPart([](engine::GameObject& services) {
        // The helper first: the manager's start uses it.
        services.AddComponent<NotificationHelper>();
        auto* reminders = services.AddComponent<NotificationManager>();
        reminders->_data = LoadShippedNotificationConfig();
        reminders->_type = TypeSchedule::Default;
        services.AddComponent<InAppReview>();
    });
}
