/*
 * Connects SDL's text input and clipboard to the UI. Translate queues typed and composed text into
 * the UI system as events arrive, while Sync polls that system for the field being edited,
 * switches SDL's text input to match and tells SDL where the field is. Both rely on active_ and
 * rect_ remembering what SDL was last told.
 */
#include "platform/sdl/sdl_text_input.h"

#include <SDL.h>

#include <cmath>
#include <string>

#include "platform/engine/ui/ui_system.h"
#include "platform/engine/ui/viewport.h"

namespace engine {

SdlTextInput::SdlTextInput() {
    previous_ = Clipboard::SetActive(this);
    // SDL starts with text input on; it waits for a field instead.
    SDL_StopTextInput();
}

// Puts back the clipboard that was active before, so overlapping instances must be destroyed in
// reverse order of construction.
SdlTextInput::~SdlTextInput() {
    if (active_) SDL_StopTextInput();
    Clipboard::SetActive(previous_);
}

bool SdlTextInput::Translate(const SDL_Event& event, UiSystem& ui) {
    switch (event.type) {
        case SDL_TEXTINPUT:
            ui.QueueTextInput(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            ui.QueueTextComposition(event.edit.text, event.edit.start);
            return true;
        default:
            return false;
    }
}

void SdlTextInput::Sync(UiSystem& ui) {
    const std::optional<Rect> wanted = ui.TextInputRect();
    // Start and stop are called only when a field appears or goes away, not on each Sync.
    if (wanted.has_value() != active_) {
        active_ = wanted.has_value();
        if (active_) {
            SDL_StartTextInput();
        } else {
            SDL_StopTextInput();
        }
    }
    if (!wanted) {
        // Forgetting the rect makes the next field send its own, even if it has the same position.
        rect_.reset();
        return;
    }
    if (rect_ && rect_->x == wanted->x && rect_->y == wanted->y && rect_->w == wanted->w && rect_->h == wanted->h)
        return;
    rect_ = wanted;
    // Screen pixels are y up from the output's corner; SDL wants window points from the top.
    const Viewport& view = ui.GetViewport();
    auto to_window = [&view](Vec2 screen) {
        const Vec2 output = view.ScreenToOutput(screen);
        // Output pixels may be denser than window points: 1600 across an 800 point window gives
        // 0.5, so output x 200 becomes 100. An empty size falls back to 1, avoiding division by
        // zero.
        const float sx = view.output_size.x > 0 && view.window_size.x > 0 ? view.window_size.x / view.output_size.x : 1;
        const float sy = view.output_size.y > 0 && view.window_size.y > 0 ? view.window_size.y / view.output_size.y : 1;
        return Vec2{output.x * sx, output.y * sy};
    };
    const Vec2 top_left = to_window({wanted->x, wanted->y + wanted->h});
    const Vec2 bottom_right = to_window({wanted->x + wanted->w, wanted->y});
    SDL_Rect rect{static_cast<int>(std::lround(top_left.x)), static_cast<int>(std::lround(top_left.y)),
                  static_cast<int>(std::lround(bottom_right.x - top_left.x)),
                  static_cast<int>(std::lround(bottom_right.y - top_left.y))};
    SDL_SetTextInputRect(&rect);
}

std::string SdlTextInput::GetText() {
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    // SDL allocated this text, so it is released with SDL_free once copied.
    SDL_free(text);
    return copy;
}

void SdlTextInput::SetText(const std::string& text) {
    SDL_SetClipboardText(text.c_str());
}

}  // namespace engine
