#pragma once

#include <string>

#include "kit/LookKit.h"
#include "kit/Theme.h"

namespace engine {
class TextField;
}

namespace kit {

// The engine's text field in a theme: a rounded panel-coloured pill with body-size text, a
// magnifier-free placeholder in the dim text colour, the accent caret and the drawn close glyph
// as its clear button (a 144 target). `rect` should be 144 high, a finger's target.
engine::TextField* MakeSearchField(GameObject* parent, const std::string& name, TopRect rect,
                                   const std::string& placeholder, const theme::Palette& palette);

}  // namespace kit
