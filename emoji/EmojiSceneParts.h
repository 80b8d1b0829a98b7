#pragma once

#include <string>

#include "shell/kit/LookKit.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// Building blocks of the Emoji scene, shared by the play-screen and popup builders.
namespace Emoji::SceneParts {

struct Popup {
    engine::GameObject* root = nullptr;
    engine::GameObject* card = nullptr;
};

// A hidden popup: the dim over the whole screen (it takes every tap behind the card) and the
// centred card of the given height.
Popup MakePopup(engine::GameObject* parent, const std::string& name, float cardHeight);
// The round close button at the card's top right.
engine::Button* MakeCloseButton(engine::GameObject* card, const std::string& name);

}  // namespace Emoji::SceneParts

namespace Emoji {
class GameController;
class PopupNewCatergory;
}  // namespace Emoji

namespace Emoji::SceneParts {

// The popups, the library and the templates they use, filled into the controller's settings.
// Returns the new-category offer (its targets are the menu's toggles).
PopupNewCatergory* BuildPopups(engine::GameObject* canvas, GameController& game);

}  // namespace Emoji::SceneParts
