/*
 * Drives the UI from a script: a slash-separated path is resolved to an object, the object's
 * centre becomes a screen point, and pointer, key or text input is queued on the UiSystem there.
 * Queued input is followed by stepping frames through the step_ callback, so each gesture is a
 * fixed sequence of queue and step. Steps that can fail return false and leave their message in
 * last_error_. A stop request ends stepping early without counting as a failure.
 */
#include "platform/engine/ui/automation.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

struct Segment {
    std::string_view name;
    int index = -1;  // -1: the first match, preferring active objects
};

// Cuts a path into names with optional indices: "Menu//Item[2]/Label" gives Menu, Item with index
// 2, and Label. The names are views into `path`, so its characters must outlive the result.
std::vector<Segment> Split(std::string_view path) {
    std::vector<Segment> segments;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        Segment segment{part, -1};
        // The shortest indexed part is four characters, such as "a[0]"; "[2]" alone stays a plain
        // name.
        if (part.size() > 3 && part.back() == ']') {
            const std::size_t open = part.rfind('[');
            if (open != std::string_view::npos) {
                int index = 0;
                const char* last = part.data() + part.size() - 1;
                auto [end, error] = std::from_chars(part.data() + open + 1, last, index);
                // The number must fill the brackets entirely. "Item[2x]" and "Item[]" do not parse
                // and are looked up as literal names.
                if (error == std::errc() && end == last) segment = {part.substr(0, open), index};
            }
        }
        // Leading, doubled and trailing slashes give empty names, which are dropped.
        if (!segment.name.empty()) segments.push_back(segment);
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return segments;
}

// An index counts same-named candidates from 0, inactive ones included, and gives null when there
// are too few. Without an index the first active match wins, and the first inactive one is the
// fallback.
template <class Range>
GameObject* Pick(const Range& candidates, const Segment& segment) {
    GameObject* first = nullptr;
    int seen = 0;
    for (const auto& owned : candidates) {
        GameObject* object = owned.get();
        if (object->IsTemplate() || object->IsDestroyPending() || object->Name() != segment.name) continue;
        if (segment.index >= 0) {
            if (seen++ == segment.index) return object;
            continue;
        }
        if (object->ActiveSelf()) return object;
        if (!first) first = object;
    }
    return first;
}

// Follows the segments from `from` on through direct children. With none left it returns `start`
// itself, and one missing step makes the result null.
GameObject* Descend(GameObject* start, const std::vector<Segment>& segments, std::size_t from) {
    GameObject* current = start;
    for (std::size_t i = from; current && i < segments.size(); ++i)
        current = Pick(current->Children(), segments[i]);
    return current;
}

// Depth first, parents before children. An inactive object hides its whole subtree from this
// search.
GameObject* SearchNamed(GameObject& object, std::string_view name) {
    if (!object.ActiveSelf() || object.IsDestroyPending()) return nullptr;
    if (object.Name() == name) return &object;
    for (const auto& child : object.Children()) {
        if (GameObject* found = SearchNamed(*child, name)) return found;
    }
    return nullptr;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
        } else if (c == '"') {
            out += "\\\"";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

}  // namespace

// A frame length that is not positive becomes 1/60 s; with zero, the loop in Wait would never use
// up its time.
Automation::Automation(UiSystem& ui, StepFrame step, double frame_seconds)
    : ui_(ui), step_(std::move(step)), frame_seconds_(frame_seconds > 0 ? frame_seconds : 1.0 / 60.0) {}

bool Automation::Fail(std::string message) {
    last_error_ = std::move(message);
    return false;
}

// Tries the path from the roots first, then lets its first name match deeper in the tree, so
// "Panel/Ok" is found under "Canvas/Panel" too. The second pass takes one starting object per root
// and compares its name only, without the index.
GameObject* Automation::Find(std::string_view path) const {
    std::vector<Segment> segments = Split(path);
    if (segments.empty()) return nullptr;
    const World& world = ui_.GetWorld();
    if (GameObject* root = Pick(world.Roots(), segments[0])) {
        if (GameObject* found = Descend(root, segments, 1)) return found;
    }
    for (const auto& root : world.Roots()) {
        if (root->IsTemplate()) continue;
        if (GameObject* start = SearchNamed(*root, segments[0].name)) {
            if (GameObject* found = Descend(start, segments, 1)) return found;
        }
    }
    return nullptr;
}

