/*
 * Keeps the visible pieces of a text field in step with its editing state. Keys, typed text,
 * compositions and presses change edit_, and Refresh then derives everything shown from it: the
 * line, the scroll, the caret, the selection band, the underline, the hint and the clear button.
 * Horizontal positions come from OffsetX, which measures a prefix of the shown line, so drawing
 * and press handling use the same widths. Between refreshes LateUpdate blinks the caret.
 * AddTextField builds the child objects and assigns the handles; without the text and view handles
 * Refresh does nothing.
 */
#include "platform/engine/ui/text_field.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/clipboard.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/text_measure.h"
#include "platform/engine/ui/utf8.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

// Refresh also reserves this width after the line, so the caret behind the last character is not
// clipped.
constexpr float kCaretWidth = 4;
// Half a blink: the caret is on this long and then off as long, a cycle of 1.06 seconds.
constexpr double kBlinkSeconds = 0.53;
// Without the renderer's measure (a run with no fonts) characters are taken as this share of
// the font size wide, so carets and clicks still land in order.
constexpr float kGuessedAdvance = 0.55f;

// The fallback counts code points: "abc" at size 42 is 3 × 42 × 0.55 = 69.3 wide. DecodeUtf8
// advances `at`, which is what ends the loop.
float LineWidth(std::string_view line, const Text& text) {
    if (line.empty()) return 0;
    if (TextMeasure* measure = TextMeasure::Active()) return measure->Width(line, text.Font(), text.FontSize(), false);
    std::size_t count = 0;
    for (std::size_t at = 0; at < line.size();) {
        DecodeUtf8(line, at);
        ++count;
    }
    return static_cast<float>(count) * text.FontSize() * kGuessedAdvance;
}

// A child laid from the left edge of its parent, vertically centred.
GameObject* LeftPiece(GameObject* parent, const std::string& name, float x, Vec2 size) {
    GameObject* piece = GameObject::Create(name, parent);
    RectTransform& rect = piece->Transform();
    // Both anchors are the same point, so the size delta below is the piece's own size and not a
    // difference from the parent's.
    rect.SetAnchors({0, 0.5f}, {0, 0.5f});
    rect.SetPivot({0, 0.5f});
    rect.SetAnchoredPosition({x, 0});
    rect.SetSizeDelta(size);
    return piece;
}

}  // namespace

void TextField::SetTextWithoutNotify(std::string value) {
    edit_.SetText(std::move(value));
    Refresh();
}

// Compares what the edit kept, not `value` itself. Setting an equal text raises no event but still
// moves the caret to the end and drops the selection. Listeners run before Refresh, so a listener
// that sets the text again is drawn correctly too.
void TextField::SetText(std::string value) {
    const std::string before = edit_.Text();
    edit_.SetText(std::move(value));
    if (edit_.Text() != before) Changed();
    Refresh();
}

void TextField::SetPlaceholder(const std::string& value) {
    if (Text* shown = placeholder.Get()) shown->SetText(value);
}

// focused_ is not set here: SetTextFocus calls back into OnFocusChanged, which sets it. If the
// field already has the focus, nothing is called.
void TextField::Focus() {
    if (UiSystem* ui = UiSystem::Current()) ui->SetTextFocus(this);
}

// The comparison keeps a field from taking the focus away from another one.
void TextField::Blur() {
    UiSystem* ui = UiSystem::Current();
    if (ui && ui->TextFocus() == this) ui->SetTextFocus(nullptr);
}

void TextField::OnFocusChanged(bool focused) {
    focused_ = focused;
    // A composition the input method did not finish goes with the focus.
    if (!focused) edit_.SetComposition({});
    // Restarting the blink makes the caret visible from the first moment of focus.
    blink_start_ = GetWorld().GetTime().UnscaledTime();
    Refresh();
}

// TextFocus reports only targets that are active and enabled, so Blur may find nothing to release
// and OnFocusChanged would not run. The flag is therefore cleared here in any case.
void TextField::OnDisable() {
    Blur();
    focused_ = false;
}

