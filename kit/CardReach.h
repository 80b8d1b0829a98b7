#pragma once

#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
}

namespace kit {

class CardImage;

// A card drawn smaller than it was made (a popup fitted into the band above an ad) would shrink its
// buttons under a finger's size. CardReach lays such a card out for its scale instead: every button
// of the card grows in its own units by as much as the card is smaller, so it is still drawn at
// least kMinTouch both ways, about its own centre (its children keep their places; a pill stays a
// pill), moved in from the card's sides when it would come nearer them than it was made (up to the
// card's inner margin); the first row keeps its distance from the top the same way. Where grown buttons would
// run into the row above or below, the rows beneath move down and the card grows taller (the card
// then fits the band at a slightly smaller scale, which the popup finds by asking HeightAt again).
//
// Rows are the card's direct children, grouped where they overlap (a page drawn over others moves
// with them); the gap between rows is kept up to one grid step and so is the card's bottom margin
// up to kInsideCard. A child stretched with the card's height stretches; the others keep their
// distance from the card's top. Undo puts back everything Apply changed that nobody has changed
// since.
class CardReach {
  public:
    // The height (card units) the card needs when drawn at `scale`, its layout left as it is.
    float HeightAt(const engine::GameObject& card, float scale) const;
    // Lays the card out for `scale`; the card's height becomes HeightAt(card, scale).
    void Apply(engine::GameObject& card, float scale);
    void Undo();

  private:
    struct Grow {
        engine::GameObject* button;
        engine::Vec2 add;  // to its size, in its own units
        float shift_x;     // to its position, in its parent's units
    };
    struct Move {
        const engine::GameObject* child;  // a direct child of the card
        float down;                 // card units
    };
    struct Plan {
        std::vector<Grow> grows;
        std::vector<Move> moves;
        float height = 0;
        float made_height = 0;
    };
    Plan Measure(const engine::GameObject& card, float scale) const;

    enum class What { Position, Size };
    struct Change {
        engine::Handle<engine::GameObject> object;
        What what;
        engine::Vec2 before;
        engine::Vec2 after;
    };
    struct RadiusChange {
        engine::Handle<CardImage> image;
        float before;
        float after;
    };
    void SetPosition(engine::GameObject& object, engine::Vec2 position);
    void SetSize(engine::GameObject& object, engine::Vec2 size);

    std::vector<Change> changes_;
    std::vector<RadiusChange> radii_;
};

}  // namespace kit
