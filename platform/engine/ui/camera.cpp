/*
 * Converts points between screen and canvas space through the current UI system, and keeps a list
 * of enabled cameras from which Main picks. Enabling appends to the list and disabling removes, so
 * the order is that of enabling.
 */
#include "platform/engine/ui/camera.h"

#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"

namespace engine {
namespace {
std::vector<Handle<Camera>>& EnabledCameras() {
    static std::vector<Handle<Camera>> cameras;
    return cameras;
}
}  // namespace

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    UiSystem* ui = UiSystem::Current();
    // With no UI system the point passes through unscaled.
    Vec2 p = ui ? ui->ScreenToCanvas(screen.XY()) : screen.XY();
    return {p.x, p.y, screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    UiSystem* ui = UiSystem::Current();
    Vec2 p = ui ? ui->CanvasToScreen(world.XY()) : world.XY();
    return {p.x, p.y, world.z};
}

void Camera::OnEnable() {
    EnabledCameras().emplace_back(this);
}

void Camera::OnDisable() {
    // Also sweeps out handles of cameras that no longer exist.
    std::erase_if(EnabledCameras(), [this](const Handle<Camera>& h) { return !h || h.Get() == this; });
}

Camera* Camera::Main() {
    auto& cameras = EnabledCameras();
    std::erase_if(cameras, [](const Handle<Camera>& h) { return !h; });
    for (const Handle<Camera>& handle : cameras) {
        Camera* camera = handle.Get();
        // The list is shared by all worlds, so cameras of other worlds are skipped.
        if (camera && &camera->GetWorld() == World::CurrentOrNull()) return camera;
    }
    return nullptr;
}

}  // namespace engine
