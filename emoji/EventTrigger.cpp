/*
 * Deletes a workspace piece dropped on the menu, and flags a piece whose drag leaves the workspace
 * during the tutorial; isWorkShop decides which handler acts.
 */
#include "emoji/EventTrigger.h"

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_pool.h"

namespace Emoji {

void EventTrigger::OnDrop(engine::PointerEventData& data) {
    if (isWorkShop) return;
    engine::GameObject* dragged = data.DraggedObject();
    Element* piece = PieceOf(dragged);
    if (!piece || !dragged->CompareTag(Element::kTagWorkspace)) return;
    if (!ModeCalls::IsDoneTut() && piece->isLockDrang) return;
    // The piece leaves the controller's list before its object is despawned, so
    // ClearAllElementClone no longer meets it.
    if (GameController* controller = GameController::Instance) controller->ChageItemListElement(piece, nullptr);
    engine::Despawn(dragged);
}

void EventTrigger::OnPointerExit(engine::PointerEventData& data) {
    if (!isWorkShop || ModeCalls::IsDoneTut()) return;
    if (Element* piece = PieceOf(data.DraggedObject())) piece->isRessetPostionInTuT = true;
}

}  // namespace Emoji
