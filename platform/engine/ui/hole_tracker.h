#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

class GameObject;
class HoleCover;

// Keeps the hole of the HoleCover on the same object over a target rect: a tutorial mask that
// dims everything but the thing to press, and lets touches through only there. The hole is
// recomputed from the target's corners (in the cover's own space) when asked, or after every
// frame's updates when `update_each_frame` is set; the cover's mesh changes only when a corner
// moved by more than 0.00001, so a still hole costs one bounds computation a frame. Both modes'
// guide masks are this with their own names on top.
class HoleTracker : public Component {
  public:
    // The rect whose bounds make the hole (its own object, re-parented as the steps go).
    Handle<GameObject> target_area;
    // Set by Play: the rect followed; the target area when unset or hidden.
    Handle<GameObject> target;
    bool update_each_frame = false;

    // Shows the mask; with a target, the target area first takes the target's layout.
    void Play(GameObject* new_target = nullptr);
    void Close();
    void RefreshView();
    // The hole's corners in the cover's local units, as last drawn.
    Vec2 TargetMin() const { return target_min_; }
    Vec2 TargetMax() const { return target_max_; }

  protected:
    HoleTracker() = default;
    HoleTracker(const HoleTracker&) = default;
    void LateUpdate() override;

  private:
    Vec2 target_min_;
    Vec2 target_max_;
    bool drawn_ = false;
};

}  // namespace engine
