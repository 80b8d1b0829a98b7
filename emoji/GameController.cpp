/*
 * Runs the play scene: fills the menu, answers its buttons, and takes a merge from two pieces to a
 * recorded emoji. StartUp loads the data, wires the buttons and builds the pages; after that,
 * calls come from buttons, pieces and popups. A merge passes from CanMerge into the MergeEmoji
 * sequence, which spans many frames, so it and the button callbacks hold handles and check them
 * before use. ListElement holds the pieces on the workspace, and pairsInFlight_ the pairs still
 * waiting for a picture.
 */
#include "emoji/GameController.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/ModeCalls.h"
#include "emoji/PanelLibrary.h"
#include "emoji/CachedPictures.h"
#include "emoji/PictureFetch.h"
#include "emoji/PlayWidgets.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupHint.h"
#include "emoji/PopupMotion.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PopupSetting.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "emoji/ToggleRow.h"
#include "emoji/Tutorial.h"
#include "platform/engine/game_object.h"
#include "shell/DataManager.h"
#include "platform/engine/log.h"
#include "platform/engine/object_pool.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/scroll_snap.h"

namespace Emoji {

GameController* GameController::Instance = nullptr;

namespace {

// Pages 4 to 6 are named and everything else gives the fourth extra catalogue, so callers must
// pass 4 to 7.
const EmojiDataContainer* CatalogueOfPage(const PrefabDatas& datas, int index) {
    switch (index) {
        case 4: return &datas.Catalogues.DataEmojiNew1;
        case 5: return &datas.Catalogues.DataEmojiNew2;
        case 6: return &datas.Catalogues.DataEmojiNew3;
        default: return &datas.Catalogues.DataEmojiNew4;
    }
}

bool Contains(const std::vector<std::int32_t>& list, int value) {
    for (std::int32_t entry : list) {
        if (entry == value) return true;
    }
    return false;
}

// Puts the smaller emoji first, so that A with B and B with A give the same key. std::minmax
// returns references to the parameters; the declared return type copies the values before those
// parameters end.
std::pair<Emoji::TypeEmoji, Emoji::TypeEmoji> PairKey(Emoji::TypeEmoji a, Emoji::TypeEmoji b) {
    return std::minmax(a, b);
}

// Returns null for an index outside the list as well as for an object that is gone. Callers use
// this to pass index - 4 unchecked: for page 3 that is -1, and nothing happens.
template <class T>
T* At(const std::vector<engine::Handle<T>>& list, int i) {
    return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(i)].Get() : nullptr;
}

}  // namespace

engine::ScrollSnap* GameController::ScrollSnap() const {
    return _scrollSnap.Get();
}

void GameController::Awake() {
    Instance = this;
    engine::GameObject* counting = BtnHintOn.Get();
    // The countdown reports back through this callback, which swaps the two hint buttons. It holds
    // a handle because the cooldown could call it after the controller is gone.
    if (ButtonCooldown* cooldown = counting ? counting->GetComponent<ButtonCooldown>() : nullptr) {
        engine::Handle<GameController> self(this);
        cooldown->actionAutofill = [self](bool isShow) {
            if (GameController* controller = self.Get()) controller->OnClickButtonHintOff(isShow);
        };
    }
}

void GameController::OnDestroy() {
    // Cleared only while it still points here: another controller may have woken and taken the
    // place before this one is destroyed.
    if (Instance == this) Instance = nullptr;
}

void GameController::OnEnable() {
    Resset();
    ModeCalls::ReloadBanner();
}

void GameController::Start() {
    engine::StartSequence(this, StartUp());
}

