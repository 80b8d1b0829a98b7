/*
 * Renders emojis from a font and blends two such pictures into one. Render shapes the code points
 * with HarfBuzz, loads the resulting glyphs with FreeType and stacks them on a canvas just large
 * enough. MixPictures scales two finished images into a square and fades from one to the other.
 * Both work on premultiplied floats and convert to straight 8-bit RGBA only at the end.
 */
#include "server/emoji_renderer.h"

#include "platform/engine/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>

namespace services {
namespace {

// Premultiplied float RGBA, the form in which scaling and blending are correct.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<float> pixels;

    // Rows are stored top to bottom, four floats per pixel, with no bounds check. With a width of
    // 10, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92.
    float* At(int x, int y) { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const float* At(int x, int y) const { return &pixels[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

Canvas ToCanvas(const Image& image) {
    Canvas canvas{image.width, image.height, std::vector<float>(image.rgba.size())};
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        const float alpha = image.rgba[i + 3] / 255.0f;
        // Colour is scaled by its alpha: full red at alpha 128 becomes about 0.502, so a faint
        // pixel weighs little in later sums.
        for (int c = 0; c < 3; ++c) canvas.pixels[i + c] = image.rgba[i + c] / 255.0f * alpha;
        canvas.pixels[i + 3] = alpha;
    }
    return canvas;
}

Image ToImage(const Canvas& canvas) {
    Image image{canvas.width, canvas.height, std::vector<std::uint8_t>(canvas.pixels.size())};
    for (std::size_t i = 0; i < canvas.pixels.size(); i += 4) {
        const float alpha = std::clamp(canvas.pixels[i + 3], 0.0f, 1.0f);
        for (int c = 0; c < 3; ++c) {
            // Undoes the premultiplication. A fully transparent pixel has no colour to recover,
            // and dividing by its zero alpha must be avoided, so it becomes black.
            const float straight = alpha > 0 ? canvas.pixels[i + c] / alpha : 0.0f;
            image.rgba[i + c] =
                static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        }
        image.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
    return image;
}

// Bilinear sample at a continuous position; outside the picture is transparent.
void Sample(const Canvas& source, float x, float y, float out[4]) {
    // Pixel centres lie at half positions, so the shift makes whole numbers mean centres: x = 3.0
    // gives 2.5, an equal mix of pixels 2 and 3. The floor below, unlike a plain cast, also rounds
    // -0.3 down to -1.
    const float fx = x - 0.5f, fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - x0, ty = fy - y0;
    for (int c = 0; c < 4; ++c) out[c] = 0;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const int sx = x0 + dx, sy = y0 + dy;
            // A neighbour outside adds nothing while its weight is still spent, so the picture's
            // edge fades out smoothly.
            if (sx < 0 || sy < 0 || sx >= source.width || sy >= source.height) continue;
            const float weight = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const float* p = source.At(sx, sy);
            for (int c = 0; c < 4; ++c) out[c] += p[c] * weight;
        }
    }
}

}  // namespace

// Owns the FreeType and HarfBuzz handles. A non-null font means that the whole setup succeeded,
// and Ok and Render test just that.
struct EmojiRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* font = nullptr;

    explicit Impl(const std::filesystem::path& file) {
        if (FT_Init_FreeType(&library) != 0) {
            engine::Log::Error("Emoji font: FreeType did not start");
            return;
        }
        if (FT_New_Face(library, file.c_str(), 0, &face) != 0) {
            engine::Log::Error("Emoji font: cannot open " + file.string());
            face = nullptr;
            return;
        }
        // Bitmap colour fonts come in fixed strikes; take the largest.
        if (face->num_fixed_sizes > 0) {
            int best = 0;
            for (int i = 1; i < face->num_fixed_sizes; ++i) {
                if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
            }
            FT_Select_Size(face, best);
        } else {
            // An outline font has no strikes, so it is set to 160 pixels high; the 0 makes the
            // width follow the height.
            FT_Set_Pixel_Sizes(face, 0, 160);
        }
        // Must come after the size is chosen, because HarfBuzz takes its scale from the face's
        // current size. The font holds its own reference to the face.
        font = hb_ft_font_create_referenced(face);
    }

