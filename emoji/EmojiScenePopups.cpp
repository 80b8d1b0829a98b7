/*
 * Builds the Emoji scene's popups, settings and library as object trees and hands their parts to
 * the view components through public fields. The builders below share one palette and place parts
 * by card coordinates measured from the top left. BuildPopups runs them in dependency order: a
 * view that keeps a pointer to another is built after it. What is made later under the same parent
 * draws over what came before, so the order of calls also decides what covers what.
 */
#include "emoji/PlayLayout.h"
#include "emoji/EmojiSceneParts.h"
#include "emoji/GameController.h"
#include "emoji/ItemElement.h"
#include "emoji/PanelLibrary.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupHint.h"
#include "emoji/PopupInfomationElement.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/PopupNewElement.h"
#include "emoji/PopupSetting.h"
#include "emoji/PrefabDatas.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"
#include "kit/Theme.h"
#include "kit/PopupPanel.h"
#include "kit/UiSprites.h"

namespace Emoji::SceneParts {

namespace {

using engine::GameObject;
namespace L = Layout;
const theme::Palette& kLook = theme::kEmoji;
// The literal x positions below are worked out for a card 900 wide, for example 270 + 360 + 270
// for a centred picture. They do not follow this constant, so changing it moves only the parts
// that compute their width from it.
constexpr float kCardWidth = theme::kPopupWidth;

// The picture keeps its proportions inside the rect and takes no touches, so a press on it reaches
// what lies behind, such as the card of a library cell.
engine::Image* MakePicture(GameObject* parent, const std::string& name, kit::TopRect rect) {
    GameObject* box = kit::Box(parent, name, rect);
    auto* image = box->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    return image;
}

engine::Text* Heading(GameObject* card, const std::string& name, float y, const std::string& text) {
    return kit::MakeLabel(card, name, {theme::kInsideCard, y, kCardWidth - 2 * theme::kInsideCard, 90}, text,
                          theme::kHeading, kLook.panel_text, true);
}

// The text sits 72 in from both card edges, hence the width less 144. Two-line messages ask for
// 150 instead of the default height.
engine::Text* Body(GameObject* card, const std::string& name, float y, const std::string& text, float height = 110) {
    return kit::MakeLabel(card, name, {72, y, kCardWidth - 144, height}, text, theme::kBody, kLook.panel_text);
}

// The new-emoji popup, with loading, picture and failure states stacked in one card. It is built
// in the loading state: the picture and the failure row start hidden, the ring is visible.
// MergeEmoji in the controller drives the states through the returned view.
PopupNewElement* BuildNewElement(GameObject* canvas) {
    const Popup popup = MakePopup(canvas, "PopupNewElement", 980, false);
    popup.root->GetComponent<kit::PopupPanel>()->SetExpectsAd(true);  // it brings the medium rectangle
    GameObject* card = popup.card;
    auto* view = popup.root->AddComponent<PopupNewElement>();
    view->card = card;
    view->txtTitle = Heading(card, "TxtTitle", 48, "Mixing...");
    // The picture gets a parent box of its own, and the view receives both. The box stays active
    // while the picture inside it is hidden.
    GameObject* home = kit::Box(card, "IconHome", {270, 170, 360, 360});
    view->transformParentIcon = home;
    engine::Image* icon = MakePicture(home, "Icon", {0, 0, 360, 360});
    icon->Owner().SetActive(false);
    view->iconNewElement = icon;
    // The loading ring turns twice a second while the picture is on its way.
    GameObject* loading = kit::Box(card, "Loading", {402, 302, theme::kSpinner, theme::kSpinner});
    // The component sits on the outer box and is given the inner ring to turn, so hiding the outer
    // box takes the ring with it. For a ring 96 across, 402 + 48 = 450 and 302 + 48 = 350, the
    // middle of the picture box.
    GameObject* ring = kit::Box(loading, "Ring", {0, 0, theme::kSpinner, theme::kSpinner});
    auto* ringImage = ring->AddComponent<engine::Image>();
    ringImage->SetSprite(kit::GetUiSprite(kit::UiSprite::SpinnerRing));
    ringImage->SetColor(kLook.primary);
    ringImage->SetRaycastTarget(false);
    loading->AddComponent<ItemLoading>()->imageCooldown = ring;
    view->imageLoading = loading;
    // With no picture to show, the failure row takes the picture's place under the title, and the
    // card shrinks around it rather than keep an empty frame.
    constexpr float kFailedTop = 170;
    // Counted from the top of the failure row, not of the card: on the card the buttons start at
    // 170 + 190 = 360. The message above them is 150 high, which leaves a gap of 40.
    constexpr float kFailedButtonsTop = 190;
    GameObject* failed =
        kit::Box(card, "Failed", {0, kFailedTop, kCardWidth, kFailedButtonsTop + theme::kButtonHeight});
    Body(failed, "TxtFailed", 0, "The picture could not be fetched. Check the connection and try again.", 150);
    view->btnRetry =
        kit::MakeButton(failed, "BtnRetry", {90, kFailedButtonsTop, 340, theme::kButtonHeight}, "Retry", kLook);
    view->btnClose = kit::MakeButton(failed, "BtnClose", {470, kFailedButtonsTop, 340, theme::kButtonHeight}, "Close",
                                     kLook, kit::ButtonStyle::Secondary);
    // The message, Retry and Close are children of this row, so one switch shows or hides all
    // three.
    failed->SetActive(false);
    view->failedState = failed;
    // OK sits under the picture.
    constexpr float kOkayTop = 590;
    constexpr float kBottomMargin = 66;
    view->btnOkay = kit::MakeButton(card, "BtnOkay", {250, kOkayTop, 400, theme::kButtonHeight}, "OK", kLook);
    // Both heights end the same margin below their last button. The picture card's button starts
    // at 590 and the failure card's at 360, so the failure card is 230 shorter whatever the button
    // height is. Move a button and its height follows, as long as the constants are used.
    view->cardHeightPicture = kOkayTop + theme::kButtonHeight + kBottomMargin;
    view->cardHeightFailed = kFailedTop + kFailedButtonsTop + theme::kButtonHeight + kBottomMargin;
    return view;
}

// The hint popup, laid out as a sum: emoji, plus, emoji, equals, picture. Each place has a
// question mark and a box for the answer at the same position, and the view gets a handle to both
// so it can swap them.
PopupHint* BuildHint(GameObject* canvas) {
    const Popup popup = MakePopup(canvas, "PopupHint", 900, true);
    popup.root->GetComponent<kit::PopupPanel>()->SetExpectsAd(true);  // it brings the medium rectangle
    GameObject* card = popup.card;
    auto* view = popup.root->AddComponent<PopupHint>();
    view->card = card;
    view->btnX = popup.close;
    view->txtHint = Heading(card, "TxtHint", 60, "NEED A HINT?");
    // Three places: the two emojis and their picture, question marks until the answer comes.
    const float places[] = {60, 330, 600};
    // The loop fills the view's separate members through these pointers. The order matters: index
    // 2 has to stay the result, because the picture and the spinner are put into ShowIcon2 below.
    engine::Handle<GameObject>* asks[] = {&view->IconAsk, &view->IconAsk1, &view->IconAsk2};
    engine::Handle<GameObject>* shows[] = {&view->ShowIcon, &view->ShowIcon1, &view->ShowIcon2};
    // Each place is 240 wide and the next starts 270 further on, which leaves gaps of 30 at 300
    // and 570. The plus and the equals sign below fill exactly those gaps. The last place ends at
    // 840, 60 from the edge like the first.
    for (int i = 0; i < 3; ++i) {
        const float x = places[i];
        kit::MakePanel(card, "Place" + std::to_string(i), {x, 230, 240, 240}, kLook.secondary, theme::kCardRadius, false);
        *asks[i] = &kit::MakeLabel(card, "Ask" + std::to_string(i), {x, 230, 240, 240}, "?", theme::kTitle,
                                   kLook.panel_text, true)->Owner();
        *shows[i] = kit::Box(card, "Show" + std::to_string(i), {x, 230, 240, 240});
    }
    kit::MakeLabel(card, "Plus", {300, 300, 30, 100}, "+", theme::kHeading, kLook.panel_text, true);
    kit::MakeLabel(card, "Equals", {570, 300, 30, 100}, "=", theme::kHeading, kLook.panel_text, true);
    // These lines read the Show handles, so they have to come after the loop that sets them. An
    // inset of 20 on each side leaves 200 of the 240 wide box.
    view->iconsElement = kit::MakeIcon(view->ShowIcon.Get(), "Emoji1", {20, 20, 200, 200}, "", 150);
    view->iconsElement1 = kit::MakeIcon(view->ShowIcon1.Get(), "Emoji2", {20, 20, 200, 200}, "", 150);
    view->IconElementMerge = MakePicture(view->ShowIcon2.Get(), "Picture", {20, 20, 200, 200});
    // The spinner lives inside the third answer box, over the picture, so it is visible only while
    // that box is active. An offset of 72 centres a ring 96 across in the 240 box.
    GameObject* loading = kit::Box(view->ShowIcon2.Get(), "Loading", {72, 72, theme::kSpinner, theme::kSpinner});
    GameObject* ring = kit::Box(loading, "Ring", {0, 0, theme::kSpinner, theme::kSpinner});
    auto* ringImage = ring->AddComponent<engine::Image>();
    ringImage->SetSprite(kit::GetUiSprite(kit::UiSprite::SpinnerRing));
    ringImage->SetColor(kLook.primary);
    ringImage->SetRaycastTarget(false);
    loading->AddComponent<ItemLoading>()->imageCooldown = ring;
    view->_imageLoading = loading;
    // This button and OK overlap, from 200 to 700 and from 250 to 650 on the same row, so showing
    // both at once would cover one with the other.
    view->btnShowHint = kit::MakeButton(card, "BtnShowHint", {200, 620, 500, theme::kButtonHeight}, "Yes, please!", kLook);
    view->btnOkay = kit::MakeButton(card, "BtnOkay", {250, 620, 400, theme::kButtonHeight}, "OK", kLook);
    return view;
}

// The level-complete popup with its three emojis. The offer is stored as it comes and is null when
// there was no emoji data to build it from, so the view has to cope with a missing offer.
PopoupCompleted* BuildCompleted(GameObject* canvas, PopupNewCatergory* offer) {
    const Popup popup = MakePopup(canvas, "PopoupCompleted", 900, false);
    popup.root->GetComponent<kit::PopupPanel>()->SetExpectsAd(true);  // it brings the medium rectangle
    GameObject* card = popup.card;
    auto* view = popup.root->AddComponent<PopoupCompleted>();
    view->card = card;
    view->txtLevel = kit::MakeLabel(card, "TxtLevel", {theme::kInsideCard, 48, kCardWidth - 48, 110}, "Level 1",
                                    theme::kTitle, kLook.panel_text, true);
    Body(card, "TxtDone", 170, "Level complete! Your three new emojis:", 110);
    engine::Handle<engine::Image>* icons[] = {&view->iconsElement, &view->iconsElement1, &view->iconsElement2};
    // The sockets start at 75, 335 and 595 and are 230 wide, so the last ends at 825 and both
    // margins are 75. Each socket is made before its picture to lie under it, and the picture is
    // inset by 15.
    for (int i = 0; i < 3; ++i) {
        const float x = 75 + static_cast<float>(i) * 260;
        kit::MakePanel(card, "Socket" + std::to_string(i), {x, 300, 230, 230}, kLook.secondary, theme::kCardRadius, false);
        *icons[i] = MakePicture(card, "Icon" + std::to_string(i), {x + 15, 315, 200, 200});
    }
    view->btnContinue = kit::MakeButton(card, "BtnContinue", {230, 640, 440, theme::kButtonHeight}, "Continue", kLook);
    view->_popupNewCatergory = offer;
    return view;
}

// The offer of a new category. It needs the emoji data while building, to pick one picture per
// extra page, and so it is not built without it.
PopupNewCatergory* BuildNewCategory(GameObject* canvas, const PrefabDatas& datas) {
    const Popup popup = MakePopup(canvas, "PopupNewCatergory", 940, true);
    // It asks for the medium rectangle a little after opening: its card sits clear of it at once.
    popup.root->GetComponent<kit::PopupPanel>()->SetExpectsAd(true);
    GameObject* card = popup.card;
    auto* view = popup.root->AddComponent<PopupNewCatergory>();
    view->card = card;
    Heading(card, "TxtTitle", 48, "New category!");
    view->imageCatergory = kit::MakeIcon(card, "ImageCatergory", {300, 160, 300, 300}, "", 220);
    Body(card, "TxtOffer", 480, "Watch a short ad to unlock it now, or unlock it later from its page.", 150);
    view->btnOkay = kit::MakeButton(card, "BtnOkay", {230, 690, 440, theme::kButtonHeight}, "Unlock now", kLook);
    view->btnX = popup.close;
    // Entry n of the list belongs to page n + 4, so page 6 is entry 2. A page with a missing or
    // empty catalogue still gets an entry; skipping it would shift the pictures of the pages after
    // it. The picture is that of the catalogue's first emoji.
    for (int page = 4; page < kMenuPageCount; ++page) {
        const EmojiDataContainer* catalogue = datas.Catalogues.Page(page);
        view->_sprites.push_back(catalogue && !catalogue->Datas.Empty() ? catalogue->Datas.begin()->second : "");
    }
    // A template outside the popup's tree, from which the view can make the icon that goes to a
    // menu toggle. It has the toggle's size, and its icon ignores touches so it blocks nothing on
    // the way.
    GameObject* flying = GameObject::CreateTemplate("IconCatergory");
    flying->Transform().SetSizeDelta({L::kToggle, L::kToggle});
    kit::MakeIcon(flying, "Icon", {0, 0, L::kToggle, L::kToggle}, "", 80)->SetRaycastTarget(false);
    view->iconCatergory = flying;
    return view;
}

// The popup for one library emoji: the big picture, the two emojis it was made from, and Save and
// Share. The settings popup has to exist already, because the view keeps a pointer to it.
PopupInfomationElement* BuildInformation(GameObject* canvas, PopupSetting* setting) {
    constexpr float kInformationHeight = 1060;
    const Popup popup = MakePopup(canvas, "PopupInfomationElement", kInformationHeight, true);
    GameObject* card = popup.card;
    auto* view = popup.root->AddComponent<PopupInfomationElement>();
    view->card = card;
    Heading(card, "TxtTitle", 40, "Your emoji");
    // Made before the picture so that it lies behind it, with a border of 30 on every side: 240 +
    // 30 = 270 and 420 - 60 = 360.
    kit::MakePanel(card, "Frame", {240, 150, 420, 420}, kLook.secondary, theme::kCardRadius, false);
    view->imageIcon = MakePicture(card, "EmojiPicture", {270, 180, 360, 360});
    view->imgIconEmoji1 = kit::MakeIcon(card, "Emoji1", {190, 610, 170, 170}, "", 130);
    kit::MakeLabel(card, "Plus", {380, 640, 140, 110}, "+", theme::kTitle, kLook.panel_text, true);
    view->imgIconEmoji2 = kit::MakeIcon(card, "Emoji2", {540, 610, 170, 170}, "", 130);
    // The two actions share a row of their own: the tutorial's hole frames exactly them.
    GameObject* actions = kit::Box(card, "Actions", {48, 848, kCardWidth - 96, theme::kButtonHeight + 24});
    // Positions here count from the row, not the card. The margins of 24 at the sides and 12 above
    // and below are the space that the row's own size adds around the buttons.
    view->btnSave = kit::MakeButton(actions, "BtnSave", {24, 12, 360, theme::kButtonHeight}, "Save", kLook);
    view->btnShare = kit::MakeButton(actions, "BtnShare", {420, 12, 360, theme::kButtonHeight}, "Share", kLook,
                                     kit::ButtonStyle::Secondary);
    view->btnBack = popup.close;
    view->_popupSetting = setting;
    return view;
}

// The full-screen library: header, scroll area and the cell template. No cells are made here; the
// panel gets the template, the content box, the cell size and the spacing to lay them out itself.
// The page starts hidden, and the controller's menu button shows it.
PanelLibrary* BuildLibrary(GameObject* canvas, PopupInfomationElement* information, PopupSetting* setting) {
    GameObject* root = kit::Box(canvas, "PanelLibrary", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    kit::MakeBackground(root, kLook);
    // Invisible, but as a full-size touch target it catches the taps that miss the page's buttons,
    // which would otherwise fall through to the play screen.
    root->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    auto* panel = root->AddComponent<PanelLibrary>();
    panel->btnBack = kit::MakeIconButton(root, "BtnBack", {120, 130}, "⬅️", kLook);
    panel->btnSetting = kit::MakeIconButton(root, "BtnSetting", {960, 130}, "⚙️", kLook);
    // Centred between the back button and the explore button left of the settings.
    kit::MakeLabel(root, "TxtTitle", {288, 70, 504, 90}, "My emojis", theme::kHeading, kLook.panel_text, true);
    panel->txtAcountElement =
        kit::MakeLabel(root, "TxtAcountElement", {288, 160, 504, 60}, "0/20000", theme::kBody, kLook.panel_text);

    const PageScroll area = MakePageScroll(root);
    engine::ScrollView* scroll = area.scroll;
    GameObject* content = area.content;
    panel->scroll = scroll;
    panel->transformParent = content;
    panel->cellSize = {L::kLibraryCell, L::kLibraryCell};
    panel->spacing = {L::kLibraryGap, L::kLibraryGap};

    // The cell has to be as large as the cellSize given to the panel above. Both use the same
    // constant, so cells neither overlap nor drift apart when it changes.
    GameObject* item = GameObject::CreateTemplate("ItemElement");
    item->Transform().SetSizeDelta({L::kLibraryCell, L::kLibraryCell});
    engine::Image* cardImage = kit::MakePanel(item, "Card", {0, 0, L::kLibraryCell, L::kLibraryCell}, kLook.panel);
    auto* cell = item->AddComponent<ItemElement>();
    auto* button = item->AddComponent<engine::Button>();
    // The card is the graphic that gives press feedback. The picture above it ignores touches, so
    // the whole cell answers as one button.
    button->SetTargetGraphic(cardImage);
    kit::AddPressFeedback(*button);
    cell->btnClickShowInfomationElement = button;
    cell->m_IconImage = MakePicture(item, "Icon", {20, 20, L::kLibraryCell - 40, L::kLibraryCell - 40});
    // Stands in the cell's middle for a cell of 300: 90 + 120 + 90. The cell gets the object
    // rather than the icon, so it can switch it on and off.
    cell->placeholder = &kit::MakeIcon(item, "Waiting", {90, 90, 120, 120}, "✨", 80)->Owner();
    cell->BalloonRed = kit::MakeRedBalloon(item);
    panel->itemTemplate = cell;
    panel->_popupInfomation = information;
    panel->_popupSetting = setting;
    root->SetActive(false);
    return panel;
}

// One settings row: the words on the left, the switch on the right. The press button comes back
// through the handle parameter, while the return value carries the track and the knob for the view
// to redraw when the setting changes.
SwitchLook MakeSwitchRow(GameObject* card, const std::string& name, float y, const std::string& label,
                         engine::Handle<engine::Button>& button) {
    // Left-aligned like the reading rows below, so every row's words start on one line.
    kit::MakeLabel(card, name + "Label", {96, y, 420, 120}, label, theme::kButtonLabel, kLook.panel_text, true)
        ->SetAlignment(engine::TextAnchor::MiddleLeft);
    // The switch's track is slimmer than a finger: a clear box of the full touch height around it
    // takes the press, and the whole switch dips with it.
    const kit::TouchBox touch = kit::MakeTouchBox(card, name, {560, y + 12, 240, 96});
    // The corner radius of 48 is half the height of 96, which makes the ends round. The track
    // takes no touches itself, so the press is left to the taller box around it.
    engine::Image* track = kit::MakePanel(touch.box, "Track", touch.inner, kLook.primary, 48, false);
    track->SetRaycastTarget(false);
    auto* press = touch.box->AddComponent<engine::Button>();
    press->SetTargetGraphic(track);
    kit::AddPressFeedback(*press);
    button = press;
    engine::Image* knob = kit::MakePanel(&track->Owner(), "Knob", {80, 8, 80, 80}, kLook.panel, 40, false);
    knob->SetRaycastTarget(false);
    // With its anchors in the middle, the knob's position counts from the track's centre, so on
    // and off can be the same offset to either side.
    knob->Owner().Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    SwitchLook look;
    look.track = track;
    look.knob = &knob->Owner();
    return look;
}

// The switch rows start every 160, at 200, 360 and 520, and the access rows carry on at 680 with
// the same left edge of 96. A further switch would have to push them down and make the card
// taller.
PopupSetting* BuildSetting(GameObject* canvas) {
    const Popup popup = MakePopup(canvas, "PopupSetting", 1080, true);
    GameObject* card = popup.card;
    auto* view = popup.root->AddComponent<PopupSetting>();
    view->card = card;
    Heading(card, "TxtTitle", 48, "Settings");
    view->UIMussic = MakeSwitchRow(card, "BtnMussic", 200, "Music", view->btnMussic);
    view->UISound = MakeSwitchRow(card, "BtnSound", 360, "Sound", view->btnSound);
    view->UIHaptic = MakeSwitchRow(card, "BtnHaptic", 520, "Vibration", view->btnHaptic);
    kit::MakeAccessRows(card, {96, 680, 708, 320}, kLook, theme::kButtonLabel, kLook.panel_text);
    view->btnClosed = popup.close;
    return view;
}

}  // namespace

// The root returned is the object that carries the kit's PopupPanel. The builders rely on that
// when they look the panel up on it to announce an ad.
Popup MakePopup(GameObject* parent, const std::string& name, float cardHeight, bool withClose) {
    kit::PopupPanel* panel = kit::MakePopup(parent, name, cardHeight, kLook, withClose);
    return {&panel->Owner(), panel->Card(), panel->CloseButton()};
}

// The caller gets an empty content box and has to give it a height as it fills it: it starts at
// none, and there is nothing to scroll until it is taller than the view.
PageScroll MakePageScroll(GameObject* root) {
    const float width = theme::kCanvasWidth - 2 * theme::kScreenEdge;
    const float height = theme::kMenuBottom - L::kLibraryTop;
    GameObject* view = kit::Box(root, "Scroll", {theme::kScreenEdge, L::kLibraryTop, width, height});
    // A clear touch target over the whole area, so that a drag begun in the gaps between cells
    // scrolls too.
    view->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetAxes(false, true);
    GameObject* content = GameObject::Create("Content", view);
    // Stretched over the full width and held by its top edge, the content grows downwards when its
    // height is set, and the first row stays at the top.
    content->Transform().SetAnchors({0, 1}, {1, 1});
    content->Transform().SetPivot({0.5f, 1});
    content->Transform().SetAnchoredPosition({0, 0});
    content->Transform().SetSizeDelta({0, 0});
    scroll->SetContent(content);
    return {scroll, content};
}

// Builds everything and hands the controller what it has to open. Returns null when the emoji data
// is not there; the other popups are built all the same.
PopupNewCatergory* BuildPopups(GameObject* canvas, GameController& game) {
    const PrefabDatas* datas = PrefabDatas::I();
    game.popupNewElement = BuildNewElement(canvas);
    game.popupHint = &BuildHint(canvas)->Owner();
    // Built before the completed popup, which keeps a pointer to it.
    PopupNewCatergory* offer = datas ? BuildNewCategory(canvas, *datas) : nullptr;
    game.PopoupCompleted = BuildCompleted(canvas, offer);
    // The library, then what opens over it.
    GameObject* libraryLayer = kit::Box(canvas, "LibraryLayer", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    PopupSetting* setting = nullptr;
    PopupInfomationElement* information = nullptr;
    PanelLibrary* library = nullptr;
    {
        // The settings layer is added to the canvas after the library's layer, so settings opens
        // over the library even though its popup is built first. It has to be first, because the
        // information popup and the library both store it.
        GameObject* settingLayer = kit::Box(canvas, "SettingLayer", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
        setting = BuildSetting(settingLayer);
        information = BuildInformation(libraryLayer, setting);
        library = BuildLibrary(libraryLayer, information, setting);
        // The information popup opens over the library, the explore page over both.
        information->Owner().SetAsLastSibling();
        // Has to follow the reordering above: as the last child added to the layer, the explore
        // page ends up over the information popup.
        BuildExplore(libraryLayer, game, &library->Owner());
    }
    game.settingPopup = setting;
    game.panelLibrary = library;
    return offer;
}

}  // namespace Emoji::SceneParts
