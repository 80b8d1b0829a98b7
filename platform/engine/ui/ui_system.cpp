/*
 * Turns queued device input into focus, key and pointer events once a frame, and gathers the
 * graphics to draw. The Queue functions only append; ProcessInput runs in the world's input phase,
 * lays out first and then takes the events in order, sending keys and text to the focused target
 * and pointer input to events_. BuildDrawList lays out again, so later changes are included, and
 * passes the visited graphics through Emit. Other code finds the system through Current().
 */
#include "platform/engine/ui/ui_system.h"

#include <algorithm>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/raycaster.h"
#include "platform/engine/ui/ui_tree.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

UiSystem* current_ui = nullptr;

struct Building {
    DrawList* list;
};

void Emit(void* context, const VisitedGraphic& visited) {
    auto* building = static_cast<Building*>(context);
    if (visited.clipped) {
        // Whole graphics outside their clip are skipped, not just drawn empty.
        const Affine2& m = visited.matrix;
        const Rect& r = visited.local_rect;
        // All four corners are mapped, since under rotation any of them can be the outermost. For
        // a unit square turned by 45 degrees two opposite corners alone could give a box of width
        // 0, while the true one is about 1.41 wide.
        Vec2 a = m.Apply(r.Min());
        Vec2 b = m.Apply(r.Max());
        Vec2 c = m.Apply({r.x + r.w, r.y});
        Vec2 d = m.Apply({r.x, r.y + r.h});
        float x0 = std::min(std::min(a.x, b.x), std::min(c.x, d.x));
        float x1 = std::max(std::max(a.x, b.x), std::max(c.x, d.x));
        float y0 = std::min(std::min(a.y, b.y), std::min(c.y, d.y));
        float y1 = std::max(std::max(a.y, b.y), std::max(c.y, d.y));
        if (!visited.clip_rect.Overlaps({x0, y0, x1 - x0, y1 - y0})) return;
    }
    DrawContext draw{*building->list, visited.matrix, visited.local_rect, visited.alpha, visited.clip};
    visited.graphic->Populate(draw);
}

}  // namespace

UiSystem::UiSystem(World& world) : world_(world), events_([this](Vec2 screen) { return Raycast(screen); }) {
    // Systems nest: the newest is current, and its destructor puts the one before it back.
    previous_current_ = current_ui;
    current_ui = this;
    input_callback_ = world_.AddFrameCallback(FramePhase::Input, [this] { ProcessInput(); });
}

UiSystem::~UiSystem() {
    // The callback captures `this`, so it must not stay registered once the system is gone.
    world_.RemoveFrameCallback(input_callback_);
    if (current_ui == this) current_ui = previous_current_;
}

UiSystem* UiSystem::Current() {
    return current_ui;
}

// Nothing is handled here. The event waits for the next ProcessInput, so a press is tested against
// the layout made just before it is handled.
void UiSystem::QueuePointerDown(Vec2 screen, PointerSource source, std::int64_t finger) {
    queue_.push_back({InputKind::Down, screen, source, finger, Key::None, kModNone, {}, 0});
}
void UiSystem::QueuePointerMove(Vec2 screen, PointerSource source, std::int64_t finger) {
    queue_.push_back({InputKind::Move, screen, source, finger, Key::None, kModNone, {}, 0});
}
void UiSystem::QueuePointerUp(Vec2 screen, PointerSource source, std::int64_t finger) {
    queue_.push_back({InputKind::Up, screen, source, finger, Key::None, kModNone, {}, 0});
}
void UiSystem::QueueKeyDown(Key key, std::uint8_t mods) {
    queue_.push_back({InputKind::Key, {}, PointerSource::Mouse, 0, key, mods, {}, 0});
}
void UiSystem::QueueTextInput(std::string text) {
    queue_.push_back({InputKind::Text, {}, PointerSource::Mouse, 0, Key::None, kModNone, std::move(text), 0});
}
void UiSystem::QueueTextComposition(std::string text, int cursor) {
    queue_.push_back(
        {InputKind::Composition, {}, PointerSource::Mouse, 0, Key::None, kModNone, std::move(text), cursor});
}

void UiSystem::SetTextFocus(TextInputTarget* target) {
    TextInputTarget* previous = TextFocus();
    if (previous == target) return;
    // Stored before the callbacks, so a target that asks for the focus inside OnFocusChanged sees
    // the new state. A previous target that is disabled is not told, because TextFocus no longer
    // reports it.
    focus_ = target ? Handle<Component>(&target->TargetComponent()) : Handle<Component>();
    if (previous) previous->OnFocusChanged(false);
    if (target) target->OnFocusChanged(true);
}

TextInputTarget* UiSystem::TextFocus() const {
    Component* component = focus_.Get();
    if (!component || !component->IsActiveAndEnabled()) return nullptr;
    // The handle holds a Component; the dynamic cast crosses over to the input interface the same
    // object implements.
    return dynamic_cast<TextInputTarget*>(component);
}

std::optional<Rect> UiSystem::TextInputRect() const {
    if (TextInputTarget* target = TextFocus()) return target->ScreenRect();
    return std::nullopt;
}

