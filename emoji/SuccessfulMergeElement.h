#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Emoji {

// One socket of the level bar. It owns the texture of the picture it shows.
class ItemElementMerge final : public engine::Behaviour<ItemElementMerge> {
  public:
    // Scene settings.
    engine::Handle<engine::Image> imageIconElement;
    float iconSize = 96;

    void SetIconElement(engine::Sprite picture);
    void SetDefault();
    const engine::Sprite& Picture() const { return picture_; }
    // Hands the picture (and its texture) to someone else; the socket shows nothing then.
    engine::Sprite TakePicture();

  protected:
    void OnDestroy() override;

  private:
    engine::Sprite picture_;
};

// The level bar: "level N" and one socket per made emoji of the level; every third made emoji
// raises the level.
class SuccessfulMergeElement final : public engine::Behaviour<SuccessfulMergeElement> {
  public:
    // Scene settings.
    std::vector<engine::Handle<ItemElementMerge>> listItemElementMerges;
    engine::Handle<engine::Text> txtLevel;

    int acountItemElement = 0;
    int Level = 1;

    void ShowLevel();
    // The socket takes the picture's texture and releases it when emptied.
    void AddItem(engine::Sprite picture);
    void UpLevel();
    // The silent level-up at start: a level whose third emoji was made but never counted.
    void CheckUpLevel();
    void SetUp(int level);
};

}  // namespace Emoji
