// The Alchemy popups: new discovery, an element's information with its recipe pages, level
// complete, settings, the hint, and the idle bubble that points at the hint.
#include <string>

#include "ads/ButtonPrivacyOption.h"
#include "alchemy/AlchemySceneParts.h"
#include "alchemy/ElementIconImage.h"
#include "alchemy/Hints.h"
#include "alchemy/PlayLayout.h"
#include "alchemy/Popups.h"
#include "alchemy/PlayWidgets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "kit/PopupPanel.h"

namespace Little::SceneParts {

using engine::GameObject;
using kit::TopRect;
namespace L = layout;

// A title centred on its card, clear of the close button at the top right: one line, smaller
// (down to the heading size) rather than cut.
engine::Text* MakePopupTitle(GameObject* card, const std::string& name, const std::string& text) {
    // The close button's width and margin are reserved on the left as well as the right; taking
    // them from one side only would push the title off centre.
    const float side = theme::kPopupCloseButton + theme::kInsideCard;
    engine::Text* title =
        kit::MakeLabel(card, name, {side, 56, theme::kPopupWidth - 2 * side, 100}, text, theme::kTitle, P.panel_text, true);
    title->SetWrap(false);
    title->SetRichText(false);
    // The ellipsis is the last resort, for text that is still too long once it has shrunk to the
    // heading size.
    title->SetOverflow(engine::Text::Overflow::Ellipsis);
    title->SetShrinkThenWrap(theme::kHeading, 1);
    return title;
}

// The handler goes on the popup's owner while everything visible goes on its card. Icons and the
// name start empty, and the handler receives a reference to each part that changes from one
// discovery to the next. The plus sign is never changed, so no reference to it is kept.
PopupNewElement* BuildNewElementPopup(GameObject* canvas) {
    kit::PopupPanel* popup = MakeModal(canvas, "PopupNewElement", 1000, true);
    GameObject* card = popup->Card();
    auto* component = popup->Owner().AddComponent<PopupNewElement>();
    component->textHeading = kit::MakeLabel(card, "Heading", {48, 48, 804, 80}, PopupNewElement::kHeadingDiscovery,
                                            theme::kHeading, P.panel_text, true);
    const float iconLeft = (theme::kPopupWidth - L::kNewElementIcon) / 2;
    // The icon fills a box of its own and the handler gets both, so the spot on the card stays
    // known whatever is done with the icon.
    GameObject* iconHome =
        kit::Box(card, "IconHome", {iconLeft, 140, L::kNewElementIcon, L::kNewElementIcon});
    component->transformParentIcon = iconHome;
    component->iconNewElement =
        MakeElementIcon(iconHome, "Icon", {0, 0, L::kNewElementIcon, L::kNewElementIcon});
    component->textNameNewElement =
        kit::MakeLabel(card, "Name", {48, 456, 804, 100}, "", theme::kTitle, P.panel_text, true);
    // Three cells of 160 laid end to end: 210 to 370, 370 to 530 and 530 to 690. That is the same
    // span as the OK button below (210 + 480), so moving one means moving the others.
    component->iconReclipId1 = MakeElementIcon(card, "Ingredient1", {210, 580, 160, 160});
    kit::MakeLabel(card, "Plus", {370, 580, 160, 160}, "+", theme::kTitle, P.panel_text, true);
    component->iconReclipId2 = MakeElementIcon(card, "Ingredient2", {530, 580, 160, 160});
    component->btnOkay = kit::MakeButton(card, "Okay", {210, 800, 480, theme::kButtonHeight}, "OK", P);
    return component;
}

// Builds the fixed parts of the card once and leaves the recipe strip empty. The handler gets a
// page template, a dot template, the snap and the dot group, which is what it needs to fill the
// strip for the element being shown.
PopupInfomationElement* BuildInformationPopup(GameObject* canvas) {
    kit::PopupPanel* popup = MakeModal(canvas, "PopupInfomationElement", 1240, true);
    GameObject* card = popup->Card();
    auto* info = popup->Owner().AddComponent<PopupInfomationElement>();
    info->btnBack = MakeCloseButton(card);
    const float iconLeft = (theme::kPopupWidth - L::kPopupBigIcon) / 2;
    info->imageIcon = MakeElementIcon(card, "Icon", {iconLeft, 72, L::kPopupBigIcon, L::kPopupBigIcon});
    info->txtNameElement =
        kit::MakeLabel(card, "Name", {48, 444, 804, 96}, "", theme::kTitle, P.panel_text, true);
    info->txtRecipes = kit::MakeCaption(card, "RecipesTitle", {48, 548, 804, 44}, "", P.panel_text);

    // Recipe pages: one per found recipe, "a + b", with dots and arrows when there are several.
    GameObject* view = kit::Box(card, "Recipes", {0, 600, theme::kPopupWidth, 260});
    // Clips the strip to this view, so the neighbouring recipe pages do not show beside the
    // current one.
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetAxes(true, false);
    // Without inertia the strip does not coast on after a drag, which would work against the snap
    // that settles it on a page.
    scroll->SetInertia(false);
    GameObject* content = GameObject::Create("Content", view);
    // Anchored to the left edge and stretched over the view's full height, so a height delta of 0
    // means exactly as tall as the view. With the pivot on the left, extra width grows to the
    // right and the first page stays put.
    content->Transform().SetAnchors({0, 0}, {0, 1});
    content->Transform().SetPivot({0, 0.5f});
    content->Transform().SetSizeDelta({theme::kPopupWidth, 0});
    scroll->SetContent(content);
    info->scrollSnap = view->AddComponent<engine::ScrollSnap>();
    GameObject* page = MakeTemplate("RecipePage", {theme::kPopupWidth, 260});
    GameObject* pageBody = kit::Box(page, "Body", {0, 0, theme::kPopupWidth, 260});
    // The script is on the Body child, not on the template's root, so a lookup on a copied page
    // has to go one level down.
    auto* item = pageBody->AddComponent<ItemRicpe>();
    item->imageIcon1 = MakeElementIcon(pageBody, "Icon1", {170, 10, L::kRecipeIcon, L::kRecipeIcon});
    // The captions span 120 to 370 and 530 to 780. Their centres, 245 and 655, are each 205 away
    // from the plus sign's centre at 450.
    item->txtName1 = MakeNameCaption(pageBody, "Name1", {120, 166, 250, L::kNameTwoLines});
    kit::MakeLabel(pageBody, "Plus", {370, 10, 160, L::kRecipeIcon}, "+", theme::kTitle, P.panel_text, true);
    item->imageIcon2 = MakeElementIcon(pageBody, "Icon2", {580, 10, L::kRecipeIcon, L::kRecipeIcon});
    item->txtName2 = MakeNameCaption(pageBody, "Name2", {530, 166, 250, L::kNameTwoLines});
    info->_ricpePrefab = page;
    info->_togglePrefab = MakeDotTemplate("RecipeDot");

    GameObject* controls = kit::Box(card, "Paging", {0, 860, theme::kPopupWidth, 144});
    // The handler holds the whole row, so arrows and dots are shown or hidden together.
    info->uiScrollView = controls;
    engine::Button* previous =
        MakeSecondaryButton(controls, "Previous", {48, 0, 200, theme::kButtonHeight}, "<");
    engine::Button* next = MakeSecondaryButton(controls, "Next", {652, 0, 200, theme::kButtonHeight}, ">");
    // Fills the gap between the arrows exactly: Previous ends at 248 and Next begins at 652. At 40
    // high from 52, the dots are centred in the 144 high row.
    info->_toggleGroup = MakeDotRow(controls, "Dots", {248, 52, 404, 40});
    // The listeners keep a handle instead of a raw pointer, so a click that arrives after the
    // popup is gone finds null and does nothing.
    engine::Handle<PopupInfomationElement> self(info);
    previous->OnClick().AddListener([self] {
        PopupInfomationElement* p = self.Get();
        if (!p) return;
        // The handler is told first and the snap moves second. The snap is looked up after that
        // call, and the move is skipped if it no longer exists.
        p->OnClickPreviouScrollView();
        if (engine::ScrollSnap* snap = p->scrollSnap.Get()) snap->PreviousPage();
    });
    next->OnClick().AddListener([self] {
        PopupInfomationElement* p = self.Get();
        if (!p) return;
        p->OnClickNextScrollView();
        if (engine::ScrollSnap* snap = p->scrollSnap.Get()) snap->NextPage();
    });
    controls->SetActive(false);

    // Each pair of opposite actions shares one rectangle, so the card does not shift when the
    // state flips. None of the four buttons is hidden here; which one of a pair shows is left to
    // the handler. The columns run from 48 to 438 and from 462 to 852.
    const TopRect menuButton{48, 1040, 390, theme::kButtonHeight};
    const TopRect favoriteButton{462, 1040, 390, theme::kButtonHeight};
    info->btnAddToMenu = kit::MakeButton(card, "AddToMenu", menuButton, "Add to menu", P);
    info->btnRemoveToMenu = MakeSecondaryButton(card, "RemoveFromMenu", menuButton, "Take out");
    info->btnFavorite = kit::MakeButton(card, "Favorite", favoriteButton, "Favourite", P);
    info->btnRemoveFavorite = MakeSecondaryButton(card, "RemoveFavorite", favoriteButton, "Unfavourite");
    return info;
}

PopoupCompleted* BuildCompletedPopup(GameObject* canvas) {
    kit::PopupPanel* popup = MakeModal(canvas, "PopoupCompleted", 900, true);
    GameObject* card = popup->Card();
    auto* completed = popup->Owner().AddComponent<PopoupCompleted>();
    kit::MakeLabel(card, "Heading", {48, 56, 804, 100}, "Level complete!", theme::kTitle, P.panel_text, true);
    // The text is only a starting value; the label is handed to the handler so the level can be
    // filled in.
    completed->txtLevel =
        kit::MakeLabel(card, "Level", {48, 170, 804, 80}, "Level 1", theme::kHeading, P.accent, true);
    // Three icons of 200 with gaps of 54: they start at 96, 350 and 604, and the last ends at 804.
    completed->iconsElement = MakeElementIcon(card, "Icon0", {96, 300, 200, 200});
    completed->iconsElement1 = MakeElementIcon(card, "Icon1", {350, 300, 200, 200});
    completed->iconsElement2 = MakeElementIcon(card, "Icon2", {604, 300, 200, 200});
    kit::MakeLabel(card, "Line", {48, 540, 804, 120}, "Three new finds. Keep mixing!", theme::kBody,
                   P.panel_text);
    completed->btnContinue =
        kit::MakeButton(card, "Continue", {210, 700, 480, theme::kButtonHeight}, "Continue", P);
    return completed;
}

PopupSetting* BuildSettingsPopup(GameObject* canvas) {
    constexpr float kCardHeight = 1300;
    constexpr float kPrivacyRow = 200;
    // No medium rectangle for this popup, so the card is not told to leave room for one.
    kit::PopupPanel* popup = MakeModal(canvas, "PopupSetting", kCardHeight, false);
    GameObject* card = popup->Card();
    auto* setting = popup->Owner().AddComponent<PopupSetting>();
    MakePopupTitle(card, "Heading", "Settings");
    setting->btnClosed = MakeCloseButton(card);
    const char* names[] = {"Music", "Sound", "Vibration"};
    const char* glyphs[] = {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x94\x8A", "\xF0\x9F\x93\xB3"};
    // The three arrays are matched by index. This one holds the addresses of the component's own
    // handles, so the loop fills its fields directly; a new row needs an entry in each array and a
    // higher loop count.
    engine::Handle<engine::Button>* fields[] = {&setting->btnMussic, &setting->btnSound, &setting->btnHaptic};
    for (int i = 0; i < 3; ++i) {
        // Rows start at 200, 400 and 600. Each is 160 high, which leaves gaps of 40, and the last
        // ends at 760, above the access rows at 800.
        const float top = 200 + static_cast<float>(i) * 200;
        engine::Button* button = MakeSecondaryButton(card, names[i], {60, top, 780, 160}, "");
        // The button's own label would lie across the glyph, name and state that replace it, so it
        // is switched off if the button has one.
        if (GameObject* label = button->Owner().Find("Label")) label->SetActive(false);
        kit::MakeIcon(&button->Owner(), "Glyph", {24, 8, 144, 144}, glyphs[i], theme::kIconGlyph);
        kit::MakeLabel(&button->Owner(), "Name", {180, 0, 400, 160}, names[i], theme::kButtonLabel,
                       P.secondary_text, true);
        // No field keeps this label. Code that changes the state text has to find it by its name
        // under the button.
        kit::MakeLabel(&button->Owner(), "State", {600, 0, 160, 160}, "On", theme::kButtonLabel, P.accent,
                       true);
        *fields[i] = button;
    }
    kit::MakeAccessRows(card, {60, 800, 780, 400}, P, theme::kButtonLabel, P.panel_text);
    // Where the consent service says the player must be able to change their privacy choices, a
    // last row reopens them; the card grows by that row only while it shows.
    Nuvo::GoogleMobileAds::AddPrivacyOptionsButton(card, {60, 1200, 780, 160}, P);
    GameObject* holder = card->Find("PrivacyOptionsChecker");
    if (auto* checker =
            holder ? holder->GetComponent<Nuvo::GoogleMobileAds::ButtonPrivacyOptionChecker>() : nullptr) {
        engine::Handle<GameObject> cardHandle(card);
        // Makes a callback for one fixed card height. The height is copied into it and the card is
        // held by handle, so the callback can outlive this function and does nothing once the card
        // is destroyed.
        auto fit = [cardHandle](float height) {
            return [cardHandle, height] {
                if (GameObject* c = cardHandle.Get())
                    c->Transform().SetSizeDelta({theme::kPopupWidth, height});
            };
        };
        // The privacy row runs from 1200 to 1360, past the normal card's 1300. With the extra 200
        // the card is 1500 high and 140 remains below the row.
        checker->_onButtonStatusOn.push_back(fit(kCardHeight + kPrivacyRow));
        checker->_onButtonStatusOff.push_back(fit(kCardHeight));
        // Called after both callbacks are registered, so that a status reported by this first
        // refresh already sizes the card.
        checker->UpdateStatusButton();
    }
    return setting;
}

// Each of the three places has two looks on the same spot: a question mark, and a group with icon
// and name. The question marks show at first and the groups are hidden; the handler gets both sets
// and can reveal a place by swapping them.
PopupHint* BuildHintPopup(GameObject* canvas) {
    kit::PopupPanel* popup = MakeModal(canvas, "PopupHint", 900, true);
    GameObject* card = popup->Card();
    auto* hint = popup->Owner().AddComponent<PopupHint>();
    hint->btnX = MakeCloseButton(card);
    hint->txtHint = MakePopupTitle(card, "Title", PopupHint::stringNeedHint);
    // Matched by index with the arrays below. Entries 0 and 1 are the two ingredients, entry 2 is
    // the result after the equals sign.
    engine::Handle<ElementIconImage>* icons[] = {&hint->iconsElement, &hint->iconsElement1,
                                                 &hint->IconElementMerge};
    engine::Handle<engine::Text>* names[] = {&hint->txtName1, &hint->txtName2, &hint->txtName3};
    engine::Handle<GameObject>* asks[] = {&hint->IconAsk, &hint->IconAsk1, &hint->IconAsk2};
    engine::Handle<GameObject>* groups[] = {&hint->ShowIcon, &hint->ShowIcon1, &hint->ShowIcon2};
    for (int i = 0; i < 3; ++i) {
        // Places start at 60, 350 and 640. Each is 200 wide, and the 90 left between them is
        // exactly the width of the plus and equals signs.
        const float left = 60 + static_cast<float>(i) * 290;
        engine::Image* well =
            kit::MakePanel(card, "Place" + std::to_string(i), {left, 220, 200, 200}, P.workspace, 100, false);
        well->SetRaycastTarget(false);
        *asks[i] =
            &kit::MakeLabel(&well->Owner(), "Ask", {0, 0, 200, 200}, "?", theme::kTitle, P.accent, true)
                 ->Owner();
        // A child of the card, not of the round well, so the well stays visible whichever look is
        // on. It is 20 wider on each side to give the name room. The icon's centre is at 30 + 90 =
        // 120 in the group, which is left + 100 on the card, the centre of the well.
        GameObject* group = kit::Box(card, "Show" + std::to_string(i), {left - 20, 220, 240, 260});
        *icons[i] = MakeElementIcon(group, "Icon", {30, 10, 180, 180});
        *names[i] = MakeNameCaption(group, "Name", {0, 206, 240, L::kNameTwoLines});
        group->SetActive(false);
        *groups[i] = group;
        // Only the gaps after the first two places hold a sign; nothing follows the result.
        if (i < 2) {
            kit::MakeLabel(card, i == 0 ? "Plus" : "Equals", {left + 200, 220, 90, 200}, i == 0 ? "+" : "=",
                           theme::kTitle, P.panel_text, true);
        }
    }
    hint->btnShowHint =
        kit::MakeButton(card, "ShowHint", {210, 620, 480, theme::kButtonHeight}, "Show me", P);
    hint->btnOkay = kit::MakeButton(card, "Okay", {210, 620, 480, theme::kButtonHeight}, "OK", P);
    // It shares its rectangle with the button above, so one of the two has to be hidden at any
    // time; the card opens with "Show me".
    hint->btnOkay->Owner().SetActive(false);
    return hint;
}

void BuildIdleBubble(GameObject* canvas, GameObject* playRoot, GameObject* hintButton) {
    // The watcher gets its own object on the canvas. If it sat on the bubble, hiding the bubble
    // would switch the watcher off too.
    GameObject* object = GameObject::Create("CheckUserInteraction", canvas);
    auto* check = object->AddComponent<CheckUserInteraction>();
    engine::Image* bubble = kit::MakePanel(playRoot, "ChatBubble", {560, 800, 472, 144}, P.primary);
    // The bubble's own panel becomes the button, so a tap anywhere on it counts.
    auto* button = bubble->Owner().AddComponent<engine::Button>();
    button->SetTargetGraphic(bubble);
    kit::MakeLabel(&bubble->Owner(), "Text", {24, 0, 424, 144}, "Stuck? Try a hint!", theme::kBody,
                   P.primary_text, true);
    bubble->Owner().SetActive(false);
    check->chatBubble = button;
    check->balloonRed = kit::MakeRedBalloon(hintButton);
}

}  // namespace Little::SceneParts
