#pragma once

#include "platform/engine/ui/scroll_rect.h"

namespace Little {

// The menu's scroll view: it keeps mostly sideways drags (paging) and hands the others to the
// element under the finger, so an element can be pulled up out of a sideways-paged menu.
class MyScrollRect final : public engine::Behaviour<MyScrollRect, engine::ScrollRect> {
  public:
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

  private:
    // Whether the drag under way was handed over (it stays handed over until it ends).
    bool handed_ = false;
};

}  // namespace Little
