#pragma once

#include <optional>
#include <string_view>

namespace engine {

// The standard easing curves. Each maps progress t in [0, 1] to eased progress, with f(0) = 0 and
// f(1) = 1; Back and Elastic overshoot in between.
enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses when nobody picks a curve: a gentle slow-down at the end.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Pure; t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

// Names as scene settings write them ("InSine", "OutQuad", ...).
std::string_view EaseName(Ease ease);
std::optional<Ease> ParseEase(std::string_view name);

}  // namespace engine
