/*
 * Runs the hint flow: a button that waits out a cooldown, a popup that asks and then reveals a
 * recipe, and a strip of three icons. The wait ends by time or by a ready interstitial, and either
 * way the stored action runs. Pressing the popup's hint button passes a callback to
 * UnpacedInterstitial, and that callback starts the search through the player's recipe records. A
 * match goes to PopupHint::Show, which fills the popup and hands the same three icons to
 * GameController. The list of recent hints lives on the popup and carries over from one search to
 * the next.
 */
#include "alchemy/Hints.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "alchemy/ElementIconImage.h"
#include "alchemy/GameController.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/PlayWidgets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"

namespace Little {
namespace {

// An unset handle is skipped, so a popup may lack some of its widgets.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* found = object.Get()) found->SetActive(active);
}

// A button is shown or hidden through the object that owns it, so its whole widget goes with it.
void SetActive(const engine::Handle<engine::Button>& button, bool active) {
    if (engine::Button* found = button.Get()) found->Owner().SetActive(active);
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* found = text.Get()) found->SetText(value);
}

}  // namespace

// --- ButtonCooldown ------------------------------------------------------------------------------

void ButtonCooldown::OnEnable() {
    // The flag must be cleared before UseSpell, which refuses to start while a cooldown runs.
    // Otherwise a button disabled halfway through would come back with its label hidden and no
    // fresh start.
    if (engine::Text* text = textCooldown.Get()) text->Owner().SetActive(false);
    isCooldown = false;
    cooldownTimer = cooldownTime;
    UseSpell();
}

// Starts a full wait and returns true; a call during a wait returns false and leaves the timer as
// it is.
bool ButtonCooldown::UseSpell() {
    if (isCooldown) return false;
    if (engine::Text* text = textCooldown.Get()) text->Owner().SetActive(true);
    isCooldown = true;
    cooldownTimer = cooldownTime;
    return true;
}

void ButtonCooldown::Update() {
    if (isCooldown) ApplyCooldown();
}

void ButtonCooldown::Autofill() {
    if (actionAutofill) {
        // The call goes through a copy, so the action may replace actionAutofill, for instance
        // through SetUp, without destroying the function that is running.
        auto action = actionAutofill;
        action();
    }
}

void ButtonCooldown::ApplyCooldown() {
    // Without ads the hint costs nothing to wait for.
    if (!IsShowAds()) Autofill();
    cooldownTimer -= GetWorld().GetTime().DeltaTime();
    // The test is strict, so a timer at exactly 0 lasts one more frame. Returning here keeps a
    // negative time off the label and the ring.
    if (cooldownTimer < 0) {
        if (engine::Text* text = textCooldown.Get()) text->Owner().SetActive(false);
        isCooldown = false;
        Autofill();
        return;
    }
    if (IsReadyInterstitial()) {
        if (engine::Text* text = textCooldown.Get()) text->Owner().SetActive(false);
        isCooldown = false;
        Autofill();
    }
    // Halves go to the even neighbour: 7.5 and 8.5 both read 8.
    if (engine::Text* text = textCooldown.Get())
        text->SetText(std::to_string(static_cast<int>(std::nearbyint(cooldownTimer))));
    // The angle falls with the time left and makes five turns over a full wait: with cooldownTime
    // 8, a timer of 8 gives 1800 degrees, 4 gives 900 and 0 gives 0.
    if (engine::Image* image = imageCooldown.Get())
        image->Owner().Transform().SetLocalRotationZ(cooldownTimer * 5.0f / cooldownTime * 360.0f);
}

// --- HintShowGamePlay ----------------------------------------------------------------------------

void HintShowGamePlay::Show(const ElementIcon& spriteElement1, const ElementIcon& spriteElement2,
                            const ElementIcon& spriteNewElement3) {
    // The icons are set before the strip is activated, so it does not appear with those of an
    // earlier hint.
    if (ElementIconImage* icon = iconsElement.Get()) icon->SetIcon(spriteElement1);
    if (ElementIconImage* icon = iconsElement1.Get()) icon->SetIcon(spriteElement2);
    if (ElementIconImage* icon = IconNewElement.Get()) icon->SetIcon(spriteNewElement3);
    Owner().SetActive(true);
}

