#pragma once

#include "kit/Theme.h"

namespace engine {
class GameObject;
}
class PanelRating;

// Builds the rate-us prompt over `parent` (a full-screen canvas of a mode scene) in the mode's
// colours, closed at first. The level-completed popup keeps the returned component.
PanelRating* AddPanelRating(engine::GameObject* parent, const theme::Palette& palette);
