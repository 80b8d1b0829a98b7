#include "kit/ReaderText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_measure.h"
#include "platform/engine/ui/widget_tweens.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "kit/Accessibility.h"

namespace kit {
namespace {

// Sizes are tried downward in these steps from the grown size.
constexpr float kSizeStep = 2;

// The stored step, read from the store once a frame however many texts ask (a screen of a few
// hundred labels wakes in one frame); a change of the step reads it again.
TextStep StepThisFrame(engine::World& world) {
    struct Read {
        const engine::World* world = nullptr;
        std::uint64_t frame = 0;
        int version = -1;
        const services::SaveStore* store = nullptr;
        TextStep step = TextStep::AsNow;
    };
    static Read last;
    const std::uint64_t frame = world.GetTime().FrameCount();
    const services::SaveStore* store = services::Devices().save_store;
    if (last.world != &world || last.frame != frame || last.version != TextStepVersion() || last.store != store) {
        last = {&world, frame, TextStepVersion(), store, CurrentTextStep()};
    }
    return last.step;
}

}  // namespace

ReaderText& ReaderText::Follow(engine::Text& text) {
    if (ReaderText* known = text.Owner().GetComponent<ReaderText>()) return *known;
    return *text.Owner().AddComponent<ReaderText>();
}

void ReaderText::SetAtLeast(float size) {
    at_least_ = size;
    Apply();
}

ReaderText::Wrapped ReaderText::WrapLines(const engine::Text& text, float size, float width) {
    return WrapLines(text, text.GetText(), size, width);
}

ReaderText::Wrapped ReaderText::WrapLines(const engine::Text& text, const std::string& all, float size,
                                          float width) {
    Wrapped wrapped;
    engine::TextMeasure* measure = engine::TextMeasure::Active();
    if (!measure || width <= 0) return wrapped;
    const bool rich = text.RichText();
    const float space = measure->Width(" ", text.Font(), size, false);
    float line = 0;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find_first_of(" \n", start);
        if (end == std::string::npos) end = all.size();
        const std::string_view word(all.data() + start, end - start);
        if (!word.empty()) {
            const float w = measure->Width(word, text.Font(), size, rich);
            if (w > width) wrapped.word_too_wide = true;
            if (line > 0 && line + space + w > width) {
                ++wrapped.lines;
                line = w;
            } else {
                line += (line > 0 ? space : 0) + w;
            }
        }
        if (end < all.size() && all[end] == '\n') {
            ++wrapped.lines;
            line = 0;
        }
        start = end + 1;
    }
    return wrapped;
}

const std::string& ReaderText::Content(const engine::Text& text) const {
    const std::string& shown = text.GetText();
    const bool typing = !whole_.empty() && whole_.compare(0, shown.size(), shown) == 0;
    return typing ? whole_ : shown;
}

void ReaderText::SizeFor(std::string whole) {
    whole_ = std::move(whole);
    Apply();
}

float ReaderText::FittedSize(engine::Text& text, float scale) const {
    const float grown = base_ * scale;
    engine::TextMeasure* measure = engine::TextMeasure::Active();
    const std::string& content = Content(text);
    // Nothing can measure (a run that draws nothing): the text takes its step whole.
    if (!measure || content.empty()) return grown;
    // A text that fits itself to its rect does so from the grown size.
    if (text.GetOverflow() == engine::Text::Overflow::Ellipsis && text.MinFitSize() > 0) return grown;
    const engine::Vec2 rect = Transform().Size();
    const bool wraps = text.Wrap() && text.GetOverflow() == engine::Text::Overflow::Visible;
    // The room it has: its rect, or what it already took at its made size when that was more.
    auto height_at = [&](float size) {
        const int lines = wraps ? WrapLines(text, content, size, rect.x).lines : 1;
        return static_cast<float>(lines) * size * kLineHeight;
    };
    auto width_at = [&](float size) {
        if (wraps && !WrapLines(text, content, size, rect.x).word_too_wide) return 0.0f;
        return measure->Width(content, text.Font(), size, text.RichText());
    };
    const float room_h = std::max(rect.y, height_at(base_));
    const float room_w = std::max(rect.x, width_at(base_));
    for (float size = grown; size > base_; size -= kSizeStep) {
        if (height_at(size) <= room_h && width_at(size) <= room_w) return size;
    }
    return base_;
}

void ReaderText::Apply() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    // A size set by the screen since the last one set here is the new made size.
    if (applied_ < 0 || text->FontSize() != applied_) base_ = text->FontSize();
    version_ = TextStepVersion();
    text_ = text->GetText();
    rect_ = Transform().Size();
    const float scale = TextScaleOf(StepThisFrame(GetWorld()));
    grown_ = scale > 1;
    const float size = std::max(scale > 1 ? FittedSize(*text, scale) : base_, at_least_);
    text->SetFontSize(size);
    applied_ = text->FontSize();
}

void ReaderText::LateUpdate() {
    engine::Text* text = GetComponent<engine::Text>();
    if (!text) return;
    if (version_ == TextStepVersion() && applied_ == text->FontSize()) {
        // At the first step nothing grows, so a new text or rect changes nothing.
        if (!grown_) return;
        const bool same_rect = rect_.x == Transform().Size().x && rect_.y == Transform().Size().y;
        // Typing on into the whole line it was sized for changes nothing either.
        const bool same_content = text_ == text->GetText() || (!whole_.empty() && &Content(*text) == &whole_);
        if (same_rect && same_content) return;
    }
    Apply();
}

engine::TweenHandle TypeIn(engine::Text& text, std::string whole, double seconds) {
    if (auto* reader = text.Owner().GetComponent<ReaderText>()) reader->SizeFor(whole);
    return engine::TweenText(text, std::move(whole), seconds);
}

}  // namespace kit
