/*
 * Shows a faint pill on the workspace element a drop would hit, when the dragged element was
 * already tried with it. Hover picks the target under the pointer and hands it to Mark, and
 * EndHover passes null to clear it. Mark keeps at most one element marked. MarkOf makes an
 * element's pill on first need, and it then stays as a hidden child for later.
 */
#include "alchemy/TriedMarks.h"

#include "alchemy/AlchemySceneParts.h"
#include "alchemy/Element.h"
#include "alchemy/GameController.h"
#include "alchemy/PrefabDatas.h"
#include "kit/LookKit.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace Little {

namespace {

using engine::GameObject;
using SceneParts::P;

// The pill is found again by its child name. With make false an element that has no pill gives
// null.
GameObject* MarkOf(Element& element, bool make) {
    GameObject* mark = element.Owner().Find("Tried");
    if (mark || !make) return mark;
    // A faint pill over the element's top edge: seen, without hiding the icon.
    constexpr float kWidth = 112;
    constexpr float kHeight = 44;
    const float size = element.Owner().Transform().Size().x;
    engine::Color back = theme::kToastBackground;
    back.a = 0.55f;
    // Half the pill stands above the element: on one 160 wide it starts at x 24, y -22.
    engine::Image* pill = kit::MakePanel(&element.Owner(), "Tried", {(size - kWidth) / 2, -kHeight / 2, kWidth, kHeight},
                                         back, kHeight / 2, false);
    pill->SetRaycastTarget(false);
    engine::Color ink = theme::kToastText;
    ink.a = 0.85f;
    kit::MakeLabel(&pill->Owner(), "Label", {0, 0, kWidth, kHeight}, "tried", theme::kMinTextSize, ink, false)
        ->SetRaycastTarget(false);
    return &pill->Owner();
}

}  // namespace

TriedMarks* TriedMarks::Of(const GameController* game) {
    return game ? game->GetComponent<TriedMarks>() : nullptr;
}

void TriedMarks::Hover(const Element& dragged, engine::Vec2 canvasPoint) {
    GameController* controller = game.Get();
    PrefabDatas* datas = PrefabDatas::I();
    if (!controller || !datas) return;
    // The top-most workspace element under the pointer is where a drop would land.
    Element* target = nullptr;
    for (const engine::Handle<Element>& handle : controller->ListElement) {
        Element* element = handle.Get();
        if (!element || element == &dragged || !element->Owner().ActiveInHierarchy()) continue;
        if (!element->Owner().Transform().WorldRect().Contains(canvasPoint)) continue;
        // The highest sibling index wins. The pair is then looked up for that one alone, so a
        // tried element lying beneath an untried one gets no mark.
        if (!target || element->Owner().SiblingIndex() > target->Owner().SiblingIndex()) target = element;
    }
    const bool tried = target && datas->triedPairs.Contains(dragged.Type(), target->Type());
    Mark(tried ? target : nullptr);
}

const Element* TriedMarks::Marked() const {
    return marked_.Get();
}

void TriedMarks::EndHover() {
    Mark(nullptr);
}

void TriedMarks::Mark(Element* element) {
    // Repeated hovers over the same target end here, before any child is looked up.
    if (marked_.Get() == element) return;
    if (Element* previous = marked_.Get()) {
        if (GameObject* mark = MarkOf(*previous, false)) mark->SetActive(false);
    }
    marked_ = element;
    if (element) MarkOf(*element, true)->SetActive(true);
}

}  // namespace Little
