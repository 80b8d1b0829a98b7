#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/EmojiMergeData.h"
#include "emoji/TypeEmoji.h"

// The record side of made emojis, written once for the data holder and the play-screen controller to
// call: keys, look-ups in either order, and the making of a record.
namespace Emoji {

// The made-emoji key: the target's name immediately followed by the dragged emoji's name.
std::string MadeEmojiKey(TypeEmoji target, TypeEmoji dragged);

// `CheckEmojisAlreadyExist`: the pair was made, in either order.
bool CheckEmojisAlreadyExist(const DataUser& dataUser, TypeEmoji typeEmoji1, TypeEmoji typeEmoji2);

// The data side of `GetSpriteMerge`: the record under name(1)+name(2), else under name(2)+name(1), else
// null. The caller decodes its ByteIcon into a picture.
std::shared_ptr<const EmojiMergeData> FindMadeEmoji(const DataUser& dataUser, TypeEmoji typeEmoji1,
                                                    TypeEmoji typeEmoji2);

// `AddDataUser`: adds the record under the key unless the key is present (the first picture stays).
// Returns whether it was added; a null record is refused with an error line.
bool AddDataUser(DataUser& dataUser, const std::string& idElementMerge, std::shared_ptr<EmojiMergeData> data);

// `AddDataMergeSuccessfully`: appends the record to the level's list unless that very record is there.
bool AddDataMergeSuccessfully(ElementDataMergeSuccessfully& record, std::shared_ptr<EmojiMergeData> data);

// The data side of `AddDataEmojiMerge`: one record with the PNG bytes and Recipe(emoji1, emoji2), shared by
// the level's list and the made emojis (under MadeEmojiKey(emoji1, emoji2)). Nothing is saved here.
std::shared_ptr<EmojiMergeData> AddDataEmojiMerge(DataUser& dataUser, ElementDataMergeSuccessfully& level,
                                                  std::vector<std::uint8_t> pngBytes, TypeEmoji emoji1,
                                                  TypeEmoji emoji2);

}  // namespace Emoji
