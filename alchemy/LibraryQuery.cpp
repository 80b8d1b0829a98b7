/*
 * Answers which cards to show, and in what order, without touching a widget. Names and typed text
 * both pass through FoldForSearch, so they are compared in the same folded form, and NameQuery
 * matches them word by word. RecipeUses turns the catalogue round once, from results to
 * ingredients, and CountUsesFound checks those uses against the player's progress. ShownCards
 * joins the two: it drops cards by name and by progress, then sorts what remains.
 */
#include "alchemy/LibraryQuery.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/ui/utf8.h"

namespace Little {
namespace {

// The base letter of a Latin letter with an accent, lower case; 0 when it has none here.
char BaseLetter(char32_t c) {
    // Upper and lower case give the same lower-case letter: É (0xC9) and é (0xE9) both become 'e'.
    // The signs × (0xD7) and ÷ (0xF7) are no letters, so the ranges for 'o' and 'u' step round
    // them.
    if (c >= 0xC0 && c <= 0xC5) return 'a';
    if (c >= 0xE0 && c <= 0xE5) return 'a';
    if (c == 0xC7 || c == 0xE7) return 'c';
    if ((c >= 0xC8 && c <= 0xCB) || (c >= 0xE8 && c <= 0xEB)) return 'e';
    if ((c >= 0xCC && c <= 0xCF) || (c >= 0xEC && c <= 0xEF)) return 'i';
    if (c == 0xD1 || c == 0xF1) return 'n';
    if ((c >= 0xD2 && c <= 0xD6) || c == 0xD8 || (c >= 0xF2 && c <= 0xF6) || c == 0xF8) return 'o';
    if ((c >= 0xD9 && c <= 0xDC) || (c >= 0xF9 && c <= 0xFC)) return 'u';
    if (c == 0xDD || c == 0xFD || c == 0xFF) return 'y';
    // Latin Extended-A comes in pairs (upper, lower) of one base letter, by ranges.
    struct Range {
        char32_t first, last;
        char base;
    };
    // Both ends of a range are included. Code points in the gaps, such as 0x132, fall through to 0
    // and the caller keeps them as they are.
    static constexpr Range kRanges[] = {
        {0x100, 0x105, 'a'}, {0x106, 0x10D, 'c'}, {0x10E, 0x111, 'd'}, {0x112, 0x11B, 'e'},
        {0x11C, 0x123, 'g'}, {0x124, 0x127, 'h'}, {0x128, 0x131, 'i'}, {0x134, 0x135, 'j'},
        {0x136, 0x138, 'k'}, {0x139, 0x142, 'l'}, {0x143, 0x14B, 'n'}, {0x14C, 0x151, 'o'},
        {0x154, 0x159, 'r'}, {0x15A, 0x161, 's'}, {0x162, 0x167, 't'}, {0x168, 0x173, 'u'},
        {0x174, 0x175, 'w'}, {0x176, 0x178, 'y'}, {0x179, 0x17E, 'z'},
    };
    for (const Range& range : kRanges) {
        if (c >= range.first && c <= range.last) return range.base;
    }
    return 0;
}

bool IsWordBreak(char c) {
    return c == ' ' || c == '-' || c == '_' || c == '\'' || c == '.' || c == ',' || c == '/';
}

std::vector<std::string> Words(const std::string& folded) {
    std::vector<std::string> words;
    std::string word;
    for (char c : folded) {
        if (IsWordBreak(c)) {
            // Checking for an empty word means that breaks in a row, or at either end, add
            // nothing: "solar - system" gives "solar" and "system". The clear() puts the
            // moved-from string back into a known state.
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

std::string FoldForSearch(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    // The loop has no step of its own: a plain ASCII byte moves `at` by one, and DecodeUtf8 moves
    // it past a longer character.
    for (std::size_t at = 0; at < text.size();) {
        // std::tolower is undefined for negative values, which a plain char can hold, hence the
        // unsigned byte.
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            folded.push_back(static_cast<char>(std::tolower(byte)));
            ++at;
            continue;
        }
        const char32_t c = engine::DecodeUtf8(text, at);
        // Letters that fold to two come first, since BaseLetter can return only one: "Straße"
        // becomes "strasse".
        if (c == 0xDF) {
            folded += "ss";
        } else if (c == 0xC6 || c == 0xE6) {
            folded += "ae";
        } else if (c == 0x152 || c == 0x153) {
            folded += "oe";
        } else if (c >= 0x300 && c <= 0x36F) {
            // A combining accent typed after its letter: the letter alone counts.
        } else if (const char base = BaseLetter(c)) {
            folded.push_back(base);
        } else {
            // Other scripts are written back unchanged, upper case included.
            engine::AppendUtf8(folded, c);
        }
    }
    return folded;
}

NameQuery::NameQuery(std::string_view typed) : words_(Words(FoldForSearch(typed))) {}

bool NameQuery::Matches(std::string_view name) const {
    if (words_.empty()) return true;
    const std::vector<std::string> name_words = Words(FoldForSearch(name));
    for (const std::string& word : words_) {
        // Word order does not matter, and two typed words may match the same part: "sy so" finds
        // "Solar System", and "s so" finds "Solar".
        const bool found = std::any_of(name_words.begin(), name_words.end(), [&word](const std::string& part) {
            return part.size() >= word.size() && part.compare(0, word.size(), word) == 0;
        });
        if (!found) return false;
    }
    return true;
}

// One slot per element value, made up front, so IsElement must accept only values from 0 to
// kElementCount - 1. If recipe 2 of C is A + B, the use {C, 2} goes into the slots of both A and
// B.
RecipeUses::RecipeUses(const ElementDataAll& catalogue) : uses_(static_cast<std::size_t>(kElementCount)) {
    for (const auto& [type, entry] : catalogue.Datas) {
        for (std::size_t i = 0; i < entry.recipes.size(); ++i) {
            const Recipe& recipe = entry.recipes[i];
            const Use use{type, static_cast<int>(i)};
            if (IsElement(recipe.id1)) uses_[static_cast<std::size_t>(recipe.id1)].push_back(use);
            // A pair of twins uses its element once.
            if (IsElement(recipe.id2) && recipe.id2 != recipe.id1) uses_[static_cast<std::size_t>(recipe.id2)].push_back(use);
        }
    }
}

const std::vector<RecipeUses::Use>& RecipeUses::Of(TypeElement ingredient) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<Use> kNone;
    if (!IsElement(ingredient)) return kNone;
    return uses_[static_cast<std::size_t>(ingredient)];
}

UsesFound CountUsesFound(const RecipeUses& uses, const DataUser& player, TypeElement element) {
    UsesFound count;
    for (const RecipeUses::Use& use : uses.Of(element)) {
        ++count.total;
        const UserRecipesData* progress = player.DataRecipes.Find(use.result);
        const auto index = static_cast<std::size_t>(use.index);
        // ListIsRecipes runs parallel to the result's recipe list. A result with no record, or a
        // list too short for the index, counts as not found.
        if (progress && index < progress->ListIsRecipes.size() && progress->ListIsRecipes[index]) ++count.found;
    }
    return count;
}

std::string UsesFoundText(const UsesFound& count) {
    if (count.total == 0) return "Used in no recipe";
    return std::to_string(count.found) + " of " + std::to_string(count.total) +
           (count.total == 1 ? " recipe found" : " recipes found");
}

std::vector<TypeElement> ShownCards(const std::vector<TypeElement>& cards, const ElementDataAll& catalogue,
                                    const RecipeUses& uses, const DataUser& player, const NameQuery& query,
                                    LibraryFilter filter, LibrarySort sort) {
    struct Shown {
        TypeElement type;
        std::string key;
    };
    std::vector<Shown> shown;
    shown.reserve(cards.size());
    for (TypeElement type : cards) {
        const ElementData* entry = catalogue.Datas.Find(type);
        if (!entry || !query.Matches(entry->name)) continue;
        if (filter != LibraryFilter::All) {
            const bool finished = CountUsesFound(uses, player, type).Finished();
            // Under Finished the unfinished cards are dropped, under RecipesLeft the finished
            // ones: there a finished card gives true != false and is skipped.
            if (finished != (filter == LibraryFilter::Finished)) continue;
        }
        // The name is folded once per card here, not at each comparison of the sort; discovery
        // order needs no key.
        shown.push_back({type, sort == LibrarySort::AToZ ? FoldForSearch(entry->name) : std::string()});
    }
    // Stable, so that equal names keep discovery order. Keys compare byte by byte in folded form,
    // which puts "Éclair" among the names in "e".
    if (sort == LibrarySort::AToZ)
        std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.key < b.key; });
    std::vector<TypeElement> result;
    result.reserve(shown.size());
    for (const Shown& item : shown) result.push_back(item.type);
    return result;
}

}  // namespace Little
