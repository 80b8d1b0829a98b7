#include "platform/sdl/draw_batcher.h"

#include <algorithm>

namespace engine {

PixelBox PixelBox::Intersect(const PixelBox& other) const {
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

PixelBox PixelBox::Union(const PixelBox& other) const {
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

void DrawBatcher::Clear() {
    for (std::size_t i = 0; i < used_; ++i) {
        batches_[i].vertices.clear();
        batches_[i].indices.clear();
        batches_[i].boxes.clear();
    }
    used_ = 0;
    shapes_ = 0;
}

DrawBatcher::Batch& DrawBatcher::BatchFor(const BatchState& state, const PixelBox& box) {
    // The earliest batch of the state that the shape can reach: it may join a batch (drawing after
    // its shapes) but pass one only if it shares no pixel with any of that batch's shapes. The
    // earliest, not the latest, so that a run of buttons (shadow, plain disc, glyph over it) goes as
    // one batch of each, not three a button.
    const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    Batch* earliest = nullptr;
    for (std::size_t i = used_; i > stop; --i) {
        Batch& batch = batches_[i - 1];
        if (batch.state == state) earliest = &batch;
        if (batch.bounds.Overlaps(box) &&
            std::any_of(batch.boxes.begin(), batch.boxes.end(),
                        [&box](const PixelBox& drawn) { return drawn.Overlaps(box); })) {
            break;
        }
    }
    if (earliest) return *earliest;
    if (used_ == batches_.size()) batches_.emplace_back();
    Batch& batch = batches_[used_++];
    batch.state = state;
    return batch;
}

void DrawBatcher::AddRect(BatchState state, const PixelBox& rect, const UvRect& uv, Tint color,
                          const PixelBox* clip) {
    PixelBox box = rect;
    UvRect cut = uv;
    if (clip) {
        box = rect.Intersect(*clip);
        if (box.Empty()) return;
        // The texture coordinates follow the edges that moved, in proportion (they vary linearly
        // across the rect, so every pixel left inside samples where it did).
        const float du = (uv.u1 - uv.u0) / (rect.x1 - rect.x0);
        const float dv = (uv.v1 - uv.v0) / (rect.y1 - rect.y0);
        if (box.x0 != rect.x0) cut.u0 = uv.u0 + du * (box.x0 - rect.x0);
        if (box.x1 != rect.x1) cut.u1 = uv.u0 + du * (box.x1 - rect.x0);
        if (box.y0 != rect.y0) cut.v0 = uv.v0 + dv * (box.y0 - rect.y0);
        if (box.y1 != rect.y1) cut.v1 = uv.v0 + dv * (box.y1 - rect.y0);
    }
    if (box.Empty()) return;
    state.scissored = false;
    state.scissor = {};
    Batch& batch = BatchFor(state, box);
    const int first = static_cast<int>(batch.vertices.size());
    batch.vertices.push_back({box.x0, box.y0, color, cut.u0, cut.v0});
    batch.vertices.push_back({box.x1, box.y0, color, cut.u1, cut.v0});
    batch.vertices.push_back({box.x1, box.y1, color, cut.u1, cut.v1});
    batch.vertices.push_back({box.x0, box.y1, color, cut.u0, cut.v1});
    for (int corner : {0, 1, 2, 2, 3, 0}) batch.indices.push_back(first + corner);
    batch.bounds = batch.boxes.empty() ? box : batch.bounds.Union(box);
    batch.boxes.push_back(box);
    ++shapes_;
}

void DrawBatcher::AddTriangles(BatchState state, std::span<const BatchVertex> vertices,
                               std::span<const int> indices, const PixelBox* clip) {
    const std::size_t count = indices.size() - indices.size() % 3;
    if (vertices.empty() || count == 0) return;
    // One index out of range would make SDL refuse the whole batch: such a shape is left out.
    const int limit = static_cast<int>(vertices.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (indices[i] < 0 || indices[i] >= limit) return;
    }
    PixelBox box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y};
    for (const BatchVertex& vertex : vertices) {
        box = box.Union({vertex.x, vertex.y, vertex.x, vertex.y});
    }
    state.scissored = false;
    state.scissor = {};
    if (clip) {
        const PixelBox visible = box.Intersect(*clip);
        if (visible.Empty()) return;
        if (!clip->Contains(box)) {
            state.scissored = true;
            state.scissor = *clip;
        }
        box = visible;
    }
    if (box.Empty()) return;
    Batch& batch = BatchFor(state, box);
    const int first = static_cast<int>(batch.vertices.size());
    batch.vertices.insert(batch.vertices.end(), vertices.begin(), vertices.end());
    for (std::size_t i = 0; i < count; ++i) batch.indices.push_back(first + indices[i]);
    batch.bounds = batch.boxes.empty() ? box : batch.bounds.Union(box);
    batch.boxes.push_back(box);
    ++shapes_;
}

}  // namespace engine
