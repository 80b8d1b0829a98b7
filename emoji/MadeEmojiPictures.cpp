/*
 * Turns made emojis into sprites in three steps: a pair is looked up as a record, the record's
 * bytes are read from the save store, and the bytes are decoded into a texture. A missing record
 * or unreadable bytes end the chain early with an invalid sprite.
 */
#include "emoji/MadeEmojiPictures.h"

#include "emoji/MadeEmojiRecords.h"
#include "platform/engine/log.h"
#include "platform/services/device_services.h"

namespace Emoji {

engine::Sprite GetSprite(const std::vector<std::uint8_t>& byteIconEmoji) {
    engine::Textures* textures = engine::Textures::Active();
    if (!textures) {
        engine::Log::Error("made emoji picture: no texture store");
        return {};
    }
    return textures->SpriteOf(textures->LoadPng(byteIconEmoji.data(), byteIconEmoji.size()));
}

engine::Sprite GetSprite(const services::StoredBinary& byteIconEmoji) {
    const services::StoredBinary::Bytes bytes = byteIconEmoji.Read(services::Devices().save_store);
    if (!bytes) return {};
    return GetSprite(*bytes);
}

engine::Sprite GetSpriteMerge(const DataUser& dataUser, TypeEmoji typeEmoji1, TypeEmoji typeEmoji2) {
    const auto record = FindMadeEmoji(dataUser, typeEmoji1, typeEmoji2);
    if (!record) return {};
    return GetSprite(record->ByteIcon);
}

}  // namespace Emoji
