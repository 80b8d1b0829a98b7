/*
 * Points a guide mask's hole at an area and redraws it; the functions that take the mask as a
 * pointer accept null.
 */
#include "kit/GuideSteps.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/hole_tracker.h"

namespace kit {

void RedrawHole(engine::HoleTracker* mask) {
    if (mask) mask->RefreshView();
}

engine::GameObject* HoleArea(engine::HoleTracker* mask) {
    return mask ? mask->target_area.Get() : nullptr;
}

void MoveHoleTo(engine::HoleTracker& mask, engine::GameObject& area) {
    mask.target_area = &area;
    mask.target = &area;
    area.SetActive(true);
}

void CoverFromBottom(engine::GameObject& overlay, float top, engine::HoleTracker* mask) {
    engine::RectTransform& rect = overlay.Transform();
    // With zero size delta and offset the anchors alone set the rect: top 0.4 covers the lowest 40
    // %.
    rect.SetAnchors({0, 0}, {1, top});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    RedrawHole(mask);
}

}  // namespace kit
