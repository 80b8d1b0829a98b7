#pragma once

#include "platform/engine/ui/mesh_graphic.h"

// A cover over the whole screen with a round hole in it: the hole's diameter is the width of the
// graphic's rect, centred on it, so narrowing the rect closes the iris. The cover reaches far past
// the rect on every side, so it hides the screen whatever the rect's size.
class IrisCover : public engine::Behaviour<IrisCover, engine::MeshGraphic> {
  public:
    // How far the cover reaches from the hole's centre, in canvas units (past any screen corner).
    static constexpr float kReach = 4000;
    static constexpr int kSegments = 96;

    // Whether a point (local units) lies on the cover rather than in the hole.
    bool Covers(engine::Vec2 local_point) const;

  protected:
    void OnPopulateMesh(engine::VertexHelper& mesh) override;
};
