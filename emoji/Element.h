#pragma once

#include <functional>
#include <string>

#include "emoji/TypeEmoji.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Canvas;
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace Emoji {

class GameController;

// A piece: one base emoji in a menu slot or on the workspace. Dragged out of its slot it becomes a
// workspace piece (the slot makes a new one); a quick sideways swipe on a menu piece turns the page
// instead. A double tap copies it; dropped on another piece it tries to merge; dropped on the menu
// it is deleted. A menu piece held still opens the mixes of its emoji. Menu pieces carry the tag
// "ElementHolder", workspace pieces "Element".
class Element final : public engine::Behaviour<Element>,
                      public engine::PointerDownHandler,
                      public engine::PointerUpHandler,
                      public engine::BeginDragHandler,
                      public engine::DragHandler,
                      public engine::EndDragHandler,
                      public engine::DropHandler {
  public:
    static constexpr const char* kTagMenu = "ElementHolder";
    static constexpr const char* kTagWorkspace = "Element";
    // Two releases closer than this make a copy.
    static constexpr double kDoubleTapSeconds = 0.2;
    // A menu piece pressed this long (real seconds) without a drag is a long press.
    static constexpr double kLongPressSeconds = 0.5;

    // Scene settings.
    engine::Handle<engine::Text> m_IconImage;
    engine::Handle<engine::CanvasGroup> m_CanvasGroup;

    engine::Handle<engine::Canvas> m_Canvas;
    std::function<void()> onBeginDrag;
    Emoji::TypeEmoji TypeEmoji = Emoji::TypeEmoji::none;
    std::string SpriteIcon;
    engine::Handle<engine::GameObject> transformElementClone;
    double time = 0;
    bool isDrangUp = false;
    bool isLockClick = false;
    bool isLockDrang = false;
    bool isRessetPostionInTuT = false;
    engine::Handle<GameController> gameController;

    engine::RectTransform& RectTransform() const;
    engine::Vec3 StartPoint() const { return startPoint_; }

    void Init(Emoji::TypeEmoji typeEmoji, const std::string& spriteIcon);
    // `OnUp`: the release, wired to the piece's pointer-up.
    void OnUp();

    // The press is taken (and nothing done with it) because the release goes only to the object
    // that took the press: without it no release, and so no double tap, would reach the piece.
    // It also starts the long press's clock.
    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;
    void OnDrop(engine::PointerEventData& data) override;

    // The refusal feedback: both pieces shake, and the pair's earlier picture (if any) floats up.
    static void ShowMergeFail(Element& target, Element& dragged, engine::Sprite earlierPicture);
    // A workspace piece glides off whatever it covers to the nearest free place on the workspace
    // (a refused piece after its shake, the pieces of a merge given up).
    void StepAside();

  protected:
    void Awake() override;
    void Update() override;

  private:
    void Lift(const engine::PointerEventData& data);
    engine::Vec3 startPoint_;
    // The refusal's shake and step aside: a piece picked up again is the finger's, not theirs.
    engine::TweenHandle shake_;
    engine::TweenHandle stepAside_;
    // The press being held (unscaled seconds; negative for none), and whether it became a long
    // press: its release is no tap and its drag moves nothing.
    double pressedAt_ = -1;
    bool longPressed_ = false;
};

// Whether `object` is a piece, and which.
Element* PieceOf(engine::GameObject* object);

}  // namespace Emoji
