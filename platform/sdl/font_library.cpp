#include "platform/sdl/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/engine/log.h"

namespace engine {
namespace {

// Debian's locations for the font packages the game installs (fonts-quicksand, fonts-noto-core,
// fonts-dejavu-core, fonts-noto-color-emoji).
constexpr const char* kQuicksandDir = "/usr/share/fonts/truetype/quicksand/";
constexpr const char* kNotoDir = "/usr/share/fonts/truetype/noto/";
constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";

std::string Existing(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error) ? path : std::string();
}

}  // namespace

FontLibrary::FontLibrary() {
    std::string quicksand = kQuicksandDir;
    std::string noto = kNotoDir;
    std::string dejavu = kDejaVuDir;
    // The game's rounded face first; its medium weight reads better than the thin regular at
    // caption sizes, and it has no italics (the rasteriser slants it). Noto Sans, then DejaVu,
    // stand in on a machine without it.
    const FontFamilyFiles candidates[] = {
        {quicksand + "Quicksand-Medium.ttf", quicksand + "Quicksand-Bold.ttf", {}, {}},
        {noto + "NotoSans-Regular.ttf", noto + "NotoSans-Bold.ttf", noto + "NotoSans-Italic.ttf",
         noto + "NotoSans-BoldItalic.ttf"},
        {dejavu + "DejaVuSans.ttf", dejavu + "DejaVuSans-Bold.ttf", dejavu + "DejaVuSans-Oblique.ttf",
         dejavu + "DejaVuSans-BoldOblique.ttf"},
    };
    for (const FontFamilyFiles& candidate : candidates) {
        if (Existing(candidate.regular).empty()) continue;
        ui_.regular = candidate.regular;
        ui_.bold = Existing(candidate.bold);
        ui_.italic = Existing(candidate.italic);
        ui_.bold_italic = Existing(candidate.bold_italic);
        break;
    }
    if (ui_.regular.empty())
        Log::Error("No UI font found (install fonts-quicksand, fonts-noto-core or fonts-dejavu-core)");
    fallback_path_ = Existing(dejavu + "DejaVuSans.ttf");
    emoji_path_ = Existing(noto + "NotoColorEmoji.ttf");
    if (emoji_path_.empty()) Log::Error("No colour emoji font found (install fonts-noto-color-emoji)");
}

FontLibrary::~FontLibrary() {
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    if (emoji_) TTF_CloseFont(emoji_);
}

void FontLibrary::RegisterFamily(std::string name, FontFamilyFiles files) {
    families_[std::move(name)] = files;
}

const FontFamilyFiles* FontLibrary::Family(std::string_view name) {
    if (name.empty() || name == "ui" || name == "ui-bold") return &ui_;
    auto found = families_.find(std::string(name));
    if (found != families_.end()) return &found->second;
    std::string path(name);
    if (!Existing(path).empty()) {
        families_[path] = FontFamilyFiles{path, {}, {}, {}};
        return &families_[path];
    }
    if (std::find(reported_.begin(), reported_.end(), path) == reported_.end()) {
        reported_.push_back(path);
        Log::Error("Unknown font " + path + ", using the UI font");
    }
    return &ui_;
}

TTF_Font* FontLibrary::Open(const std::string& path, int pixel_size, int style) {
    if (path.empty()) return nullptr;
    std::string key = path + '|' + std::to_string(pixel_size) + '|' + std::to_string(style);
    auto found = open_.find(key);
    if (found != open_.end()) return found->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixel_size);
    if (!font) {
        Log::Error("Font could not be opened: " + path + " (" + TTF_GetError() + ")");
        return nullptr;
    }
    TTF_SetFontStyle(font, style);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    open_.emplace(std::move(key), font);
    return font;
}

void FontLibrary::Trim() {
    if (open_.size() <= kMaxOpenFonts) return;
    // Sizes come and go with scaled texts and window sizes; dropping every font now and then
    // keeps the number of open files bounded. Rendered text lives in the renderer's cache.
    for (auto& [key, font] : open_) TTF_CloseFont(font);
    open_.clear();
}

TTF_Font* FontLibrary::Get(std::string_view family_name, int pixel_size, bool bold, bool italic) {
    pixel_size = std::clamp(pixel_size, 1, 1024);
    // "emoji" text is measured like UI text of that size; the rasteriser takes the glyphs from
    // the emoji font and scales them to these metrics.
    const FontFamilyFiles* family = family_name == "emoji" ? &ui_ : Family(family_name);
    // "ui-bold" is the UI face in bold without markup (headings, button labels).
    if (family_name == "ui-bold") bold = true;
    const std::string* path = &family->regular;
    int style = TTF_STYLE_NORMAL;
    if (bold && italic && !family->bold_italic.empty()) {
        path = &family->bold_italic;
    } else if (bold && !family->bold.empty()) {
        path = &family->bold;
        if (italic) style |= TTF_STYLE_ITALIC;
    } else if (italic && !family->italic.empty()) {
        path = &family->italic;
        if (bold) style |= TTF_STYLE_BOLD;
    } else {
        if (bold) style |= TTF_STYLE_BOLD;
        if (italic) style |= TTF_STYLE_ITALIC;
    }
    if (TTF_Font* font = Open(*path, pixel_size, style)) return font;
    return family == &ui_ ? nullptr : Open(ui_.regular, pixel_size, style);
}

TTF_Font* FontLibrary::Fallback(int pixel_size) {
    return Open(fallback_path_, std::clamp(pixel_size, 1, 1024), TTF_STYLE_NORMAL);
}

TTF_Font* FontLibrary::Emoji() {
    if (emoji_tried_) return emoji_;
    emoji_tried_ = true;
    if (emoji_path_.empty()) return nullptr;
    // A bitmap-only font: SDL_ttf treats the size as the index of a bitmap strike, and this font
    // has just one, so any size gives the same glyphs. Scaling happens when text is composed.
    emoji_ = TTF_OpenFont(emoji_path_.c_str(), 109);
    if (!emoji_) Log::Error("Emoji font could not be opened: " + emoji_path_ + " (" + TTF_GetError() + ")");
    return emoji_;
}

int FontLibrary::EmojiLineHeight() {
    TTF_Font* font = Emoji();
    return font ? TTF_FontHeight(font) : 0;
}

}  // namespace engine
