#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "platform/engine/ui/text.h"
#include "kit/LookKit.h"

#include <functional>
#include <string>

namespace engine {
class Button;
class Image;
}

// The ad and consent overlays' own pieces, built from the look kit in the neutral look that tells
// the player at once "this is an ad, not the game". Rects are kit rects: from the parent's
// top-left, y down, in canvas units.
namespace adlook {

using kit::TopRect;

engine::GameObject* Stretched(engine::GameObject* parent, const std::string& name);
// A flat fill that takes hits (a backdrop or a banner body).
engine::Image* Fill(engine::GameObject* object, engine::Color color);
// A filled disc picture for the countdown ring.
engine::Image* FillDisc(engine::GameObject* object, engine::Color color);
engine::Text* Label(engine::GameObject* parent, const std::string& name, TopRect rect, const std::string& text,
                    float size, engine::Color color, bool bold = false,
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// The yellow "Ad" badge.
engine::GameObject* Badge(engine::GameObject* parent, TopRect rect);
// A rounded button with a bold label and the kit's press feedback; `on_click` runs when tapped.
engine::Button* FlatButton(engine::GameObject* parent, const std::string& name, TopRect rect, const std::string& label,
                           engine::Color fill, engine::Color text, std::function<void()> on_click);
// The round close button with the drawn X, taking its touches on a finger-sized box around the
// disc when the disc is smaller.
// Where full-screen ads put their 120 close disc: its touch box 48 in from the right edge, 30 down.
inline constexpr TopRect kCloseAtTopRight{theme::kCanvasWidth - theme::kScreenEdge - (theme::kMinTouch + 120) / 2, 42,
                                          120, 120};
engine::Button* CloseButton(engine::GameObject* parent, const std::string& name, TopRect rect,
                            std::function<void()> on_click);

}  // namespace adlook
