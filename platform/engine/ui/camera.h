#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

// The camera of a screen-space canvas: world space is canvas units, so converting is the
// viewport's screen-to-canvas scale. Depth (z) passes through unchanged.
class Camera final : public Behaviour<Camera> {
  public:
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // The first enabled camera of the current world, or null.
    static Camera* Main();

  protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