// Sets up the scene in a fixed order: pair data, the progress bar, the buttons, the pages, the
// library, and last the tutorial, which needs all of them in place. Without stored data the level
// counts as 1 and the bar and library are left as they are.
engine::Sequence GameController::StartUp() {
    _data = PairData::Parse(_emojiDataJson);
    PrefabDatas* datas = PrefabDatas::I();
    const int level = datas ? datas->dataMergeSuccessfully.Level : 1;
    if (Emoji::SuccessfulMergeElement* bar = SuccessfulMergeElement.Get(); bar && datas) {
        bar->Level = level;
        bar->ShowLevel();
        bar->UpLevel();
        // Puts the emojis already made on this level back into the bar. The level check comes
        // after the loop, so it sees all of them and not a part.
        for (const auto& record : datas->dataMergeSuccessfully.Datas) {
            if (record) bar->AddItem(PrefabDatas::GetSprite(record->ByteIcon));
        }
        bar->CheckUpLevel();
    }
    engine::Handle<GameController> self(this);
    // Connects a button to a method of this class and skips buttons the scene does not have. The
    // listener goes through the handle, so a click after the controller's end does nothing.
    const auto wire = [self](engine::Button* button, void (GameController::*handler)()) {
        if (!button) return;
        button->OnClick().AddListener([self, handler] {
            if (GameController* controller = self.Get()) (controller->*handler)();
        });
    };
    wire(btnHome.Get(), &GameController::OnClickBtnHome);
    wire(btnClearWorkspace.Get(), &GameController::OnClickClearWorkspace);
    wire(btnHintOff.Get(), &GameController::OnClickBtnHint);
    wire(btnMenu.Get(), &GameController::OnClickBtnMenu);
    wire(btnSetting.Get(), &GameController::SettingOnClick);
    for (int i = 0; i < static_cast<int>(ListTogges.size()); ++i) {
        if (engine::Button* toggle = ListTogges[static_cast<std::size_t>(i)].Get()) {
            // The index is captured by value, so each toggle keeps its own page number after the
            // loop has moved on.
            toggle->OnClick().AddListener([self, i] {
                if (GameController* controller = self.Get()) controller->ToggleOnClick(i);
            });
        }
    }
    if (engine::ScrollSnap* pages = ScrollSnap()) {
        pages->OnPageSelected().AddListener([self](int page) {
            if (GameController* controller = self.Get()) controller->UpdateToggleUI(page);
        });
        // The listener is attached first, so a page event from this jump can already reach
        // UpdateToggleUI.
        pages->GoToPage(0, false);
    }
    InitElementInMenu(level);
    if (Emoji::PanelLibrary* library = panelLibrary.Get(); library && datas) {
        library->InitAllItemElementInLibrary(datas->dataUser);
    }
    co_await engine::Delay(std::chrono::milliseconds(40));
    if (!ModeCalls::IsDoneTut()) {
        if (Emoji::TuTController* tutorial = TuTController.Get()) tutorial->Step1Tut();
    }
}

// Fills the four fixed pages, then adds the extra pages the level has reached. Extra pages go to
// the end of the scroller, so they have to be added in rising order for a toggle's index to match
// its page.
void GameController::InitElementInMenu(int currentLevel) {
    const PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return;
    // The position in this list is the page number, so the order has to match the toggles.
    const std::pair<const EmojiDataContainer*, engine::GameObject*> fixedPages[] = {
        {&datas->Catalogues.DataEmoji, m_ContainerEmoji.Get()},
        {&datas->Catalogues.DataAnimal, m_ContainerAnimal.Get()},
        {&datas->Catalogues.DataFood, m_ContainerFood.Get()},
        {&datas->Catalogues.DataSpecial, m_ContainerSpecial.Get()},
    };
    int page = 0;
    for (const auto& [catalogue, grid] : fixedPages) {
        for (const auto& [typeEmoji, picture] : catalogue->Datas) {
            SpawnElement(static_cast<TypeMenu>(page), typeEmoji, picture, grid);
        }
        ++page;
    }
    // The extra pages from levels 3, 6, 9 and 12, locked unless the player unlocked them.
    for (int index = 4; index <= 7 && currentLevel >= (index - 3) * 3; ++index) {
        // Page 4 needs level 3, page 5 level 6 and so on. At level 7 pages 4 and 5 are added, and
        // the loop stops at page 6, which needs 9. A page not yet unlocked is added as well, with
        // its cover telling so.
        if (engine::Button* toggle = At(ListTogges, index)) toggle->Owner().SetActive(true);
        AddCategoryPage(Contains(datas->dataUnLock, index), index);
    }
}

