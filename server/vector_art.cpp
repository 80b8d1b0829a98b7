/*
 * Reads emoji drawings from JSON into a map keyed by code points, where Find looks them up. Load
 * passes a file's text to Parse, which has ReadDrawing build each entry with the help of ReadBox
 * and RoleNamed. An entry that ReadDrawing turns down is logged and left out, while the others are
 * kept. A file that cannot be opened or a document of the wrong shape gives an empty VectorArt,
 * which Loaded reports as false.
 */
#include "server/vector_art.h"

#include "platform/engine/log.h"
#include "platform/services/bounded_json.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace services {
namespace {

std::optional<PartRole> RoleNamed(std::string_view name) {
    static constexpr std::pair<std::string_view, PartRole> kRoles[] = {
        {"disc", PartRole::Disc},   {"eyes", PartRole::Eyes},   {"mouth", PartRole::Mouth},
        {"tears", PartRole::Tears}, {"hands", PartRole::Hands}, {"extra", PartRole::Extra},
        {"body", PartRole::Body},   {"detail", PartRole::Detail},
    };
    for (const auto& [text, role] : kRoles) {
        if (text == name) return role;
    }
    return std::nullopt;
}

// Expects two corners, [x0, y0, x1, y1], not a width and height. A flat box passes, a reversed one
// such as [10, 0, 5, 8] does not; `box` has been overwritten by then, so use it only after true.
bool ReadBox(const nlohmann::json& value, Box& box) {
    if (!value.is_array() || value.size() != 4) return false;
    for (const auto& number : value) {
        if (!number.is_number()) return false;
    }
    box = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>(), value[3].get<float>()};
    return box.x1 >= box.x0 && box.y1 >= box.y0;
}

std::optional<VectorDrawing> ReadDrawing(const std::string& code_point, const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    VectorDrawing drawing;
    drawing.name = value.value("name", "");
    drawing.face = value.value("kind", "") == "face";
    drawing.defs = value.value("defs", "");
    // Uses the key as the document spells it, so the ids inside `defs` and the parts must be
    // spelled the same way.
    drawing.id_prefix = "e" + code_point + "-";
    // A missing box is read as JSON null, which ReadBox refuses, so both boxes are required.
    if (!ReadBox(value.value("box", nlohmann::json()), drawing.box) ||
        !ReadBox(value.value("head", nlohmann::json()), drawing.head))
        return std::nullopt;
    const auto parts = value.find("parts");
    if (parts == value.end() || !parts->is_array() || parts->empty()) return std::nullopt;
    for (const auto& entry : *parts) {
        if (!entry.is_object()) return std::nullopt;
        VectorPart part;
        const auto role = RoleNamed(entry.value("role", ""));
        part.svg = entry.value("svg", "");
        // One bad part rejects the whole drawing, so none is kept with pieces missing.
        if (!role || part.svg.empty() || !ReadBox(entry.value("box", nlohmann::json()), part.box))
            return std::nullopt;
        part.role = *role;
        drawing.parts.push_back(std::move(part));
    }
    return drawing;
}

}  // namespace

// A default Box counts as the point (0, 0) and would stretch the result to the origin, so start a
// union from a real box.
Box Box::Union(const Box& other) const {
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
}

bool VectorDrawing::Has(PartRole role) const {
    return std::any_of(parts.begin(), parts.end(), [role](const VectorPart& part) { return part.role == role; });
}

VectorArt VectorArt::Parse(std::string_view json_text) {
    VectorArt art;
    std::string why;
    const auto document = ParseOutsideJson(json_text, &why);
    // The order matters: `document` is const, and [] on a const object needs the key to exist.
    if (!document.is_object() || !document.contains("emojis") || !document["emojis"].is_object()) {
        engine::Log::Error("Vector art: the document is not an object of emojis" +
                           (why.empty() ? "" : " (" + why + ")"));
        return art;
    }
    art.units_ = document.value("size", 128.0f);
    for (const auto& [key, value] : document["emojis"].items()) {
        const auto emoji = ParseCodePointForm(key);
        auto drawing = emoji ? ReadDrawing(key, value) : std::nullopt;
        if (!drawing) {
            engine::Log::Error("Vector art: skipping the malformed drawing \"" + key + "\"");
            continue;
        }
        // emplace keeps the first drawing if two keys parse to the same code points.
        art.drawings_.emplace(*emoji, std::move(*drawing));
    }
    return art;
}

VectorArt VectorArt::Load(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        engine::Log::Error("Vector art: cannot open " + file.string());
        return {};
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return Parse(text.str());
}

// The pointer leads into the map, so it must not outlive this VectorArt; null means there is no
// such drawing.
const VectorDrawing* VectorArt::Find(const CodePoints& emoji) const {
    const auto found = drawings_.find(emoji);
    return found == drawings_.end() ? nullptr : &found->second;
}

}  // namespace services
