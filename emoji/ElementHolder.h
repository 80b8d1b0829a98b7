#pragma once

#include <string>

#include "emoji/TypeEmoji.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace Emoji {

class Element;

// One menu slot: a base emoji and the piece that sits in it. When the piece is dragged out the slot
// makes a fresh one at once, so the menu never runs dry.
class ElementHolder final : public engine::Behaviour<ElementHolder> {
  public:
    Emoji::TypeEmoji TypeEmoji = Emoji::TypeEmoji::none;
    std::string SpriteIcon;
    engine::Handle<Element> m_CurrentElement;
    // Scene setting: the template of the next piece.
    engine::Handle<Element> CurrentElement;

    // The slot's piece leaves (called inside its begin-drag).
    void SpawnElement();

  protected:
    void Awake() override;
    void Start() override;

  private:
    void Subscribe(Element& element);
};

}  // namespace Emoji