Vec2 Automation::ScreenPointOf(const GameObject& object) const {
    Rect world = object.Transform().WorldRect();
    return ui_.CanvasToScreen(world.Center());
}

std::optional<Vec2> Automation::ScreenPointOf(std::string_view path) const {
    GameObject* object = Find(path);
    if (!object) return std::nullopt;
    return ScreenPointOf(*object);
}

void Automation::Frames(int count) {
    for (int i = 0; i < count && !StopRequested(); ++i) step_(frame_seconds_);
}

void Automation::Wait(double seconds) {
    // Whole frames at the fixed step; a remainder becomes one shorter last frame so the clocks
    // land on the exact time asked for.
    double left = seconds;
    // The small margin keeps rounding error from splitting off a tiny extra frame. With 0.1 s
    // frames, 0.25 s becomes steps of 0.1, 0.1 and 0.05.
    while (left > frame_seconds_ * 1.0001) {
        if (StopRequested()) return;
        step_(frame_seconds_);
        left -= frame_seconds_;
    }
    // What is left below 1e-9 is rounding residue and gets no frame.
    if (left > 1e-9 && !StopRequested()) step_(left);
}

bool Automation::WaitFor(std::string_view path, double max_seconds) {
    // Looked up afresh for each check, because the object may be created, replaced or destroyed
    // while frames run. An object without a Button only has to be active.
    auto ready = [&] {
        GameObject* object = Find(path);
        if (!object || !object->ActiveInHierarchy()) return false;
        const Button* button = object->GetComponent<Button>();
        return !button || button->IsInteractable();
    };
    using Clock = std::chrono::steady_clock;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frame_seconds_));
    auto next = Clock::now();
    // Time is counted in nominal frames, not measured. With 0.1 s frames and a limit of 0.25,
    // three frames run before it fails; a limit of 0 checks once and steps none.
    for (double waited = 0; !ready(); waited += frame_seconds_) {
        // Told to quit: the wait is over, and the script says so rather than failing.
        if (StopRequested()) return true;
        if (waited >= max_seconds) {
            char bound[32];
            std::snprintf(bound, sizeof bound, "%g", max_seconds);
            return Fail(std::string(path) + " was not ready within " + bound + " s");
        }
        step_(frame_seconds_);
        // The deadline advances from the previous deadline, not from now, so a slow frame is made
        // up by shorter sleeps after it.
        next += frame;
        std::this_thread::sleep_until(next);
    }
    return true;
}

// Press and release get a frame each, so the UI runs one frame with the pointer down.
void Automation::TapAt(Vec2 screen) {
    ui_.QueuePointerDown(screen, source_);
    Frames(1);
    ui_.QueuePointerUp(screen, source_);
    Frames(1);
}

// Success means the input was sent to the object's centre, not that anything there reacted to it.
bool Automation::Tap(std::string_view path) {
    auto point = ScreenPointOf(path);
    if (!point) return Fail("no object at " + std::string(path));
    TapAt(*point);
    return true;
}

bool Automation::DoubleTap(std::string_view path, double gap_seconds) {
    auto point = ScreenPointOf(path);
    if (!point) return Fail("no object at " + std::string(path));
    ui_.QueuePointerDown(*point, source_);
    Frames(1);
    ui_.QueuePointerUp(*point, source_);
    Frames(1);
    // The gap runs from the first release to the second.
    double waited = frame_seconds_;
    // The frame after the first release already counts towards the gap: with 0.02 s frames, a gap
    // of 0.1 waits 0.08 more.
    if (gap_seconds > waited) Wait(gap_seconds - waited);
    // Press and release share this frame; a frame between them would put the second release later
    // than the gap.
    ui_.QueuePointerDown(*point, source_);
    ui_.QueuePointerUp(*point, source_);
    Frames(1);
    return true;
}

