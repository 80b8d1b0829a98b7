#pragma once

#include <nlohmann/json_fwd.hpp>

#include "emoji/TypeEmoji.h"

namespace Emoji {

// The pair that made an emoji: `id1` was dropped onto (the target), `id2` was dragged.
struct Recipe {
    TypeEmoji id1 = TypeEmoji::none;
    TypeEmoji id2 = TypeEmoji::none;

    Recipe() = default;
    Recipe(TypeEmoji target, TypeEmoji dragged) : id1(target), id2(dragged) {}

    // The same pair in either order.
    bool Same(const Recipe& other) const;

    friend bool operator==(const Recipe&, const Recipe&) = default;
};

void to_json(nlohmann::ordered_json& j, const Recipe& recipe);
void from_json(const nlohmann::ordered_json& j, Recipe& recipe);

}  // namespace Emoji
