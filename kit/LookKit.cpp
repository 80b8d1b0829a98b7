/*
 * Builds the kit's screen pieces as objects with their components already set up. Most builders
 * place their object through Box, which turns a top-left, y-down rect into engine coordinates, and
 * larger pieces are put together from smaller ones: an icon button from a circle, a caption and a
 * glyph, a popup from a dim, a card and a touch box. Colours come mostly from the palette passed
 * in and sizes from the theme. Buttons share AddPressFeedback, and toasts go through the one
 * ToastView that Ensure returns.
 */
#include "kit/LookKit.h"

#include <algorithm>
#include <utility>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/services/device_services.h"
#include "platform/services/toast.h"
#include "kit/CardImage.h"
#include "kit/PageDots.h"
#include "kit/PopupPanel.h"
#include "kit/PressFeedback.h"
#include "kit/ReaderText.h"
#include "kit/TapAnswer.h"
#include "kit/ToastView.h"
#include "kit/UiSprites.h"

namespace kit {
namespace {

using engine::Color;

// Buttons stand on a lip of their own colour, darker, this deep.
constexpr float kButtonLip = 8;
// A factor on the red, green and blue of the fill: 1 would give a lip of the same colour, and
// lower is darker.
constexpr float kLipDarkening = 0.78f;
constexpr float kCaptionHeight = 48;
constexpr float kCaptionGap = 6;
// Wider than the button itself: beside a 144 circle the caption's rect reaches 36 further out on
// both sides, so buttons in a row need that room between them.
constexpr float kIconButtonCaptionWidth = 216;
// The red balloon sits this far in from its owner's top-right corner (its centre).
constexpr float kBalloonInset = 14;
// Page dots of the unselected pages: the panel's text colour, faint.
constexpr float kIdleDotAlpha = 0.35f;

// Alpha is kept, so a see-through fill gets a lip just as see-through.
Color Darker(Color color, float factor) {
    return {color.r * factor, color.g * factor, color.b * factor, color.a};
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new Glyph. Without its own case a new one would be drawn as the star returned at the end.
UiSprite SpriteOf(Glyph glyph) {
    switch (glyph) {
        case Glyph::Star:
            return UiSprite::Star;
        case Glyph::StarOutline:
            return UiSprite::StarOutline;
        case Glyph::Padlock:
            return UiSprite::Padlock;
        case Glyph::HandPointer:
            return UiSprite::HandPointer;
        case Glyph::Gear:
            return UiSprite::Gear;
        case Glyph::Home:
            return UiSprite::Home;
        case Glyph::Close:
            return UiSprite::Close;
        case Glyph::Wifi:
            return UiSprite::Wifi;
    }
    return UiSprite::Star;
}

// A circle button of the icon size on `center`, with its caption under it.
engine::Button* IconButtonBase(GameObject* parent, const std::string& name, Vec2 center,
                               const theme::Palette& palette, const std::string& caption) {
    float size = theme::kIconButton;
    // Box wants the top-left corner: a 144 button centred on {200, 300} starts at {128, 228}.
    GameObject* object = Box(parent, name, {center.x - size / 2, center.y - size / 2, size, size});
    auto* circle = object->AddComponent<CardImage>();
    circle->SetColor(palette.secondary);
    circle->SetRadius(size / 2);
    circle->SetLip(Darker(palette.secondary, kLipDarkening), kButtonLip);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(circle);
    AddPressFeedback(*button);
    // The caption is made under `parent`, as a sibling of the button. It does not shrink with the
    // press or fade with the button's CanvasGroup, and code that hides or moves the button must do
    // the same to the object named `name` + "Caption".
    if (!caption.empty()) {
        MakeCaption(parent, name + "Caption",
                    {center.x - kIconButtonCaptionWidth / 2, center.y + size / 2 + kCaptionGap, kIconButtonCaptionWidth,
                     kCaptionHeight},
                    caption, palette.panel_text);
    }
    return button;
}

}  // namespace

// Anchors to the parent's top-left corner with the pivot in the middle, so the anchored position
// is the rect's centre with y negated: {0, 220, 1080, 140} lands at {540, -290}. The centred pivot
// also makes a scale, such as the press feedback, work about the middle of the piece.
GameObject* Box(GameObject* parent, const std::string& name, TopRect rect) {
    GameObject* box = GameObject::Create(name, parent);
    box->Transform().SetAnchors({0, 1}, {0, 1});
    box->Transform().SetPivot({0.5f, 0.5f});
    box->Transform().SetSizeDelta({rect.w, rect.h});
    box->Transform().SetAnchoredPosition({rect.x + rect.w / 2, -(rect.y + rect.h / 2)});
    return box;
}

GameObject* MakeScreen(const std::string& name, int sort_order, GameObject* parent) {
    GameObject* screen = GameObject::Create(name, parent);
    auto* canvas = screen->AddComponent<engine::Canvas>();
    canvas->SetSortOrder(sort_order);
    // Under a parent the canvas takes the parent's whole rect; a root one has nothing to stretch
    // over and is fitted to the reference size instead. The sort order is set in both cases.
    if (parent) {
        screen->Transform().Stretch();
    } else {
        canvas->FitToCanvas({theme::kCanvasWidth, theme::kCanvasHeight});
    }
    return screen;
}

Gradient* MakeBackground(GameObject* parent, const theme::Palette& palette) {
    GameObject* object = GameObject::Create("Background", parent);
    object->Transform().Stretch();
    // Siblings draw in order, so being first keeps the gradient behind content that was added to
    // the parent before it.
    object->SetAsFirstSibling();
    auto* gradient = object->AddComponent<Gradient>();
    gradient->SetColors(palette.background_top, palette.background_bottom);
    gradient->SetRaycastTarget(false);
    return gradient;
}

engine::Image* MakePanel(GameObject* parent, const std::string& name, TopRect rect, Color color, float radius,
                         bool shadow) {
    GameObject* object = Box(parent, name, rect);
    auto* card = object->AddComponent<CardImage>();
    card->SetColor(color);
    card->SetRadius(radius);
    card->SetShadow(shadow);
    return card;
}

engine::Text* MakeLabel(GameObject* parent, const std::string& name, TopRect rect, const std::string& text, float size,
                        Color color, bool bold) {
    GameObject* object = Box(parent, name, rect);
    auto* label = object->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFont(bold ? theme::kFontUiBold : theme::kFontUi);
    // Sizes below the minimum are raised, not refused, so a layout that asks for less gets larger
    // text in the same rect and may wrap sooner.
    label->SetFontSize(std::max(size, theme::kMinTextSize));
    label->SetColor(color);
    label->SetRaycastTarget(false);
    ReaderText::Follow(*label);
    return label;
}

engine::Text* MakeCaption(GameObject* parent, const std::string& name, TopRect rect, const std::string& text,
                          Color color) {
    // Goes through MakeLabel, so a caption also keeps the minimum text size, follows ReaderText
    // and takes no hits.
    engine::Text* caption = MakeLabel(parent, name, rect, text, theme::kCaption, color);
    caption->SetWrap(false);
    // With rich text off, a caption holding tag characters shows them as written.
    caption->SetRichText(false);
    caption->SetOverflow(engine::Text::Overflow::Ellipsis);
    return caption;
}

// Unlike MakeLabel this applies no minimum size and does not call ReaderText::Follow: the glyph is
// set at exactly the size the layout asks for.
engine::Text* MakeIcon(GameObject* parent, const std::string& name, TopRect rect, const std::string& glyph, float size) {
    GameObject* object = Box(parent, name, rect);
    auto* icon = object->AddComponent<engine::Text>();
    icon->SetText(glyph);
    icon->SetFont(theme::kFontEmoji);
    icon->SetFontSize(size);
    icon->SetWrap(false);
    icon->SetRichText(false);
    icon->SetRaycastTarget(false);
    return icon;
}

engine::Button* MakeButton(GameObject* parent, const std::string& name, TopRect rect, const std::string& label,
                           const theme::Palette& palette, ButtonStyle style) {
    bool primary = style == ButtonStyle::Primary;
    Color fill = primary ? palette.primary : palette.secondary;
    Color ink = primary ? palette.primary_text : palette.secondary_text;
    GameObject* object = Box(parent, name, rect);
    auto* pill = object->AddComponent<CardImage>();
    pill->SetColor(fill);
    // Half the shorter side rounds the ends fully: a 600 x 120 button gets a radius of 60.
    pill->SetRadius(std::min(rect.w, rect.h) / 2);
    pill->SetLip(Darker(fill, kLipDarkening), kButtonLip);
    auto* button = object->AddComponent<engine::Button>();
    button->SetTargetGraphic(pill);
    AddPressFeedback(*button);
    GameObject* label_object = GameObject::Create("Label", object);
    label_object->Transform().Stretch();
    // On a stretched rect the size delta is added to the parent's size, so the negative width
    // leaves a margin of kInsideCard at both ends, and a long label is cut with an ellipsis before
    // it reaches the round ends.
    label_object->Transform().SetSizeDelta({-2 * theme::kInsideCard, 0});
    // An outline colour with zero alpha means the palette has none, and then no outline component
    // is added.
    if (primary && palette.primary_outline.a > 0) {
        auto* outline = label_object->AddComponent<TextOutline>();
        outline->SetColor(palette.primary_outline);
        outline->SetRaycastTarget(false);
    }
    auto* text = label_object->AddComponent<engine::Text>();
    text->SetText(label);
    text->SetFont(theme::kFontUiBold);
    text->SetFontSize(theme::kButtonLabel);
    text->SetColor(ink);
    text->SetWrap(false);
    text->SetOverflow(engine::Text::Overflow::Ellipsis);
    text->SetRaycastTarget(false);
    ReaderText::Follow(*text);
    return button;
}

engine::Button* MakeIconButton(GameObject* parent, const std::string& name, Vec2 center, const std::string& glyph,
                               const theme::Palette& palette, const std::string& caption) {
    engine::Button* button = IconButtonBase(parent, name, center, palette, caption);
    float size = theme::kIconButton;
    // The text's rect is the whole circle and the glyph's size is its font size, so the emoji is
    // centred by the text itself and needs no inset.
    MakeIcon(&button->Owner(), "Icon", {0, 0, size, size}, glyph, theme::kIconGlyph);
    return button;
}

engine::Button* MakeIconButton(GameObject* parent, const std::string& name, Vec2 center, Glyph glyph,
                               const theme::Palette& palette, const std::string& caption) {
    engine::Button* button = IconButtonBase(parent, name, center, palette, caption);
    float size = theme::kIconButton;
    // Centres the smaller glyph in the circle: (144 - 72) / 2 gives 36 on every side.
    float inset = (size - theme::kIconGlyph) / 2;
    MakeGlyph(&button->Owner(), "Icon", {inset, inset, theme::kIconGlyph, theme::kIconGlyph}, glyph,
              palette.secondary_text);
    return button;
}

// Grows the short axes evenly about the visible rect and returns where that rect lies inside the
// box. For {100, 100, 200, 60} and a 144 target the width stays and the height gains 42 above and
// below: the box is {100, 58, 200, 144} and `inner` is {0, 42, 200, 60}.
TouchBox MakeTouchBox(GameObject* parent, const std::string& name, TopRect visible) {
    const float width = std::max(visible.w, theme::kMinTouch);
    const float height = std::max(visible.h, theme::kMinTouch);
    const float pad_x = (width - visible.w) / 2;
    const float pad_y = (height - visible.h) / 2;
    GameObject* box = Box(parent, name, {visible.x - pad_x, visible.y - pad_y, width, height});
    // Clear, yet it takes the hits: that is its whole job.
    auto* hit = box->AddComponent<engine::Image>();
    hit->SetColor(Color::Clear());
    return {box, {pad_x, pad_y, visible.w, visible.h}};
}

void AddPressFeedback(engine::Button& button) {
    GameObject& object = button.Owner();
    // The press shows in the size; a darkening tint on top would make kit buttons look unlike.
    button.SetColors(Color::White(), Color::White(), Color::White());
    // The group is there before the feedback that fades it. One that the object already has is
    // reused, so its alpha is then shared with whatever else sets it. The two checks keep a second
    // call from adding either component again.
    if (!object.GetComponent<engine::CanvasGroup>()) object.AddComponent<engine::CanvasGroup>();
    if (!object.GetComponent<PressFeedback>()) object.AddComponent<PressFeedback>();
}

void SetPressHook(std::function<void()> hook) {
    PressFeedback::SetPressHook(std::move(hook));
}

// The radius is 18 % of the shorter side, capped at the card's: a 150 slot gets 27, while a 216
// slot would get 38.9 and is held at 36.
engine::Image* MakeSlot(GameObject* parent, const std::string& name, TopRect rect, const theme::Palette& palette) {
    Color color = palette.panel;
    // Multiplied, not set, so a panel colour that is already see-through gives a slot fainter
    // still.
    color.a *= theme::kSlotPanelAlpha;
    // Corners in proportion, so the small Emoji cells and the large Alchemy slots look alike.
    float radius = std::min(theme::kCardRadius, std::min(rect.w, rect.h) * 0.18f);
    return MakePanel(parent, name, rect, color, radius, false);
}

// Two nested circles: the outer one shows as the border, the inner one is the dot. Both have their
// hits off, so a tap on the balloon still reaches the button it sits on.
GameObject* MakeRedBalloon(GameObject* owner) {
    float size = theme::kRedBalloonSize;
    GameObject* balloon = GameObject::Create("RedBalloon", owner);
    balloon->Transform().SetAnchors({1, 1}, {1, 1});
    balloon->Transform().SetSizeDelta({size, size});
    // Anchored to the owner's top-right corner, so it stays there when the owner changes size;
    // both offsets are negative to move it left and down, into the owner.
    balloon->Transform().SetAnchoredPosition({-kBalloonInset, -kBalloonInset});
    auto* border = balloon->AddComponent<CardImage>();
    border->SetColor(theme::kRedBalloonBorder);
    border->SetRadius(size / 2);
    border->SetRaycastTarget(false);
    GameObject* dot = GameObject::Create("Dot", balloon);
    dot->Transform().Stretch();
    float inner = size - 2 * theme::kRedBalloonBorderWidth;
    // The dot is stretched over the balloon, so its size delta is the difference from it: a 40
    // balloon with a border of 4 has an inner size of 32 and a delta of -8.
    dot->Transform().SetSizeDelta({inner - size, inner - size});
    auto* fill = dot->AddComponent<CardImage>();
    fill->SetColor(theme::kRedBalloon);
    fill->SetRadius(inner / 2);
    fill->SetRaycastTarget(false);
    balloon->SetActive(false);
    return balloon;
}

// Left active, unlike the balloon and the popup, so a caller that wants it hidden at first must
// switch it off.
GameObject* MakeSpinner(GameObject* parent, const std::string& name, Vec2 center, Color color) {
    float size = theme::kSpinner;
    GameObject* object = Box(parent, name, {center.x - size / 2, center.y - size / 2, size, size});
    auto* ring = object->AddComponent<engine::Image>();
    ring->SetSprite(GetUiSprite(UiSprite::SpinnerRing));
    ring->SetColor(color);
    ring->SetRaycastTarget(false);
    auto* spinner = object->AddComponent<Spinner>();
    spinner->SetSecondsPerTurn(theme::kSpinnerTurnSeconds);
    return object;
}

engine::Image* MakeGlyph(GameObject* parent, const std::string& name, TopRect rect, Glyph glyph, Color color) {
    // The glyph's box is a square of the shorter side, which keeps the sprite from being
    // stretched: a 200 x 100 rect at {0, 0} gives a 100 square at {50, 0}.
    float side = std::min(rect.w, rect.h);
    GameObject* object =
        Box(parent, name, {rect.x + (rect.w - side) / 2, rect.y + (rect.h - side) / 2, side, side});
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(GetUiSprite(SpriteOf(glyph)));
    image->SetColor(color);
    image->SetRaycastTarget(false);
    return image;
}

PageDots* MakePageDots(GameObject* parent, const std::string& name, TopRect rect, const theme::Palette& palette) {
    GameObject* object = Box(parent, name, rect);
    auto* dots = object->AddComponent<PageDots>();
    Color idle = palette.panel_text;
    // Scales the text colour's own alpha, so the idle dots stay fainter than the panel's text on
    // palettes where that is not opaque.
    idle.a *= kIdleDotAlpha;
    dots->SetColors(idle, palette.accent);
    return dots;
}

// The dim is made before the card, so it draws behind the card and the card gets the taps on
// itself. The parts are built and wired first, and the root is hidden last.
PopupPanel* MakePopup(GameObject* parent, const std::string& name, float card_height, const theme::Palette& palette,
                      bool with_close) {
    GameObject* root = GameObject::Create(name, parent);
    root->Transform().Stretch();
    root->AddComponent<engine::CanvasGroup>();
    GameObject* dim_object = GameObject::Create("Dim", root);
    dim_object->Transform().Stretch();
    auto* dim = dim_object->AddComponent<engine::Image>();
    dim->SetColor(palette.dim);
    // The dim takes every tap outside the card, so nothing beneath reacts while the popup shows.
    dim->SetRaycastTarget(true);
    GameObject* card = GameObject::Create("Card", root);
    card->Transform().SetSizeDelta({theme::kPopupWidth, card_height});
    auto* face = card->AddComponent<CardImage>();
    face->SetColor(palette.panel);
    face->SetRadius(theme::kPopupRadius);
    face->SetShadow(true);
    auto* popup = root->AddComponent<PopupPanel>();
    // Stays null without a close button, and Wire is handed that null; such a popup has to be
    // closed by its own content or by the screen.
    engine::Button* close = nullptr;
    if (with_close) {
        // The distance of the circle's centre from the card's top and right edges. If kInsideCard
        // were 40, a 120 circle on a 900 card would be centred 100 in and span x 740 to 860,
        // leaving 40 to the edge.
        float inset = theme::kInsideCard + theme::kPopupCloseButton / 2;
        float size = theme::kPopupCloseButton;
        // The 120 circle takes its touches on a finger-sized box around it.
        TouchBox touch = MakeTouchBox(card, "Close", {theme::kPopupWidth - inset - size / 2, inset - size / 2, size, size});
        GameObject* object = touch.box;
        auto* circle = Box(object, "Circle", touch.inner)->AddComponent<CardImage>();
        circle->SetColor(palette.secondary);
        circle->SetRadius(size / 2);
        // The button sits on the touch box, not on the circle; the circle is just its target
        // graphic. The feedback added to the box still moves the circle, which is its child.
        circle->SetRaycastTarget(false);
        close = object->AddComponent<engine::Button>();
        close->SetTargetGraphic(circle);
        AddPressFeedback(*close);
        float mark = size * 0.45f;
        MakeGlyph(&circle->Owner(), "Icon", {(size - mark) / 2, (size - mark) / 2, mark, mark}, Glyph::Close,
                  palette.secondary_text);
        // The listener keeps a handle because the popup may be destroyed before the click arrives,
        // and a click while the popup is not open is ignored.
        close->OnClick().AddListener([handle = engine::Handle<PopupPanel>(popup)] {
            if (PopupPanel* target = handle.Get(); target && target->IsOpen()) target->Close();
        });
    }
    popup->Wire(dim, card, close, palette.dim.a);
    root->SetActive(false);
    return popup;
}

// ShowToast ensures the view for itself, but the tap watch is started here, so this still has to
// run at start-up.
void InstallOverlays() {
    ToastView::Ensure();
    TapAnswer::Ensure();
}

void ShowToast(const std::string& text, const std::string& icon, bool long_duration) {
    ToastView& view = ToastView::Ensure();
    // The service's Show takes no icon, so the view is told which icon belongs to this text before
    // the toast is asked for; set afterwards, it could come too late for the drawing.
    view.SetIcon(text, icon);
    // One way or the other, not both, or the same toast would show twice.
    if (services::Toast* toast = services::Devices().toast) {
        toast->Show(text, long_duration);
    } else {
        view.ShowOwn(text, long_duration);
    }
}

}  // namespace kit
