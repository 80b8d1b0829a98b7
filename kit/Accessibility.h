#pragma once

#include <string_view>

#include "platform/engine/object.h"
#include "platform/engine/tween.h"

namespace engine {
class GameObject;
class Graphic;
}  // namespace engine

// The player's two reading settings, kept in the save store and read by the kit: the text size
// step (the kit's text builders grow their texts by it, see kit/ReaderText.h) and less motion
// (the kit's motions then fade in place instead of moving). Every settings screen offers both
// through MakeAccessRows (kit/LookKit.h).
namespace kit {

// Save-store keys.
inline constexpr std::string_view kTextSizeKey = "textSize";
inline constexpr std::string_view kLessMotionKey = "lessMotion";

enum class TextStep { AsNow = 0, Larger = 1, Largest = 2 };

// The stored step (AsNow when nothing is stored or there is no store).
TextStep CurrentTextStep();
void SetTextStep(TextStep step);
// How much larger than made a text may be drawn at `step` (1 at AsNow).
float TextScaleOf(TextStep step);
// The step's name as the settings screens show it: "Normal", "Larger", "Largest".
const char* TextStepName(TextStep step);
// Counts the changes of the step in this run, so texts can notice one cheaply every frame.
int TextStepVersion();

bool LessMotion();
void SetLessMotion(bool on);

// How long a fade that stands in for a movement takes.
inline constexpr double kMotionFadeSeconds = 0.15;

// Moves `object` to `local` (its parent's space) in `seconds`, or, with less motion, puts it
// there at once and fades `graphic` (may be null) in over the short fade. Either way the returned
// tween completes after `seconds` (what waits for the landing waits as long).
engine::TweenHandle MoveOrFade(engine::GameObject& object, engine::Vec3 local, double seconds,
                               engine::Graphic* graphic);

// Slides `object` to `anchored` in `seconds`, or, with less motion, puts it there at once and fades
// its CanvasGroup (when it has one) in over the short fade.
engine::TweenHandle SlideOrFade(engine::GameObject& object, engine::Vec2 anchored, double seconds);

// Shrinks `object` to nothing in `seconds` (a popup waved away), or, with less motion, fades its
// CanvasGroup out over the same time where it stands. Both tweens belong to `object`, so
// KillTweens(&object) stops either.
engine::TweenHandle ShrinkAway(engine::GameObject& object, double seconds);

}  // namespace kit
