#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/signal.h"
#include "platform/engine/ui/text_edit.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;

// One line of text the player types: a press focuses it and puts the caret where it landed;
// while focused it takes typed text (from the keyboard or an input method, whose composition
// shows underlined at the caret), Backspace and Delete, Left/Right/Home/End with Shift to
// select, Ctrl+A, Ctrl+C, Ctrl+X, Ctrl+V through the clipboard, Return to submit and Escape to
// let go. The clear button empties it. Pieces are made by AddTextField; the caret blinks on the
// unscaled clock, and the text scrolls sideways to keep the caret in view.
class TextField final : public Behaviour<TextField>, public TextInputTarget, public PointerDownHandler {
  public:
    const std::string& GetText() const { return edit_.Text(); }
    // Sets the text without a change event (the caret goes to the end).
    void SetTextWithoutNotify(std::string text);
    void SetText(std::string text);
    void SetPlaceholder(const std::string& text);
    void SetMaxCharacters(std::size_t count) { edit_.SetMaxCharacters(count); }
    const TextEdit& Edit() const { return edit_; }

    bool IsFocused() const { return focused_; }
    void Focus();
    void Blur();

    // Every change of the text, and Return.
    Signal<const std::string&>& OnValueChanged() { return on_value_changed_; }
    Signal<const std::string&>& OnSubmit() { return on_submit_; }

    // Pieces (set by AddTextField).
    Handle<GameObject> view;  // clips the text
    Handle<Text> text;
    Handle<Text> placeholder;
    Handle<Image> caret;
    Handle<Image> selection;
    Handle<Image> underline;  // under the composition
    Handle<Button> clear;

    // TextInputTarget
    bool OnTextKey(Key key, std::uint8_t mods) override;
    void OnTextInput(std::string_view typed) override;
    void OnTextComposition(std::string_view composing, int cursor) override;
    void OnFocusChanged(bool focused) override;
    Component& TargetComponent() override { return *this; }
    Rect ScreenRect() const override;

    void OnPointerDown(PointerEventData& data) override;

    // Where a byte offset of the shown line (text with composition) sits, from the line's start,
    // in canvas units.
    float OffsetX(std::size_t offset) const;

  protected:
    void OnDisable() override;
    void LateUpdate() override;

  private:
    void Changed();
    // The text with the composition at the caret: what the line shows.
    std::string ShownLine() const;
    void Refresh();

    TextEdit edit_;
    bool focused_ = false;
    float scroll_ = 0;
    double blink_start_ = 0;
    Signal<const std::string&> on_value_changed_;
    Signal<const std::string&> on_submit_;
};

struct TextFieldLook {
    float font_size = 42;
    std::string font;
    Color background = Color::White();
    Color text = Color::Black();
    Color placeholder{0.45f, 0.45f, 0.45f, 1};
    Color caret = Color::Black();
    Color selection{0.55f, 0.70f, 1.0f, 0.6f};
    // Left padding of the text, and the side of the square clear button at the right end.
    float padding = 36;
    float clear_size = 144;
};

// Turns `object` (already sized) into a text field: its background image and the pieces above,
// named View/Selection, View/Text, View/Underline, View/Caret, Placeholder and Clear (a button
// with a "×" label, shown while there is text).
TextField& AddTextField(GameObject& object, const TextFieldLook& look = {});

}  // namespace engine
