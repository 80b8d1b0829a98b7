// Stored records are read into ordered maps by our own builder (linear in the record's size). It
// must give exactly what nlohmann's reader gives for every document, repeated keys and tags
// included, and refuse what that reader refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/services/bounded_json.h"

namespace {

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;

Json Reference(const Bytes& bytes) {
    return Json::from_cbor(bytes.begin(), bytes.end(), /*strict=*/true, /*allow_exceptions=*/false,
                           nlohmann::json::cbor_tag_handler_t::store);
}

Json Ours(const Bytes& bytes, std::string& why) {
    return services::ParseOutsideCbor<Json>(std::span<const std::uint8_t>(bytes), why);
}

// A map of `count` members "k0".. written by hand, with `repeat` extra members that reuse earlier
// keys with new values (so the writer cannot fold them first).
Bytes MapWithRepeats(int count, int repeat) {
    Json members = Json::array();
    for (int i = 0; i < count; ++i) members.push_back(Json::array({"k" + std::to_string(i), i}));
    for (int i = 0; i < repeat; ++i) members.push_back(Json::array({"k" + std::to_string(i * 3), -i}));
    Bytes out;
    const std::size_t n = members.size();
    // Map header with a two-byte length, then each key and value in CBOR.
    out.push_back(0xb9);
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    out.push_back(static_cast<std::uint8_t>(n & 0xff));
    for (const Json& member : members) {
        for (const Json& part : member) {
            Bytes item = Json::to_cbor(part);
            out.insert(out.end(), item.begin(), item.end());
        }
    }
    return out;
}

TEST(OrderedCbor, ReadsEveryDocumentAsNlohmannDoesInTheSameOrder) {
    Json nested = Json::object();
    nested["zeta"] = 1;
    nested["alpha"] = Json::array({1.5, -7, "text", nullptr, true, Json::binary({1, 2, 3})});
    nested["mid"] = Json::object({{"b", Json::binary({9, 9}, 42)}, {"a", Json::object()}});
    Json big = Json::object();
    for (int i = 0; i < 3000; ++i) big["emoji" + std::to_string(2999 - i)] = Json::object({{"n", i}});

    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"a bare number", Json::to_cbor(Json(42))},
        {"a string", Json::to_cbor(Json("made"))},
        {"an empty map", Json::to_cbor(Json::object())},
        {"nested maps and arrays, keys out of order", Json::to_cbor(nested)},
        {"a map of thousands", Json::to_cbor(big)},
        {"a small map whose key comes twice", MapWithRepeats(3, 1)},
        {"a large map with keys that come again", MapWithRepeats(400, 25)},
        // Indefinite-length map {"a": 1, "b": [2], "a": 3} (no count in its header).
        {"an indefinite map with a repeated key",
         Bytes{0xbf, 0x61, 'a', 0x01, 0x61, 'b', 0x9f, 0x02, 0xff, 0x61, 'a', 0x03, 0xff}},
        // Tag 24 around a byte string: kept as the binary's subtype.
        {"a tagged byte string", Bytes{0xd8, 0x18, 0x42, 0x01, 0x02}},
    };
    for (const Case& c : cases) {
        std::string why;
        const Json expected = Reference(c.bytes);
        ASSERT_FALSE(expected.is_discarded()) << c.what;
        const Json got = Ours(c.bytes, why);
        ASSERT_FALSE(got.is_discarded()) << c.what << ": " << why;
        EXPECT_EQ(got, expected) << c.what;
        // Equal ordered maps compare member by member in order; dump shows subtypes too.
        EXPECT_EQ(got.dump(), expected.dump()) << c.what;
    }
    std::string why;
    const Json folded = Ours(MapWithRepeats(400, 25), why);
    ASSERT_EQ(folded.size(), 400u) << "a repeated key keeps one member";
    EXPECT_EQ(folded["k3"], -1) << "the last value wins";
    EXPECT_EQ(folded.begin().key(), "k0") << "at the first key's place";
}

TEST(OrderedCbor, RefusesWhatTheReaderRefuses) {
    Bytes good = Json::to_cbor(Json::object({{"a", Json::array({1, 2})}}));
    Bytes cut(good.begin(), good.end() - 1);
    Bytes trailing = good;
    trailing.push_back(0x00);
    Bytes deep;
    for (int i = 0; i < 300; ++i) deep.push_back(0x81);
    deep.push_back(0xf6);
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"nothing", {}},
        {"a cut record", cut},
        {"bytes after the item", trailing},
        {"nested deeper than the limit", deep},
        {"a map header claiming more than follows", Bytes{0xbb, 0, 0, 0, 1, 0, 0, 0, 0}},
        {"a key that is no string", Bytes{0xa1, 0x01, 0x02}},
        {"a break outside any indefinite item", Bytes{0xff}},
        {"a reserved header", Bytes{0x1c}},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_TRUE(Ours(c.bytes, why).is_discarded()) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace
