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
    // Columns row by row, from the top: each node goes under the middle of the nodes made from it
    // (the mean of their columns), so lines cross as little as a simple rule allows; ties keep
    // the order the nodes were reached in, left part first.
    std::vector<std::vector<int>> byRow(static_cast<std::size_t>(tree.rows));
    for (std::size_t i = 0; i < tree.nodes.size(); ++i)
        byRow[static_cast<std::size_t>(tree.nodes[i].row)].push_back(static_cast<int>(i));
    std::vector<std::vector<int>> madeFrom(tree.nodes.size());
    for (std::size_t i = 0; i < tree.nodes.size(); ++i) {
        for (int part : tree.nodes[i].parts) madeFrom[static_cast<std::size_t>(part)].push_back(static_cast<int>(i));
    }
    for (std::vector<int>& row : byRow) {
        std::vector<float> key(tree.nodes.size(), 0);
        for (int i : row) {
            const auto& above = madeFrom[static_cast<std::size_t>(i)];
            float sum = 0;
            for (int parent : above) {
                const TreeNode& up = tree.nodes[static_cast<std::size_t>(parent)];
                // A parent's place across its own row, from 0 to 1, so rows of other widths compare.
                const float width = static_cast<float>(byRow[static_cast<std::size_t>(up.row)].size());
                sum += (static_cast<float>(up.column) + 0.5f) / width;
            }
            key[static_cast<std::size_t>(i)] = above.empty() ? 0.5f : sum / static_cast<float>(above.size());
        }
        std::stable_sort(row.begin(), row.end(), [&key](int a, int b) {
            return key[static_cast<std::size_t>(a)] < key[static_cast<std::size_t>(b)];
        });
        for (std::size_t c = 0; c < row.size(); ++c) tree.nodes[static_cast<std::size_t>(row[c])].column = static_cast<int>(c);
        tree.widest = std::max(tree.widest, static_cast<int>(row.size()));
    }
    return tree;
}

}  // namespace Little
