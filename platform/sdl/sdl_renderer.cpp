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
constexpr std::size_t kMaxTextEntries = 1024;
// Plain parts of pictures smaller than this (pixels) draw from the texture with the rest.
constexpr float kSplitPixels = 256;
// Rects whose plain part is remembered, at most.
constexpr std::size_t kMaxSplitEntries = 4096;
// Frames between two emptyings of a full atlas.
constexpr std::uint64_t kAtlasClearFrames = 60;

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

// Where a rendered text run of `width` x `height` pixels lands in output pixels: aligned in the
// command's box at its scale, unscaled and unturned text on whole pixels so glyphs stay sharp.
// Both drawing paths lay text out through it, so batched and unbatched frames agree.
SDL_FRect TextPlace(const DrawCommand& command, const Rect& box, int width, int height) {
    const float w = static_cast<float>(width) * command.scale;
    const float h = static_cast<float>(height) * command.scale;
    float x = box.x;
    if (command.h_align == HorizontalAlign::Center) x = box.x + (box.w - w) / 2;
    if (command.h_align == HorizontalAlign::Right) x = box.x + box.w - w;
    float y = box.y;
    if (command.v_align == VerticalAlign::Middle) y = box.y + (box.h - h) / 2;
    if (command.v_align == VerticalAlign::Lower) y = box.y + box.h - h;
    if (command.scale == 1 && command.rotation == 0) {
        x = std::round(x);
        y = std::round(y);
    }
    return {x, y, w, h};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SdlTextures& textures, FontLibrary& fonts)
    : renderer_(renderer), textures_(textures), fonts_(fonts), rasterizer_(fonts) {
    SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (white) {
        SDL_FillRect(white, nullptr, 0xffffffffu);
        white_ = SDL_CreateTextureFromSurface(renderer_, white);
        SDL_FreeSurface(white);
    }
    if (white_) SDL_SetTextureBlendMode(white_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0)
        SetBatching(true);
}

void SdlRenderer::SetBatching(bool on) {
    if (on == batching_) return;
    // Text runs are kept as pixels (batched) or as textures (not): render them again in the new way.
    for (auto& [key, entry] : text_cache_) FreeText(entry);
    text_cache_.clear();
    batching_ = on;
    if (on && !atlas_) {
        atlas_ = std::make_unique<TextureAtlas>(renderer_);
        text_atlas_ = std::make_unique<TextureAtlas>(renderer_, /*smooth=*/false);
        if (!atlas_->Ok() || !text_atlas_->Ok()) {
            atlas_.reset();
            text_atlas_.reset();
            batching_ = false;
        }
    }
}

void SdlRenderer::FreeText(TextEntry& entry) {
    if (entry.texture) SDL_DestroyTexture(entry.texture);
    if (entry.surface) SDL_FreeSurface(entry.surface);
    entry.texture = nullptr;
    entry.surface = nullptr;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, texture] : texture_cache_) SDL_DestroyTexture(texture);
    for (auto& [key, entry] : text_cache_) FreeText(entry);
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

PixelBox SdlRenderer::ClipBox(const DrawList& list, std::int32_t clip, const Viewport& viewport) const {
    Rect area = viewport.game_rect;
    if (clip >= 0 && static_cast<std::size_t>(clip) < list.Clips().size()) {
        area = area.Intersect(viewport.CanvasToOutput(list.Clips()[static_cast<std::size_t>(clip)]));
    }
    // Whole pixels that the clip covers at least half of, so neighbouring clips neither overlap
    // nor leave a gap.
    const float x0 = static_cast<float>(std::lround(area.x));
    const float y0 = static_cast<float>(std::lround(area.y));
    const float x1 = static_cast<float>(std::lround(area.x + area.w));
    const float y1 = static_cast<float>(std::lround(area.y + area.h));
    return {x0, y0, std::max(x0, x1), std::max(y0, y1)};
}

