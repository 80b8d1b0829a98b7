#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine {

// Files of one font family; an empty style path falls back to the regular file with the style
// synthesised by the rasteriser.
struct FontFamilyFiles {
    std::string regular;
    std::string bold;
    std::string italic;
    std::string bold_italic;
};

// Opens fonts by family name and pixel size and keeps them open. The family "" or "ui" is the
// game's UI font; "emoji" asks for colour emoji wherever the emoji font has the character (Get
// then returns the UI font, whose metrics emoji are scaled to). A family that is not registered is taken
// as a file path, and failing that falls back to the UI font, with one log line per name.
class FontLibrary {
  public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    void RegisterFamily(std::string name, FontFamilyFiles files);

    // Null only when not even the UI font can be opened.
    TTF_Font* Get(std::string_view family, int pixel_size, bool bold = false, bool italic = false);
    // A wide-coverage font for characters the chosen font lacks (symbols, arrows, CJK).
    TTF_Font* Fallback(int pixel_size);
    // The colour emoji font at its bitmap size; callers scale what it draws.
    TTF_Font* Emoji();
    // Height in pixels of a line drawn by Emoji(), 0 when the font is missing.
    int EmojiLineHeight();

    static constexpr std::size_t kMaxOpenFonts = 96;
    std::size_t OpenFontCount() const { return open_.size(); }
    // Closes the fonts once more than kMaxOpenFonts are open. Fonts handed out earlier die with it, so
    // it runs only between frames, never while a text is being laid out.
    void Trim();

    bool HasUiFont() const { return !ui_.regular.empty(); }
    bool HasEmojiFont() const { return !emoji_path_.empty(); }

  private:
    TTF_Font* Open(const std::string& path, int pixel_size, int style);
    const FontFamilyFiles* Family(std::string_view name);

    FontFamilyFiles ui_;
    std::string fallback_path_;
    std::string emoji_path_;
    TTF_Font* emoji_ = nullptr;
    bool emoji_tried_ = false;
    std::unordered_map<std::string, FontFamilyFiles> families_;
    std::unordered_map<std::string, TTF_Font*> open_;
    std::vector<std::string> reported_;
};

}  // namespace engine
