/*
 * Assembles the template object that carries the service components, in the order they are added
 * here. Parts and settings collect in function-local statics beforehand, and Load reads both, so
 * they must be in place before it runs. Later changes do not reach a template already built.
 */
#include "analytics/ServicesTemplate.h"

#include "analytics/AnalyticsManager.h"
#include "analytics/AppsFlyerManager.h"
#include "analytics/FacebookManager.h"
#include "analytics/FirebaseManager.h"
#include "analytics/RemoteConfigControl.h"
#include "platform/engine/game_object.h"

#include <vector>

namespace {

std::vector<ServicesTemplate::Part>& Parts() {
    static std::vector<ServicesTemplate::Part> parts;
    return parts;
}

ServicesSettings& CurrentSettings() {
    static ServicesSettings settings;
    return settings;
}

}  // namespace

void ServicesTemplate::AddPart(Part part) {
    Parts().push_back(std::move(part));
}

void ServicesTemplate::SetSettings(ServicesSettings settings) {
    CurrentSettings() = std::move(settings);
}

const ServicesSettings& ServicesTemplate::Settings() {
    return CurrentSettings();
}

engine::GameObject* ServicesTemplate::Load() {
    engine::GameObject* services = engine::GameObject::CreateTemplate("Services");
    // Remote configuration first: it loads the stored values every later component may read.
    services->AddComponent<RemoteConfigControl>();
    services->AddComponent<FirebaseManager>();
    services->AddComponent<AnalyticsManager>();
    auto* attribution = services->AddComponent<AppsFlyerManager>();
    // Copied into the component, so a later SetSettings or Reset leaves this one unchanged.
    attribution->devKey = CurrentSettings().attribution_dev_key;
    attribution->appID = CurrentSettings().attribution_app_id;
    services->AddComponent<FacebookManager>();
    for (const Part& part : Parts()) {
        // Calling an empty std::function throws, so a part added without a target is passed over.
        if (part) part(*services);
    }
    return services;
}

void ServicesTemplate::Reset() {
    Parts().clear();
    CurrentSettings() = {};
}
