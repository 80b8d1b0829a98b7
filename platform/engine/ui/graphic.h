#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/viewport.h"

namespace engine {

// What a graphic needs to put itself in the draw list: its local-to-canvas matrix, its own rect,
// the alpha of the canvas groups above it and the clip it lies in.
struct DrawContext {
    DrawList& list;
    Affine2 matrix;
    Rect local_rect;
    float alpha = 1;
    std::int32_t clip = -1;

    // A textured rect given in local units, placed through the matrix (scaled and rotated).
    void AddRect(const Rect& local, TextureId texture, Color color, const Rect& uv = {0, 0, 1, 1}) const;
    // Vertices in local units; positions go through the matrix, alpha through the groups.
    void AddMesh(const DrawVertex* vertices, std::size_t vertex_count, const std::uint32_t* indices,
                 std::size_t index_count, TextureId texture) const;
    Vec2 Scale() const;
    float Rotation() const;
};

// Lets a component veto hits at a point: a mask with a hole, a clipping rect, a canvas group.
// The event system asks every enabled filter on the hit graphic's object and its ancestors.
class RaycastFilter {
  public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vec2 screen_point, const Viewport& viewport) const = 0;
};

// Base of everything that draws: a colour, and whether pointer hits may land on it.
class Graphic : public Component {
  public:
    Color GetColor() const { return color_; }
    void SetColor(Color color) { color_ = color; }
    void SetAlpha(float alpha) { color_.a = alpha; }
    // A multiplier on top of the colour that widgets (a pressed button) set without touching
    // the colour the game chose.
    Color Tint() const { return tint_; }
    void SetTint(Color tint) { tint_ = tint; }
    Color DrawColor() const {
        return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
    }
    bool RaycastTarget() const { return raycast_target_; }
    void SetRaycastTarget(bool value) { raycast_target_ = value; }

    virtual void Populate(const DrawContext& context) = 0;
    // Whether a point of the graphic's own rect (local units) counts as a hit; filters are asked
    // separately. The default is the whole rect.
    virtual bool HitsLocalPoint(Vec2 /*local_point*/) const { return true; }

  protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;

  private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycast_target_ = true;
};

}  // namespace engine
