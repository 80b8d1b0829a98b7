#pragma once

#include "alchemy/ElementData.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace Little {

class Element;

// One slot of the side menu. An element rests in it; when a drag of that element begins, the element
// leaves for the workspace and a fresh one takes its place.
class ElementHolder final : public engine::Behaviour<ElementHolder> {
  public:
    engine::Handle<engine::Text> m_NameText;
    const ElementData* m_Data = nullptr;
    engine::Handle<Element> m_CurrentElement;
    // The template fresh elements are made from.
    engine::Handle<Element> CurrentElement;

    void Init(const ElementData& data) { m_Data = &data; }
    // The refill: the element that began its drag goes, a fresh one rests here.
    void SpawnElement();
    void LockClickElement(bool locked);
    void LockDrangElement(bool locked);

  protected:
    void Start() override;

  private:
    void Listen(Element& element);
    // The tutorial's locks on a fresh element of this slot.
    void ApplyTutorialLocks(Element& element) const;
    int listener_ = 0;
};

}  // namespace Little
