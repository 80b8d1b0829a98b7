// contact_sheet OUT_DIR: draws every Alchemy icon with its name, and the base emojis page by page,
// headless, into OUT_DIR/alchemy_icons.png and OUT_DIR/emoji_pages.png. Icons are drawn at the 60-unit
// size the level bar and the cards use, so the sheet shows what a player sees. OUT_DIR/emoji_mixes.png
// holds 64 mixed emojis as the picture server draws them, 533 pixels each (--mix-cell N: N pixels).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "alchemy/ElementDataAll.h"
#include "content/code_points.h"
#include "content/content_dir.h"
#include "emoji/EmojiCatalogues.h"
#include "platform/engine/log.h"
#include "platform/engine/option_parser.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/viewport.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/services/png_codec.h"
#include "tools/contact_sheet/mix_sheet.h"

namespace {

// Lays catalogue entries out as grids of captioned cards, collects them in a draw list and has a
// headless platform turn that list into a PNG. AlchemySheet and EmojiSheet each work out the
// canvas size first, because cells are placed downwards from the top edge of a canvas whose y
// points up, and then hand path, size and list to Render. Canvas and picture have the same size
// there, so one unit comes out as one pixel. main makes the sheets one after another and turns
// their results into the exit code.
constexpr float kIcon = 60;
const engine::Color kInk = engine::Color::Hex(0x3a2e25);
const engine::Color kCard = engine::Color::Hex(0xfff7ea);
// Indexed by page number, as kUnlock is in EmojiSheet: both hold eight entries, so kMenuPageCount
// must not exceed eight and the order must follow the pages.
constexpr const char* kPageNames[] = {"Emoji",     "Animail",   "Food",      "Special",
                                      "EmojiNew1", "EmojiNew2", "EmojiNew3", "EmojiNew4"};

// Draws one glyph (UTF-8) so that its square of `size` units is centred on (x, y) (canvas, y up).
void Glyph(engine::DrawList& list, const std::string& text, float x, float y, float size) {
    // The box is twice as wide as the square, so centring still works for a glyph wider than it is
    // tall. At (100, 100) with size 60 it spans x 40 to 160 and y 70 to 130, with a font size of
    // 48.
    list.AddText(text, "emoji", size * 0.8f, engine::Color::White(), {x - size, y - size / 2, 2 * size, size},
                 engine::HorizontalAlign::Center, engine::VerticalAlign::Middle, false, false);
}

// Returns false when the platform cannot start or the picture cannot be saved. The size should be
// whole numbers, since the casts to pixels drop any fraction.
bool Render(const std::string& path, engine::Vec2 size, const engine::DrawList& list) {
    engine::SdlPlatformOptions options;
    options.headless = true;
    options.audio = false;
    options.width = static_cast<int>(size.x);
    options.height = static_cast<int>(size.y);
    options.background = engine::Color::Hex(0xfaecd6);
    // The engine's picture and the codec's image are separate types, so the callback repacks the
    // fields for EncodePng.
    options.encode_picture = [](const engine::DecodedPicture& picture) {
        return services::EncodePng(services::Image{picture.width, picture.height, picture.rgba});
    };
    engine::SdlPlatform platform(options);
    if (!platform.Ok()) return false;
    platform.Draw(list, engine::Viewport::Letterbox(size, size));
    return platform.SaveScreenshot(path);
}

bool AlchemySheet(const std::string& path) {
    const Little::ElementDataAll all = Little::LoadShippedElementDataAll();
    // An empty catalogue counts as a failure; otherwise the result would be a 1080 by 40 strip of
    // bare margin.
    if (all.Datas.Size() == 0) return false;
    constexpr int kColumns = 8;
    constexpr float kCellW = 130, kCellH = 110, kMargin = 20;
    // Rounds up so that a part-filled last row gets its space: 8 elements give 1 row, 9 give 2.
    const int rows = static_cast<int>((all.Datas.Size() + kColumns - 1) / kColumns);
    const engine::Vec2 size{kMargin * 2 + kColumns * kCellW, kMargin * 2 + rows * kCellH};
    engine::DrawList list;
    list.SetCanvasSize(size);
    int index = 0;
    for (const auto& [type, data] : all.Datas) {
        const float left = kMargin + static_cast<float>(index % kColumns) * kCellW;
        // Rows are subtracted because y points up. Index 10 falls in column 2, row 1: left is 280
        // and top is 130 below the canvas edge.
        const float top = size.y - kMargin - static_cast<float>(index / kColumns) * kCellH;
        // The rectangle starts at its lower left corner; the inset of 4 on each side leaves a gap
        // of 8 between neighbouring cards.
        list.AddQuad({left + 4, top - kCellH + 4, kCellW - 8, kCellH - 8}, engine::kNoTexture, kCard);
        const float cx = left + kCellW / 2;
        const float cy = top - 12 - kIcon / 2;
        // Layer offsets are fractions of the icon size, with y pointing down, hence the minus: a y
        // of 0.25 puts the layer 15 units lower.
        for (const Little::IconGlyph& layer : data.icon.layers) {
            const auto text = content::Utf8FromCodePoints(layer.glyph, '-');
            // A layer whose code points do not convert is left out, while the rest of the icon and
            // its name are still drawn.
            if (!text) continue;
            Glyph(list, *text, cx + layer.x * kIcon, cy - layer.y * kIcon, kIcon * layer.scale);
        }
        list.AddText(data.name, "ui", 15, kInk, {left + 4, top - kCellH + 6, kCellW - 8, 26},
                     engine::HorizontalAlign::Center, engine::VerticalAlign::Middle, false, false);
        ++index;
    }
    return Render(path, size, list);
}

// Goes over the pages twice: once to add up the height, once to draw. Both passes must use the
// same space per page, or the last pages would run off the canvas or leave a gap.
bool EmojiSheet(const std::string& path) {
    const Emoji::EmojiCatalogues catalogues = Emoji::LoadShippedEmojiCatalogues();
    constexpr int kColumns = 10;
    constexpr float kCell = 90, kTitle = 40, kMargin = 20;
    // The page titles are only for people reading the file; the game names pages by number.
    std::vector<std::string> titles(Emoji::kMenuPageCount);
    std::string text;
    if (content::ReadTextFile(content::ContentPath("emoji/catalogues.json"), text)) {
        // With exceptions turned off, malformed JSON gives a discarded value, which fails
        // is_object, so the titles stay empty and the sheet is still drawn.
        const auto document = nlohmann::json::parse(text, nullptr, false);
        if (document.is_object() && document.contains("pages") && document["pages"].is_array()) {
            for (std::size_t i = 0; i < titles.size() && i < document["pages"].size(); ++i)
                titles[i] = document["pages"][i].value("title", "");
        }
    }
    constexpr const char* kUnlock[] = {"",           "",           "",           "",
                                       " (level 3)", " (level 6)", " (level 9)", " (level 12)"};
    float height = kMargin * 2;
    for (int page = 0; page < Emoji::kMenuPageCount; ++page) {
        const int count = static_cast<int>(catalogues.Page(page)->Datas.Size());
        // A page of 25 pictures takes 3 rows: 40 for the title, 270 for the cells and 10 of
        // spacing, 320 in all.
        height += kTitle + static_cast<float>((count + kColumns - 1) / kColumns) * kCell + 10;
    }
    const engine::Vec2 size{kMargin * 2 + kColumns * kCell, height};
    engine::DrawList list;
    list.SetCanvasSize(size);
    float top = size.y - kMargin;
    for (int page = 0; page < Emoji::kMenuPageCount; ++page) {
        // Page 4 reads "4 EmojiNew1: ", then its title from the file, then " (level 3)".
        const std::string title = std::to_string(page) + " " + kPageNames[page] + ": " +
                                  titles[static_cast<std::size_t>(page)] + kUnlock[page];
        list.AddText(title, "ui", 22, kInk, {kMargin, top - kTitle, size.x - 2 * kMargin, kTitle},
                     engine::HorizontalAlign::Left, engine::VerticalAlign::Middle, false, false);
        top -= kTitle;
        int index = 0;
        for (const auto& [type, picture] : catalogues.Page(page)->Datas) {
            const float left = kMargin + static_cast<float>(index % kColumns) * kCell;
            const float cell_top = top - static_cast<float>(index / kColumns) * kCell;
            list.AddQuad({left + 3, cell_top - kCell + 3, kCell - 6, kCell - 6}, engine::kNoTexture, kCard);
            Glyph(list, picture, left + kCell / 2, cell_top - 6 - kIcon / 2, kIcon);
            // The code points under each picture, so that look-alikes can be told apart on the sheet.
            list.AddText(Emoji::ToCodePointForm(Emoji::GetName(type)), "ui", 9, kInk,
                         {left + 3, cell_top - kCell + 3, kCell - 6, 14}, engine::HorizontalAlign::Center,
                         engine::VerticalAlign::Middle, false, false);
            ++index;
        }
        // index now equals the page's picture count, so this step and the title's add up to what
        // the height pass reserved.
        top -= static_cast<float>((index + kColumns - 1) / kColumns) * kCell + 10;
    }
    return Render(path, size, list);
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = "/tmp";
    int mix_cell = 533;  // the new-emoji popup's size
    engine::OptionParser parser;
    parser.Value("--mix-cell", "N", "pixels a mixed emoji (32 to 1024; default 533)",
                 [&mix_cell](std::string_view value) { return engine::ParseNumber(value, mix_cell, 32, 1024); });
    parser.Positional("FOLDER", "where the sheets go (default /tmp)", [&folder](std::string_view value) {
        folder = std::string(value);
        return true;
    });
    parser.AddHelp();
    // A value here means the run ends at once with that exit code, before any sheet is drawn.
    if (const std::optional<int> exit_code = parser.ParseCommandLine(
            argc, argv, "contact_sheet",
            "  Renders every Alchemy icon and every Emoji page headless into FOLDER:\n"
            "  alchemy_icons.png and emoji_pages.png; and 64 mixed emojis, N pixels each,\n"
            "  a row per kind of pair: emoji_mixes.png."))
        return *exit_code;
    // Each result is stored before they are combined, so one failed sheet does not keep the others
    // from being made, as chaining the calls with && would.
    const bool alchemy = AlchemySheet(folder + "/alchemy_icons.png");
    const bool emoji = EmojiSheet(folder + "/emoji_pages.png");
    const bool mixes = MixSheet(folder + "/emoji_mixes.png", mix_cell);
    std::printf("%s/alchemy_icons.png: %s\n%s/emoji_pages.png: %s\n%s/emoji_mixes.png: %s\n", folder.c_str(),
                alchemy ? "written" : "FAILED", folder.c_str(), emoji ? "written" : "FAILED", folder.c_str(),
                mixes ? "written" : "FAILED");
    return alchemy && emoji && mixes ? 0 : 1;
}
