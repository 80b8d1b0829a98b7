/*
 * Scrolls a content object inside a view by dragging, gliding and springing back at the edges.
 * UpdateBounds measures both in the view's local space, and CalculateOffset uses those cached
 * bounds to tell how far content must move to cover the view again. Drag events place the content
 * relative to where the drag began; LateUpdate moves it when no drag is on, tracks velocity during
 * one, and reports changes to listeners. Bounds must match the current position before an offset
 * is computed, so methods that move content go through SetContentAnchoredPosition, which refreshes
 * them.
 */
#include "platform/engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/ui_system.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// Turns a pull past the edge into a smaller visible one that never reaches the view size. With a
// view of 100, a pull of 30 gives (1 - 1 / 1.165) * 100, about 14.2. The sign of the pull is kept.
float RubberDelta(float over_stretching, float view_size) {
    if (view_size <= 0) return 0;
    float magnitude = (1 - (1 / ((std::fabs(over_stretching) * 0.55f / view_size) + 1))) * view_size;
    return over_stretching < 0 ? -magnitude : magnitude;
}

// Critically damped spring toward `target`, the usual smooth-damp step.
float SmoothDamp(float current, float target, float& velocity, float smooth_time, float dt) {
    // The floor avoids dividing by zero when the smoothing time is 0. `dt` must be above zero,
    // because the overshoot branch divides by it.
    smooth_time = std::max(0.0001f, smooth_time);
    float omega = 2.f / smooth_time;
    float x = omega * dt;
    float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float result = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = (result - target) / dt;
    }
    return result;
}

}  // namespace

