#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/pointer_events.h"

namespace Emoji {

// A screen area that receives drops: the workspace keeps a piece where it was released, the menu
// deletes a workspace piece dropped anywhere over it.
class EventTrigger final : public engine::Behaviour<EventTrigger>,
                           public engine::DropHandler,
                           public engine::PointerExitHandler {
  public:
    // Scene setting: true on the workspace, false on the menu.
    bool isWorkShop = false;

    void OnDrop(engine::PointerEventData& data) override;
    void OnPointerExit(engine::PointerEventData& data) override;
};

}  // namespace Emoji
