/*
 * Show slides the label in and starts a coroutine that rewrites its text each second, then slides
 * it out.
 */
#include "ads/AdsWarning.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/text.h"
#include "kit/Accessibility.h"

#include <string>

void AdsWarning::Awake() {
    _rect = &Owner();
}

void AdsWarning::SlideTo(engine::Vec3 position) {
    if (engine::GameObject* rect = _rect.Get()) kit::SlideOrFade(*rect, {position.x, position.y}, _time);
}

void AdsWarning::Show() {
    SlideTo(_posShow);
    // Otherwise an earlier countdown would keep writing the label and slide it away early.
    countdown_.Stop();
    countdown_ = engine::StartSequence(this, CountDown());
}

void AdsWarning::Hide() {
    SlideTo(_posHide);
}

engine::Sequence AdsWarning::CountDown() {
    // Zero gets its own second, so 3, 2, 1, 0 takes about four seconds.
    for (int second = 3; second >= 0; --second) {
        if (engine::Text* label = _tmpContent.Get()) label->SetText("Ads start after : " + std::to_string(second) + "s");
        co_await engine::WaitForSeconds(1);
    }
    SlideTo(_posHide);
}
