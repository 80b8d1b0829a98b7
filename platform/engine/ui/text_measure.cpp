/*
 * Fits text into a given width by measuring candidates. FitLabel tries a smaller size, then line
 * breaks at spaces, then a cut made by FitWithEllipsis, which can also be used alone. Both search
 * by halving, which relies on widths growing with the size or the length. The fitting functions
 * work with the measure they are handed; the active one is a single shared pointer that callers
 * look up themselves.
 */
#include "platform/engine/ui/text_measure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/markup.h"
#include "platform/engine/ui/utf8.h"

namespace engine {
namespace {

// Not owned, and null while no measure is installed.
TextMeasure* active_measure = nullptr;

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Byte offsets where the text may be cut: before each character a reader sees but the first.
std::vector<std::size_t> CutPoints(std::string_view text) {
    std::vector<std::size_t> cuts;
    // For "abc" the cuts are 1 and 2. The start and the full length are left out, so a single
    // character gives an empty list.
    for (std::size_t offset = NextGrapheme(text, 0); offset < text.size();
         offset = NextGrapheme(text, offset))
        cuts.push_back(offset);
    return cuts;
}

}  // namespace

TextMeasure::~TextMeasure() {
    // Destroying a measure that is not the active one leaves the active one in place.
    if (active_measure == this) active_measure = nullptr;
}

TextMeasure* TextMeasure::Active() {
    return active_measure;
}

TextMeasure* TextMeasure::SetActive(TextMeasure* measure) {
    TextMeasure* previous = active_measure;
    active_measure = measure;
    return previous;
}

std::string FitWithEllipsis(TextMeasure& measure, const std::string& text, std::string_view font, float size,
                            float width, bool rich) {
    if (text.empty() || measure.Width(text, font, size, rich) <= width) return text;
    // Tags are removed before cutting, so no cut can fall inside one; the candidates are then
    // measured without markup.
    std::string plain = rich ? StripRichText(text) : text;
    std::vector<std::size_t> cuts = CutPoints(plain);
    // `count` is an index into cuts. Trailing spaces go first, so a cut after "Hello " gives
    // "Hello…".
    auto candidate = [&](std::size_t count) {
        std::string cut = plain.substr(0, cuts[count]);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        return cut + std::string(kEllipsis);
    };
    // The longest start that fits, found by halving (widths grow with the length).
    std::size_t low = 0;
    std::size_t high = cuts.size();
    // Candidates below low fit and those from high on do not, so low ends as the number that fit.
    // With five cuts of which three fit, it tries 2, 4 and 3, ends at 3, and candidate(2) is the
    // longest.
    while (low < high) {
        std::size_t middle = (low + high) / 2;
        if (measure.Width(candidate(middle), font, size, false) <= width) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    // Not even one character fits beside the ellipsis, which is returned alone even if it is
    // itself wider than `width`.
    if (low == 0) return std::string(kEllipsis);
    return candidate(low - 1);
}

namespace {

// Runs of spaces yield no empty words, so "a  b" comes back from Join with one space. Other white
// space stays inside its word.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t space = text.find(' ', start);
        if (space == std::string::npos) space = text.size();
        if (space > start) words.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return words;
}

// Takes the words from `from` up to but not including `to`; an empty range gives an empty line.
std::string Join(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
    std::string line;
    for (std::size_t i = from; i < to; ++i) line += (i > from ? " " : "") + words[i];
    return line;
}

}  // namespace

// Widths of text drawn at `scale` pixels a unit, given back in units.
class ScaledMeasure final : public TextMeasure {
  public:
    // A scale of zero or less counts as 1, which keeps Width from dividing by zero.
    ScaledMeasure(TextMeasure& base, float scale) : base_(base), scale_(scale > 0 ? scale : 1) {}
    float Width(std::string_view text, std::string_view font, float size, bool rich) override {
        // Size 20 at scale 1.5 is measured at 30, and a result of 90 pixels is returned as 60
        // units.
        return base_.Width(text, font, size * scale_, rich) / scale_;
    }

