/*
 * Shows which elements have nothing left to find, as dots on the menu slots and as a count and
 * pill on the information popup. Both take their answer from CountUsesFound, over the recipe
 * catalogue and the player's flags. The dots are redone only in a frame where a cheap signature
 * has changed, while the popup's parts come from BuildUsesFoundView and are filled whenever
 * ShowUsesFound is called with that view.
 */
#include "alchemy/WhatIsLeft.h"

#include "alchemy/AlchemySceneParts.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/ElementIconImage.h"
#include "alchemy/GameController.h"
#include "alchemy/LibraryBrowser.h"
#include "alchemy/Popups.h"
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

void ShowFinishedDot(GameObject& slot, bool finished) {
    GameObject* dot = slot.Find("Finished");
    // A slot whose element was never finished gets no dot object; a dot made earlier is kept and
    // switched on or off.
    if (!dot && !finished) return;
    if (!dot) {
        constexpr float kDot = 40;
        const float size = slot.Transform().Size().x;
        engine::Image* disc = kit::MakePanel(&slot, "Finished", {size - kDot - 6, 6, kDot, kDot}, P.accent, kDot / 2, false);
        disc->SetRaycastTarget(false);
        dot = &disc->Owner();
    }
    dot->SetActive(finished);
}

}  // namespace

long long FoundRecipeCount() {
    const PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return 0;
    long long found = 0;
    for (const auto& [type, progress] : datas->dataUser.DataRecipes) {
        for (bool flag : progress.ListIsRecipes) found += flag ? 1 : 0;
    }
    return found;
}

void FinishedMarks::LateUpdate() {
    GameController* controller = game.Get();
    PrefabDatas* datas = PrefabDatas::I();
    if (!controller || !datas) return;
    // 12 recipes found and 30 menu entries give 12030; the initial -1 matches no such sum, so the
    // first pass that gets here does the work.
    const long long signature = FoundRecipeCount() * 1000 + static_cast<long long>(controller->DictElementInMenu.Size());
    if (signature == signature_) return;
    signature_ = signature;
    // Built from the catalogue on the first pass and reused by later ones.
    if (!uses_) uses_ = std::make_shared<const RecipeUses>(datas->elementDataAll);
    for (const auto& [type, holder] : controller->DictElementInMenu) {
        if (ElementHolder* slot = holder.Get())
            ShowFinishedDot(slot->Owner(), CountUsesFound(*uses_, datas->dataUser, type).Finished());
    }
}

UsesFoundView BuildUsesFoundView(PopupInfomationElement& popup) {
    UsesFoundView view;
    // Without an icon or a parent for it the view stays empty, and ShowUsesFound then has nothing
    // to set.
    GameObject* card = popup.imageIcon ? popup.imageIcon->Owner().Parent() : nullptr;
    if (!card) return view;
    // In the column left of the big icon, under the tree button.
    view.count = kit::MakeLabel(card, "UsesFound", {24, 196, 240, 160}, "", theme::kBody, P.panel_text);
    constexpr float kWidth = 150;
    constexpr float kHeight = 48;
    // Centred on the count label: 24 + 240 / 2 and 69 + 150 / 2 are both 144, and 364 lies 8 units
    // past the label's end at 356.
    engine::Image* pill = kit::MakePanel(card, "Finished", {69, 364, kWidth, kHeight}, P.accent, kHeight / 2, false);
    pill->SetRaycastTarget(false);
    kit::MakeLabel(&pill->Owner(), "Label", {0, 0, kWidth, kHeight}, "finished", theme::kMinTextSize, P.primary_text, true)
        ->SetRaycastTarget(false);
    view.finished = &pill->Owner();
    pill->Owner().SetActive(false);
    return view;
}

void ShowUsesFound(const UsesFoundView& view, TypeElement element) {
    PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return;
    const RecipeUses uses(datas->elementDataAll);
    const UsesFound count = CountUsesFound(uses, datas->dataUser, element);
    if (engine::Text* text = view.count.Get()) text->SetText(UsesFoundText(count));
    if (GameObject* pill = view.finished.Get()) pill->SetActive(count.Finished());
}

}  // namespace Little
