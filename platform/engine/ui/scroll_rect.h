#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/signal.h"

namespace engine {

// A view onto a larger content rect that the pointer drags. Beyond its bounds the content
// stretches like rubber and springs back (elastic), stops (clamped) or goes on (unrestricted);
// released, it keeps its speed and slows down. The drag handlers are virtual so a subclass can
// take drag handling over (hand some drags to the item under the finger, say) and call these
// for the drags it keeps. Motion runs on unscaled time, so a paused game still scrolls.
class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    GameObject* Content() const { return content_.Get(); }
    void SetContent(GameObject* content) { content_ = content; }
    // The rect that shows the content; the scroll view's own when none is set.
    GameObject* Viewport() const;
    void SetViewport(GameObject* viewport) { viewport_ = viewport; }
    bool Horizontal() const { return horizontal_; }
    bool Vertical() const { return vertical_; }
    void SetAxes(bool horizontal, bool vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    MovementType GetMovementType() const { return movement_type_; }
    void SetMovementType(MovementType type) { movement_type_ = type; }
    float Elasticity() const { return elasticity_; }
    void SetElasticity(float seconds) { elasticity_ = seconds; }
    bool Inertia() const { return inertia_; }
    void SetInertia(bool inertia) { inertia_ = inertia; }
    float DecelerationRate() const { return deceleration_rate_; }
    void SetDecelerationRate(float rate) { deceleration_rate_ = rate; }

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    void StopMovement() { velocity_ = {}; }
    bool IsDragging() const { return dragging_; }

    // 0..1 along each axis (0: left / bottom edge of the content in view).
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    Signal<Vec2>& OnValueChanged() { return on_value_changed_; }

    // How far the content must move to be back inside its bounds after moving by `delta`.
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 position);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

  protected:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& other);
    // For subclasses that hand drags over: sends this drag event to `object`, or its nearest
    // ancestor that handles drags, stopping short of this scroll view (a drag handed back to the
    // view would hand itself over again, forever). False when nobody took it.
    bool HandDragTo(GameObject* object, PointerEventData& data);
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Bounds {
        Vec2 min;
        Vec2 max;
    };
    void UpdateBounds();
    bool ScreenToViewLocal(Vec2 screen, Vec2& local) const;

    Handle<GameObject> content_;
    Handle<GameObject> viewport_;
    bool horizontal_ = true;
    bool vertical_ = true;
    MovementType movement_type_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float deceleration_rate_ = 0.135f;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointer_start_local_;
    Vec2 content_start_position_;
    Bounds view_bounds_;
    Bounds content_bounds_;
    Vec2 previous_position_;
    Bounds previous_view_bounds_;
    Bounds previous_content_bounds_;
    bool has_previous_ = false;
    Signal<Vec2> on_value_changed_;
};

// The plain scroll view.
class ScrollView final : public Behaviour<ScrollView, ScrollRect> {};

}  // namespace engine
