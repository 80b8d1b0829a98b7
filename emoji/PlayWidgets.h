#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/scroll_rect.h"

namespace engine {
class Button;
class GameObject;
class GridLayoutGroup;
class Image;
}  // namespace engine

// The small widgets of the Emoji play screen.
namespace Emoji {

// After ten seconds without a touch a chat bubble nudges the player toward the hint for five
// seconds; a red dot stays behind. The next bubble needs a touch and another quiet spell.
class CheckUserInteraction final : public engine::Behaviour<CheckUserInteraction> {
  public:
    static CheckUserInteraction* Instance;

    // Scene settings.
    engine::Handle<engine::GameObject> balloonRed;
    engine::Handle<engine::Button> chatBubble;
    float maxIdleTime = 10;
    float bubbleSeconds = 5;

    float timeSinceLastInput = 0;
    bool isCheckInteraction = false;

    void HideUI();

  protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

  private:
    bool wired_ = false;
};

// Clears the workspace with a wipe: the cover fills in, the pieces go, the cover empties again.
class UIBgClearWorkspace final : public engine::Behaviour<UIBgClearWorkspace> {
  public:
    engine::Handle<engine::Image> imgBgClear;

  protected:
    void OnEnable() override;
};

// Sizes a menu page's grid so one page of six columns and `_rows` rows of square cells fills its rect.
// It fits again at every layout pass, before the grid places its cells, so a page that gets its size
// later (pages are sized by the page view) or a resized window still fills.
class SizeFitter final : public engine::Behaviour<SizeFitter>, public engine::LayoutController {
  public:
    engine::Vec2 _space{12, 12};
    // Rows of one page: three in the classic menu; the play screen sets as many as its largest page needs.
    int _rows = 3;

    // Fits the grid to the current size of its rect.
    void Fit();

    int LayoutOrder() const override { return 0; }
    void SetLayout() override { Fit(); }

  protected:
    void Start() override;
};

// The menu's page view: sideways drags page the menu, mostly vertical ones go to the piece under
// the finger, which lifts itself out of the menu.
class MyScrollRect final : public engine::Behaviour<MyScrollRect, engine::ScrollRect> {
  public:
    void OnBeginDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

  private:
    bool handedOver_ = false;
};

}  // namespace Emoji
