/*
 * Each update picks the first state whose condition holds and, when its name differs from the
 * current one, blends the object towards that state's pose. SetBool just stores a value, so a
 * change shows at the next Update. CurrentPose captures the start, Apply writes points between
 * start and target, and progress_ below 1 marks a blend still running.
 */
#include "platform/engine/ui/animator.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/world.h"

namespace engine {

void Animator::SetBool(const std::string& parameter, bool value) {
    for (Parameter& p : parameters_) {
        if (p.name == parameter) {
            p.value = value;
            return;
        }
    }
    parameters_.push_back({parameter, value});
}

bool Animator::GetBool(const std::string& parameter) const {
    for (const Parameter& p : parameters_) {
        if (p.name == parameter) return p.value;
    }
    // A parameter that was never set reads as false, so a state waiting for false can hold before
    // any SetBool.
    return false;
}

Animator::Pose Animator::CurrentPose() const {
    const RectTransform& t = Transform();
    Pose pose;
    pose.anchored_position = t.AnchoredPosition();
    pose.scale = t.LocalScale().x;
    pose.rotation = t.LocalRotationZ();
    if (auto* group = GetComponent<CanvasGroup>()) pose.alpha = group->Alpha();
    return pose;
}

void Animator::Apply(float t) {
    RectTransform& rect = Transform();
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    // A field moves when both poses have it; whatever the state leaves out keeps its present
    // value.
    if (to_.anchored_position && from_.anchored_position) {
        rect.SetAnchoredPosition(Vec2::Lerp(*from_.anchored_position, *to_.anchored_position, t));
    }
    if (to_.scale && from_.scale) rect.SetLocalScale(lerp(*from_.scale, *to_.scale));
    if (to_.rotation && from_.rotation) rect.SetLocalRotationZ(lerp(*from_.rotation, *to_.rotation));
    if (to_.alpha && from_.alpha) {
        if (auto* group = GetComponent<CanvasGroup>()) group->SetAlpha(lerp(*from_.alpha, *to_.alpha));
    }
}

void Animator::Update() {
    const State* wanted = nullptr;
    for (const State& state : states_) {
        if (state.parameter.empty() || GetBool(state.parameter) == state.value) {
            wanted = &state;
            break;
        }
    }
    if (wanted && wanted->name != current_) {
        bool first = current_.empty();
        current_ = wanted->name;
        // Starting from the present pose lets an interrupted move turn without a jump.
        from_ = CurrentPose();
        to_ = wanted->pose;
        duration_ = wanted->duration;
        // The state a scene starts in is taken at once, not animated into.
        progress_ = first || duration_ <= 0 || still_ ? 1 : 0;
        if (progress_ >= 1) Apply(1);
        if (still_ && !first && still_fade_ > 0) {
            if (auto* group = GetComponent<CanvasGroup>()) {
                // Read before the group is cleared, or a state that names no alpha would fade in
                // to 0.
                const float alpha = to_.alpha.value_or(group->Alpha());
                group->SetAlpha(0);
                from_ = CurrentPose();
                to_ = Pose{.anchored_position = {}, .scale = {}, .rotation = {}, .alpha = alpha};
                duration_ = still_fade_;
                progress_ = 0;
            }
        }
    }
    if (progress_ < 1) {
        // progress_ is below 1 only after a positive duration was set, so the division is sound.
        // With duration 0.25 and a 0.05 s frame, progress goes from 0 to 0.2 and t becomes 0.104.
        progress_ = std::min(1.f, progress_ + GetWorld().GetTime().DeltaTime() / duration_);
        // Ease in and out, as authored UI motion usually is.
        float t = progress_ * progress_ * (3 - 2 * progress_);
        Apply(t);
    }
}

}  // namespace engine
