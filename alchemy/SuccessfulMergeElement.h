#pragma once

#include <vector>

#include "alchemy/ElementIcon.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Text;
}

namespace Little {

class ElementIconImage;

// One socket of the level bar: empty, or showing a counted merge's result.
class ItemElementMerge final : public engine::Behaviour<ItemElementMerge> {
  public:
    static inline constexpr float kIconSize = 60;
    // The empty-socket look; the icon shows over it.
    engine::Handle<engine::GameObject> spriteDefault;
    engine::Handle<ElementIconImage> imageIconElement;
    // Icon size inside the bar (the level bar scales the 60-unit icon to its sockets).
    float iconScale = 1;

    void SetIconElement(const ElementIcon& icon);
    void SetDefault();
    bool IsFilled() const;
    const ElementIcon& Icon() const;
};

// The level bar: "Level N" and three sockets; the third counted merge raises the level.
class SuccessfulMergeElement final : public engine::Behaviour<SuccessfulMergeElement> {
  public:
    std::vector<engine::Handle<ItemElementMerge>> listItemElementMerges;
    int acountItemElement = 0;
    int Level = 1;
    engine::Handle<engine::Text> txtLevel;

    void ShowLevel();
    void AddItem(const ElementIcon& spriteIconElement);
    void UpLevel();
    void CheckUpLevel();
    void SetUp(int level);
};

}  // namespace Little