void SdlRenderer::ApplyClip(const DrawList& list, std::int32_t clip, const Viewport& viewport) {
    if (clip == current_clip_) return;
    current_clip_ = clip;
    const PixelBox box = ClipBox(list, clip, viewport);
    SDL_Rect rect{static_cast<int>(box.x0), static_cast<int>(box.y0), static_cast<int>(box.x1 - box.x0),
                  static_cast<int>(box.y1 - box.y0)};
    clip_rect_ = {box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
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

SdlRenderer::TextEntry* SdlRenderer::TextFor(const DrawList& list, const DrawCommand& command,
                                             float pixels_per_unit) {
    int pixel_size = std::max(1, static_cast<int>(std::lround(command.font_size * pixels_per_unit)));
    float scale = command.scale > 0 ? command.scale : 1;
    int wrap = command.wrap
                   ? std::max(1, static_cast<int>(std::lround(command.rect.w / scale * pixels_per_unit)))
                   : 0;
    std::string_view text = list.Text(command);
    std::string_view font = list.Font(command);
    Color rgb = command.color;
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
        entry.width = surface->w;
        entry.height = surface->h;
        if (batching_) {
            // Copied into the atlas when first drawn; a texture of its own only if it does not fit.
            entry.surface = surface;
        } else {
            entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            SDL_FreeSurface(surface);
            if (entry.texture) {
                SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
            }
        }
    }
    // Texts that draw nothing are cached too, so they are not rasterised again every frame.
    return &text_cache_.emplace(key_, entry).first->second;
}

void SdlRenderer::DrawText(const DrawList& list, const DrawCommand& command, const Viewport& viewport) {
    if (command.color.a <= 0 || command.scale <= 0) return;
    const TextEntry* entry = TextFor(list, command, viewport.ScaleFactor());
    if (!entry || !entry->texture) return;
    const Rect box = viewport.CanvasToOutput(command.rect);
    const SDL_FRect dst = TextPlace(command, box, entry->width, entry->height);
    const float x = dst.x;
    const float y = dst.y;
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

std::optional<TextureAtlas::Place> SdlRenderer::PlaceOf(TextureId id) {
    if (id == kNoTexture) return atlas_->White();
    SDL_Surface* surface = textures_.Surface(id);
    if (!surface) return std::nullopt;
    AtlasEntry& entry = atlas_entries_[id];
    if (entry.generation != atlas_->Generation()) {
        entry.generation = 0;
        if (auto place = atlas_->Add(surface)) {
            entry.place = *place;
            entry.generation = atlas_->Generation();
        }
    }
    if (entry.generation != 0) return entry.place;
    // Too large for the atlas, or no room left this frame: the texture's own copy.
    SDL_Texture* own = TextureFor(id);
    if (!own) return std::nullopt;
    return TextureAtlas::Place{own, 0, 0, 1, 1};
}

const PlainCore* SdlRenderer::CoreOf(TextureId id) {
    AtlasEntry& entry = atlas_entries_[id];
    if (!entry.core_known) {
        entry.core = FindPlainCore(textures_.Surface(id));
        entry.core_known = true;
    }
    return entry.core ? &*entry.core : nullptr;
}

std::optional<PixelBox> SdlRenderer::PlainPartOf(const PlainCore& core, const PixelBox& rect,
                                                const PixelBox& source, const PixelBox& clip) {
    PixelBox plain;
    float plain_area = 0;
    for (std::size_t i = 0; i < core.count; ++i) {
        const PixelBox part = PlainPart(rect, source, core.areas[i]).Intersect(clip);
        const float part_area = part.Empty() ? 0 : (part.x1 - part.x0) * (part.y1 - part.y0);
        if (part_area > plain_area) {
            plain = part;
            plain_area = part_area;
        }
    }
    // A software GL driver shades in blocks of 4 x 4 pixels, so the thin, short pieces a small
    // plain part leaves around it cost nearly as much texturing as the whole rect, and more
    // shapes: split only where the plain part is most of a rect of some size.
    const float rect_area = (rect.x1 - rect.x0) * (rect.y1 - rect.y0);
    if (plain_area < kSplitPixels || plain_area < rect_area / 2) return std::nullopt;
    return plain;
}

bool SdlRenderer::AddSplitAtCore(TextureId id, const BatchState& state, const PixelBox& rect,
                                 const UvRect& uv, const UvRect& picture_uv, Tint tint,
                                 const PixelBox& clip) {
    // Too small to hold a plain part worth splitting off (below): not looked at.
    if ((rect.x1 - rect.x0) * (rect.y1 - rect.y0) < kSplitPixels) return false;
    const PlainCore* core = CoreOf(id);
    const SDL_Surface* surface = textures_.Surface(id);
    if (!core || !surface) return false;
    const float w = static_cast<float>(surface->w);
    const float h = static_cast<float>(surface->h);
    const PixelBox source{picture_uv.u0 * w, picture_uv.v0 * h, picture_uv.u1 * w, picture_uv.v1 * h};
    // A screen draws the same rects frame after frame: their plain parts are looked for once.
    const SplitKey key{id, {rect.x0, rect.y0, rect.x1, rect.y1, source.x0, source.y0, source.x1, source.y1,
                            clip.x0, clip.y0, clip.x1, clip.y1}};
    auto found = split_cache_.find(key);
    if (found == split_cache_.end() && split_cache_.size() >= kMaxSplitEntries) {
        // Pictures that move draw new rects every frame: start again rather than pile them up.
        split_cache_.clear();
        found = split_cache_.end();
    }
    if (found == split_cache_.end())
        found = split_cache_.emplace(key, SplitEntry{PlainPartOf(*core, rect, source, clip), 0}).first;
    found->second.last_used = frame_;
    if (!found->second.plain) return false;
    const PixelBox& plain = *found->second.plain;
    const Tint fill = Tinted(core->color, tint);
    if (fill.a > 0) batcher_.AddRect(BatchState::Of(nullptr, fill.a == 255), plain, {}, fill, nullptr);
    // The rest of the rect around the plain part, each band cut from the whole rect so it samples
    // the texture exactly where the whole rect would.
    const PixelBox bands[4] = {{rect.x0, rect.y0, rect.x1, plain.y0},
                               {rect.x0, plain.y1, rect.x1, rect.y1},
                               {rect.x0, plain.y0, plain.x0, plain.y1},
                               {plain.x1, plain.y0, rect.x1, plain.y1}};
    for (const PixelBox& band : bands) {
        const PixelBox cut = band.Intersect(clip);
        if (!cut.Empty()) batcher_.AddRect(state, rect, uv, tint, &cut);
    }
    return true;
}

std::optional<TextureAtlas::Place> SdlRenderer::PlaceOf(TextEntry& entry, bool sharp) {
    if (!entry.surface && !entry.texture) return std::nullopt;
    if (sharp && entry.surface) {
        if (entry.sharp_generation != text_atlas_->Generation()) {
            entry.sharp_generation = 0;
            if (auto place = text_atlas_->Add(entry.surface, /*trim=*/true)) {
                entry.sharp_place = *place;
                entry.sharp_generation = text_atlas_->Generation();
            }
        }
        if (entry.sharp_generation != 0) return entry.sharp_place;
    }
    if (entry.surface && entry.generation != atlas_->Generation()) {
        entry.generation = 0;
        if (auto place = atlas_->Add(entry.surface)) {
            entry.place = *place;
            entry.generation = atlas_->Generation();
        }
    }
    if (entry.generation != 0) return entry.place;
    if (!entry.texture && entry.surface) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, entry.surface);
        if (!entry.texture) return std::nullopt;
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    }
    return TextureAtlas::Place{entry.texture, 0, 0, 1, 1};
}

