/*
 * Paints a frame's draw list through SDL: Draw clears the output to the letterbox colour, fills
 * the game area with the background, then runs the commands in list order, setting the clip before
 * each one. Positions arrive in canvas units and pass through the viewport into output pixels.
 * Pictures and rendered text runs are turned into SDL textures on first use and kept in two
 * caches, which Trim sweeps after drawing by a frame counter that Draw advances. The drawing
 * methods share the current clip rectangle and the renderer's blend mode, which is put back to
 * blending after each opaque fill. ReadPixels copies the output back into a surface.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/log.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_textures.h"

namespace engine {
namespace {

// Rendered text runs not drawn for this many frames are dropped; a screen that stays up keeps
// its texts, a typing animation does not pile up one texture per letter forever.
constexpr std::uint64_t kTextIdleFrames = 180;
// Past this size Trim runs on every frame and drops texts before they have gone idle, except those
// drawn in the current frame.
constexpr std::size_t kMaxTextEntries = 1024;

// Clamps before scaling, so values outside 0 to 1 saturate rather than wrap round in the 8-bit
// result. 0.5 gives 127.5, which rounds to 128.
Uint8 Channel(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// The tint stays on the texture after the draw, so each user of a cached texture sets its own
// before drawing.
void SetTint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
    SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

}  // namespace

// Keeps references to the textures and fonts, so both must outlive this object. The SDL renderer
// is borrowed too and is not destroyed here.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, FontLibrary& fonts)
    : renderer_(renderer), textures_(textures), fonts_(fonts), rasterizer_(fonts) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (white) {
        // The temporary surface can go as soon as its pixels are copied into the texture.
        SDL_FillRect(white, nullptr, 0xffffffffu);
        white_ = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_FreeSurface(white);
    }
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    // Blending is the resting state that the drawing methods count on; whoever switches it off for
    // an opaque fill must switch it back.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Must run while the SDL renderer still exists: destroying a renderer frees its textures, and
// destroying them again afterwards would touch freed memory.
SdlRenderer::~SdlRenderer() {
    for (auto& [id, texture] : texture_cache_) SDL_DestroyTexture(texture);
    for (auto& [key, entry] : text_cache_) SDL_DestroyTexture(entry.texture);
    if (white_) SDL_DestroyTexture(white_);
}

// Gives the SDL copy of a picture, uploading it the first time the id is drawn. Null means there
// is nothing to draw: the id has no surface, or the upload failed. A failed upload is not cached,
// so it is tried again the next time the id is drawn.
SDL_Texture* SdlRenderer::TextureFor(TextureId id) {
    if (id == kNoTexture) return white_;
    auto found = texture_cache_.find(id);
    // Looked up even when a copy is cached, because a missing surface is the sign that the picture
    // has been released.
    SDL_Surface* surface = textures_.Surface(id);
    if (found != texture_cache_.end()) {
        if (surface) return found->second;
        // Released since we copied it.
        SDL_DestroyTexture(found->second);
        texture_cache_.erase(found);
        return nullptr;
    }
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (!texture) {
        Log::Error(std::string("Texture upload failed: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    texture_cache_.emplace(id, texture);
    return texture;
}

void SdlRenderer::ApplyClip(const DrawList& list, std::int32_t clip, const Viewport& viewport) {
    // Runs of commands with the same clip skip the SDL call. Equal indexes mean equal rectangles
    // only within one list and viewport, so Draw resets the remembered index for each frame.
    if (clip == current_clip_) return;
    current_clip_ = clip;
    // A negative or out-of-range index clips to the game area alone; a valid one is cut to it, so
    // nothing drawn reaches the letterbox bars.
    Rect area = viewport.game_rect;
    if (clip >= 0 && static_cast<std::size_t>(clip) < list.Clips().size()) {
        area = area.Intersect(viewport.CanvasToOutput(list.Clips()[static_cast<std::size_t>(clip)]));
    }
    // Whole pixels that the clip covers at least half of, so neighbouring clips neither overlap
    // nor leave a gap.
    int x0 = static_cast<int>(std::lround(area.x));
    int y0 = static_cast<int>(std::lround(area.y));
    // The right and bottom edges are rounded themselves, not the width and height. A clip from
    // 10.4 to 20.6 becomes 10 to 21, and a neighbour starting at 20.6 starts at 21 as well.
    int x1 = static_cast<int>(std::lround(area.x + area.w));
    int y1 = static_cast<int>(std::lround(area.y + area.h));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    clip_rect_ = {static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                  static_cast<float>(rect.h)};
    if (rect.w == 0 || rect.h == 0) {
        // SDL treats an empty clip as "no clip"; keep it empty with a rect outside the output.
        rect = {-2, -2, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &rect);
}

// Picks one of three routes: a pixel-aligned fill or copy for an upright quad wholly inside the
// clip, a rotated copy for a textured one inside it, and two triangles for the rest.
void SdlRenderer::DrawQuad(const DrawCommand& command, const Viewport& viewport) {
    SDL_Texture* texture = TextureFor(command.texture);
    if (!texture || command.color.a <= 0 || command.rect.w <= 0 || command.rect.h <= 0) return;
    Rect out = viewport.CanvasToOutput(command.rect);
    // Texture coordinates in SDL's orientation (v down), clamped to the texture.
    float u0 = std::clamp(command.uv.x, 0.f, 1.f);
    float u1 = std::clamp(command.uv.x + command.uv.w, 0.f, 1.f);
    // The list's v grows upward, so the top edge of the quad comes from the larger v. With uv.y 0
    // and uv.h 0.25, v0 is 0.75 and v1 is 1: the last quarter of the texture's rows.
    float v0 = 1 - std::clamp(command.uv.y + command.uv.h, 0.f, 1.f);
    float v1 = 1 - std::clamp(command.uv.y, 0.f, 1.f);
    if (command.texture == kNoTexture) {
        u0 = v0 = 0;
        u1 = v1 = 1;
    }
    bool inside_clip = out.x >= clip_rect_.x && out.y >= clip_rect_.y &&
                       out.x + out.w <= clip_rect_.x + clip_rect_.w &&
                       out.y + out.h <= clip_rect_.y + clip_rect_.h;
    if (command.rotation == 0 && inside_clip) {
        // Edges on whole pixels, each rounded on its own: rects that meet in canvas units meet on
        // screen too (the software renderer truncates position and size apart, which opened
        // one-pixel seams between the parts of a sliced card or the bands of a gradient).
        float left = std::round(out.x);
        // A quad from 10.4 to 15.6 is drawn from 10 to 16, six pixels wide, and one that begins at
        // 15.6 starts at 16 with no gap.
        float top = std::round(out.y);
        // Something thinner than a pixel still shows as one.
        SDL_FRect dst{left, top, std::max(1.f, std::round(out.x + out.w) - left),
                      std::max(1.f, std::round(out.y + out.h) - top)};
        if (command.texture == kNoTexture) {
            SDL_SetRenderDrawColor(renderer_, Channel(command.color.r), Channel(command.color.g),
                                   Channel(command.color.b), Channel(command.color.a));
            // An opaque fill looks the same copied as blended, and copying is much cheaper for
            // the software renderer (a full-screen background is the usual case).
            bool opaque = Channel(command.color.a) == 255;
            if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_RenderFillRectF(renderer_, &dst);
            if (opaque) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
        SetTint(texture, command.color);
        if (u0 == 0 && v0 == 0 && u1 == 1 && v1 == 1) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
            return;
        }
        int tw = 0;
        int th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        // Both texel edges are rounded separately, as on screen, so adjacent slices share a
        // boundary. For a texture 10 texels wide, u from 0.25 to 0.75 gives edges 3 and 8, a
        // source 5 wide.
        SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
        src.w = static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x;
        src.h = static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y;
        if (src.w > 0 && src.h > 0) SDL_RenderCopyF(renderer_, texture, &src, &dst);
        return;
    }
    if (command.rotation != 0 && command.texture != kNoTexture && inside_clip) {
        SetTint(texture, command.color);
        SDL_FRect dst{out.x, out.y, out.w, out.h};
        int tw = 0;
        int th = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
        SDL_Rect src{static_cast<int>(std::lround(u0 * static_cast<float>(tw))),
                     static_cast<int>(std::lround(v0 * static_cast<float>(th))), 0, 0};
        // At least one texel is kept, so a very thin slice does not round to an empty source.
        src.w = std::max(1, static_cast<int>(std::lround(u1 * static_cast<float>(tw))) - src.x);
        src.h = std::max(1, static_cast<int>(std::lround(v1 * static_cast<float>(th))) - src.y);
        // SDL turns clockwise for positive angles while the list's rotation is counter-clockwise,
        // hence the minus. The null centre makes SDL pivot on the middle of dst.
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, -static_cast<double>(command.rotation), nullptr,
                          SDL_FLIP_NONE);
        return;
    }
    // Partly clipped or rotated plain quads go as two triangles: scaled blits of a clipped
    // rect round their source to whole texels and can lose thin or tiny textures entirely.
    float cx = out.x + out.w / 2;
    float cy = out.y + out.h / 2;
    // With y growing downward, the negated angle turns the quad counter-clockwise, matching the
    // copy route above. At rotation 90, the corner at (10, -5) from the centre moves to (-5, -10).
    float radians = -command.rotation * 3.14159265358979f / 180.f;
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    const float corners[4][2] = {
        {-out.w / 2, -out.h / 2}, {out.w / 2, -out.h / 2}, {out.w / 2, out.h / 2}, {-out.w / 2, out.h / 2}};
    const float uvs[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    SDL_Vertex vertices[4];
    SDL_Color color{Channel(command.color.r), Channel(command.color.g), Channel(command.color.b),
                    Channel(command.color.a)};
    for (int i = 0; i < 4; ++i) {
        float x = corners[i][0];
        float y = corners[i][1];
        vertices[i].position = {cx + x * cs - y * sn, cy + x * sn + y * cs};
        vertices[i].color = color;
        vertices[i].tex_coord = {uvs[i][0], uvs[i][1]};
    }
    // Two triangles that share the diagonal from the top-left to the bottom-right corner.
    static constexpr int kQuad[6] = {0, 1, 2, 2, 3, 0};
    // The vertices already carry the command's colour, so the texture's own tint is set to
    // neutral.
    if (command.texture != kNoTexture) SetTint(texture, Color::White());
    SDL_RenderGeometry(renderer_, command.texture == kNoTexture ? nullptr : texture, vertices, 4, kQuad, 6);
}

// Sends a triangle mesh with a colour for each vertex. A mesh without a texture is drawn in plain
// vertex colours, while one whose texture can't be had is skipped.
void SdlRenderer::DrawMesh(const DrawList& list, const DrawCommand& command, const Viewport& viewport) {
    SDL_Texture* texture = command.texture == kNoTexture ? nullptr : TextureFor(command.texture);
    if (command.texture != kNoTexture && !texture) return;
    const DrawVertex* vertices = list.MeshVertices(command);
    const std::uint32_t* indices = list.MeshIndices(command);
    // Clearing keeps the buffers' capacity, so later meshes can reuse the memory.
    mesh_xy_.clear();
    mesh_indices_.clear();
    std::vector<SDL_Color> colors;
    colors.reserve(command.count);
    for (std::uint32_t i = 0; i < command.count; ++i) {
        Vec2 p = viewport.CanvasToOutput(vertices[i].position);
        mesh_xy_.push_back(p.x);
        mesh_xy_.push_back(p.y);
        colors.push_back({Channel(vertices[i].color.r), Channel(vertices[i].color.g),
                          Channel(vertices[i].color.b), Channel(vertices[i].color.a)});
    }
    // Texture coordinates stored after the positions: SDL wants v growing downward.
    std::size_t uv_offset = mesh_xy_.size();
    for (std::uint32_t i = 0; i < command.count; ++i) {
        mesh_xy_.push_back(vertices[i].uv.x);
        mesh_xy_.push_back(1 - vertices[i].uv.y);
    }
    for (std::uint32_t i = 0; i < command.index_count; ++i)
        mesh_indices_.push_back(static_cast<int>(indices[i]));
    if (texture) SetTint(texture, Color::White());
    SDL_RenderGeometryRaw(renderer_, texture, mesh_xy_.data(), 2 * sizeof(float), colors.data(),
                          sizeof(SDL_Color), mesh_xy_.data() + uv_offset, 2 * sizeof(float),
                          static_cast<int>(command.count), mesh_indices_.data(),
                          static_cast<int>(mesh_indices_.size()), sizeof(int));
}

// Finds or renders the texture for a text run. The key holds whatever changes the rendered pixels;
// opacity is left out, so a fading text reuses one texture.
const SdlRenderer::TextEntry* SdlRenderer::TextFor(const DrawList& list, const DrawCommand& command,
                                                   float pixels_per_unit) {
    int pixel_size = std::max(1, static_cast<int>(std::lround(command.font_size * pixels_per_unit)));
    float scale = command.scale > 0 ? command.scale : 1;
    // The command's scale is applied when drawing, so it is divided out here. A box 300 wide with
    // scale 1.5 at 0.5 pixels per unit wraps at 100, and drawing enlarges that to 150, the box's
    // width on screen. Zero stands for no wrapping.
    int wrap = command.wrap
                   ? std::max(1, static_cast<int>(std::lround(command.rect.w / scale * pixels_per_unit)))
                   : 0;
    std::string_view text = list.Text(command);
    std::string_view font = list.Font(command);
    Color rgb = command.color;
    // Text is rendered opaque; DrawText applies the command's alpha through the tint.
    rgb.a = 1;
    key_.clear();
    key_.append(font).append("|").append(std::to_string(pixel_size)).append("|");
    key_.append(std::to_string(Channel(rgb.r)))
        .append(",")
        .append(std::to_string(Channel(rgb.g)))
        .append(",");
    key_.append(std::to_string(Channel(rgb.b))).append("|").append(std::to_string(wrap));
    key_.push_back(command.rich ? 'r' : 'p');
    key_.push_back(static_cast<char>('0' + static_cast<int>(command.h_align)));
    key_.append("|").append(text);
    auto found = text_cache_.find(key_);
    if (found != text_cache_.end()) {
        // Marks the entry as drawn in this frame, which keeps Trim from dropping it.
        found->second.last_used = frame_;
        return &found->second;
    }
    TextRasterRequest request;
    request.text = text;
    request.font = font;
    request.pixel_size = pixel_size;
    request.color = rgb;
    request.rich = command.rich;
    request.wrap_width = wrap;
    request.align = command.h_align;
    TextEntry entry;
    entry.last_used = frame_;
    if (SDL_Surface* surface = rasterizer_.Render(request)) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        entry.width = surface->w;
        entry.height = surface->h;
        SDL_FreeSurface(surface);
        if (entry.texture) {
            SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        }
    }
    // Texts that draw nothing are cached too, so they are not rasterised again every frame.
    return &text_cache_.emplace(key_, entry).first->second;
}

// Places the rendered text in its box by its real size, so text larger than the box spills over:
// past both edges when centred, past the opposite edge when aligned to one side.
void SdlRenderer::DrawText(const DrawList& list, const DrawCommand& command, const Viewport& viewport) {
    if (command.color.a <= 0 || command.scale <= 0) return;
    const TextEntry* entry = TextFor(list, command, viewport.ScaleFactor());
    if (!entry || !entry->texture) return;
    Rect box = viewport.CanvasToOutput(command.rect);
    float w = static_cast<float>(entry->width) * command.scale;
    float h = static_cast<float>(entry->height) * command.scale;
    float x = box.x;
    if (command.h_align == HorizontalAlign::Center) x = box.x + (box.w - w) / 2;
    if (command.h_align == HorizontalAlign::Right) x = box.x + box.w - w;
    float y = box.y;
    if (command.v_align == VerticalAlign::Middle) y = box.y + (box.h - h) / 2;
    if (command.v_align == VerticalAlign::Lower) y = box.y + box.h - h;
    // Unscaled text lands on whole pixels so glyphs stay sharp.
    if (command.scale == 1 && command.rotation == 0) {
        x = std::round(x);
        y = std::round(y);
    }
    SDL_FRect dst{x, y, w, h};
    // The colour is already in the pixels, so the tint is white and adds only the opacity.
    SetTint(entry->texture, {1, 1, 1, command.color.a});
    if (command.rotation == 0) {
        SDL_RenderCopyF(renderer_, entry->texture, nullptr, &dst);
    } else {
        // Rotate about the box centre, where the text's transform pivots in the common case.
        SDL_FPoint centre{box.x + box.w / 2 - x, box.y + box.h / 2 - y};
        SDL_RenderCopyExF(renderer_, entry->texture, nullptr, &dst, -static_cast<double>(command.rotation),
                          &centre, SDL_FLIP_NONE);
    }
}

void SdlRenderer::Draw(const DrawList& list, const Viewport& viewport, Color background, Color letterbox) {
    // Advanced before any drawing, so texts used in this frame carry the same number that Trim
    // compares with.
    ++frame_;
    fonts_.Trim();
    // A value outside the list's indexes, so that the first command sets its clip even if the last
    // frame ended on the same index.
    current_clip_ = -2;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(letterbox.r), Channel(letterbox.g), Channel(letterbox.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g), Channel(background.b),
                           255);
    SDL_FRect game{viewport.game_rect.x, viewport.game_rect.y, viewport.game_rect.w, viewport.game_rect.h};
    // The background replaces what the clear left instead of blending with it.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(renderer_, &game);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (const DrawCommand& command : list.Commands()) {
        ApplyClip(list, command.clip, viewport);
        switch (command.kind) {
            case DrawKind::Quad:
                DrawQuad(command, viewport);
                break;
            case DrawKind::Mesh:
                DrawMesh(list, command, viewport);
                break;
            case DrawKind::Text:
                DrawText(list, command, viewport);
                break;
        }
    }
    // Clears the clip so that the last command's area does not limit what is drawn with this
    // renderer afterwards.
    SDL_RenderSetClipRect(renderer_, nullptr);
    Trim();
}

// Sweeps both caches on every 60th frame, or at once when there are too many texts. A text last
// drawn in frame 100 survives the sweep at 240, being 140 frames old, and goes at 300.
void SdlRenderer::Trim() {
    if (frame_ % 60 != 0 && text_cache_.size() <= kMaxTextEntries) return;
    for (auto it = text_cache_.begin(); it != text_cache_.end();) {
        bool idle = frame_ - it->second.last_used > kTextIdleFrames;
        // The size is read again for each entry, so dropping stops once the limit is met. Texts of
        // the current frame are spared, even if they alone exceed it.
        bool over = text_cache_.size() > kMaxTextEntries && it->second.last_used != frame_;
        if (idle || over) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = text_cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texture_cache_.begin(); it != texture_cache_.end();) {
        // Catches pictures released but not drawn since, which TextureFor would not come across.
        if (!textures_.Surface(it->first)) {
            SDL_DestroyTexture(it->second);
            it = texture_cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the renderer's whole output, letterbox bars included, at its size in pixels. The caller
// must free the surface; null means that the size, the allocation or the read failed.
SDL_Surface* SdlRenderer::ReadPixels() {
    int w = 0;
    int h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface->pixels, surface->pitch) !=
        0) {
        Log::Error(std::string("Reading the frame failed: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace engine
