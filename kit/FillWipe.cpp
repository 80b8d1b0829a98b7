#include "kit/FillWipe.h"

#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/widget_tweens.h"
#include "kit/Accessibility.h"

namespace kit {

namespace {

// The wipe with less motion: the cover, whole, fades in and out over the same times, so the pieces
// still go at the same moment.
void PlayFade(engine::Image& cover, std::function<void()> covered, engine::Handle<engine::GameObject> hideAtEnd) {
    const float alpha = cover.GetColor().a;
    cover.SetFillAmount(1);
    cover.SetAlpha(0);
    engine::Handle<engine::Image> coverHandle(&cover);
    engine::TweenFade(cover, alpha, kWipeCoverSeconds)
        .OnComplete([coverHandle, covered = std::move(covered), hideAtEnd, alpha] {
            if (covered) covered();
            engine::Image* image = coverHandle.Get();
            if (!image) return;
            engine::TweenFade(*image, 0, kWipeUncoverSeconds).OnComplete([coverHandle, hideAtEnd, alpha] {
                // Back to its own alpha for the next wipe, which may move again.
                if (engine::Image* done = coverHandle.Get()) done->SetAlpha(alpha);
                if (engine::GameObject* wipe = hideAtEnd.Get()) wipe->SetActive(false);
            });
        });
}

}  // namespace

void PlayFillWipe(engine::Image& cover, std::function<void()> covered,
                  engine::Handle<engine::GameObject> hideAtEnd) {
    if (LessMotion()) {
        PlayFade(cover, std::move(covered), std::move(hideAtEnd));
        return;
    }
    cover.SetFillAmount(0);
    engine::Handle<engine::Image> coverHandle(&cover);
    engine::TweenFillAmount(cover, 1, kWipeCoverSeconds)
        .OnComplete([coverHandle, covered = std::move(covered), hideAtEnd] {
            if (covered) covered();
            engine::Image* image = coverHandle.Get();
            if (!image) return;
            engine::TweenFillAmount(*image, 0, kWipeUncoverSeconds).OnComplete([hideAtEnd] {
                if (engine::GameObject* wipe = hideAtEnd.Get()) wipe->SetActive(false);
            });
        });
}

}  // namespace kit
