#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/ui/graphic.h"

namespace engine {

// Vertices and triangles a custom graphic builds, in its own local units.
class VertexHelper {
  public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    // Colour as 8-bit channels, as mesh colours are usually given.
    void AddVert(Vec2 position, Color color, Vec2 uv = {});
    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    std::size_t VertexCount() const { return vertices_.size(); }
    std::size_t IndexCount() const { return indices_.size(); }
    const std::vector<DrawVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }

  private:
    std::vector<DrawVertex> vertices_;
    std::vector<std::uint32_t> indices_;
};

// A graphic that builds its own mesh. The mesh is kept until the graphic is marked dirty (or its
// rect changes size, or its colour changes), so a per-frame refresh that changes nothing costs
// no rebuild.
class MeshGraphic : public Graphic {
  public:
    void SetVerticesDirty() { dirty_ = true; }
    void SetAllDirty() { dirty_ = true; }
    TextureId Texture() const { return texture_; }
    void SetTexture(TextureId texture) { texture_ = texture; }
    // How many times the mesh was built (tests check that unchanged frames do not rebuild).
    std::uint64_t RebuildCount() const { return rebuilds_; }
    const VertexHelper& Mesh() const { return mesh_; }
    // Rebuilds now when dirty (the draw pass calls it; tests may too).
    void RebuildIfDirty();

    void Populate(const DrawContext& context) override;

  protected:
    MeshGraphic() = default;
    MeshGraphic(const MeshGraphic&) = default;
    // The graphic's own geometry; the default is its rect in its colour.
    virtual void OnPopulateMesh(VertexHelper& mesh);

  private:
    VertexHelper mesh_;
    TextureId texture_ = kNoTexture;
    bool dirty_ = true;
    Vec2 built_size_{-1, -1};
    Color built_color_;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace engine
