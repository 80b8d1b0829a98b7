#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/hole_tracker.h"

class LooneyToonsScript;

namespace engine {
class Text;
class Button;
class GameObject;
class ScrollRect;
}  // namespace engine

namespace Emoji {

class Element;
class GameController;
class PanelLibrary;
class PopupInfomationElement;

// The tutorial's mask: the screen dimmed, touches let through only in the hole over its target area.
class GuideMask final : public engine::Behaviour<GuideMask, engine::HoleTracker> {};

// Moves the mask's hole between the tutorial's targets.
class GuideMaskController final : public engine::Behaviour<GuideMaskController> {
  public:
    engine::Handle<GuideMask> guideMask;
    engine::Handle<engine::GameObject> rectTransformTagetAre;  // the first target area
    engine::Handle<engine::GameObject> targetAreStep3;         // the library button's area

    void ChageTagetAre();
    void ChageTagetAreStep3();
    void SetParentTagetAre(engine::GameObject& parent);
    void SetImageTagetAreFullScreen();
    void SetThisFullScreen();
    // Only the button row and the menu are dimmed: the workspace above stays free for the drop.
    void SetScreensStep2();
    void Hide();

  private:
    engine::GameObject* Area() const;
    void RefreshHole();
};

// The first-launch tutorial: put the first emoji on the workspace, drop the second onto it, close
// the new-emoji popup, open the library, open the made emoji and save or share it. Each step moves
// the hand and the mask's hole and locks what must not be touched; saving or sharing ends it with
// the circle wipe back to the play screen.
class TuTController final : public engine::Behaviour<TuTController> {
  public:
    // Scene settings.
    engine::Handle<GuideMaskController> guideMaskController;
    engine::Handle<engine::GameObject> gameMouse;
    engine::Handle<::LooneyToonsScript> PanelDoneTuT;
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<GameController> gameController;
    engine::Handle<engine::Button> BtnNextStep2;
    engine::Handle<PanelLibrary> panelLibrary;
    engine::Handle<PopupInfomationElement> _popupInfomationElement;
    engine::Handle<engine::ScrollRect> _scrollRectListEmojiLibrary;
    engine::Handle<engine::GameObject> Mask2;
    engine::Handle<engine::GameObject> Target2;
    // The library button, for the step-3 hole and hand.
    engine::Handle<engine::GameObject> libraryButton;
    // The speech bubble near the top, over everything the steps show, and its line.
    engine::Handle<engine::GameObject> speechBubble;
    engine::Handle<engine::Text> txtSpeech;

    bool isStep1Tut = false;
    bool isStep2Tut = false;
    bool isStep3Tut = false;
    bool isStep4Tut = false;
    bool isStep5Tut = false;

    void Step1Tut();
    void Step2Tut(Element& element);
    void Step3Tut();
    void Step4Tut();
    void Step5Tut();
    void ShowGamePlay();
    void EndTuT();

    // Shows the hand at `postionMouse` (world) and either moves it to the local `tagerDoMove` over 1 s
    // again and again, or taps there.
    void SetUpGameObjMouse(engine::Vec3 postionMouse, engine::Vec3 tagerDoMove, bool isClick);

    // The line the bubble says at step `step` (1 to 5).
    static const char* LineOf(int step);

  private:
    engine::Sequence ShowGamePlayLater();
    void LockMenuPieces(bool locked);
    // Shows the bubble with the step's line, typed in.
    void Say(int step);
};

}  // namespace Emoji
