#pragma once

#include <vector>

#include "platform/engine/math.h"

namespace Little {

class Element;

// Where elements may rest on the workspace so that none hides another and a press always finds the
// one it aims at: one rule for every element that lands without a spot of its own or on a crowded
// one (a copy from a double tap, a refused element stepping off its target, a merge result, an
// element let go on top of others or so near one that their touch squares would meet).

// What an element covers, around its pivot in its own units: the icon, the name drawn under it
// (as wide as its widest line, as tall as its lines) and the square that takes its touches (wider
// than the icon). An element without a shown name has a name rect of no size, one without a touch
// square a touch rect of no size.
struct ElementShape {
    engine::Rect icon;
    engine::Rect name;
    engine::Rect touch;
};

// An element's shape put at a place in the workspace container. Something else that lies on the
// bench (the God's figure) is its icon and its touch square at once: nothing is drawn over it and
// no touch square reaches under it.
struct PlacedShape {
    engine::Rect icon;
    engine::Rect name;
    engine::Rect touch;
};

PlacedShape Place(const ElementShape& shape, engine::Vec2 at);

// How much of `shape` at `at` lies over the others (icons and names alike), in square units;
// `gap` keeps that much room around the shape.
float CoveredArea(const ElementShape& shape, engine::Vec2 at, const std::vector<PlacedShape>& others, float gap);
// How much of the touch square of `shape` at `at` lies over the others' touch squares, in square
// units: where a press could take either element.
float SharedTouch(const ElementShape& shape, engine::Vec2 at, const std::vector<PlacedShape>& others);

// The nearest place to `start` (a pivot position in the workspace container) where the whole shape
// lies inside `bounds`, covers none of the others with a `gap` around it and shares no touch with
// them; with no such place, the place covering least of them, then sharing least touch (nearest
// first among equals). Places are looked for on a grid of `step` units from `start`, and at the
// very edges of the bounds.
engine::Vec2 NearestFreePlace(engine::Vec2 start, const ElementShape& shape, const engine::Rect& bounds,
                              const std::vector<PlacedShape>& others, float gap, float step);

// The shape of an element as it is drawn now (its name measured with the renderer's measure).
ElementShape ShapeOf(Element& element);
// Every other element resting on the workspace (or settling onto it), where it rests.
std::vector<PlacedShape> OthersOnWorkspace(const Element& element);
// The nearest free place on the workspace for `element`, searched from `start` (local position
// in the workspace container).
engine::Vec2 FreePlaceFor(Element& element, engine::Vec2 start);

inline constexpr float kElementGap = 8;
inline constexpr float kPlacementStep = 12;

}  // namespace Little
