#pragma once

#include <functional>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/math.h"
#include "kit/Theme.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The reusable pieces every screen of the game is built from, in the look of kit/Theme.h.
// Builders create objects under `parent` and return the piece's main component; rects are in the
// parent's space, measured from its top-left corner with y growing downwards (as screen layouts
// are drawn), so a screen reads like its sketch: `kit::Box(parent, "Title", {0, 220, 1080, 140})`.
namespace kit {

using engine::GameObject;
using engine::Rect;
using engine::Vec2;

// A rect given from the parent's top-left (y down): x, y, w, h in canvas units.
struct TopRect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
};

enum class ButtonStyle { Primary, Secondary };

// A plain rect transform at `rect` with no graphic.
GameObject* Box(GameObject* parent, const std::string& name, TopRect rect);
// A full-screen root canvas (reference 1080 x 1920) with the given sort order.
GameObject* MakeScreen(const std::string& name, int sort_order = 0, GameObject* parent = nullptr);
// The mode's vertical background gradient, stretched over `parent`, drawn behind its siblings.
class Gradient;
Gradient* MakeBackground(GameObject* parent, const theme::Palette& palette);

// Rounded card (radius 36 by default, popups 48) with its soft shadow; children go under it.
engine::Image* MakePanel(GameObject* parent, const std::string& name, TopRect rect, engine::Color color,
                         float radius = theme::kCardRadius, bool shadow = true);
// A text in the UI face, centred and wrapping in its rect, never set under the 32-unit minimum;
// `bold` (the bold face) is for headings and button labels. Labels take no hits.
engine::Text* MakeLabel(GameObject* parent, const std::string& name, TopRect rect, const std::string& text,
                        float size, engine::Color color, bool bold = false);
// One line of text that fills its rect, cut with an ellipsis when too long (labels under icons).
engine::Text* MakeCaption(GameObject* parent, const std::string& name, TopRect rect, const std::string& text,
                          engine::Color color);
// An emoji (in the emoji face) as an icon, `size` units high, centred in `rect`. For the drawn
// icons see MakeGlyph.
engine::Text* MakeIcon(GameObject* parent, const std::string& name, TopRect rect, const std::string& glyph,
                       float size);

// A pill button with a bold label, press feedback (scale 0.94 in 0.08 s and back, on the unscaled
// clock) and the disabled look (40 % alpha). The button object is named `name`; its label "Label".
// Primary labels carry the palette's darker outline when it has one.
engine::Button* MakeButton(GameObject* parent, const std::string& name, TopRect rect, const std::string& label,
                           const theme::Palette& palette, ButtonStyle style = ButtonStyle::Primary);
// A 144 circle button with a 72 glyph, centred on `center` (top-left space); with a caption under
// it when `caption` is not empty.
engine::Button* MakeIconButton(GameObject* parent, const std::string& name, Vec2 center, const std::string& glyph,
                               const theme::Palette& palette, const std::string& caption = {});
// A clear box that takes the touches for a control drawn smaller than a finger (a slim switch):
// `visible` grown to the 144-unit touch target on each axis where it falls short, centred on it.
// Draw the control under `box` at `inner` (the visible rect in the box's space) with its hits
// off, and put the button on the box, so a press just beside the drawn control still counts.
struct TouchBox {
    GameObject* box = nullptr;
    TopRect inner;
};
TouchBox MakeTouchBox(GameObject* parent, const std::string& name, TopRect visible);
// Adds the press feedback (and the CanvasGroup it fades for the disabled look) to an existing
// button, for buttons built from other parts, and turns off the button's own pressed and
// disabled tints (the feedback replaces them). Safe to call twice.
void AddPressFeedback(engine::Button& button);
// Answers a kit button's tap that its screen left silent: runs at the end of the frame of a click
// whose handlers played no effect and asked for no haptic (screens that pick their own sound keep
// it, nothing plays twice). The shell plays the tap sound and haptic here. Empty by default.
void SetPressHook(std::function<void()> hook);
// Makes the kit's layer over every scene at start-up: the toast view, so a toast any code asks
// the device's toast service for shows from the first frame, and the tap watch.
void InstallOverlays();

// A rounded square slot (Alchemy 216, Emoji 150) on the panel colour at 60 %, its corners in
// proportion to its size. The icon and caption go on top of it.
engine::Image* MakeSlot(GameObject* parent, const std::string& name, TopRect rect, const theme::Palette& palette);

// The 40-unit red "new" dot at the top-right of `owner` (named "RedBalloon", hidden at first).
GameObject* MakeRedBalloon(GameObject* owner);

// A 96-unit ring turning once a second (unscaled clock) while active; the object is returned.
GameObject* MakeSpinner(GameObject* parent, const std::string& name, Vec2 center, engine::Color color);

// The drawn icons (sprites, not font characters; kit/UiSprites.h draws them). The hand
// pointer has its own dark outline and shows best in white.
enum class Glyph { Star, StarOutline, Padlock, HandPointer, Gear, Home, Close, Wifi };
// A drawn glyph image, as large as fits in `rect` and centred in it. Takes no hits.
engine::Image* MakeGlyph(GameObject* parent, const std::string& name, TopRect rect, Glyph glyph,
                         engine::Color color);
// An icon button as above with a drawn glyph (home, settings gear, close) in the secondary text colour.
engine::Button* MakeIconButton(GameObject* parent, const std::string& name, Vec2 center, Glyph glyph,
                               const theme::Palette& palette, const std::string& caption = {});

// Row of page dots (24 units, 18 apart, selected one accent and 1.4x), centred in its rect, with no
// dots until SetCount.
class PageDots;
PageDots* MakePageDots(GameObject* parent, const std::string& name, TopRect rect, const theme::Palette& palette);

// A popup: full-screen dim plus a centred 900-wide card (named "Card"; build its content under
// PopupPanel::Card(), in the card's own top-left space), with a close button ("Close", X in a 120
// circle) top right unless `with_close` is false; the close button closes it. Hidden at first;
// `PopupPanel::Open` / `Close` animate it. Make it on the screen's canvas, after the screen's
// content, so it draws on top.
class PopupPanel;
PopupPanel* MakePopup(GameObject* parent, const std::string& name, float card_height,
                      const theme::Palette& palette, bool with_close = true);

// The two reading settings as two rows in `area` (each half its height): "Text size" with a
// button that steps through "Normal", "Larger", "Largest", and "Less motion" with an "On"/"Off"
// button; each tap stores the setting at once (kit/Accessibility.h). Labels in `label_size`.
struct AccessRows {
    engine::Button* text_size = nullptr;
    engine::Button* less_motion = nullptr;
};
AccessRows MakeAccessRows(GameObject* parent, TopRect area, const theme::Palette& palette, float label_size,
                          engine::Color label_color);

// The toast pill at 75 % of the screen's height for 2 s (3.5 s when `long_duration`), over every
// scene, popup and ad: the game's one toast layer, for both modes. The text goes to the device's
// toast service (the in-game one, logged and drawn by the kit; a phone draws its own); with no
// service the kit shows it itself. `icon` (an emoji, may be empty) leads the text where the kit
// draws it. A text too long for one line takes two.
void ShowToast(const std::string& text, const std::string& icon = {}, bool long_duration = false);

}  // namespace kit
