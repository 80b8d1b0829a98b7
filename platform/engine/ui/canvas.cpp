/*
 * Answers questions about the tree above an object: which canvas is its root, whether groups
 * permit interaction, and whether a screen point falls in a rect. The lookups walk the parent
 * chain at each call and cache nothing, so reparenting needs no update here.
 */
#include "platform/engine/ui/canvas.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
    for (GameObject* parent = Owner().Parent(); parent; parent = parent->Parent()) {
        if (parent->GetComponent<Canvas>()) return false;
    }
    return true;
}

float Canvas::ScaleFactor() const {
    float factor = scale_factor_;
    for (GameObject* parent = Owner().Parent(); parent; parent = parent->Parent()) {
        // Each canvas found higher up overwrites the last, so the top one wins: a nested canvas
        // holding 1 under a root holding 2 answers 2.
        if (Canvas* canvas = parent->GetComponent<Canvas>()) factor = canvas->scale_factor_;
    }
    return factor;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    for (GameObject* parent = Owner().Parent(); parent; parent = parent->Parent()) {
        if (Canvas* canvas = parent->GetComponent<Canvas>()) root = canvas;
    }
    return root;
}

void Canvas::FitToCanvas(Vec2 canvas_size) {
    RectTransform& rect = Transform();
    // With both anchors at one point, the size delta is the whole size. A 1080 by 1920 canvas gets
    // its centre at (540, 960), which puts its lower left corner at the origin.
    rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(canvas_size / 2);
    rect.SetSizeDelta(canvas_size);
    rect.SetLocalScale(1);
    rect.SetLocalRotationZ(0);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen_point, const Viewport& viewport) {
    // A rect scaled to nothing contains no point (its inverse would be taken as the identity).
    Affine2 to_world = rect.LocalToWorld();
    if (to_world.a * to_world.d - to_world.b * to_world.c == 0) return false;
    // Takes the point into the rect's own space, so rotated and scaled rects are tested exactly,
    // not by their bounding box.
    Vec2 local = to_world.Inverse().Apply(viewport.ScreenToCanvas(screen_point));
    return rect.LocalRect().Contains(local);
}

bool RectMask::IsRaycastLocationValid(Vec2 screen_point, const Viewport& viewport) const {
    return RectangleContainsScreenPoint(Transform(), screen_point, viewport);
}

bool GroupsAllowInteraction(const GameObject& object) {
    for (const GameObject* current = &object; current; current = current->Parent()) {
        for (const auto& component : current->Components()) {
            auto* group = dynamic_cast<const CanvasGroup*>(component.get());
            if (!group || !group->Enabled()) continue;
            // Comes before the ignore test, so a group that ignores its parents can still block
            // its own subtree. Disabled groups count for nothing.
            if (!group->Interactable()) return false;
            if (group->IgnoreParentGroups()) return true;
        }
    }
    return true;
}

}  // namespace engine
