#pragma once

#include <string>
#include <vector>

#include "alchemy/TypeElement.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/hole_tracker.h"

namespace engine {
class Button;
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace Little {

class EventTrigger;
class GameController;
class PanelHomeController;

// The tutorial's overlay: everything dimmed but one hole, through which alone the player can touch.
class GuideMask final : public engine::Behaviour<GuideMask, engine::HoleTracker> {
  public:
    // The most recently created mask.
    static GuideMask* Self;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

// Moves the guide mask's hole from step to step: it swaps in prepared target areas, re-parents the
// area onto what the step is about, and resizes the overlay.
class GuideMaskController final : public engine::Behaviour<GuideMaskController> {
  public:
    engine::Handle<GuideMask> guideMask;
    engine::Handle<engine::GameObject> targetAreNew;
    engine::Handle<engine::GameObject> targetAreEnd;
    engine::Handle<engine::GameObject> rectTransformTagetAre;

    void ChageTagetAre();
    void ChageTagetAreEnd();
    void SetThisFullScreen();
    void SetScreensStep2();
    void SetParentTagetAre(engine::GameObject& transformParent);
    void SetImageTagetAreFullScreen();
    void SetImageTagetAreStep1();
    void HideHilght();
    void Hide();

  private:
    engine::GameObject* Area() const;
    void RefreshHole();
};

// The God character who walks a new player through the first three merges.
class GodController final : public engine::Behaviour<GodController> {
  public:
    static inline constexpr double kTypeSeconds = 1.0;
    static inline constexpr double kAppearSeconds = 0.7;

    engine::Handle<GuideMaskController> guideMaskController;
    engine::Handle<engine::Text> textGod;
    // The figure, the chat box and its pointer. The figure keeps its face; `faceGod` holds one
    // child per mood, named as in `listSpriteGod`, and a picture index shows that mood alone.
    engine::Handle<engine::GameObject> imageGod;
    engine::Handle<engine::GameObject> faceGod;
    engine::Handle<engine::GameObject> imageBoxChat;
    engine::Handle<engine::GameObject> Polygon;
    std::vector<std::string> listSpriteGod;
    engine::Handle<engine::GameObject> gameMouse;
    engine::Handle<engine::ScrollRect> scrollRect;
    engine::Handle<GameController> gameController;
    engine::Handle<engine::Button> BtnNextStep2;
    engine::Handle<engine::GameObject> Mask2;
    engine::Handle<engine::GameObject> Target2;
    engine::Handle<EventTrigger> MaskTarget2;
    bool isStep2Tut = false;
    bool isStep3Tut = false;
    bool isStep5Tut = false;
    bool isStep6Tut = false;
    bool isStep8Tut = false;

    void ShowTuT();
    void Step1Tut();
    void Step2Tut();
    void Step3Tut(engine::GameObject& elementAri);
    void Step5Tut();
    void Step6Tut();
    void Step8Tut();
    void EndTuT();
    void SetTextGod(const std::string& text);
    void SetUpGameObjMouse(engine::GameObject& transformParent, engine::Vec3 tagerDoMove, bool isClick);
    void SetUpGameMouseTuT8();

  protected:
    void Awake() override;

  private:
    void ShowPicture(std::size_t index);
    // The hole onto `object`: the target area moves under it and covers it.
    void HoleOn(engine::GameObject& object);
    engine::GameObject* Slot(std::size_t index) const;
    engine::GameObject* SlotOf(TypeElement type) const;
};

// The intro story at the first opening of the mode: 18 s, or until skipped.
class HistoryController final : public engine::Behaviour<HistoryController> {
  public:
    static inline constexpr double kSeconds = 18;
    engine::Handle<engine::Button> _skipButton;
    engine::Handle<engine::GameObject> _gamePlay;

    void Hide();
    void OnClickBtnSkip();

  protected:
    void Start() override;

  private:
    engine::JobHandle hide_;
};

// The cover the mode opens under: 6 s, then the library (or, for a new player, the play screen).
class PanelLoading final : public engine::Behaviour<PanelLoading> {
  public:
    static inline constexpr double kSeconds = 6;
    engine::Handle<PanelHomeController> panelHomeController;

  protected:
    void Start() override;

  private:
    engine::Sequence Run();
};

}  // namespace Little
