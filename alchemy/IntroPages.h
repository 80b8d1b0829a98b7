#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class CanvasGroup;
}  // namespace engine

namespace kit {
class PageDots;
}  // namespace kit

namespace Little {

// The intro story's pages, told one after another over the intro's time: each page holds the
// screen for `kPageSeconds`, and the next fades in as it fades out. The dots under the story say
// which page is up. How long the intro stays and its Skip belong to `HistoryController`.
class IntroPages final : public engine::Behaviour<IntroPages> {
  public:
    static inline constexpr float kPageSeconds = 6;
    static inline constexpr float kFadeSeconds = 0.5f;

    std::vector<engine::Handle<engine::CanvasGroup>> pages;
    engine::Handle<kit::PageDots> dots;

    // The page the story is on now (the one fading in, once the fade has begun).
    int CurrentPage() const;
    // How much of page `index` shows at `seconds` into the story, 0 to 1.
    static float PageAlpha(int index, int pageCount, float seconds);

  protected:
    void OnEnable() override;
    void Update() override;

  private:
    void Show();

    float seconds_ = 0;
};

}  // namespace Little
