/*
 * Pins down the emoji enum and the text forms derived from its names: the name itself, the address
 * form, the code-point form and UTF-8. The name is also what JSON stores, so it must be unique and
 * lead back to its value. The last test covers joining two names into a picture URL, and puts the
 * shared root address back afterwards.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <regex>
#include <set>
#include <string>

#include "emoji/TypeEmoji.h"
#include "emoji/Utilities.h"

namespace {

using Emoji::TypeEmoji;

TEST(TypeEmoji, ValuesNamesAndTheNonValue) {
    // The non-value sits in the middle of the range and not at its end, so loops over all values
    // have to filter it out.
    EXPECT_EQ(static_cast<int>(TypeEmoji::none), 72);
    EXPECT_EQ(static_cast<int>(TypeEmoji::u1f9d0), 35);
    EXPECT_EQ(static_cast<int>(TypeEmoji::u1f60a), 23);
    EXPECT_EQ(static_cast<int>(TypeEmoji::u1f978), 144);
    EXPECT_EQ(Emoji::GetName(TypeEmoji::u2764_ufe0f_u200d_u1fa79), "u2764_ufe0f_u200d_u1fa79");
    // Values run from 0 to 144; 145 is the first past the end and has an empty name.
    EXPECT_EQ(Emoji::GetName(static_cast<TypeEmoji>(145)), "");
    EXPECT_FALSE(Emoji::IsBaseEmoji(TypeEmoji::none));
    std::set<std::string> names;
    int base = 0;
    for (int i = 0; i < Emoji::kTypeEmojiCount; ++i) {
        const auto type = static_cast<TypeEmoji>(i);
        const std::string name(Emoji::GetName(type));
        EXPECT_TRUE(names.insert(name).second) << name;
        EXPECT_EQ(Emoji::TypeEmojiFromName(name), type) << name;
        if (Emoji::IsBaseEmoji(type)) ++base;
    }
    // The 145 values from 0 to 144, less none at 72.
    EXPECT_EQ(base, 144);
    // The code-point form without "u" is not accepted as a name.
    EXPECT_FALSE(Emoji::TypeEmojiFromName("1f410"));
    // "u" and the code point in lower-case hexadecimal without leading zeros, parts joined by "_"; each
    // name is a real character sequence the font can be asked for.
    const std::regex rule("u[1-9a-f][0-9a-f]*(_u[1-9a-f][0-9a-f]*)*");
    for (int i = 0; i < Emoji::kTypeEmojiCount; ++i) {
        const auto type = static_cast<TypeEmoji>(i);
        // The non-value is skipped because its name does not follow the rule and it has no UTF-8
        // text.
        if (!Emoji::IsBaseEmoji(type)) continue;
        const std::string name(Emoji::GetName(type));
        EXPECT_TRUE(std::regex_match(name, rule)) << name;
        EXPECT_FALSE(Emoji::ToUtf8(type).empty()) << name;
    }
}

TEST(TypeEmoji, TheThreeWrittenForms) {
    struct Case {
        TypeEmoji type;
        const char* name;
        const char* address;
        const char* code_points;
    };
    const Case cases[] = {
        {TypeEmoji::u1f410, "u1f410", "u1f410", "1f410"},
        {TypeEmoji::u1f3d6_ufe0f, "u1f3d6_ufe0f", "u1f3d6-ufe0f", "1f3d6-fe0f"},
        {TypeEmoji::u2764_ufe0f_u200d_u1fa79, "u2764_ufe0f_u200d_u1fa79", "u2764-ufe0f-u200d-u1fa79",
         "2764-fe0f-200d-1fa79"},
        {TypeEmoji::u1f62e_u200d_u1f4a8, "u1f62e_u200d_u1f4a8", "u1f62e-u200d-u1f4a8", "1f62e-200d-1f4a8"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Emoji::GetName(c.type), c.name);
        // Underscores become hyphens and each "u" stays; the code-point form on the next line also
        // drops every "u".
        EXPECT_EQ(Emoji::ToAddressForm(c.name), c.address);
        EXPECT_EQ(Emoji::ToCodePointForm(c.name), c.code_points);
        // Removing "u" from the address form gives the same code-point form.
        std::string other = Emoji::ToAddressForm(c.name);
        // Removing every "u" is enough because it is no hexadecimal digit, so only the prefixes
        // go.
        other.erase(std::remove(other.begin(), other.end(), 'u'), other.end());
        EXPECT_EQ(other, c.code_points);
    }
}

TEST(TypeEmoji, Utf8TextForTheFont) {
    EXPECT_EQ(Emoji::ToUtf8(TypeEmoji::u1f410), "\xF0\x9F\x90\x90");
    EXPECT_EQ(Emoji::ToUtf8(TypeEmoji::u2615), "\xE2\x98\x95");
    // Four code points become 3 + 3 + 3 + 4 = 13 bytes; the joiner and the variation selector are
    // kept in the text.
    EXPECT_EQ(Emoji::ToUtf8(TypeEmoji::u2764_ufe0f_u200d_u1fa79),
              "\xE2\x9D\xA4\xEF\xB8\x8F\xE2\x80\x8D\xF0\x9F\xA9\xB9");
    EXPECT_EQ(Emoji::ToUtf8(TypeEmoji::none), "");
}

TEST(TypeEmoji, StoredAsItsNameAndUnknownNamesThrow) {
    const nlohmann::ordered_json j = TypeEmoji::u1f3d6_ufe0f;
    EXPECT_EQ(j, "u1f3d6_ufe0f");
    EXPECT_EQ(j.get<TypeEmoji>(), TypeEmoji::u1f3d6_ufe0f);
    // The stored form is checked on reading: a text that is no emoji name and a bare number are
    // both refused, even though 5 is a valid enum value.
    EXPECT_THROW(nlohmann::ordered_json("u0000").get<TypeEmoji>(), nlohmann::ordered_json::exception);
    EXPECT_THROW(nlohmann::ordered_json(5).get<TypeEmoji>(), nlohmann::ordered_json::exception);
}

TEST(Utilities, MixedEmojiUrlConcatenatesWithoutConverting) {
    // The root address is shared by the whole program, so it is saved here and restored at the end
    // for the tests that follow.
    const std::string saved = Emoji::Utilities::RootUrl();
    Emoji::Utilities::SetRootUrl("https://pictures.example/mix/");
    // Both parts go in as given: the hyphen stays here and the underscore stays below, so callers
    // must pass the form that the address needs.
    EXPECT_EQ(Emoji::Utilities::GetMixedEmojiUrl("u1f600", "u1f3d6-ufe0f"),
              "https://pictures.example/mix/u1f600_u1f3d6-ufe0f.png");
    EXPECT_EQ(Emoji::Utilities::GetMixedEmojiUrl("u1f3d6_ufe0f", "x"),
              "https://pictures.example/mix/u1f3d6_ufe0f_x.png");
    Emoji::Utilities::SetRootUrl(saved);
}

}  // namespace