  private:
    // Only a reference, so the base measure has to outlive this wrapper.
    TextMeasure& base_;
    float scale_;
};

FittedText FitLabel(TextMeasure& screen_measure, const std::string& text, std::string_view font, float size,
                    float min_size, int max_lines, float width, float pixels_per_unit) {
    ScaledMeasure measure(screen_measure, pixels_per_unit);
    const float whole = text.empty() ? 0 : measure.Width(text, font, size, false);
    if (whole <= width) return {text, size, 1, whole};
    // A minimum below 1 becomes 1, and one above `size` becomes `size`, so fitting never enlarges
    // the text.
    const float floor_size = std::min(size, std::max(min_size, 1.0f));
    // 1. Smaller, on one line: the largest whole size that fits (widths grow with the size).
    int low = static_cast<int>(std::ceil(floor_size));
    int high = static_cast<int>(std::floor(size));
    if (high == static_cast<int>(size)) --high;  // `size` itself did not fit
    int best = -1;
    // With a range of 12 to 19 the first try is 15. A fit is remembered and the search goes on
    // above it, so `best` ends as the largest that fits, or -1 when none does.
    while (low <= high) {
        const int middle = (low + high) / 2;
        if (measure.Width(text, font, static_cast<float>(middle), false) <= width) {
            best = middle;
            low = middle + 1;
        } else {
            high = middle - 1;
        }
    }
    if (best > 0) {
        const auto shrunk = static_cast<float>(best);
        return {text, shrunk, 1, measure.Width(text, font, shrunk, false)};
    }
    const float small = floor_size;
    // The search saw whole sizes only: a minimum of 12.5 started it at 13, so the minimum itself
    // is tried here.
    const float one_line = measure.Width(text, font, small, false);
    if (one_line <= width) return {text, small, 1, one_line};
    // 2. At the smallest size, broken at spaces: of the breaks whose lines all fit, the one with
    // the narrowest widest line.
    const std::vector<std::string> words = Words(text);
    if (max_lines >= 2 && words.size() >= 2) {
        FittedText found;
        // Stays this large while no break has fitted, which is what the test after both branches
        // looks for.
        float found_width = 1e30f;
        if (max_lines == 2 || words.size() == 2) {
            // Tries each split, so three words give "a" over "b c" and "a b" over "c". Of equally
            // wide results the first is kept.
            for (std::size_t split = 1; split < words.size(); ++split) {
                const std::string first = Join(words, 0, split);
                const std::string second = Join(words, split, words.size());
                const float widest =
                    std::max(measure.Width(first, font, small, false), measure.Width(second, font, small, false));
                if (widest <= width && widest < found_width) {
                    found_width = widest;
                    found = {first + "\n" + second, small, 2, widest};
                }
            }
        } else {
            // More lines: each takes as many words as fit.
            std::string joined;
            std::size_t next = 0;
            int lines = 0;
            float widest = 0;
            while (next < words.size() && lines < max_lines) {
                std::size_t end = next + 1;
                while (end < words.size() && measure.Width(Join(words, next, end + 1), font, small, false) <= width)
                    ++end;
                const float line_width = measure.Width(Join(words, next, end), font, small, false);
                // A single word wider than the line cannot be broken, so this way of breaking is
                // given up.
                if (line_width > width) break;
                joined += (lines > 0 ? "\n" : "") + Join(words, next, end);
                widest = std::max(widest, line_width);
                next = end;
                ++lines;
            }
            // Words left over, by a break above or by reaching max_lines, mean the text did not
            // fit and `found` stays unset.
            if (next == words.size()) {
                found = {joined, small, lines, widest};
                found_width = widest;
            }
        }
        if (found_width < 1e30f) return found;
        // 3. Cut: the first words that fit make the first line, the rest ends in "…".
        std::size_t end = 1;
        while (end < words.size() && measure.Width(Join(words, 0, end + 1), font, small, false) <= width) ++end;
        const std::string first = Join(words, 0, end);
        // The first line may be one word that is too wide; then the whole text is cut on one line
        // below. Otherwise the result has two lines, even if max_lines allows more.
        if (measure.Width(first, font, small, false) <= width) {
            const std::string rest = FitWithEllipsis(measure, Join(words, end, words.size()), font, small, width, false);
            return {first + "\n" + rest, small, 2,
                    std::max(measure.Width(first, font, small, false), measure.Width(rest, font, small, false))};
        }
    }
    const std::string cut = FitWithEllipsis(measure, text, font, small, width, false);
    return {cut, small, 1, measure.Width(cut, font, small, false)};
}

}  // namespace engine