// Appends one extra page and fills it with its catalogue's emojis. If the data, the template or
// the scroller is missing, no page is added.
void GameController::AddCategoryPage(bool isUnlocked, int index) {
    const PrefabDatas* datas = PrefabDatas::I();
    engine::GameObject* pageTemplate = newCatergoryPageTemplate.Get();
    engine::ScrollSnap* pages = ScrollSnap();
    if (!datas || !pageTemplate || !pages) return;
    if (UINewCatergory* cover = pageTemplate->GetComponent<UINewCatergory>()) cover->Init(isUnlocked, index);
    engine::GameObject* page = pages->AddPage(*pageTemplate, pages->PageCount());
    if (!page) return;
    page->SetName("Page" + std::to_string(index));
    // The copy starts as the template is; a copy wakes afresh, so set its cover again.
    if (UINewCatergory* cover = page->GetComponent<UINewCatergory>()) cover->Init(isUnlocked, index);
    // The slots go into the page's first child when it has one, otherwise straight into the page.
    // A change to the template's child order would therefore move them.
    engine::GameObject* grid = page->ChildCount() > 0 ? page->Child(0) : page;
    for (const auto& [typeEmoji, picture] : CatalogueOfPage(*datas, index)->Datas) {
        SpawnElement(static_cast<TypeMenu>(index), typeEmoji, picture, grid);
    }
}

void GameController::SpawnElement(TypeMenu /*typeMenu*/, Emoji::TypeEmoji typeEmoji, const std::string& spriteIcon,
                                  engine::GameObject* parent) {
    const ElementHolder* slotTemplate = elementHolderTemplate.Get();
    if (!slotTemplate || !parent) return;
    // An emoji has one slot in the whole menu. If a second catalogue lists it again, the first
    // slot stays and the repeat is logged and skipped.
    if (DictElementHolder.count(typeEmoji)) {
        engine::Log::Error("Emoji menu: " + std::string(GetName(typeEmoji)) + " has a slot already");
        return;
    }
    engine::GameObject* object = engine::Instantiate(slotTemplate->Owner(), parent);
    object->SetActive(true);
    ElementHolder* slot = object->GetComponent<ElementHolder>();
    // The slot is entered twice: in the list in order of creation, and in the dictionary by emoji,
    // which the check above relies on.
    ListElementHolder.emplace_back(slot);
    DictElementHolder.emplace(typeEmoji, slot);
    object->SetName(std::string(GetName(typeEmoji)));
    slot->TypeEmoji = typeEmoji;
    slot->SpriteIcon = spriteIcon;
}

// Adds a category while playing. The unlock is stored only if the player earned it, but the
// toggle, its red dot and the page appear either way, the page covered when locked.
void GameController::SpawnNewCatergory(bool isUnlocked, int index) {
    PrefabDatas* datas = PrefabDatas::I();
    if (isUnlocked && datas) datas->AddDataUnlock(index);
    if (engine::GameObject* dot = At(balloonReds, index - 4)) dot->SetActive(true);
    if (engine::Button* toggle = At(ListTogges, index)) toggle->Owner().SetActive(true);
    // The new toggle, with its red dot, comes into view even where the row has to scroll to it.
    if (ToggleRow* row = toggleRow.Get()) row->KeepInView(index);
    AddCategoryPage(isUnlocked, index);
}

// Only asks for the page. The toggle colours change in UpdateToggleUI once the scroller reports
// the page, so taps and swipes take the same path.
void GameController::ToggleOnClick(int index) {
    ModeCalls::TapFeedback();
    if (engine::ScrollSnap* pages = ScrollSnap()) pages->GoToPage(index);
}

void GameController::DrawToggle(int index, bool selected) {
    engine::Button* toggle = At(ListTogges, index);
    if (!toggle) return;
    if (engine::Image* image = toggle->Owner().GetComponent<engine::Image>()) {
        // Despite the name, the array holds colours: 0 for a resting toggle, 1 for the selected
        // one.
        image->SetColor(spritesTogge[selected ? 1 : 0]);
    }
}

