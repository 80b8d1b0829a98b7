#pragma once

#include <cstdint>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/TypeEmoji.h"
#include "platform/engine/ui/textures.h"
#include "platform/services/stored_binary.h"

// Made emojis as pictures the screens can show: the level bar and the new-emoji popup ask the data
// holder for them.
namespace Emoji {

// `GetSprite`: the PNG bytes decoded into a new texture of the active texture store, at the PNG's own
// size, and a sprite covering all of it. Every call decodes anew, so the caller owns the texture and
// releases it (engine::Textures::Release) when the picture leaves the screen. Bytes that are not a PNG,
// or no texture store, give an invalid sprite and an error line.
engine::Sprite GetSprite(const std::vector<std::uint8_t>& byteIconEmoji);
// The same for a made emoji's picture, read from the game's save store when it is kept there (main
// thread). A picture the store cannot give back is an invalid sprite, with an error line.
engine::Sprite GetSprite(const services::StoredBinary& byteIconEmoji);

// `GetSpriteMerge`: the picture of the emoji made from the pair, stored under name(1)+name(2), else under
// name(2)+name(1); an invalid sprite when the pair has not been made (the caller then shows no picture).
engine::Sprite GetSpriteMerge(const DataUser& dataUser, TypeEmoji typeEmoji1, TypeEmoji typeEmoji2);

}  // namespace Emoji
