/*
 * Builds the alchemy scene in code and wires it by writing into the components' public fields. The
 * template functions make objects that the controllers copy later; BuildPlayScreen makes the
 * GameController with its bench, buttons and menu, and BuildLibrary makes the PanelHomeController
 * with its two card lists. BuildAlchemyScene calls them in turn and then links the two controllers
 * to each other and to the popups, which can happen only once both sides exist. Click listeners
 * hold handles instead of raw pointers, so a click on something already destroyed is ignored.
 */
#include "alchemy/AlchemyScene.h"

#include <string>

#include "alchemy/AlchemySceneParts.h"
#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/ElementIconImage.h"
#include "alchemy/EventTrigger.h"
#include "alchemy/GameController.h"
#include "alchemy/LibraryBrowser.h"
#include "alchemy/TreePage.h"
#include "alchemy/TriedMarks.h"
#include "alchemy/WhatIsLeft.h"
#include "alchemy/Hints.h"
#include "alchemy/MyScrollRect.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PlayLayout.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/PlayWidgets.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "alchemy/WorkspaceDots.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "retention/PanelRating.h"
#include "retention/PanelRatingView.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "kit/UiSprites.h"

namespace Little {
namespace {

using engine::GameObject;
using kit::TopRect;
namespace L = layout;

using namespace SceneParts;

// --- Templates -----------------------------------------------------------------------------------

Element* MakeElementTemplate() {
    // The root is as big as the icon and draws it. The name and the touch area are children that
    // reach past it: the name box starts kNameReach to the left and is 2 * kNameReach wider, which
    // keeps it centred under the icon.
    GameObject* object = MakeTemplate("Element", {L::kSlotElement, L::kSlotElement});
    object->SetTag(kTagElementHolder);
    auto* icon = object->AddComponent<ElementIconImage>();
    icon->SetRaycastTarget(true);
    object->AddComponent<engine::CanvasGroup>();
    auto* element = object->AddComponent<Element>();
    element->m_IconImage = icon;
    // Its name shows under it once it is out of the menu (a slot has its own label).
    engine::Text* name = MakeNameCaption(
        object, "Name", {-L::kNameReach, L::kSlotElement, L::kSlotElement + 2 * L::kNameReach, L::kNameTwoLines});
    // The first line sits under the icon; a second one goes below it.
    name->SetAlignment(engine::TextAnchor::UpperCenter);
    name->Owner().SetActive(false);
    element->m_NameText = name;
    // The icon is drawn smaller than a fingertip needs: a clear touch area around it takes the
    // presses, drags and drops and hands them to the element.
    GameObject* touch =
        kit::Box(object, "Touch", {-L::kTouchReach, -L::kTouchReach, theme::kMinTouch, theme::kMinTouch});
    auto* area = touch->AddComponent<engine::Image>();
    // Zero alpha hides the image but it can still be hit. The image is there only for that, so
    // turning its raycast off would shrink the touch area back to the icon.
    area->SetColor({0, 0, 0, 0});
    area->SetRaycastTarget(true);
    element->m_TouchArea = touch;
    return element;
}

// Places the element template, then copies it into the slot. The order matters: the child copied
// here takes its anchors and position from the template, so moving the template afterwards would
// leave this first element out of place.
ElementHolder* MakeSlotTemplate(Element& elementTemplate) {
    GameObject* object = MakeTemplate("Slot", {L::kSlot, L::kSlot});
    kit::MakeSlot(object, "Back", {0, 0, L::kSlot, L::kSlot}, P);
    // The element rests at the top of its slot, its label under it; the copies that refill the
    // slot are made from the template, so the template is placed the same way.
    elementTemplate.Owner().Transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    // The anchor is the middle of the slot's top edge. Going down by half the element's height
    // puts the element's centre there, so its top meets the slot's top.
    elementTemplate.Owner().Transform().SetAnchoredPosition({0, -L::kSlotElement / 2});
    GameObject* element = engine::Instantiate(elementTemplate.Owner(), object);
    // The label may reach past the slot's sides into the gap between columns: a long single word
    // ("Atmosphere") needs more than the slot's width at the smallest size.
    engine::Text* label = MakeNameCaption(
        object, "Label", {-L::kSlotLabelReach, L::kSlotElement, L::kSlot + 2 * L::kSlotLabelReach, L::kSlotLabelHeight});
    auto* holder = object->AddComponent<ElementHolder>();
    holder->m_NameText = label;
    // Two fields with nearly the same name hold different things: m_CurrentElement is the copy
    // already sitting in this slot, CurrentElement is the template that refills are copied from.
    // Swapping them would make the slot treat the shared template as its own element.
    holder->m_CurrentElement = element->GetComponent<Element>();
    holder->CurrentElement = &elementTemplate;
    return holder;
}

GameObject* MakePageTemplate() {
    GameObject* page = MakeTemplate("Page", {L::kMenuPageWidth, L::kMenuHeadroom + 3 * L::kMenuRowHeight});
    auto* grid = page->AddComponent<engine::GridLayoutGroup>();
    // Four columns on a page three rows high give the twelve slots of a menu page; changing one
    // number without the other changes how many slots fit.
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, 4);
    auto* fitter = page->AddComponent<SizeFitter>();
    // The cell size goes to SizeFitter, not to the grid, together with the headroom that the
    // page's height above already includes.
    fitter->_cellSize = {L::kSlot, L::kSlot};
    fitter->_headroom = L::kMenuHeadroom;
    return page;
}

Little::ElementMergeFail* MakeMarkerTemplate() {
    GameObject* object = MakeTemplate("MergeFail", {96, 96});
    auto* icon = object->AddComponent<ElementIconImage>();
    // The marker is only to be looked at; as a raycast target it would take touches meant for the
    // elements under it.
    icon->SetRaycastTarget(false);
    engine::Color faded = engine::Color::White();
    faded.a = 0.85f;
    icon->SetColor(faded);
    auto* marker = object->AddComponent<Little::ElementMergeFail>();
    marker->m_IconImage = icon;
    return marker;
}

GameObject* MakeMergeEffectTemplate() {
    GameObject* object = MakeTemplate("FxMerge", {20, 20});
    auto* burst = object->AddComponent<engine::ParticleBurst>();
    auto& settings = burst->GetSettings();
    settings.count = 28;
    settings.lifetime = 0.7f;
    settings.gravity = -300;
    settings.start_color = P.accent;
    engine::Color end = P.accent;
    // The end colour is the accent with no alpha, so the particles fade out without changing hue.
    end.a = 0;
    settings.end_color = end;
    return object;
}

ItemElement* MakeCardTemplate() {
    GameObject* object = MakeTemplate("Card", {L::kCardWidth, L::kCardHeight});
    engine::Image* back = kit::MakePanel(object, "Back", {0, 0, L::kCardWidth, L::kCardHeight}, P.panel);
    // The whole back panel is a button that shows the element's information. The add and remove
    // buttons are its children, lying on top of it with clicks of their own.
    auto* show = back->Owner().AddComponent<engine::Button>();
    show->SetTargetGraphic(back);
    kit::AddPressFeedback(*show);
    const float iconLeft = (L::kCardWidth - L::kCardIcon) / 2;
    ElementIconImage* icon =
        MakeElementIcon(&back->Owner(), "Icon", {iconLeft, 16, L::kCardIcon, L::kCardIcon});
    engine::Text* name = MakeNameCaption(&back->Owner(), "Name", {4, 148, L::kCardWidth - 8, L::kNameTwoLines});
    // Leaves 12 units free at the left, right and bottom of the card. Add and remove share this
    // one rectangle, so only one of them should be active at a time; the card receives both and
    // neither is switched off here.
    const TopRect buttonRect{12, L::kCardHeight - 12 - theme::kButtonHeight, L::kCardWidth - 24,
                             theme::kButtonHeight};
    engine::Button* add = kit::MakeButton(&back->Owner(), "AddToMenu", buttonRect, "Add", P);
    engine::Button* remove = MakeSecondaryButton(&back->Owner(), "RemoveFromMenu", buttonRect, "Remove");
    // The card is narrow: its button labels are set at caption size so they read whole.
    for (engine::Button* button : {add, remove}) {
        GameObject* label = button->Owner().Find("Label");
        // A button without a "Label" child, or whose label has no text, is passed over and keeps
        // its size.
        if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
            text->SetFontSize(theme::kCaption);
    }
    auto* card = object->AddComponent<ItemElement>();
    card->m_IconImage = icon;
    card->textName = name;
    card->btnClickShowInfomationElement = show;
    card->btnAddElementInMenu = add;
    card->btnRemoveElementInMenu = remove;
    card->BalloonRed = kit::MakeRedBalloon(&back->Owner());
    return card;
}

// --- The play screen -----------------------------------------------------------------------------

SuccessfulMergeElement* BuildLevelBar(GameObject* topBar) {
    engine::Image* panel = kit::MakePanel(topBar, "LevelBar", {276, 24, 528, 180}, P.panel);
    auto* bar = panel->Owner().AddComponent<SuccessfulMergeElement>();
    bar->txtLevel = kit::MakeLabel(&panel->Owner(), "Level", {0, 8, 528, 72}, "Level 1", theme::kHeading,
                                   P.panel_text, true);
    for (int i = 0; i < 3; ++i) {
        // 264 is the middle of the 528 wide bar, so the three sockets are centred at 144, 264 and
        // 384.
        const float cx = 264 + static_cast<float>(i - 1) * 120;
        const TopRect socketRect{cx - L::kSocket / 2, 88, L::kSocket, L::kSocket};
        engine::Color empty = P.background_top;
        engine::Image* socket = kit::MakePanel(&panel->Owner(), "Socket" + std::to_string(i), socketRect,
                                               empty, L::kSocket / 2, false);
        socket->SetRaycastTarget(false);
        engine::Color ring = P.accent;
        ring.a = 0.35f;
        // The offsets are plain numbers: 30 + 24 + 30 is 84, so the dot is centred only in a
        // socket of that size and must be changed along with kSocket. A radius of 12 on a side of
        // 24 makes it round.
        engine::Image* hollow = kit::MakePanel(&socket->Owner(), "Empty", {30, 30, 24, 24}, ring, 12, false);
        hollow->SetRaycastTarget(false);
        ElementIconImage* icon =
            MakeElementIcon(&socket->Owner(), "Icon",
                            {(L::kSocket - L::kSocketIcon) / 2, (L::kSocket - L::kSocketIcon) / 2,
                             L::kSocketIcon, L::kSocketIcon});
        // A socket starts empty: the dot shows and the icon is off. The item below gets both, so
        // it can swap one for the other.
        icon->Owner().SetActive(false);
        auto* item = socket->Owner().AddComponent<ItemElementMerge>();
        item->spriteDefault = &hollow->Owner();
        item->imageIconElement = icon;
        // The ratio of the socket's icon size to the item's own kIconSize, so sizes worked out for
        // the latter can be scaled to fit here. An icon half as large would give 0.5.
        item->iconScale = L::kSocketIcon / ItemElementMerge::kIconSize;
        // Added from left to right, so index 0 in the list is the leftmost socket.
        bar->listItemElementMerges.emplace_back(item);
    }
    return bar;
}

// Uses the same rectangle as the level bar, which is why it starts inactive: with both on, they
// would overlap. From left to right it reads first icon, plus, second icon, equals, result.
HintShowGamePlay* BuildHintStrip(GameObject* topBar) {
    engine::Image* panel = kit::MakePanel(topBar, "HintStrip", {276, 24, 528, 180}, P.panel);
    auto* strip = panel->Owner().AddComponent<HintShowGamePlay>();
    strip->iconsElement = MakeElementIcon(&panel->Owner(), "Icon1", {28, 36, 108, 108});
    kit::MakeLabel(&panel->Owner(), "Plus", {136, 36, 60, 108}, "+", theme::kHeading, P.panel_text, true);
    strip->iconsElement1 = MakeElementIcon(&panel->Owner(), "Icon2", {196, 36, 108, 108});
    kit::MakeLabel(&panel->Owner(), "Equals", {304, 36, 60, 108}, "=", theme::kHeading, P.panel_text, true);
    strip->IconNewElement = MakeElementIcon(&panel->Owner(), "Result", {376, 36, 108, 108});
    panel->Owner().SetActive(false);
    return strip;
}

// Builds the screen from top to bottom and returns the pieces that later steps need: the root, the
// controller, the bench and the hint row. The controller's links to the library and the popups are
// still unset on return; BuildAlchemyScene fills them in.
PlayScreen BuildPlayScreen(GameObject* canvas) {
    PlayScreen screen;
    GameObject* root = kit::Box(canvas, "GamePlay", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    screen.root = root;
    auto* game = root->AddComponent<GameController>();
    screen.controller = game;

    // Top bar: home, the level bar (or the hint strip), settings.
    GameObject* topBar = kit::Box(root, "TopBar", {0, 0, theme::kCanvasWidth, L::kTopBarBottom});
    game->btnHome =
        kit::MakeIconButton(topBar, "Home", {theme::kScreenEdge + 72, 96}, kit::Glyph::Home, P, "Home");
    game->btnSetting =
        kit::MakeIconButton(topBar, "Settings", {theme::kCanvasWidth - theme::kScreenEdge - 72, 96},
                            kit::Glyph::Gear, P, "Settings");
    game->SuccessfulMergeElement = BuildLevelBar(topBar);
    game->hintShowGamePlay = BuildHintStrip(topBar);

    // The workspace: a dotted bench, the container every element taken out of the menu lives in,
    // and the wipe that clears it.
    const TopRect benchRect{theme::kScreenEdge, L::kTopBarBottom + 12, L::kPanelWidth,
                            L::kWorkspaceBottom - L::kTopBarBottom - 24};
    // The rectangle starts 12 below the top bar and, being 24 shorter than the space between, ends
    // 12 above kWorkspaceBottom.
    engine::Image* bench = kit::MakePanel(root, "Workspace", benchRect, P.workspace);
    // The bench and the menu carry the same trigger component; this flag, true here and false on
    // the menu, tells them apart.
    bench->Owner().AddComponent<EventTrigger>()->isWorkShop = true;
    screen.bench = bench;
    GameObject* dots = kit::Box(&bench->Owner(), "Dots", {0, 0, benchRect.w, benchRect.h});
    dots->AddComponent<WorkspaceDots>()->SetColor(P.workspace_dots);
    GameObject* elements = kit::Box(root, "Elements", benchRect);
    // Local positions in the container count from the bench's bottom centre.
    elements->Transform().SetPivot({0.5f, 0});
    // With the pivot at the bottom centre, the position must name that point, or the box would no
    // longer cover the bench. Anchored y is negative downwards: a bench at x 20, y 200, 1000 wide
    // and 800 high gives (520, -1000).
    elements->Transform().SetAnchoredPosition({benchRect.x + benchRect.w / 2, -(benchRect.y + benchRect.h)});
    game->transformParentElementMerge = elements;
    GameObject* wipe = kit::Box(root, "ClearWorkspace", benchRect);
    GameObject* wipeFill = GameObject::Create("Fill", wipe);
    wipeFill->Transform().Stretch();
    auto* fill = wipeFill->AddComponent<engine::Image>();
    engine::Color wipeColor = P.background_top;
    wipeColor.a = 0.92f;
    fill->SetColor(wipeColor);
    // The fill grows from the left edge: 0 covers nothing, 0.5 the left half, 1 the whole bench.
    // It starts at 0 and its parent starts inactive, and the controller is given the parent, so
    // activating that brings the fill along.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(engine::Image::FillOrigin::Left);
    fill->SetFillAmount(0);
    wipeFill->AddComponent<UIBgClearWorkspace>()->imgBgClear = fill;
    wipe->SetActive(false);
    game->BgClearWorkSpace = wipe;

    // Button row: library (with its balloon), clear workspace, the hint.
    const float rowTop =
        L::kWorkspaceBottom + (L::kButtonRowBottom - L::kWorkspaceBottom - theme::kButtonHeight) / 2;
    // The row holds three cells 304 wide at 48, 388 and 728, with gaps of 36 between them;
    // widening one means moving the others.
    engine::Button* library =
        MakeSecondaryButton(root, "Library", {48, rowTop, 304, theme::kButtonHeight}, "Library");
    game->btnMenu = library;
    game->balloonRedBtnMenu = kit::MakeRedBalloon(&library->Owner());
    game->btnClearWorkspace =
        MakeSecondaryButton(root, "Clear", {388, rowTop, 304, theme::kButtonHeight}, "Clear");
    // Two buttons share this slot, a waiting one and a ready one. The waiting one is active at
    // first, so the screen opens with the hint cooling down.
    GameObject* hintSlot = kit::Box(root, "Hint", {728, rowTop, 304, theme::kButtonHeight});
    screen.hintButtonRow = hintSlot;
    engine::Button* waiting =
        MakeSecondaryButton(hintSlot, "HintCooldown", {0, 0, 304, theme::kButtonHeight}, "Hint");
    // It only displays the countdown, so it must not react to taps.
    waiting->SetInteractable(false);
    auto* cooldown = waiting->Owner().AddComponent<ButtonCooldown>();
    // A ring that turns down the seconds at the left, the label beside it.
    if (GameObject* label = waiting->Owner().Find("Label")) label->Transform().SetAnchoredPosition({48, 0});
    GameObject* ring = kit::Box(&waiting->Owner(), "Ring", {28, 24, 96, 96});
    auto* ringImage = ring->AddComponent<engine::Image>();
    ringImage->SetSprite(kit::GetUiSprite(kit::UiSprite::SpinnerRing));
    ringImage->SetColor(P.accent);
    ringImage->SetRaycastTarget(false);
    cooldown->imageCooldown = ringImage;
    cooldown->textCooldown = kit::MakeLabel(&waiting->Owner(), "Seconds", {28, 24, 96, 96}, "8", theme::kBody,
                                            P.secondary_text, true);
    game->BtnHintOn = cooldown;
    engine::Button* ready =
        kit::MakeButton(hintSlot, "HintReady", {0, 0, 304, theme::kButtonHeight}, "Hint", P);
    ready->Owner().SetActive(false);
    // The names can mislead: btnHintOff is the button that can be tapped, while BtnHintOn above is
    // the cooldown. They lie on the same spot, so one has to go off when the other comes on.
    game->btnHintOff = ready;

    // The side menu: pages of twelve slots, the page dots and the counter.
    const float menuTop = L::kButtonRowBottom + 12;
    const TopRect menuRect{theme::kScreenEdge, menuTop, L::kPanelWidth, L::kMenuBottom - menuTop - 12};
    // The menu sits on the bench colour, so its slots (the panel colour) stand out as wells.
    engine::Image* menu = kit::MakePanel(root, "Menu", menuRect, P.workspace);
    menu->Owner().AddComponent<EventTrigger>()->isWorkShop = false;
    // The view begins the headroom higher, so the slots stand where the rows alone would put them.
    GameObject* view = kit::Box(
        &menu->Owner(), "View",
        {theme::kGrid, 8 - L::kMenuHeadroom, L::kMenuPageWidth, L::kMenuHeadroom + 3 * L::kMenuRowHeight});
    // Cuts off whatever lies outside the view, so the pages to the side stay out of sight. The
    // headroom is part of the view, so things that rise above the first row are still drawn.
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<MyScrollRect>();
    scroll->SetAxes(true, false);
    // The snap component added below brings pages to rest; a content still coasting would pull
    // against it.
    scroll->SetInertia(false);
    GameObject* content = GameObject::Create("Content", view);
    // Tied to the view's left edge and stretched over its full height, with the pivot on the left,
    // so widening it for more pages extends it to the right and leaves the first page where it is.
    // It starts one page wide.
    content->Transform().SetAnchors({0, 0}, {0, 1});
    content->Transform().SetPivot({0, 0.5f});
    content->Transform().SetSizeDelta({L::kMenuPageWidth, 0});
    scroll->SetContent(content);
    game->_scrollSnap = view->AddComponent<engine::ScrollSnap>();
    // The view starts at 8 less the headroom and is the headroom plus three rows high, so the
    // headroom cancels out and this is the view's bottom edge. With rows of 200 it would be 608.
    const float footerTop = 8 + 3 * L::kMenuRowHeight;
    game->_toggleGroup = MakeDotRow(&menu->Owner(), "Dots", {(menuRect.w - 432) / 2, footerTop, 432, L::kMenuDotsHeight});
    game->textAcountElemntMenu =
        kit::MakeCaption(&menu->Owner(), "Counter", {menuRect.w - 220, footerTop, 196, L::kMenuDotsHeight},
                         "0/111", P.panel_text);

    // The element template comes first because the slot template both repositions it and copies
    // it.
    Element* elementTemplate = MakeElementTemplate();
    game->elementHolderPrefab = MakeSlotTemplate(*elementTemplate);
    game->_elementPanel = MakePageTemplate();
    game->togglePrefab = MakeDotTemplate("Dot");
    game->ElementMergeFail = MakeMarkerTemplate();
    game->FxMerge = MakeMergeEffectTemplate();
    return screen;
}

// --- The library panel ---------------------------------------------------------------------------

void ShowTab(engine::Button* tab, bool selected) {
    // Callers pass the result of a handle, which is null once the tab is destroyed.
    if (!tab) return;
    if (auto* face = tab->Owner().GetComponent<engine::Image>())
        face->SetColor(selected ? P.primary : P.secondary);
    // The label is looked up by name; if it is missing, only the button's face changes colour.
    GameObject* label = tab->Owner().Find("Label");
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
        text->SetColor(selected ? P.primary_text : P.secondary_text);
}

// The two parts of a card list: `page` is the masked view that is switched on and off, `grid` is
// the object inside it that cards are added to.
struct LibraryPage {
    GameObject* page = nullptr;
    GameObject* grid = nullptr;
};

LibraryPage MakeCardGrid(GameObject* panel, const std::string& name) {
    LibraryPage result;
    // Below the search row and the filter chips.
    GameObject* view = kit::Box(panel, name, {48, 746, 984, 830});
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetAxes(false, true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    GameObject* grid = GameObject::Create("Grid", view);
    grid->Transform().SetAnchors({0, 1}, {1, 1});
    // Anchored along the view's top edge with the pivot at the top, so the grid grows downwards as
    // cards arrive and the first row stays in place.
    grid->Transform().SetPivot({0.5f, 1});
    grid->Transform().SetSizeDelta({0, 0});
    auto* layoutGrid = grid->AddComponent<engine::GridLayoutGroup>();
    layoutGrid->SetCellSize({L::kCardWidth, L::kCardHeight});
    layoutGrid->SetSpacing({16, 24});
    // Four cards, three gaps of 16 and the side padding have to fit in the view's 984 units, since
    // the list scrolls only up and down.
    layoutGrid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, 4);
    // Room for the balloons that stick out of the cards' corners.
    layoutGrid->SetPadding({12, 12, 24, 24});
    // Only the height follows the cards, which gives the scroll view its range; the width stays
    // tied to the view through the anchors.
    grid->AddComponent<engine::ContentSizeFitter>()->SetFit(false, true);
    scroll->SetContent(grid);
    result.page = view;
    result.grid = grid;
    return result;
}

// Builds the library with one list for everything and one for favourites, both filled from the
// same card template. The gameController fields of the home controller and both lists are left for
// the caller to set.
PanelHomeController* BuildLibrary(GameObject* canvas, ItemElement& cardTemplate) {
    GameObject* root = kit::Box(canvas, "PanelHome", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    kit::MakeBackground(root, P);
    auto* home = root->AddComponent<PanelHomeController>();
    kit::MakeLabel(root, "Title", {48, 56, 700, 100}, "Library", theme::kTitle, P.panel_text, true);
    engine::Button* settings = kit::MakeIconButton(
        root, "Settings", {theme::kCanvasWidth - theme::kScreenEdge - 72, 106}, kit::Glyph::Gear, P);

    LibraryPage all = MakeCardGrid(root, "AllPage");
    LibraryPage favourites = MakeCardGrid(root, "FavoritesPage");
    // Matches the tabs made below, where All is built in the primary colours and Favourites in the
    // secondary ones, so the first view is consistent without a call to `select`.
    favourites.page->SetActive(false);

    auto* library = root->AddComponent<PanelLibrary>();
    library->prefabItemElement = &cardTemplate;
    library->transformParent = all.grid;
    library->panelHomeController = home;
    auto* favorite = root->AddComponent<PanelFavorite>();
    favorite->prefabItemElement = &cardTemplate;
    favorite->transformParent = favourites.grid;
    favorite->panelHomeController = home;
    home->panelLibrary = library;
    home->panelFavorite = favorite;
    // Needs both list components, so it comes after they are made and filled in.
    BuildLibraryBrowser(root, library, favorite);

    // Tabs: All and Favourites, each with its counter.
    engine::Button* tabAll = kit::MakeButton(root, "TabAll", {48, 176, 480, theme::kButtonHeight}, "All", P);
    engine::Button* tabFavorites =
        MakeSecondaryButton(root, "TabFavorites", {552, 176, 480, theme::kButtonHeight}, "Favourites");
    library->txtAcountElement = kit::MakeCaption(root, "CountAll", {48, 330, 480, 44}, "0/112", P.panel_text);
    favorite->txtAcountElement =
        kit::MakeCaption(root, "CountFavorites", {552, 330, 480, 44}, "0/112", P.panel_text);
    engine::Handle<GameObject> allPage(all.page);
    engine::Handle<GameObject> favoritesPage(favourites.page);
    engine::Handle<PanelHomeController> homeHandle(home);
    // The tab of the page in view wears the primary colours.
    engine::Handle<engine::Button> allTab(tabAll);
    engine::Handle<engine::Button> favoritesTab(tabFavorites);
    // Sets both pages and both tabs outright instead of toggling them, so tapping the tab that is
    // already open changes nothing here. The handles are captured by value because the listeners
    // run long after this function returns.
    auto select = [allPage, favoritesPage, allTab, favoritesTab](bool favorites) {
        if (GameObject* a = allPage.Get()) a->SetActive(!favorites);
        if (GameObject* f = favoritesPage.Get()) f->SetActive(favorites);
        ShowTab(allTab.Get(), !favorites);
        ShowTab(favoritesTab.Get(), favorites);
    };
    // The controller hears of the change first, then the pages are switched. The switch happens
    // even if the controller is gone.
    tabAll->OnClick().AddListener([select, homeHandle] {
        if (PanelHomeController* h = homeHandle.Get()) h->OnClickBtnPreviousPanel();
        select(false);
    });
    tabFavorites->OnClick().AddListener([select, homeHandle] {
        if (PanelHomeController* h = homeHandle.Get()) h->OnClickBtnNextPanel();
        select(true);
    });

    engine::Button* play = kit::MakeButton(root, "Play", {48, 1596, 984, theme::kButtonHeight}, "Play", P);
    play->OnClick().AddListener([homeHandle] {
        if (PanelHomeController* h = homeHandle.Get()) h->OnClickBtnPlay();
    });
    settings->OnClick().AddListener([homeHandle] {
        if (PanelHomeController* h = homeHandle.Get()) h->OnClickBtnSetting();
    });
    return home;
}

}  // namespace

void BuildAlchemyScene(engine::World& /*world*/) {
    auto* datasObject = GameObject::Create("PrefabDatas");
    auto* datas = datasObject->AddComponent<PrefabDatas>();
    datas->elementDataAll = LoadShippedElementDataAll();

    GameObject* canvas = kit::MakeScreen("AlchemyCanvas");
    kit::MakeBackground(canvas, P);
    // The game: the play screen, the library over it, and the loading cover over both.
    GameObject* gameRoot = kit::Box(canvas, "Game", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    PlayScreen play = BuildPlayScreen(gameRoot);
    GameController* game = play.controller;
    datas->_gamePlay = gameRoot;
    // The game stays off until something activates this root; PrefabDatas and the intro are both
    // given it.
    gameRoot->SetActive(false);

    ItemElement* cardTemplate = MakeCardTemplate();
    PanelHomeController* home = BuildLibrary(gameRoot, *cardTemplate);
    // The links run both ways: the home controller and its two lists point to the game, and the
    // game points back. The two lists were set in BuildLibrary, so they can be reached through
    // `home` here.
    home->gameController = game;
    home->panelLibrary->gameController = game;
    home->panelFavorite->gameController = game;
    game->panelHomeController = home;
    BuildLoadingCover(gameRoot, home);
    datas->_history = BuildIntro(canvas, gameRoot);

    game->popupNewElement = BuildNewElementPopup(canvas);
    home->popupInfomationElement = BuildInformationPopup(canvas);
    // Dereferences the popup that was stored just above, so it has to follow that assignment.
    BuildInformationExtras(*home->popupInfomationElement.Get());
    // Both mark components sit on the controller's own object and are told of it through their
    // `game` field.
    game->Owner().AddComponent<FinishedMarks>()->game = game;
    game->Owner().AddComponent<TriedMarks>()->game = game;
    PopoupCompleted* completed = BuildCompletedPopup(canvas);
    game->popoupCompleted = completed;
    completed->_panelRating = AddPanelRating(canvas, P);
    PopupSetting* setting = BuildSettingsPopup(canvas);
    home->popupSetting = setting;
    engine::Handle<PopupSetting> settingHandle(setting);
    // Opens the settings from the play screen; the library's gear goes through the home controller
    // instead, which was given this same popup. EvenBtnSetting is called before the popup is
    // opened.
    game->btnSetting->OnClick().AddListener([settingHandle] {
        if (PopupSetting* s = settingHandle.Get()) {
            s->EvenBtnSetting();
            OpenPopup(s->Owner());
        }
    });

    game->popupHint = BuildHintPopup(canvas);
    BuildIdleBubble(canvas, play.root, play.hintButtonRow);
    // Dereferences the bench without a check, so BuildPlayScreen must have set it. The idle bubble
    // above likewise relies on the root and hint row it returned.
    BuildTutorial(play, *play.bench);
}

}  // namespace Little
