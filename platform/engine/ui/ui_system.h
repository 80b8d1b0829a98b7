#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/math.h"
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
    void QueueKeyDown(Key key);
    void QueueCancel();
    std::size_t PendingInput() const { return queue_.size(); }

    // This frame's edges, for the idle timer.
    bool AnyKeyDown() const { return key_down_; }
    bool KeyDown(Key key) const;
    bool MouseButtonDown() const { return mouse_down_; }
    bool TouchBegan() const { return touch_down_; }
    bool AnyInputDown() const { return key_down_ || mouse_down_ || touch_down_; }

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
    enum class InputKind { Down, Move, Up, Key, Cancel };
    struct InputEvent {
        InputKind kind;
        Vec2 position;
        PointerSource source;
        std::int64_t finger;
        Key key;
    };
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
};

}  // namespace engine
