#pragma once

#include "content/RecipePair.h"
#include "emoji/TypeEmoji.h"

namespace Emoji {

// The pair that made an emoji: `id1` was dropped onto (the target), `id2` was dragged.
struct Recipe : content::RecipePair<TypeEmoji, TypeEmoji::none> {
    using RecipePair::RecipePair;
};

}  // namespace Emoji
