/*
 * Caches a graphic's mesh between draws: Populate first rebuilds it if needed, then submits the
 * stored vertices and indices, or nothing when the mesh has no vertices.
 */
#include "platform/engine/ui/mesh_graphic.h"

#include "platform/engine/rect_transform.h"

namespace engine {

void VertexHelper::AddVert(Vec2 position, Color color, Vec2 uv) {
    vertices_.push_back({position, uv, color});
}

void VertexHelper::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// The helper still holds the previous build, so an override must clear it too or its geometry
// piles up.
void MeshGraphic::OnPopulateMesh(VertexHelper& mesh) {
    mesh.Clear();
    Rect r = Transform().LocalRect();
    Color c = DrawColor();
    mesh.AddVert(r.Min(), c, {0, 0});
    mesh.AddVert({r.x + r.w, r.y}, c, {1, 0});
    mesh.AddVert(r.Max(), c, {1, 1});
    mesh.AddVert({r.x, r.y + r.h}, c, {0, 1});
    mesh.AddTriangle(0, 1, 2);
    mesh.AddTriangle(2, 3, 0);
}

// The texture is not compared, as Populate passes it on at each draw. The flag clears after the
// build, so marking dirty inside OnPopulateMesh has no effect.
void MeshGraphic::RebuildIfDirty() {
    Vec2 size = Transform().Size();
    if (!dirty_ && size == built_size_ && DrawColor() == built_color_) return;
    OnPopulateMesh(mesh_);
    dirty_ = false;
    built_size_ = size;
    built_color_ = DrawColor();
    ++rebuilds_;
}

void MeshGraphic::Populate(const DrawContext& context) {
    RebuildIfDirty();
    if (mesh_.VertexCount() == 0) return;
    context.AddMesh(mesh_.Vertices().data(), mesh_.VertexCount(), mesh_.Indices().data(), mesh_.IndexCount(),
                    texture_);
}

}  // namespace engine
