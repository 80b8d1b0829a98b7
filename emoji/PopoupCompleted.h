#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Emoji {

class PopupNewCatergory;
}  // namespace Emoji

class PanelRating;

namespace Emoji {

// The level-completed popup: the three emojis of the level and "Level N". Its continue button may
// lead to the rating prompt and, after levels 3, 6, 9 and 12, to the new-category offer.
class PopoupCompleted final : public engine::Behaviour<PopoupCompleted> {
  public:
    // Scene settings.
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::Image> iconsElement;
    engine::Handle<engine::Image> iconsElement1;
    engine::Handle<engine::Image> iconsElement2;
    engine::Handle<engine::Text> txtLevel;
    engine::Handle<engine::Button> btnContinue;
    engine::Handle<::PanelRating> _panelRating;
    engine::Handle<PopupNewCatergory> _popupNewCatergory;

    // Takes over the three pictures' textures.
    void Show(engine::Sprite spriteicon, engine::Sprite spriteicon1, engine::Sprite spriteicon2, int level);
    void OnClickBtnContinue();

    // How long the six buttons stay hidden before the new-category popup.
    static constexpr int kCategoryDelayMs = 1000;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Sequence Continue();
    void ReleasePictures();

    engine::Sprite pictures_[3];
    bool wired_ = false;
};

}  // namespace Emoji
