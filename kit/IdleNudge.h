#pragma once

#include "platform/engine/object.h"
#include "platform/engine/sequence.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The idle nudge of the play screens: after a quiet spell a chat bubble points at the hint for a
// few seconds and leaves a red balloon (`MakeRedBalloon`) on the hint button, and a tap on the
// bubble leaves the balloon at once. The next nudge needs a touch and another quiet spell. Each
// mode's idle component keeps the objects and the clock and plays its own sound; these are the
// steps they share.
namespace kit {

// A tap on the bubble hides it and shows the balloon in its place.
void WireNudgeBubble(engine::Button& bubble, engine::Handle<engine::GameObject> balloon);

// Takes the bubble and the balloon off the screen (either may be missing).
void HideNudge(engine::Button* bubble, engine::GameObject* balloon);

// One frame of the idle clock over `idleSeconds` and `nudged` (the nudge of this spell is under
// way). A key, button or touch that went down this frame starts the spell over and allows a new
// nudge; while `mayNudge` is false the quiet does not count. True on the one frame the spell first
// reaches `maxIdleSeconds`: the caller then plays its sound and starts `ShowNudgeBubble`.
bool StepIdleClock(float& idleSeconds, bool& nudged, float maxIdleSeconds, float frameSeconds,
                   bool mayNudge = true);

// Shows the bubble for `seconds` of game time; if it is still up then, the balloon takes its
// place. Start it on the idle component, so it ends with it.
engine::Sequence ShowNudgeBubble(engine::Handle<engine::Button> bubble,
                                 engine::Handle<engine::GameObject> balloon, double seconds);

}  // namespace kit
