/*
 * Turns marked-up text into styled spans in one pass from left to right. Parser keeps a pending
 * span, current_, which holds both the style in force and the bytes gathered in that style. An
 * accepted tag first flushes those bytes to spans_ and then changes the style, while open_
 * remembers the style before each tag still open. The functions that split text, strip it and
 * visit its characters share this loop, so they agree on what is a tag and what is text.
 */
#include "platform/engine/markup.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Color, Size };

// style_before carries no text. It is the style in force just before the tag, and CloseTag copies
// back only the part that belongs to kind.
struct OpenTag {
    TagKind kind;
    TextSpan style_before;
};

// Takes a # code or a lower-case name, bare or in matching quotes. Names compare exactly, so "Red"
// gives nullopt and ApplyTag then refuses the tag.
std::optional<Color> ParseColor(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value.front() == '#') {
        std::string_view hex = value.substr(1);
        // With the digit count checked first, the number fits in 32 bits. from_chars must also
        // reach the end, which refuses "#0x1234": it reads the 0 and stops at the x.
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        std::uint32_t bits = 0;
        auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), bits, 16);
        if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        if (hex.size() == 6) return Color::Hex(bits);
        // Alpha is the lowest byte: #ff000080 gives the colour 0xff0000 and an alpha of 128 / 255,
        // about 0.5.
        return Color::Hex(bits >> 8, static_cast<float>(bits & 0xff) / 255.f);
    }
    struct Named {
        std::string_view name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {
        {"black", 0x000000}, {"white", 0xffffff},  {"red", 0xff0000},    {"green", 0x008000},
        {"blue", 0x0000ff},  {"yellow", 0xffff00}, {"orange", 0xffa500}, {"purple", 0x800080},
        {"grey", 0x808080},  {"gray", 0x808080},   {"cyan", 0x00ffff},   {"magenta", 0xff00ff},
    };
    for (const Named& named : kNames) {
        if (named.name == value) return Color::Hex(named.rgb);
    }
    return std::nullopt;
}

// With a base_size of 20, "30" gives 1.5 and "50%" gives 0.5. Negative numbers and trailing
// characters are refused. When base_size is not positive there is nothing to divide by, so a plain
// number counts as 1.
std::optional<float> ParseSize(std::string_view value, float base_size) {
    bool percent = !value.empty() && value.back() == '%';
    if (percent) value.remove_suffix(1);
    float number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size() || number < 0) return std::nullopt;
    if (percent) return number / 100.f;
    return base_size > 0 ? number / base_size : 1.f;
}

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Good for one Run, which moves spans_ out. The visitor is held by pointer, so it must outlive the
// run; null means no calls.
class Parser {
  public:
    using Visit = std::function<bool(std::size_t)>;
    Parser(bool rich, float base_size, const Visit* visit = nullptr)
        : rich_(rich), base_size_(base_size), visit_(visit) {}

    std::vector<TextSpan> Run(std::string_view text) {
        if (!rich_) {
            current_.text = std::string(text);
            Flush();
            return std::move(spans_);
        }
        std::size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                std::size_t close = text.find('>', i + 1);
                // If the stretch up to the next ">" is no known tag, only the "<" becomes text and
                // scanning resumes just after it. A real tag behind a stray "<" is therefore still
                // found.
                if (close != std::string_view::npos && ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            // The visitor is asked before the character is stored, so a refusal ends the run
            // without it. Continuation bytes follow their lead byte without another call.
            if (visit_ && !IsContinuationByte(text[i]) && !(*visit_)(i)) break;
            current_.text.push_back(text[i]);
            ++i;
        }
        Flush();
        return std::move(spans_);
    }

  private:
    bool ApplyTag(std::string_view tag) {
        if (tag.empty()) return false;
        if (tag.front() == '/') return CloseTag(tag.substr(1));
        std::string_view name = tag;
        std::string_view value;
        if (std::size_t eq = tag.find('='); eq != std::string_view::npos) {
            name = tag.substr(0, eq);
            value = tag.substr(eq + 1);
        }
        // The new style is built aside, because a refused tag must leave current_ and open_
        // untouched for Run to keep it as text.
        TextSpan next = current_;
        next.text.clear();
        TagKind kind;
        if (name == "b" && value.empty()) {
            kind = TagKind::Bold;
            next.bold = true;
        } else if (name == "i" && value.empty()) {
            kind = TagKind::Italic;
            next.italic = true;
        } else if (name == "color") {
            auto color = ParseColor(value);
            if (!color) return false;
            kind = TagKind::Color;
            next.has_color = true;
            next.color = *color;
        } else if (name == "size") {
            // The scale replaces the outer one and does not multiply it: 50% inside 200% gives
            // 0.5.
            auto scale = ParseSize(value, base_size_);
            if (!scale) return false;
            kind = TagKind::Size;
            next.size_scale = *scale;
        } else {
            return false;
        }
        Flush();
        TextSpan before = current_;
        before.text.clear();
        open_.push_back({kind, before});
        current_ = next;
        return true;
    }

    bool CloseTag(std::string_view name) {
        TagKind kind;
        if (name == "b") {
            kind = TagKind::Bold;
        } else if (name == "i") {
            kind = TagKind::Italic;
        } else if (name == "color") {
            kind = TagKind::Color;
        } else if (name == "size") {
            kind = TagKind::Size;
        } else {
            return false;
        }
        // Close the innermost tag of this kind; tags opened inside it stay in force.
        for (std::size_t k = open_.size(); k-- > 0;) {
            if (open_[k].kind != kind) continue;
            Flush();
            const TextSpan& before = open_[k].style_before;
            switch (kind) {
                case TagKind::Bold:
                    current_.bold = before.bold;
                    break;
                case TagKind::Italic:
                    current_.italic = before.italic;
                    break;
                case TagKind::Color:
                    // Both fields go back, since span equality compares color even when has_color
                    // is false; otherwise Flush could not merge plain text on either side of an
                    // empty colour tag.
                    current_.has_color = before.has_color;
                    current_.color = before.color;
                    break;
                case TagKind::Size:
                    current_.size_scale = before.size_scale;
                    break;
            }
            open_.erase(open_.begin() + static_cast<std::ptrdiff_t>(k));
            return true;
        }
        return false;
    }

    // Moves the pending text to spans_ and keeps the style. Text in the same style as the last
    // span is appended to it, so "a", an empty bold pair and "b" give one span "ab".
    void Flush() {
        if (current_.text.empty()) return;
        if (!spans_.empty()) {
            TextSpan& last = spans_.back();
            TextSpan probe = current_;
            probe.text = last.text;
            if (probe == last) {
                last.text += current_.text;
                current_.text.clear();
                return;
            }
        }
        spans_.push_back(current_);
        current_.text.clear();
    }

    bool rich_;
    float base_size_;
    const Visit* visit_;
    TextSpan current_;
    std::vector<OpenTag> open_;
    std::vector<TextSpan> spans_;
};

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, bool rich, float base_size) {
    return Parser(rich, base_size).Run(text);
}

std::string StripRichText(std::string_view text) {
    std::string plain;
    for (const TextSpan& span : ParseRichText(text, true)) plain += span.text;
    return plain;
}

// The base size of 1 affects only scales, which are dropped with the spans, and not which tags are
// accepted.
void ForEachShownCharacter(std::string_view text, const std::function<bool(std::size_t)>& visit) {
    Parser(true, 1, &visit).Run(text);
}

}  // namespace engine
