#pragma once

#include <string>

#include "alchemy/ElementData.h"
#include "alchemy/TypeElement.h"
#include "platform/engine/ordered_map.h"

namespace Little {

// The catalogue. Its order is the search order of the merge look-up (first match wins) and the order in
// which a fresh DataUser is built.
struct ElementDataAll {
    engine::OrderedMap<TypeElement, ElementData> Datas;

    ElementDataAll() = default;

    friend bool operator==(const ElementDataAll&, const ElementDataAll&) = default;
};

// Reads the catalogue document ({"elements": [ElementData...]}) from a file. Any fault (missing file, bad
// JSON, an unknown or repeated element, an entry whose key does not match) gives an empty catalogue and
// an error line: a half-read catalogue would break the look-ups that assume every element is present.
ElementDataAll LoadElementDataAll(const std::string& path);
ElementDataAll ParseElementDataAll(const std::string& text);

// The shipped catalogue, alchemy/elements.json in the content folder.
ElementDataAll LoadShippedElementDataAll();

}  // namespace Little
