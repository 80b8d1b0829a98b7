#pragma once

#include <string>

#include "kit/LookKit.h"

namespace engine {
class Button;
class GameObject;
class ScrollView;
}  // namespace engine

// Building blocks of the Emoji scene, shared by the play-screen and popup builders.
namespace Emoji::SceneParts {

struct Popup {
    engine::GameObject* root = nullptr;
    engine::GameObject* card = nullptr;
    engine::Button* close = nullptr;  // the X at the card's top right, when asked for
};

// A hidden popup of the look kit: the dim that takes every tap behind it and the centred card.
Popup MakePopup(engine::GameObject* parent, const std::string& name, float cardHeight, bool withClose);

struct PageScroll {
    engine::ScrollView* scroll = nullptr;
    engine::GameObject* content = nullptr;  // the cells go here, laid from its top
};

// The vertical scroll area of a full-screen page (the library, the explore page): from the top of
// the library's grid to the menu's bottom, between the screen edges, clipped.
PageScroll MakePageScroll(engine::GameObject* root);

}  // namespace Emoji::SceneParts

namespace Emoji {
class GameController;
class PanelExplore;
class PopupNewCatergory;
}  // namespace Emoji

namespace Emoji::SceneParts {

// The popups, the library and the templates they use, filled into the controller's settings.
// Returns the new-category offer (its targets are the menu's toggles).
PopupNewCatergory* BuildPopups(engine::GameObject* canvas, GameController& game);

// The explore page over the library, its button in the library and the menu's long press onto it.
PanelExplore* BuildExplore(engine::GameObject* layer, GameController& game, engine::GameObject* library);
// The surprise pair's button in the play screen's button row.
void BuildSurpriseButton(engine::GameObject* row, GameController& game);

}  // namespace Emoji::SceneParts
