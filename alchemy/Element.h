#pragma once

#include "alchemy/ElementData.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/signal.h"

namespace engine {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace engine

namespace Little {

class ElementIconImage;
class GameController;

// Tags of element objects: resting in a menu slot, or taken out (on the workspace or dragged).
inline constexpr const char* kTagElementHolder = "ElementHolder";
inline constexpr const char* kTagElement = "Element";

// One element on screen: in a menu slot, dragged, or on the workspace. It drags itself, copies itself
// on a double tap, and decides merges when another element is dropped onto it.
class Element final : public engine::Behaviour<Element>,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler,
                      public engine::DropHandler {
  public:
    engine::Handle<ElementIconImage> m_IconImage;
    engine::Handle<engine::Canvas> m_Canvas;
    engine::Handle<engine::CanvasGroup> m_CanvasGroup;
    // The name under the element, shown while it is out of the menu.
    engine::Handle<engine::Text> m_NameText;
    // The clear square around the icon that takes its presses, drags and drops.
    engine::Handle<engine::GameObject> m_TouchArea;
    // What the element is: an entry of the running catalogue (it outlives every element).
    const ElementData* Data = nullptr;
    // Raised when a drag of this element begins; the menu slot it rests in listens.
    engine::Signal<> onBeginDrag;
    engine::Handle<engine::GameObject> transformElementClone;
    double time = 0;  // game-clock time of the last release on it; 0: none
    bool isDrangUp = false;
    bool isLockClick = false;
    bool isLockDrang = false;
    bool isRessetPostionInTuT = false;
    engine::Vec3 StartPoint;
    engine::Handle<GameController> controller;

    void Init(const ElementData& data);
    void LockClick(bool locked) { isLockClick = locked; }
    void LockDrang(bool locked) { isLockDrang = locked; }
    void SetDragUp(bool up);
    // Back under the workspace container, at the point where the last drag began.
    void SetPostionCenter();
    engine::RectTransform& RectTransform() const;
    // Its local position in the workspace container, or where it is settling to.
    engine::Vec3 RestingPosition() const;
    // Moves it to the nearest place of the workspace where it hides no other element and none
    // hides it (sliding there, or at once), searching from where it lies.
    void SettleOnWorkspace(bool slide);
    TypeElement Type() const { return Data ? Data->TypeElement : TypeElement::None; }

    // The double tap.
    void OnUp(engine::PointerEventData& data);
    // Taking the press is what makes the release come here.
    void OnPointerDown(engine::PointerEventData& /*data*/) override {}
    void OnPointerUp(engine::PointerEventData& data) override { OnUp(data); }
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnDrop(engine::PointerEventData& data) override;

  protected:
    void Awake() override;

  private:
    void Refuse(Element& dragged, const ElementData* result);
    void SetDraggedLook(bool dragged);
    void FlashRefusal();

    bool isBeingDragged_ = false;
    // Refused: it shakes where it was let go and settles once the shake is over.
    bool settlesAfterShake_ = false;
    engine::TweenHandle settle_;
    engine::Vec3 settleTo_;
};

// The marker that floats up from a refused pair, showing what the pair would make.
class ElementMergeFail final : public engine::Behaviour<ElementMergeFail> {
  public:
    engine::Handle<ElementIconImage> m_IconImage;
    void Init(const ElementData& data);
};

}  // namespace Little
