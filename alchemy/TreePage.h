#pragma once

#include "alchemy/ElementTree.h"
#include "alchemy/TypeElement.h"
#include "alchemy/WhatIsLeft.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace Little {

class PopupInfomationElement;

// What the information popup adds to the recipe pages: the "3 of 7 recipes found" line with its
// finished pill, and the tree page, a picture of how the element is made from the four basics by
// the player's own recipes (icons joined by lines, scrolling when deep). The Tree button opens
// it over the recipe pages and the Recipes button on the same spot brings them back.
class InformationExtras final : public engine::Behaviour<InformationExtras> {
  public:
    UsesFoundView usesFound;
    engine::Handle<engine::GameObject> treePage;
    engine::Handle<engine::ScrollRect> treeScroll;
    engine::Handle<engine::GameObject> treeContent;
    engine::Handle<engine::Text> toggleLabel;
    engine::Handle<engine::GameObject> bigIcon;
    TypeElement shown = TypeElement::None;

    // The popup now shows `type`: its count, and the recipe pages in front.
    void Show(TypeElement type);
    void ShowTree(bool show);
    bool TreeShown() const;
    // The plan last drawn.
    const ElementTree& Tree() const { return tree_; }

  private:
    void DrawTree();
    ElementTree tree_;
};

// Builds the extras on the information popup's card.
InformationExtras* BuildInformationExtras(PopupInfomationElement& popup);

// Where the tree's rows and columns land in the tree page, in the content's top-left space, and
// how big an icon is: cells narrow (and icons shrink) when a row is wider than the page.
struct TreeMetrics {
    float cell = 0;
    float icon = 0;
    float rowHeight = 0;
    float contentHeight = 0;
    float x(int column, int count) const;
    float top(int row) const;
};
TreeMetrics MeasureTree(const ElementTree& tree, float pageWidth);

}  // namespace Little
