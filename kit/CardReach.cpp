/*
 * Enlarges the buttons of a card drawn below full size until they are big enough to touch, and
 * makes room for them. Measure plans in the card's own space and changes nothing: how far buttons
 * grow, how far rows move down, how tall the card becomes. Apply carries the plan out and logs
 * what it sets, and Undo plays the log backwards. Measure reads the live layout and only adds to
 * it, so Undo must come first when a new scale is to start from the made sizes.
 */
#include "kit/CardReach.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "kit/CardImage.h"
#include "kit/Theme.h"

namespace kit {

namespace {

using engine::Affine2;
using engine::GameObject;
using engine::Rect;
using engine::Vec2;

// An object's rect in the card's top-left space (y down), whatever the card's scale now.
Rect InCard(const GameObject& card, const GameObject& object) {
    const Rect card_local = card.Transform().LocalRect();
    const Affine2 to_card = card.Transform().WorldToLocal() * object.Transform().LocalToWorld();
    const Rect bounds = to_card.ApplyToBounds(object.Transform().LocalRect());
    const float top = card_local.y + card_local.h;
    // The engine's y goes up, so y + h is the child's top edge: in a card reaching from -100 to
    // 100, a child at 60 with height 30 lies 100 - 90 = 10 below the top.
    return {bounds.x - card_local.x, top - (bounds.y + bounds.h), bounds.w, bounds.h};
}

Rect Union(const Rect& a, const Rect& b) {
    const float x = std::min(a.x, b.x);
    const float y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// How much the card's space is scaled on the way down to `object`'s parent, per axis.
Vec2 ParentScale(const GameObject& card, const GameObject& object) {
    const GameObject* parent = object.Parent();
    if (!parent) return {1, 1};
    const Affine2 m = card.Transform().WorldToLocal() * parent->Transform().LocalToWorld();
    // The lengths of the matrix's two axes, so rotation does not count. The card's own scale
    // cancels out in `m`.
    return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

// The card's direct child that holds `object`.
const GameObject* RowChild(const GameObject& card, const GameObject& object) {
    // A button placed directly in the card is its own row child; an object outside the card gives
    // null.
    const GameObject* at = &object;
    while (at && at->Parent() != &card) at = at->Parent();
    return at;
}

}  // namespace

CardReach::Plan CardReach::Measure(const GameObject& card, float scale) const {
    Plan plan;
    const float width = card.Transform().LocalRect().w;
    plan.made_height = plan.height = card.Transform().LocalRect().h;
    if (scale <= 0 || scale >= 1) return plan;

    struct Child {
        const GameObject* object;
        Rect made;
        Rect grown;
    };
    std::vector<Child> children;
    for (const auto& child : card.Children()) {
        const Rect rect = InCard(card, *child);
        children.push_back({child.get(), rect, rect});
    }
    for (engine::Button* button : card.GetComponentsInChildren<engine::Button>(true)) {
        GameObject& object = button->Owner();
        const Vec2 chain = ParentScale(card, object);
        const Vec2 size = object.Transform().LocalRect().Size();
        // A side is drawn at size * chain * scale, so the division gives the size needed in the
        // parent's units. Were kMinTouch 100, a side of 120 at scale 0.5 and chain 1 would need
        // 200 and get 80 more.
        const Vec2 add{std::max(0.f, theme::kMinTouch / (scale * chain.x) - size.x),
                       std::max(0.f, theme::kMinTouch / (scale * chain.y) - size.y)};
        if (add.x <= 0 && add.y <= 0) continue;
        const Rect made = InCard(card, object);
        Rect grown{made.x - add.x * chain.x / 2, made.y - add.y * chain.y / 2, made.w + add.x * chain.x,
                   made.h + add.y * chain.y};
        // Kept inside the card's sides, as far in as it was made up to the card's inner margin.
        const float left = std::min(made.x, theme::kInsideCard);
        const float right = width - std::min(width - made.x - made.w, theme::kInsideCard);
        float shift = 0;
        // A button too wide for the room between the limits stays centred where it was; one that
        // fits can stick out on one side at most.
        if (grown.w <= right - left) {
            if (grown.x < left) shift = left - grown.x;
            if (grown.x + grown.w > right) shift = right - grown.x - grown.w;
        }
        grown.x += shift;
        plan.grows.push_back({&object, add, chain.x > 0 ? shift / chain.x : 0});
        const GameObject* row_child = RowChild(card, object);
        for (Child& child : children) {
            if (child.object == row_child) child.grown = Union(child.grown, grown);
        }
    }
    if (plan.grows.empty()) return plan;

    // Rows: children whose made rects overlap, top to bottom.
    std::sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.made.y < b.made.y; });
    struct Row {
        std::vector<const GameObject*> members;
        float top, bottom, grown_top, grown_bottom;
    };
    std::vector<Row> rows;
    for (const Child& child : children) {
        const float bottom = child.made.y + child.made.h;
        // The half unit keeps children that merely touch apart: after a row ending at 100, one
        // starting at 99.8 opens a new row, and one at 60 joins.
        if (!rows.empty() && child.made.y < rows.back().bottom - 0.5f) {
            Row& row = rows.back();
            row.members.push_back(child.object);
            row.bottom = std::max(row.bottom, bottom);
            row.grown_top = std::min(row.grown_top, child.grown.y);
            row.grown_bottom = std::max(row.grown_bottom, child.grown.y + child.grown.h);
        } else {
            rows.push_back({{child.object}, child.made.y, bottom, child.grown.y, child.grown.y + child.grown.h});
        }
    }
    if (rows.empty()) return plan;
    float down = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        if (i == 0) {
            // Nothing grown comes nearer the card's top edge than it was made, up to the inner margin.
            down = std::max(0.f, std::min(row.top, theme::kInsideCard) - row.grown_top);
        } else {
            const Row& above = rows[i - 1];
            const float gap = std::min(row.top - above.bottom, theme::kGrid);
            // A row moves at least as far as the one above. If that one grew to 120 and moves 16,
            // with a gap of 8, a grown top of 110 gives 120 + 16 + 8 - 110 = 34, while 130 gives
            // 14 and the move stays 16.
            down = std::max(down, above.grown_bottom + down + gap - row.grown_top);
        }
        if (down > 0) {
            for (const GameObject* member : row.members) plan.moves.push_back({member, down});
        }
    }
    const Row& last = rows.back();
    const float margin = std::min(plan.made_height - last.bottom, theme::kInsideCard);
    // The first value keeps the made space below the moved rows; the second gives a grown last row
    // its margin.
    plan.height = std::max(plan.made_height + down, last.grown_bottom + down + margin);
    return plan;
}