// Redraws the toggles after a page change. The event's argument is ignored, and the scroller is
// asked for the page now in the centre.
void GameController::UpdateToggleUI(int /*previousIndex*/) {
    const engine::ScrollSnap* pages = ScrollSnap();
    if (!pages) return;
    const int centred = pages->CenteredPage();
    // The old toggle is cleared before the new one is lit. In the other order, a report of the
    // same page twice would leave it unlit.
    DrawToggle(_previousIndex, false);
    DrawToggle(centred, true);
    _previousIndex = centred;
    if (ToggleRow* row = toggleRow.Get()) row->KeepInView(centred);
    // The fixed pages 0 to 3 have no red dot. The dots start with page 4, so page 5 has dot 1, and
    // looking at the page removes it.
    if (centred > 3) {
        engine::GameObject* dot = At(balloonReds, centred - 4);
        if (dot && dot->ActiveSelf()) dot->SetActive(false);
    }
}

// 1 goes back a page and -1 goes forward, like the direction the content moves. Any other value
// does nothing.
void GameController::FakeScrolling(int horizontal) {
    engine::ScrollSnap* pages = ScrollSnap();
    if (!pages) return;
    if (horizontal == 1) {
        pages->PreviousPage();
    } else if (horizontal == -1) {
        pages->NextPage();
    }
}

void GameController::Resset() {
    for (int i = 0; i < static_cast<int>(ListTogges.size()); ++i) DrawToggle(i, false);
    if (!ListTogges.empty()) DrawToggle(0, true);
}

void GameController::SetShowBtn(bool isShow) {
    // The countdown comes last: shown, it hides the hint-ready button and counts down again, so one
    // of the two hint buttons shows.
    for (engine::GameObject* button :
         {btnHintOff.Get() ? &btnHintOff.Get()->Owner() : nullptr, btnHome.Get() ? &btnHome.Get()->Owner() : nullptr,
          btnMenu.Get() ? &btnMenu.Get()->Owner() : nullptr, btnSetting.Get() ? &btnSetting.Get()->Owner() : nullptr,
          btnClearWorkspace.Get() ? &btnClearWorkspace.Get()->Owner() : nullptr,
          btnSurprise.Get() ? &btnSurprise.Get()->Owner() : nullptr, BtnHintOn.Get()}) {
        if (button) button->SetActive(isShow);
    }
}

// True shows the countdown and hides the ready button, false the reverse. Both the cooldown's
// callback and a used hint come through here, so the two buttons stay opposite.
void GameController::OnClickButtonHintOff(bool isShow) {
    if (engine::GameObject* counting = BtnHintOn.Get()) counting->SetActive(isShow);
    if (engine::Button* ready = btnHintOff.Get()) ready->Owner().SetActive(!isShow);
}

// Shows or clears the strip with a ready-made sum. The method takes over the sprite: it goes to
// the strip when shown and is released otherwise, so the caller must not use it afterwards.
void GameController::ShowHintInGamePlay(bool isShow, const std::string& spriteElement1,
                                        const std::string& spriteElement2, engine::Sprite spriteElementNew) {
    engine::GameObject* strip = hintShowGamePlay.Get();
    HintShowGamePlay* hint = strip ? strip->GetComponent<HintShowGamePlay>() : nullptr;
    if (isShow && hint) {
        hint->Show(spriteElement1, spriteElement2, std::move(spriteElementNew));
    } else {
        ReleaseSprite(spriteElementNew);
        if (hint) hint->Show({}, {}, {});
    }
    if (strip) strip->SetActive(isShow);
    // The progress bar is switched opposite to the strip, so hiding the hint also brings the bar
    // back.
    if (Emoji::SuccessfulMergeElement* bar = SuccessfulMergeElement.Get()) bar->Owner().SetActive(!isShow);
}

