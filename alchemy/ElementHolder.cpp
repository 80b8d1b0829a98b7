/*
 * Keeps one menu slot filled. Start dresses the resting element and listens for its drag; when
 * that begins, SpawnElement hands the element to the workspace list, clones the template
 * CurrentElement and listens to the clone, so the cycle repeats. Init has to supply the data
 * before Start, which does nothing without it.
 */
#include "alchemy/ElementHolder.h"

#include "alchemy/Element.h"
#include "alchemy/GameController.h"
#include "alchemy/Hints.h"
#include "alchemy/Tutorial.h"
#include "alchemy/ModeCalls.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/widget_tweens.h"
#include "kit/Theme.h"

namespace Little {

void ElementHolder::Start() {
    if (!m_Data) return;
    if (engine::Text* label = m_NameText.Get()) {
        label->SetText(m_Data->name);
        // A name on two lines hangs from just under the icon, so its first line stays clear of it;
        // one line sits in the middle of the room under the icon.
        label->SetAlignment(label->ShownLines() > 1 ? engine::TextAnchor::UpperCenter
                                                    : engine::TextAnchor::MiddleCenter);
    }
    if (Element* element = m_CurrentElement.Get()) {
        element->Init(*m_Data);
        Listen(*element);
    }
}

void ElementHolder::Listen(Element& element) {
    // Handles instead of raw pointers: the slot or the element may be gone by the time a drag
    // begins.
    engine::Handle<ElementHolder> self(this);
    engine::Handle<Element> which(&element);
    listener_ = element.onBeginDrag.AddListener([self, which] {
        ElementHolder* holder = self.Get();
        // Only the element resting here refills the slot.
        if (holder && holder->m_CurrentElement == which) holder->SpawnElement();
    });
}

void ElementHolder::SpawnElement() {
    GameController* game = GameController::Instance;
    if (Element* leaving = m_CurrentElement.Get()) {
        // listener_ holds a single id, so the old listener goes before Listen overwrites it. The
        // tag set next is the one EventTrigger::OnDrop asks for.
        leaving->onBeginDrag.RemoveListener(listener_);
        leaving->Owner().SetTag(kTagElement);
        if (game) game->ListElement.emplace_back(leaving);
    }
    m_CurrentElement.Reset();
    Element* source = CurrentElement.Get();
    if (!source || !m_Data) return;
    engine::GameObject* object = engine::Instantiate(source->Owner(), &Owner());
    auto* fresh = object->GetComponent<Element>();
    if (!fresh) return;
    fresh->Init(*m_Data);
    Listen(*fresh);
    m_CurrentElement = fresh;
    ApplyTutorialLocks(*fresh);
    // The new copy fades in, so the refill reads as the slot filling again.
    if (auto* group = object->GetComponent<engine::CanvasGroup>()) {
        group->SetAlpha(0);
        engine::TweenFade(*group, 1, theme::kSlotRefillFadeSeconds).SetUpdate(engine::TimeMode::Unscaled);
    }
}

// Air and Earth can't be clicked during the tutorial. Fire depends on the guide's step: no
// dragging before step 5, dragging allowed in step 5, clicks locked from step 6. With no guide
// found it counts as before step 5.
void ElementHolder::ApplyTutorialLocks(Element& element) const {
    if (IsDoneTut()) return;
    const TypeElement type = element.Type();
    if (type == TypeElement::Tier00_T01_Air || type == TypeElement::Tier00_T02_Earth) {
        element.LockClick(true);
        return;
    }
    if (type != TypeElement::Tier00_T03_Fire) return;
    GameController* game = GameController::Instance;
    const GodController* god = game ? game->godController.Get() : nullptr;
    const bool step5 = god && god->isStep5Tut;
    const bool step6 = god && god->isStep6Tut;
    if (!step5) {
        element.LockDrang(true);
    } else if (!step6) {
        element.LockDrang(false);
    } else {
        element.LockClick(true);
    }
}

void ElementHolder::LockClickElement(bool locked) {
    if (Element* element = m_CurrentElement.Get()) element->LockClick(locked);
}

void ElementHolder::LockDrangElement(bool locked) {
    if (Element* element = m_CurrentElement.Get()) element->LockDrang(locked);
}

}  // namespace Little
