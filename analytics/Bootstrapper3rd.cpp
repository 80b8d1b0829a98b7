/*
 * Builds the services object from its template, keeps it across scene loads and remembers it by
 * handle, then has the vendors pumped at the end of each frame.
 */
#include "analytics/Bootstrapper3rd.h"

#include "analytics/ServicesTemplate.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/services/vendors/vendor_services.h"

namespace {
engine::Handle<engine::GameObject>& ServicesHandle() {
    static engine::Handle<engine::GameObject> handle;
    return handle;
}
}  // namespace

void Bootstrapper3rd::Execute() {
    engine::World& world = engine::World::Current();
    engine::GameObject* prefab = ServicesTemplate::Load();
    engine::GameObject* services = engine::Instantiate(*prefab);
    engine::World::DontDestroyOnLoad(services);
    // The instance is an object of its own, so the template can go once it has been copied.
    engine::Destroy(prefab);
    ServicesHandle() = services;
    // The vendor stand-ins send what they recorded from the frame, never from inside a call.
    world.AddFrameCallback(engine::FramePhase::EndOfFrame, [] { services::PumpVendors(); });
}

engine::GameObject* Bootstrapper3rd::Services() {
    return ServicesHandle().Get();
}
