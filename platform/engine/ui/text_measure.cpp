#include "platform/engine/ui/text_measure.h"

#include <vector>

#include "platform/engine/markup.h"
#include "platform/engine/ui/utf8.h"

namespace engine {
namespace {

TextMeasure* active_measure = nullptr;

constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

// Byte offsets where the text may be cut: before each character a reader sees but the first.
std::vector<std::size_t> CutPoints(std::string_view text) {
    std::vector<std::size_t> cuts;
    for (std::size_t offset = NextGrapheme(text, 0); offset < text.size();
         offset = NextGrapheme(text, offset))
        cuts.push_back(offset);
    return cuts;
}

}  // namespace

TextMeasure::~TextMeasure() {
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
    std::string plain = rich ? StripRichText(text) : text;
    std::vector<std::size_t> cuts = CutPoints(plain);
    auto candidate = [&](std::size_t count) {
        std::string cut = plain.substr(0, cuts[count]);
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        return cut + std::string(kEllipsis);
    };
    // The longest start that fits, found by halving (widths grow with the length).
    std::size_t low = 0;
    std::size_t high = cuts.size();
    while (low < high) {
        std::size_t middle = (low + high) / 2;
        if (measure.Width(candidate(middle), font, size, false) <= width) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low == 0) return std::string(kEllipsis);
    return candidate(low - 1);
}

}  // namespace engine
