/*
 * Polices drops during the tutorial; once that is done both handlers return at once. Outside the
 * workspace zone, a drop sends Dust and Energy back to the centre and destroys other elements
 * unless their drag is locked. Leaving the workspace zone during a drag only sets a flag on the
 * element.
 */
#include "alchemy/EventTrigger.h"

#include <algorithm>

#include "alchemy/Element.h"
#include "alchemy/GameController.h"
#include "alchemy/ModeCalls.h"
#include "platform/engine/game_object.h"

namespace Little {

void EventTrigger::OnDrop(engine::PointerEventData& data) {
    // Outside the tutorial a drop anywhere leaves the element where it was let go.
    if (isWorkShop || IsDoneTut()) return;
    engine::GameObject* object = data.DraggedObject();
    if (!object || !object->CompareTag(kTagElement)) return;
    Element* element = object->GetComponent<Element>();
    if (!element) return;
    const TypeElement type = element->Type();
    if (type == TypeElement::Tier01_T01_Dust || type == TypeElement::Tier01_T02_Energy) {
        element->SetPostionCenter();
        return;
    }
    if (element->isLockDrang) return;
    if (GameController* game = GameController::Instance) {
        // The list entry goes before the object does, so ListElement keeps no handle to a
        // discarded element.
        std::erase_if(game->ListElement, [element](const engine::Handle<Element>& e) { return e.Get() == element; });
    }
    engine::Destroy(object);
}

void EventTrigger::OnPointerExit(engine::PointerEventData& data) {
    if (!isWorkShop || IsDoneTut() || !data.dragging) return;
    engine::GameObject* object = data.DraggedObject();
    if (Element* element = object ? object->GetComponent<Element>() : nullptr) element->isRessetPostionInTuT = true;
}

}  // namespace Little
