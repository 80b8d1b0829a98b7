/*
 * Turns raw pointer positions into enter, exit, down, up, click, drag and drop events on game
 * objects. Press, Move and Release each raycast through UpdatePosition, then update the hover
 * chain, and share one event record, data_, that handlers receive. Press picks the objects that
 * will get the click and the drag, Move feeds the drag, and Release or Cancel ends both. Handlers
 * can change or destroy objects, so targets are held as handles and read again after callbacks.
 */
#include "platform/engine/ui/event_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace engine {
namespace {

// Two presses on the same object this close together count as a double click.
constexpr double kDoubleClickSeconds = 0.3;

// Finds the nearest shared ancestor, where an object counts as its own ancestor. Null when either
// is null or they are in separate trees.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = x->Parent()) {
        for (GameObject* y = b; y; y = y->Parent()) {
            if (x == y) return x;
        }
    }
    return nullptr;
}

}  // namespace

void EventSystem::UpdatePosition(Vec2 position, PointerSource source) {
    data_.source = source;
    // Must precede the next line, which overwrites the old position.
    data_.delta = position - data_.position;
    data_.position = position;
    data_.pointer_current = raycast_ ? raycast_(position) : nullptr;
}

// Moves the hover from the last entered object to `target`, telling whole parent chains. Null
// means the pointer is over nothing.
void EventSystem::HandleEnterExit(GameObject* target) {
    GameObject* entered = data_.pointer_enter.Get();
    if (!target || !entered) {
        // Moved into a local list, so the loop is unaffected if a handler changes hovered_. This
        // branch also serves when the entered object has been destroyed: its surviving ancestors
        // still hear the exit.
        std::vector<Handle<GameObject>> leaving = std::move(hovered_);
        hovered_.clear();
        for (const Handle<GameObject>& handle : leaving) {
            ExecuteEvent<PointerExitHandler>(handle.Get(),
                                             [&](PointerExitHandler& h) { h.OnPointerExit(data_); });
        }
        if (!target) {
            data_.pointer_enter = nullptr;
            return;
        }
    }
    // Read again, as an exit handler may have destroyed it.
    entered = data_.pointer_enter.Get();
    if (entered == target) return;
    // Going from Menu/A to Menu/B, the shared ancestor is Menu: A hears an exit, B an enter, and
    // Menu nothing.
    GameObject* common = CommonRoot(entered, target);
    // Exit from the old object up to (not including) the shared ancestor.
    if (entered) {
        // The chain is gathered before any handler runs, so reparenting in a handler cannot change
        // who is told.
        std::vector<Handle<GameObject>> chain;
        for (GameObject* t = entered; t && t != common; t = t->Parent()) chain.emplace_back(t);
        for (const Handle<GameObject>& handle : chain) {
            GameObject* object = handle.Get();
            if (!object) continue;
            ExecuteEvent<PointerExitHandler>(object, [&](PointerExitHandler& h) { h.OnPointerExit(data_); });
            std::erase_if(hovered_, [&](const Handle<GameObject>& h) { return !h || h == handle; });
        }
    }
    data_.pointer_enter = target;
    std::vector<Handle<GameObject>> chain;
    for (GameObject* t = target; t && t != common; t = t->Parent()) chain.emplace_back(t);
    for (const Handle<GameObject>& handle : chain) {
        GameObject* object = handle.Get();
        if (!object) continue;
        ExecuteEvent<PointerEnterHandler>(object, [&](PointerEnterHandler& h) { h.OnPointerEnter(data_); });
        hovered_.push_back(handle);
    }
}

void EventSystem::Press(Vec2 position, PointerSource source, double time) {
    // A press without a release in between first finishes the old one at its last position, so its
    // objects still get their up and end events.
    if (pressed_) Release(data_.position, data_.source);
    UpdatePosition(position, source);
    // The jump from the previous pointer position is not movement.
    data_.delta = {};
    pressed_ = true;
    data_.eligible_for_click = true;
    data_.dragging = false;
    data_.press_position = position;
    data_.press_current = data_.pointer_current;
    GameObject* current = data_.pointer_current.Get();
    // Enter events go out before the down event.
    HandleEnterExit(current);

    GameObject* pressed =
        ExecuteHierarchy<PointerDownHandler>(current, [&](PointerDownHandler& h) { h.OnPointerDown(data_); });
    // An object that only takes clicks still counts as pressed.
    if (!pressed) pressed = GetEventHandler<PointerClickHandler>(current);
    // Measured from the previous press, not the first: presses at 1.0, 1.2 and 1.4 seconds on one
    // object count 1, 2, 3. A press on another object starts again at 1.
    if (pressed && last_press_.Get() == pressed && time - last_press_time_ < kDoubleClickSeconds) {
        ++data_.click_count;
    } else {
        data_.click_count = 1;
    }
    last_press_ = pressed;
    last_press_time_ = time;
    data_.click_time = time;
    data_.pointer_press = pressed;
    data_.raw_pointer_press = current;

    // Looked up apart from the pressed object, so a press can belong to a child and the drag to an
    // ancestor.
    GameObject* drag = GetEventHandler<DragHandler>(current);
    data_.pointer_drag = drag;
    if (drag) {
        ExecuteEvent<InitializePotentialDragHandler>(
            drag, [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data_); });
    }
}

