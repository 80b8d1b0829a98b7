/*
 * Builds a centred row of dot images and repaints it whenever colours, count or selection change.
 * Each setter stores its state and ends in Show, which restyles every live dot from selected_.
 * Call SetCount before SetSelected: with no dots the index is dropped and -1 stored.
 */
#include "kit/PageDots.h"

#include <algorithm>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/image.h"
#include "kit/Theme.h"
#include "kit/CardImage.h"

namespace kit {

void PageDots::SetColors(engine::Color normal, engine::Color selected) {
    normal_ = normal;
    selected_color_ = selected;
    Show();
}

void PageDots::SetCount(int count) {
    count = std::max(count, 0);
    for (engine::Handle<engine::Image>& dot : dots_) {
        if (engine::Image* image = dot.Get()) engine::Destroy(&image->Owner());
    }
    dots_.clear();
    float step = theme::kPageDot + theme::kPageDotGap;
    // Centres the row on x = 0: with a step of 42 and three dots, they land at -42, 0 and 42.
    float first = -step * static_cast<float>(count - 1) / 2;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* dot = engine::GameObject::Create("Dot" + std::to_string(i), &Owner());
        dot->Transform().SetSizeDelta({theme::kPageDot, theme::kPageDot});
        dot->Transform().SetAnchoredPosition({first + step * static_cast<float>(i), 0});
        auto* image = dot->AddComponent<CardImage>();
        image->SetRadius(theme::kPageDot / 2);
        image->SetRaycastTarget(false);
        dots_.emplace_back(image);
    }
    // Zero is tested first because clamp needs a valid range. From -1 the first dot is chosen;
    // index 4 cut to three dots becomes 2.
    selected_ = count == 0 ? -1 : std::clamp(selected_ < 0 ? 0 : selected_, 0, count - 1);
    Show();
}

void PageDots::SetSelected(int index) {
    selected_ = dots_.empty() ? -1 : std::clamp(index, 0, Count() - 1);
    Show();
}

void PageDots::Show() {
    for (int i = 0; i < Count(); ++i) {
        engine::Image* image = dots_[static_cast<std::size_t>(i)].Get();
        // A handle whose image is gone is skipped, so the other dots keep their indices.
        if (!image) continue;
        bool selected = i == selected_;
        image->SetColor(selected ? selected_color_ : normal_);
        image->Transform().SetLocalScale(selected ? theme::kPageDotSelectedScale : 1.f);
    }
}

}  // namespace kit
