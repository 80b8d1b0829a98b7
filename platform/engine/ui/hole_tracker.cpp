#include "platform/engine/ui/hole_tracker.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/layout.h"

namespace engine {
namespace {

constexpr float kCornerRadius = 24;

// Closer than 0.00001 units counts as the same point.
bool Same(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return d.x * d.x + d.y * d.y < 9.9999994e-11f;
}

}  // namespace

void HoleTracker::Play(GameObject* new_target) {
    Owner().SetActive(true);
    GameObject* area = target_area.Get();
    if (new_target && area) {
        RectTransform& to = area->Transform();
        const RectTransform& from = new_target->Transform();
        to.SetAnchorMax(from.AnchorMax());
        to.SetAnchorMin(from.AnchorMin());
        to.SetAnchoredPosition(from.AnchoredPosition());
        to.SetPivot(from.Pivot());
        to.SetSizeDelta(from.SizeDelta());
        const Vec3 local = from.LocalPosition();
        to.SetLocalPosition({local.x, local.y, 0});
        ForceRebuildLayout(*area);
    }
    // The area is followed, not new_target, so later moves of new_target do not carry the hole
    // along until Play is called again.
    target = area;
    RefreshView();
}

void HoleTracker::Close() {
    Owner().SetActive(false);
}

void HoleTracker::RefreshView() {
    GameObject* reference = target.Get();
    if (!reference || !reference->ActiveInHierarchy()) reference = target_area.Get();
    HoleCover* cover = GetComponent<HoleCover>();
    if (!reference || !cover) return;
    const RectTransform& rect = reference->Transform();
    const Rect local = rect.LocalRect();
    const RectTransform& mine = Owner().Transform();
    Vec2 low{1e30f, 1e30f};
    Vec2 high{-1e30f, -1e30f};
    for (Vec2 corner : {local.Min(), Vec2{local.x + local.w, local.y}, local.Max(), Vec2{local.x, local.y + local.h}}) {
        const Vec2 p = mine.InverseTransformPoint(rect.TransformPoint(corner));
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    if (drawn_ && Same(low, target_min_) && Same(high, target_max_)) return;
    drawn_ = true;
    target_min_ = low;
    target_max_ = high;
    const Vec2 size = high - low;
    // The hole is drawn with rounded corners that pass outside the target's corners (a corner of
    // radius r clears the rect's corner when it is grown by r (1 - 1/sqrt 2), a little over 0.29 r),
    // while touches pass through the target's rect exactly: all of it, and nothing beside it.
    const float radius = std::min(kCornerRadius, std::min(size.x, size.y) / 2);
    const float grow = radius * 0.3f;
    cover->SetRoundedRect({low.x - grow, low.y - grow, size.x + 2 * grow, size.y + 2 * grow}, radius);
    cover->SetPassRect(Rect{low.x, low.y, size.x, size.y});
}

void HoleTracker::LateUpdate() {
    if (update_each_frame) RefreshView();
}

}  // namespace engine
