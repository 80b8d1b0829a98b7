/*
 * Records the frame's quads, meshes and texts as commands in drawing order. Variable-sized data
 * goes into shared arrays, and a command holds offsets into them, which stay valid when an array
 * reallocates. Clear empties everything together, because offsets and clip indices mean nothing
 * once their arrays are emptied.
 */
#include "platform/engine/ui/draw_list.h"

namespace engine {

void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    text_arena_.clear();
}

std::int32_t DrawList::AddClip(const Rect& rect) {
    clips_.push_back(rect);
    // The index of the clip just added, to be passed as `clip` to the Add calls until the next
    // Clear.
    return static_cast<std::int32_t>(clips_.size() - 1);
}

void DrawList::AddQuad(const Rect& rect, TextureId texture, Color color, const Rect& uv, std::int32_t clip,
                       float rotation) {
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawKind::Quad;
    command.texture = texture;
    command.color = color;
    command.rect = rect;
    command.uv = uv;
    command.clip = clip;
    command.rotation = rotation;
}

void DrawList::AddMesh(const DrawVertex* vertices, std::size_t vertex_count, const std::uint32_t* indices,
                       std::size_t index_count, TextureId texture, std::int32_t clip) {
    if (vertex_count == 0 || index_count < 3) return;
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawKind::Mesh;
    command.texture = texture;
    command.clip = clip;
    // Both start offsets must be read before the arrays grow.
    command.first = static_cast<std::uint32_t>(vertices_.size());
    command.count = static_cast<std::uint32_t>(vertex_count);
    command.index_first = static_cast<std::uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertex_count);
    // Triangles that point outside the mesh, or a partial one at the end, are dropped here so the
    // renderer never reads past the vertices.
    for (std::size_t i = 0; i + 2 < index_count; i += 3) {
        // With 4 vertices and the indices 0 1 2 2 3 4 0, the first triangle is kept, the second is
        // dropped because it names vertex 4, and the trailing 0 is never reached.
        if (indices[i] >= vertex_count || indices[i + 1] >= vertex_count || indices[i + 2] >= vertex_count)
            continue;
        indices_.insert(indices_.end(), indices + i, indices + i + 3);
    }
    command.index_count = static_cast<std::uint32_t>(indices_.size() - command.index_first);
    // No triangle survived, so the vertices and the command are taken back. The resize comes first
    // because pop_back ends the life of `command`.
    if (command.index_count == 0) {
        vertices_.resize(command.first);
        commands_.pop_back();
    }
}

void DrawList::AddText(std::string_view text, std::string_view font, float font_size, Color color,
                       const Rect& box, HorizontalAlign h_align, VerticalAlign v_align, bool wrap, bool rich,
                       std::int32_t clip, float scale, float rotation) {
    // An empty string leaves no command behind.
    if (text.empty()) return;
    DrawCommand& command = commands_.emplace_back();
    command.kind = DrawKind::Text;
    command.color = color;
    command.rect = box;
    command.font_size = font_size;
    command.h_align = h_align;
    command.v_align = v_align;
    command.wrap = wrap;
    command.rich = rich;
    command.clip = clip;
    command.scale = scale;
    command.rotation = rotation;
    // The text and its font name sit back to back in one arena. In an empty arena, a text of 4
    // bytes and a font name of 5 give first 0, count 4, font_first 4 and font_count 5. Counts are
    // bytes, not characters.
    command.first = static_cast<std::uint32_t>(text_arena_.size());
    command.count = static_cast<std::uint32_t>(text.size());
    text_arena_.append(text);
    command.font_first = static_cast<std::uint32_t>(text_arena_.size());
    command.font_count = static_cast<std::uint32_t>(font.size());
    text_arena_.append(font);
}

}  // namespace engine
