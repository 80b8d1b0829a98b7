#include "retention/RetentionServices.h"

#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"
#include "retention/InAppReview.h"

void AddRetentionServices() {
    ServicesTemplate::AddPart([](engine::GameObject& services) { services.AddComponent<InAppReview>(); });
}
