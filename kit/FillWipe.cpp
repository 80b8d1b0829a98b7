#include "kit/FillWipe.h"

#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/widget_tweens.h"

namespace kit {

void PlayFillWipe(engine::Image& cover, std::function<void()> covered,
                  engine::Handle<engine::GameObject> hideAtEnd) {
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
