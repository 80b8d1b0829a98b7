/*
 * Pins down what callers may rely on in the insertion-ordered map: iteration order, the return
 * values of insert and erase, the lookup flavours and value semantics. Keys turns the iteration
 * order into a vector, so order is compared directly, and lookups made after erasing, copying or
 * moving show whether the index still agrees with the entries.
 */
#include "platform/engine/ordered_map.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Map = engine::OrderedMap<std::string, int>;

std::vector<std::string> Keys(const Map& map) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : map) keys.push_back(key);
    return keys;
}

TEST(OrderedMap, KeepsInsertionOrderThroughRemovalAndReAddition) {
    Map map;
    for (const char* key : {"Air", "Earth", "Fire", "Water"}) EXPECT_TRUE(map.Insert(key, 1));
    // Removing from the middle moves Water up one place, which its index entry has to follow.
    EXPECT_TRUE(map.Erase("Fire"));
    EXPECT_TRUE(map.Insert("Dust", 2));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"Air", "Earth", "Water", "Dust"}));
    // Re-adding a removed key puts it last; adding a present key changes neither value nor place.
    EXPECT_TRUE(map.Insert("Fire", 3));
    EXPECT_FALSE(map.Insert("Air", 9));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"Air", "Earth", "Water", "Dust", "Fire"}));
    EXPECT_EQ(map.At("Air"), 1);
    EXPECT_FALSE(map.Erase("Fire?"));
    // Four inserts, one removal and two additions give five; the refused insert and the failed
    // erase count for nothing.
    EXPECT_EQ(map.Size(), 5u);
}

TEST(OrderedMap, LookupsAssignmentAndMissingKeys) {
    Map map{{"a", 1}, {"b", 2}};
    ASSERT_NE(map.Find("b"), nullptr);
    EXPECT_EQ(*map.Find("b"), 2);
    EXPECT_EQ(map.Find("c"), nullptr);
    EXPECT_FALSE(map.Contains("c"));
    // At throws on a missing key, where Find returns null.
    EXPECT_THROW(map.At("c"), std::out_of_range);
    map.InsertOrAssign("a", 10);  // in place
    map.InsertOrAssign("c", 3);   // at the end
    // The new value starts at 0, so it ends as 4.
    map["d"] += 4;                // default-made at the end
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(map.At("a"), 10);
    EXPECT_EQ(map.At("d"), 4);
}

TEST(OrderedMap, CopiesAndMovesKeepWorkingIndexes) {
    Map original{{"x", 1}, {"y", 2}, {"z", 3}};
    Map copy = original;
    original.Erase("y");  // must not disturb the copy's index
    copy.At("y") = 20;
    EXPECT_EQ(Keys(copy), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(copy.At("y"), 20);
    EXPECT_FALSE(original.Contains("y"));

    Map moved = std::move(copy);
    // Erasing by key after the move proves that the index travelled with the entries.
    EXPECT_TRUE(moved.Erase("x"));
    EXPECT_EQ(Keys(moved), (std::vector<std::string>{"y", "z"}));
    EXPECT_TRUE(copy.Empty());  // NOLINT(bugprone-use-after-move): a moved-from map is empty and usable
    copy.Insert("again", 1);
    EXPECT_EQ(copy.Size(), 1u);

    Map assigned;
    assigned = moved;
    assigned.Insert("w", 4);
    EXPECT_EQ(Keys(assigned), (std::vector<std::string>{"y", "z", "w"}));
    // Growing the assigned map leaves its source alone.
    EXPECT_EQ(Keys(moved), (std::vector<std::string>{"y", "z"}));
}

TEST(OrderedMap, EqualityIsOrderSensitive) {
    Map a{{"a", 1}, {"b", 2}};
    Map b{{"b", 2}, {"a", 1}};
    Map c{{"a", 1}, {"b", 2}};
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a == c);
    // Same keys in the same order, so only the value can make them differ.
    c.At("b") = 3;
    EXPECT_FALSE(a == c);
}

}  // namespace
