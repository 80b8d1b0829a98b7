#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "shell/Singleton.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace Little {

// After 10 s without a touch, a chat bubble nudges the player toward the hint for 5 s; a red balloon
// stays behind until the hint popup opens.
class CheckUserInteraction final : public Singleton<CheckUserInteraction> {
  public:
    static inline constexpr double kBubbleSeconds = 5;
    float timeSinceLastInput = 0;
    float maxIdleTime = 10;
    engine::Handle<engine::GameObject> balloonRed;
    engine::Handle<engine::Button> chatBubble;
    bool isCheckInteraction = false;

    void HideUI();

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

// The settings popup: music, sound effects and vibration switches.
class PopupSetting final : public engine::Behaviour<PopupSetting> {
  public:
    engine::Handle<engine::Button> btnMussic;
    engine::Handle<engine::Button> btnSound;
    engine::Handle<engine::Button> btnHaptic;
    engine::Handle<engine::Button> btnClosed;
    bool isMussic = true;
    bool isSound = true;
    bool isHaptic = true;
    bool _isMrecShow = false;

    void EventBtnMussic();
    engine::Sequence EventBtnSound();
    void EventBtnHaptic();
    void OnClickBtnClosed();
    void EvenBtnSetting();
    void SetUpMussic(bool _isMussic) { isMussic = _isMussic; }
    void Show(bool /*isState*/) {}

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    // The switch's look: its glyph and label show the state, the button dims when off.
    static void ShowSwitch(engine::Button* button, bool on);
    bool soundSwitching_ = false;
};

// The wipe that clears the workspace: it fills over it, the elements go, and it empties again.
class UIBgClearWorkspace final : public engine::Behaviour<UIBgClearWorkspace> {
  public:
    engine::Handle<engine::Image> imgBgClear;

  protected:
    void OnEnable() override;
};

// Sizes the grid of a menu page so that four columns and three rows fill the view.
class SizeFitter final : public engine::Behaviour<SizeFitter> {
  public:
    engine::Vec2 _cellSize{216, 216};
    // Room kept over the first row besides its half gap, for what reaches above a slot (the touch
    // square of the element resting in it); the rows share the rest of the view's height.
    float _headroom = 0;
    void Fit();

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Handle<engine::GridLayoutGroup> grid_;
    engine::Handle<engine::ScrollRect> scroll_;
};

}  // namespace Little
