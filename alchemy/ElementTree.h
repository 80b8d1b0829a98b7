#pragma once

#include <vector>

#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/TypeElement.h"

// How an element is made from the four basics, by the player's own found recipes, as a picture
// plan: each element once, in rows (the element on top, the basics at the bottom), each made
// element joined to the two it is made of.
namespace Little {

struct TreeNode {
    TypeElement type = TypeElement::None;
    // Not found yet: drawn as "?", and nothing is shown of how it is made.
    bool known = true;
    // Row 0 is the element's own; rows grow downwards. Column within the row, from the left.
    int row = 0;
    int column = 0;
    // Indices (into the tree's nodes) of what it is made of: none for a basic, an unknown or an
    // element already on the way up (a loop in the recipes); one for a pair of twins.
    std::vector<int> parts;
};

struct ElementTree {
    std::vector<TreeNode> nodes;  // nodes[0] is the element itself (when it exists)
    int rows = 0;
    // The most nodes in one row.
    int widest = 0;
};

// The recipe that makes an element in the tree: the player's first found one, else the
// catalogue's first (whose unknown parts show as "?"); -1 for a basic.
int TreeRecipe(const ElementDataAll& catalogue, const DataUser& player, TypeElement type);

// The plan for `type`. A node's row is the length of the longest chain from the element down to
// it, so every element sits above all the parts it is made of; the deepest basics take the
// bottom row.
ElementTree BuildElementTree(const ElementDataAll& catalogue, const DataUser& player, TypeElement type);

}  // namespace Little
