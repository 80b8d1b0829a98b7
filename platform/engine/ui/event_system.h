#pragma once

#include <functional>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/ui/pointer_events.h"

namespace engine {

class GameObject;

// The single pointer's state machine: press, move, release, turned into handler calls.
// Only one pointer exists (mouse or one finger); the input feed drops any other finger.
//
// Release order: pointer-up to the object that got the press; click to it only when the same
// click handler is still under the pointer and no drag happened (not even a drag of the pressed
// object itself); drop, bubbling up from the
// object under the pointer; end-drag to the dragged object. The drag target is the nearest
// ancestor of the pressed graphic that handles drags; when a drag begins there and it is not
// the press target, the press target gets pointer-up at once and loses its click.
class EventSystem {
  public:
    using Raycast = std::function<GameObject*(Vec2 screen_point)>;

    explicit EventSystem(Raycast raycast) : raycast_(std::move(raycast)) {}

    // Screen pixels; `time` is unscaled seconds (click counting).
    void Press(Vec2 position, PointerSource source, double time);
    void Move(Vec2 position, PointerSource source);
    void Release(Vec2 position, PointerSource source);
    // Ends a press without a click or drop (focus lost, window left): up and end-drag only.
    void Cancel();

    bool IsPressed() const { return pressed_; }
    bool IsDragging() const { return pressed_ && data_.dragging; }
    const PointerEventData& Data() const { return data_; }
    Vec2 Position() const { return data_.position; }

    // Pixels the pointer must travel from the press before a drag begins.
    float DragThreshold() const { return drag_threshold_; }
    void SetDragThreshold(float pixels) { drag_threshold_ = pixels; }

  private:
    void UpdatePosition(Vec2 position, PointerSource source);
    void HandleEnterExit(GameObject* target);
    void ProcessDrag();

    Raycast raycast_;
    PointerEventData data_;
    bool pressed_ = false;
    float drag_threshold_ = 10;
    std::vector<Handle<GameObject>> hovered_;
    Handle<GameObject> last_press_;
    double last_press_time_ = -1;
};

}  // namespace engine
