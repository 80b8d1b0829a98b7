#pragma once

#include "platform/engine/ui/graphic.h"

namespace Little {

// The faint dotted grid of the workspace, drawn over its panel: a lab bench to put things on.
class WorkspaceDots final : public engine::Behaviour<WorkspaceDots, engine::Graphic> {
  public:
    float spacing = 48;
    float dot = 6;
    WorkspaceDots() { SetRaycastTarget(false); }
    void Populate(const engine::DrawContext& context) override;
};

}  // namespace Little
