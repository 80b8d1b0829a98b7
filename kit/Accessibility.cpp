/*
 * Reads and writes the two reading settings and turns less motion into fades. Neither setting is
 * cached: both getters go to the save store, and without one they answer AsNow and false. Setting
 * the step also raises a run-wide counter that callers compare with their own copy. The motion
 * functions ask LessMotion when called, so a tween already running keeps the manner it began with.
 */
#include "kit/Accessibility.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/widget_tweens.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"

namespace kit {
namespace {

int& StepVersion() {
    static int version = 0;
    return version;
}

}  // namespace

TextStep CurrentTextStep() {
    services::SaveStore* store = services::Devices().save_store;
    const int stored = store ? store->LoadInt(kTextSizeKey, 0) : 0;
    // A value from a later version of the game, or a damaged one, reads as the nearest step.
    return static_cast<TextStep>(std::clamp(stored, 0, 2));
}

void SetTextStep(TextStep step) {
    if (services::SaveStore* store = services::Devices().save_store) {
        store->SaveInt(kTextSizeKey, static_cast<int>(step));
    }
    // Raised even when the step is the same or there is no store, so a new number means a set, not
    // necessarily a different step.
    ++StepVersion();
}

float TextScaleOf(TextStep step) {
    switch (step) {
        case TextStep::AsNow:
            return 1;
        case TextStep::Larger:
            return 1.15f;
        case TextStep::Largest:
            return 1.3f;
    }
    return 1;
}

const char* TextStepName(TextStep step) {
    switch (step) {
        case TextStep::AsNow:
            return "Normal";
        case TextStep::Larger:
            return "Larger";
        case TextStep::Largest:
            return "Largest";
    }
    return "Normal";
}

int TextStepVersion() {
    return StepVersion();
}

bool LessMotion() {
    services::SaveStore* store = services::Devices().save_store;
    return store ? store->LoadBool(kLessMotionKey, false) : false;
}

void SetLessMotion(bool on) {
    if (services::SaveStore* store = services::Devices().save_store) store->SaveBool(kLessMotionKey, on);
}

engine::TweenHandle MoveOrFade(engine::GameObject& object, engine::Vec3 local, double seconds,
                               engine::Graphic* graphic) {
    if (!LessMotion()) return engine::TweenLocalMove(object, local, seconds);
    object.Transform().SetLocalPosition(local);
    if (graphic) {
        // Read before the alpha goes to 0, as the fade must end at the graphic's own alpha: 0.6
        // comes back to 0.6, not to 1.
        const float alpha = graphic->GetColor().a;
        graphic->SetAlpha(0);
        engine::TweenFade(*graphic, alpha, kMotionFadeSeconds).SetUpdate(engine::TimeMode::Unscaled);
    }
    // Nothing moves, but what waits for the landing still waits the whole flight.
    return engine::TweenValue(0, 1, seconds, [](float) {}, &object);
}

engine::TweenHandle SlideOrFade(engine::GameObject& object, engine::Vec2 anchored, double seconds) {
    if (!LessMotion()) return engine::TweenAnchorPos(object, anchored, seconds);
    object.Transform().SetAnchoredPosition(anchored);
    engine::CanvasGroup* group = object.GetComponent<engine::CanvasGroup>();
    if (!group) return {};
    group->SetAlpha(0);
    // Ends at full alpha whatever the group had before, and completes after the short fade, not
    // after `seconds`.
    return engine::TweenFade(*group, 1, kMotionFadeSeconds).SetUpdate(engine::TimeMode::Unscaled);
}

engine::TweenHandle ShrinkAway(engine::GameObject& object, double seconds) {
    engine::CanvasGroup* group = object.GetComponent<engine::CanvasGroup>();
    // Without a CanvasGroup there is no alpha to fade, so the object shrinks even with less
    // motion.
    if (!LessMotion() || !group) return engine::TweenScale(object, 0.0f, seconds);
    engine::Handle<engine::CanvasGroup> faded(group);
    // The scale stays as it was, so showing the object again takes a reset of alpha after this
    // branch and of scale after the other. A group destroyed meanwhile reads as 0 and is not
    // written.
    return engine::TweenFloat(
        &object, [faded] { return faded.Get() ? faded.Get()->Alpha() : 0.0f; },
        [faded](float alpha) {
            if (engine::CanvasGroup* target = faded.Get()) target->SetAlpha(alpha);
        },
        0, seconds);
}

}  // namespace kit