void SdlRenderer::AddCorners(const BatchState& state, const float (&xy)[4][2], const float (&uv)[4][2],
                             Color color, const PixelBox& clip) {
    const Tint tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    BatchVertex corners[4];
    for (int i = 0; i < 4; ++i) corners[i] = {xy[i][0], xy[i][1], tint, uv[i][0], uv[i][1]};
    static constexpr int kQuad[6] = {0, 1, 2, 2, 3, 0};
    batcher_.AddTriangles(state, corners, kQuad, &clip);
}

void SdlRenderer::Submit() {
    batcher_.Build();
    // What SDL holds now: no scissor (Draw lifted it) and blended plain fills.
    bool scissored = false;
    PixelBox scissor;
    bool fills_replace = false;
    for (const DrawBatcher::Batch& batch : batcher_.Batches()) {
        const BatchState& state = batch.state;
        if (state.scissored != scissored || state.scissor != scissor) {
            if (state.scissored) {
                const SDL_Rect rect{static_cast<int>(state.scissor.x0), static_cast<int>(state.scissor.y0),
                                    static_cast<int>(state.scissor.x1 - state.scissor.x0),
                                    static_cast<int>(state.scissor.y1 - state.scissor.y0)};
                SDL_RenderSetClipRect(renderer_, &rect);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            scissored = state.scissored;
            scissor = state.scissor;
            ++state_changes_;
        }
        if (state.texture) {
            // Vertex colours tint; the texture's own modulation stays neutral.
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            Uint8 a = 0;
            SDL_GetTextureColorMod(state.texture, &r, &g, &b);
            SDL_GetTextureAlphaMod(state.texture, &a);
            if (r != 255 || g != 255 || b != 255 || a != 255) {
                SDL_SetTextureColorMod(state.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(state.texture, 255);
                ++state_changes_;
            }
        } else if (state.opaque != fills_replace) {
            SDL_SetRenderDrawBlendMode(renderer_, state.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            fills_replace = state.opaque;
            ++state_changes_;
        }
        const BatchVertex* vertices = batch.vertices.data();
        SDL_RenderGeometryRaw(renderer_, state.texture, &vertices->x, sizeof(BatchVertex),
                              reinterpret_cast<const SDL_Color*>(&vertices->color), sizeof(BatchVertex),
                              &vertices->u, sizeof(BatchVertex), static_cast<int>(batch.vertices.size()),
                              batch.indices.data(), static_cast<int>(batch.indices.size()), sizeof(int));
        ++draw_calls_;
    }
    if (fills_replace) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (scissored) SDL_RenderSetClipRect(renderer_, nullptr);
}

namespace {

// The corners of an output rect turned `degrees` counter-clockwise about `pivot` (clockwise from
// the top-left); unturned and snapped, edges on whole pixels as the unbatched path puts them.
void Corners(const Rect& out, float degrees, float pivot_x, float pivot_y, bool snap, float (&xy)[4][2]) {
    if (degrees == 0 && snap) {
        const float left = std::round(out.x);
        const float top = std::round(out.y);
        const float right = left + std::max(1.f, std::round(out.x + out.w) - left);
        const float bottom = top + std::max(1.f, std::round(out.y + out.h) - top);
        const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
        for (int i = 0; i < 4; ++i) {
            xy[i][0] = corners[i][0];
            xy[i][1] = corners[i][1];
        }
        return;
    }
    const float radians = -degrees * 3.14159265358979f / 180.f;
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    const float corners[4][2] = {
        {out.x, out.y}, {out.x + out.w, out.y}, {out.x + out.w, out.y + out.h}, {out.x, out.y + out.h}};
    for (int i = 0; i < 4; ++i) {
        const float x = corners[i][0] - pivot_x;
        const float y = corners[i][1] - pivot_y;
        xy[i][0] = pivot_x + x * cs - y * sn;
        xy[i][1] = pivot_y + x * sn + y * cs;
    }
}

}  // namespace

void SdlRenderer::DrawQuadBatched(const DrawCommand& command, const Viewport& viewport,
                                  const PixelBox& clip) {
    if (command.color.a <= 0 || command.rect.w <= 0 || command.rect.h <= 0) return;
    std::optional<TextureAtlas::Place> place =
        command.texture == kNoTexture ? TextureAtlas::Place{nullptr, 0, 0, 0, 0} : PlaceOf(command.texture);
    if (!place) return;
    const Rect out = viewport.CanvasToOutput(command.rect);
    // The command's part of the picture (v up, clamped), then where that lies in the place.
    float u0 = std::clamp(command.uv.x, 0.f, 1.f);
    float u1 = std::clamp(command.uv.x + command.uv.w, 0.f, 1.f);
    float v0 = 1 - std::clamp(command.uv.y + command.uv.h, 0.f, 1.f);
    float v1 = 1 - std::clamp(command.uv.y, 0.f, 1.f);
    if (command.texture == kNoTexture) u0 = v0 = 0, u1 = v1 = 1;
    const float pu0 = place->u0 + u0 * (place->u1 - place->u0);
    const float pu1 = place->u0 + u1 * (place->u1 - place->u0);
    const float pv0 = place->v0 + v0 * (place->v1 - place->v0);
    const float pv1 = place->v0 + v1 * (place->v1 - place->v0);
    // Plain fills go without a texture, and opaque ones unblended: per pixel, a software driver
    // fills untextured and unblended far faster.
    const BatchState state =
        BatchState::Of(place->texture, place->texture == nullptr && Channel(command.color.a) == 255);
    float xy[4][2];
    Corners(out, command.rotation, out.x + out.w / 2, out.y + out.h / 2, /*snap=*/true, xy);
    if (command.rotation == 0) {
        const PixelBox rect{xy[0][0], xy[0][1], xy[2][0], xy[2][1]};
        const Tint tint{Channel(command.color.r), Channel(command.color.g), Channel(command.color.b),
                        Channel(command.color.a)};
        if (command.texture != kNoTexture &&
            AddSplitAtCore(command.texture, state, rect, {pu0, pv0, pu1, pv1}, {u0, v0, u1, v1}, tint,
                           clip)) {
            return;
        }
        batcher_.AddRect(state, rect, {pu0, pv0, pu1, pv1}, tint, &clip);
        return;
    }
    const float uv[4][2] = {{pu0, pv0}, {pu1, pv0}, {pu1, pv1}, {pu0, pv1}};
    AddCorners(state, xy, uv, command.color, clip);
}

void SdlRenderer::DrawTextBatched(const DrawList& list, const DrawCommand& command, const Viewport& viewport,
                                  const PixelBox& clip) {
    if (command.color.a <= 0 || command.scale <= 0) return;
    TextEntry* found = TextFor(list, command, viewport.ScaleFactor());
    if (!found) return;
    TextEntry& entry = *found;
    // Unscaled, unturned text lands on whole pixels (below) and draws at its own size.
    const bool sharp = command.scale == 1 && command.rotation == 0;
    const std::optional<TextureAtlas::Place> place = PlaceOf(entry, sharp);
    if (!place || place->clear) return;
    // Laid out as the unbatched path lays it out.
    const Rect box = viewport.CanvasToOutput(command.rect);
    const SDL_FRect placed = TextPlace(command, box, entry.width, entry.height);
    const float x = placed.x;
    const float y = placed.y;
    const float w = placed.w;
    const float h = placed.h;
    const BatchState state = BatchState::Of(place->texture, false);
    if (command.rotation == 0) {
        // Whole pixels were chosen above for unscaled text; a scaled one keeps its fractions. The
        // clear rows and columns the text atlas left out of the run draw nothing.
        const float s = command.scale;
        const PixelBox rect{x + static_cast<float>(place->left) * s, y + static_cast<float>(place->top) * s,
                            x + w - static_cast<float>(place->right) * s,
                            y + h - static_cast<float>(place->bottom) * s};
        batcher_.AddRect(state, rect, {place->u0, place->v0, place->u1, place->v1},
                         {255, 255, 255, Channel(command.color.a)}, &clip);
        return;
    }
    float xy[4][2];
    Corners({x, y, w, h}, command.rotation, box.x + box.w / 2, box.y + box.h / 2, /*snap=*/false, xy);
    const float uv[4][2] = {
        {place->u0, place->v0}, {place->u1, place->v0}, {place->u1, place->v1}, {place->u0, place->v1}};
    AddCorners(state, xy, uv, {1, 1, 1, command.color.a}, clip);
}

void SdlRenderer::DrawMeshBatched(const DrawList& list, const DrawCommand& command, const Viewport& viewport,
                                  const PixelBox& clip) {
    SDL_Texture* texture = command.texture == kNoTexture ? nullptr : TextureFor(command.texture);
    if (command.texture != kNoTexture && !texture) return;
    const DrawVertex* vertices = list.MeshVertices(command);
    const std::uint32_t* indices = list.MeshIndices(command);
    mesh_vertices_.clear();
    mesh_batch_indices_.clear();
    for (std::uint32_t i = 0; i < command.count; ++i) {
        const Vec2 p = viewport.CanvasToOutput(vertices[i].position);
        const Color& c = vertices[i].color;
        // SDL wants v growing downward.
        mesh_vertices_.push_back({p.x,
                                  p.y,
                                  {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)},
                                  vertices[i].uv.x,
                                  1 - vertices[i].uv.y});
    }
    for (std::uint32_t i = 0; i < command.index_count; ++i)
        mesh_batch_indices_.push_back(static_cast<int>(std::min<std::uint32_t>(indices[i], 0x7fffffff)));
    // Blended, as the unbatched path draws meshes.
    batcher_.AddTriangles(BatchState::Of(texture, false), mesh_vertices_, mesh_batch_indices_, &clip);
}

bool SdlRenderer::OpensWithOpaqueBackground(const DrawList& list) {
    // Opaque, unclipped, unturned plain fills across the whole canvas width, stacked without a
    // gap from the bottom edge to the top (a gradient's bands, or one fill).
    const Vec2 canvas = list.CanvasSize();
    float covered = 0;
    for (const DrawCommand& command : list.Commands()) {
        const bool band = command.kind == DrawKind::Quad && command.texture == kNoTexture &&
                          command.clip < 0 && command.rotation == 0 && Channel(command.color.a) == 255 &&
                          command.rect.x <= 0 && command.rect.x + command.rect.w >= canvas.x;
        if (!band || command.rect.y > covered) return false;
        covered = std::max(covered, command.rect.y + command.rect.h);
        if (covered >= canvas.y) return true;
    }
    return false;
}

void SdlRenderer::Draw(const DrawList& list, const Viewport& viewport, Color background, Color letterbox) {
    ++frame_;
    fonts_.Trim();
    current_clip_ = -2;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Channel(letterbox.r), Channel(letterbox.g), Channel(letterbox.b), 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, Channel(background.r), Channel(background.g), Channel(background.b),
                           255);
    SDL_FRect game{viewport.game_rect.x, viewport.game_rect.y, viewport.game_rect.w, viewport.game_rect.h};
    // A screen that paints its own opaque background first needs none under it: per pixel, a
    // software driver's fill of the whole game area costs more than the reference's whole frame.
    if (!batching_ || !OpensWithOpaqueBackground(list)) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_RenderFillRectF(renderer_, &game);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    draw_calls_ = 2;
    // An atlas that filled up starts empty, and what this frame draws goes in again; at most once
    // in kAtlasClearFrames drawn frames, so a screen with more small pictures than it holds draws
    // the rest from textures of their own instead of copying every picture in again each frame.
    if (batching_ && atlas_->Full() && frame_ - atlas_cleared_ >= kAtlasClearFrames) {
        atlas_->Clear();
        atlas_cleared_ = frame_;
    }
    if (batching_ && text_atlas_->Full() && frame_ - text_atlas_cleared_ >= kAtlasClearFrames) {
        text_atlas_->Clear();
        text_atlas_cleared_ = frame_;
    }
    if (batching_) {
        // Every shape is gathered first and handed over at the end: the atlas takes this frame's
        // new pictures before any call draws from it.
        batcher_.Clear();
        state_changes_ = 0;
        std::int32_t clip_of = -2;
        PixelBox clip;
        for (const DrawCommand& command : list.Commands()) {
            if (command.clip != clip_of) {
                clip_of = command.clip;
                clip = ClipBox(list, command.clip, viewport);
            }
            switch (command.kind) {
                case DrawKind::Quad:
                    DrawQuadBatched(command, viewport, clip);
                    break;
                case DrawKind::Mesh:
                    DrawMeshBatched(list, command, viewport, clip);
                    break;
                case DrawKind::Text:
                    DrawTextBatched(list, command, viewport, clip);
                    break;
            }
        }
        Submit();
        Trim();
        return;
    }
    for (const DrawCommand& command : list.Commands()) {
        if (command.clip != current_clip_) ApplyClip(list, command.clip, viewport);
        ++draw_calls_;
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
    SDL_RenderSetClipRect(renderer_, nullptr);
    Trim();
}

void SdlRenderer::Trim() {
    if (frame_ % 60 != 0 && text_cache_.size() <= kMaxTextEntries) return;
    for (auto it = text_cache_.begin(); it != text_cache_.end();) {
        bool idle = frame_ - it->second.last_used > kTextIdleFrames;
        bool over = text_cache_.size() > kMaxTextEntries && it->second.last_used != frame_;
        if (idle || over) {
            FreeText(it->second);
            it = text_cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = split_cache_.begin(); it != split_cache_.end();) {
        if (frame_ - it->second.last_used > kTextIdleFrames || !textures_.Surface(it->first.id)) {
            it = split_cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = atlas_entries_.begin(); it != atlas_entries_.end();) {
        if (!textures_.Surface(it->first)) {
            it = atlas_entries_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texture_cache_.begin(); it != texture_cache_.end();) {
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
