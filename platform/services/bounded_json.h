#pragma once

// Reading JSON and CBOR that comes from outside the program: the network, files a person can
// edit, stored records a crash or a disk may have damaged. Include from .cpp files only (it
// pulls in the whole of nlohmann/json).
//
// nlohmann's parsers keep their own stack, but much of what one does with the result does not:
// dump(), copies, comparisons and from_json walks recurse once per level, and its CBOR reader
// recurses while it reads. A document nested a hundred thousand levels deep overflows the stack
// in any of them. So outside documents are refused at read time once they nest deeper than any
// document of ours ever does.

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/services/ordered_cbor.h"

namespace services {

// Deeper than any configuration, record or request this game reads, far below stack trouble.
inline constexpr int kMaxJsonDepth = 256;

// The parsed document, or a discarded value (is_discarded()) when `text` is not JSON or nests
// deeper than kMaxJsonDepth. `why`, when given, says which of the two.
template <class Json = nlohmann::json>
Json ParseOutsideJson(std::string_view text, std::string* why = nullptr) {
    bool too_deep = false;
    Json document = Json::parse(
        text,
        [&too_deep](int depth, nlohmann::json::parse_event_t event, Json&) {
            // Dropping the too-deep value keeps the rest of the parse (which is iterative) cheap.
            if ((event == nlohmann::json::parse_event_t::object_start ||
                 event == nlohmann::json::parse_event_t::array_start) &&
                depth >= kMaxJsonDepth) {
                too_deep = true;
                return false;
            }
            return true;
        },
        /*allow_exceptions=*/false);
    if (too_deep) {
        if (why != nullptr) *why = "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
        return Json(nlohmann::json::value_t::discarded);
    }
    if (document.is_discarded() && why != nullptr) *why = "not JSON";
    return document;
}

// Walks the CBOR item in `bytes` without building it: true when it is one whole item, nests no
// deeper than kMaxJsonDepth (tags count as a level) and no header claims more items or bytes
// than follow. Otherwise false with the reason in `why`. Run it before nlohmann's CBOR reader,
// which recurses per level and throws on lengths it cannot hold even with exceptions off.
bool CborShapeIsSound(std::span<const std::uint8_t> bytes, std::string& why);

// The decoded CBOR document, or a discarded value with the reason in `why`.
template <class Json>
Json ParseOutsideCbor(std::span<const std::uint8_t> bytes, std::string& why) {
    if (!CborShapeIsSound(bytes, why)) return Json(nlohmann::json::value_t::discarded);
    try {
        if constexpr (std::is_same_v<Json, nlohmann::ordered_json>) {
            // Linear in the record's size (nlohmann's own reader is quadratic for ordered maps).
            return detail::ReadOrderedCbor(bytes, why);
        } else {
            Json document =
                Json::from_cbor(bytes.begin(), bytes.end(), /*strict=*/true,
                                /*allow_exceptions=*/false, nlohmann::json::cbor_tag_handler_t::store);
            if (document.is_discarded()) why = "not a CBOR document";
            return document;
        }
    } catch (const std::exception& error) {
        why = error.what();
        return Json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace services
