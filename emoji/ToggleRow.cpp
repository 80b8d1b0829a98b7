#include "emoji/ToggleRow.h"

#include <algorithm>
#include <cmath>

#include "emoji/PlayLayout.h"
#include "kit/Accessibility.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/world.h"

namespace Emoji {

namespace {

// The share of the way to its rest the row closes in by per second, as the menu pages snap.
constexpr float kSettleSpeed = 12;

// Where the content stands when toggle `first` is at the row's left edge.
float PositionOf(int first) {
    return -Layout::kTogglePitch * static_cast<float>(first);
}

void Show(engine::GameObject* object, bool shown) {
    if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

}  // namespace

engine::ScrollRect* ToggleRow::Scroll() const {
    return GetComponent<engine::ScrollRect>();
}

int ToggleRow::ShownCount() const {
    const engine::ScrollRect* scroll = Scroll();
    const engine::GameObject* content = scroll ? scroll->Content() : nullptr;
    if (!content) return 0;
    int shown = 0;
    for (const auto& child : content->Children()) {
        if (child->ActiveSelf() && !child->IsDestroyPending()) ++shown;
    }
    return shown;
}

int ToggleRow::LastFirst() const {
    return std::max(0, ShownCount() - Layout::kTogglesInView);
}

void ToggleRow::SetLayout() {
    const engine::ScrollRect* scroll = Scroll();
    engine::GameObject* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    // Hidden toggles are the last pages' (pages are only ever added at the end), so the shown ones
    // are the first and the content ends with the last of them.
    const int shown = ShownCount();
    const float width = shown > 0 ? static_cast<float>(shown) * Layout::kTogglePitch - Layout::kToggleGap : 0;
    engine::RectTransform& t = content->Transform();
    if (t.SizeDelta().x != width) t.SetSizeDelta({width, Layout::kToggleRow});
}

void ToggleRow::KeepInView(int index) {
    // A toggle shown this frame widens the content now, before the next layout pass, or the scroll
    // view would hold the row inside the old width.
    SetLayout();
    int first = first_;
    if (index < first) {
        first = index;
    } else if (index > first + Layout::kTogglesInView - 1) {
        first = index - (Layout::kTogglesInView - 1);
    }
    first_ = std::clamp(first, 0, LastFirst());
    engine::ScrollRect* scroll = Scroll();
    engine::GameObject* content = scroll ? scroll->Content() : nullptr;
    if (content && kit::LessMotion()) {
        scroll->StopMovement();
        scroll->SetContentAnchoredPosition({PositionOf(first_), content->Transform().AnchoredPosition().y});
        settling_ = false;
    } else {
        settling_ = true;
    }
    ShowArrows();
}

void ToggleRow::OnBeginDrag(engine::PointerEventData& /*data*/) {
    settling_ = false;
}

void ToggleRow::OnEndDrag(engine::PointerEventData& /*data*/) {
    const engine::ScrollRect* scroll = Scroll();
    const engine::GameObject* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    // Let go anywhere, the row comes to rest on the whole toggle nearest its left edge.
    const float x = content->Transform().AnchoredPosition().x;
    first_ = std::clamp(static_cast<int>(std::lround(-x / Layout::kTogglePitch)), 0, LastFirst());
    settling_ = true;
}

void ToggleRow::LateUpdate() {
    engine::ScrollRect* scroll = Scroll();
    engine::GameObject* content = scroll ? scroll->Content() : nullptr;
    if (!content) return;
    first_ = std::clamp(first_, 0, LastFirst());
    if (settling_ && !scroll->IsDragging()) {
        scroll->StopMovement();
        const engine::Vec2 at = content->Transform().AnchoredPosition();
        const float target = PositionOf(first_);
        const float dt = GetWorld().GetTime().UnscaledDeltaTime();
        float next = at.x + (target - at.x) * std::min(1.f, dt * kSettleSpeed);
        if (std::fabs(target - next) < 0.5f) {
            next = target;
            settling_ = false;
        }
        scroll->SetContentAnchoredPosition({next, at.y});
    }
    ShowArrows();
    PlaceFollowers();
}

void ToggleRow::PlaceFollowers() {
    const engine::RectTransform& view = Transform();
    const engine::Rect room = view.LocalRect();
    // A toggle's centre in view lies at least half its square inside the view's ends.
    const float half = Layout::kToggleTouch / 2;
    for (const Follower& follower : followers) {
        engine::GameObject* object = follower.object.Get();
        const engine::GameObject* toggle = follower.toggle.Get();
        if (!object || !toggle) continue;
        engine::Vec3 at = toggle->Transform().Position();
        if (follower.inView) {
            engine::Vec2 local = view.InverseTransformPoint({at.x, at.y});
            local.x = std::clamp(local.x, room.x + half, room.x + room.w - half);
            const engine::Vec2 world = view.TransformPoint(local);
            at = {world.x, world.y, at.z};
        }
        object->Transform().SetPosition(at);
    }
}

void ToggleRow::ShowArrows() {
    Show(arrowLeft.Get(), first_ > 0);
    Show(arrowRight.Get(), first_ < LastFirst());
}

void ToggleRowArrow::OnPopulateMesh(engine::VertexHelper& mesh) {
    mesh.Clear();
    const engine::Rect r = Transform().LocalRect();
    const engine::Color colour = DrawColor();
    if (r.w <= 0 || r.h <= 0 || colour.a <= 0) return;
    const float tip = pointsRight ? r.x + r.w : r.x;
    const float back = pointsRight ? r.x : r.x + r.w;
    mesh.AddVert({back, r.y}, colour);
    mesh.AddVert({tip, r.y + r.h / 2}, colour);
    mesh.AddVert({back, r.y + r.h}, colour);
    mesh.AddTriangle(0, 1, 2);
}

}  // namespace Emoji
