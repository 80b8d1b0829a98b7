#pragma once

#include <functional>
#include <string>

#include "emoji/Recipe.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace Emoji {

// One cell of the library. The library reuses a few cells for whatever rows are in view, so a cell
// shows the made emoji it is given now (its key) with that emoji's thumbnail, or a placeholder
// while the thumbnail is being made.
class ItemElement final : public engine::Behaviour<ItemElement> {
  public:
    // Scene settings.
    engine::Handle<engine::Image> m_IconImage;
    engine::Handle<engine::Button> btnClickShowInfomationElement;
    engine::Handle<engine::GameObject> BalloonRed;
    engine::Handle<engine::GameObject> placeholder;

    // Called with the cell's key when it is tapped.
    std::function<void(const std::string& key)> onClick;

    // The picture is only shown: its texture belongs to the library's thumbnail cache.
    void SetUp(const std::string& key, const engine::Sprite& spriteIcon, const Recipe& recipe);
    void SetPicture(const engine::Sprite& spriteIcon);
    void ShowInfoOnClick();
    void ShowBalloonRed(bool isShow);

    const std::string& Key() const { return key_; }
    const Recipe& GetRecipe() const { return _recipe; }
    bool HasPicture() const { return _sprite.IsValid(); }
    bool IsBalloonShown() const;

  protected:
    void Start() override;

  private:
    std::string key_;
    engine::Sprite _sprite;
    Recipe _recipe;
    bool wired_ = false;
};

}  // namespace Emoji
