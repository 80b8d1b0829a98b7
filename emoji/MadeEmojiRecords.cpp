/*
 * Files made emojis in two places that share one record object: the player's collection, keyed by
 * the two names joined, and a level's list. Keys depend on order, target first, so look-ups try
 * both orders while adding uses the order given.
 */
#include "emoji/MadeEmojiRecords.h"

#include <algorithm>

#include "platform/engine/log.h"

namespace Emoji {

std::string MadeEmojiKey(TypeEmoji target, TypeEmoji dragged) {
    std::string key(GetName(target));
    key += GetName(dragged);
    return key;
}

bool CheckEmojisAlreadyExist(const DataUser& dataUser, TypeEmoji typeEmoji1, TypeEmoji typeEmoji2) {
    return dataUser.AllElementMerge.Contains(MadeEmojiKey(typeEmoji1, typeEmoji2)) ||
           dataUser.AllElementMerge.Contains(MadeEmojiKey(typeEmoji2, typeEmoji1));
}

std::shared_ptr<const EmojiMergeData> FindMadeEmoji(const DataUser& dataUser, TypeEmoji typeEmoji1,
                                                    TypeEmoji typeEmoji2) {
    // When both orders are stored, the record under the order asked for wins.
    if (const auto* record = dataUser.AllElementMerge.Find(MadeEmojiKey(typeEmoji1, typeEmoji2)))
        return *record;
    if (const auto* record = dataUser.AllElementMerge.Find(MadeEmojiKey(typeEmoji2, typeEmoji1)))
        return *record;
    return nullptr;
}

bool AddDataUser(DataUser& dataUser, const std::string& idElementMerge,
                 std::shared_ptr<EmojiMergeData> data) {
    if (!data) {
        engine::Log::Error("made emoji " + idElementMerge + " has no record");
        return false;
    }
    return dataUser.AllElementMerge.Insert(idElementMerge, std::move(data));
}

bool AddDataMergeSuccessfully(ElementDataMergeSuccessfully& record, std::shared_ptr<EmojiMergeData> data) {
    if (!data) {
        engine::Log::Error("level record: no made emoji to add");
        return false;
    }
    // Compares pointers, not contents: two separate records of the same pair can both be in the
    // list.
    if (std::find(record.Datas.begin(), record.Datas.end(), data) != record.Datas.end()) return false;
    record.Datas.push_back(std::move(data));
    return true;
}

std::shared_ptr<EmojiMergeData> AddDataEmojiMerge(DataUser& dataUser, ElementDataMergeSuccessfully& level,
                                                  std::vector<std::uint8_t> pngBytes, TypeEmoji emoji1,
                                                  TypeEmoji emoji2) {
    auto record = std::make_shared<EmojiMergeData>();
    record->ByteIcon = services::StoredBinary(std::move(pngBytes));
    record->recipes = Recipe(emoji1, emoji2);
    // The two additions are independent. A pair made again puts its new record in the level's
    // list, while the player's collection keeps the earlier one under that key; the new record is
    // returned either way.
    AddDataMergeSuccessfully(level, record);
    AddDataUser(dataUser, MadeEmojiKey(emoji1, emoji2), record);
    return record;
}

}  // namespace Emoji
