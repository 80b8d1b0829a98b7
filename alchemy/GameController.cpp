/*
 * Runs the play screen: fills the side menu and level bar from the stored progress, judges merges
 * and swaps merged elements for their result. CanMerge decides and records, Merge builds the
 * result on the workspace, and MergeCompletion announces it after a pause. Whether it was a
 * discovery travels from CanMerge to the announcement in lastMergeDiscovered_, so CanMerge has to
 * run before Merge. The menu's map, slot list, pages, dots and count must change in step, while
 * ListElement tracks the workspace. Until EndTut the tutorial limits which elements can be
 * discovered.
 */
#include "alchemy/GameController.h"

#include <algorithm>

#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/Hints.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/PageToggles.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/RecipeBook.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "alchemy/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "kit/Theme.h"

namespace Little {

GameController* GameController::Instance = nullptr;

namespace {

// A null object is skipped, and the template below does the same for an empty handle, so callers
// need not check which widgets are set.
void SetVisible(engine::GameObject* object, bool visible) {
    if (object) object->SetActive(visible);
}

template <class T>
void SetVisible(const engine::Handle<T>& component, bool visible) {
    if (T* found = component.Get()) found->Owner().SetActive(visible);
}

}  // namespace

void GameController::Awake() {
    Instance = this;
    if (ButtonCooldown* cooldown = BtnHintOn.Get()) {
        engine::Handle<GameController> self(this);
        // The callback holds a handle, so it does nothing once the controller is gone. Its false
        // argument swaps the countdown button for the ready one.
        cooldown->SetUp([self] {
            if (GameController* game = self.Get()) game->OnClickButtonHintOff(false);
        });
    }
}

void GameController::OnDestroy() {
    // Cleared only if it still points here, so a late teardown doesn't wipe out a newer controller
    // that has registered itself in Awake.
    if (Instance == this) Instance = nullptr;
}

void GameController::Start() {
    isPlay = true;
    _prefabDatas = PrefabDatas::I();
    PrefabDatas* datas = _prefabDatas.Get();
    if (!datas) {
        engine::Log::Error("Alchemy: the play screen found no progress holder");
        return;
    }
    if (Little::SuccessfulMergeElement* bar = SuccessfulMergeElement.Get()) {
        // The level is set first, then the stored merges are replayed as icons, and the level
        // check runs last, when they are all in. A type without a catalogue entry is skipped.
        bar->SetUp(datas->dataMergeSuccessfully.Level);
        for (TypeElement type : datas->dataMergeSuccessfully.typeElements) {
            if (const ElementData* entry = Entry(type)) bar->AddItem(entry->icon);
        }
        bar->CheckUpLevel();
    }
    engine::Handle<GameController> self(this);
    auto bind = [self](const engine::Handle<engine::Button>& button, void (GameController::*handler)()) {
        if (engine::Button* found = button.Get()) {
            found->OnClick().AddListener([self, handler] {
                if (GameController* game = self.Get()) (game->*handler)();
            });
        }
    };
    bind(btnHome, &GameController::OnClickBtnHome);
    bind(btnClearWorkspace, &GameController::OnClickClearWorkspace);
    bind(btnHintOff, &GameController::OnClickBtnHint);
    bind(btnMenu, &GameController::OnClickBtnMenu);
    if (engine::ScrollSnap* snap = _scrollSnap.Get()) {
        // The dot of the page in view is the selected one.
        snap->OnPageSelected().AddListener([self](int page) {
            GameController* game = self.Get();
            // listToggle shrinks when a page is removed, so the page number is checked against it
            // before use.
            if (!game || page < 0 || page >= static_cast<int>(game->listToggle.size())) return;
            if (engine::GameObject* dot = game->listToggle[static_cast<std::size_t>(page)].Get()) {
                if (auto* toggle = dot->GetComponent<engine::Toggle>()) toggle->SetIsOn(true);
            }
        });
    }
    if (PanelHomeController* home = panelHomeController.Get()) home->InitData();
    engine::StartSequence(this, SetUpMenu());
}

engine::Sequence GameController::SetUpMenu() {
    // A count of 0 makes the first SpawnElement open a page. Types that already have a slot are
    // skipped, so none is shown twice, and the guide starts only after a short wait, once the
    // slots have been made.
    acountElemntMenu = 0;
    if (PrefabDatas* datas = _prefabDatas.Get()) {
        for (const auto& [type, value] : datas->datasElementInMenu.Datas) {
            if (DictElementInMenu.Contains(type)) continue;
            if (const ElementData* entry = Entry(type)) SpawnElement(*entry);
        }
    }
    ShowTxtAcountElemntMenu(0);
    co_await engine::WaitForSeconds(0.01);
    if (!IsDoneTut()) {
        if (GodController* god = godController.Get()) god->ShowTuT();
    }
}

// Falls back to the shared holder while Start has not stored one. The pointer leads into that
// holder's catalogue, so the caller doesn't own it; null means no holder or no such entry.
const ElementData* GameController::Entry(TypeElement type) const {
    const PrefabDatas* datas = _prefabDatas.Get() ? _prefabDatas.Get() : PrefabDatas::I();
    if (!datas) return nullptr;
    return datas->elementDataAll.Datas.Find(type);
}

engine::ScrollSnap* GameController::ScrollSnap() const {
    return _scrollSnap.Get();
}

engine::GameObject* GameController::ButtonMenu() const {
    engine::Button* button = btnMenu.Get();
    return button ? &button->Owner() : nullptr;
}

// --- Merging -------------------------------------------------------------------------------------

void GameController::CountFailure() {
    // The count starts again from 0 at the limit, and CanMerge also resets it on success, so only
    // misses with no successful merge between them add up.
    if (++numberOfFailedMerges < kFailedMergesForHint) return;
    numberOfFailedMerges = 0;
    // Seven misses in a row: the hint popup offers help.
    if (PopupHint* hint = popupHint.Get()) OpenPopup(hint->Owner());
}

// Judges a pair and, on success, already writes the outcome to the progress, so it is more than a
// question. elementData is set as soon as a recipe matches, even if the answer is then false
// because the recipe was found before or the tutorial forbids it. Callers must go by the return
// value.
bool GameController::CanMerge(const Recipe& recipe, const ElementData*& elementData) {
    elementData = nullptr;
    PrefabDatas* datas = _prefabDatas.Get();
    if (!datas) return false;
    const std::optional<RecipeMatch> match = FindRecipe(datas->elementDataAll, recipe);
    if (!match) {
        CountFailure();
        PlayEffect(SoundType::Merge_failed);
        HapticLight();
        return false;
    }
    elementData = match->elementData;
    const TypeElement result = match->elementData->TypeElement;
    PanelHomeController* home = panelHomeController.Get();
    // A match has three outcomes: a known element by a known recipe is a miss, a known element by
    // a new recipe counts but is no discovery, and an unknown element is a discovery.
    if (datas->dataUser.AllElements.Contains(result)) {
        if (IsRecipeFound(datas->dataUser, result, match->index)) {
            PlayEffect(SoundType::Merge_dup);
            HapticLight();
            CountFailure();
            return false;
        }
        // A new way to an element the player knows still counts.
        datas->AddDataMergeSuccessfully(result);
        if (home) home->AddUserRecipesData(result, match->index);
        PlayEffect(SoundType::Merge_dup);
        HapticLight();
        lastMergeDiscovered_ = false;
    } else {
        if (!IsDoneTut()) {
            // During the tutorial only Dust, Energy and Gunpowder can be discovered, the last only
            // from a pair without Fire. Other results are turned down here with no sound and no
            // miss counted.
            const bool fireFree = recipe.id1 != TypeElement::Tier00_T03_Fire && recipe.id2 != TypeElement::Tier00_T03_Fire;
            const bool allowed = result == TypeElement::Tier01_T01_Dust || result == TypeElement::Tier01_T02_Energy ||
                                 (result == TypeElement::Tier02_T07_Gunpowder && fireFree);
            if (!allowed) return false;
        }
        datas->AddDataMergeSuccessfully(result);
        AddElementInMenu(result);
        if (home) {
            home->AddUserRecipesData(result, match->index);
            home->AddUserElementData(result);
        }
        PlayEffect(SoundType::Merge_succeed);
        HapticMedium();
        lastMergeDiscovered_ = true;
    }
    // Both kinds of success arrive here, so a new recipe for a known element restarts the miss
    // count just as a discovery does.
    typeNewElement = result;
    numberOfFailedMerges = 0;
    datas->SaveSoon();
    return true;
}

void GameController::Merge(Element& element, Element& other, const ElementData& data, const Recipe& recipe) {
    engine::GameObject* parent = element.Owner().Parent();
    engine::GameObject* resultObject = engine::Instantiate(element.Owner(), parent);
    auto* result = resultObject->GetComponent<Element>();
    if (!result) return;
    // The result is cloned from an element that may have had listeners. It must start with none,
    // so that dragging it runs nothing meant for its source.
    result->onBeginDrag.RemoveAllListeners();
    if (FxMerge) {
        if (engine::GameObject* fx = engine::Spawn(*FxMerge, parent)) {
            fx->Transform().SetPosition(resultObject->Transform().Position());
            engine::Despawn(fx, kMergeEffectSeconds);
        }
    }
    // Done before the destroy calls below, because the old elements are found in the list by
    // comparing what their handles return.
    ChageItemListElement(result, &element, &other);
    result->Init(data);
    result->SetDragUp(true);
    // It takes the target's place, unless its name now reaches over a neighbour.
    result->SettleOnWorkspace(false);
    // The new element pops in place.
    resultObject->Transform().SetLocalScale(1.0f);
    // Two loops of half the pop time each: one out to kMergePopScale and one back to 1, so the
    // whole pop lasts kMergePopSeconds.
    engine::TweenScale(*resultObject, theme::kMergePopScale, theme::kMergePopSeconds / 2)
        .SetEase(engine::Ease::OutSine)
        .SetLoops(2, engine::LoopType::Yoyo);
    engine::Destroy(&element.Owner());
    engine::Destroy(&other.Owner());
    // The buttons stay away until MergeCompletion shows them again, which it does only when the
    // tutorial is done.
    SetShowBtn(false);
    StartMerge(*result, data, recipe);
}

void GameController::StartMerge(Element& clone, const ElementData& data, const Recipe& recipe) {
    // A newer merge takes over the announcement: only the last of a quick series is shown.
    mergeCompletion_.Stop();
    // lastMergeDiscovered_ is passed by value now, because another CanMerge may change it before
    // the announcement.
    mergeCompletion_ =
        engine::StartSequence(this, MergeCompletion(&clone, data.TypeElement, recipe, lastMergeDiscovered_));
}

// Runs on after Merge has returned, so it takes copies instead of references. The clone comes as a
// handle, since it may be merged away or cleared during the wait.
engine::Sequence GameController::MergeCompletion(engine::Handle<Element> clone, TypeElement result, Recipe recipe,
                                                 bool discovered) {
    co_await engine::WaitForSeconds(kMergeAnnounceSeconds);
    const ElementData* data = Entry(result);
    if (!data) co_return;
    // Hiding the hint strip also brings back the level bar, which receives the new icon next.
    ShowHintInGamePlay(false);
    if (Little::SuccessfulMergeElement* bar = SuccessfulMergeElement.Get()) bar->AddItem(data->icon);
    if (PopupNewElement* popup = popupNewElement.Get()) popup->Show(result, recipe, discovered);
    // In the tutorial the buttons stay hidden, and a fresh Dust can be neither clicked nor dragged
    // until something unlocks it.
    if (IsDoneTut()) {
        SetShowBtn(true);
    } else if (result == TypeElement::Tier01_T01_Dust) {
        if (Element* element = clone.Get()) {
            element->LockClick(true);
            element->LockDrang(true);
        }
    }
}

void GameController::ChageItemListElement(Element* elementAdd, Element* elementRemove1, Element* elementRemove2) {
    ListElement.emplace_back(elementAdd);
    // Each removal searches afresh, because an erase invalidates iterators into the vector. An
    // element that is not in the list is passed over.
    for (Element* gone : {elementRemove1, elementRemove2}) {
        auto it = std::find_if(ListElement.begin(), ListElement.end(),
                               [gone](const engine::Handle<Element>& e) { return e.Get() == gone; });
        if (it != ListElement.end()) ListElement.erase(it);
    }
}

void GameController::ClearAllElementClone() {
    // Handles to elements already gone give null and are skipped; the clear afterwards drops live
    // and dead entries alike.
    for (const engine::Handle<Element>& element : ListElement) {
        if (Element* alive = element.Get()) engine::Destroy(&alive->Owner());
    }
    ListElement.clear();
}

std::vector<Element*> GameController::ElementsOnWorkspace() const {
    std::vector<Element*> alive;
    for (const engine::Handle<Element>& element : ListElement) {
        Element* e = element.Get();
        // An element waiting to be destroyed can still answer through its handle, so pending ones
        // are left out.
        if (e && !e->Owner().IsDestroyPending()) alive.push_back(e);
    }
    return alive;
}

// 1 goes back a page and -1 goes forward; other values do nothing.
void GameController::FakeScrolling(int horizontal) {
    engine::ScrollSnap* snap = _scrollSnap.Get();
    if (!snap) return;
    if (horizontal == 1) snap->PreviousPage();
    if (horizontal == -1) snap->NextPage();
}

// --- The side menu -------------------------------------------------------------------------------

void GameController::SpawnElement(const ElementData& data) {
    engine::ScrollSnap* snap = _scrollSnap.Get();
    if (!snap || !elementHolderPrefab || !_elementPanel) return;
    // The count before this slot decides whether a page is opened. If a page held 4 slots, counts
    // 0, 4 and 8 would open one, so the fifth slot would start the second page. Each page gets one
    // dot and one listContent entry.
    if (acountElemntMenu % kSlotsPerPage == 0) {
        AddPageToggle(togglePrefab, _toggleGroup, listToggle);
        snap->AddPage(*_elementPanel, snap->PageCount());
        listContent.emplace_back(snap->LastPage());
    }
    ++acountElemntMenu;
    engine::GameObject* page = listContent.empty() ? nullptr : listContent.back().Get();
    if (!page) return;
    engine::GameObject* slot = engine::Instantiate(elementHolderPrefab->Owner(), page);
    slot->SetActive(true);
    auto* holder = slot->GetComponent<ElementHolder>();
    // The map finds a slot by type, the list keeps page order. A slot's list index divided by
    // kSlotsPerPage is its page, which RemoveElementInMenu relies on.
    DictElementInMenu.Insert(data.TypeElement, holder);
    ListElementHolder.emplace_back(holder);
    slot->SetName(data.name);
    // Has to happen before the slot's Start runs, which leaves a slot without data blank.
    holder->Init(data);
}

void GameController::AddElementInMenu(TypeElement typeElement) {
    PrefabDatas* datas = _prefabDatas.Get();
    if (!datas || datas->datasElementInMenu.Datas.Contains(typeElement)) return;
    datas->datasElementInMenu.Datas.Insert(typeElement, typeElement);
    // Before Start there is no menu to extend: the type stays in the stored set, from which
    // SetUpMenu builds its slot.
    if (!isPlay) return;
    if (const ElementData* entry = Entry(typeElement)) SpawnElement(*entry);
    ShowTxtAcountElemntMenu(0);
}

void GameController::RemoveElementInMenu(TypeElement typeElement) {
    engine::Handle<ElementHolder> holder;
    if (const auto* found = DictElementInMenu.Find(typeElement)) holder = *found;
    auto position = std::find(ListElementHolder.begin(), ListElementHolder.end(), holder);
    if (holder && position != ListElementHolder.end()) {
        const int pos = static_cast<int>(position - ListElementHolder.begin());
        const int pages = static_cast<int>(listContent.size());
        // The slot leaves its page at once, so the page's grid closes over it this frame.
        holder->Owner().SetActive(false);
        // Close the gap: the first slot of each later page moves to the end of the page before.
        for (int q = pos / kSlotsPerPage; q <= pages - 2; ++q) {
            // Indices are those from before the removal, as the list still holds the leaving slot.
            // If a page held 4 slots, removing index 5 of 13 would move index 8 to page 1 and
            // index 12 to page 2, leaving page 3 empty.
            const std::size_t first = static_cast<std::size_t>(kSlotsPerPage * (q + 1));
            if (first >= ListElementHolder.size()) break;
            ElementHolder* moving = ListElementHolder[first].Get();
            engine::GameObject* page = listContent[static_cast<std::size_t>(q)].Get();
            if (moving && page) {
                moving->Owner().SetParent(page, false);
                moving->Owner().SetAsLastSibling();
            }
        }
        ShowTxtAcountElemntMenu(-1);
        // The count is already one lower, so a remainder of 0 means the last page has just
        // emptied: at 4 slots a page, going from 13 to 12 empties the fourth. Its dot, page and
        // listContent entry go together.
        if (acountElemntMenu % kSlotsPerPage == 0 && !listContent.empty()) {
            if (engine::GameObject* dot = listToggle.empty() ? nullptr : listToggle.back().Get()) {
                // The dot leaves its group before it is destroyed, so the group isn't left holding
                // a member that is going away.
                if (auto* toggle = dot->GetComponent<engine::Toggle>()) toggle->SetGroup(nullptr);
                dot->SetActive(false);
                engine::Destroy(dot);
            }
            if (engine::ScrollSnap* snap = _scrollSnap.Get()) snap->RemovePage(snap->PageCount() - 1);
            if (!listToggle.empty()) listToggle.pop_back();
            listContent.pop_back();
        }
        engine::Destroy(&holder->Owner());
        // Only now does the slot leave the list, because the page moves above count on its old
        // position.
        ListElementHolder.erase(position);
        DictElementInMenu.Erase(typeElement);
    }
    // The type leaves the stored set even when no slot was found for it.
    if (PrefabDatas* datas = _prefabDatas.Get()) {
        datas->datasElementInMenu.Datas.Erase(typeElement);
        datas->SaveSoon();
    }
}

// Passing 0 only redraws the number: SpawnElement raises the count itself, while a removal passes
// -1.
void GameController::ShowTxtAcountElemntMenu(int extraQuantity) {
    acountElemntMenu += extraQuantity;
    if (engine::Text* text = textAcountElemntMenu.Get()) text->SetText(std::to_string(acountElemntMenu) + "/111");
}

// --- Buttons -------------------------------------------------------------------------------------

void GameController::SetShowBtn(bool isShow) {
    SetVisible(BtnHintOn, isShow);
    SetVisible(btnHome, isShow);
    SetVisible(btnMenu, isShow);
    SetVisible(btnSetting, isShow);
    SetVisible(btnClearWorkspace, isShow);
    // The hint-ready button keeps its state through a merge, but not while the guide talks: with
    // ads off it is ready from the first frame and would stay lit alone under the mask. The
    // tutorial's end shows the countdown again, which brings it back.
    if (!isShow && !IsDoneTut()) SetVisible(btnHintOff, false);
    // The round buttons' labels sit beside them and go with them.
    for (const engine::Handle<engine::Button>* button : {&btnHome, &btnSetting}) {
        // The label is looked up by name under the button's parent: a button named X goes with the
        // label XCaption.
        engine::Button* found = button->Get();
        engine::GameObject* parent = found ? found->Owner().Parent() : nullptr;
        if (parent) SetVisible(parent->Find(found->Owner().Name() + "Caption"), isShow);
    }
}

// The two hint buttons take turns: true shows the countdown BtnHintOn and hides the ready
// btnHintOff, false does the reverse.
void GameController::OnClickButtonHintOff(bool isShow) {
    SetVisible(BtnHintOn, isShow);
    SetVisible(btnHintOff, !isShow);
}

void GameController::ShowHintInGamePlay(bool isShow, const ElementIcon* spriteElement1,
                                        const ElementIcon* spriteElement2, const ElementIcon* spriteElementNew) {
    HintShowGamePlay* strip = hintShowGamePlay.Get();
    // The strip and the level bar swap places. A request to show that lacks the strip or one of
    // the three icons falls through to the hiding branch, so the bar comes back.
    if (isShow && strip && spriteElement1 && spriteElement2 && spriteElementNew) {
        strip->Show(*spriteElement1, *spriteElement2, *spriteElementNew);
        SetVisible(SuccessfulMergeElement, false);
        return;
    }
    SetVisible(SuccessfulMergeElement, true);
    SetVisible(hintShowGamePlay, false);
}

void GameController::OnClickBtnMenu() {
    PacedInterstitial();
    LogEvent("Click_Library_ingame");
    TapFeedback();
    PlayMusic(SoundType::BGHome1);
    Owner().SetActive(false);
    SetVisible(balloonRedBtnMenu.Get(), false);
    if (PanelHomeController* home = panelHomeController.Get()) home->ShowPanel();
}

void GameController::OnClickBtnHome() {
    PacedInterstitial();
    const int level = SuccessfulMergeElement ? SuccessfulMergeElement->Level : 1;
    LogEvent("Tracking_btn_home_level_" + std::to_string(level));
    LogEvent("Click_Home_ingame ");
    TapFeedback();
    QuitGame();
}

void GameController::OnClickBtnHint() {
    TapFeedback();
    engine::Handle<GameController> self(this);
    // The hint opens from a callback, by which time the controller may be gone, hence the handle.
    // The countdown button returns first, then the popup is opened before its hint action runs.
    UnpacedInterstitial([self] {
        GameController* game = self.Get();
        if (!game) return;
        game->OnClickButtonHintOff(true);
        if (PopupHint* hint = game->popupHint.Get()) {
            OpenPopup(hint->Owner());
            hint->ActiionButtonHint();
        }
    });
    LogEvent("Click_Hint_ingame");
}

void GameController::OnClickClearWorkspace() {
    PacedInterstitial();
    LogEvent("Click_Clean_ingame");
    TapFeedback();
    // No element is removed here; that is left to ClearAllElementClone.
    SetVisible(BgClearWorkSpace.Get(), true);
    PlayEffect(SoundType::Workspace_delete);
}

void GameController::EndTut() {
    // The done flag is set with or without a guide, so the checks that ask IsDoneTut stop applying
    // either way.
    if (GodController* god = godController.Get()) {
        god->EndTuT();
        SetDoneTut(true);
        god->Owner().SetActive(false);
    } else {
        SetDoneTut(true);
    }
    // Mirrors ElementHolder::ApplyTutorialLocks: Air and Earth had only their clicks locked, while
    // Fire may carry either lock, so both are lifted. A type with no slot is skipped.
    auto unlock = [this](TypeElement type, bool drag) {
        const auto* holder = DictElementInMenu.Find(type);
        if (!holder || !*holder) return;
        (*holder)->LockClickElement(false);
        if (drag) (*holder)->LockDrangElement(false);
    };
    unlock(TypeElement::Tier00_T01_Air, false);
    unlock(TypeElement::Tier00_T02_Earth, false);
    unlock(TypeElement::Tier00_T03_Fire, true);
    SetShowBtn(true);
    // The tutorial's merges were kept in memory only; now that it is done they are kept for good.
    if (PrefabDatas* datas = _prefabDatas.Get()) datas->SaveSoon();
}

void GameController::Win(int level, const ElementIcon& spriteicon, const ElementIcon& spriteicon1,
                         const ElementIcon& spriteicon2) {
    // The popup is given the level before the new one: for level 3 it gets 2, while the record is
    // set up for 3.
    if (PopoupCompleted* popup = popoupCompleted.Get()) popup->Show(spriteicon, spriteicon1, spriteicon2, level - 1);
    if (PrefabDatas* datas = _prefabDatas.Get()) {
        datas->SetUpDataMergeSuccessfully(level);
        datas->SaveSoon();
    }
}

}  // namespace Little