Rect TextField::ScreenRect() const {
    const UiSystem* ui = UiSystem::Current();
    const Rect world = Transform().WorldRect();
    if (!ui) return world;
    const Vec2 a = ui->CanvasToScreen(world.Min());
    const Vec2 b = ui->CanvasToScreen(world.Max());
    // Width and height stay positive even when the mapping flips an axis: corners at y 700 and 600
    // give y 600 and height 100.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

void TextField::Changed() {
    blink_start_ = GetWorld().GetTime().UnscaledTime();
    // Listeners get a copy, because one of them may set the text while others are still to read
    // the value.
    const std::string value = edit_.Text();
    on_value_changed_.Invoke(value);
}

// Returns true on every path, so UiSystem does not list a key delivered here in KeyDown, even one
// the field has no use for.
bool TextField::OnTextKey(Key key, std::uint8_t mods) {
    const bool shift = (mods & kModShift) != 0;
    const bool ctrl = (mods & kModCtrl) != 0;
    // While an input method composes, its keys are its own.
    if (!edit_.Composition().empty()) return true;
    // One comparison at the end serves all the editing keys; caret moves and copying leave the
    // text equal and raise no event.
    const std::string before = edit_.Text();
    switch (key) {
        case Key::Escape:
            // Returning early is enough, as losing the focus refreshes the field through
            // OnFocusChanged.
            Blur();
            return true;
        case Key::Return: {
            // Submitting leaves both the text and the focus as they are; a listener decides what
            // happens to them.
            const std::string value = edit_.Text();
            on_submit_.Invoke(value);
            return true;
        }
        case Key::Backspace:
            edit_.DeleteBackward();
            break;
        case Key::Delete:
            edit_.DeleteForward();
            break;
        case Key::Left:
            edit_.MoveLeft(shift);
            break;
        case Key::Right:
            edit_.MoveRight(shift);
            break;
        case Key::Home:
            edit_.MoveHome(shift);
            break;
        case Key::End:
            edit_.MoveEnd(shift);
            break;
        default:
            if (ctrl && key == static_cast<Key>('a')) {
                edit_.SelectAll();
            } else if (ctrl && key == static_cast<Key>('c')) {
                // Without a selection the clipboard keeps what it had; the same holds for cutting
                // below.
                if (edit_.HasSelection()) Clipboard::Active().SetText(std::string(edit_.Selected()));
            } else if (ctrl && key == static_cast<Key>('x')) {
                if (edit_.HasSelection()) Clipboard::Active().SetText(edit_.TakeSelection());
            } else if (ctrl && key == static_cast<Key>('v')) {
                edit_.Insert(Clipboard::Active().GetText());
            }
            // Plain character keys arrive again as typed text; they are the field's either way.
            break;
    }
    // Restarted for caret moves too, so the caret stays solid while a key is repeated.
    blink_start_ = GetWorld().GetTime().UnscaledTime();
    if (edit_.Text() != before) Changed();
    Refresh();
    return true;
}

void TextField::OnTextInput(std::string_view typed) {
    // The typed text takes the composition's place; left in, the line would show both.
    edit_.SetComposition({});
    if (edit_.Insert(typed)) Changed();
    Refresh();
}

// Only the shown line changes, so no change event is raised. The caret is drawn at the end of the
// composition, whatever cursor is reported.
void TextField::OnTextComposition(std::string_view composing, int /*cursor*/) {
    edit_.SetComposition(std::string(composing));
    Refresh();
}

void TextField::OnPointerDown(PointerEventData& data) {
    Focus();
    // The caret goes to the character boundary nearest the press.
    const UiSystem* ui = UiSystem::Current();
    const Text* shown = text.Get();
    if (!ui || !shown) return;
    const Vec2 local = shown->Transform().InverseTransformPoint(ui->ScreenToCanvas(data.position));
    // Refresh moves the text's rect left by scroll_, so measuring from that rect's left edge
    // already accounts for scrolling.
    const float x = local.x - shown->Transform().LocalRect().x;
    std::size_t best = 0;
    float best_distance = std::fabs(x);
    // Tries each boundary in turn: with boundaries at 0, 20 and 44 and a press at 30 the distances
    // are 30, 10 and 14, so the second wins. For an empty text NextBoundary(0) stays 0, and `at >
    // best` keeps the loop from starting.
    for (std::size_t at = edit_.NextBoundary(0); at > best && at <= edit_.Text().size();
         at = edit_.NextBoundary(at)) {
        const float distance = std::fabs(OffsetX(at) - x);
        if (distance < best_distance) {
            best = at;
            best_distance = distance;
        }
        if (at == edit_.Text().size()) break;
    }
    edit_.MoveTo(best, false);
    blink_start_ = GetWorld().GetTime().UnscaledTime();
    Refresh();
}

// An offset past the end gives the width of the whole line, and a missing text piece gives 0.
float TextField::OffsetX(std::size_t offset) const {
    const Text* shown = text.Get();
    if (!shown) return 0;
    const std::string line = ShownLine();
    return LineWidth(std::string_view(line).substr(0, std::min(offset, line.size())), *shown);
}

std::string TextField::ShownLine() const {
    std::string line = edit_.Text();
    // With "ab", the caret at 1 and "x" composing, the line is "axb". std::string::insert throws
    // for a position past the end, so this relies on edit_ keeping the caret within the text.
    line.insert(edit_.Caret(), edit_.Composition());
    return line;
}

void TextField::LateUpdate() {
    // The caret blinks while focused, and shows solid again after each edit.
    if (Image* mark = caret.Get()) {
        const double since = GetWorld().GetTime().UnscaledTime() - blink_start_;
        // At 0.3 s the caret is on, at 0.8 s off, and at 1.2 s on again, since the remainder is
        // 0.14. A selection hides it throughout.
        const bool on = focused_ && !edit_.HasSelection() && std::fmod(since, 2 * kBlinkSeconds) < kBlinkSeconds;
        mark->Owner().SetActive(on);
    }
}

// The order matters: the scroll needs the measured line and caret, and the pieces placed
// afterwards need the final scroll_.
void TextField::Refresh() {
    Text* shown = text.Get();
    GameObject* clip = view.Get();
    if (!shown || !clip) return;
    const std::string line = ShownLine();
    shown->SetText(line);
    const float view_width = clip->Transform().Size().x;
    const float line_width = LineWidth(line, *shown);
    // The composition sits at the caret, so the drawn caret goes after its last byte.
    const std::size_t caret_at = edit_.Caret() + edit_.Composition().size();
    const float caret_x = OffsetX(caret_at);
    // Scroll so the caret stays inside the view, and no further than the line needs.
    if (caret_x - scroll_ > view_width - kCaretWidth) scroll_ = caret_x - view_width + kCaretWidth;
    if (caret_x - scroll_ < 0) scroll_ = caret_x;
    // With a view of 300 and a line of 500 the limit is 500 + 4 - 300 = 204. For a line of 200 it
    // is 0, so a text that was shortened slides back to the left edge.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, line_width + kCaretWidth - view_width));
    shown->Transform().SetAnchoredPosition({-scroll_, 0});
    shown->Transform().SetSizeDelta({std::max(view_width, line_width + kCaretWidth) + 2, 0});
    if (Image* mark = caret.Get()) {
        // The caret, band and underline are children of the view, not of the scrolled text, so
        // each has to subtract scroll_ itself.
        mark->Owner().Transform().SetAnchoredPosition({caret_x - scroll_, 0});
        mark->Owner().SetActive(focused_ && !edit_.HasSelection());
    }
    if (Image* band = selection.Get()) {
        const bool show = edit_.HasSelection();
        band->Owner().SetActive(show);
        if (show) {
            const float from = OffsetX(edit_.SelectionStart());
            const float to = OffsetX(edit_.SelectionEnd());
            band->Owner().Transform().SetAnchoredPosition({from - scroll_, 0});
            band->Owner().Transform().SetSizeDelta({to - from, shown->FontSize() * 1.3f});
        }
    }
    if (Image* line_under = underline.Get()) {
        const bool show = !edit_.Composition().empty();
        line_under->Owner().SetActive(show);
        if (show) {
            const float from = OffsetX(edit_.Caret());
            line_under->Owner().Transform().SetAnchoredPosition({from - scroll_, -shown->FontSize() * 0.6f});
            // Runs from where the composition begins to caret_x, where it ends.
            line_under->Owner().Transform().SetSizeDelta({caret_x - from, 4});
        }
    }
    // The hint looks at the shown line, so composing already hides it; the clear button looks at
    // the text alone, so it waits until something is really entered.
    if (Text* hint = placeholder.Get()) hint->Owner().SetActive(line.empty());
    if (Button* button = clear.Get()) button->Owner().SetActive(!edit_.Text().empty());
}

TextField& AddTextField(GameObject& object, const TextFieldLook& look) {
    Image* background = object.GetComponent<Image>();
    if (!background) background = object.AddComponent<Image>();
    background->SetColor(look.background);
    background->SetRaycastTarget(true);

    GameObject* clip = GameObject::Create("View", &object);
    RectTransform& clip_rect = clip->Transform();
    clip_rect.SetAnchors({0, 0}, {1, 1});
    clip_rect.SetPivot({0, 0.5f});
    clip_rect.SetAnchoredPosition({look.padding, 0});
    // The anchors stretch with the parent, so this is a difference: with the default look an
    // object 800 wide gets a view of 800 - 36 - 144 = 620.
    clip_rect.SetSizeDelta({-look.padding - look.clear_size, 0});
    clip->AddComponent<RectMask>();

    // These pieces start hidden and take no presses; Refresh places them and decides when they
    // show.
    auto image_piece = [&](const std::string& name, Color color, Vec2 size) {
        Image* image = LeftPiece(clip, name, 0, size)->AddComponent<Image>();
        image->SetColor(color);
        image->SetRaycastTarget(false);
        image->Owner().SetActive(false);
        return image;
    };
    Image* band = image_piece("Selection", look.selection, {0, look.font_size * 1.3f});
    Text* shown = LeftPiece(clip, "Text", 0, {0, 0})->AddComponent<Text>();
    // Stretches the text to the view's height; its width is set by Refresh.
    shown->Transform().SetAnchors({0, 0}, {0, 1});
    shown->SetFont(look.font);
    shown->SetFontSize(look.font_size);
    shown->SetColor(look.text);
    shown->SetAlignment(TextAnchor::MiddleLeft);
    shown->SetWrap(false);
    // Typed markup such as "<b>" has to appear as written, and LineWidth measures without markup
    // too, so widths match what is drawn.
    shown->SetRichText(false);
    shown->SetRaycastTarget(false);
    Image* under = image_piece("Underline", look.text, {0, 4});
    Image* mark = image_piece("Caret", look.caret, {kCaretWidth, look.font_size * 1.2f});

    Text* hint = LeftPiece(&object, "Placeholder", look.padding, {0, 0})->AddComponent<Text>();
    hint->Transform().SetAnchors({0, 0}, {1, 1});
    hint->Transform().SetSizeDelta({-look.padding - look.clear_size, 0});
    hint->SetFont(look.font);
    hint->SetFontSize(look.font_size);
    hint->SetColor(look.placeholder);
    hint->SetAlignment(TextAnchor::MiddleLeft);
    hint->SetWrap(false);
    hint->SetRichText(false);
    hint->SetOverflow(Text::Overflow::Ellipsis);
    hint->SetRaycastTarget(false);

    GameObject* clear_object = GameObject::Create("Clear", &object);
    RectTransform& clear_rect = clear_object->Transform();
    clear_rect.SetAnchors({1, 0.5f}, {1, 0.5f});
    clear_rect.SetPivot({1, 0.5f});
    clear_rect.SetAnchoredPosition({0, 0});
    clear_rect.SetSizeDelta({look.clear_size, look.clear_size});
    Image* clear_face = clear_object->AddComponent<Image>();
    // Fully transparent, yet a raycast target: the whole square can be pressed although only the
    // cross is seen.
    clear_face->SetColor({0, 0, 0, 0});
    clear_face->SetRaycastTarget(true);
    auto* button = clear_object->AddComponent<Button>();
    button->SetTargetGraphic(clear_face);
    GameObject* cross = GameObject::Create("Label", clear_object);
    cross->Transform().SetAnchors({0, 0}, {1, 1});
    cross->Transform().SetSizeDelta({0, 0});
    Text* cross_text = cross->AddComponent<Text>();
    cross_text->SetText("\xC3\x97");  // ×
    cross_text->SetFont(look.font);
    cross_text->SetFontSize(look.font_size * 1.4f);
    cross_text->SetColor(look.placeholder);
    cross_text->SetRaycastTarget(false);
    clear_object->SetActive(false);

    auto* field = object.AddComponent<TextField>();
    field->view = clip;
    field->text = shown;
    field->placeholder = hint;
    field->caret = mark;
    field->selection = band;
    field->underline = under;
    field->clear = button;
    // Holds a handle and checks it on each click, because the button is an object of its own and
    // the field component may be gone by then.
    button->OnClick().AddListener([handle = Handle<TextField>(field)] {
        if (TextField* owner = handle.Get()) {
            owner->SetText({});
            // Clearing is for typing again at once.
            owner->Focus();
        }
    });
    return *field;
}

}  // namespace engine
