#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/textures.h"

#include <array>
#include <functional>

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// How a star looks when chosen (gold) or not (silver).
struct StarPicture {
    engine::Sprite sprite;
    engine::Color color = engine::Color::White();
};

// The rate-us prompt, one per mode scene, opened by the level-completed popups. Five stars send
// the player to the store's in-app review; fewer lead to a thank-you step that sends nothing.
// Once the player rated or declined ("IS_SHOW_RATE"), it never opens again.
//
// The component sits on the prompt's own object, which is inactive while the prompt is closed:
// it wakes the first time the prompt opens.
class PanelRating : public engine::Behaviour<PanelRating> {
  public:
    using Action = std::function<void()>;

    static constexpr const char* kKeyIsShowRate = "IS_SHOW_RATE";
    static constexpr const char* kKeyLaterCount = "_btnLater_RATE";

    // The prompt is on screen; other screens read it.
    static bool IsShow;

    // Scene settings: the two steps, the five stars left to right, their pictures, the buttons.
    engine::Handle<engine::GameObject> _step1;
    engine::Handle<engine::GameObject> _step2;
    std::array<engine::Handle<engine::Button>, 5> _btnArray;
    StarPicture _goldStar;
    StarPicture _silverStar;
    engine::Handle<engine::Button> _btnRate;
    engine::Handle<engine::Button> _btnLater;
    engine::Handle<engine::Button> _btnNever;
    engine::Handle<engine::Button> _btnNoThanks;
    engine::Handle<engine::Button> _btnGiveFeedback;
    // Choosing five stars rates at once, without waiting for the rate button.
    bool _isForceRateWhenSelect5Star = true;
    // Seconds between one star turning gold and the next.
    double _starFillInterval = 0.1;

    // Opens the prompt when the rules allow it after completing `level`; true when it opened.
    // With `isShowImmediate`, `action` runs once when the prompt closes.
    bool ShowIfSatisfiedCondition(int level, bool isShowImmediate, Action action);
    void Show();
    void Hide();
    // `star` is 0 for one star .. 4 for five.
    void OnChooseStar(int star);
    void RateForUs(int rateCount);

    int RateCount() const { return _rateCount; }

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Sequence FillStars(int star);
    engine::Sequence ReviewThenClose(int rateCount);
    void SetStar(int index, bool gold);
    void PopStar(int index);
    void FinishForGood();
    void OnBtnRate();
    void OnBtnLater();

    int _rateCount = 0;
    Action _callback;
    engine::JobHandle _fill;
    // The five-star close is under way: further taps must not start a second review.
    bool _isClosing = false;
};
