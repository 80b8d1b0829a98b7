/*
 * Lays out a hidden screen that shows the look kit's pieces once for each theme. BuildKitGallery
 * makes the root and one black cover with a hole, then BuildSide fills the upper and lower halves
 * from the same layout numbers, with the palette and name making the difference. Both sides share
 * that single cover, and tapping either Library button hands it to RunIris. Tap listeners and
 * tween steps that reach the screen's objects hold handles and check them on use, so they do
 * nothing once their target is gone. The cover has to be moved to the front after everything else
 * is made.
 */
#include "app/kit_gallery.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/utf8.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "kit/PageDots.h"
#include "kit/PopupPanel.h"

namespace kit {
namespace {

constexpr float kSide = theme::kCanvasHeight / 2;
constexpr float kEdge = theme::kScreenEdge;
constexpr float kIrisSeconds = 0.6f;

// Runs the iris: the hole closes on the tapped side's centre, then opens again.
void RunIris(engine::HoleCover* cover) {
    // The cover stays inactive between runs, so it is switched on before the first circle is set
    // and switched off again when the second tween ends.
    engine::GameObject& object = cover->Owner();
    object.SetActive(true);
    engine::Handle<engine::HoleCover> handle(cover);
    const float open = 1200;
    cover->SetCircle({0, 0}, open);
    // Two tweens run in a chain: the radius goes from 1200 to 0 in 0.6 seconds, then back to 1200
    // in another 0.6, so a full run takes 1.2 seconds.
    engine::TweenValue(open, 0, kIrisSeconds, [handle](float r) {
        if (engine::HoleCover* c = handle.Get()) c->SetCircle({0, 0}, r);
    }, cover)
        .SetEase(engine::Ease::InSine)
        .SetUpdate(engine::TimeMode::Unscaled)
        .OnComplete([handle, open] {
            // If the cover was destroyed while closing, the chain ends here and no opening tween
            // starts.
            engine::HoleCover* c = handle.Get();
            if (!c) return;
            engine::TweenValue(0, open, kIrisSeconds, [handle](float r) {
                if (engine::HoleCover* h = handle.Get()) h->SetCircle({0, 0}, r);
            }, c)
                .SetEase(engine::Ease::OutSine)
                .SetUpdate(engine::TimeMode::Unscaled)
                .OnComplete([handle] {
                    if (engine::HoleCover* h = handle.Get()) h->Owner().SetActive(false);
                });
        });
}

// `top` is the side's offset in the root. Pieces are placed relative to the side, so the same
// coordinates serve both halves. `name` is more than an object name: "Emoji" picks the sunny title
// and the emoji cell size, and any other name gets the laboratory title and the alchemy slot size.
void BuildSide(GameObject* root, const std::string& name, float top, const theme::Palette& palette,
               engine::HoleCover* iris) {
    GameObject* side = Box(root, name, {0, top, theme::kCanvasWidth, kSide});
    MakeBackground(side, palette);
    const engine::Color ink = palette.panel_text;
    // The red channel alone decides: 0.3 counts as dark and the title takes the palette's own text
    // colour, while 0.5 or more counts as light and takes the Emoji theme's.
    bool dark = palette.background_top.r < 0.5f;
    MakeLabel(side, "Title", {kEdge, 24, 560, 96}, name == "Emoji" ? "Sunny sky" : "Night laboratory",
              theme::kHeading, dark ? ink : theme::kEmoji.panel_text, true);
    // Icon buttons are placed by their centre: 24 + 72 puts this one's middle at 96, and its half
    // height of 72 brings the lower edge to 168.
    MakeIconButton(side, "Settings", {theme::kCanvasWidth - kEdge - 72, 24 + 72}, Glyph::Gear, palette);

    // A card with a slot row: an icon in each, captions cut to their cell.
    // Below the gear (which reaches down to 168), with the grid's gap.
    const float card_top = 180;
    const float card_height = 360;
    // The slots sit on the mode's workspace, as they do in play.
    engine::Image* card =
        MakePanel(side, "Panel", {kEdge, card_top, 984, card_height}, palette.workspace, theme::kPopupRadius);
    GameObject* panel = &card->Owner();
    MakeLabel(panel, "Body", {24, 16, 936, 60}, "Cards, slots and captions", theme::kBody, ink);
    float slot = name == "Emoji" ? theme::kEmojiCell : theme::kAlchemySlot;
    const char* icons[] = {"1f525", "1f30a", "1f9ea"};
    const char* captions[] = {"Fire", "Water", "Philosopher's stone"};
    for (int i = 0; i < 3; ++i) {
        // Each slot starts one slot width plus a gap of 36 after the last. With a slot of 200 the
        // three would start at 24, 260 and 496.
        float x = 24 + static_cast<float>(i) * (slot + 36);
        std::string id = std::to_string(i);
        MakeSlot(panel, "Slot" + id, {x, 90, slot, slot}, palette);
        float icon = slot * theme::kSlotIconShare;
        MakeIcon(panel, "Icon" + id, {x, 90, slot, slot}, engine::EmojiFromCodePoints(icons[i]), icon);
        // The caption begins 6 below the slot and reaches 20 past it on both sides, so it stays
        // centred while giving longer words more room.
        MakeCaption(panel, "Caption" + id, {x - 20, 96 + slot, slot + 40, 48}, captions[i], ink);
    }
    // The four glyphs form a grid at the card's right: columns 104 apart (88 plus a gap of 16),
    // ending at 956 inside the card's 984.
    MakeGlyph(panel, "Star", {764, 96, 88, 88}, Glyph::Star, palette.accent);
    MakeGlyph(panel, "StarOutline", {868, 96, 88, 88}, Glyph::StarOutline, palette.accent);
    MakeGlyph(panel, "Padlock", {764, 210, 88, 88}, Glyph::Padlock, ink);
    MakeGlyph(panel, "Wifi", {868, 210, 88, 88}, Glyph::Wifi, ink);

    // Buttons: primary, secondary, disabled; icon buttons with a caption and a balloon.
    float row = card_top + card_height + 36;
    // The row starts at 180 + 360 + 36 = 576. Buttons are 300 wide with gaps of 24, hence the
    // steps of 324.
    engine::Button* primary = MakeButton(side, "Primary", {kEdge, row, 300, 144}, "Play", palette);
    MakeButton(side, "Secondary", {kEdge + 324, row, 300, 144}, "Library", palette, ButtonStyle::Secondary);
    MakeButton(side, "Disabled", {kEdge + 648, row, 300, 144}, "Locked", palette)->SetInteractable(false);
    primary->OnClick().AddListener([] { ShowToast("Primary pressed"); });

    // The centre line of the icon buttons: 576 + 144 + 36 + 72 = 828, so their tops sit at 756, 36
    // below the row above.
    float icons_y = row + 144 + 36 + 72;
    MakeIconButton(side, "Home", {kEdge + 72, icons_y}, Glyph::Home, palette, "Home");
    engine::Button* library = MakeIconButton(side, "Library", {kEdge + 72 + 190, icons_y},
                                             engine::EmojiFromCodePoints("1f4da"), palette, "Library");
    MakeRedBalloon(&library->Owner())->SetActive(true);
    MakeSpinner(side, "Spinner", {kEdge + 72 + 380, icons_y}, palette.accent);
    MakeGlyph(side, "Hand", {kEdge + 72 + 500, icons_y - 60, 120, 120}, Glyph::HandPointer,
              engine::Color::White());

    // Unlike the icon buttons this one is placed by its top left corner, so 72 is taken off to
    // line it up with them. Its listener is added further down, once the popup exists.
    engine::Button* open = MakeButton(side, "OpenPopup", {740, icons_y - 72, 292, 144}, "Popup", palette,
                                      ButtonStyle::Secondary);
    PageDots* dots = MakePageDots(side, "Dots", {740, icons_y + 84, 292, 40}, palette);
    dots->SetCount(4);
    dots->SetSelected(1);

    PopupPanel* popup = MakePopup(side, "Popup", 560, palette);
    GameObject* popup_card = popup->Card();
    MakeLabel(popup_card, "Heading", {24, 40, 852, 90}, "A popup", theme::kHeading, ink, true);
    MakeLabel(popup_card, "Body", {24, 150, 852, 170}, "It opens over the dim and closes with its X.",
              theme::kBody, ink);
    // The labels leave 24 on each side of 852, which makes 900 across, so a 300 wide button at 300
    // sits in the middle.
    engine::Button* ok = MakeButton(popup_card, "Ok", {300, 380, 300, 144}, "OK", palette);
    engine::Handle<PopupPanel> popup_handle(popup);
    ok->OnClick().AddListener([popup_handle] {
        if (PopupPanel* p = popup_handle.Get()) p->Close();
    });
    open->OnClick().AddListener([popup_handle] {
        if (PopupPanel* p = popup_handle.Get()) p->Open();
    });
    engine::Handle<engine::HoleCover> iris_handle(iris);
    library->OnClick().AddListener([iris_handle] {
        if (engine::HoleCover* c = iris_handle.Get()) RunIris(c);
    });
}

}  // namespace

GameObject* BuildKitGallery() {
    GameObject* root = MakeScreen("KitGallery", 10);
    GameObject* iris_object = GameObject::Create("Iris");
    // Built first so both sides can wire to it, then put on top of them.
    iris_object->SetParent(root, false);
    iris_object->Transform().Stretch();
    auto* iris = iris_object->AddComponent<engine::HoleCover>();
    iris->SetColor(engine::Color::Black());
    iris->SetFeather(4);
    BuildSide(root, "Emoji", 0, theme::kEmoji, iris);
    BuildSide(root, "Alchemy", kSide, theme::kAlchemy, iris);
    engine::Button* back =
        MakeButton(root, "Back", {600, 12, 240, 120}, "Back", theme::kEmoji, ButtonStyle::Secondary);
    engine::Handle<GameObject> handle(root);
    // Back only hides the screen. The objects stay, so activating the root again shows the gallery
    // without building it anew.
    back->OnClick().AddListener([handle] {
        if (GameObject* r = handle.Get()) r->SetActive(false);
    });
    // This has to follow the last child made under the root, or the Back button would lie above
    // the closing iris.
    iris_object->SetAsLastSibling();
    iris_object->SetActive(false);
    root->SetActive(false);
    return root;
}

}  // namespace kit