// --- PopupHint -----------------------------------------------------------------------------------

void PopupHint::Awake() {
    // The listeners hold a handle instead of this, and look the popup up at each click, so a click
    // after it is gone does nothing.
    engine::Handle<PopupHint> self(this);
    auto bind = [self](const engine::Handle<engine::Button>& button, void (PopupHint::*handler)()) {
        if (engine::Button* found = button.Get()) {
            found->OnClick().AddListener([self, handler] {
                if (PopupHint* popup = self.Get()) (popup->*handler)();
            });
        }
    };
    bind(btnShowHint, &PopupHint::BtnShowHint);
    bind(btnX, &PopupHint::OnClickClose);
    bind(btnOkay, &PopupHint::OnClickOkay);
}

// Puts the popup back in its asking state, whatever an earlier Show left on screen.
void PopupHint::OnEnable() {
    if (CheckUserInteraction* idle = CheckUserInteraction::I()) idle->HideUI();
    PlayEffect(SoundType::Hint_suggest);
    SetText(txtHint, stringNeedHint);
    SetActive(btnShowHint, true);
    SetActive(btnOkay, false);
    for (const auto* ask : {&IconAsk, &IconAsk1, &IconAsk2}) SetActive(*ask, true);
    for (const auto* group : {&ShowIcon, &ShowIcon1, &ShowIcon2}) SetActive(*group, false);
    SetActive(btnX, true);
}

void PopupHint::BtnShowHint() {
    TapFeedback();
    engine::Handle<PopupHint> self(this);
    // The popup may be gone or hidden by the time the callback runs. A hidden one is opened before
    // the search, because OnEnable resets the widgets and would wipe out a recipe already shown.
    UnpacedInterstitial([self] {
        PopupHint* popup = self.Get();
        if (!popup) return;
        if (!popup->Owner().ActiveInHierarchy()) OpenPopup(popup->Owner());
        popup->ActiionButtonHint();
    });
    LogEvent("Click_Yes,Please_Need A hint?");
}

void PopupHint::OnClickClose() {
    LogEvent("Click_X_Need A Hint?");
    TapFeedback();
    if (GameController* game = GameController::Instance) game->ShowHintInGamePlay(false);
    ClosePopup(Owner());
}

// Unlike OnClickClose, this does not ask the game to hide the hint strip, so the recipe can stay
// in view during play.
void PopupHint::OnClickOkay() {
    TapFeedback();
    ClosePopup(Owner());
}

void PopupHint::Show(const ElementData& Element1, const ElementData& Element2, const ElementData& ElementMerge) {
    for (const auto* ask : {&IconAsk, &IconAsk1, &IconAsk2}) SetActive(*ask, false);
    for (const auto* group : {&ShowIcon, &ShowIcon1, &ShowIcon2}) SetActive(*group, true);
    PlayEffect(SoundType::Hint_showed);
    if (ElementIconImage* icon = iconsElement.Get()) icon->SetIcon(Element1.icon);
    if (ElementIconImage* icon = iconsElement1.Get()) icon->SetIcon(Element2.icon);
    if (ElementIconImage* icon = IconElementMerge.Get()) icon->SetIcon(ElementMerge.icon);
    SetText(txtName1, Element1.name);
    SetText(txtName2, Element2.name);
    SetText(txtName3, ElementMerge.name);
    SetText(txtHint, stringHint);
    SetActive(btnShowHint, false);
    SetActive(btnOkay, true);
    if (GameController* game = GameController::Instance)
        game->ShowHintInGamePlay(true, &Element1.icon, &Element2.icon, &ElementMerge.icon);
}

