/*
 * Turns a text request into positioned runs and, if asked, into pixels. BuildLayout does the
 * shared work: it cuts the text into tokens with a font each, breaks them into lines, then merges
 * and measures them as runs. Measure returns only the size of that layout, while Render draws the
 * same layout, so the two agree for the same request. RasterTextMeasure reaches the layout through
 * Measure and corrects for its whole-pixel font sizes.
 */
#include "platform/sdl/text_rasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "platform/engine/markup.h"
#include "platform/engine/ui/utf8.h"
#include "platform/sdl/font_library.h"

namespace engine {
namespace {

enum class Kind { Word, Space, Newline };

// A word piece, a run of spaces, or a line break, in one font and colour.
struct Token {
    // Space tokens may be trimmed at line ends; Word tokens that follow each other directly stay
    // on one line.
    Kind kind = Kind::Word;
    TTF_Font* font = nullptr;
    bool emoji = false;
    float scale = 1;  // emoji: bitmap strike to line height
    int ascent = 0;   // of the span's text font, so emoji sit on the text's line
    int height = 0;
    SDL_Color color{255, 255, 255, 255};
    std::string text;
    // In pixels, after scaling. Measured once for wrapping and again when tokens are merged into
    // runs.
    int width = 0;
};

SDL_Color ToSdl(Color c) {
    // Clamping first keeps out-of-range colours from wrapping around in 8 bits; 0.5 becomes 127.5
    // and rounds to 128.
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// Leaves the kind out, so a space can join the words around it in one run.
bool SameStyle(const Token& a, const Token& b) {
    return a.font == b.font && a.emoji == b.emoji && a.scale == b.scale && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// Gives 0 for a missing font, empty text or a failed measurement, which Render then skips. A
// scaled run is rounded as a whole: 109 pixels at 0.25 are 27.25, so 27.
int MeasureRun(TTF_Font* font, const std::string& text, float scale) {
    int w = 0;
    int h = 0;
    if (!font || text.empty() || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return scale == 1 ? w : static_cast<int>(std::lround(static_cast<float>(w) * scale));
}

bool Provides(TTF_Font* font, char32_t cp) {
    return font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(cp)) != 0;
}

// Scales an emoji surface to its line height with bilinear filtering.
SDL_Surface* ScaleSurface(SDL_Surface* source, float scale) {
    // Tiny results are held at one pixel, since a surface with no width or height could not be
    // drawn. The source stays with the caller, who frees it.
    int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(source->w) * scale)));
    int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(source->h) * scale)));
    SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, source->format->format);
    if (!scaled) return nullptr;
    if (SDL_SoftStretchLinear(source, nullptr, scaled, nullptr) != 0) {
        SDL_FreeSurface(scaled);
        return nullptr;
    }
    return scaled;
}

}  // namespace

// The result of BuildLayout: x is counted from the line's own left edge, before alignment, and
// baseline from the line's top. The overall width is the widest line and the height the sum of all
// lines.
struct TextRasterizer::Layout {
    struct Run {
        Token token;
        int x = 0;
    };
    struct Line {
        std::vector<Run> runs;
        int width = 0;
        int height = 0;
        int baseline = 0;
    };
    std::vector<Line> lines;
    int width = 0;
    int height = 0;
};