void GameController::ShowPopupHint() {
    if (engine::GameObject* hint = popupHint.Get()) PopupMotion::Open(*hint, nullptr);
}

// Takes the two pieces off the workspace list without destroying them. Null arguments match
// nothing, because entries whose piece is gone are passed over.
void GameController::ChageItemListElement(Element* elementRemove1, Element* elementRemove2) {
    std::erase_if(ListElement, [&](const engine::Handle<Element>& entry) {
        const Element* element = entry.Get();
        return element && (element == elementRemove1 || element == elementRemove2);
    });
}

void GameController::ClearAllElementClone() {
    for (const engine::Handle<Element>& entry : ListElement) {
        // Pieces already on their way out are left alone, so none is despawned twice. Pieces in a
        // running merge are not in the list any more and so survive a clear.
        if (Element* element = entry.Get(); element && !element->IsDestroyPending()) {
            engine::Despawn(&element->Owner());
        }
    }
    ListElement.clear();
}

void GameController::OnClickBtnHome() {
    ModeCalls::PacedInterstitial();
    const Emoji::SuccessfulMergeElement* bar = SuccessfulMergeElement.Get();
    ModeCalls::LogEvent("click_btn_home_level_" + std::to_string(bar ? bar->Level : 1));
    ModeCalls::TapFeedback();
    ModeCalls::QuitGame();
}

// Only starts the wipe by switching its object on. No piece is removed in this method.
void GameController::OnClickClearWorkspace() {
    ModeCalls::PacedInterstitial();
    ModeCalls::LogEvent("click_clean_ingame");
    ModeCalls::TapFeedback();
    if (engine::GameObject* wipe = BgClearWorkSpace.Get()) wipe->SetActive(true);
    ModeCalls::PlaySound(SoundType::Workspace_delete);
}

void GameController::OnClickBtnHint() {
    ModeCalls::TapFeedback();
    engine::Handle<GameController> self(this);
    // The hint is given in the callback, not at the click: the countdown starts, the popup opens,
    // and then the popup is told to act. The controller is looked up again there, as it may be
    // gone by then. The event below is logged at once.
    ModeCalls::ShowInterstitial(
        [self] {
            GameController* controller = self.Get();
            if (!controller) return;
            controller->OnClickButtonHintOff(true);
            controller->ShowPopupHint();
            engine::GameObject* hint = controller->popupHint.Get();
            if (PopupHint* popup = hint ? hint->GetComponent<PopupHint>() : nullptr) popup->ActiionButtonHint();
        },
        true);
    ModeCalls::LogEvent("click_hint_ingame");
}

void GameController::OnClickBtnMenu() {
    ModeCalls::TapFeedback();
    ModeCalls::PlayMusic(SoundType::BGHome1);
    if (engine::GameObject* dot = balloonRedBtnMenu.Get()) dot->SetActive(false);
    if (Emoji::PanelLibrary* library = panelLibrary.Get()) library->Owner().SetActive(true);
    // The library has to be visible first, since this tutorial step runs over it.
    if (!ModeCalls::IsDoneTut()) {
        if (Emoji::TuTController* tutorial = TuTController.Get()) tutorial->Step4Tut();
    }
}

void GameController::SettingOnClick() {
    ModeCalls::TapFeedback();
    if (PopupSetting* setting = settingPopup.Get()) setting->Owner().SetActive(true);
}

bool GameController::CanLoadEmojiTexture(Emoji::TypeEmoji leftEmoji, Emoji::TypeEmoji rightEmoji,
                                         std::string& url) const {
    return _data.CanLoadEmojiTexture(leftEmoji, rightEmoji, url);
}

bool GameController::CanLoadEmojiTexture(std::string_view leftEmoji, std::string_view rightEmoji,
                                         std::string& url) const {
    return _data.CanLoadEmojiTexture(leftEmoji, rightEmoji, url);
}

