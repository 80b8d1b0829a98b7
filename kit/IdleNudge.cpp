/*
 * Counts quiet time and trades a chat bubble for a balloon. The caller owns the clock's state,
 * steps it once a frame and starts the timed bubble when the step returns true. A tap or the end
 * of the wait takes the bubble down.
 */
#include "kit/IdleNudge.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/ui_system.h"

namespace kit {

void WireNudgeBubble(engine::Button& bubble, engine::Handle<engine::GameObject> balloon) {
    // Handles are looked up at the tap, so either object may be gone by then.
    engine::Handle<engine::Button> self(&bubble);
    bubble.OnClick().AddListener([self, balloon] {
        if (engine::GameObject* dot = balloon.Get()) dot->SetActive(true);
        if (engine::Button* button = self.Get()) button->Owner().SetActive(false);
    });
}

void HideNudge(engine::Button* bubble, engine::GameObject* balloon) {
    if (balloon) balloon->SetActive(false);
    if (bubble) bubble->Owner().SetActive(false);
}

bool StepIdleClock(float& idleSeconds, bool& nudged, float maxIdleSeconds, float frameSeconds,
                   bool mayNudge) {
    const engine::UiSystem* ui = engine::UiSystem::Current();
    if (ui && ui->AnyInputDown()) {
        idleSeconds = 0;
        nudged = false;
        return false;
    }
    // `nudged` is kept here, so a nudge already given waits for input before it can repeat.
    if (!mayNudge) {
        idleSeconds = 0;
        return false;
    }
    if (idleSeconds < maxIdleSeconds) idleSeconds += frameSeconds;
    // Reaching the limit is enough: the clock stops counting there, so a spell that lands on it
    // exactly would otherwise never pass it and never nudge.
    if (idleSeconds < maxIdleSeconds || nudged) return false;
    nudged = true;
    return true;
}

engine::Sequence ShowNudgeBubble(engine::Handle<engine::Button> bubble,
                                 engine::Handle<engine::GameObject> balloon, double seconds) {
    if (engine::Button* shown = bubble.Get()) shown->Owner().SetActive(true);
    co_await engine::WaitForSeconds(seconds);
    engine::Button* button = bubble.Get();
    // A bubble already hidden was tapped or put away by HideNudge, so the balloon is left as it
    // is.
    if (button && button->Owner().ActiveSelf()) {
        if (engine::GameObject* dot = balloon.Get()) dot->SetActive(true);
    }
    if (button) button->Owner().SetActive(false);
}

}  // namespace kit
