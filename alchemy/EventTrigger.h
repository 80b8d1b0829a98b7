#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/pointer_events.h"

namespace Little {

// A drop zone over an area of the play screen: the workspace, or the menu. Outside the tutorial a
// drop on it changes nothing; during the tutorial it sends stray elements back or away.
class EventTrigger final : public engine::Behaviour<EventTrigger>,
                           public engine::DropHandler,
                           public engine::PointerExitHandler {
  public:
    bool isWorkShop = false;
    void OnDrop(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
};

}  // namespace Little
