#pragma once

#include <string>
#include <vector>

#include "alchemy/ElementIcon.h"
#include "platform/engine/ui/graphic.h"

namespace Little {

// Draws an element's icon: its colour-emoji glyph layers, fitted into the graphic's rect. It is the
// picture the element, slot, card and popup images show, and the hit target of an element on screen.
class ElementIconImage final : public engine::Behaviour<ElementIconImage, engine::Graphic> {
  public:
    void SetIcon(const ElementIcon& icon);
    const ElementIcon& Icon() const { return icon_; }
    bool HasIcon() const { return !icon_.layers.empty(); }
    void Populate(const engine::DrawContext& context) override;

  private:
    struct Layer {
        std::string text;  // UTF-8 of the glyph
        float x = 0;
        float y = 0;
        float scale = 1;
    };
    ElementIcon icon_;
    std::vector<Layer> layers_;
};

}  // namespace Little