// Expects a fresh layout, as it adds to the height and the lines. Without a base font it leaves
// the layout empty, which makes Measure return zero and Render null.
void TextRasterizer::BuildLayout(const TextRasterRequest& request, Layout& layout) {
    TTF_Font* base_font = fonts_.Get(request.font, request.pixel_size);
    if (!base_font) return;
    TTF_Font* emoji_font = fonts_.Emoji();
    int emoji_line = fonts_.EmojiLineHeight();
    bool emoji_family = request.font == "emoji";

    // 1. Tokens: split every span into words, spaces and line breaks, each word piece in the
    // font that has its glyphs.
    std::vector<Token> tokens;
    Color base_color = request.color;
    // The caller applies the request's alpha when drawing, so leaving it in here would fade the
    // text twice.
    base_color.a = 1;
    for (const TextSpan& span : ParseRichText(request.text, request.rich, 1)) {
        int size = std::max(
            1, static_cast<int>(std::lround(static_cast<float>(request.pixel_size) * span.size_scale)));
        TTF_Font* text_font = fonts_.Get(request.font, size, span.bold, span.italic);
        if (!text_font) continue;
        TTF_Font* fallback = nullptr;
        // The fallback font is looked up at most once per span, and only when a glyph is missing
        // from the text font. The flag also remembers a lookup that found nothing.
        bool fallback_tried = false;
        SDL_Color color = ToSdl(span.has_color ? span.color : base_color);
        int ascent = TTF_FontAscent(text_font);
        int height = std::max(TTF_FontHeight(text_font), TTF_FontLineSkip(text_font));

        const std::string& s = span.text;
        std::size_t i = 0;
        while (i < s.size()) {
            std::size_t start = i;
            char32_t cp = DecodeUtf8(s, i);
            // Dropping the carriage return makes "\r\n" count as one line break.
            if (cp == '\r') continue;
            if (cp == '\n') {
                Token token;
                token.kind = Kind::Newline;
                token.font = text_font;
                token.ascent = ascent;
                token.height = height;
                tokens.push_back(token);
                continue;
            }
            // One cluster: the code point with everything that joins or modifies it. It is an emoji
            // sequence when a joiner, modifier or selector stands in it, or it is a flag's pair.
            std::size_t member_at = i;  // just past the cluster's first code point
            // Decoding moved i past one code point only; this sets it to the end of the whole
            // cluster, so the cluster is never split between fonts or tokens.
            i = NextGrapheme(s, start);
            bool sequence = false;
            while (member_at < i) {
                const char32_t member = DecodeUtf8(s, member_at);
                if (IsEmojiContinuation(member) || IsRegionalIndicator(member)) sequence = true;
            }
            Kind kind = (cp == ' ' || cp == '\t') ? Kind::Space : Kind::Word;
            TTF_Font* font = text_font;
            bool emoji = false;
            if (kind == Kind::Word) {
                bool text_has = Provides(text_font, cp);
                // Below 0x1f000 a lone symbol is not forced to the emoji font: U+2600 by itself
                // keeps the text font if that has the glyph. The "emoji" family and sequences ask
                // for the emoji font at any code point.
                bool wants_emoji = emoji_family || sequence || IsRegionalIndicator(cp) ||
                                   (cp >= 0x1f000 && IsEmojiPresentation(cp));
                bool emoji_has = emoji_font && emoji_line > 0 && Provides(emoji_font, cp);
                if (emoji_has && wants_emoji) {
                    font = emoji_font;
                    emoji = true;
                } else if (!text_has) {
                    // For a glyph the text font lacks, the fallback font comes before the emoji
                    // font. If neither has it, the text font stays and draws its own substitute
                    // for a missing glyph.
                    if (!fallback_tried) {
                        fallback = fonts_.Fallback(size);
                        fallback_tried = true;
                    }
                    if (Provides(fallback, cp)) {
                        font = fallback;
                    } else if (emoji_has) {
                        font = emoji_font;
                        emoji = true;
                    }
                }
            }
            Token token;
            token.kind = kind;
            token.font = font;
            token.emoji = emoji;
            // emoji is set only when emoji_line is above zero, so the divisor is never zero. A
            // text font 32 pixels high and an emoji line of 128 give a scale of 0.25.
            token.scale =
                emoji ? static_cast<float>(TTF_FontHeight(text_font)) / static_cast<float>(emoji_line) : 1;
            token.ascent = ascent;
            token.height = height;
            // White keeps the text colour from tinting the emoji; only the alpha of the span
            // carries over.
            token.color = emoji ? SDL_Color{255, 255, 255, color.a} : color;
            token.text.assign(s, start, i - start);
            // Clusters of one kind and style grow into a single token, also across spans. A change
            // of style inside a word starts a new Word token, which the line step below puts
            // together again.
            if (!tokens.empty() && tokens.back().kind == kind && kind != Kind::Newline &&
                SameStyle(tokens.back(), token)) {
                tokens.back().text += token.text;
            } else {
                tokens.push_back(std::move(token));
            }
        }
    }
    // Measured only after merging, so kerning inside a token counts in its width.
    for (Token& token : tokens) {
        if (token.kind != Kind::Newline) token.width = MeasureRun(token.font, token.text, token.scale);
    }

    // 2. Lines: break before a word that would pass the wrap width; spaces at a break vanish.
    int empty_height = std::max(TTF_FontHeight(base_font), TTF_FontLineSkip(base_font));
    int empty_ascent = TTF_FontAscent(base_font);
    std::vector<std::vector<Token>> lines(1);
    std::vector<int> line_widths(1, 0);
    // Used at the end of every line, wrapped or not, so trailing spaces never widen the layout or
    // shift right-aligned text.
    auto trim = [](std::vector<Token>& line) {
        while (!line.empty() && line.back().kind == Kind::Space) line.pop_back();
    };
    std::size_t t = 0;
    while (t < tokens.size()) {
        const Token& token = tokens[t];
        if (token.kind == Kind::Newline) {
            trim(lines.back());
            // A break always opens a new line, so text ending in a newline has an empty last line
            // that still takes up height.
            lines.emplace_back();
            ++t;
            continue;
        }
        if (token.kind == Kind::Space) {
            lines.back().push_back(token);
            ++t;
            continue;
        }
        // Neighbouring Word tokens make up one unbreakable word even where the style changes
        // inside it, so their widths are added before deciding on a break.
        std::size_t end = t;
        int word_width = 0;
        while (end < tokens.size() && tokens[end].kind == Kind::Word) word_width += tokens[end++].width;
        if (request.wrap_width > 0) {
            int line_width = 0;
            bool has_word = false;
            for (const Token& placed : lines.back()) {
                line_width += placed.width;
                has_word = has_word || placed.kind == Kind::Word;
            }
            // With a wrap width of 100, a line of 65 takes a word of 35 but not one of 40. Without
            // the has_word test, a word wider than the wrap width would leave an empty line before
            // it; as it is, it overflows a line of its own.
            if (has_word && line_width + word_width > request.wrap_width) {
                trim(lines.back());
                lines.emplace_back();
            }
        }
        for (; t < end; ++t) lines.back().push_back(tokens[t]);
    }
    trim(lines.back());

    // 3. Runs: neighbouring tokens of one style are drawn in one call, so shaping (kerning,
    // ligatures, emoji sequences) sees whole runs.
    for (std::vector<Token>& line_tokens : lines) {
        Layout::Line line;
        for (Token& token : line_tokens) {
            if (!line.runs.empty() && SameStyle(line.runs.back().token, token)) {
                line.runs.back().token.text += token.text;
                // A merged run counts as a word even if it began with a space; otherwise Render
                // would skip its letters along with the space.
                line.runs.back().token.kind = Kind::Word;
            } else {
                line.runs.push_back({std::move(token), 0});
            }
        }
        int x = 0;
        // A line without runs gets the base font's height, so blank lines keep their place.
        int ascent = line.runs.empty() ? empty_ascent : 0;
        int descent = line.runs.empty() ? empty_height - empty_ascent : 0;
        for (Layout::Run& run : line.runs) {
            // The merged text is measured afresh, because kerning across the joins can make it
            // differ from the sum of its tokens.
            run.token.width = MeasureRun(run.token.font, run.token.text, run.token.scale);
            run.x = x;
            x += run.token.width;
            // Ascent and descent are maximised separately so that all runs share one baseline.
            // Runs with ascent 12 and height 20, and ascent 20 and height 26, give 20 + 8 = 28,
            // taller than either.
            ascent = std::max(ascent, run.token.ascent);
            descent = std::max(descent, run.token.height - run.token.ascent);
        }
        line.width = x;
        line.baseline = ascent;
        line.height = ascent + descent;
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(std::move(line));
    }
}