// Stores a new emoji in the player's data and the level's progress, then notes that one was made.
// The Emoji:: prefix picks the free function; without it the name would find this method.
void GameController::AddDataEmojiMerge(std::vector<std::uint8_t> pngBytes, Emoji::TypeEmoji emoji1,
                                       Emoji::TypeEmoji emoji2) {
    PrefabDatas* datas = PrefabDatas::I();
    if (!datas) return;
    Emoji::AddDataEmojiMerge(datas->dataUser, datas->dataMergeSuccessfully, std::move(pngBytes), emoji1, emoji2);
    datas->NoteMadeEmoji();
}

// Decides what happens when one piece is dropped on another. True means a merge has begun and the
// sequence now owns the outcome. False means nothing new: the sprite then carries what the data
// has for the pair, and the caller keeps both pieces.
bool GameController::CanMerge(Element& element1, Element& element2, engine::Sprite& sprEmojiNew) {
    sprEmojiNew = {};
    const Emoji::TypeEmoji t1 = element1.TypeEmoji;
    const Emoji::TypeEmoji t2 = element2.TypeEmoji;
    const PrefabDatas* datas = PrefabDatas::I();
    std::string url;
    // A pair whose picture is still on the way counts as made: a second merge of it would download
    // and count it twice.
    const bool madeBefore = (datas && datas->CheckEmojisAlreadyExist(t1, t2)) || PairInFlight(t1, t2);
    if (!madeBefore && CanLoadEmojiTexture(t1, t2, url)) {
        ModeCalls::PlaySound(SoundType::Merge_succeed);
        ModeCalls::HapticMedium();
        numberOfFailedMerges = 0;
        engine::Log::Diagnostic("merge emoji");
        engine::StartSequence(this, MergeEmoji(url, &element1, &element2), engine::SequenceLife::UntilDestroyed);
        return true;
    }
    if (datas) sprEmojiNew = datas->GetSpriteMerge(t1, t2);
    // Counts failures in a row, and a pair already made counts as one. The seventh opens the hint
    // popup and starts the count again, as does a successful merge.
    if (++numberOfFailedMerges >= 7) {
        numberOfFailedMerges = 0;
        ShowPopupHint();
    }
    ModeCalls::PlaySound(SoundType::Merge_failed);
    ModeCalls::HapticLight();
    return false;
}

