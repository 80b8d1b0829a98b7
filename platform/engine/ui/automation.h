#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/math.h"
#include "platform/engine/ui/pointer_events.h"
#include "platform/engine/ui/ui_system.h"

namespace engine {

class GameObject;

// Drives a running game the way a player would: through the UI's input feed, one frame at a
// time. The app's headless runner, its --script commands and the test harness all use it, so a
// scripted tap is the same tap as a finger's.
//
// Objects are found by name path from a scene root ("Canvas/Menu/Slot"). A segment may pick the
// n-th (0-based) of several siblings of that name: "Slot[2]". When the first segment is no root,
// the first active object of that name anywhere is the start.
class Automation {
  public:
    // Runs one frame of `seconds` (step the world, draw if there is a screen).
    using StepFrame = std::function<void(double seconds)>;
    using ScreenshotTaker = std::function<bool(const std::string& path)>;

    Automation(UiSystem& ui, StepFrame step, double frame_seconds = 1.0 / 60.0);

    void SetScreenshot(ScreenshotTaker screenshot) { screenshot_ = std::move(screenshot); }
    void SetPointerSource(PointerSource source) { source_ = source; }
    // Asked before every frame: once it says stop (the program was told to quit), waits and frame
    // runs end at once, so a script in a long wait quits within a frame as a window does.
    void SetStopRequest(std::function<bool()> stop) { stop_ = std::move(stop); }
    bool StopRequested() const { return stop_ && stop_(); }
    double FrameSeconds() const { return frame_seconds_; }

    GameObject* Find(std::string_view path) const;
    // Centre of the object's rect on screen (pixels, y up).
    std::optional<Vec2> ScreenPointOf(std::string_view path) const;
    Vec2 ScreenPointOf(const GameObject& object) const;

    void Frames(int count);
    void Wait(double seconds);
    // Runs frames, none faster than real time, until the object at `path` is active and, if it is a
    // button, interactable; false after `max_seconds`. For what arrives from another thread or the
    // network (a download, a save): a fixed wait that fast-forwards could pass before it lands.
    bool WaitFor(std::string_view path, double max_seconds);

    bool Tap(std::string_view path);
    void TapAt(Vec2 screen);
    bool DoubleTap(std::string_view path, double gap_seconds = 0.1);
    // Presses on the object, holds the finger still for `seconds`, and lifts it.
    bool LongPress(std::string_view path, double seconds = 0.8);
    // Press on `from`, move over `seconds` to the target, release there.
    bool Drag(std::string_view from, std::string_view to, double seconds = 0.3);
    bool DragToCanvasPoint(std::string_view from, Vec2 canvas_point, double seconds = 0.3);
    void DragBetween(Vec2 screen_from, Vec2 screen_to, double seconds = 0.3);
    void PressKey(Key key, std::uint8_t mods = kModNone);
    // Taps the object at `path` (a text field takes the focus) and types `text` into what has
    // the focus, as an input method commits it: whole, in one frame.
    bool Type(std::string_view path, const std::string& text);

    bool Screenshot(const std::string& path);
    // One line per object: indentation, name, "(inactive)", screen rect, and a text's text.
    std::string DumpTree() const;
    // The text of the first Text on the object or below it; nullopt when there is none.
    std::optional<std::string> TextOf(std::string_view path) const;

    const std::string& LastError() const { return last_error_; }

  private:
    bool Fail(std::string message);

    UiSystem& ui_;
    StepFrame step_;
    double frame_seconds_;
    ScreenshotTaker screenshot_;
    std::function<bool()> stop_;
    PointerSource source_ = PointerSource::Touch;
    std::string last_error_;
};

}  // namespace engine
