#pragma once

#include "server/emoji_names.h"

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// A rectangle in a drawing's units (the drawings are 128 units a side), y down.
struct Box {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
    float CentreX() const { return (x0 + x1) / 2; }
    float CentreY() const { return (y0 + y1) / 2; }
    Box Union(const Box& other) const;
};

// What a part of a drawing is. Faces have a disc (the head and its shading), eyes (brows and
// glasses too), a mouth, tears, hands and extras (hats, halos, horns); other emojis a body
// (their large shapes) and details.
enum class PartRole { Disc, Eyes, Mouth, Tears, Hands, Extra, Body, Detail };

struct VectorPart {
    PartRole role = PartRole::Detail;
    Box box;
    std::string svg;  // one SVG element, as it stands in the drawing
};

struct VectorDrawing {
    std::string name;
    bool face = false;
    Box box;   // all of it
    Box head;  // a face's disc; the whole box for other emojis
    std::string id_prefix;  // every id of the drawing starts with it
    std::string defs;       // gradients and clip paths its parts refer to by id
    std::vector<VectorPart> parts;

    bool Has(PartRole role) const;
};

// The base emojis' vector drawings, read from the document the import script writes
// (content/emoji/vectors.json): each emoji (code-point form) with its parts and their roles.
class VectorArt {
  public:
    static VectorArt Parse(std::string_view json_text);
    static VectorArt Load(const std::filesystem::path& file);

    const VectorDrawing* Find(const CodePoints& emoji) const;
    std::size_t Size() const { return drawings_.size(); }
    bool Loaded() const { return !drawings_.empty(); }
    float Units() const { return units_; }

  private:
    std::map<CodePoints, VectorDrawing> drawings_;
    float units_ = 128;
};

}  // namespace services