bool PopupHint::ActiionButtonHint() {
    // Close is hidden for the search; when a recipe is revealed, Show brings up Okay as the way
    // out.
    SetActive(btnX, false);
    PrefabDatas* datas = PrefabDatas::I();
    GameController* game = GameController::Instance;
    if (!datas) return false;
    const ElementDataAll& catalogue = datas->elementDataAll;
    const auto& known = datas->dataUser.AllElements;
    const TypeElement justMade = game ? game->typeNewElement : TypeElement::None;
    auto recent = [this](TypeElement type) {
        return std::find(listTypeElementsHint.begin(), listTypeElementsHint.end(), type) != listTypeElementsHint.end();
    };
    // Fails if the catalogue lacks either ingredient, before any widget has changed, so the search
    // can go on.
    auto reveal = [&](const Recipe& recipe, const ElementData& result) {
        const ElementData* first = catalogue.Datas.Find(recipe.id1);
        const ElementData* second = catalogue.Datas.Find(recipe.id2);
        if (!first || !second) return false;
        Show(*first, *second, result);
        return true;
    };
    bool found = false;
    // Unlike found, this ends both passes without a hint.
    bool stop = false;
    // First pass: elements in catalogue order, passing over recent hints and the latest find.
    for (const auto& [type, progress] : datas->dataUser.DataRecipes) {
        if (progress.IsDone || progress.ListIsRecipes.empty()) continue;
        const ElementData* entry = catalogue.Datas.Find(type);
        for (std::size_t j = 0; j < progress.ListIsRecipes.size() && !found && !stop; ++j) {
            // A true flag marks a recipe already found. Index j must mean the same recipe here and
            // in the catalogue entry, which is why the length is checked below.
            if (progress.ListIsRecipes[j]) continue;
            // The record is longer than the catalogue's list: it does not fit, so no hint.
            if (!entry || j >= entry->recipes.size()) {
                stop = true;
                break;
            }
            const Recipe& recipe = entry->recipes[j];
            if (!known.Contains(recipe.id1) || !known.Contains(recipe.id2)) continue;
            // Leaves the whole element, not just this recipe, since its other recipes give the
            // same result.
            if (recent(type) || type == justMade) break;
            if (reveal(recipe, *entry)) {
                // The check comes before the push, so the list can reach 11 entries; the next hint
                // from this pass then clears it and becomes its only entry.
                if (listTypeElementsHint.size() > kRecentHints) listTypeElementsHint.clear();
                listTypeElementsHint.push_back(type);
                found = true;
            }
        }
        if (found || stop) break;
    }
    // Second pass: every makeable result is recent; the oldest one leaves the list.
    for (std::size_t k = 0; !found && !stop && k < listTypeElementsHint.size(); ++k) {
        const TypeElement type = listTypeElementsHint[k];
        const UserRecipesData* progress = datas->dataUser.DataRecipes.Find(type);
        const ElementData* entry = catalogue.Datas.Find(type);
        if (!progress || progress->IsDone) continue;
        for (std::size_t j = 0; j < progress->ListIsRecipes.size(); ++j) {
            if (progress->ListIsRecipes[j]) continue;
            if (!entry || j >= entry->recipes.size()) {
                stop = true;
                break;
            }
            const Recipe& recipe = entry->recipes[j];
            if (!known.Contains(recipe.id1) || !known.Contains(recipe.id2)) continue;
            if (reveal(recipe, *entry)) {
                // Erasing lets the first pass offer this element again. With A and B listed and
                // nothing else makeable, this call shows A and leaves B; the next finds A in the
                // first pass and the list becomes B, A.
                listTypeElementsHint.erase(listTypeElementsHint.begin() + static_cast<long>(k));
                found = true;
            }
            // Only the first makeable recipe of an element is tried; if it cannot be revealed, the
            // next listed element gets its turn.
            break;
        }
    }
    // Nothing to suggest: the way out comes back, so the player is never shut in the popup.
    if (!found) SetActive(btnX, true);
    return found;
}

}  // namespace Little