// Copies the references, settings and listeners only. Velocity, drag and previous-frame fields are
// left out, so a copy made in mid-drag does not carry on that drag.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Component(other),
      content_(other.content_),
      viewport_(other.viewport_),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movement_type_(other.movement_type_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      deceleration_rate_(other.deceleration_rate_),
      on_value_changed_(other.on_value_changed_) {}

GameObject* ScrollRect::Viewport() const {
    GameObject* viewport = viewport_.Get();
    return viewport ? viewport : &Owner();
}

// Returns false and leaves `local` alone when there is no current UiSystem. Working in the view's
// space keeps the reading independent of the content's own movement.
bool ScrollRect::ScreenToViewLocal(Vec2 screen, Vec2& local) const {
    UiSystem* ui = UiSystem::Current();
    if (!ui) return false;
    local = Viewport()->Transform().InverseTransformPoint(ui->ScreenToCanvas(screen));
    return true;
}

void ScrollRect::UpdateBounds() {
    RectTransform& view = Viewport()->Transform();
    Rect view_rect = view.LocalRect();
    view_bounds_ = {view_rect.Min(), view_rect.Max()};
    GameObject* content = content_.Get();
    if (!content) {
        content_bounds_ = {};
        return;
    }
    RectTransform& t = content->Transform();
    Rect r = t.LocalRect();
    Affine2 to_view = view.WorldToLocal() * t.LocalToWorld();
    // All four corners are mapped, since under rotation the two extreme ones alone would not give
    // the enclosing box.
    Vec2 corners[4] = {to_view.Apply(r.Min()), to_view.Apply({r.x + r.w, r.y}), to_view.Apply(r.Max()),
                       to_view.Apply({r.x, r.y + r.h})};
    Vec2 lo = corners[0];
    Vec2 hi = corners[0];
    for (const Vec2& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    // Content smaller than the view is treated as filling it, aligned by its pivot.
    Vec2 size = hi - lo;
    Vec2 centre = (lo + hi) / 2;
    Vec2 view_size = view_bounds_.max - view_bounds_.min;
    Vec2 excess = view_size - size;
    Vec2 pivot = t.Pivot();
    // Widens the box about the pivot. With a view of 0 to 100, content at 30 to 70 and pivot 0,
    // the excess is 60 and the centre goes from 50 to 80, giving 30 to 130. The left edge stays
    // put, so the later correction aligns content to the left.
    if (excess.x > 0) {
        centre.x -= excess.x * (pivot.x - 0.5f);
        size.x = view_size.x;
    }
    if (excess.y > 0) {
        centre.y -= excess.y * (pivot.y - 0.5f);
        size.y = view_size.y;
    }
    content_bounds_ = {centre - size / 2, centre + size / 2};
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movement_type_ == MovementType::Unrestricted) return offset;
    Vec2 min = content_bounds_.min;
    Vec2 max = content_bounds_.max;
    if (horizontal_) {
        min.x += delta.x;
        max.x += delta.x;
        float max_offset = view_bounds_.max.x - max.x;
        float min_offset = view_bounds_.min.x - min.x;
        if (min_offset < -0.001f) {
            offset.x = min_offset;
        } else if (max_offset > 0.001f) {
            offset.x = max_offset;
        }
    }
    if (vertical_) {
        min.y += delta.y;
        max.y += delta.y;
        float max_offset = view_bounds_.max.y - max.y;
        float min_offset = view_bounds_.min.y - min.y;
        if (max_offset > 0.001f) {
            offset.y = max_offset;
        } else if (min_offset < -0.001f) {
            offset.y = min_offset;
        }
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 position) {
    GameObject* content = content_.Get();
    if (!content) return;
    Vec2 current = content->Transform().AnchoredPosition();
    // A locked axis keeps its present position whatever the caller asked for.
    if (!horizontal_) position.x = current.x;
    if (!vertical_) position.y = current.y;
    if (position == current) return;
    content->Transform().SetAnchoredPosition(position);
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // Drops any leftover glide so that it is not carried into the coming drag.
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActiveAndEnabled() || !content_) return;
    UpdateBounds();
    if (!ScreenToViewLocal(data.position, pointer_start_local_)) return;
    content_start_position_ = content_->Transform().AnchoredPosition();
    // Set last, so a drag that could not record its starting point is ignored by OnDrag.
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !IsActiveAndEnabled() || !content_) return;
    Vec2 local;
    if (!ScreenToViewLocal(data.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag rather than from the last event, so corrections at the
    // edge do not build up and content stays tied to the pointer.
    Vec2 position = content_start_position_ + (local - pointer_start_local_);
    Vec2 offset = CalculateOffset(position - content_->Transform().AnchoredPosition());
    position += offset;
    if (movement_type_ == MovementType::Elastic) {
        Vec2 view_size = view_bounds_.max - view_bounds_.min;
        // The full correction was already added, so taking the rubber part back leaves content
        // slightly past the edge. An offset of -30 in a view of 100 ends about 14.2 beyond it.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view_size.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view_size.y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

// Offers the drag to `object` and then its parents until one handles it. The climb stops before
// this component's own object, so the event is not sent back here.
bool ScrollRect::HandDragTo(GameObject* object, PointerEventData& data) {
    for (; object && object != &Owner(); object = object->Parent()) {
        if (ExecuteEvent<DragHandler>(object, [&](DragHandler& handler) { handler.OnDrag(data); }))
            return true;
    }
    return false;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

void ScrollRect::LateUpdate() {
    GameObject* content = content_.Get();
    if (!content) return;
    // Layout may resize the content, so it has to run before the bounds are measured.
    ForceRebuildLayout(*content);
    UpdateBounds();
    // Unscaled time keeps scrolling alive when game time is slowed or stopped.
    float dt = GetWorld().GetTime().UnscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    if (dt > 0) {
        if (!dragging_ && (offset != Vec2{} || velocity_ != Vec2{})) {
            Vec2 position = content->Transform().AnchoredPosition();
            float* axes_position[2] = {&position.x, &position.y};
            float* axes_velocity[2] = {&velocity_.x, &velocity_.y};
            float axes_offset[2] = {offset.x, offset.y};
            for (int axis = 0; axis < 2; ++axis) {
                float& p = *axes_position[axis];
                float& v = *axes_velocity[axis];
                if (movement_type_ == MovementType::Elastic && axes_offset[axis] != 0) {
                    p = SmoothDamp(p, p + axes_offset[axis], v, elasticity_, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia_) {
                    // The rate is the share of speed left after one second, so the slowdown does
                    // not depend on frame rate: at 0.25, half a second leaves 0.5 and a full
                    // second 0.25.
                    v *= std::pow(deceleration_rate_, dt);
                    // Without this cut-off the decay would only approach zero and the content
                    // would creep on.
                    if (std::fabs(v) < 1) v = 0;
                    p += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movement_type_ == MovementType::Clamped) {
                // Cuts the step back to the edge before it is applied, so clamped content does not
                // show a gap even for one frame.
                position += CalculateOffset(position - content->Transform().AnchoredPosition());
            }
            SetContentAnchoredPosition(position);
        }
        if (dragging_ && inertia_) {
            // Must run before previous_position_ is overwritten below. The blend evens out jerky
            // pointer input: at 60 frames a second each frame contributes about 17 percent, and
            // from a tenth of a second up the fresh value is used alone.
            Vec2 fresh = (content->Transform().AnchoredPosition() - previous_position_) / dt;
            velocity_ = Vec2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
        }
    }
    Vec2 position = content->Transform().AnchoredPosition();
    auto same = [](const Bounds& a, const Bounds& b) { return a.min == b.min && a.max == b.max; };
    if (!has_previous_ || position != previous_position_ || !same(view_bounds_, previous_view_bounds_) ||
        !same(content_bounds_, previous_content_bounds_)) {
        // The first pass only records a baseline and does not notify. State is stored before the
        // listeners run, so a move made by a listener counts as a new change on the next pass.
        bool notify = has_previous_;
        previous_position_ = position;
        previous_view_bounds_ = view_bounds_;
        previous_content_bounds_ = content_bounds_;
        has_previous_ = true;
        if (notify) on_value_changed_.Invoke(NormalizedPosition());
    }
}

// Gives 0 when the lower edges line up and 1 when the upper ones do. With a view of 0 to 100 and
// content at -50 to 250, x is 50 / 200 = 0.25. Content no larger than the view leaves the axis at
// its initial value, which also avoids dividing by zero. It reads the bounds of the last
// UpdateBounds call.
Vec2 ScrollRect::NormalizedPosition() const {
    Vec2 result;
    Vec2 content_size = content_bounds_.max - content_bounds_.min;
    Vec2 view_size = view_bounds_.max - view_bounds_.min;
    if (content_size.x > view_size.x)
        result.x = (view_bounds_.min.x - content_bounds_.min.x) / (content_size.x - view_size.x);
    if (content_size.y > view_size.y)
        result.y = (view_bounds_.min.y - content_bounds_.min.y) / (content_size.y - view_size.y);
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 normalized) {
    GameObject* content = content_.Get();
    if (!content) return;
    UpdateBounds();
    Vec2 content_size = content_bounds_.max - content_bounds_.min;
    Vec2 view_size = view_bounds_.max - view_bounds_.min;
    Vec2 position = content->Transform().AnchoredPosition();
    if (horizontal_ && content_size.x > view_size.x) {
        // The inverse of NormalizedPosition: for 0.25 with 200 units of spare content, the lower
        // edge should sit 50 below the view's, and the position shifts by the difference. Values
        // outside 0 to 1 are not clamped here.
        float wanted_min = view_bounds_.min.x - normalized.x * (content_size.x - view_size.x);
        position.x += wanted_min - content_bounds_.min.x;
    }
    if (vertical_ && content_size.y > view_size.y) {
        float wanted_min = view_bounds_.min.y - normalized.y * (content_size.y - view_size.y);
        position.y += wanted_min - content_bounds_.min.y;
    }
    SetContentAnchoredPosition(position);
}

}  // namespace engine
