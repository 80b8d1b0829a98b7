/*
 * Runs a new player's guided first steps, and the timed screens that give way to the game. In
 * GodController, ShowTuT sets the stage and the steps then change the picture, the words, the
 * pointing hand and the hole. Steps 2 to 8 each set a flag, and from step 3 on each wants the flag
 * of the step before, so a call that comes twice or too early is ignored. GuideMaskController
 * moves and sizes the hole in the covering mask for them. PanelLoading sends a player who has not
 * done the tutorial on to play after its wait.
 */
#include "alchemy/Tutorial.h"

#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/EventTrigger.h"
#include "alchemy/GameController.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/PanelHomeController.h"
#include "kit/GuideSteps.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/widget_tweens.h"
#include "platform/engine/world.h"
#include "kit/ReaderText.h"

namespace Little {

// --- GuideMask -----------------------------------------------------------------------------------

GuideMask* GuideMask::Self = nullptr;

void GuideMask::Awake() {
    Self = this;
}

void GuideMask::OnDestroy() {
    // Cleared just by the mask that is registered, so destroying an older one leaves a newer one's
    // entry alone.
    if (Self == this) Self = nullptr;
}

// --- GuideMaskController -------------------------------------------------------------------------

void GuideMaskController::RefreshHole() {
    kit::RedrawHole(guideMask.Get());
}

engine::GameObject* GuideMaskController::Area() const {
    return kit::HoleArea(guideMask.Get());
}

// The first of two hand-overs: the hole goes to targetAreNew here and to targetAreEnd in
// ChageTagetAreEnd. Each destroys the area it leaves, after the move. As ChageTagetAreEnd destroys
// targetAreNew, the two must run in this order.
void GuideMaskController::ChageTagetAre() {
    GuideMask* mask = guideMask.Get();
    if (!mask || !targetAreNew) return;
    kit::MoveHoleTo(*mask, *targetAreNew);
    if (engine::GameObject* first = rectTransformTagetAre.Get()) engine::Destroy(first);
    RefreshHole();
}

void GuideMaskController::ChageTagetAreEnd() {
    GuideMask* mask = guideMask.Get();
    if (!mask || !targetAreEnd) return;
    kit::MoveHoleTo(*mask, *targetAreEnd);
    if (engine::GameObject* previous = targetAreNew.Get()) engine::Destroy(previous);
    RefreshHole();
}

void GuideMaskController::SetThisFullScreen() {
    kit::CoverFromBottom(Owner(), 1, guideMask.Get());
}

void GuideMaskController::SetScreensStep2() {
    // The lower 60 % stays covered; the workspace above is free to use.
    kit::CoverFromBottom(Owner(), 0.6f, guideMask.Get());
}

// Changes the parent alone. A placing call has to follow, since the area's offsets are now read
// against the new parent.
void GuideMaskController::SetParentTagetAre(engine::GameObject& transformParent) {
    if (engine::GameObject* area = Area()) area->SetParent(&transformParent, true);
    RefreshHole();
}

void GuideMaskController::SetImageTagetAreFullScreen() {
    engine::GameObject* area = Area();
    if (!area) return;
    // With its stretched anchors the area then covers its new parent exactly.
    area->Transform().SetAnchoredPosition({0, 0});
    area->Transform().SetSizeDelta({0, 0});
    RefreshHole();
}

// The area must already be a child of the menu page, because the first row is looked up in its
// parent. The layout is rebuilt first so that the row position read below is current.
void GuideMaskController::SetImageTagetAreStep1() {
    engine::GameObject* area = Area();
    engine::GameObject* parent = area ? area->Parent() : nullptr;
    if (!parent || parent->ChildCount() == 0) return;
    // The first row of the menu page it now lies in.
    engine::ForceRebuildLayout(*parent);
    area->Transform().SetAnchoredPosition({0, parent->Child(0)->Transform().AnchoredPosition().y});
    RefreshHole();
}

// Alpha 0 leaves the area active and in place, so the steps can go on moving it.
void GuideMaskController::HideHilght() {
    if (engine::GameObject* area = Area()) {
        if (auto* image = area->GetComponent<engine::Graphic>()) image->SetAlpha(0);
    }
}

void GuideMaskController::Hide() {
    // The area may hang under a menu slot by now, out of reach of the owner's SetActive, so it is
    // switched off by itself.
    if (engine::GameObject* area = Area()) area->SetActive(false);
    Owner().SetActive(false);
}

// --- GodController -------------------------------------------------------------------------------

namespace {

template <class T>
void Show(const engine::Handle<T>& handle, bool visible) {
    if constexpr (std::is_same_v<T, engine::GameObject>) {
        if (engine::GameObject* object = handle.Get()) object->SetActive(visible);
    } else {
        if (T* component = handle.Get()) component->Owner().SetActive(visible);
    }
}

}  // namespace

void GodController::Awake() {
    if (engine::Button* next = BtnNextStep2.Get()) {
        engine::Handle<GodController> self(this);
        next->OnClick().AddListener([self] {
            if (GodController* god = self.Get()) god->Step2Tut();
        });
    }
}

// Finds a slot by its place in the menu list, while SlotOf goes by element. Step2Tut takes place 0
// for Air and Step3Tut place 1 for Earth, so the tutorial depends on the list's order.
engine::GameObject* GodController::Slot(std::size_t index) const {
    GameController* game = gameController.Get();
    if (!game || index >= game->ListElementHolder.size()) return nullptr;
    ElementHolder* holder = game->ListElementHolder[index].Get();
    return holder ? &holder->Owner() : nullptr;
}

engine::GameObject* GodController::SlotOf(TypeElement type) const {
    GameController* game = gameController.Get();
    const auto* holder = game ? game->DictElementInMenu.Find(type) : nullptr;
    return holder && *holder ? &(*holder)->Owner() : nullptr;
}

// The moods are children of the face, matched by name, and showing one hides the others. The steps
// use indexes 0 to 5, so listSpriteGod needs six names; an index beyond the list leaves the face
// unchanged.
void GodController::ShowPicture(std::size_t index) {
    engine::GameObject* face = faceGod.Get();
    if (!face || index >= listSpriteGod.size()) return;
    for (std::size_t i = 0; i < face->ChildCount(); ++i) {
        engine::GameObject* mood = face->Child(i);
        mood->SetActive(mood->Name() == listSpriteGod[index]);
    }
}

void GodController::HoleOn(engine::GameObject& object) {
    GuideMaskController* mask = guideMaskController.Get();
    if (!mask) return;
    // Parent first: the zero offsets set next are measured against it.
    mask->SetParentTagetAre(object);
    mask->SetImageTagetAreFullScreen();
}

void GodController::SetTextGod(const std::string& text) {
    engine::Text* label = textGod.Get();
    if (!label) return;
    // A line still being typed would go on writing over the new one.
    engine::KillTweens(label);
    label->SetText("");
    kit::TypeIn(*label, text, kTypeSeconds).SetEase(engine::Ease::Linear);
}

// Points the one shared hand: a looping press on the spot, or a looping glide to tagerDoMove,
// which is a local position in the hand's own parent. With isClick true tagerDoMove is not used.
void GodController::SetUpGameObjMouse(engine::GameObject& transformParent, engine::Vec3 tagerDoMove,
                                      bool isClick) {
    engine::GameObject* hand = gameMouse.Get();
    if (!hand) return;
    hand->SetActive(true);
    // The loops run without end, so the former one is killed, and the scale a press may have left
    // between 1 and 0.7 is reset.
    engine::KillTweens(hand);
    hand->Transform().SetLocalScale(1.0f);
    hand->Transform().SetPosition(transformParent.Transform().Position());
    hand->SetAsLastSibling();
    if (isClick) {
        engine::TweenScale(*hand, engine::Vec3{0.7f, 0.7f, 0}, 0.7).SetLoops(-1, engine::LoopType::Restart);
    } else {
        engine::TweenLocalMove(*hand, tagerDoMove, 1.0).SetLoops(-1, engine::LoopType::Restart);
    }
}

// Points from Energy to Dust, the pair step 8 asks for. If either is not on the workspace, the
// hand goes on with what it did.
void GodController::SetUpGameMouseTuT8() {
    GameController* game = gameController.Get();
    if (!game) return;
    Element* energy = nullptr;
    Element* dust = nullptr;
    for (Element* element : game->ElementsOnWorkspace()) {
        if (element->Type() == TypeElement::Tier01_T02_Energy) energy = element;
        if (element->Type() == TypeElement::Tier01_T01_Dust) dust = element;
    }
    if (energy && dust) SetUpGameObjMouse(energy->Owner(), dust->Owner().Transform().LocalPosition(), false);
}

void GodController::ShowTuT() {
    // The menu is held still while the hole and the hand point at its slots; EndTuT lets it scroll
    // again.
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(false);
    Show(BtnNextStep2, true);
    PlayEffect(SoundType::God_appear);
    GameController* game = gameController.Get();
    if (game) game->SetShowBtn(false);
    // The figure and its chat box grow in; the first words come when the box is there.
    for (const auto* part : {&imageGod, &imageBoxChat, &Polygon}) {
        if (engine::GameObject* object = part->Get()) object->Transform().SetLocalScale(0.0f);
    }
    if (GuideMaskController* mask = guideMaskController.Get()) {
        mask->Owner().SetActive(true);
        mask->HideHilght();
        if (game && !game->listContent.empty() && game->listContent[0]) {
            // The page keeps its slots where they are while the hole lies among them: laid out,
            // the hole would become a fifth cell instead of the first row. Step 2 lays it out again.
            if (auto* grid = game->listContent[0]->GetComponent<engine::GridLayoutGroup>())
                grid->SetEnabled(false);
            mask->SetParentTagetAre(*game->listContent[0]);
            mask->SetImageTagetAreStep1();
        }
    }
    engine::Handle<GodController> self(this);
    for (const auto* part : {&imageGod, &Polygon}) {
        if (engine::GameObject* object = part->Get())
            engine::TweenScale(*object, 1.0f, kAppearSeconds).SetEase(engine::Ease::OutBack);
    }
    if (engine::GameObject* box = imageBoxChat.Get()) {
        engine::TweenScale(*box, 1.0f, kAppearSeconds).SetEase(engine::Ease::OutBack).OnComplete([self] {
            if (GodController* god = self.Get()) god->Step1Tut();
        });
    }
    // Activated after the parts are at scale 0, so the figure is not seen at full size before it
    // grows.
    Owner().SetActive(true);
    if (!game) return;
    auto lock = [game](TypeElement type, bool tap, bool drag) {
        const auto* holder = game->DictElementInMenu.Find(type);
        if (!holder || !*holder) return;
        if (tap) (*holder)->LockClickElement(true);
        if (drag) (*holder)->LockDrangElement(true);
    };
    // Air and Earth can be dragged but not tapped, as steps 2 and 3 teach dragging. Fire is the
    // reverse, for the double tap of step 5.
    lock(TypeElement::Tier00_T01_Air, true, false);
    lock(TypeElement::Tier00_T02_Earth, true, false);
    lock(TypeElement::Tier00_T03_Fire, false, true);
}

void GodController::Step1Tut() {
    ShowPicture(0);
    PlayEffect(SoundType::God_first_chat);
    SetTextGod("Here are four basic elements I give you");
}

void GodController::Step2Tut() {
    if (isStep2Tut) return;
    Show(Mask2, true);
    ShowPicture(1);
    isStep2Tut = true;
    GuideMaskController* mask = guideMaskController.Get();
    if (mask) mask->ChageTagetAre();
    PlayEffect(SoundType::God_normal_chat_1);
    if (mask) mask->SetScreensStep2();
    SetTextGod("Drag Air into your workspace above");
    Show(BtnNextStep2, false);
    GameController* game = gameController.Get();
    if (game && !game->listContent.empty() && game->listContent[0]) {
        if (auto* grid = game->listContent[0]->GetComponent<engine::GridLayoutGroup>())
            grid->SetEnabled(true);
    }
    engine::GameObject* air = Slot(0);
    // The hand glides to Target2, the spot where Step3Tut later sets Air down.
    if (air && Target2) SetUpGameObjMouse(*air, Target2->Transform().LocalPosition(), false);
    if (air) HoleOn(*air);
}

void GodController::Step3Tut(engine::GameObject& elementAri) {
    if (isStep3Tut || !isStep2Tut) return;
    ShowPicture(2);
    GameController* game = gameController.Get();
    // Air lands on the marked spot of the workspace.
    if (game && game->transformParentElementMerge)
        elementAri.SetParent(game->transformParentElementMerge.Get(), true);
    if (Target2) elementAri.Transform().SetLocalPosition(Target2->Transform().LocalPosition());
    PlayEffect(SoundType::God_normal_chat_2);
    // Set before the look-ups below, so the step counts as done even when a missing slot or an
    // empty workspace ends it early.
    isStep3Tut = true;
    engine::GameObject* earthSlot = Slot(1);
    std::vector<Element*> out = game ? game->ElementsOnWorkspace() : std::vector<Element*>{};
    engine::GameObject* earth = SlotOf(TypeElement::Tier00_T02_Earth);
    if (!game || game->ListElementHolder.size() < 2 || !earthSlot || out.empty() || !earth) return;
    SetUpGameObjMouse(*earthSlot, out.front()->Owner().Transform().LocalPosition(), false);
    HoleOn(*earth);
    SetTextGod("Good, now drag Earth over Air");
}

// Follows step 3 directly, so the flag it tests is isStep3Tut.
void GodController::Step5Tut() {
    if (isStep5Tut || !isStep3Tut) return;
    if (Target2) Target2->Transform().SetLocalPosition({-15, 437, 0});
    if (EventTrigger* zone = MaskTarget2.Get()) zone->SetEnabled(false);
    ShowPicture(3);
    PlayEffect(SoundType::God_normal_chat_3);
    isStep5Tut = true;
    if (engine::GameObject* fire = SlotOf(TypeElement::Tier00_T03_Fire)) {
        SetUpGameObjMouse(*fire, {0, 0, 0}, true);
        HoleOn(*fire);
    }
    SetTextGod("You can add an element quickly by double tapping on it!");
}

// Swaps Fire's locks: it can now be dragged but not tapped, so the second Fire has to be dragged
// in. The hole is left on the Fire slot, where Step5Tut put it.
void GodController::Step6Tut() {
    if (isStep6Tut || !isStep5Tut) return;
    ShowPicture(4);
    GameController* game = gameController.Get();
    const auto* fire = game ? game->DictElementInMenu.Find(TypeElement::Tier00_T03_Fire) : nullptr;
    if (fire && *fire) {
        (*fire)->LockDrangElement(false);
        (*fire)->LockClickElement(true);
    }
    PlayEffect(SoundType::God_normal_chat_4);
    isStep6Tut = true;
    std::vector<Element*> out = game ? game->ElementsOnWorkspace() : std::vector<Element*>{};
    // The glide ends on the last element of the workspace list. With an empty workspace the hand
    // goes on tapping as in step 5.
    if (fire && *fire && !out.empty())
        SetUpGameObjMouse((*fire)->Owner(), out.back()->Owner().Transform().LocalPosition(), false);
    SetTextGod("Nice, now add one more Fire");
}

void GodController::Step8Tut() {
    if (isStep8Tut || !isStep6Tut) return;
    GuideMaskController* mask = guideMaskController.Get();
    if (mask) {
        mask->ChageTagetAreEnd();
        // Over the whole screen now, drawn just under the God.
        if (engine::GameObject* parent = Owner().Parent()) {
            mask->Owner().SetParent(parent, true);
            // If the God is the first child, 0 - 1 is held at 0, because an index below zero names
            // no place among the siblings.
            mask->Owner().SetSiblingIndex(std::max(0, Owner().SiblingIndex() - 1));
        }
        mask->SetThisFullScreen();
    }
    ShowPicture(5);
    Show(Mask2, false);
    PlayEffect(SoundType::God_normal_chat_1);
    isStep8Tut = true;
    SetUpGameMouseTuT8();
    SetTextGod("Excellent! Now combine two new elements you just created");
}

// Gives back scrolling and takes away the mask and the hand. The locks on the menu slots are not
// touched here.
void GodController::EndTuT() {
    if (GuideMaskController* mask = guideMaskController.Get()) mask->Hide();
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(true);
    Show(gameMouse, false);
}

// --- HistoryController ---------------------------------------------------------------------------

void HistoryController::Start() {
    engine::Handle<HistoryController> self(this);
    if (engine::Button* skip = _skipButton.Get()) {
        skip->OnClick().AddListener([self] {
            if (HistoryController* history = self.Get()) history->OnClickBtnSkip();
        });
    }
    // This timer and the skip button both lead to the game, whichever comes first.
    hide_ = engine::Invoke(this, kSeconds, [self] {
        if (HistoryController* history = self.Get()) history->Hide();
    });
}

void HistoryController::Hide() {
    Owner().SetActive(false);
    if (engine::GameObject* game = _gamePlay.Get()) game->SetActive(true);
}

void HistoryController::OnClickBtnSkip() {
    TapFeedback();
    // Without the stop, Hide would still run later and switch _gamePlay on again, even if it had
    // been closed since.
    hide_.Stop();
    Owner().SetActive(false);
    if (engine::GameObject* game = _gamePlay.Get()) game->SetActive(true);
}

// --- PanelLoading --------------------------------------------------------------------------------

void PanelLoading::Start() {
    engine::ApplicationSettings& settings = GetWorld().Settings();
    settings.target_frame_rate = 60;
    // Vsync is turned off so that the frame rate asked for above sets the pace.
    settings.vsync_count = 0;
    engine::StartSequence(this, Run());
}

engine::Sequence PanelLoading::Run() {
    co_await engine::WaitForSeconds(kSeconds);
    ShowAppOpenAd();
    // No wait follows, so the rest runs in the same go although the panel is now inactive.
    Owner().SetActive(false);
    // A new player goes straight on to the play screen, where the tutorial waits.
    if (!IsDoneTut()) {
        if (PanelHomeController* home = panelHomeController.Get()) home->OnClickBtnPlay();
    }
}

}  // namespace Little
