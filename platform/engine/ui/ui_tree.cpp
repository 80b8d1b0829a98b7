/*
 * Flattens the object trees under a world's root canvases into a sequence of graphics in draw
 * order. WalkGraphics takes the sorted canvases from RootCanvases and starts a depth-first Walk at
 * each one, passing matrix, rect, alpha and clip down from parent to child. The rect and matrix of
 * a child come from the two Local...In helpers, fed with the parent's rect. Component checks go
 * through Classify, whose per-thread cache is the only state kept between calls.
 */
#include "platform/engine/ui/ui_tree.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/world.h"

namespace engine {

std::uint8_t Classify(const Component& component) {
    // Asked for every component of every walk of every frame, so the answer per type is kept in
    // a small direct-mapped table: a plain array needs no hashing and no guard on thread-local
    // access. Two types sharing a slot only cost the casts again; the answer never changes.
    struct Slot {
        // Thread-local storage starts zeroed, so an unused slot holds null here and can't match a
        // real type's address.
        const std::type_info* type;
        std::uint8_t kind;
    };
    constexpr std::size_t kSlots = 256;
    thread_local Slot kinds[kSlots];
    const std::type_info* type = &typeid(component);
    // The shift drops low address bits that alignment leaves equal. Type records 256 * 8 = 2048
    // bytes apart share a slot, which is why the stored pointer is compared before the kind is
    // used.
    Slot& slot = kinds[(reinterpret_cast<std::uintptr_t>(type) >> 3) % kSlots];
    if (slot.type == type) return slot.kind;
    // The bits combine: a type deriving from both Graphic and LayoutController yields 1 | 16 = 17.
    std::uint8_t kind = 0;
    if (dynamic_cast<const Graphic*>(&component)) kind |= kGraphic;
    if (dynamic_cast<const CanvasGroup*>(&component)) kind |= kCanvasGroup;
    if (dynamic_cast<const RectMask*>(&component)) kind |= kRectMask;
    if (dynamic_cast<const Canvas*>(&component)) kind |= kCanvas;
    if (dynamic_cast<const LayoutController*>(&component)) kind |= kLayoutController;
    if (dynamic_cast<const RaycastFilter*>(&component)) kind |= kRaycastFilter;
    slot = {type, kind};
    return kind;
}

// The rect is in the transform's own space, with the pivot at the origin. Stretched anchors (0,0)
// to (1,1) in a 100 x 100 parent with a size delta of (-20,-20) give 80 x 80; a centred pivot
// makes that {-40,-40,80,80}. When the anchors coincide, the size is the size delta alone.
Rect LocalRectIn(const RectTransform& t, Vec2 parent_size) {
    Vec2 size = (t.AnchorMax() - t.AnchorMin()).Scale(parent_size) + t.SizeDelta();
    Vec2 pivot = t.Pivot();
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

// Maps the transform's space into its parent's. With parent rect {-50,-50,100,100}, both anchors
// at (1,1) and an anchored position of (-10,-10), the pivot lands at -50 + 100 - 10 = 40 on each
// axis.
Affine2 LocalMatrixIn(const RectTransform& t, const Rect& parent_rect) {
    Vec2 amin = t.AnchorMin();
    Vec2 amax = t.AnchorMax();
    Vec2 pivot = t.Pivot();
    Vec2 anchor_point{amin.x + (amax.x - amin.x) * pivot.x, amin.y + (amax.y - amin.y) * pivot.y};
    Vec2 position = parent_rect.Min() + anchor_point.Scale(parent_rect.Size()) + t.AnchoredPosition();
    Vec3 scale = t.LocalScale();
    float rotation = t.LocalRotationZ();
    // Unrotated transforms take a shortcut that builds the matrix straight from scale and
    // position.
    if (rotation == 0) return {scale.x, 0, 0, scale.y, position.x, position.y};
    return Affine2::TRS(position, rotation, {scale.x, scale.y});
}

namespace {

// Stops at the first usable canvas on each branch, so a canvas nested under another is not a root.
// A disabled canvas doesn't stop the search, which continues into the children. The caller has
// already checked that the object itself is active.
void FindCanvases(GameObject& object, std::vector<Canvas*>& out) {
    for (const auto& component : object.Components()) {
        if (!(Classify(*component) & kCanvas) || !component->Enabled() || component->IsDestroyPending())
            continue;
        out.push_back(static_cast<Canvas*>(component.get()));
        return;
    }
    for (const auto& child : object.Children()) {
        if (child->ActiveSelf() && !child->IsDestroyPending()) FindCanvases(*child, out);
    }
}

struct Walk {
    DrawList* clips;
    GraphicVisitor visitor;
    void* context;

    // Calls the visitor for the object's own graphics before its children, so children draw over
    // their parent. The inherited values are passed by value or const reference, so one branch
    // can't affect its siblings.
    void Visit(GameObject& object, const Affine2& matrix, const Rect& rect, float alpha, std::int32_t clip,
               bool clipped, const Rect& clip_rect) {
        bool has_mask = false;
        bool has_graphic = false;
        // Alpha must be final before a graphic is visited, hence a separate first pass: a group
        // listed after a graphic on the same object still fades it.
        for (const auto& component : object.Components()) {
            std::uint8_t kind = Classify(*component);
            if (!kind || !component->Enabled() || component->IsDestroyPending()) continue;
            if (kind & kCanvasGroup) {
                auto* group = static_cast<CanvasGroup*>(component.get());
                // An inherited 0.5 and a group at 0.5 give 0.25; a group that ignores its parents
                // gives 0.5.
                alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
            }
            has_mask = has_mask || (kind & kRectMask);
            has_graphic = has_graphic || (kind & kGraphic);
        }
        if (has_graphic) {
            VisitedGraphic visited;
            visited.matrix = matrix;
            visited.local_rect = rect;
            visited.alpha = alpha;
            // This is the clip from above. A mask on this object limits its children, not its own
            // graphics.
            visited.clip = clip;
            visited.clipped = clipped;
            visited.clip_rect = clip_rect;
            for (const auto& component : object.Components()) {
                if (!(Classify(*component) & kGraphic) || !component->Enabled() ||
                    component->IsDestroyPending()) {
                    continue;
                }
                visited.graphic = static_cast<Graphic*>(component.get());
                visitor(context, visited);
            }
        }
        if (object.ChildCount() == 0) return;
        Rect child_clip_rect = clip_rect;
        std::int32_t child_clip = clip;
        bool child_clipped = clipped;
        if (has_mask) {
            // Clipping uses the axis-aligned bounds in canvas units, so a rotated mask clips to
            // its bounding box.
            Rect mask = matrix.ApplyToBounds(rect);
            child_clip_rect = clipped ? clip_rect.Intersect(mask) : mask;
            child_clipped = true;
            // Without a draw list the index stays -1, and the clip is carried by the flag and the
            // rect alone.
            child_clip = clips ? clips->AddClip(child_clip_rect) : -1;
        }
        // Children may be added or removed by graphics' visitors in theory; walk by index.
        for (std::size_t i = 0; i < object.ChildCount(); ++i) {
            GameObject* child = object.Child(i);
            if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
            const RectTransform& t = child->Transform();
            Rect child_rect = LocalRectIn(t, rect.Size());
            // The parent's matrix goes on the left, so a point moves from child to parent space
            // first, then to the canvas.
            Visit(*child, matrix * LocalMatrixIn(t, rect), child_rect, alpha, child_clip, child_clipped,
                  child_clip_rect);
        }
    }
};

}  // namespace

std::vector<Canvas*> RootCanvases(const World& world) {
    std::vector<Canvas*> canvases;
    for (const auto& root : world.Roots()) {
        if (root->IsTemplate() || !root->ActiveSelf() || root->IsDestroyPending()) continue;
        FindCanvases(*root, canvases);
    }
    // Must be stable: canvases with equal sort orders keep the scene order in which they were
    // found.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->SortOrder() < b->SortOrder(); });
    return canvases;
}

void WalkGraphics(const World& world, Vec2 canvas_size, DrawList* clips, GraphicVisitor visitor,
                  void* context) {
    Walk walk{clips, visitor, context};
    for (Canvas* canvas : RootCanvases(world)) {
        // A root canvas covers the screen whatever its parents do.
        Affine2 matrix = Affine2::Translate(canvas_size / 2);
        // The rect is centred on the origin and the matrix moves it by half the canvas: for 1080 x
        // 1920, {-540,-960,1080,1920} shifted by (540,960) covers (0,0) to (1080,1920).
        Rect rect{-canvas_size.x / 2, -canvas_size.y / 2, canvas_size.x, canvas_size.y};
        walk.Visit(canvas->Owner(), matrix, rect, 1, -1, false, {});
    }
}

}  // namespace engine
