/*
 * Finds the UI graphics under a screen point, top-most first. RaycastAll converts the point to
 * canvas space once, then WalkGraphics hands graphics to Gather, which keeps those that take
 * raycasts and are not clipped away at the point. The kept candidates are tested in reverse order
 * against their own rect and shape, and last against the filters on their object and its
 * ancestors. RaycastTop takes the front of that list.
 */
#include "platform/engine/ui/raycaster.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/ui_tree.h"
#include "platform/engine/world.h"

namespace engine {

bool PassesRaycastFilters(const GameObject& object, Vec2 screen_point, const Viewport& viewport) {
    // Carried up the whole parent chain. It silences canvas groups only; other filters higher up
    // are still asked.
    bool ignore_parent_groups = false;
    for (const GameObject* current = &object; current; current = current->Parent()) {
        for (const auto& component : current->Components()) {
            std::uint8_t kind = Classify(*component);
            if (!(kind & kRaycastFilter) || !component->Enabled() || component->IsDestroyPending()) continue;
            bool valid = true;
            if (kind & kCanvasGroup) {
                auto* group = static_cast<const CanvasGroup*>(component.get());
                // Groups above one that ignores its parents no longer count.
                if (ignore_parent_groups) continue;
                // The group that sets the flag still has its own say: only groups met after it, on
                // this object or above, are skipped.
                if (group->IgnoreParentGroups()) ignore_parent_groups = true;
                valid = group->BlocksRaycasts();
            } else {
                auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
                valid = !filter || filter->IsRaycastLocationValid(screen_point, viewport);
            }
            if (!valid) return false;
        }
    }
    return true;
}

namespace {

struct Candidate {
    Graphic* graphic;
    Affine2 matrix;
    Rect rect;
};

struct Collect {
    Vec2 canvas_point;
    std::vector<Candidate> candidates;
};

// WalkGraphics passes `context` through untyped, so it must point to a Collect whose canvas_point
// is already set.
void Gather(void* context, const VisitedGraphic& visited) {
    auto* collect = static_cast<Collect*>(context);
    if (!visited.graphic->RaycastTarget()) return;
    if (visited.clipped && !visited.clip_rect.Contains(collect->canvas_point)) return;
    collect->candidates.push_back({visited.graphic, visited.matrix, visited.local_rect});
}

}  // namespace

std::vector<RaycastHit> RaycastAll(const World& world, const Viewport& viewport, Vec2 screen_point) {
    Collect collect;
    collect.canvas_point = viewport.ScreenToCanvas(screen_point);
    WalkGraphics(world, viewport.canvas_size, nullptr, &Gather, &collect);
    std::vector<RaycastHit> hits;
    // Candidates were gathered in draw order, so walking backwards puts the graphic drawn last in
    // front.
    for (auto it = collect.candidates.rbegin(); it != collect.candidates.rend(); ++it) {
        // A graphic scaled to nothing covers no point; its matrix has no inverse to map one back.
        const Affine2& m = it->matrix;
        if (m.a * m.d - m.b * m.c == 0) continue;
        Vec2 local = m.Inverse().Apply(collect.canvas_point);
        if (!it->rect.Contains(local)) continue;
        if (!it->graphic->HitsLocalPoint(local)) continue;
        // The filter walk climbs the whole hierarchy, so it runs only for graphics that passed the
        // local tests. Filters take the original screen point, not the canvas one.
        if (!PassesRaycastFilters(it->graphic->Owner(), screen_point, viewport)) continue;
        hits.push_back({it->graphic, &it->graphic->Owner()});
    }
    return hits;
}

GameObject* RaycastTop(const World& world, const Viewport& viewport, Vec2 screen_point) {
    std::vector<RaycastHit> hits = RaycastAll(world, viewport, screen_point);
    return hits.empty() ? nullptr : hits.front().object;
}

}  // namespace engine