Vec2 TextRasterizer::Measure(const TextRasterRequest& request) {
    Layout layout;
    BuildLayout(request, layout);
    return {static_cast<float>(layout.width), static_cast<float>(layout.height)};
}

SDL_Surface* TextRasterizer::Render(const TextRasterRequest& request) {
    if (request.text.empty()) return nullptr;
    Layout layout;
    BuildLayout(request, layout);
    // Text of spaces or line breaks alone ends here, since trimming leaves it no width.
    if (layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target) {
        Log::Error(std::string("Text surface failed: ") + SDL_GetError());
        return nullptr;
    }
    // Starts fully transparent; the gaps between runs and beside short lines stay that way.
    SDL_FillRect(target, nullptr, 0);
    int top = 0;
    for (const Layout::Line& line : layout.lines) {
        int offset = 0;
        if (request.align == HorizontalAlign::Center) offset = (layout.width - line.width) / 2;
        if (request.align == HorizontalAlign::Right) offset = layout.width - line.width;
        for (const Layout::Run& run : line.runs) {
            const Token& token = run.token;
            // Space runs need no drawing, as their width is already in the x of the runs after
            // them.
            if (token.kind == Kind::Space || token.width <= 0) continue;
            SDL_Surface* drawn = TTF_RenderUTF8_Blended(token.font, token.text.c_str(), token.color);
            // A run that fails to render is left out, and the rest of the text still appears.
            if (!drawn) continue;
            if (token.emoji && token.scale != 1) {
                SDL_Surface* scaled = ScaleSurface(drawn, token.scale);
                SDL_FreeSurface(drawn);
                drawn = scaled;
                if (!drawn) continue;
            }
            // Lowers smaller text to the shared baseline: with a baseline of 20 and an ascent of
            // 12 the run starts 8 pixels below the line's top.
            int y = top + line.baseline - token.ascent;
            // An emoji is centred in the height of its span's text: 20 pixels high in a height of
            // 26, it sits 3 pixels lower.
            if (token.emoji) y = top + line.baseline - token.ascent + (token.height - drawn->h) / 2;
            SDL_Rect where{offset + run.x, y, drawn->w, drawn->h};
            // Copying (not blending) keeps straight alpha intact on the transparent target; runs
            // sit side by side, so nothing drawn earlier is covered.
            SDL_SetSurfaceBlendMode(drawn, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(drawn, nullptr, target, &where);
            SDL_FreeSurface(drawn);
        }
        top += line.height;
    }
    return target;
}

// Fonts are opened at whole pixel sizes, so the width is measured at the rounded size and scaled
// back. At size 14.4 the layout uses 14, and a measured 70 becomes 70 * 14.4 / 14 = 72. No wrap
// width is set, so text with line breaks yields its longest line.
float RasterTextMeasure::Width(std::string_view text, std::string_view font, float size, bool rich) {
    if (text.empty() || size <= 0) return 0;
    TextRasterRequest request;
    request.text = text;
    request.font = font;
    request.pixel_size = std::max(1, static_cast<int>(std::lround(size)));
    request.rich = rich;
    return rasterizer_.Measure(request).x * size / static_cast<float>(request.pixel_size);
}

}  // namespace engine