    // Releases users before what they use: the font refers to the face, and the face belongs to
    // the library. Null checks cover a setup that stopped halfway.
    ~Impl() {
        if (font != nullptr) hb_font_destroy(font);
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    std::optional<Image> Render(const CodePoints& emoji) {
        if (font == nullptr || emoji.empty()) return std::nullopt;
        hb_buffer_t* buffer = hb_buffer_create();
        std::vector<std::uint32_t> text(emoji.begin(), emoji.end());
        hb_buffer_add_utf32(buffer, text.data(), static_cast<int>(text.size()), 0,
                            static_cast<int>(text.size()));
        // Sets direction, script and language from the text; shaping needs a direction.
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(font, buffer, nullptr, 0);
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

        struct Piece {
            int x, y;
            Canvas pixels;
        };
        std::vector<Piece> pieces;
        bool missing = count == 0;
        int pen = 0;
        // After shaping, codepoint holds a glyph index, not a character, and index 0 is the font's
        // missing glyph. One missing glyph gives up the whole emoji rather than drawing part of
        // it.
        for (unsigned int i = 0; i < count && !missing; ++i) {
            // Rendering turns an outline glyph into a bitmap (a strike's glyph already is one);
            // before that the slot's bitmap has a size but no pixels.
            if (infos[i].codepoint == 0 ||
                FT_Load_Glyph(face, infos[i].codepoint, FT_LOAD_COLOR | FT_LOAD_RENDER) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_BITMAP) {
                missing = true;
                break;
            }
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            // HarfBuzz positions here are in 1/64 pixel, hence the divisions. Font y grows upwards
            // and canvas y downwards, so a bitmap_top of 128 with no offset puts the top row at
            // -128.
            Piece piece{pen + positions[i].x_offset / 64 + face->glyph->bitmap_left,
                        -(positions[i].y_offset / 64) - face->glyph->bitmap_top,
                        Canvas{static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), {}}};
            // The pixels are copied out now because the next FT_Load_Glyph reuses the same slot.
            piece.pixels.pixels.resize(static_cast<std::size_t>(bitmap.width) * bitmap.rows * 4);
            for (unsigned y = 0; y < bitmap.rows; ++y) {
                // The pitch is the distance between rows in bytes and may include padding, so the
                // width can't stand in for it.
                const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                for (unsigned x = 0; x < bitmap.width; ++x) {
                    float* out = piece.pixels.At(static_cast<int>(x), static_cast<int>(y));
                    if (bitmap.pixel_mode == FT_PIXEL_MODE_BGRA) {
                        // Already premultiplied.
                        out[0] = row[x * 4 + 2] / 255.0f;
                        // FreeType's byte order is blue, green, red, alpha, so red is read from
                        // byte 2 and blue from byte 0.
                        out[1] = row[x * 4 + 1] / 255.0f;
                        out[2] = row[x * 4 + 0] / 255.0f;
                        out[3] = row[x * 4 + 3] / 255.0f;
                    } else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                        // A grey bitmap holds coverage only, so the glyph is drawn in black with
                        // that coverage as alpha.
                        out[0] = out[1] = out[2] = 0;
                        out[3] = row[x] / 255.0f;
                    }
                }
            }
            // The pen moves on even for a glyph without pixels, such as a space, which is then
            // dropped.
            pen += positions[i].x_advance / 64;
            if (piece.pixels.width > 0 && piece.pixels.height > 0) pieces.push_back(std::move(piece));
        }
        hb_buffer_destroy(buffer);
        if (missing || pieces.empty()) return std::nullopt;

        // Finds the box around all pieces. Pieces at x 0, width 136, and x 130, width 20, give a
        // canvas 150 wide.
        int left = pieces[0].x, top = pieces[0].y, right = left, bottom = top;
        for (const Piece& piece : pieces) {
            left = std::min(left, piece.x);
            top = std::min(top, piece.y);
            right = std::max(right, piece.x + piece.pixels.width);
            bottom = std::max(bottom, piece.y + piece.pixels.height);
        }
        Canvas canvas{right - left, bottom - top, {}};
        canvas.pixels.assign(static_cast<std::size_t>(canvas.width) * canvas.height * 4, 0.0f);
        for (const Piece& piece : pieces) {
            for (int y = 0; y < piece.pixels.height; ++y) {
                for (int x = 0; x < piece.pixels.width; ++x) {
                    const float* in = piece.pixels.At(x, y);
                    float* out = canvas.At(piece.x - left + x, piece.y - top + y);
                    // Later glyphs go over earlier ones; what lies below shows through by one
                    // minus the new alpha.
                    for (int c = 0; c < 4; ++c) out[c] = in[c] + out[c] * (1 - in[3]);
                }
            }
        }
        return ToImage(canvas);
    }
};

// A font that fails to load doesn't throw; callers learn of it from Ok.
EmojiRenderer::EmojiRenderer(const std::filesystem::path& font_file)
    : impl_(std::make_unique<Impl>(font_file)) {}
EmojiRenderer::~EmojiRenderer() = default;
bool EmojiRenderer::Ok() const {
    return impl_->font != nullptr;
}
std::optional<Image> EmojiRenderer::Render(const CodePoints& emoji) {
    return impl_->Render(emoji);
}

Image MixPictures(const Image& left, const Image& right, int size) {
    const Canvas sources[2] = {ToCanvas(left), ToCanvas(right)};
    Canvas out{size, size, std::vector<float>(static_cast<std::size_t>(size) * size * 4, 0.0f)};
    // Each emoji fills 90% of the square, aspect kept, centred.
    float scale[2], offset_x[2], offset_y[2];
    for (int k = 0; k < 2; ++k) {
        const Canvas& source = sources[k];
        // The longer side decides, so it must not be zero. For 136 x 128 at size 533 the scale is
        // about 3.53, which leaves margins of about 26.7 at the sides and 40.8 above and below.
        scale[k] = 0.9f * size / static_cast<float>(std::max(source.width, source.height));
        offset_x[k] = (size - source.width * scale[k]) / 2;
        offset_y[k] = (size - source.height * scale[k]) / 2;
    }
    const float seam = size / 2.0f, feather = size / 16.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // t runs from 0 to 1 across the feather: at size 533 from about x = 249.8 to 283.2,
            // with 0.5 at the middle pixel.
            float t = std::clamp((x + 0.5f - (seam - feather / 2)) / feather, 0.0f, 1.0f);
            // Smoothstep flattens both ends of the ramp (0.25 becomes about 0.156), so the seam
            // shows no hard start or end.
            t = t * t * (3 - 2 * t);
            float colour[2][4];
            for (int k = 0; k < 2; ++k) {
                // Maps each output pixel back into the source, so enlarging leaves no holes.
                Sample(sources[k], (x + 0.5f - offset_x[k]) / scale[k], (y + 0.5f - offset_y[k]) / scale[k],
                       colour[k]);
            }
            float* p = out.At(x, y);
            for (int c = 0; c < 4; ++c) p[c] = colour[0][c] * (1 - t) + colour[1][c] * t;
        }
    }
    return ToImage(out);
}

}  // namespace services
