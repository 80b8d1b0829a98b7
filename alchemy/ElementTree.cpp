#include "alchemy/ElementTree.h"

#include <algorithm>
#include <unordered_map>

namespace Little {

int TreeRecipe(const ElementDataAll& catalogue, const DataUser& player, TypeElement type) {
    const ElementData* entry = catalogue.Datas.Find(type);
    if (!entry || entry->recipes.empty()) return -1;
    if (const UserRecipesData* progress = player.DataRecipes.Find(type)) {
        const std::size_t count = std::min(progress->ListIsRecipes.size(), entry->recipes.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (progress->ListIsRecipes[i]) return static_cast<int>(i);
        }
    }
    return 0;
}

namespace {

struct Builder {
    const ElementDataAll& catalogue;
    const DataUser& player;
    ElementTree tree;
    std::unordered_map<TypeElement, int> index;
    std::vector<TypeElement> path;  // from the element down to the node being added

    int Add(TypeElement type) {
        if (const auto found = index.find(type); found != index.end()) return found->second;
        const int at = static_cast<int>(tree.nodes.size());
        index.emplace(type, at);
        TreeNode node;
        node.type = type;
        node.known = player.AllElements.Contains(type);
        tree.nodes.push_back(node);
        const int recipe = node.known ? TreeRecipe(catalogue, player, type) : -1;
        const ElementData* entry = catalogue.Datas.Find(type);
        if (recipe < 0 || !entry) return at;
        const Recipe pair = entry->recipes[static_cast<std::size_t>(recipe)];
        path.push_back(type);
        std::vector<int> parts;
        for (TypeElement part : {pair.id1, pair.id2}) {
            // A part already on the way down would loop back up: the chain stops there.
            if (std::find(path.begin(), path.end(), part) != path.end()) continue;
            const int child = Add(part);
            if (std::find(parts.begin(), parts.end(), child) == parts.end()) parts.push_back(child);
        }
        path.pop_back();
        tree.nodes[static_cast<std::size_t>(at)].parts = std::move(parts);
        return at;
    }
};

}  // namespace

ElementTree BuildElementTree(const ElementDataAll& catalogue, const DataUser& player, TypeElement type) {
    Builder builder{catalogue, player, {}, {}, {}};
    if (!catalogue.Datas.Contains(type)) return {};
    builder.Add(type);
    ElementTree& tree = builder.tree;
    // Rows: the longest way down from the element, found by relaxing in reverse topological
    // order (parts are always added after the node that needs them, so one pass in insertion
    // order would miss a part reached again by a longer way; repeat until nothing moves).
    for (bool moved = true; moved;) {
        moved = false;
        for (const TreeNode& node : tree.nodes) {
            for (int part : node.parts) {
                TreeNode& below = tree.nodes[static_cast<std::size_t>(part)];
                if (below.row < node.row + 1) {
                    below.row = node.row + 1;
                    moved = true;
                }
            }
        }
    }
    for (const TreeNode& node : tree.nodes) tree.rows = std::max(tree.rows, node.row + 1);
    // Columns in the order the nodes were reached (left part first), row by row.
    std::vector<int> filled(static_cast<std::size_t>(tree.rows), 0);
    for (TreeNode& node : tree.nodes) node.column = filled[static_cast<std::size_t>(node.row)]++;
    tree.widest = filled.empty() ? 0 : *std::max_element(filled.begin(), filled.end());
    return tree;
}

}  // namespace Little
