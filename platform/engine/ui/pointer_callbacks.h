#pragma once

#include <functional>

#include "platform/engine/component.h"
#include "platform/engine/ui/pointer_events.h"

namespace engine {

// Pointer events bound to functions, for wiring a scene without a class per object (an
// element's release bound to its double-tap check, a drop zone). Like any handler it takes every
// kind of pointer event for its object, so events stop here and do not bubble past it; a kind
// with no function set does nothing.
class PointerCallbacks final : public Behaviour<PointerCallbacks>,
                               public PointerEnterHandler,
                               public PointerExitHandler,
                               public PointerDownHandler,
                               public PointerUpHandler,
                               public PointerClickHandler,
                               public InitializePotentialDragHandler,
                               public BeginDragHandler,
                               public DragHandler,
                               public EndDragHandler,
                               public DropHandler {
  public:
    using Callback = std::function<void(PointerEventData&)>;

    Callback on_enter;
    Callback on_exit;
    Callback on_down;
    Callback on_up;
    Callback on_click;
    Callback on_initialize_potential_drag;
    Callback on_begin_drag;
    Callback on_drag;
    Callback on_end_drag;
    Callback on_drop;

    void OnPointerEnter(PointerEventData& data) override { Call(on_enter, data); }
    void OnPointerExit(PointerEventData& data) override { Call(on_exit, data); }
    void OnPointerDown(PointerEventData& data) override { Call(on_down, data); }
    void OnPointerUp(PointerEventData& data) override { Call(on_up, data); }
    void OnPointerClick(PointerEventData& data) override { Call(on_click, data); }
    void OnInitializePotentialDrag(PointerEventData& data) override {
        Call(on_initialize_potential_drag, data);
    }
    void OnBeginDrag(PointerEventData& data) override { Call(on_begin_drag, data); }
    void OnDrag(PointerEventData& data) override { Call(on_drag, data); }
    void OnEndDrag(PointerEventData& data) override { Call(on_end_drag, data); }
    void OnDrop(PointerEventData& data) override { Call(on_drop, data); }

  private:
    // A copy, so a callback that replaces itself (or destroys this object) is safe.
    static void Call(const Callback& callback, PointerEventData& data) {
        if (!callback) return;
        Callback keep = callback;
        keep(data);
    }
};

}  // namespace engine
