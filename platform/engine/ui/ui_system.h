#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/draw_list.h"
#include "platform/engine/ui/event_system.h"
#include "platform/engine/ui/viewport.h"

namespace engine {

class GameObject;
class World;

// Keys the game and the automation know by name. Values above 0x20 are the key's character.
enum class Key : std::int32_t {
    None = 0,
    Escape = 27,
    Return = 13,
    Space = 32,
    Backspace = 8,
    Tab = 9,
    F9 = 0x1'0009,  // not a character; the desktop build's offline toggle
    // Editing keys of text fields (not characters either).
    Left = 0x1'0010,
    Right = 0x1'0011,
    Home = 0x1'0012,
    End = 0x1'0013,
    Delete = 0x1'0014,
};

// Modifier keys held with a key, as bits.
enum KeyMod : std::uint8_t {
    kModNone = 0,
    kModShift = 1,
    kModCtrl = 2,  // Command on a Mac keyboard
};

class Component;

// What takes typing while it has the keyboard focus (a text field). Keys go to it before the
// game sees them; the text the platform's input method produces arrives whole, and so does the
// composition it is still building.
class TextInputTarget {
  public:
    virtual ~TextInputTarget() = default;
    // True when the key was the field's (the game does not see it as pressed then).
    virtual bool OnTextKey(Key key, std::uint8_t mods) = 0;
    virtual void OnTextInput(std::string_view text) = 0;
    virtual void OnTextComposition(std::string_view text, int cursor) = 0;
    virtual void OnFocusChanged(bool focused) = 0;
    // The component itself and the screen rect an on-screen keyboard or a candidate list should
    // leave visible (pixels, y up).
    virtual Component& TargetComponent() = 0;
    virtual Rect ScreenRect() const = 0;
};

// The UI of one world: the input feed, the pointer event system, layout, hit testing and the
// draw list. It plugs into the world's frame: queued input is handled in the Input phase (after
// layout, so hits land where things are), and "went down this frame" flags hold for that frame.
// Input comes from the SDL window or from automation through the same Queue calls.
class UiSystem {
  public:
    explicit UiSystem(World& world);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    // The UI system of the current world's frame (the last one made), or null.
    static UiSystem* Current();

    World& GetWorld() const { return world_; }
    const Viewport& GetViewport() const { return viewport_; }
    void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
    Vec2 CanvasSize() const { return viewport_.canvas_size; }

    // Input in screen pixels (y up), handled in order at the next Input phase. `finger` tells
    // touches apart: only the first finger down is the pointer until it lifts.
    void QueuePointerDown(Vec2 screen, PointerSource source = PointerSource::Mouse, std::int64_t finger = 0);
    void QueuePointerMove(Vec2 screen, PointerSource source = PointerSource::Mouse, std::int64_t finger = 0);
    void QueuePointerUp(Vec2 screen, PointerSource source = PointerSource::Mouse, std::int64_t finger = 0);
    void QueueKeyDown(Key key, std::uint8_t mods = kModNone);
    // Text the platform's input method committed (typed characters, a chosen candidate), and the
    // composition it is building (empty when it ends).
    void QueueTextInput(std::string text);
    void QueueTextComposition(std::string text, int cursor = 0);
    void QueueCancel();
    std::size_t PendingInput() const { return queue_.size(); }

    // This frame's edges, for the idle timer.
    bool AnyKeyDown() const { return key_down_; }
    bool KeyDown(Key key) const;
    bool MouseButtonDown() const { return mouse_down_; }
    bool TouchBegan() const { return touch_down_; }
    bool AnyInputDown() const { return key_down_ || mouse_down_ || touch_down_; }

    // Keyboard focus for typing: at most one target. A press anywhere outside the focused
    // target's object takes the focus away.
    void SetTextFocus(TextInputTarget* target);
    TextInputTarget* TextFocus() const;
    // While a target has the focus the platform shows its text input (an on-screen keyboard on a
    // phone, an input method's candidates on a desktop) beside this rect.
    std::optional<Rect> TextInputRect() const;

    EventSystem& Events() { return events_; }
    const EventSystem& Events() const { return events_; }

    // Fits root canvases to the screen and runs every layout controller.
    void Layout();
    GameObject* Raycast(Vec2 screen) const;
    // Lays out, then draws every root canvas in order into `list` (cleared first).
    void BuildDrawList(DrawList& list);

    // Where a canvas point is on screen, and back (the camera of a screen-space canvas).
    Vec2 ScreenToCanvas(Vec2 screen) const { return viewport_.ScreenToCanvas(screen); }
    Vec2 CanvasToScreen(Vec2 canvas) const { return viewport_.CanvasToScreen(canvas); }

  private:
    enum class InputKind { Down, Move, Up, Key, Cancel, Text, Composition };
    struct InputEvent {
        InputKind kind;
        Vec2 position;
        PointerSource source;
        std::int64_t finger;
        Key key;
        std::uint8_t mods = kModNone;
        std::string text;
        int cursor = 0;
    };
    // Key, text and composition events go to the focused target; false for a key it left.
    bool DeliverToFocus(const InputEvent& event);
    void DropFocusUnlessInside(Vec2 screen);
    void ProcessInput();

    World& world_;
    Viewport viewport_;
    EventSystem events_;
    std::vector<InputEvent> queue_;
    std::vector<Key> keys_this_frame_;
    bool key_down_ = false;
    bool mouse_down_ = false;
    bool touch_down_ = false;
    bool finger_active_ = false;
    std::int64_t active_finger_ = 0;
    int input_callback_ = 0;
    UiSystem* previous_current_ = nullptr;
    Handle<Component> focus_;
};

}  // namespace engine
