#pragma once

#include <functional>
#include <string>

namespace engine {
class GameObject;
}

// Scene settings of the service components on the "Services" object.
struct ServicesSettings {
    // The attribution service's developer key (a setting of the build or the command line).
    std::string attribution_dev_key;
    std::string attribution_app_id;
};

// The "Services" resource: the template of the object that carries the long-lived service
// components. It holds remote configuration, analytics, attribution and the social SDK; the other
// service folders (ads, notifications, review) add their components as parts.
class ServicesTemplate {
  public:
    using Part = std::function<void(engine::GameObject& services)>;

    // Parts are added in the order their components should wake.
    static void AddPart(Part part);
    static void SetSettings(ServicesSettings settings);
    static const ServicesSettings& Settings();

    // Builds the template, named "Services", in the current world.
    static engine::GameObject* Load();

    // Forgets the added parts and settings (tests).
    static void Reset();
};