// Carries one merge through: effect, popup, download with retries, then either record or give up.
// The parameters are taken by value because the sequence outlives the call; a reference to the
// caller's address string would dangle after the first wait.
engine::Sequence GameController::MergeEmoji(std::string url, engine::Handle<Element> elemnt1,
                                            engine::Handle<Element> elemnt2) {
    ++mergesInFlight_;
    Element* target = elemnt1.Get();
    Element* dragged = elemnt2.Get();
    engine::GameObject* workspace = transformParentElementMerge.Get();
    // Where the pieces come back if the player gives up on the picture.
    const engine::Vec3 targetPlace = target ? target->Transform().LocalPosition() : engine::Vec3{};
    // The emojis are copied now, because the pieces may be gone after any of the waits below,
    // while the record and the pair's key still need them.
    const Emoji::TypeEmoji emoji1 = target ? target->TypeEmoji : Emoji::TypeEmoji::none;
    const Emoji::TypeEmoji emoji2 = dragged ? dragged->TypeEmoji : Emoji::TypeEmoji::none;
    // Entered before the first wait and removed at the end, so PairInFlight covers the merge for
    // its whole length.
    pairsInFlight_.push_back(PairKey(emoji1, emoji2));
    engine::ParticleBurst* effect = nullptr;
    if (engine::ParticleBurst* fxTemplate = FxMerge.Get(); fxTemplate && target && target->Owner().Parent()) {
        // Spawned under the target's parent and set to its world position, before the target is
        // moved and hidden below.
        effect = engine::Spawn(*fxTemplate, target->Owner().Parent());
        if (effect) {
            effect->Transform().SetPosition(target->Transform().Position());
            effect->Play();
        }
    }
    ShowHintInGamePlay(false, {}, {}, engine::Sprite{});
    // Off the list, the pieces cannot be swept away by clearing the workspace while the picture
    // loads.
    ChageItemListElement(target, dragged);
    SetShowBtn(false);
    // The pieces leave the workspace; they wait, hidden, until the picture is here.
    for (Element* piece : {target, dragged}) {
        if (!piece) continue;
        if (workspace) piece->Owner().SetParent(workspace, true);
        piece->Owner().SetActive(false);
    }
    engine::Handle<engine::ParticleBurst> effectHandle(effect);
    // Ends when the burst stops, and also when it was never made or has been destroyed, so a
    // missing effect cannot hold up the merge.
    co_await engine::WaitWhile([effectHandle] {
        const engine::ParticleBurst* burst = effectHandle.Get();
        return burst && burst->IsPlaying();
    });
    PopupNewElement* popup = popupNewElement.Get();
    if (popup) popup->Show();
    if (engine::ParticleBurst* burst = effectHandle.Get()) engine::Despawn(&burst->Owner(), 0.1);
    // A picture in the cache takes its place in the popup before the popup is first drawn: no spinner.
    const bool cached = IsPictureCached(url);
    // Without a cached picture, the popup shows its loading state for half a second before the
    // request starts.
    if (!cached) co_await engine::WaitForSeconds(0.5);

    // Declared outside the loop because the result of the last attempt is read after it. Each pass
    // replaces it with a fresh request.
    std::unique_ptr<PictureWait> attempt;
    for (bool first = true;; first = false) {
        // A retry asks for the address again: the picture server's root may have changed since.
        if (!first) CanLoadEmojiTexture(emoji1, emoji2, url);
        attempt = std::make_unique<PictureWait>(url);
        // The wait holds a plain pointer: the frame's `attempt` keeps it alive.
        const PictureWait* waiting = attempt.get();
        co_await engine::WaitUntil([waiting] { return waiting->Over(); });
        if (attempt->Result().ok) break;
        // No picture: the popup says so and the player chooses.
        popup = popupNewElement.Get();
        // With no popup there is nobody to ask. The failed result then leads to the give-up branch
        // below.
        if (!popup) break;
        popup->ShowDownloadFailed();
        PopupNewElement::Choice choice = PopupNewElement::Choice::None;
        engine::Handle<PopupNewElement> popupHandle(popup);
        // Polls until the player picks Retry or Close. The choice can be captured by reference
        // because it lives in the sequence's frame, which outlasts the wait. A popup that
        // disappears counts as Close; otherwise the wait would have no end.
        co_await engine::WaitUntil([popupHandle, &choice] {
            PopupNewElement* shown = popupHandle.Get();
            if (!shown) {
                choice = PopupNewElement::Choice::Close;
                return true;
            }
            choice = shown->TakeChoice();
            return choice != PopupNewElement::Choice::None;
        });
        if (choice == PopupNewElement::Choice::Close) break;
        // Back to the spinner before the next request, so the failure message does not stay up
        // during the retry.
        if (PopupNewElement* again = popupNewElement.Get()) again->ShowLoading();
    }

    if (attempt && attempt->Result().ok) {
        const FetchedPicture& picture = attempt->Result();
        if (!cached) co_await engine::WaitForEndOfFrame();
        if (Emoji::SuccessfulMergeElement* bar = SuccessfulMergeElement.Get()) {
            // The bar and the popup each get a sprite of their own made from the same image, so
            // neither depends on how long the other keeps its one.
            bar->AddItem(MakeSprite(*picture.image));
        }
        if (PopupNewElement* shown = popupNewElement.Get()) shown->SetSprite(MakeSprite(*picture.image));
        // Recorded before the library entry is made, because AddItemInLibrary looks the new record
        // up by its key.
        AddDataEmojiMerge(picture.png, emoji1, emoji2);
        AddItemInLibrary(picture.image, emoji1, emoji2);
        // The hidden pieces are given up only here, once the emoji is recorded. Until then a
        // failure can still bring them back.
        for (const engine::Handle<Element>& piece : {elemnt1, elemnt2}) {
            if (Element* element = piece.Get()) engine::Despawn(&element->Owner());
        }
    } else {
        // Given up: the pair stays unmade and its pieces come back where the target was, the
        // dragged one stepping beside it onto a free place.
        for (const engine::Handle<Element>& piece : {elemnt1, elemnt2}) {
            Element* element = piece.Get();
            if (!element) continue;
            element->Owner().SetActive(true);
            // Full opacity and touch are set again, so the piece can be seen and dragged whatever
            // state the merge found it in.
            if (engine::CanvasGroup* group = element->m_CanvasGroup.Get()) {
                group->SetAlpha(1);
                group->SetBlocksRaycasts(true);
            }
            element->Transform().SetLocalPosition(targetPlace);
            element->Transform().SetLocalScale(1);
            // Undoes the earlier removal from the list, so clearing the workspace finds the piece
            // again.
            ListElement.emplace_back(element);
        }
        // Called after the loop, when both pieces stand on the same spot and are back in the list.
        if (Element* element = elemnt2.Get()) element->StepAside();
    }
    // The picture used above is a reference into this object, so it must not be dropped any
    // earlier.
    attempt.reset();
    // Recorded (the pair is made now) or given up (it may be tried again): no longer taken.
    if (const auto taken = std::find(pairsInFlight_.begin(), pairsInFlight_.end(), PairKey(emoji1, emoji2));
        taken != pairsInFlight_.end()) {
        // Removes a single entry, the one this merge added.
        pairsInFlight_.erase(taken);
    }
    SetShowBtn(true);
    --mergesInFlight_;
}

