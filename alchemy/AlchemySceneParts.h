#pragma once

#include <string>

#include "platform/engine/math.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Toggle;
class ToggleGroup;
}  // namespace engine

namespace kit {
class PopupPanel;
}

namespace Little {
class ElementIconImage;
class GameController;
class PanelHomeController;
class PopoupCompleted;
class PopupHint;
class PopupInfomationElement;
class PopupNewElement;
class PopupSetting;
}  // namespace Little

// Building blocks of the Alchemy scene, shared by the builders of its play screen and library
// (AlchemyScene.cpp), its popups (AlchemyScenePopups.cpp) and its tutorial (AlchemySceneTutorial.cpp).
// Rects are kit::TopRect: from the parent's top-left, y down.
namespace Little::SceneParts {

// Every piece of the scene wears the Alchemy theme.
inline const theme::Palette& P = theme::kAlchemy;

// What the play-screen builder hands the builders that dress it further.
struct PlayScreen {
    GameController* controller = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* hintButtonRow = nullptr;
    engine::Image* bench = nullptr;
};

// An element icon graphic centred in `rect`; `hits`: it takes the pointer.
ElementIconImage* MakeElementIcon(engine::GameObject* parent, const std::string& name, kit::TopRect rect,
                                  bool hits = false);
// An element's name under its icon: caption size, shrinking to the smallest text size and then
// breaking onto a second line before anything is cut; `rect` has room for the two lines.
engine::Text* MakeNameCaption(engine::GameObject* parent, const std::string& name, kit::TopRect rect);
// A root template (never wakes or draws) of the given size.
engine::GameObject* MakeTemplate(const std::string& name, engine::Vec2 size);
// A page dot: a small disc that shows the accent dot, larger, while it is on.
engine::Toggle* MakeDotTemplate(const std::string& name);
// A centred row the dots line up in.
engine::ToggleGroup* MakeDotRow(engine::GameObject* parent, const std::string& name, kit::TopRect rect);
engine::Button* MakeSecondaryButton(engine::GameObject* parent, const std::string& name, kit::TopRect rect,
                                    const std::string& label);
// A hidden popup card; `modalAds`: the medium rectangle shows while it is open.
kit::PopupPanel* MakeModal(engine::GameObject* canvas, const std::string& name, float height, bool modalAds);
// The X at a card's top right (the popup's own handler decides what closing does).
engine::Button* MakeCloseButton(engine::GameObject* card);

// The popups, each hidden until the game opens it.
PopupNewElement* BuildNewElementPopup(engine::GameObject* canvas);
PopupInfomationElement* BuildInformationPopup(engine::GameObject* canvas);
PopoupCompleted* BuildCompletedPopup(engine::GameObject* canvas);
PopupSetting* BuildSettingsPopup(engine::GameObject* canvas);
PopupHint* BuildHintPopup(engine::GameObject* canvas);
// The "Stuck? Try a hint!" bubble on the play screen and the red balloon on the hint button.
void BuildIdleBubble(engine::GameObject* canvas, engine::GameObject* playRoot,
                     engine::GameObject* hintButton);

// The God's tutorial over the play screen: the guide mask, its target areas, the hand and the God.
void BuildTutorial(PlayScreen& play, engine::Image& bench);
// The intro story shown on the first opening; returns its (hidden) root.
engine::GameObject* BuildIntro(engine::GameObject* canvas, engine::GameObject* gamePlay);
// The 6 s cover a returning player sees before the library.
void BuildLoadingCover(engine::GameObject* gameRoot, PanelHomeController* home);

}  // namespace Little::SceneParts
