/*
 * Reads the catalogue text into a map keyed by element, in the order of the list. The shipped path
 * leads to the file loader, which hands the text to the parser. Parsing is all or nothing: a
 * standard exception from the JSON library or from the checks here reaches one handler, which logs
 * the cause and returns an empty catalogue.
 */
#include "alchemy/ElementDataAll.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "content/content_dir.h"
#include "platform/engine/log.h"

namespace Little {

ElementDataAll ParseElementDataAll(const std::string& text) {
    try {
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(text);
        const nlohmann::ordered_json& elements = document.at("elements");
        if (!elements.is_array()) throw std::runtime_error("\"elements\" is not a list");
        ElementDataAll all;
        for (const nlohmann::ordered_json& entry : elements) {
            ElementData data = entry.get<ElementData>();
            if (!IsElement(data.TypeElement)) throw std::runtime_error("an entry describes None");
            for (const Recipe& recipe : data.recipes) {
                if (!IsElement(recipe.id1) || !IsElement(recipe.id2)) {
                    throw std::runtime_error("a recipe of " + data.name + " names None");
                }
            }
            // Taken out first because data is moved from in the insert, while the message for a
            // repeated element still needs its type.
            const TypeElement type = data.TypeElement;
            if (!all.Datas.Insert(type, std::move(data))) {
                throw std::runtime_error("element listed twice: " + std::string(TypeElementName(type)));
            }
        }
        return all;
    } catch (const std::exception& error) {
        engine::Log::Error(std::string("element catalogue unreadable: ") + error.what());
        return {};
    }
}

ElementDataAll LoadElementDataAll(const std::string& path) {
    std::string text;
    if (!content::ReadTextFile(path, text)) return {};
    return ParseElementDataAll(text);
}

ElementDataAll LoadShippedElementDataAll() {
    return LoadElementDataAll(content::ContentPath("alchemy/elements.json"));
}

}  // namespace Little
