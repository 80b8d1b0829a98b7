#pragma once

#include "platform/services/image.h"
#include "server/emoji_names.h"
#include "server/vector_art.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services {

// How a pair is drawn. Which one a pair gets depends only on the two drawings and their order.
enum class MixRule {
    Self,         // an emoji with itself: two of it, the one behind turned to face the other
    FaceFace,     // the left face's head and eyes with the right face's mouth (and hands)
    FaceHolds,    // a face first: the face holds the other in its hands
    FaceDressed,  // a face second: the face in the other's colours, wearing it as a hat
    Recoloured,   // two others: the left one in the right one's colours, the right one as a badge
    Stacked,      // two others already alike in colour: the right one set in front of the left
};

const char* MixRuleName(MixRule rule);

// A mix can be drawn without what one of its emojis brings to it (its pieces, the colours it lends),
// everything else in place: how a check sees that both emojis show.
enum class Leave { None, Left, Right };

// The colours a drawing shows most, as drawn (largest share first).
struct Swatch {
    float r = 0, g = 0, b = 0;  // 0..1
    float share = 0;            // of the drawing's coloured pixels
};
using Palette = std::vector<Swatch>;

// Writes the SVG document of a mixed emoji from the two base drawings' parts (see MixRule). The
// document is the same every time for the same pair. Thread-safe.
class MixComposer {
  public:
    explicit MixComposer(const VectorArt& art) : art_(art) {}

    MixRule RuleFor(const VectorDrawing& left, const VectorDrawing& right);
    std::optional<MixRule> RuleFor(const CodePoints& left, const CodePoints& right);
    // Nullopt when either emoji has no drawing.
    std::optional<std::string> Compose(const CodePoints& left, const CodePoints& right, Leave leave = Leave::None);
    // The base emoji alone, as the game shows it.
    std::optional<std::string> Base(const CodePoints& emoji) const;

    // The two drawn into a square of `size` pixels; nullopt without a drawing.
    std::optional<Image> DrawMix(const CodePoints& left, const CodePoints& right, int size,
                                 Leave leave = Leave::None);
    std::optional<Image> DrawBase(const CodePoints& emoji, int size) const;

    const Palette& PaletteOf(const VectorDrawing& drawing);

  private:
    const VectorArt& art_;
    std::mutex palette_mutex_;
    std::map<const VectorDrawing*, std::unique_ptr<Palette>> palettes_;
};

}  // namespace services
