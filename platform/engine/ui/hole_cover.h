#pragma once

#include <optional>

#include "platform/engine/math.h"
#include "platform/engine/ui/mesh_graphic.h"

namespace engine {

// A cover over its whole rect with one hole in it: a circle or a rounded rect. The cover takes
// pointer hits everywhere outside the hole and lets them through inside it, so what shows
// through the hole stays playable. Used for the circle wipe between scenes (an iris: a circle
// hole that shrinks to nothing and grows back) and for tutorial masks that dim all but the one
// thing to press.
//
//   auto* cover = GameObject::Create("Iris", canvas)->AddComponent<HoleCover>();
//   cover->Transform().Stretch();
//   cover->SetColor(Color::Black());
//   cover->SetCircle(centre, radius);          // local units of the cover's rect
//   TweenFloat(cover, [=] { return cover->Hole().size.x / 2; },
//              [=](float r) { cover->SetCircle(centre, r); }, 0, 0.5);
//
// A hole of no size covers everything; a hole larger than the rect uncovers it all. The hole's
// edge is feathered over `Feather()` units so it looks smooth at any size.
class HoleCover final : public Behaviour<HoleCover, MeshGraphic> {
  public:
    struct Shape {
        Vec2 centre;    // local units
        Vec2 size;      // full width and height
        float radius = 0;  // of the corners; half the smaller side makes a circle or pill
        bool operator==(const Shape&) const = default;
    };

    const Shape& Hole() const { return hole_; }
    void SetHole(const Shape& hole);
    void SetCircle(Vec2 centre, float radius) { SetHole({centre, {radius * 2, radius * 2}, radius}); }
    void SetRoundedRect(const Rect& rect, float corner_radius) {
        SetHole({rect.Center(), rect.Size(), corner_radius});
    }
    float Feather() const { return feather_; }
    void SetFeather(float units);

    // Where hits pass: the drawn hole, or only `rect` (local units) when one is given, so a hole
    // drawn with rounded corners around a rect still lets every point of that rect through and
    // nothing beside it. Cleared by giving nothing.
    void SetPassRect(std::optional<Rect> rect) { pass_rect_ = rect; }
    // Whether a local point lies where hits pass through.
    bool InHole(Vec2 local_point) const;
    // Whether a local point lies inside the drawn hole (the cover is clear there).
    bool InDrawnHole(Vec2 local_point) const;
    bool HitsLocalPoint(Vec2 local_point) const override { return !InHole(local_point); }

  protected:
    void OnPopulateMesh(VertexHelper& mesh) override;

  private:
    // Signed distance from the hole's edge (negative inside).
    float Distance(Vec2 local_point) const;

    Shape hole_;
    std::optional<Rect> pass_rect_;
    float feather_ = 2;
};

}  // namespace engine
