#include "alchemy/WorkspacePlacement.h"

#include <algorithm>
#include <cmath>

#include "alchemy/Element.h"
#include "alchemy/GameController.h"
#include "alchemy/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/text.h"

namespace Little {
namespace {

// Lines of a name stand this far apart, in units of their size (the UI face's line skip).
constexpr float kLineSpacing = 1.25f;

engine::Rect Moved(const engine::Rect& rect, engine::Vec2 by) {
    return {rect.x + by.x, rect.y + by.y, rect.w, rect.h};
}

// A child's rect in its parent's units (the element's, around its pivot).
engine::Rect InParent(const engine::GameObject& child) {
    const engine::RectTransform& rect = child.Transform();
    const engine::Vec3 at = rect.LocalPosition();
    return Moved(rect.LocalRect(), {at.x, at.y});
}

engine::Rect Grown(const engine::Rect& rect, float by) {
    return {rect.x - by, rect.y - by, rect.w + 2 * by, rect.h + 2 * by};
}

bool Empty(const engine::Rect& rect) {
    return rect.w <= 0 || rect.h <= 0;
}

float Area(const engine::Rect& rect) {
    return rect.w * rect.h;
}

float Overlap(const engine::Rect& a, const engine::Rect& b) {
    if (Empty(a) || Empty(b) || !a.Overlaps(b)) return 0;
    return Area(a.Intersect(b));
}

engine::Rect Joined(const engine::Rect& a, const engine::Rect& b) {
    if (Empty(b)) return a;
    if (Empty(a)) return b;
    const float x0 = std::min(a.x, b.x);
    const float y0 = std::min(a.y, b.y);
    const float x1 = std::max(a.x + a.w, b.x + b.w);
    const float y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// All the shape takes: a touch square reaching past the bench would take presses meant for what
// lies beyond it, or come closer to the screen's side than the margin.
engine::Rect Hull(const ElementShape& shape) {
    return Joined(Joined(shape.icon, shape.name), shape.touch);
}

// The shape's drawn parts at `at`, each grown by `gap`.
struct Drawn {
    engine::Rect icon;
    engine::Rect name;
};

Drawn DrawnAt(const ElementShape& shape, engine::Vec2 at, float gap) {
    return {Grown(Moved(shape.icon, at), gap),
            Empty(shape.name) ? engine::Rect{} : Grown(Moved(shape.name, at), gap)};
}

float Covered(const Drawn& mine, const PlacedShape& other) {
    float covered = 0;
    for (const engine::Rect* part : {&mine.icon, &mine.name})
        covered += Overlap(*part, other.icon) + Overlap(*part, other.name);
    return covered;
}

// Whether the shape at `at` keeps clear of every other, drawn parts and touch squares alike (stops
// at the first it meets).
bool Free(const ElementShape& shape, engine::Vec2 at, const std::vector<PlacedShape>& others, float gap) {
    const Drawn drawn = DrawnAt(shape, at, gap);
    const engine::Rect touch = Empty(shape.touch) ? engine::Rect{} : Moved(shape.touch, at);
    for (const PlacedShape& other : others) {
        if (Covered(drawn, other) > 0 || Overlap(touch, other.touch) > 0) return false;
    }
    return true;
}

// What a place costs on a full bench: hiding comes first (a hidden element cannot be found), then
// touch squares shared (a press there may take the other element).
struct Cost {
    float covered;
    float shared;
    bool operator<(const Cost& other) const {
        return covered < other.covered || (covered == other.covered && shared < other.shared);
    }
};

Cost CostAt(const ElementShape& shape, engine::Vec2 at, const std::vector<PlacedShape>& others, float gap) {
    return {CoveredArea(shape, at, others, gap), SharedTouch(shape, at, others)};
}

// Grid positions from `start` along one axis within [low, high], and the two ends themselves.
std::vector<float> Steps(float start, float low, float high, float step) {
    std::vector<float> values{low, high};
    for (float v = start; v >= low; v -= step) values.push_back(v);
    for (float v = start + step; v <= high; v += step) values.push_back(v);
    return values;
}

}  // namespace

PlacedShape Place(const ElementShape& shape, engine::Vec2 at) {
    return {Moved(shape.icon, at), Empty(shape.name) ? engine::Rect{} : Moved(shape.name, at),
            Empty(shape.touch) ? engine::Rect{} : Moved(shape.touch, at)};
}

float CoveredArea(const ElementShape& shape, engine::Vec2 at, const std::vector<PlacedShape>& others, float gap) {
    const Drawn drawn = DrawnAt(shape, at, gap);
    float covered = 0;
    for (const PlacedShape& other : others) covered += Covered(drawn, other);
    return covered;
}

float SharedTouch(const ElementShape& shape, engine::Vec2 at, const std::vector<PlacedShape>& others) {
    if (Empty(shape.touch)) return 0;
    const engine::Rect touch = Moved(shape.touch, at);
    float shared = 0;
    for (const PlacedShape& other : others) shared += Overlap(touch, other.touch);
    return shared;
}

engine::Vec2 NearestFreePlace(engine::Vec2 start, const ElementShape& shape, const engine::Rect& bounds,
                              const std::vector<PlacedShape>& others, float gap, float step) {
    // Where the pivot may go for the whole shape to lie inside the bounds.
    const engine::Rect hull = Hull(shape);
    float minX = bounds.x - hull.x, maxX = bounds.x + bounds.w - (hull.x + hull.w);
    float minY = bounds.y - hull.y, maxY = bounds.y + bounds.h - (hull.y + hull.h);
    if (minX > maxX) minX = maxX = (minX + maxX) / 2;
    if (minY > maxY) minY = maxY = (minY + maxY) / 2;
    const engine::Vec2 from{std::clamp(start.x, minX, maxX), std::clamp(start.y, minY, maxY)};
    if (Free(shape, from, others, gap)) return from;

    struct Candidate {
        engine::Vec2 at;
        float distance;  // squared, from the start
    };
    std::vector<Candidate> candidates;
    const std::vector<float> xs = Steps(from.x, minX, maxX, step);
    const std::vector<float> ys = Steps(from.y, minY, maxY, step);
    candidates.reserve(xs.size() * ys.size());
    for (float y : ys) {
        for (float x : xs) {
            const float dx = x - start.x, dy = y - start.y;
            candidates.push_back({{x, y}, dx * dx + dy * dy});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    for (const Candidate& candidate : candidates) {
        if (Free(shape, candidate.at, others, gap)) return candidate.at;
    }
    // A full workspace: the place that hides least (the nearest of those, by the sort above).
    engine::Vec2 best = from;
    Cost least = CostAt(shape, from, others, gap);
    for (const Candidate& candidate : candidates) {
        const Cost cost = CostAt(shape, candidate.at, others, gap);
        if (cost < least) {
            least = cost;
            best = candidate.at;
        }
    }
    return best;
}

ElementShape ShapeOf(Element& element) {
    ElementShape shape;
    shape.icon = element.Owner().Transform().LocalRect();
    if (const engine::GameObject* touch = element.m_TouchArea.Get(); touch && touch->ActiveSelf()) {
        shape.touch = InParent(*touch);
    }
    engine::Text* name = element.m_NameText.Get();
    if (!name || !name->Owner().ActiveSelf() || name->GetText().empty()) return shape;
    const engine::Rect box = InParent(name->Owner());
    const float width = std::min(box.w, name->ShownWidth());
    const float height =
        std::min(box.h, static_cast<float>(name->ShownLines()) * name->ShownSize() * kLineSpacing);
    // The name hangs from the top of its box, centred across it.
    shape.name = {box.x + (box.w - width) / 2, box.y + box.h - height, width, height};
    return shape;
}

std::vector<PlacedShape> OthersOnWorkspace(const Element& element) {
    std::vector<PlacedShape> others;
    const GameController* game = element.controller.Get();
    const engine::GameObject* workspace = element.transformElementClone.Get();
    if (!game || !workspace) return others;
    // While the God talks, his figure and chat box lie over the top of the workspace: nothing
    // lands under them.
    if (const GodController* god = game->godController.Get(); god && god->Owner().ActiveInHierarchy()) {
        const engine::RectTransform& space = workspace->Transform();
        for (const engine::Handle<engine::GameObject>* part : {&god->imageGod, &god->imageBoxChat}) {
            const engine::GameObject* object = part->Get();
            if (!object || !object->ActiveInHierarchy()) continue;
            const engine::Rect world = object->Transform().WorldRect();
            const engine::Vec2 a = space.InverseTransformPoint(world.Min());
            const engine::Vec2 b = space.InverseTransformPoint(world.Max());
            const engine::Rect local{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
            others.push_back({local, {}, local});
        }
    }
    for (Element* other : game->ElementsOnWorkspace()) {
        // One under the finger rests nowhere yet.
        if (other == &element || other->Owner().Parent() != workspace) continue;
        const engine::Vec3 at = other->RestingPosition();
        others.push_back(Place(ShapeOf(*other), {at.x, at.y}));
    }
    return others;
}

engine::Vec2 FreePlaceFor(Element& element, engine::Vec2 start) {
    const engine::GameObject* workspace = element.transformElementClone.Get();
    if (!workspace) return start;
    return NearestFreePlace(start, ShapeOf(element), workspace->Transform().LocalRect(), OthersOnWorkspace(element),
                            kElementGap, kPlacementStep);
}

}  // namespace Little
