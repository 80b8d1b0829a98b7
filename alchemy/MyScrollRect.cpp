#include "alchemy/MyScrollRect.h"

#include <cmath>

#include "alchemy/Element.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/scroll_snap.h"

namespace Little {

void MyScrollRect::OnBeginDrag(engine::PointerEventData& data) {
    handed_ = false;
    ScrollRect::OnBeginDrag(data);
}

void MyScrollRect::OnDrag(engine::PointerEventData& data) {
    if (handed_) return;
    if (std::fabs(data.delta.x) > std::fabs(data.delta.y)) {
        ScrollRect::OnDrag(data);
        return;
    }
    engine::GameObject* current = data.CurrentObject();
    if (!current || current->GetComponent<engine::ScrollRect>()) return;
    // An element under the finger takes the rest of this drag: it begins its own drag (its slot
    // refills) and from now on the pointer's drag events go to it, drop and end included.
    if (Element* element = current->GetComponentInParent<Element>()) {
        handed_ = true;
        ScrollRect::OnEndDrag(data);
        if (auto* snap = GetComponent<engine::ScrollSnap>()) snap->OnEndDrag(data);
        data.pointer_drag = &element->Owner();
        element->OnBeginDrag(data);
    }
    HandDragTo(current, data);
}

void MyScrollRect::OnEndDrag(engine::PointerEventData& data) {
    if (handed_) {
        handed_ = false;
        return;
    }
    ScrollRect::OnEndDrag(data);
}

}  // namespace Little