float CardReach::HeightAt(const GameObject& card, float scale) const {
    return Measure(card, scale).height;
}

void CardReach::SetPosition(GameObject& object, Vec2 position) {
    const Vec2 before = object.Transform().AnchoredPosition();
    object.Transform().SetAnchoredPosition(position);
    changes_.push_back({&object, What::Position, before, position});
}

void CardReach::SetSize(GameObject& object, Vec2 size) {
    const Vec2 before = object.Transform().SizeDelta();
    object.Transform().SetSizeDelta(size);
    changes_.push_back({&object, What::Size, before, size});
}

void CardReach::Apply(GameObject& card, float scale) {
    const Plan plan = Measure(card, scale);
    for (const Grow& grow : plan.grows) {
        GameObject& object = *grow.button;
        engine::RectTransform& rect = object.Transform();
        const Vec2 made_size = rect.LocalRect().Size();
        const Vec2 pivot = rect.Pivot();
        // Grown about its centre, then moved in from the card's side.
        SetSize(object, rect.SizeDelta() + grow.add);
        // Growing moves the centre by (0.5 - pivot) * add, which is taken back here. With pivot.x
        // 0, add.x 40 and shift_x 10 the position changes by -20 + 10 = -10.
        SetPosition(object, rect.AnchoredPosition() -
                                Vec2{(0.5f - pivot.x) * grow.add.x - grow.shift_x, (0.5f - pivot.y) * grow.add.y});
        // Its children pinned to a point of it stay where they were drawn; stretched ones grow.
        for (const auto& child : object.Children()) {
            engine::RectTransform& inner = child->Transform();
            Vec2 back{0, 0};
            // An anchor at 0 moves out by half the growth: add.x 40 gives -20, and subtracting it
            // puts the child 20 to the right, back in place.
            if (inner.AnchorMin().x == inner.AnchorMax().x) back.x = (inner.AnchorMin().x - 0.5f) * grow.add.x;
            if (inner.AnchorMin().y == inner.AnchorMax().y) back.y = (inner.AnchorMin().y - 0.5f) * grow.add.y;
            if (back.x != 0 || back.y != 0) SetPosition(*child, inner.AnchoredPosition() - back);
        }
        if (auto* pill = object.GetComponent<CardImage>()) {
            const float was = std::min(made_size.x, made_size.y) / 2;
            // A radius of half the shorter side marks a pill, which has to stay round: 200 by 60
            // with radius 30, grown to 200 by 100, gets 50. Other corners keep their radius.
            if (std::fabs(pill->Radius() - was) < 0.5f) {
                const Vec2 now = rect.LocalRect().Size();
                const float round = std::min(now.x, now.y) / 2;
                radii_.push_back({pill, pill->Radius(), round});
                pill->SetRadius(round);
            }
        }
    }
    const float taller = plan.height - plan.made_height;
    if (plan.moves.empty() && taller <= 0) return;
    for (const auto& child : card.Children()) {
        engine::RectTransform& inner = child->Transform();
        if (inner.AnchorMin().y != inner.AnchorMax().y) continue;  // it stretches with the card
        float down = 0;
        for (const Move& move : plan.moves) {
            if (move.child == child.get()) down = move.down;
        }
        // Its distance from the card's top, as the card grows, plus the row's move.
        const float keep = (1 - inner.AnchorMin().y) * taller;
        // With `taller` 30 and `down` 20, a child anchored at the bottom goes up 30 - 20 = 10,
        // which leaves it 20 further from the taller card's top; one anchored at the top goes down
        // 20.
        if (keep != 0 || down != 0) SetPosition(*child, inner.AnchoredPosition() + Vec2{0, keep - down});
    }
    if (taller > 0) SetSize(card, card.Transform().SizeDelta() + Vec2{0, taller});
}

void CardReach::Undo() {
    // Backwards, because a button can be logged twice, when it grows and when its row moves:
    // undoing the later entry restores the value the earlier one checks for.
    for (auto it = changes_.rbegin(); it != changes_.rend(); ++it) {
        GameObject* object = it->object.Get();
        if (!object) continue;
        engine::RectTransform& rect = object->Transform();
        // A value other than `after` was set by something else since, and is left alone.
        if (it->what == What::Position && rect.AnchoredPosition() == it->after) rect.SetAnchoredPosition(it->before);
        if (it->what == What::Size && rect.SizeDelta() == it->after) rect.SetSizeDelta(it->before);
    }
    for (auto it = radii_.rbegin(); it != radii_.rend(); ++it) {
        CardImage* image = it->image.Get();
        if (image && image->Radius() == it->after) image->SetRadius(it->before);
    }
    changes_.clear();
    radii_.clear();
}

}  // namespace kit
