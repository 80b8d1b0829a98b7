/*
 * Keeps a menu slot filled. Start sets up the piece found in Awake and hooks its begin-drag; when
 * that hook fires, SpawnElement hands the piece to the workspace list and puts a fresh, hooked one
 * in its place.
 */
#include "emoji/ElementHolder.h"

#include "emoji/Element.h"
#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/widget_tweens.h"
#include "kit/Theme.h"

namespace Emoji {

void ElementHolder::Awake() {
    m_CurrentElement = Owner().GetComponentInChildren<Element>(true);
}

void ElementHolder::Start() {
    if (Element* element = m_CurrentElement.Get()) {
        element->Init(TypeEmoji, SpriteIcon);
        Subscribe(*element);
    }
}

void ElementHolder::Subscribe(Element& element) {
    // The hook is stored in the piece, which can outlive the slot, so it holds a handle instead of
    // a bare pointer.
    engine::Handle<ElementHolder> self(this);
    element.onBeginDrag = [self] {
        if (ElementHolder* holder = self.Get()) holder->SpawnElement();
    };
}

void ElementHolder::SpawnElement() {
    Element* leaving = m_CurrentElement.Get();
    GameController* controller = GameController::Instance;
    if (leaving) {
        // The piece has left for good: without this, each later drag of it would refill the slot
        // again.
        leaving->onBeginDrag = nullptr;
        leaving->Owner().SetTag(Element::kTagWorkspace);
        if (controller) controller->ListElement.emplace_back(leaving);
    }
    const Element* pieceTemplate = CurrentElement.Get();
    if (!pieceTemplate) return;
    engine::GameObject* object = engine::Instantiate(pieceTemplate->Owner(), &Owner());
    object->SetActive(true);
    Element* fresh = object->GetComponent<Element>();
    if (!fresh) return;
    fresh->Init(TypeEmoji, SpriteIcon);
    Subscribe(*fresh);
    m_CurrentElement = fresh;
    if (!ModeCalls::IsDoneTut() &&
        (TypeEmoji == Emoji::TypeEmoji::u1f9d0 || TypeEmoji == Emoji::TypeEmoji::u1f60a)) {
        // During the tutorial, new pieces of these two emojis ignore taps and long presses but can
        // still be dragged.
        fresh->isLockClick = true;
    }
    // The new piece fades in where the old one was lifted from.
    if (engine::CanvasGroup* group = fresh->m_CanvasGroup.Get()) {
        group->SetAlpha(0);
        engine::TweenFade(*group, 1, theme::kSlotRefillFadeSeconds);
    }
}

}  // namespace Emoji
