// Reading outside JSON: our depth-counting builder must read every document exactly as nlohmann's
// own parser does (the public conformance suite, and keys given twice), refuse only what nests too
// deep, and the member helper must take a wrong-typed member as damage, not throw.

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

namespace {

using services::MemberDamage;
using services::ParseOutsideJson;

std::filesystem::path SuiteFolder() {
    const char* configured = std::getenv("MIXMERGE_SHARED_TESTDATA");
    const std::filesystem::path root =
        configured != nullptr && *configured != '\0' ? configured : MIXMERGE_SHARED_TESTDATA;
    return root / "json-test-suite" / "test_parsing";
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

template <class Json>
int Depth(const Json& value) {
    int deepest = 0;
    if (value.is_structured())
        for (const auto& item : value) deepest = std::max(deepest, Depth(item));
    return value.is_structured() ? deepest + 1 : 0;
}

// The same verdict and the same value as nlohmann's parser, for both kinds of document; only
// what nests deeper than the limit is refused where the library reads it.
template <class Json>
void ExpectSameAsTheLibrary(const std::string& text, const std::string& name) {
    const Json expected = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    const Json read = ParseOutsideJson<Json>(text);
    if (!expected.is_discarded() && Depth(expected) > services::kMaxJsonDepth) {
        EXPECT_TRUE(read.is_discarded()) << name;
        return;
    }
    ASSERT_EQ(read.is_discarded(), expected.is_discarded()) << name;
    if (!read.is_discarded()) {
        EXPECT_EQ(read, expected) << name;
        EXPECT_EQ(read.dump(), expected.dump()) << name << ": member order";
    }
}

TEST(OutsideJson, ReadsTheConformanceSuiteAsTheLibraryDoes) {
    const std::filesystem::path folder = SuiteFolder();
    if (!std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no JSON test suite at " << folder << " (set MIXMERGE_SHARED_TESTDATA)";
    int files = 0;
    int accepted = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const std::string text = ReadFile(entry.path());
        ExpectSameAsTheLibrary<nlohmann::json>(text, name);
        ExpectSameAsTheLibrary<nlohmann::ordered_json>(text, name);
        // What the suite says must be accepted is (none of it nests near our limit).
        if (name.rfind("y_", 0) == 0) {
            EXPECT_FALSE(ParseOutsideJson(text).is_discarded()) << name;
            ++accepted;
        }
        ++files;
    }
    EXPECT_GT(files, 300);
    EXPECT_GT(accepted, 90);
}

TEST(OutsideJson, KeysGivenTwiceKeepTheFirstPlaceAndTheLastValue) {
    std::string many = "{";
    for (int i = 0; i < 40; ++i) many += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    many += "\"k3\": \"again\", \"k0\": null}";
    for (const std::string& text : {std::string(R"({"b": 1, "a": 2, "b": 3})"),
                                    std::string(R"([{"x": [], "x": {"y": 1, "y": 2}}, {"x": 1}])"), many}) {
        ExpectSameAsTheLibrary<nlohmann::json>(text, text.substr(0, 30));
        ExpectSameAsTheLibrary<nlohmann::ordered_json>(text, text.substr(0, 30));
    }
    const auto ordered = ParseOutsideJson<nlohmann::ordered_json>(R"({"b": 1, "a": 2, "b": 3})");
    EXPECT_EQ(ordered.dump(), R"({"b":3,"a":2})");
}

TEST(OutsideJson, OnlyDocumentsNestedDeeperThanTheLimitAreRefused) {
    struct Case {
        int depth;
        char open;
        bool read;
    };
    const Case cases[] = {{services::kMaxJsonDepth, '[', true}, {services::kMaxJsonDepth + 1, '[', false},
                          {services::kMaxJsonDepth, '{', true}, {services::kMaxJsonDepth + 1, '{', false},
                          {100000, '[', false}};
    for (const Case& c : cases) {
        // [[[...]]] or {"a":{"a":...{}}}: `depth` containers, one inside the other.
        std::string text;
        for (int i = 1; i < c.depth; ++i) text += c.open == '[' ? "[" : "{\"a\":";
        text += c.open == '[' ? "[]" : "{}";
        text += std::string(static_cast<std::size_t>(c.depth - 1), c.open == '[' ? ']' : '}');
        std::string why;
        const auto read = ParseOutsideJson<nlohmann::ordered_json>(text, &why);
        EXPECT_EQ(!read.is_discarded(), c.read) << c.depth << c.open;
        if (!c.read) {
            EXPECT_EQ(why, "nested deeper than 256 levels");
        }
    }
    std::string why;
    EXPECT_TRUE(ParseOutsideJson("[1,", &why).is_discarded());
    EXPECT_EQ(why, "not JSON");
}

// Each wanted type against members of every type: the right type gives the value, an absent or
// null member the default silently, any other the default with one line naming the member.
TEST(OutsideJson, MembersOfAnotherTypeGiveTheirDefaultAndOneLine) {
    const auto document = ParseOutsideJson(R"({"flag": true, "text": "t", "int": 7, "big": 4294967296,
        "negative": -3, "float": 1.5, "null": null, "list": [1], "object": {"a": 1}})");
    ASSERT_TRUE(document.is_object());
    struct Case {
        const char* member;
        bool as_bool;      // the value read as bool with fallback false, or nullopt-as-damage below
        const char* as_text;
        std::int32_t as_int;
        double as_double;
        int damaged;  // of the four reads
    };
    const Case cases[] = {
        {"flag", true, "", -1, -1, 3},          {"text", false, "t", -1, -1, 3},
        {"int", false, "", 7, 7, 2},            {"big", false, "", -1, 4294967296.0, 3},
        {"negative", false, "", -3, -3, 2},     {"float", false, "", -1, 1.5, 3},
        {"null", false, "", -1, -1, 0},         {"absent", false, "", -1, -1, 0},
        {"list", false, "", -1, -1, 4},         {"object", false, "", -1, -1, 4},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        int damaged = 0;
        {
            MemberDamage damage("Test document", 10);
            EXPECT_EQ(services::Member<bool>(document, c.member, false, damage), c.as_bool) << c.member;
            EXPECT_EQ(services::Member<std::string>(document, c.member, "", damage), c.as_text) << c.member;
            EXPECT_EQ(services::Member<std::int32_t>(document, c.member, -1, damage), c.as_int) << c.member;
            EXPECT_EQ(services::Member<double>(document, c.member, -1.0, damage), c.as_double) << c.member;
            damaged = damage.Count();
        }
        EXPECT_EQ(damaged, c.damaged) << c.member;
        EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), static_cast<std::size_t>(c.damaged)) << c.member;
        if (c.damaged > 0) {
            EXPECT_TRUE(log.ContainsError(std::string("Test document: ") + c.member + " is ")) << c.member;
        }
    }
    MemberDamage damage("Test document");
    EXPECT_EQ(services::MemberOf(document, "list", services::Shape::Array, damage), &document["list"]);
    EXPECT_EQ(services::MemberOf(document, "list", services::Shape::Object, damage), nullptr);
    EXPECT_EQ(services::MemberOf(document, "absent", services::Shape::Object, damage), nullptr);
    EXPECT_EQ(damage.Count(), 1);
    // A document that is no object has no members.
    EXPECT_EQ(services::Member<int>(nlohmann::json::array({1}), "0", 5, damage), 5);
}

}  // namespace
