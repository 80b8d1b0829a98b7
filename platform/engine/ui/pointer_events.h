#pragma once

#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {

enum class PointerSource : std::uint8_t { Mouse, Touch };

// What a pointer handler is told. Positions and deltas are in screen pixels (y up), as the
// game's pixel thresholds and "delta divided by the canvas scale factor" expect.
struct PointerEventData {
    PointerSource source = PointerSource::Mouse;
    Vec2 position;
    Vec2 delta;           // since the previous pointer event
    Vec2 press_position;  // where the current press began
    bool dragging = false;
    bool eligible_for_click = false;
    int click_count = 0;
    double click_time = 0;  // unscaled seconds of the last press

    Handle<GameObject> pointer_enter;      // handler object the pointer is over
    Handle<GameObject> pointer_press;      // object that got the pointer-down (loses it to a drag)
    Handle<GameObject> raw_pointer_press;  // graphic object that was hit by the press
    Handle<GameObject> pointer_drag;       // object that takes drag events
    Handle<GameObject> pointer_current;    // graphic object under the pointer now
    Handle<GameObject> press_current;      // graphic object under the pointer at the press

    // The object being dragged, for drop handlers: what the drop is about.
    GameObject* DraggedObject() const { return pointer_drag.Get(); }
    GameObject* CurrentObject() const { return pointer_current.Get(); }
};

// A component handles an event by deriving from its interface. The event system sends an event
// to every enabled handler of that kind on one object: the object under the pointer or the
// nearest ancestor that has one.
class PointerEnterHandler {
  public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class PointerExitHandler {
  public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class PointerDownHandler {
  public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
  public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class PointerClickHandler {
  public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
// Sent at the press to the object that would take a drag, before any drag begins.
class InitializePotentialDragHandler {
  public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
  public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
  public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class DropHandler {
  public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};

// Delivery helpers, also for components that forward events (a scroll view handing a drag to
// the item under the finger).
template <class Handler>
bool HasHandler(const GameObject& object) {
    for (const auto& component : object.Components()) {
        if (!component->IsActiveAndEnabled() || component->IsDestroyPending()) continue;
        if (dynamic_cast<Handler*>(component.get())) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with an enabled handler of this kind.
template <class Handler>
GameObject* GetEventHandler(GameObject* object) {
    for (; object; object = object->Parent()) {
        if (HasHandler<Handler>(*object)) return object;
    }
    return nullptr;
}

// Calls `call(handler)` on every enabled handler of the object; true when there was one. The
// component list is walked by index and re-read each step, because a handler may add
// components or destroy its object.
template <class Handler, class Call>
bool ExecuteEvent(GameObject* object, Call&& call) {
    if (!object) return false;
    Handle<GameObject> guard(object);
    bool handled = false;
    for (std::size_t i = 0; guard && i < object->Components().size(); ++i) {
        Component* component = object->Components()[i].get();
        if (!component->IsActiveAndEnabled() || component->IsDestroyPending()) continue;
        if (auto* handler = dynamic_cast<Handler*>(component)) {
            handled = true;
            call(*handler);
        }
    }
    return handled;
}

// Sends to the nearest object up the parent chain that handles it; returns that object.
template <class Handler, class Call>
GameObject* ExecuteHierarchy(GameObject* object, Call&& call) {
    GameObject* target = GetEventHandler<Handler>(object);
    if (target) ExecuteEvent<Handler>(target, call);
    return target;
}

}  // namespace engine
