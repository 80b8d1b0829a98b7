#include "kit/PopupPanel.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/widget_tweens.h"
#include "kit/Accessibility.h"
#include "kit/ReaderText.h"
#include "kit/Theme.h"

namespace kit {

namespace {

PopupPanel::FloorSource& Floor() {
    static PopupPanel::FloorSource source;
    return source;
}

// The open popups of every world; each one removes itself when it closes, hides or goes.
std::vector<const PopupPanel*>& OpenPopups() {
    static std::vector<const PopupPanel*> open;
    return open;
}

}  // namespace

void PopupPanel::SetFloorSource(FloorSource source) {
    Floor() = std::move(source);
}

int PopupPanel::OpenCount() {
    return static_cast<int>(OpenPopups().size());
}

float PopupPanel::LowestOpenCard() {
    float lowest = 0;
    for (const PopupPanel* popup : OpenPopups()) lowest = std::max(lowest, popup->card_bottom_);
    return lowest;
}

void PopupPanel::SetOpen(bool open) {
    if (open == open_) return;
    open_ = open;
    auto& list = OpenPopups();
    if (open) {
        list.push_back(this);
    } else {
        std::erase(list, this);
    }
}

void PopupPanel::Wire(engine::Image* dim, engine::GameObject* card, engine::Button* close, float dim_alpha) {
    dim_ = dim;
    card_ = card;
    close_ = close;
    dim_alpha_ = dim_alpha;
    group_ = GetComponent<engine::CanvasGroup>();
}

engine::GameObject* PopupPanel::Card() const {
    return card_.Get();
}

engine::Image* PopupPanel::Dim() const {
    return dim_.Get();
}

engine::Button* PopupPanel::CloseButton() const {
    return close_.Get();
}

void PopupPanel::KillMotion() {
    card_tween_.Kill();
    fade_tween_.Kill();
}

float PopupPanel::Fit() {
    engine::GameObject* card = card_.Get();
    if (!card) return 1;
    // Laid out as made before it is fitted again (a close half-way left it laid out for its scale).
    reach_.Undo();
    const float floor = Floor() ? Floor()(expects_ad_) : theme::kCanvasHeight;
    float height = card->Transform().SizeDelta().y;
    float scale = 1;
    float centre = theme::kCanvasHeight / 2;  // y from the top
    if (floor < theme::kCanvasHeight && height > 0) {
        // A gap between the card and the ad as between cards, and the screen's edge above.
        const float top = theme::kScreenEdge;
        const float bottom = floor - theme::kBetweenCards;
        const float band = bottom - top;
        scale = std::clamp(band / height, 0.f, 1.f);
        if (scale < 1) {
            // Buttons grown for a smaller card may make it taller, and so smaller again: the scale
            // settles within a few rounds (each round's is smaller, never by more than the last).
            for (int round = 0; round < 8; ++round) {
                const float next = std::clamp(band / reach_.HeightAt(*card, scale), 0.f, 1.f);
                const bool settled = std::fabs(next - scale) < 1e-4f;
                scale = next;
                if (settled) break;
            }
            reach_.Apply(*card, scale);
            height = card->Transform().SizeDelta().y;
        }
        centre = std::min(centre, bottom - height * scale / 2);
    }
    // Anchored positions run up from the centre.
    card->Transform().SetAnchoredPosition({0, theme::kCanvasHeight / 2 - centre});
    card_bottom_ = centre + height * scale / 2;
    return scale;
}

void PopupPanel::KeepTextReadable(float scale) {
    engine::GameObject* card = card_.Get();
    if (!card) return;
    // Texts come and go with the content (pages added after opening): each is met once.
    for (engine::Text* text : card->GetComponentsInChildren<engine::Text>(true)) {
        auto known = std::find_if(text_sizes_.begin(), text_sizes_.end(),
                                  [text](const TextSizes& entry) { return entry.text.Get() == text; });
        if (known == text_sizes_.end()) {
            text_sizes_.push_back({text, text->FontSize(), text->MinFitSize(), text->MaxFitLines()});
            known = text_sizes_.end() - 1;
        }
        const float floor = scale > 0 && scale < 1 ? theme::kMinTextSize / scale : 0;
        // A text that grows with the reader's step keeps its own made size; it only learns the floor.
        if (auto* reader = text->Owner().GetComponent<ReaderText>()) {
            reader->SetAtLeast(floor);
        } else {
            text->SetFontSize(std::max(known->size, floor));
        }
        if (known->min_fit > 0) text->SetShrinkThenWrap(std::max(known->min_fit, floor), known->lines);
    }
    std::erase_if(text_sizes_, [](const TextSizes& entry) { return !entry.text; });
}

void PopupPanel::HideCutLabels() {
    ShowCutLabels();
    engine::GameObject* card = card_.Get();
    engine::Canvas* canvas = Owner().GetComponentInParent<engine::Canvas>();
    engine::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    if (!card || !root) return;
    // Where the card rests once open (the opening motion only grows it to there).
    const engine::Rect now = card->Transform().WorldRect();
    const float grow = fit_ / std::max(card->Transform().LocalScale().x, 1e-3f);
    const engine::Vec2 centre = now.Center();
    const engine::Rect rest{centre.x - now.w * grow / 2, centre.y - now.h * grow / 2, now.w * grow, now.h * grow};
    for (engine::Text* text : root->Owner().GetComponentsInChildren<engine::Text>()) {
        if (text->Owner().IsChildOf(&Owner()) || text->GetColor().a <= 0) continue;
        // Only words read as broken when cut; an emoji is a picture (the pieces of a menu), and its
        // box reaches well past the glyph, so a card near it would hide it for nothing.
        if (text->Font() == theme::kFontEmoji) continue;
        const engine::Rect box = text->Owner().Transform().WorldRect();
        const engine::Rect inside = box.Intersect(rest);
        const bool cut = inside.w * inside.h > 0 && (inside.w < box.w - 0.5f || inside.h < box.h - 0.5f);
        if (!cut) continue;
        hidden_labels_.push_back({text, text->GetColor().a});
        text->SetAlpha(0);
    }
}

void PopupPanel::ShowCutLabels() {
    for (const HiddenLabel& hidden : hidden_labels_) {
        if (engine::Text* text = hidden.text.Get()) text->SetAlpha(hidden.alpha);
    }
    hidden_labels_.clear();
}

void PopupPanel::LateUpdate() {
    // Where the card sits stays as it opened; only texts added since (pages filled in after
    // opening) are brought up to the smallest text size.
    if (open_ && fit_ < 1) KeepTextReadable(fit_);
}

void PopupPanel::Open() {
    KillMotion();
    // Active first: the popup's own components ask for their ads as they wake, and the card is
    // placed for what they asked.
    Owner().SetActive(true);
    SetOpen(true);
    Owner().SetAsLastSibling();
    engine::GameObject* card = card_.Get();
    engine::CanvasGroup* group = group_.Get();
    const bool less_motion = LessMotion();
    if (group) {
        group->SetInteractable(true);
        group->SetBlocksRaycasts(true);
    }
    if (engine::Image* dim = dim_.Get()) {
        engine::Color color = dim->GetColor();
        color.a = dim_alpha_;
        dim->SetColor(color);
    }
    if (card) {
        // From where a close left it half-way, or from the small start when it was hidden or settled.
        const bool settled = card->Transform().LocalScale().x >= fit_ - 1e-4f;
        fit_ = Fit();
        KeepTextReadable(fit_);
        HideCutLabels();
        if (less_motion) {
            // The card stands at its size; only the fade shows it.
            card->Transform().SetLocalScale(fit_);
        } else {
            if (settled) card->Transform().SetLocalScale(theme::kPopupOpenFromScale * fit_);
            card_tween_ = engine::TweenScale(*card, fit_, theme::kPopupOpenSeconds)
                              .SetEase(engine::Ease::OutBack)
                              .SetUpdate(engine::TimeMode::Unscaled);
        }
    }
    if (group) {
        if (group->Alpha() >= 1) group->SetAlpha(0);
        fade_tween_ = engine::TweenFade(*group, 1, less_motion ? kMotionFadeSeconds : theme::kPopupOpenSeconds * 0.6)
                          .SetEase(engine::Ease::OutQuad)
                          .SetUpdate(engine::TimeMode::Unscaled);
    }
}

void PopupPanel::Close(std::function<void()> on_closed) {
    if (!Owner().ActiveSelf()) {
        SetOpen(false);
        ShowCutLabels();
        reach_.Undo();
        if (on_closed) on_closed();
        return;
    }
    KillMotion();
    SetOpen(false);
    engine::CanvasGroup* group = group_.Get();
    // A closing popup takes no more taps, but still keeps them from what lies beneath.
    if (group) group->SetInteractable(false);
    engine::GameObject* shrinking = card_.Get();
    if (shrinking && !LessMotion()) {
        card_tween_ = engine::TweenScale(*shrinking, theme::kPopupOpenFromScale * fit_, theme::kPopupCloseSeconds)
                          .SetEase(engine::Ease::InQuad)
                          .SetUpdate(engine::TimeMode::Unscaled);
    }
    engine::Handle<PopupPanel> self(this);
    auto finish = [self, on_closed = std::move(on_closed)] {
        PopupPanel* popup = self.Get();
        if (!popup) return;
        popup->Owner().SetActive(false);
        popup->ShowCutLabels();
        popup->reach_.Undo();
        if (engine::GameObject* card = popup->card_.Get()) card->Transform().SetLocalScale(1);
        if (engine::CanvasGroup* faded = popup->group_.Get()) faded->SetAlpha(1);
        if (on_closed) on_closed();
    };
    if (group) {
        fade_tween_ = engine::TweenFade(*group, 0, theme::kPopupCloseSeconds)
                          .SetEase(engine::Ease::InQuad)
                          .SetUpdate(engine::TimeMode::Unscaled)
                          .OnComplete(std::move(finish));
    } else {
        finish();
    }
}

void PopupPanel::OnDisable() {
    // Hidden with its scene or by its owner: no longer up.
    SetOpen(false);
}

void PopupPanel::OnDestroy() {
    SetOpen(false);
    KillMotion();
    ShowCutLabels();
}

}  // namespace kit
