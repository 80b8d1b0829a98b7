/*
 * Checks the records of emojis the player has made: the key a pair is stored under, how a made
 * emoji is found again, and how pictures survive JSON. AddDataEmojiMerge creates one shared record
 * and offers it to both the player's keyed collection and the current level's list. The two treat
 * repeats differently, as the first goes by key and the second by object identity. The JSON tests
 * cover a full round trip first and then damaged input, where a bad member falls back to its
 * default and a made emoji without a usable picture is left out.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <vector>

#include "emoji/DataUser.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "emoji/MadeEmojiRecords.h"
#include "emoji/Recipe.h"
#include "platform/engine/log.h"
#include "tests/content/member_damage_check.h"

namespace {

using Emoji::TypeEmoji;

// Gives the eight-byte PNG signature followed by the tag and a zero, ten bytes in total. It is not
// a complete image; the tests just compare bytes, and the tag makes one picture differ from
// another.
std::vector<std::uint8_t> Png(std::uint8_t tag) {
    return {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, tag, 0x00};
}

TEST(EmojiRecipe, SameInEitherOrder) {
    const TypeEmoji a = TypeEmoji::u1f410;
    const TypeEmoji b = TypeEmoji::u1f600;
    EXPECT_TRUE(Emoji::Recipe(a, b).Same({b, a}));
    EXPECT_TRUE(Emoji::Recipe(a, b).Same({a, b}));
    EXPECT_TRUE(Emoji::Recipe(a, a).Same({a, a}));
    // A doubled emoji must not match a pair that merely contains it. Both directions are checked,
    // because a comparison testing one side's ids for membership would fail in just one of them.
    EXPECT_FALSE(Emoji::Recipe(a, a).Same({a, b}));
    EXPECT_FALSE(Emoji::Recipe(a, b).Same({a, a}));
    EXPECT_EQ(Emoji::Recipe().id1, TypeEmoji::none);
    EXPECT_EQ(Emoji::Recipe().id2, TypeEmoji::none);
}

// The key is the first emoji's name followed directly by the second's, so swapping the arguments
// gives a different key. Underscores inside a name belong to it and do not mark where the second
// begins.
TEST(MadeEmojiRecords, KeysAreTargetFirstWithoutSeparator) {
    EXPECT_EQ(Emoji::MadeEmojiKey(TypeEmoji::u1f410, TypeEmoji::u1f414), "u1f410u1f414");
    EXPECT_EQ(Emoji::MadeEmojiKey(TypeEmoji::u2764_ufe0f, TypeEmoji::u1f600), "u2764_ufe0fu1f600");
    EXPECT_EQ(Emoji::MadeEmojiKey(TypeEmoji::u1f3d6_ufe0f, TypeEmoji::u1f600), "u1f3d6_ufe0fu1f600");
    EXPECT_EQ(Emoji::MadeEmojiKey(TypeEmoji::u1f410, TypeEmoji::u1f410), "u1f410u1f410");
}

// A pair is stored once, under the order it was made in. Look-ups try the order asked for and then
// the swapped one, and give null if neither exists. Sharing one emoji with a stored pair is not
// enough.
TEST(MadeEmojiRecords, AMadePairIsKnownFromEitherSide) {
    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    const auto record = Emoji::AddDataEmojiMerge(user, level, Png(1), TypeEmoji::u1f410, TypeEmoji::u1f600);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->recipes, Emoji::Recipe(TypeEmoji::u1f410, TypeEmoji::u1f600));
    EXPECT_TRUE(user.AllElementMerge.Contains("u1f410u1f600"));
    EXPECT_TRUE(Emoji::CheckEmojisAlreadyExist(user, TypeEmoji::u1f410, TypeEmoji::u1f600));
    EXPECT_TRUE(Emoji::CheckEmojisAlreadyExist(user, TypeEmoji::u1f600, TypeEmoji::u1f410));
    EXPECT_FALSE(Emoji::CheckEmojisAlreadyExist(user, TypeEmoji::u1f410, TypeEmoji::u1f410));
    // The picture of (B, A) is the one stored under A's name followed by B's.
    EXPECT_EQ(Emoji::FindMadeEmoji(user, TypeEmoji::u1f600, TypeEmoji::u1f410), record);
    EXPECT_EQ(Emoji::FindMadeEmoji(user, TypeEmoji::u1f410, TypeEmoji::u1f600), record);
    EXPECT_EQ(Emoji::FindMadeEmoji(user, TypeEmoji::u1f410, TypeEmoji::u1f414), nullptr);

    // When both orders were stored, name(1)+name(2) is looked at first.
    const auto reverse = std::make_shared<Emoji::EmojiMergeData>();
    // The recipe of this record stays at its default of none and none, yet FindMadeEmoji returns
    // it, so the look-up relies on the key and not on the recipe inside.
    reverse->ByteIcon = services::StoredBinary(Png(2));
    ASSERT_TRUE(Emoji::AddDataUser(user, "u1f600u1f410", reverse));
    EXPECT_EQ(Emoji::FindMadeEmoji(user, TypeEmoji::u1f600, TypeEmoji::u1f410), reverse);
    EXPECT_EQ(Emoji::FindMadeEmoji(user, TypeEmoji::u1f410, TypeEmoji::u1f600), record);
}

TEST(MadeEmojiRecords, OneRecordIsSharedAndNeverReplaced) {
    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    const auto first = Emoji::AddDataEmojiMerge(user, level, Png(1), TypeEmoji::u1f9d0, TypeEmoji::u1f60a);
    ASSERT_EQ(level.Datas.size(), 1u);
    // Comparing shared pointers compares addresses, so this fails for an equal copy.
    EXPECT_EQ(level.Datas[0], first);  // the same object in both collections
    // Find returns a pointer to the stored shared pointer, or null for an unknown key, so it has
    // to be checked before it is dereferenced.
    const auto* stored = user.AllElementMerge.Find("u1f9d0u1f60a");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(*stored, first);

    // A second picture under an existing key is ignored; the level still counts it.
    const auto second = Emoji::AddDataEmojiMerge(user, level, Png(2), TypeEmoji::u1f9d0, TypeEmoji::u1f60a);
    EXPECT_EQ(user.AllElementMerge.Size(), 1u);
    const auto* kept = user.AllElementMerge.Find("u1f9d0u1f60a");
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ((*kept)->ByteIcon, services::StoredBinary(Png(1)));
    EXPECT_EQ(level.Datas.size(), 2u);

    // The very same record joins the level list once; an equal copy is a different record.
    EXPECT_FALSE(Emoji::AddDataMergeSuccessfully(level, second));
    EXPECT_TRUE(Emoji::AddDataMergeSuccessfully(level, std::make_shared<Emoji::EmojiMergeData>(*second)));
    EXPECT_EQ(level.Datas.size(), 3u);

    // The capture starts after the refused duplicate above, so the two errors counted belong to
    // the two null records, one each.
    engine::LogCapture log;
    EXPECT_FALSE(Emoji::AddDataUser(user, "u1f410u1f410", nullptr));
    EXPECT_FALSE(Emoji::AddDataMergeSuccessfully(level, nullptr));
    EXPECT_EQ(level.Datas.size(), 3u);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 2u);
}

// Sorted by key, u1f978u1f410 would come last; it is made first and has to stay first.
TEST(MadeEmojiRecords, MadeEmojisKeepTheOrderTheyWereMade) {
    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    Emoji::AddDataEmojiMerge(user, level, Png(1), TypeEmoji::u1f978, TypeEmoji::u1f410);
    Emoji::AddDataEmojiMerge(user, level, Png(2), TypeEmoji::u1f410, TypeEmoji::u1f414);
    Emoji::AddDataEmojiMerge(user, level, Png(3), TypeEmoji::u1f600, TypeEmoji::u1f600);
    std::vector<std::string> keys;
    for (const auto& [key, record] : user.AllElementMerge) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"u1f978u1f410", "u1f410u1f414", "u1f600u1f600"}));
}

TEST(EmojiRecordJson, RecordsWithPicturesReadBackEqual) {
    Emoji::DataUser user;
    Emoji::ElementDataMergeSuccessfully level;
    level.Level = 4;
    Emoji::AddDataEmojiMerge(user, level, Png(1), TypeEmoji::u2764_ufe0f_u200d_u1fa79, TypeEmoji::u1f600);
    // An empty picture is still a picture. This entry survives the round trip, unlike one whose
    // ByteIcon is absent or of the wrong type.
    Emoji::AddDataEmojiMerge(user, level, {}, TypeEmoji::u1f410, TypeEmoji::u1f410);

    const nlohmann::ordered_json stored_user = user;
    ASSERT_TRUE(
        stored_user.at("AllElementMerge").at("u2764_ufe0f_u200d_u1fa79u1f600").at("ByteIcon").is_binary());
    // Reading creates new record objects, so this equality has to compare what the shared pointers
    // refer to and not the pointers themselves.
    EXPECT_EQ(stored_user.get<Emoji::DataUser>(), user);
    const nlohmann::ordered_json stored_level = level;
    EXPECT_EQ(stored_level.get<Emoji::ElementDataMergeSuccessfully>(), level);
    EXPECT_EQ(nlohmann::ordered_json(Emoji::DataUser()).get<Emoji::DataUser>(), Emoji::DataUser());

    // A changed byte is a different record.
    Emoji::DataUser changed = stored_user.get<Emoji::DataUser>();
    // Its picture was stored empty and now gets eleven bytes. The change does not reach user,
    // whose records are separate objects.
    auto* same_emoji_twice = changed.AllElementMerge.Find("u1f410u1f410");
    ASSERT_TRUE(same_emoji_twice && *same_emoji_twice);
    std::vector<std::uint8_t> longer = Png(0);
    longer.push_back(7);
    (*same_emoji_twice)->ByteIcon = services::StoredBinary(longer);
    EXPECT_FALSE(changed == user);
}

// Null is refused here too. Inside a collection, though, a null entry is merely left out, as the
// damage cases below show.
TEST(EmojiRecordJson, ARecordThatIsNoObjectThrowsAJsonError) {
    for (const char* text : {"[]", "7", "null", R"("AllElementMerge")"}) {
        const auto j = nlohmann::ordered_json::parse(text);
        EXPECT_THROW(j.get<Emoji::DataUser>(), nlohmann::ordered_json::exception) << text;
        EXPECT_THROW(j.get<Emoji::ElementDataMergeSuccessfully>(), nlohmann::ordered_json::exception) << text;
        EXPECT_THROW(j.get<Emoji::EmojiMergeData>(), nlohmann::ordered_json::exception) << text;
    }
}

// A member of another type is that member's default with one error line, the rest kept; a made
// emoji without a picture no screen could show is left out of its list.
TEST(EmojiRecordJson, AMemberOfTheWrongTypeIsItsDefaultAndTheRestIsKept) {
    using Json = nlohmann::ordered_json;
    using content_test::ExpectMemberDamage;
    const Json good = Emoji::EmojiMergeData{services::StoredBinary(Png(1)), {TypeEmoji::u1f410, TypeEmoji::u1f600}};
    const Json other = Emoji::EmojiMergeData{services::StoredBinary(Png(2)), {TypeEmoji::u1f600, TypeEmoji::u1f600}};
    // The entry is taken by value, so good and other stay unchanged and can be used again in later
    // cases.
    auto with = [](Json entry, const char* member, Json value) {
        entry[member] = std::move(value);
        return entry;
    };
    // This is the expected form of a recipe whose second id could not be read: id2 is absent and
    // so takes its default.
    const Json noSecond = with(good, "recipes", {{"id1", "u1f410"}});
    // The cases hold JSON values instead of text, because JSON text has no way to write the binary
    // pictures.
    struct Case {
        Json damaged;
        Json expected;
        const char* named;
    };
    // Damage to the picture removes the entry, while damage to the recipe does not: an unknown or
    // numeric id2 falls back alone, and a recipe given as a list falls back whole. In nlohmann
    // JSON, braced pairs that start with a string become an object, so Json::array and
    // Json::object state the kind where braces could be read either way.
    const std::vector<Case> users = {
        {{{"AllElementMerge", Json::array({good})}}, Json::object(), "AllElementMerge"},
        {{{"AllElementMerge", {{"k", with(good, "ByteIcon", "iVBORw0KGgo=")}, {"g", other}}}},
         {{"AllElementMerge", {{"g", other}}}}, "AllElementMerge.k"},
        {{{"AllElementMerge", {{"k", nullptr}, {"g", other}}}}, {{"AllElementMerge", {{"g", other}}}},
         "AllElementMerge.k"},
        {{{"AllElementMerge", {{"k", Json::object({{"recipes", good["recipes"]}})}, {"g", other}}}},
         {{"AllElementMerge", {{"g", other}}}}, "AllElementMerge.k"},
        {{{"AllElementMerge", {{"k", with(good, "recipes", {{"id1", "u1f410"}, {"id2", "smile"}})}, {"g", other}}}},
         {{"AllElementMerge", {{"k", noSecond}, {"g", other}}}}, "recipes.id2"},
        {{{"AllElementMerge", {{"k", with(good, "recipes", {{"id1", "u1f410"}, {"id2", 5}})}}}},
         {{"AllElementMerge", {{"k", noSecond}}}}, "id2"},
        {{{"AllElementMerge", {{"k", with(good, "recipes", Json::array({"u1f410", "u1f600"}))}}}},
         {{"AllElementMerge", {{"k", with(good, "recipes", Json::object())}}}}, "recipes"},
    };
    for (const Case& c : users) ExpectMemberDamage<Emoji::DataUser>(c.damaged, c.expected, c.named);

    // The position in Datas[0] or Datas[1] is the one in the stored list, counted before bad
    // entries are removed. In the null case, the sound record moves from position 1 to 0.
    const std::vector<Case> levels = {
        {{{"Level", -1.5}, {"Datas", Json::array({good})}}, {{"Level", 1}, {"Datas", Json::array({good})}}, "Level"},
        {{{"Level", "4"}, {"Datas", Json::array({good})}}, {{"Level", 1}, {"Datas", Json::array({good})}}, "Level"},
        {{{"Level", 3}, {"Datas", Json::object({{"k", good}})}}, {{"Level", 3}}, "Datas"},
        {{{"Level", 3}, {"Datas", Json::array({nullptr, good})}}, {{"Level", 3}, {"Datas", Json::array({good})}},
         "Datas[0]"},
        {{{"Level", 3}, {"Datas", Json::array({good, with(other, "ByteIcon", 12)})}},
         {{"Level", 3}, {"Datas", Json::array({good})}}, "Datas[1]"},
    };
    for (const Case& c : levels) ExpectMemberDamage<Emoji::ElementDataMergeSuccessfully>(c.damaged, c.expected, c.named);

    // One made emoji read on its own keeps a damaged picture as no picture.
    ExpectMemberDamage<Emoji::EmojiMergeData>(with(good, "ByteIcon", "iVBORw0KGgo="),
                                              with(good, "ByteIcon", nullptr), "ByteIcon");
}

}  // namespace
