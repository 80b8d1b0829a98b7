#pragma once

#include "platform/engine/component.h"
#include "platform/engine/ui/pointer_events.h"

// Takes the drag and drop events of its object and does nothing with them, so they stop here
// instead of reaching a parent that would act on them.
class Dragable : public engine::Behaviour<Dragable>,
                 public engine::BeginDragHandler,
                 public engine::DragHandler,
                 public engine::EndDragHandler,
                 public engine::DropHandler {
  public:
    void OnBeginDrag(engine::PointerEventData& /*data*/) override {}
    void OnDrag(engine::PointerEventData& /*data*/) override {}
    void OnEndDrag(engine::PointerEventData& /*data*/) override {}
    void OnDrop(engine::PointerEventData& /*data*/) override {}
};
