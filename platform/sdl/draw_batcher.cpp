#include "platform/sdl/draw_batcher.h"

#include <algorithm>
#include <cmath>

namespace engine {

PixelBox PixelBox::Intersect(const PixelBox& other) const {
    return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
}

PixelBox PixelBox::Union(const PixelBox& other) const {
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

void CutAway(std::vector<PixelBox>& pieces, const PixelBox& hole) {
    const std::size_t given = pieces.size();
    for (std::size_t i = 0; i < given; ++i) {
        const PixelBox piece = pieces[i];
        if (!piece.Overlaps(hole)) continue;
        const float y0 = std::max(piece.y0, hole.y0);
        const float y1 = std::min(piece.y1, hole.y1);
        const PixelBox bands[4] = {{piece.x0, piece.y0, piece.x1, hole.y0},
                                   {piece.x0, hole.y1, piece.x1, piece.y1},
                                   {piece.x0, y0, hole.x0, y1},
                                   {hole.x1, y0, piece.x1, y1}};
        pieces[i] = {};
        for (const PixelBox& band : bands) {
            const PixelBox kept = band.Intersect(piece);
            if (!kept.Empty()) pieces.push_back(kept);
        }
    }
    std::erase_if(pieces, [](const PixelBox& piece) { return piece.Empty(); });
}

namespace {

bool WholePixels(const PixelBox& box) {
    return std::floor(box.x0) == box.x0 && std::floor(box.y0) == box.y0 && std::floor(box.x1) == box.x1 &&
           std::floor(box.y1) == box.y1;
}

}  // namespace

void CellMask::Span(const PixelBox& box, int& column0, int& column1, int& row0, int& row1) {
    const auto cell = [](float v) {
        return std::clamp(static_cast<int>(std::floor(v / kCell)), 0, kCells - 1);
    };
    column0 = cell(box.x0);
    column1 = cell(box.x1);
    row0 = cell(box.y0);
    row1 = cell(box.y1);
}

std::uint64_t CellMask::Columns(const PixelBox& box, int& row0, int& row1) {
    int column0 = 0;
    int column1 = 0;
    Span(box, column0, column1, row0, row1);
    return (~std::uint64_t{0} >> (63 - (column1 - column0))) << column0;
}

void CellMask::Add(const PixelBox& box) {
    int row0 = 0;
    int row1 = 0;
    const std::uint64_t columns = Columns(box, row0, row1);
    for (int row = row0; row <= row1; ++row) rows_[static_cast<std::size_t>(row)] |= columns;
}

bool CellMask::Touches(const PixelBox& box) const {
    int row0 = 0;
    int row1 = 0;
    const std::uint64_t columns = Columns(box, row0, row1);
    for (int row = row0; row <= row1; ++row) {
        if (rows_[static_cast<std::size_t>(row)] & columns) return true;
    }
    return false;
}

void DrawBatcher::Clear() {
    for (std::size_t i = 0; i < used_; ++i) {
        batches_[i].vertices.clear();
        batches_[i].indices.clear();
        batches_[i].boxes.clear();
        batches_[i].cells.Clear();
    }
    if (!covers_.empty()) std::fill(last_cover_.begin(), last_cover_.end(), 0);
    used_ = 0;
    shapes_.clear();
    vertex_pool_.clear();
    index_pool_.clear();
    covers_.clear();
    drawn_ = 0;
    hidden_ = 0;
    cut_ = 0;
}

void DrawBatcher::AddRect(BatchState state, const PixelBox& rect, const UvRect& uv, Tint color,
                          const PixelBox* clip) {
    if (rect.Empty()) return;
    const PixelBox box = clip ? rect.Intersect(*clip) : rect;
    if (box.Empty()) return;
    state.scissored = false;
    state.scissor = {};
    Shape shape;
    shape.state = state;
    shape.box = box;
    shape.rect = true;
    shape.whole = rect;
    shape.uv = uv;
    shape.color = color;
    // An opaque fill on whole pixels replaces every pixel under it: what it covers need not draw.
    if (!state.texture && state.opaque && color.a == 255 && WholePixels(box) &&
        (box.x1 - box.x0) * (box.y1 - box.y0) >= kMinCover) {
        covers_.push_back(shapes_.size());
        int column0 = 0;
        int column1 = 0;
        int row0 = 0;
        int row1 = 0;
        CellMask::Span(box, column0, column1, row0, row1);
        for (int row = row0; row <= row1; ++row) {
            for (int column = column0; column <= column1; ++column)
                last_cover_[static_cast<std::size_t>(row * CellMask::kCells + column)] = shapes_.size() + 1;
        }
    }
    shapes_.push_back(shape);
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
    Shape shape;
    shape.state = state;
    shape.box = box;
    shape.first = vertex_pool_.size();
    shape.count = vertices.size();
    shape.index_first = index_pool_.size();
    shape.index_count = count;
    vertex_pool_.insert(vertex_pool_.end(), vertices.begin(), vertices.end());
    index_pool_.insert(index_pool_.end(), indices.begin(),
                       indices.begin() + static_cast<std::ptrdiff_t>(count));
    shapes_.push_back(shape);
}

bool DrawBatcher::Uncovered(std::size_t index, Shape& shape) {
    PixelBox& box = shape.box;
    {
        int column0 = 0;
        int column1 = 0;
        int row0 = 0;
        int row1 = 0;
        CellMask::Span(box, column0, column1, row0, row1);
        std::size_t last = 0;
        for (int row = row0; row <= row1; ++row) {
            for (int column = column0; column <= column1; ++column)
                last = std::max(last, last_cover_[static_cast<std::size_t>(row * CellMask::kCells + column)]);
        }
        if (last <= index + 1) {
            pieces_.assign(1, box);
            return true;
        }
    }
    // The later covers that reach the shape at all; cuts only make it smaller.
    candidates_.clear();
    for (auto it = std::upper_bound(covers_.begin(), covers_.end(), index); it != covers_.end(); ++it) {
        const PixelBox& cover = shapes_[*it].box;
        if (!cover.Overlaps(box)) continue;
        if (cover.Contains(box)) return false;
        candidates_.push_back(*it);
    }
    // Only rects are cut (a turned shape's bounds are not its pixels), first where a cover spans
    // them across, so what is left stays one rect. A cut can bring the shape's edge to a cover it
    // did not reach before: go again until none cuts.
    if (!shape.rect) {
        pieces_.assign(1, box);
        return true;
    }
    for (bool cut = !candidates_.empty(); cut;) {
        cut = false;
        for (std::size_t k : candidates_) {
            const PixelBox& cover = shapes_[k].box;
            if (!cover.Overlaps(box)) continue;
            if (cover.Contains(box)) return false;
            if (cover.x0 <= box.x0 && cover.x1 >= box.x1) {
                if (cover.y0 <= box.y0) {
                    box.y0 = cover.y1;
                    cut = true;
                } else if (cover.y1 >= box.y1) {
                    box.y1 = cover.y0;
                    cut = true;
                }
            } else if (cover.y0 <= box.y0 && cover.y1 >= box.y1) {
                if (cover.x0 <= box.x0) {
                    box.x0 = cover.x1;
                    cut = true;
                } else if (cover.x1 >= box.x1) {
                    box.x1 = cover.x0;
                    cut = true;
                }
            }
        }
    }
    if (box.Empty()) return false;
    // A cover inside the rect, or across one corner, hides a hole in it: the rect draws as the
    // pieces around the hole (a button's lip under its face, the background under a panel).
    // Only holes worth a cover each, and a bounded number of pieces.
    pieces_.assign(1, box);
    for (std::size_t k : candidates_) {
        const PixelBox& cover = shapes_[k].box;
        bool worth = false;
        for (const PixelBox& piece : pieces_) {
            const PixelBox hidden = piece.Intersect(cover);
            if (!hidden.Empty() && (hidden.x1 - hidden.x0) * (hidden.y1 - hidden.y0) >= kMinCover) worth = true;
        }
        if (!worth || pieces_.size() + 3 > kMaxPieces) continue;
        CutAway(pieces_, cover);
        if (pieces_.empty()) return false;
    }
    return true;
}

DrawBatcher::Batch& DrawBatcher::BatchFor(const BatchState& state, const PixelBox& box) {
    // The earliest batch of the state that the shape can reach: it may join a batch (drawing after
    // its shapes) but pass one only if it shares no pixel with any of that batch's shapes. The
    // earliest, not the latest, so that a run of buttons (shadow, plain disc, glyph over it) goes as
    // one batch of each, not three a button.
    const std::size_t stop = used_ > kLookBack ? used_ - kLookBack : 0;
    Batch* earliest = nullptr;
    std::size_t budget = kScanBudget;
    for (std::size_t i = used_; i > stop; --i) {
        Batch& batch = batches_[i - 1];
        if (batch.state == state) earliest = &batch;
        if (!batch.bounds.Overlaps(box) || !batch.cells.Touches(box)) continue;
        // Past the budget the shape stops where it is, as if it overlapped: a screen of thousands
        // of shapes costs a bounded look per shape, at worst a few more calls.
        if (batch.boxes.size() > budget) break;
        budget -= batch.boxes.size();
        if (std::any_of(batch.boxes.begin(), batch.boxes.end(),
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

void DrawBatcher::Build() {
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        Shape shape = shapes_[i];
        const PixelBox given = shape.box;
        if (!Uncovered(i, shape)) {
            ++hidden_;
            continue;
        }
        if (shape.box != given || pieces_.size() != 1) ++cut_;
        // Uncovered leaves a rect as one or more pieces; anything else is one piece, its box.
        for (const PixelBox& box : pieces_) {
            Batch& batch = BatchFor(shape.state, box);
            const int first = static_cast<int>(batch.vertices.size());
            if (shape.rect) {
                // The texture coordinates follow the edges that moved, in proportion (they vary
                // linearly across the rect, so every pixel left inside samples where it did).
                const PixelBox& whole = shape.whole;
                const UvRect& uv = shape.uv;
                const float du = (uv.u1 - uv.u0) / (whole.x1 - whole.x0);
                const float dv = (uv.v1 - uv.v0) / (whole.y1 - whole.y0);
                UvRect cut = uv;
                if (box.x0 != whole.x0) cut.u0 = uv.u0 + du * (box.x0 - whole.x0);
                if (box.x1 != whole.x1) cut.u1 = uv.u0 + du * (box.x1 - whole.x0);
                if (box.y0 != whole.y0) cut.v0 = uv.v0 + dv * (box.y0 - whole.y0);
                if (box.y1 != whole.y1) cut.v1 = uv.v0 + dv * (box.y1 - whole.y0);
                batch.vertices.push_back({box.x0, box.y0, shape.color, cut.u0, cut.v0});
                batch.vertices.push_back({box.x1, box.y0, shape.color, cut.u1, cut.v0});
                batch.vertices.push_back({box.x1, box.y1, shape.color, cut.u1, cut.v1});
                batch.vertices.push_back({box.x0, box.y1, shape.color, cut.u0, cut.v1});
                for (int corner : {0, 1, 2, 2, 3, 0}) batch.indices.push_back(first + corner);
            } else {
                const auto from = vertex_pool_.begin() + static_cast<std::ptrdiff_t>(shape.first);
                batch.vertices.insert(batch.vertices.end(), from,
                                      from + static_cast<std::ptrdiff_t>(shape.count));
                for (std::size_t k = 0; k < shape.index_count; ++k)
                    batch.indices.push_back(first + index_pool_[shape.index_first + k]);
            }
            batch.bounds = batch.boxes.empty() ? box : batch.bounds.Union(box);
            batch.boxes.push_back(box);
            batch.cells.Add(box);
        }
        ++drawn_;
    }
}

}  // namespace engine
