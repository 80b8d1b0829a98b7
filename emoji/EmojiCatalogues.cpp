/*
 * Reads the menu catalogues from JSON text and looks up pages and pictures in them. The loaders
 * pass file text to the parser, which checks page names, emoji names and duplicates while it fills
 * the containers through Page. The result is complete or empty: a single bad entry discards the
 * pages read before it.
 */
#include "emoji/EmojiCatalogues.h"

#include <stdexcept>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "content/content_dir.h"
#include "platform/engine/log.h"

namespace Emoji {
namespace {

// The names must match the "page" values in the file letter for letter, and their order must match
// the cases in Page, since one index serves both.
constexpr std::array<const char*, kMenuPageCount> kPageNames = {
    "Emoji", "Animail", "Food", "Special", "EmojiNew1", "EmojiNew2", "EmojiNew3", "EmojiNew4"};

}  // namespace

const EmojiDataContainer* EmojiCatalogues::Page(int index) const {
    // Casting const away is harmless here because the other overload just picks an address and
    // changes nothing.
    return const_cast<EmojiCatalogues*>(this)->Page(index);
}

EmojiDataContainer* EmojiCatalogues::Page(int index) {
    switch (index) {
        case 0:
            return &DataEmoji;
        case 1:
            return &DataAnimal;
        case 2:
            return &DataFood;
        case 3:
            return &DataSpecial;
        case 4:
            return &DataEmojiNew1;
        case 5:
            return &DataEmojiNew2;
        case 6:
            return &DataEmojiNew3;
        case 7:
            return &DataEmojiNew4;
        default:
            return nullptr;
    }
}

// Returns the first match. Parsed catalogues hold an emoji once, so for them the search order does
// not affect the result.
const std::string* EmojiCatalogues::FindPicture(TypeEmoji typeEmoji) const {
    for (const EmojiDataContainer* container :
         {&DataAnimal, &DataEmoji, &DataFood, &DataSpecial, &DataEmojiNew1, &DataEmojiNew2, &DataEmojiNew3,
          &DataEmojiNew4}) {
        if (const std::string* picture = container->Datas.Find(typeEmoji)) return picture;
    }
    return nullptr;
}

EmojiCatalogues ParseEmojiCatalogues(const std::string& text) {
    try {
        nlohmann::json document = nlohmann::json::parse(text);
        const nlohmann::json& pages = document.at("pages");
        // Checking the count here keeps the indexing below within the list, and a file with extra
        // pages is refused, not cut short.
        if (!pages.is_array() || pages.size() != kMenuPageCount) throw std::runtime_error("need eight pages");
        EmojiCatalogues catalogues;
        std::unordered_set<TypeEmoji> seen;
        for (int index = 0; index < kMenuPageCount; ++index) {
            const nlohmann::json& page = pages[static_cast<std::size_t>(index)];
            if (page.at("page").get<std::string>() != kPageNames[static_cast<std::size_t>(index)]) {
                throw std::runtime_error(std::string("page ") + std::to_string(index) + " must be " +
                                         kPageNames[static_cast<std::size_t>(index)]);
            }
            const nlohmann::json& emojis = page.at("emojis");
            if (!emojis.is_array()) throw std::runtime_error("emojis of a page must be a list");
            for (const nlohmann::json& name : emojis) {
                auto type = TypeEmojiFromName(name.get<std::string>());
                // The empty result is tested first, so the type is not read when the name is
                // unknown.
                if (!type || !IsBaseEmoji(*type))
                    throw std::runtime_error("not a base emoji: " + name.dump());
                // The set spans all pages, so an emoji listed on page 0 and again on page 3 fails
                // just like a repeat within one page.
                if (!seen.insert(*type).second) throw std::runtime_error("listed twice: " + name.dump());
                // The index stays below kMenuPageCount, so Page finds a container; insertion
                // follows the file, which sets the menu order.
                catalogues.Page(index)->Datas.Insert(*type, ToUtf8(*type));
            }
        }
        return catalogues;
    } catch (const std::exception& error) {
        // JSON errors and the checks above end up here alike, and the partly filled catalogues are
        // gone by now.
        engine::Log::Error(std::string("emoji catalogues unreadable: ") + error.what());
        return {};
    }
}

EmojiCatalogues LoadEmojiCatalogues(const std::string& path) {
    std::string text;
    // An unreadable file gives the same empty catalogues as faulty text, so callers have one
    // failure result to handle.
    if (!content::ReadTextFile(path, text)) return {};
    return ParseEmojiCatalogues(text);
}

EmojiCatalogues LoadShippedEmojiCatalogues() {
    return LoadEmojiCatalogues(content::ContentPath("emoji/catalogues.json"));
}

}  // namespace Emoji