bool Automation::LongPress(std::string_view path, double seconds) {
    auto point = ScreenPointOf(path);
    if (!point) return Fail("no object at " + std::string(path));
    ui_.QueuePointerDown(*point, source_);
    Frames(1);
    // One frame of the hold has already passed, so only the rest is waited for.
    if (seconds > frame_seconds_) Wait(seconds - frame_seconds_);
    ui_.QueuePointerUp(*point, source_);
    Frames(1);
    return true;
}

void Automation::DragBetween(Vec2 from, Vec2 to, double seconds) {
    ui_.QueuePointerDown(from, source_);
    Frames(1);
    // At least two moves are made however short the drag is. At 0.1 s frames, 0.5 s gives five
    // moves with t from 0.2 to 1, so the pointer reaches `to` before the release.
    int steps = std::max(2, static_cast<int>(std::lround(seconds / frame_seconds_)));
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        ui_.QueuePointerMove(Vec2::Lerp(from, to, t), source_);
        Frames(1);
    }
    ui_.QueuePointerUp(to, source_);
    Frames(1);
}

bool Automation::Drag(std::string_view from, std::string_view to, double seconds) {
    auto a = ScreenPointOf(from);
    if (!a) return Fail("no object at " + std::string(from));
    // Both ends are resolved before the press, so a missing destination leaves no pointer held
    // down.
    auto b = ScreenPointOf(to);
    if (!b) return Fail("no object at " + std::string(to));
    DragBetween(*a, *b, seconds);
    return true;
}

bool Automation::DragToCanvasPoint(std::string_view from, Vec2 canvas_point, double seconds) {
    auto a = ScreenPointOf(from);
    if (!a) return Fail("no object at " + std::string(from));
    DragBetween(*a, ui_.CanvasToScreen(canvas_point), seconds);
    return true;
}

void Automation::PressKey(Key key, std::uint8_t mods) {
    ui_.QueueKeyDown(key, mods);
    Frames(1);
}

bool Automation::Type(std::string_view path, const std::string& text) {
    // The tap is what gives the field focus, and its frames must run before TextFocus is asked.
    // Tap has already recorded the error when it fails.
    if (!Tap(path)) return false;
    if (!ui_.TextFocus()) return Fail("nothing takes typing at " + std::string(path));
    ui_.QueueTextInput(text);
    Frames(1);
    return true;
}

bool Automation::Screenshot(const std::string& path) {
    if (!screenshot_) return Fail("no screen to take a screenshot of");
    if (!screenshot_(path)) return Fail("screenshot failed: " + path);
    return true;
}

// No value means that the object or its Text is missing; an empty string is a Text with nothing in
// it.
std::optional<std::string> Automation::TextOf(std::string_view path) const {
    GameObject* object = Find(path);
    if (!object) return std::nullopt;
    Text* text = object->GetComponentInChildren<Text>(true);
    if (!text) return std::nullopt;
    return text->GetText();
}

std::string Automation::DumpTree() const {
    std::string out;
    float scale = ui_.GetViewport().ScaleFactor();
    // A std::function because the lambda calls itself by name. Each object gets one line, indented
    // two spaces per level, with its rectangle multiplied by the viewport's scale factor.
    std::function<void(const GameObject&, int)> dump = [&](const GameObject& object, int depth) {
        Rect r = object.Transform().WorldRect();
        char rect[128];
        std::snprintf(rect, sizeof rect, " [%.0f,%.0f %.0fx%.0f]", static_cast<double>(r.x * scale),
                      static_cast<double>(r.y * scale), static_cast<double>(r.w * scale),
                      static_cast<double>(r.h * scale));
        out.append(static_cast<std::size_t>(depth) * 2, ' ');
        out += object.Name();
        if (!object.ActiveSelf()) out += " (inactive)";
        out += rect;
        // Escaping line breaks keeps a multi-line text on its object's single line.
        if (auto* text = object.GetComponent<Text>()) out += " text=\"" + Escape(text->GetText()) + "\"";
        out += '\n';
        for (const auto& child : object.Children()) {
            if (!child->IsDestroyPending()) dump(*child, depth + 1);
        }
    };
    for (const auto& root : ui_.GetWorld().Roots()) {
        if (!root->IsTemplate() && !root->IsDestroyPending()) dump(*root, 0);
    }
    return out;
}

}  // namespace engine
