#pragma once

#include "platform/services/image.h"
#include "server/emoji_names.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace services {

// Draws emojis from a colour emoji font (Noto Color Emoji's bitmaps) with FreeType, shaping
// multi-code-point sequences with HarfBuzz so a ZWJ sequence becomes its one glyph.
// Not thread-safe: one caller at a time.
class EmojiRenderer {
  public:
    explicit EmojiRenderer(const std::filesystem::path& font_file);
    ~EmojiRenderer();
    EmojiRenderer(const EmojiRenderer&) = delete;
    EmojiRenderer& operator=(const EmojiRenderer&) = delete;

    bool Ok() const;
    // The emoji at the font's own size (straight-alpha RGBA); nullopt when the font lacks it.
    std::optional<Image> Render(const CodePoints& emoji);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The mixed picture: the left emoji's left half joined to the right emoji's right half along
// a soft seam, both scaled to fill a transparent square of `size` pixels. Deterministic.
Image MixPictures(const Image& left, const Image& right, int size = 533);

}  // namespace services
