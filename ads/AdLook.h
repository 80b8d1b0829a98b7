#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/text.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
}

// Small builders for the ad and consent overlays, in the neutral look that tells the player at
// once "this is an ad, not the game". Rects are given from the parent's top-left, y down, in
// canvas units: (x, y, w, h) inside a parent of height `parent_h`.
namespace adlook {

struct TopRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

engine::GameObject* Box(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h);
engine::GameObject* Stretched(engine::GameObject* parent, const std::string& name);
engine::Image* Fill(engine::GameObject* object, engine::Color color);
// A disc picture (white, anti-aliased) for round buttons and the countdown ring.
engine::Image* FillDisc(engine::GameObject* object, engine::Color color);
engine::Text* Label(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h,
                    const std::string& text, float size, engine::Color color, bool bold = false,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// The yellow "Ad" badge.
engine::GameObject* Badge(engine::GameObject* parent, TopRect rect, float parent_h);
// A flat button with a label; `on_click` runs when it is tapped.
engine::Button* FlatButton(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h,
                           const std::string& label, engine::Color fill, engine::Color text,
                           std::function<void()> on_click);
// The round close button (X, 120).
engine::Button* CloseButton(engine::GameObject* parent, const std::string& name, TopRect rect, float parent_h,
                            std::function<void()> on_click);

}  // namespace adlook
