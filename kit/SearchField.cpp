/*
 * Puts the engine's text field on a rounded card, dresses it from the palette, and swaps the
 * letter on the field's own clear button for a drawn glyph.
 */
#include "kit/SearchField.h"

#include "kit/CardImage.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_field.h"

namespace kit {

engine::TextField* MakeSearchField(GameObject* parent, const std::string& name, TopRect rect,
                                   const std::string& placeholder, const theme::Palette& palette) {
    GameObject* object = Box(parent, name, rect);
    auto* pill = object->AddComponent<CardImage>();
    // Half the shorter side makes the short ends full semicircles.
    pill->SetRadius(std::min(rect.w, rect.h) / 2);
    engine::TextFieldLook look;
    look.font = theme::kFontUi;
    look.font_size = theme::kBody;
    look.background = palette.panel;
    look.text = palette.panel_text;
    engine::Color dim = palette.panel_text;
    dim.a = theme::kPlaceholderAlpha;
    look.placeholder = dim;
    look.caret = palette.accent;
    engine::Color band = palette.accent;
    band.a = 0.45f;
    look.selection = band;
    // Equals the pill's end radius when it is wider than tall, so the padding spans the curve: 72
    // for a height of 144.
    look.padding = rect.h / 2;
    look.clear_size = theme::kMinTouch;
    engine::TextField& field = engine::AddTextField(*object, look);
    field.SetPlaceholder(placeholder);
    // The clear button wears the theme's drawn close glyph instead of the engine's letter.
    if (engine::Button* clear = field.clear.Get()) {
        if (GameObject* label = clear->Owner().Find("Label")) label->SetActive(false);
        const float glyph = theme::kIconGlyph * 0.75f;
        // Centres the glyph in the touch target: 72 * 0.75 = 54, and (144 - 54) / 2 = 45 on each
        // side.
        const float inset = (theme::kMinTouch - glyph) / 2;
        MakeGlyph(&clear->Owner(), "Glyph", {inset, inset, glyph, glyph}, Glyph::Close, dim);
    }
    return &field;
}

}  // namespace kit