void EventSystem::ProcessDrag() {
    GameObject* drag = data_.pointer_drag.Get();
    if (!drag || (data_.delta.x == 0 && data_.delta.y == 0)) return;
    if (!data_.dragging) {
        Vec2 travel = data_.position - data_.press_position;
        // Compares squares to avoid a root. With a threshold of 10, a travel of (6, 7) gives 85 <
        // 100 and waits, while (6, 8) gives 100 and starts the drag. Travel counts from the press
        // position, so slow movement adds up.
        if (travel.x * travel.x + travel.y * travel.y < drag_threshold_ * drag_threshold_) return;
        ExecuteEvent<BeginDragHandler>(drag, [&](BeginDragHandler& h) { h.OnBeginDrag(data_); });
        data_.dragging = true;
    }
    GameObject* press = data_.pointer_press.Get();
    // Once a drag runs on an object other than the pressed one, the pressed one gets its up event
    // now and loses the click. If both are the same object, it stays pressed until release.
    if (data_.pointer_press && press != data_.pointer_drag.Get()) {
        ExecuteEvent<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
        data_.eligible_for_click = false;
        data_.pointer_press = nullptr;
        data_.raw_pointer_press = nullptr;
    }
    // The begin or up handler may have destroyed the dragged object.
    if (GameObject* still = data_.pointer_drag.Get()) {
        ExecuteEvent<DragHandler>(still, [&](DragHandler& h) { h.OnDrag(data_); });
    }
}

void EventSystem::Move(Vec2 position, PointerSource source) {
    // A finger that is not down has no position; a mouse hovers.
    if (!pressed_ && source == PointerSource::Touch) return;
    UpdatePosition(position, source);
    HandleEnterExit(data_.pointer_current.Get());
    if (pressed_) ProcessDrag();
}

void EventSystem::Release(Vec2 position, PointerSource source) {
    if (!pressed_) return;
    UpdatePosition(position, source);
    // A release somewhere new counts as a last move, so it can still start or advance a drag.
    if (data_.delta.x != 0 || data_.delta.y != 0) {
        HandleEnterExit(data_.pointer_current.Get());
        ProcessDrag();
    }
    GameObject* press = data_.pointer_press.Get();
    ExecuteEvent<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
    GameObject* click_handler = GetEventHandler<PointerClickHandler>(data_.pointer_current.Get());
    // Read again, since the up handler may have destroyed the object.
    press = data_.pointer_press.Get();
    // A click needs the release over the same click handler as the press, with no drag begun.
    if (press && press == click_handler && data_.eligible_for_click && !data_.dragging) {
        ExecuteEvent<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data_); });
    }
    // Kept in a local because the drop comes first and the end of the drag follows after the press
    // fields are cleared. OnEndDrag still sees dragging and pointer_drag set.
    bool was_dragging = data_.dragging && data_.pointer_drag;
    if (was_dragging) {
        ExecuteHierarchy<DropHandler>(data_.pointer_current.Get(), [&](DropHandler& h) { h.OnDrop(data_); });
    }
    data_.eligible_for_click = false;
    data_.pointer_press = nullptr;
    data_.raw_pointer_press = nullptr;
    if (was_dragging) {
        ExecuteEvent<EndDragHandler>(data_.pointer_drag.Get(),
                                     [&](EndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.dragging = false;
    data_.pointer_drag = nullptr;
    pressed_ = false;
    if (source == PointerSource::Touch) {
        // A lifted finger is nowhere: everything it was over hears it leave.
        HandleEnterExit(nullptr);
    } else if (data_.pointer_current.Get() != data_.pointer_enter.Get()) {
        // Catches a hover change that the raycast found although the pointer had not moved.
        HandleEnterExit(data_.pointer_current.Get());
    }
}

// Ends the press without a click or a drop: the pressed object hears up, a running drag hears its
// end, and everything hovered hears exit. It does nothing when no press is active.
void EventSystem::Cancel() {
    if (!pressed_) return;
    ExecuteEvent<PointerUpHandler>(data_.pointer_press.Get(),
                                   [&](PointerUpHandler& h) { h.OnPointerUp(data_); });
    if (data_.dragging) {
        ExecuteEvent<EndDragHandler>(data_.pointer_drag.Get(),
                                     [&](EndDragHandler& h) { h.OnEndDrag(data_); });
    }
    data_.eligible_for_click = false;
    data_.dragging = false;
    data_.pointer_press = nullptr;
    data_.raw_pointer_press = nullptr;
    data_.pointer_drag = nullptr;
    pressed_ = false;
    HandleEnterExit(nullptr);
}

}  // namespace engine