bool GameController::PairInFlight(Emoji::TypeEmoji emoji1, Emoji::TypeEmoji emoji2) const {
    return std::find(pairsInFlight_.begin(), pairsInFlight_.end(), PairKey(emoji1, emoji2)) != pairsInFlight_.end();
}

// Adds a freshly made emoji to the library and its counter. It expects the record to be stored
// already and passes null for it if the key is not found.
void GameController::AddItemInLibrary(const std::shared_ptr<const services::Image>& /*picture*/,
                                      Emoji::TypeEmoji emoji1, Emoji::TypeEmoji emoji2) {
    Emoji::PanelLibrary* library = panelLibrary.Get();
    const PrefabDatas* datas = PrefabDatas::I();
    const std::string key = MadeEmojiKey(emoji1, emoji2);
    // The counter counts what the library lists: an emoji already listed is not counted again.
    if (!library || !datas || library->Lists(key)) return;
    ++library->acountElementInLibarry;
    library->ShowTAcountElementInLibary();
    const auto* record = datas->dataUser.AllElementMerge.Find(key);
    library->InitEmojiInGamePlay(key, record ? *record : nullptr, Recipe(emoji1, emoji2), false);
}

// Ends a level. The argument is the level now reached, so the popup is given the one before: 5
// shows level 4 as complete while the data moves on to 5. The three sprites are taken over, and
// released when there is no popup to show them.
void GameController::Win(int level, engine::Sprite s0, engine::Sprite s1, engine::Sprite s2) {
    if (Emoji::PopoupCompleted* popup = PopoupCompleted.Get()) {
        popup->Show(std::move(s0), std::move(s1), std::move(s2), level - 1);
    } else {
        ReleaseSprite(s0);
        ReleaseSprite(s1);
        ReleaseSprite(s2);
    }
    if (PrefabDatas* datas = PrefabDatas::I()) datas->SetUpDataMergeSuccessfully(level);
}

// Closes the tutorial and opens normal play: the tutorial's own screens first, then the done mark,
// then the buttons it kept hidden.
void GameController::EndTut() {
    Emoji::TuTController* tutorial = TuTController.Get();
    if (tutorial) {
        tutorial->ShowGamePlay();
        tutorial->EndTuT();
    }
    if (DataManager* data = DataManager::Instance) data->IsDoneTut(true);
    SetShowBtn(true);
    // What the tutorial made is the player's from now on: it reaches the store at once.
    if (PrefabDatas* datas = PrefabDatas::I()) datas->SaveData();
}

}  // namespace Emoji
