#pragma once

#include "alchemy/TypeElement.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"

namespace Little {

class Element;
class GameController;

// The faint "tried" mark: while an element is dragged over a workspace element it was already
// tried with, that element shows the mark, before the drop.
class TriedMarks final : public engine::Behaviour<TriedMarks> {
  public:
    engine::Handle<GameController> game;

    static TriedMarks* Of(const GameController* game);
    // The dragged element is over `canvasPoint` now.
    void Hover(const Element& dragged, engine::Vec2 canvasPoint);
    void EndHover();
    // The workspace element now wearing the mark, or null.
    const Element* Marked() const;

  private:
    void Mark(Element* element);
    engine::Handle<Element> marked_;
};

}  // namespace Little
