#include "alchemy/IntroPages.h"

#include <algorithm>

#include "kit/PageDots.h"

#include "platform/engine/time.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/world.h"

namespace Little {

float IntroPages::PageAlpha(int index, int pageCount, float seconds) {
    if (pageCount <= 0 || index < 0 || index >= pageCount) return 0;
    // A turn is the last kFadeSeconds of a page: it fades out as the next one fades in. The first
    // page is up from the start and the last stays up however long the intro lasts.
    const float start = static_cast<float>(index) * kPageSeconds;
    const float end = start + kPageSeconds;
    const float in =
        index == 0 ? 1 : std::clamp((seconds - (start - kFadeSeconds)) / kFadeSeconds, 0.0f, 1.0f);
    const float out = index == pageCount - 1 ? 1 : std::clamp((end - seconds) / kFadeSeconds, 0.0f, 1.0f);
    return std::min(in, out);
}

int IntroPages::CurrentPage() const {
    const int count = static_cast<int>(pages.size());
    if (count == 0) return 0;
    return std::clamp(static_cast<int>((seconds_ + kFadeSeconds) / kPageSeconds), 0, count - 1);
}

void IntroPages::OnEnable() {
    seconds_ = 0;
    Show();
}

void IntroPages::Update() {
    seconds_ += GetWorld().GetTime().DeltaTime();
    Show();
}

void IntroPages::Show() {
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        engine::CanvasGroup* page = pages[static_cast<std::size_t>(i)].Get();
        if (!page) continue;
        const float alpha = PageAlpha(i, count, seconds_);
        page->SetAlpha(alpha);
        page->Owner().SetActive(alpha > 0);
    }
    if (kit::PageDots* row = dots.Get()) {
        if (row->Count() != count) row->SetCount(count);
        row->SetSelected(CurrentPage());
    }
}

}  // namespace Little
