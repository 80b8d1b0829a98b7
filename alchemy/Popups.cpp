/*
 * Runs the alchemy popups: Awake wires the buttons, a show method fills icons and texts around a
 * call to OpenPopup, and a button handler starts the closing. Widgets are held as engine handles
 * and resolved at each use, so a missing one skips its own step while the rest still runs. Recipe
 * ingredients are looked up in the PrefabDatas catalogue; level, tutorial and menu button state is
 * reached through GameController::Instance. The information popup appends its recipe pages on each
 * SetUp, so OnClickBack has to take them down before the next one.
 */
#include "alchemy/Popups.h"

#include "alchemy/ElementIconImage.h"
#include "alchemy/GameController.h"
#include "alchemy/Hints.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/PageToggles.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "alchemy/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "retention/PanelRating.h"
#include "kit/Theme.h"
#include "kit/PopupPanel.h"
#include "kit/Accessibility.h"

namespace Little {
namespace {

void SetVisible(const engine::Handle<engine::Button>& button, bool visible) {
    if (engine::Button* found = button.Get()) found->Owner().SetActive(visible);
}

void SetIcon(const engine::Handle<ElementIconImage>& image, const ElementIcon& icon) {
    if (ElementIconImage* found = image.Get()) found->SetIcon(icon);
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
    if (engine::Text* found = text.Get()) found->SetText(value);
}

// Null means either that there is no PrefabDatas instance or that the catalogue lacks the type, so
// callers need one test for both. The pointer leads into the catalogue itself and is meant for use
// at once, not for keeping.
const ElementData* Entry(TypeElement type) {
    const PrefabDatas* datas = PrefabDatas::I();
    return datas ? datas->elementDataAll.Datas.Find(type) : nullptr;
}

// The listener holds a handle and resolves it on each click, so a click that arrives after the
// popup is destroyed does nothing. Listeners add up: binding the same button twice would run the
// handler twice per tap, which is why this is called from Awake.
template <class Popup>
void Bind(const engine::Handle<engine::Button>& button, Popup* popup, void (Popup::*handler)()) {
    engine::Button* found = button.Get();
    if (!found) return;
    engine::Handle<Popup> self(popup);
    found->OnClick().AddListener([self, handler] {
        if (Popup* live = self.Get()) (live->*handler)();
    });
}

}  // namespace

void OpenPopup(engine::GameObject& popup) {
    popup.SetAsLastSibling();
    if (auto* panel = popup.GetComponent<kit::PopupPanel>()) {
        panel->Open();
    } else {
        popup.SetActive(true);
    }
}

void ClosePopup(engine::GameObject& popup) {
    // The closing motion is used only for a panel that is active in the hierarchy; a popup already
    // hidden, or one without a panel, is just switched off.
    if (auto* panel = popup.GetComponent<kit::PopupPanel>(); panel && popup.ActiveInHierarchy()) {
        panel->Close();
    } else {
        popup.SetActive(false);
    }
}

// The ads follow the enabled state of the component, so the code that opens and closes a popup
// needs no ad calls of its own.
void ModalAds::OnEnable() {
    ShowMRec();
}

void ModalAds::OnDisable() {
    HideMRecThenBanner();
}

// --- PopupNewElement -----------------------------------------------------------------------------

void PopupNewElement::Awake() {
    Bind(btnOkay, this, &PopupNewElement::OnClickBtnOkay);
}

// Can run while the last okay is still playing out, so it first undoes what that left on the
// popup: the shrink tween, the reduced scale and the disabled button. Each catalogue lookup stands
// alone, and a missing entry leaves its slot as it was.
void PopupNewElement::Show(TypeElement typeElement, const Recipe& recipe, bool discovered) {
    PlayEffect(SoundType::Normal_popup);
    SetText(textHeading, discovered ? kHeadingDiscovery : kHeadingRecipe);
    // The previous okay may still be shrinking it.
    engine::KillTweens(&Owner());
    Owner().Transform().SetLocalScale(1.0f);
    OpenPopup(Owner());
    if (engine::Button* okay = btnOkay.Get()) okay->SetInteractable(true);
    if (const ElementData* entry = Entry(typeElement)) {
        SetIcon(iconNewElement, entry->icon);
        SetText(textNameNewElement, entry->name);
    }
    if (const ElementData* first = Entry(recipe.id1)) SetIcon(iconReclipId1, first->icon);
    if (const ElementData* second = Entry(recipe.id2)) SetIcon(iconReclipId2, second->icon);
}

void PopupNewElement::Hide() {
    ClosePopup(Owner());
}

void PopupNewElement::OnClickBtnOkay() {
    // One confirmation per popup: a second tap while it shrinks would fly the icon twice.
    if (engine::Button* okay = btnOkay.Get()) okay->SetInteractable(false);
    engine::Handle<PopupNewElement> self(this);
    // Hiding is left to the callback, while the icon flight and the shrink below are started by
    // the tap itself. The callback takes a handle because the popup may be gone when it runs.
    PacedInterstitial([self] {
        if (PopupNewElement* popup = self.Get()) popup->Hide();
    });
    TapFeedback();
    GameController* game = GameController::Instance;
    ElementIconImage* icon = iconNewElement.Get();
    engine::GameObject* target = game ? game->ButtonMenu() : nullptr;
    // Without an icon or a menu button there is no flight, and the level bar step in its
    // completion callback is skipped too.
    if (icon && target) {
        engine::GameObject& flying = icon->Owner();
        // Under the menu button, local position zero is the button itself, which is where the move
        // below ends.
        flying.SetParent(target, true);
        if (kit::LessMotion()) {
            flying.Transform().SetLocalScale(0.5f);
        } else {
            engine::TweenScale(flying, engine::Vec3{0.5f, 0.5f, 0.5f}, 0.3).SetUpdate(engine::TimeMode::Unscaled);
        }
        // Handles again, since the icon or its usual parent may be destroyed before the move
        // completes.
        engine::Handle<engine::GameObject> flyingHandle(&flying);
        engine::Handle<engine::GameObject> home = transformParentIcon;
        kit::MoveOrFade(flying, {0, 0, 0}, 0.5, icon)
            .SetUpdate(engine::TimeMode::Unscaled)
            .OnComplete([flyingHandle, home] {
                // Puts the icon back for the next Show. Position and scale are written out because
                // the flight left it at half size; if the parent is gone, only these two are
                // reset.
                if (engine::GameObject* back = flyingHandle.Get()) {
                    if (engine::GameObject* parent = home.Get()) back->SetParent(parent, false);
                    back->Transform().SetLocalPosition({0, 0, 0});
                    back->Transform().SetLocalScale(1.0f);
                }
                // Looked up afresh, as the controller seen at the tap may no longer exist. The bar
                // advances here, when the icon has arrived, not at the tap.
                GameController* controller = GameController::Instance;
                if (!controller) return;
                if (Little::SuccessfulMergeElement* bar = controller->SuccessfulMergeElement.Get()) bar->UpLevel();
                if (engine::GameObject* balloon = controller->balloonRedBtnMenu.Get()) balloon->SetActive(true);
            });
    }
    // The icon already hangs under the menu button by now, so it does not shrink with the popup,
    // whose 0.3 runs out before the 0.5 of the flight.
    kit::ShrinkAway(Owner(), 0.3).SetUpdate(engine::TimeMode::Unscaled);
    // The later step is tested first: with both flags set, the tutorial ends instead of repeating
    // step 8. With neither set, this okay leads to step 5.
    if (!IsDoneTut() && game) {
        GodController* god = game->godController.Get();
        if (god && god->isStep8Tut) {
            game->EndTut();
        } else if (god && god->isStep5Tut) {
            god->Step8Tut();
        } else if (god) {
            god->Step5Tut();
        }
    }
}

// --- PopupInfomationElement ----------------------------------------------------------------------

void ItemRicpe::ShowUI(const ElementIcon& icon1, const std::string& name1, const ElementIcon& icon2,
                       const std::string& name2) {
    SetIcon(imageIcon1, icon1);
    SetText(txtName1, name1);
    SetIcon(imageIcon2, icon2);
    SetText(txtName2, name2);
}

void PopupInfomationElement::Awake() {
    Bind(btnBack, this, &PopupInfomationElement::OnClickBack);
    engine::Handle<PopupInfomationElement> self(this);
    // One listener shape serves four buttons: menuSwitch picks the pair to redraw, state is its
    // new look, and action names the member holding the callback. That member is read at click
    // time, so callbacks set after Awake, or replaced for another element, are the ones that run.
    auto wire = [self](const engine::Handle<engine::Button>& button, bool menuSwitch, bool state,
                       Action PopupInfomationElement::*action) {
        engine::Button* found = button.Get();
        if (!found) return;
        found->OnClick().AddListener([self, menuSwitch, state, action] {
            PopupInfomationElement* popup = self.Get();
            if (!popup) return;
            if (menuSwitch) {
                popup->ShowUIButtonMenu(state);
            } else {
                popup->ShowUIButtonFavorite(state);
            }
            if (const Action& run = popup->*action) {
                // Runs a copy, because the callback may assign new actions to this popup, and that
                // would destroy the function object in the middle of its own call.
                Action keep = run;
                keep();
            }
        });
    };
    wire(btnAddToMenu, true, true, &PopupInfomationElement::_actionAddElementToMenu);
    wire(btnRemoveToMenu, true, false, &PopupInfomationElement::_actionRemoveElementToMenu);
    wire(btnFavorite, false, true, &PopupInfomationElement::_actionAddElementToFavorite);
    wire(btnRemoveFavorite, false, false, &PopupInfomationElement::_actionRemoveElementToFavorite);
    if (engine::ScrollSnap* snap = scrollSnap.Get()) {
        snap->OnPageSelected().AddListener([self](int page) {
            if (PopupInfomationElement* popup = self.Get()) popup->SelectDot(page);
        });
    }
}

void PopupInfomationElement::SelectDot(int page) {
    // Pages without a dot are ignored: with three dots, only 0 to 2 pass.
    if (page < 0 || page >= static_cast<int>(listToggle.size())) return;
    if (engine::GameObject* dot = listToggle[static_cast<std::size_t>(page)].Get()) {
        if (auto* toggle = dot->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
    }
}

// Replaces the callbacks of the element shown before. An empty Action is allowed; the click then
// only swaps the buttons.
void PopupInfomationElement::SetUpActionElementToMenu(Action actionAddElementToMenu, Action actionRemoveElementToMenu) {
    _actionAddElementToMenu = std::move(actionAddElementToMenu);
    _actionRemoveElementToMenu = std::move(actionRemoveElementToMenu);
}

void PopupInfomationElement::SetUpActionElementToFavorite(Action actionAddElementToFavorite,
                                                          Action actionRemoveElementToFavorite) {
    _actionAddElementToFavorite = std::move(actionAddElementToFavorite);
    _actionRemoveElementToFavorite = std::move(actionRemoveElementToFavorite);
}

void PopupInfomationElement::SetUp(const ElementData& elementData, bool isMenu, bool isFavorite,
                                   const std::vector<bool>& isRecipes) {
    PlayEffect(SoundType::Normal_popup);
    SetIcon(imageIcon, elementData.icon);
    SetText(txtNameElement, elementData.name);
    ShowUIButtonFavorite(isFavorite);
    ShowUIButtonMenu(isMenu);
    OpenPopup(Owner());
    ShowListRecipe(isRecipes, elementData.TypeElement);
}

void PopupInfomationElement::ShowUIButtonFavorite(bool isFavorite) {
    SetVisible(btnFavorite, !isFavorite);
    SetVisible(btnRemoveFavorite, isFavorite);
}

void PopupInfomationElement::ShowUIButtonMenu(bool isMenu) {
    SetVisible(btnAddToMenu, !isMenu);
    SetVisible(btnRemoveToMenu, isMenu);
}

// Flag i belongs to recipe i of the catalogue entry, and flags beyond the recipe list are skipped.
// Flags {true, false, true} over three known recipes give two pages, for recipes 0 and 2, and
// pages ends at 2.
void PopupInfomationElement::ShowListRecipe(const std::vector<bool>& isRecipes, TypeElement typeElement) {
    int pages = 0;
    const ElementData* entry = Entry(typeElement);
    engine::ScrollSnap* snap = scrollSnap.Get();
    engine::GameObject* pageTemplate = _ricpePrefab.Get();
    ItemRicpe* item = pageTemplate ? pageTemplate->GetComponentInChildren<ItemRicpe>(true) : nullptr;
    if (entry && snap && item) {
        for (std::size_t index = 0; index < isRecipes.size(); ++index) {
            if (!isRecipes[index] || index >= entry->recipes.size()) continue;
            const Recipe& recipe = entry->recipes[index];
            const ElementData* first = Entry(recipe.id1);
            const ElementData* second = Entry(recipe.id2);
            if (!first || !second) continue;
            // One template serves all pages, so it has to be filled before AddPage takes it.
            item->ShowUI(first->icon, first->name, second->icon, second->name);
            AddPageToggle(_togglePrefab, _toggleGroup, listToggle);
            // The number of pages so far is the new page's index. Its dot is added in the same
            // pass, which lets SelectDot use a page number directly as an index into listToggle.
            snap->AddPage(*pageTemplate, static_cast<int>(listItemRecpe.size()));
            listItemRecpe.emplace_back(snap->LastPage());
            ++pages;
        }
        snap->GoToPage(0, false);
    }
    if (engine::GameObject* controls = uiScrollView.Get()) controls->SetActive(pages > 1);
    // An entry without recipes counts as a basic. A type with no entry does not, and falls through
    // to the "No recipe found yet" text.
    const bool basic = entry && entry->recipes.empty();
    SetText(txtRecipes, basic ? "One of the four basics: everything starts here"
                              : pages == 0 ? "No recipe found yet" : pages == 1 ? "The recipe you found"
                                                                                 : "The recipes you found");
}

void PopupInfomationElement::OnClickBack() {
    PacedInterstitial();
    TapFeedback();
    engine::ScrollSnap* snap = scrollSnap.Get();
    for (const engine::Handle<engine::GameObject>& dot : listToggle) {
        if (engine::GameObject* object = dot.Get()) {
            // Taken out of the shared group before it is destroyed, so the group is not left tied
            // to a dying dot.
            if (auto* toggle = object->GetComponent<engine::Toggle>()) toggle->SetGroup(nullptr);
            object->SetActive(false);
            engine::Destroy(object);
        }
        // One page goes per dot, and it is page 0 each time because the remaining pages move down.
        if (snap) snap->RemovePage(0);
    }
    // ShowListRecipe numbers new pages from the size of this list, so it must be empty before the
    // next element is shown.
    listItemRecpe.clear();
    listToggle.clear();
    ClosePopup(Owner());
}

void PopupInfomationElement::OnClickNextScrollView() {
    TapFeedback();
}

void PopupInfomationElement::OnClickPreviouScrollView() {
    TapFeedback();
}

// --- PopoupCompleted -----------------------------------------------------------------------------

void PopoupCompleted::Awake() {
    Bind(btnContinue, this, &PopoupCompleted::OnClickBtnContinue);
}

void PopoupCompleted::Show(const ElementIcon& spriteicon, const ElementIcon& spriteicon1,
                           const ElementIcon& spriteicon2, int level) {
    PlayEffect(SoundType::Level_complete);
    HapticHeavy();
    OpenPopup(Owner());
    SetIcon(iconsElement, spriteicon);
    SetIcon(iconsElement1, spriteicon1);
    SetIcon(iconsElement2, spriteicon2);
    SetText(txtLevel, "Level " + std::to_string(level));
    LogEvent("level_" + std::to_string(level));
}

void PopoupCompleted::OnClickBtnContinue() {
    GameController* game = GameController::Instance;
    // The rating check gets the level before the bar's current one: at Level 4 it receives 3.
    // Without a controller or a bar it receives 1.
    const int level = game && game->SuccessfulMergeElement ? game->SuccessfulMergeElement->Level - 1 : 1;
    if (::PanelRating* rating = _panelRating.Get()) rating->ShowIfSatisfiedCondition(level, true, {});
    PacedInterstitial();
    TapFeedback();
    ClosePopup(Owner());
}

}  // namespace Little
