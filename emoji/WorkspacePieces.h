#pragma once

#include <optional>

#include "emoji/MixIndex.h"
#include "emoji/Recipe.h"
#include "emoji/TypeEmoji.h"
#include "platform/engine/math.h"

namespace Emoji {

class Element;
class GameController;

// Pieces the game itself lays on the workspace for the player to merge (a mix picked on the explore
// page, the surprise pair): a copy of the emoji's menu piece, as a double tap makes, set down at the
// free place nearest `wanted` (the workspace pieces' frame: origin at the workspace's bottom centre,
// y up). Null when the emoji has no menu slot.
Element* PutOnWorkspace(GameController& game, TypeEmoji emoji, engine::Vec3 wanted);

// Both pieces of a pair, side by side in the middle of the workspace: the target (id1) on the right.
bool PutPairOnWorkspace(GameController& game, const Recipe& pair);

// The game as the mix index reads it: pages 0 to 3 are always open, an extra page once unlocked;
// a pair being merged now counts as made. Nothing before the progress is loaded.
std::optional<MixWorld> GameMixWorld(const GameController& game);

// The surprise: a random listed pair not made yet, from the pages the player can take pieces from,
// onto the workspace. False (and a toast) when every such pair is made.
bool PutSurprisePairOnWorkspace(GameController& game);

}  // namespace Emoji