// True means the event was taken. ProcessInput lists a key for KeyDown only when this returns
// false.
bool UiSystem::DeliverToFocus(const InputEvent& event) {
    TextInputTarget* target = TextFocus();
    if (!target) return false;
    switch (event.kind) {
        case InputKind::Key:
            // The offline toggle is the desktop's, whatever has the keyboard.
            if (event.key == Key::F9) return false;
            return target->OnTextKey(event.key, event.mods);
        case InputKind::Text:
            target->OnTextInput(event.text);
            return true;
        case InputKind::Composition:
            target->OnTextComposition(event.text, event.cursor);
            return true;
        default:
            return false;
    }
}

// A press on a child, such as a field's clear button, keeps the focus. This runs before the press
// is delivered, so the old target lets go first and the pressed one can then take the focus.
void UiSystem::DropFocusUnlessInside(Vec2 screen) {
    TextInputTarget* target = TextFocus();
    if (!target) return;
    GameObject* hit = Raycast(screen);
    GameObject& owner = target->TargetComponent().Owner();
    if (hit && (hit == &owner || hit->IsChildOf(&owner))) return;
    SetTextFocus(nullptr);
}
void UiSystem::QueueCancel() {
    queue_.push_back({InputKind::Cancel, {}, PointerSource::Mouse, 0, Key::None, kModNone, {}, 0});
}

// Keys taken by the focused target are not in the list, so shortcuts that ask here stay quiet
// while the player types.
bool UiSystem::KeyDown(Key key) const {
    return std::find(keys_this_frame_.begin(), keys_this_frame_.end(), key) != keys_this_frame_.end();
}

void UiSystem::ProcessInput() {
    // These flags and the key list describe one frame, so they start empty even when no events
    // came.
    key_down_ = false;
    mouse_down_ = false;
    touch_down_ = false;
    keys_this_frame_.clear();
    // Has to come before the events, because raycasts need the current positions.
    Layout();
    // Handlers may queue more input (automation does not, but a test might); that waits a frame.
    std::vector<InputEvent> events = std::move(queue_);
    // A moved-from vector is valid but its contents are unspecified; clearing makes sure it is
    // empty.
    queue_.clear();
    double now = world_.GetTime().UnscaledTime();
    for (const InputEvent& event : events) {
        if (event.kind == InputKind::Text || event.kind == InputKind::Composition) {
            DeliverToFocus(event);
            continue;
        }
        if (event.kind == InputKind::Key) {
            // Set for each key, also one the focused target takes, unlike the list below.
            key_down_ = true;
            if (!DeliverToFocus(event)) keys_this_frame_.push_back(event.key);
            continue;
        }
        if (event.kind == InputKind::Cancel) {
            events_.Cancel();
            // Frees the pointer as well, so the next finger to go down can become it without the
            // old one lifting.
            finger_active_ = false;
            continue;
        }
        if (event.source == PointerSource::Touch) {
            // One finger is the pointer; the others are ignored until it lifts.
            if (event.kind == InputKind::Down) {
                // If finger 2 goes down while finger 1 is active, its moves and its lift are
                // skipped as well. After finger 1 lifts, finger 2 stays ignored until it goes down
                // anew.
                if (finger_active_) continue;
                finger_active_ = true;
                active_finger_ = event.finger;
            } else if (!finger_active_ || event.finger != active_finger_) {
                continue;
            }
        }
        switch (event.kind) {
            case InputKind::Down:
                if (event.source == PointerSource::Touch) {
                    touch_down_ = true;
                } else {
                    mouse_down_ = true;
                }
                DropFocusUnlessInside(event.position);
                events_.Press(event.position, event.source, now);
                break;
            case InputKind::Move:
                events_.Move(event.position, event.source);
                break;
            case InputKind::Up:
                events_.Release(event.position, event.source);
                if (event.source == PointerSource::Touch) finger_active_ = false;
                break;
            default:
                break;
        }
    }
}

void UiSystem::Layout() {
    float scale = viewport_.ScaleFactor();
    // Canvases get their size and scale first, since the rebuild below arranges what lies inside
    // them.
    for (Canvas* canvas : RootCanvases(world_)) {
        canvas->FitToCanvas(viewport_.canvas_size);
        canvas->SetScaleFactor(scale);
    }
    for (const auto& root : world_.Roots()) {
        // Templates, inactive roots and those about to be destroyed are not laid out.
        if (root->IsTemplate() || !root->ActiveSelf() || root->IsDestroyPending()) continue;
        ForceRebuildLayout(*root);
    }
}

GameObject* UiSystem::Raycast(Vec2 screen) const {
    return RaycastTop(world_, viewport_, screen);
}

void UiSystem::BuildDrawList(DrawList& list) {
    Layout();
    // The list is emptied first, so the caller can reuse one list from frame to frame.
    list.Clear();
    list.SetCanvasSize(viewport_.canvas_size);
    Building building{&list};
    WalkGraphics(world_, viewport_.canvas_size, &list, &Emit, &building);
}

}  // namespace engine
