/*
 * Runs the five-step tutorial through step methods called from outside as the player gets on. A
 * flag lets each step run once, but no step checks that the one before it ran, so the caller must
 * keep the order. Each step moves the mask's hole, the hand and the bubble to the next target;
 * steps 4 and 5 also move the mask and the hand under the panel they point at. ShowGamePlay closes
 * the panels after a pause, while EndTuT clears the tutorial's own objects away and lifts the
 * locks of step 1.
 */
#include "emoji/Tutorial.h"

#include <chrono>

#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/PlayLayout.h"
#include "emoji/GameController.h"
#include "emoji/ItemElement.h"
#include "emoji/ModeCalls.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopupInfomationElement.h"
#include "emoji/PopupMotion.h"
#include "kit/GuideSteps.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/widget_tweens.h"
#include "shell/LooneyToonsScript.h"
#include "kit/ReaderText.h"

namespace Emoji {

namespace {

// The share of the screen, from the bottom, that the mask keeps dimmed in step 2.
constexpr float kStep2Cover = (theme::kCanvasHeight - Layout::kWorkspaceBottom) / theme::kCanvasHeight;

// Null when the slot is past the list, its holder is gone or it has no piece at the moment, so
// callers test the result.
Element* SlotPiece(GameController& game, std::size_t slot) {
    if (slot >= game.ListElementHolder.size()) return nullptr;
    ElementHolder* holder = game.ListElementHolder[slot].Get();
    return holder ? holder->m_CurrentElement.Get() : nullptr;
}

engine::GameObject* SlotObject(GameController& game, std::size_t slot) {
    if (slot >= game.ListElementHolder.size()) return nullptr;
    ElementHolder* holder = game.ListElementHolder[slot].Get();
    return holder ? &holder->Owner() : nullptr;
}

// Where the hand's fingertip goes on a thing to tap: the middle of its rect, whatever its pivot
// (the library's cards hang from their top-left corner, so their position is that corner).
engine::Vec3 MiddleOf(const engine::GameObject& target) {
    const engine::RectTransform& rect = target.Transform();
    const engine::Vec2 middle = rect.TransformPoint(rect.LocalRect().Center());
    return {middle.x, middle.y, rect.Position().z};
}

}  // namespace

// The bubble's lines, one per step: what the player does next, in a few words.
constexpr const char* kLines[] = {
    "Drag this emoji up onto the workspace!",
    "Now drop this one on top of it to mix them!",
    "A brand new emoji! Open your library to find it.",
    "Here it is. Tap it to see it big!",
    "Save it to your pictures, or share it with a friend!",
};
constexpr double kTypeSeconds = 0.6;

void GuideMaskController::RefreshHole() {
    kit::RedrawHole(guideMask.Get());
}

// Asks for the mask's current area, because step 3 replaces the first one and
// rectTransformTagetAre would then be the wrong object.
engine::GameObject* GuideMaskController::Area() const {
    return kit::HoleArea(guideMask.Get());
}

void GuideMaskController::ChageTagetAre() {
    GuideMask* mask = guideMask.Get();
    engine::GameObject* area = rectTransformTagetAre.Get();
    if (!mask || !area) return;
    mask->target_area = area;
    area->SetActive(true);
    Owner().SetActive(true);
    mask->Play();
}

void GuideMaskController::ChageTagetAreStep3() {
    GuideMask* mask = guideMask.Get();
    engine::GameObject* area = targetAreStep3.Get();
    if (!mask || !area) return;
    kit::MoveHoleTo(*mask, *area);
    // If both handles name one object, switching the first off would also switch off the area just
    // given to the hole.
    if (engine::GameObject* first = rectTransformTagetAre.Get(); first && first != area)
        first->SetActive(false);
    RefreshHole();
}

void GuideMaskController::SetParentTagetAre(engine::GameObject& parent) {
    if (engine::GameObject* area = Area()) {
        area->SetParent(&parent, false);
        area->SetActive(true);
    }
    RefreshHole();
}

// Stretches the area over its parent, not the screen, so SetParentTagetAre has to come first:
// under slot 0 the hole becomes as large as slot 0.
void GuideMaskController::SetImageTagetAreFullScreen() {
    engine::GameObject* area = Area();
    if (!area) return;
    area->Transform().Stretch();
    RefreshHole();
}

void GuideMaskController::SetThisFullScreen() {
    kit::CoverFromBottom(Owner(), 1, guideMask.Get());
}

// The lower cover lasts until SetThisFullScreen is called again, as Step3Tut does.
void GuideMaskController::SetScreensStep2() {
    kit::CoverFromBottom(Owner(), kStep2Cover, guideMask.Get());
}

void GuideMaskController::Hide() {
    if (GuideMask* mask = guideMask.Get()) mask->Close();
    Owner().SetActive(false);
}

// The start is a world position but the goal is local to the hand's parent, so callers must give
// it in that frame. With isClick the goal is not read.
void TuTController::SetUpGameObjMouse(engine::Vec3 postionMouse, engine::Vec3 tagerDoMove, bool isClick) {
    engine::GameObject* hand = gameMouse.Get();
    if (!hand) return;
    hand->SetActive(true);
    // The previous loop has no end; left running, it would keep changing the scale and position
    // set below.
    engine::KillTweens(hand);
    hand->Transform().SetLocalScale(1.0f);
    hand->Transform().SetPosition(postionMouse);
    hand->SetAsLastSibling();
    if (isClick) {
        // Shrinks to 0.7 of full size, then Restart jumps back, which looks like repeated tapping.
        engine::TweenScale(*hand, engine::Vec3{0.7f, 0.7f, 0}, 0.7).SetLoops(-1, engine::LoopType::Restart);
    } else {
        engine::TweenLocalMove(*hand, tagerDoMove, 1.0).SetLoops(-1, engine::LoopType::Restart);
    }
}

// Steps count from 1 and the array from 0: step 5 reads kLines[4], while 0 and 6 fail the range
// test and never index it.
const char* TuTController::LineOf(int step) {
    return step >= 1 && step <= 5 ? kLines[step - 1] : "";
}

void TuTController::Say(int step) {
    engine::GameObject* bubble = speechBubble.Get();
    engine::Text* text = txtSpeech.Get();
    if (!bubble || !text) return;
    bubble->SetActive(true);
    // A line still being typed would go on writing over the new one.
    engine::KillTweens(text);
    text->SetText("");
    kit::TypeIn(*text, LineOf(step), kTypeSeconds).SetEase(engine::Ease::Linear).SetUpdate(engine::TimeMode::Unscaled);
}

// Covers the two slots that steps 1 and 2 point at. The flag is set on the pieces there at the
// time of the call, and an empty slot is passed over.
void TuTController::LockMenuPieces(bool locked) {
    GameController* game = gameController.Get();
    if (!game) return;
    for (std::size_t slot : {std::size_t{0}, std::size_t{1}}) {
        if (Element* piece = SlotPiece(*game, slot)) piece->isLockClick = locked;
    }
}

void TuTController::Step1Tut() {
    GameController* game = gameController.Get();
    if (isStep1Tut || !game) return;
    // Set only once the game is known, so a call made too early changes nothing and can be
    // repeated.
    isStep1Tut = true;
    ModeCalls::HideBanner();
    if (engine::GameObject* extra = Mask2.Get()) extra->SetActive(true);
    // Scrolling would slide the slots away from the hand, whose path is worked out once.
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(false);
    game->SetShowBtn(false);
    Owner().SetActive(true);
    GuideMaskController* mask = guideMaskController.Get();
    if (mask) {
        mask->SetThisFullScreen();
        // Gives the mask its first area, which SetParentTagetAre below looks up and moves onto
        // slot 0.
        mask->ChageTagetAre();
    }
    if (engine::Button* next = BtnNextStep2.Get()) next->Owner().SetActive(false);
    engine::GameObject* slot0 = SlotObject(*game, 0);
    if (slot0 && mask) {
        mask->SetParentTagetAre(*slot0);
        mask->SetImageTagetAreFullScreen();
    }
    // Target2's local position serves as the hand's local goal, which fits only while both are
    // measured in the same frame.
    if (slot0 && Target2)
        SetUpGameObjMouse(slot0->Transform().Position(), Target2->Transform().LocalPosition(), false);
    // Locks clicks but leaves isLockDrang alone, since this step asks for a drag.
    LockMenuPieces(true);
    Say(1);
}

// Snapping the dropped piece to Target2 makes the hand's goal for the second emoji the place where
// the first one really lies.
void TuTController::Step2Tut(Element& element) {
    GameController* game = gameController.Get();
    if (isStep2Tut || !game) return;
    // The first emoji lands on its spot, wherever it was let go.
    if (engine::GameObject* spot = Target2.Get())
        element.Transform().SetPosition(spot->Transform().Position());
    isStep2Tut = true;
    engine::GameObject* slot1 = SlotObject(*game, 1);
    if (slot1) {
        // The hand's moves are in the workspace's frame: the first piece's place there.
        const engine::GameObject* spot = Target2.Get();
        SetUpGameObjMouse(slot1->Transform().Position(),
                          spot ? spot->Transform().LocalPosition() : engine::Vec3{}, false);
    }
    if (GuideMaskController* mask = guideMaskController.Get(); mask && slot1) {
        mask->SetParentTagetAre(*slot1);
        mask->SetImageTagetAreFullScreen();
        mask->SetScreensStep2();
    }
    Say(2);
}

void TuTController::Step3Tut() {
    if (isStep3Tut) return;
    isStep3Tut = true;
    if (engine::GameObject* extra = Mask2.Get()) extra->SetActive(false);
    GuideMaskController* mask = guideMaskController.Get();
    if (mask) {
        mask->ChageTagetAreStep3();
        mask->SetThisFullScreen();
    }
    // Only the library button takes the tap now; it is shown for this step alone.
    GameController* game = gameController.Get();
    if (game) {
        if (engine::Button* library = game->btnMenu.Get()) library->Owner().SetActive(true);
    }
    if (engine::GameObject* button = libraryButton.Get()) SetUpGameObjMouse(MiddleOf(*button), {}, true);
    Say(3);
}

void TuTController::Step4Tut() {
    PanelLibrary* library = panelLibrary.Get();
    if (isStep4Tut || !library) return;
    isStep4Tut = true;
    GuideMaskController* mask = guideMaskController.Get();
    // The mask and the hand move over the library, its hole on the first item.
    if (mask) mask->Owner().SetParent(&library->Owner(), false);
    if (engine::GameObject* hand = gameMouse.Get()) hand->SetParent(&library->Owner(), true);
    // The item is scrolled into view before ItemShowing is asked for it. Scrolling is then locked,
    // keeping it under the hole until Step5Tut unlocks it.
    library->ScrollToItem(0);
    if (engine::ScrollRect* scroll = _scrollRectListEmojiLibrary.Get()) scroll->SetEnabled(false);
    // The count test keeps KeyAt(0) from being asked of an empty library; with no item, the hole
    // and hand are not aimed anew.
    ItemElement* first = library->ItemCount() > 0 ? library->ItemShowing(library->KeyAt(0)) : nullptr;
    if (mask && first) {
        mask->SetParentTagetAre(first->Owner());
        mask->SetImageTagetAreFullScreen();
        mask->SetThisFullScreen();
    }
    if (first) SetUpGameObjMouse(MiddleOf(first->Owner()), {}, true);
    Say(4);
}

void TuTController::Step5Tut() {
    PopupInfomationElement* popup = _popupInfomationElement.Get();
    if (isStep5Tut || !popup) return;
    isStep5Tut = true;
    if (engine::ScrollRect* scroll = _scrollRectListEmojiLibrary.Get()) scroll->SetEnabled(true);
    GuideMaskController* mask = guideMaskController.Get();
    if (mask) mask->Owner().SetParent(&popup->Owner(), false);
    if (engine::GameObject* hand = gameMouse.Get()) hand->SetParent(&popup->Owner(), true);
    // The hole over the save and share buttons; the popup cannot be closed before one of them.
    engine::Button* save = popup->btnSave.Get();
    // The area goes into the button's parent, so the hole spans all that parent holds, while the
    // hand points at the save button alone.
    if (mask && save && save->Owner().Parent()) {
        mask->SetParentTagetAre(*save->Owner().Parent());
        mask->SetImageTagetAreFullScreen();
        mask->SetThisFullScreen();
    }
    // ShowGamePlayLater shows this button again; EndTuT does not.
    if (engine::Button* back = popup->btnBack.Get()) back->Owner().SetActive(false);
    if (save) SetUpGameObjMouse(MiddleOf(save->Owner()), {}, true);
    Say(5);
}

void TuTController::ShowGamePlay() {
    // The sequence lives until this object is destroyed, so EndTuT may deactivate the object
    // during the wait.
    engine::StartSequence(this, ShowGamePlayLater(), engine::SequenceLife::UntilDestroyed);
}

engine::Sequence TuTController::ShowGamePlayLater() {
    co_await engine::Delay(std::chrono::milliseconds(1000));
    engine::Handle<PopupInfomationElement> popup = _popupInfomationElement;
    engine::Handle<PanelLibrary> library = panelLibrary;
    // Captures copies of the handles instead of `this`, since the wipe may call it after the
    // sequence has ended; each handle is tested again at that time.
    const auto back = [popup, library] {
        if (PopupInfomationElement* information = popup.Get()) {
            PopupMotion::Close(information->Owner(), information->card.Get());
            if (engine::Button* close = information->btnBack.Get()) close->Owner().SetActive(true);
        }
        if (PanelLibrary* panel = library.Get()) panel->Owner().SetActive(false);
        ModeCalls::PlayMusic(SoundType::BGInGame);
    };
    if (::LooneyToonsScript* wipe = PanelDoneTuT.Get()) {
        wipe->Show(back);
    } else {
        // With no wipe to call it, the change back to the play screen happens at once.
        back();
    }
}

// Can follow any step, as each part is tested before use. The step flags stay set, so steps that
// have run will not run again.
void TuTController::EndTuT() {
    if (engine::GameObject* hand = gameMouse.Get()) {
        engine::KillTweens(hand);
        hand->SetActive(false);
    }
    LockMenuPieces(false);
    if (engine::ScrollRect* scroll = scrollRect.Get()) scroll->SetEnabled(true);
    if (engine::GameObject* extra = Mask2.Get()) extra->SetActive(false);
    if (GuideMaskController* mask = guideMaskController.Get()) mask->Hide();
    if (engine::Text* text = txtSpeech.Get()) engine::KillTweens(text);
    if (engine::GameObject* bubble = speechBubble.Get()) bubble->SetActive(false);
    Owner().SetActive(false);
}

}  // namespace Emoji
