#include "emoji/MadeEmojiPictures.h"

#include "emoji/MadeEmojiRecords.h"
#include "platform/engine/log.h"

namespace Emoji {

engine::Sprite GetSprite(const std::vector<std::uint8_t>& byteIconEmoji) {
    engine::Textures* textures = engine::Textures::Active();
    if (!textures) {
        engine::Log::Error("made emoji picture: no texture store");
        return {};
    }
    return textures->SpriteOf(textures->LoadPng(byteIconEmoji.data(), byteIconEmoji.size()));
}

engine::Sprite GetSpriteMerge(const DataUser& dataUser, TypeEmoji typeEmoji1, TypeEmoji typeEmoji2) {
    const auto record = FindMadeEmoji(dataUser, typeEmoji1, typeEmoji2);
    if (!record) return {};
    return GetSprite(record->ByteIcon);
}

}  // namespace Emoji
