#include "alchemy/AlchemyScene.h"

#include <string>

#include "alchemy/Element.h"
#include "alchemy/ElementHolder.h"
#include "alchemy/ElementIconImage.h"
#include "alchemy/EventTrigger.h"
#include "alchemy/GameController.h"
#include "alchemy/Hints.h"
#include "alchemy/Tutorial.h"
#include "alchemy/MyScrollRect.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PlayLayout.h"
#include "alchemy/Tutorial.h"
#include "alchemy/Popups.h"
#include "alchemy/PrefabDatas.h"
#include "alchemy/SmallWidgets.h"
#include "alchemy/SuccessfulMergeElement.h"
#include "alchemy/WorkspaceDots.h"
#include "ads/ButtonPrivacyOption.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "retention/PanelRating.h"
#include "retention/PanelRatingView.h"
#include "shell/Theme.h"
#include "shell/kit/LookKit.h"
#include "shell/kit/PopupPanel.h"
#include "shell/kit/UiSprites.h"

namespace Little {
namespace {

using engine::GameObject;
using kit::TopRect;
namespace L = layout;

const theme::Palette& P = theme::kAlchemy;

// An element icon graphic centred in `rect` (top-left space of `parent`).
ElementIconImage* MakeElementIcon(GameObject* parent, const std::string& name, TopRect rect, bool hits = false) {
    GameObject* object = kit::Box(parent, name, rect);
    auto* icon = object->AddComponent<ElementIconImage>();
    icon->SetRaycastTarget(hits);
    return icon;
}

// A root template (never wakes or draws) of the given size.
GameObject* MakeTemplate(const std::string& name, engine::Vec2 size) {
    GameObject* object = GameObject::CreateTemplate(name);
    object->Transform().SetSizeDelta(size);
    return object;
}

// A page dot: a small disc that shows the accent dot, 1.4 times larger, while it is on.
engine::Toggle* MakeDotTemplate(const std::string& name) {
    GameObject* object = MakeTemplate(name, {theme::kPageDot, theme::kPageDot});
    engine::Color off = P.panel_text;
    off.a = 0.35f;
    engine::Image* disc = kit::MakePanel(object, "Disc", {0, 0, theme::kPageDot, theme::kPageDot}, off,
                                         theme::kPageDot / 2, false);
    disc->SetRaycastTarget(false);
    const float on = theme::kPageDot * theme::kPageDotSelectedScale;
    const float inset = (theme::kPageDot - on) / 2;
    engine::Image* check = kit::MakePanel(object, "On", {inset, inset, on, on}, P.accent, on / 2, false);
    check->SetRaycastTarget(false);
    auto* toggle = object->AddComponent<engine::Toggle>();
    toggle->SetCheckGraphic(check);
    toggle->SetInteractable(false);
    return toggle;
}

// A row the dots line up in, centred.
engine::ToggleGroup* MakeDotRow(GameObject* parent, const std::string& name, TopRect rect) {
    GameObject* row = kit::Box(parent, name, rect);
    auto* grid = row->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({theme::kPageDot, theme::kPageDot});
    grid->SetSpacing({theme::kPageDotGap, 0});
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedRowCount, 1);
    grid->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    return row->AddComponent<engine::ToggleGroup>();
}

engine::Button* MakeSecondaryButton(GameObject* parent, const std::string& name, TopRect rect, const std::string& label) {
    return kit::MakeButton(parent, name, rect, label, P, kit::ButtonStyle::Secondary);
}

// A popup card; its close button, where it has one, is our own (the popup's handler decides what
// closing does). `modalAds`: the medium rectangle shows while it is open.
kit::PopupPanel* MakeModal(GameObject* canvas, const std::string& name, float height, bool modalAds) {
    kit::PopupPanel* popup = kit::MakePopup(canvas, name, height, P, false);
    if (modalAds) popup->Owner().AddComponent<ModalAds>();
    return popup;
}

engine::Button* MakeCloseButton(GameObject* card) {
    const float size = theme::kPopupCloseButton;
    const float width = card->Transform().Size().x;
    return kit::MakeIconButton(card, "Close", {width - size / 2 - theme::kInsideCard, size / 2 + theme::kInsideCard},
                               kit::Glyph::Close, P);
}

// --- Templates -----------------------------------------------------------------------------------

Element* MakeElementTemplate() {
    GameObject* object = MakeTemplate("Element", {L::kSlotElement, L::kSlotElement});
    object->SetTag(kTagElementHolder);
    auto* icon = object->AddComponent<ElementIconImage>();
    icon->SetRaycastTarget(true);
    object->AddComponent<engine::CanvasGroup>();
    auto* element = object->AddComponent<Element>();
    element->m_IconImage = icon;
    // Its name shows under it once it is out of the menu (a slot has its own label).
    engine::Text* name = kit::MakeCaption(object, "Name", {-30, L::kSlotElement, L::kSlotElement + 60, 44}, "",
                                          P.panel_text);
    name->Owner().SetActive(false);
    element->m_NameText = name;
    // The icon is drawn smaller than a fingertip needs: a clear touch area around it takes the
    // presses, drags and drops and hands them to the element.
    const float pad = (theme::kMinTouch - L::kSlotElement) / 2;
    GameObject* touch = kit::Box(object, "Touch", {-pad, -pad, theme::kMinTouch, theme::kMinTouch});
    auto* area = touch->AddComponent<engine::Image>();
    area->SetColor({0, 0, 0, 0});
    area->SetRaycastTarget(true);
    return element;
}

ElementHolder* MakeSlotTemplate(Element& elementTemplate) {
    GameObject* object = MakeTemplate("Slot", {L::kSlot, L::kSlot});
    kit::MakeSlot(object, "Back", {0, 0, L::kSlot, L::kSlot}, P);
    GameObject* element = engine::Instantiate(elementTemplate.Owner(), object);
    element->Transform().SetAnchors({0.5f, 1}, {0.5f, 1});
    element->Transform().SetAnchoredPosition({0, -(10 + L::kSlotElement / 2)});
    engine::Text* label = kit::MakeCaption(object, "Label", {8, L::kSlot - L::kSlotLabelHeight - 4, L::kSlot - 16,
                                                             L::kSlotLabelHeight}, "", P.panel_text);
    auto* holder = object->AddComponent<ElementHolder>();
    holder->m_NameText = label;
    holder->m_CurrentElement = element->GetComponent<Element>();
    holder->CurrentElement = &elementTemplate;
    return holder;
}

GameObject* MakePageTemplate() {
    GameObject* page = MakeTemplate("Page", {1008, 3 * L::kMenuRowHeight});
    auto* grid = page->AddComponent<engine::GridLayoutGroup>();
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, 4);
    auto* fitter = page->AddComponent<SizeFitter>();
    fitter->_cellSize = {L::kSlot, L::kSlot};
    return page;
}

Little::ElementMergeFail* MakeMarkerTemplate() {
    GameObject* object = MakeTemplate("MergeFail", {96, 96});
    auto* icon = object->AddComponent<ElementIconImage>();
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
    end.a = 0;
    settings.end_color = end;
    return object;
}

PrefabNotication* MakeToastTemplate() {
    GameObject* object = MakeTemplate("Toast", {840, 120});
    kit::MakePanel(object, "Pill", {0, 0, 840, 120}, theme::kToastBackground, 60, false)->SetRaycastTarget(false);
    engine::Text* text = kit::MakeLabel(object, "Text", {36, 0, 768, 120}, "", theme::kBody, theme::kToastText, true);
    auto* toast = object->AddComponent<PrefabNotication>();
    toast->txtNotication = text;
    return toast;
}

ItemElement* MakeCardTemplate() {
    GameObject* object = MakeTemplate("Card", {L::kCardWidth, L::kCardHeight});
    engine::Image* back = kit::MakePanel(object, "Back", {0, 0, L::kCardWidth, L::kCardHeight}, P.panel);
    auto* show = back->Owner().AddComponent<engine::Button>();
    show->SetTargetGraphic(back);
    kit::AddPressFeedback(*show);
    const float iconLeft = (L::kCardWidth - L::kCardIcon) / 2;
    ElementIconImage* icon = MakeElementIcon(&back->Owner(), "Icon", {iconLeft, 20, L::kCardIcon, L::kCardIcon});
    engine::Text* name = kit::MakeCaption(&back->Owner(), "Name", {12, 156, L::kCardWidth - 24, 44}, "", P.panel_text);
    const TopRect buttonRect{12, L::kCardHeight - 12 - theme::kButtonHeight, L::kCardWidth - 24, theme::kButtonHeight};
    engine::Button* add = kit::MakeButton(&back->Owner(), "AddToMenu", buttonRect, "Add", P);
    engine::Button* remove = MakeSecondaryButton(&back->Owner(), "RemoveFromMenu", buttonRect, "Remove");
    // The card is narrow: its button labels are set at caption size so they read whole.
    for (engine::Button* button : {add, remove}) {
        GameObject* label = button->Owner().Find("Label");
        if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) text->SetFontSize(theme::kCaption);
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

struct PlayScreen {
    GameController* controller = nullptr;
    GameObject* root = nullptr;
    GameObject* hintButtonRow = nullptr;
    engine::Image* bench = nullptr;
};

SuccessfulMergeElement* BuildLevelBar(GameObject* topBar) {
    engine::Image* panel = kit::MakePanel(topBar, "LevelBar", {276, 24, 528, 180}, P.panel);
    auto* bar = panel->Owner().AddComponent<SuccessfulMergeElement>();
    bar->txtLevel = kit::MakeLabel(&panel->Owner(), "Level", {0, 8, 528, 72}, "Level 1", theme::kHeading, P.panel_text, true);
    for (int i = 0; i < 3; ++i) {
        const float cx = 264 + static_cast<float>(i - 1) * 120;
        const TopRect socketRect{cx - L::kSocket / 2, 88, L::kSocket, L::kSocket};
        engine::Color empty = P.background_top;
        engine::Image* socket = kit::MakePanel(&panel->Owner(), "Socket" + std::to_string(i), socketRect, empty,
                                               L::kSocket / 2, false);
        socket->SetRaycastTarget(false);
        engine::Color ring = P.accent;
        ring.a = 0.35f;
        engine::Image* hollow = kit::MakePanel(&socket->Owner(), "Empty", {30, 30, 24, 24}, ring, 12, false);
        hollow->SetRaycastTarget(false);
        ElementIconImage* icon = MakeElementIcon(&socket->Owner(), "Icon",
                                                 {(L::kSocket - L::kSocketIcon) / 2, (L::kSocket - L::kSocketIcon) / 2,
                                                  L::kSocketIcon, L::kSocketIcon});
        icon->Owner().SetActive(false);
        auto* item = socket->Owner().AddComponent<ItemElementMerge>();
        item->spriteDefault = &hollow->Owner();
        item->imageIconElement = icon;
        item->iconScale = L::kSocketIcon / ItemElementMerge::kIconSize;
        bar->listItemElementMerges.emplace_back(item);
    }
    return bar;
}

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

PlayScreen BuildPlayScreen(GameObject* canvas) {
    PlayScreen screen;
    GameObject* root = kit::Box(canvas, "GamePlay", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    screen.root = root;
    auto* game = root->AddComponent<GameController>();
    screen.controller = game;

    // Top bar: home, the level bar (or the hint strip), settings.
    GameObject* topBar = kit::Box(root, "TopBar", {0, 0, theme::kCanvasWidth, L::kTopBarBottom});
    game->btnHome = kit::MakeIconButton(topBar, "Home", {theme::kScreenEdge + 72, 96}, kit::Glyph::Home, P, "Home");
    game->btnSetting =
        kit::MakeIconButton(topBar, "Settings", {theme::kCanvasWidth - theme::kScreenEdge - 72, 96}, kit::Glyph::Gear, P,
                            "Settings");
    game->SuccessfulMergeElement = BuildLevelBar(topBar);
    game->hintShowGamePlay = BuildHintStrip(topBar);

    // The workspace: a dotted bench, the container every element taken out of the menu lives in,
    // and the wipe that clears it.
    const TopRect benchRect{24, L::kTopBarBottom + 12, 1032, L::kWorkspaceBottom - L::kTopBarBottom - 24};
    engine::Image* bench = kit::MakePanel(root, "Workspace", benchRect, P.workspace);
    bench->Owner().AddComponent<EventTrigger>()->isWorkShop = true;
    screen.bench = bench;
    GameObject* dots = kit::Box(&bench->Owner(), "Dots", {0, 0, benchRect.w, benchRect.h});
    dots->AddComponent<WorkspaceDots>()->SetColor(P.workspace_dots);
    GameObject* elements = kit::Box(root, "Elements", benchRect);
    // Local positions in the container count from the bench's bottom centre.
    elements->Transform().SetPivot({0.5f, 0});
    elements->Transform().SetAnchoredPosition({benchRect.x + benchRect.w / 2, -(benchRect.y + benchRect.h)});
    game->transformParentElementMerge = elements;
    GameObject* wipe = kit::Box(root, "ClearWorkspace", benchRect);
    GameObject* wipeFill = GameObject::Create("Fill", wipe);
    wipeFill->Transform().Stretch();
    auto* fill = wipeFill->AddComponent<engine::Image>();
    engine::Color wipeColor = P.background_top;
    wipeColor.a = 0.92f;
    fill->SetColor(wipeColor);
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(engine::Image::FillOrigin::Left);
    fill->SetFillAmount(0);
    wipeFill->AddComponent<UIBgClearWorkspace>()->imgBgClear = fill;
    wipe->SetActive(false);
    game->BgClearWorkSpace = wipe;

    // Button row: library (with its balloon), clear workspace, the hint.
    const float rowTop = L::kWorkspaceBottom + (L::kButtonRowBottom - L::kWorkspaceBottom - theme::kButtonHeight) / 2;
    engine::Button* library = MakeSecondaryButton(root, "Library", {48, rowTop, 304, theme::kButtonHeight}, "Library");
    game->btnMenu = library;
    game->balloonRedBtnMenu = kit::MakeRedBalloon(&library->Owner());
    game->btnClearWorkspace = MakeSecondaryButton(root, "Clear", {388, rowTop, 304, theme::kButtonHeight}, "Clear");
    GameObject* hintSlot = kit::Box(root, "Hint", {728, rowTop, 304, theme::kButtonHeight});
    screen.hintButtonRow = hintSlot;
    engine::Button* waiting = MakeSecondaryButton(hintSlot, "HintCooldown", {0, 0, 304, theme::kButtonHeight}, "Hint");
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
    cooldown->textCooldown =
        kit::MakeLabel(&waiting->Owner(), "Seconds", {28, 24, 96, 96}, "8", theme::kBody, P.secondary_text, true);
    game->BtnHintOn = cooldown;
    engine::Button* ready = kit::MakeButton(hintSlot, "HintReady", {0, 0, 304, theme::kButtonHeight}, "Hint", P);
    ready->Owner().SetActive(false);
    game->btnHintOff = ready;

    // The side menu: pages of twelve slots, the page dots and the counter.
    const float menuTop = L::kButtonRowBottom + 12;
    const TopRect menuRect{24, menuTop, 1032, L::kMenuBottom - menuTop - 12};
    // The menu sits on the bench colour, so its slots (the panel colour) stand out as wells.
    engine::Image* menu = kit::MakePanel(root, "Menu", menuRect, P.workspace);
    menu->Owner().AddComponent<EventTrigger>()->isWorkShop = false;
    GameObject* view = kit::Box(&menu->Owner(), "View", {12, 8, 1008, 3 * L::kMenuRowHeight});
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<MyScrollRect>();
    scroll->SetAxes(true, false);
    scroll->SetInertia(false);
    GameObject* content = GameObject::Create("Content", view);
    content->Transform().SetAnchors({0, 0}, {0, 1});
    content->Transform().SetPivot({0, 0.5f});
    content->Transform().SetSizeDelta({1008, 0});
    scroll->SetContent(content);
    game->_scrollSnap = view->AddComponent<engine::ScrollSnap>();
    const float footerTop = 8 + 3 * L::kMenuRowHeight;
    game->_toggleGroup = MakeDotRow(&menu->Owner(), "Dots", {300, footerTop, 432, L::kMenuDotsHeight});
    game->textAcountElemntMenu = kit::MakeCaption(&menu->Owner(), "Counter",
                                                  {menuRect.w - 220, footerTop, 196, L::kMenuDotsHeight}, "0/111",
                                                  P.panel_text);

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
    if (!tab) return;
    if (auto* face = tab->Owner().GetComponent<engine::Image>()) face->SetColor(selected ? P.primary : P.secondary);
    GameObject* label = tab->Owner().Find("Label");
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr)
        text->SetColor(selected ? P.primary_text : P.secondary_text);
}

struct LibraryPage {
    GameObject* page = nullptr;
    GameObject* grid = nullptr;
};

LibraryPage MakeCardGrid(GameObject* panel, const std::string& name) {
    LibraryPage result;
    GameObject* view = kit::Box(panel, name, {48, 384, 984, 1192});
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetAxes(false, true);
    scroll->SetMovementType(engine::ScrollRect::MovementType::Clamped);
    GameObject* grid = GameObject::Create("Grid", view);
    grid->Transform().SetAnchors({0, 1}, {1, 1});
    grid->Transform().SetPivot({0.5f, 1});
    grid->Transform().SetSizeDelta({0, 0});
    auto* layoutGrid = grid->AddComponent<engine::GridLayoutGroup>();
    layoutGrid->SetCellSize({L::kCardWidth, L::kCardHeight});
    layoutGrid->SetSpacing({16, 24});
    layoutGrid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, 4);
    // Room for the balloons that stick out of the cards' corners.
    layoutGrid->SetPadding({12, 12, 24, 24});
    grid->AddComponent<engine::ContentSizeFitter>()->SetFit(false, true);
    scroll->SetContent(grid);
    result.page = view;
    result.grid = grid;
    return result;
}

PanelHomeController* BuildLibrary(GameObject* canvas, ItemElement& cardTemplate) {
    GameObject* root = kit::Box(canvas, "PanelHome", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    kit::MakeBackground(root, P);
    auto* home = root->AddComponent<PanelHomeController>();
    kit::MakeLabel(root, "Title", {48, 56, 700, 100}, "Library", theme::kTitle, P.panel_text, true);
    engine::Button* settings = kit::MakeIconButton(root, "Settings", {theme::kCanvasWidth - theme::kScreenEdge - 72, 106},
                                                   kit::Glyph::Gear, P);

    LibraryPage all = MakeCardGrid(root, "AllPage");
    LibraryPage favourites = MakeCardGrid(root, "FavoritesPage");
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

    // Tabs: All and Favourites, each with its counter.
    engine::Button* tabAll = kit::MakeButton(root, "TabAll", {48, 176, 480, theme::kButtonHeight}, "All", P);
    engine::Button* tabFavorites =
        MakeSecondaryButton(root, "TabFavorites", {552, 176, 480, theme::kButtonHeight}, "Favourites");
    library->txtAcountElement = kit::MakeCaption(root, "CountAll", {48, 330, 480, 44}, "0/112", P.panel_text);
    favorite->txtAcountElement = kit::MakeCaption(root, "CountFavorites", {552, 330, 480, 44}, "0/112", P.panel_text);
    engine::Handle<GameObject> allPage(all.page);
    engine::Handle<GameObject> favoritesPage(favourites.page);
    engine::Handle<PanelHomeController> homeHandle(home);
    // The tab of the page in view wears the primary colours.
    engine::Handle<engine::Button> allTab(tabAll);
    engine::Handle<engine::Button> favoritesTab(tabFavorites);
    auto select = [allPage, favoritesPage, allTab, favoritesTab](bool favorites) {
        if (GameObject* a = allPage.Get()) a->SetActive(!favorites);
        if (GameObject* f = favoritesPage.Get()) f->SetActive(favorites);
        ShowTab(allTab.Get(), !favorites);
        ShowTab(favoritesTab.Get(), favorites);
    };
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

// --- Popups --------------------------------------------------------------------------------------

PopupNewElement* BuildNewElementPopup(GameObject* canvas) {
    kit::PopupPanel* popup = MakeModal(canvas, "PopupNewElement", 1000, true);
    GameObject* card = popup->Card();
    auto* component = popup->Owner().AddComponent<PopupNewElement>();
    kit::MakeLabel(card, "Heading", {48, 48, 804, 80}, "New discovery!", theme::kHeading, P.panel_text, true);
    const float iconLeft = (theme::kPopupWidth - L::kNewElementIcon) / 2;
    GameObject* iconHome = kit::Box(card, "IconHome", {iconLeft, 140, L::kNewElementIcon, L::kNewElementIcon});
    component->transformParentIcon = iconHome;
    component->iconNewElement = MakeElementIcon(iconHome, "Icon", {0, 0, L::kNewElementIcon, L::kNewElementIcon});
    component->textNameNewElement =
        kit::MakeLabel(card, "Name", {48, 456, 804, 100}, "", theme::kTitle, P.panel_text, true);
    component->iconReclipId1 = MakeElementIcon(card, "Ingredient1", {210, 580, 160, 160});
    kit::MakeLabel(card, "Plus", {370, 580, 160, 160}, "+", theme::kTitle, P.panel_text, true);
    component->iconReclipId2 = MakeElementIcon(card, "Ingredient2", {530, 580, 160, 160});
    component->btnOkay = kit::MakeButton(card, "Okay", {210, 800, 480, theme::kButtonHeight}, "OK", P);
    return component;
}

PopupInfomationElement* BuildInformationPopup(GameObject* canvas) {
    kit::PopupPanel* popup = MakeModal(canvas, "PopupInfomationElement", 1240, true);
    GameObject* card = popup->Card();
    auto* info = popup->Owner().AddComponent<PopupInfomationElement>();
    info->btnBack = MakeCloseButton(card);
    const float iconLeft = (theme::kPopupWidth - L::kPopupBigIcon) / 2;
    info->imageIcon = MakeElementIcon(card, "Icon", {iconLeft, 72, L::kPopupBigIcon, L::kPopupBigIcon});
    info->txtNameElement = kit::MakeLabel(card, "Name", {48, 444, 804, 96}, "", theme::kTitle, P.panel_text, true);
    info->txtRecipes = kit::MakeCaption(card, "RecipesTitle", {48, 548, 804, 44}, "", P.panel_text);

    // Recipe pages: one per found recipe, "a + b", with dots and arrows when there are several.
    GameObject* view = kit::Box(card, "Recipes", {0, 600, theme::kPopupWidth, 260});
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetAxes(true, false);
    scroll->SetInertia(false);
    GameObject* content = GameObject::Create("Content", view);
    content->Transform().SetAnchors({0, 0}, {0, 1});
    content->Transform().SetPivot({0, 0.5f});
    content->Transform().SetSizeDelta({theme::kPopupWidth, 0});
    scroll->SetContent(content);
    info->scrollSnap = view->AddComponent<engine::ScrollSnap>();
    GameObject* page = MakeTemplate("RecipePage", {theme::kPopupWidth, 260});
    GameObject* pageBody = kit::Box(page, "Body", {0, 0, theme::kPopupWidth, 260});
    auto* item = pageBody->AddComponent<ItemRicpe>();
    item->imageIcon1 = MakeElementIcon(pageBody, "Icon1", {170, 10, L::kRecipeIcon, L::kRecipeIcon});
    item->txtName1 = kit::MakeCaption(pageBody, "Name1", {120, 170, 250, 44}, "", P.panel_text);
    kit::MakeLabel(pageBody, "Plus", {370, 10, 160, L::kRecipeIcon}, "+", theme::kTitle, P.panel_text, true);
    item->imageIcon2 = MakeElementIcon(pageBody, "Icon2", {580, 10, L::kRecipeIcon, L::kRecipeIcon});
    item->txtName2 = kit::MakeCaption(pageBody, "Name2", {530, 170, 250, 44}, "", P.panel_text);
    info->_ricpePrefab = page;
    info->_togglePrefab = MakeDotTemplate("RecipeDot");

    GameObject* controls = kit::Box(card, "Paging", {0, 860, theme::kPopupWidth, 144});
    info->uiScrollView = controls;
    engine::Button* previous = MakeSecondaryButton(controls, "Previous", {48, 0, 200, theme::kButtonHeight}, "<");
    engine::Button* next = MakeSecondaryButton(controls, "Next", {652, 0, 200, theme::kButtonHeight}, ">");
    info->_toggleGroup = MakeDotRow(controls, "Dots", {248, 52, 404, 40});
    engine::Handle<PopupInfomationElement> self(info);
    previous->OnClick().AddListener([self] {
        PopupInfomationElement* p = self.Get();
        if (!p) return;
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
    completed->txtLevel = kit::MakeLabel(card, "Level", {48, 170, 804, 80}, "Level 1", theme::kHeading, P.accent, true);
    completed->iconsElement = MakeElementIcon(card, "Icon0", {96, 300, 200, 200});
    completed->iconsElement1 = MakeElementIcon(card, "Icon1", {350, 300, 200, 200});
    completed->iconsElement2 = MakeElementIcon(card, "Icon2", {604, 300, 200, 200});
    kit::MakeLabel(card, "Line", {48, 540, 804, 120}, "Three new finds. Keep mixing!", theme::kBody, P.panel_text);
    completed->btnContinue = kit::MakeButton(card, "Continue", {210, 700, 480, theme::kButtonHeight}, "Continue", P);
    return completed;
}

PopupSetting* BuildSettingsPopup(GameObject* canvas) {
    constexpr float kCardHeight = 900;
    constexpr float kPrivacyRow = 200;
    kit::PopupPanel* popup = MakeModal(canvas, "PopupSetting", kCardHeight, false);
    GameObject* card = popup->Card();
    auto* setting = popup->Owner().AddComponent<PopupSetting>();
    kit::MakeLabel(card, "Heading", {48, 48, 700, 100}, "Settings", theme::kTitle, P.panel_text, true);
    setting->btnClosed = MakeCloseButton(card);
    const char* names[] = {"Music", "Sound", "Vibration"};
    const char* glyphs[] = {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x94\x8A", "\xF0\x9F\x93\xB3"};
    engine::Handle<engine::Button>* fields[] = {&setting->btnMussic, &setting->btnSound, &setting->btnHaptic};
    for (int i = 0; i < 3; ++i) {
        const float top = 200 + static_cast<float>(i) * 200;
        engine::Button* button = MakeSecondaryButton(card, names[i], {60, top, 780, 160}, "");
        if (GameObject* label = button->Owner().Find("Label")) label->SetActive(false);
        kit::MakeIcon(&button->Owner(), "Glyph", {24, 8, 144, 144}, glyphs[i], theme::kIconGlyph);
        kit::MakeLabel(&button->Owner(), "Name", {180, 0, 400, 160}, names[i], theme::kButtonLabel,
                       P.secondary_text, true);
        kit::MakeLabel(&button->Owner(), "State", {600, 0, 160, 160}, "On", theme::kButtonLabel, P.accent, true);
        *fields[i] = button;
    }
    // Where the consent service says the player must be able to change their privacy choices, a
    // fourth row reopens them; the card grows by that row only while it shows.
    Nuvo::GoogleMobileAds::AddPrivacyOptionsButton(card, {60, 800, 780, 160}, P);
    GameObject* holder = card->Find("PrivacyOptionsChecker");
    if (auto* checker = holder ? holder->GetComponent<Nuvo::GoogleMobileAds::ButtonPrivacyOptionChecker>() : nullptr) {
        engine::Handle<GameObject> cardHandle(card);
        auto fit = [cardHandle](float height) {
            return [cardHandle, height] {
                if (GameObject* c = cardHandle.Get()) c->Transform().SetSizeDelta({theme::kPopupWidth, height});
            };
        };
        checker->_onButtonStatusOn.push_back(fit(kCardHeight + kPrivacyRow));
        checker->_onButtonStatusOff.push_back(fit(kCardHeight));
        checker->UpdateStatusButton();
    }
    return setting;
}

PopupHint* BuildHintPopup(GameObject* canvas) {
    kit::PopupPanel* popup = MakeModal(canvas, "PopupHint", 900, true);
    GameObject* card = popup->Card();
    auto* hint = popup->Owner().AddComponent<PopupHint>();
    hint->btnX = MakeCloseButton(card);
    hint->txtHint = kit::MakeLabel(card, "Title", {48, 56, 700, 100}, PopupHint::stringNeedHint, theme::kTitle,
                                   P.panel_text, true);
    engine::Handle<ElementIconImage>* icons[] = {&hint->iconsElement, &hint->iconsElement1, &hint->IconElementMerge};
    engine::Handle<engine::Text>* names[] = {&hint->txtName1, &hint->txtName2, &hint->txtName3};
    engine::Handle<GameObject>* asks[] = {&hint->IconAsk, &hint->IconAsk1, &hint->IconAsk2};
    engine::Handle<GameObject>* groups[] = {&hint->ShowIcon, &hint->ShowIcon1, &hint->ShowIcon2};
    for (int i = 0; i < 3; ++i) {
        const float left = 60 + static_cast<float>(i) * 290;
        engine::Image* well = kit::MakePanel(card, "Place" + std::to_string(i), {left, 220, 200, 200}, P.workspace, 100,
                                             false);
        well->SetRaycastTarget(false);
        *asks[i] = &kit::MakeLabel(&well->Owner(), "Ask", {0, 0, 200, 200}, "?", theme::kTitle, P.accent, true)->Owner();
        GameObject* group = kit::Box(card, "Show" + std::to_string(i), {left - 20, 220, 240, 260});
        *icons[i] = MakeElementIcon(group, "Icon", {30, 10, 180, 180});
        *names[i] = kit::MakeCaption(group, "Name", {0, 210, 240, 44}, "", P.panel_text);
        group->SetActive(false);
        *groups[i] = group;
        if (i < 2) {
            kit::MakeLabel(card, i == 0 ? "Plus" : "Equals", {left + 200, 220, 90, 200}, i == 0 ? "+" : "=",
                           theme::kTitle, P.panel_text, true);
        }
    }
    hint->btnShowHint = kit::MakeButton(card, "ShowHint", {210, 620, 480, theme::kButtonHeight}, "Show me", P);
    hint->btnOkay = kit::MakeButton(card, "Okay", {210, 620, 480, theme::kButtonHeight}, "OK", P);
    hint->btnOkay->Owner().SetActive(false);
    return hint;
}

void BuildIdleBubble(GameObject* canvas, GameObject* playRoot, GameObject* hintButton) {
    GameObject* object = GameObject::Create("CheckUserInteraction", canvas);
    auto* check = object->AddComponent<CheckUserInteraction>();
    engine::Image* bubble = kit::MakePanel(playRoot, "ChatBubble", {560, 800, 472, 144}, P.primary);
    auto* button = bubble->Owner().AddComponent<engine::Button>();
    button->SetTargetGraphic(bubble);
    kit::MakeLabel(&bubble->Owner(), "Text", {24, 0, 424, 144}, "Stuck? Try a hint!", theme::kBody, P.primary_text, true);
    bubble->Owner().SetActive(false);
    check->chatBubble = button;
    check->balloonRed = kit::MakeRedBalloon(hintButton);
}

// --- Tutorial, intro and loading cover ------------------------------------------------------------

constexpr const char* kGodFaces[] = {"\xF0\x9F\xA7\x99", "\xF0\x9F\x98\x87", "\xF0\x9F\xA4\x93",
                                     "\xF0\x9F\x98\x89", "\xF0\x9F\x98\xAE", "\xF0\x9F\xA4\xA9"};

// A soft outline that marks what the hole shows.
GameObject* MakeTargetArea(GameObject* parent, const std::string& name) {
    GameObject* area = GameObject::Create(name, parent);
    area->Transform().Stretch();
    engine::Color glow = P.accent;
    glow.a = 0.22f;
    engine::Image* image = kit::MakePanel(area, "Glow", {0, 0, 10, 10}, glow, 28, false);
    image->Owner().Transform().Stretch();
    image->Owner().Transform().SetSizeDelta({16, 16});
    image->SetRaycastTarget(false);
    return area;
}

void BuildTutorial(PlayScreen& play, engine::Image& bench) {
    GameController* game = play.controller;
    GameObject* layer = GameObject::Create("Tutorial", play.root);
    layer->Transform().Stretch();

    // The mask over everything but the hole, and the three areas the hole moves between.
    GameObject* controllerObject = GameObject::Create("GuideMaskController", layer);
    controllerObject->Transform().Stretch();
    auto* controller = controllerObject->AddComponent<GuideMaskController>();
    GameObject* maskObject = GameObject::Create("Mask", controllerObject);
    maskObject->Transform().Stretch();
    auto* cover = maskObject->AddComponent<engine::HoleCover>();
    cover->SetColor(P.dim);
    auto* mask = maskObject->AddComponent<GuideMask>();
    mask->update_each_frame = true;
    GameObject* firstArea = MakeTargetArea(controllerObject, "TargetArea");
    firstArea->Transform().SetAnchors({0, 1}, {1, 1});
    firstArea->Transform().SetSizeDelta({0, L::kMenuRowHeight});
    GameObject* slotArea = MakeTargetArea(controllerObject, "TargetAreaNew");
    slotArea->SetActive(false);
    GameObject* benchArea = MakeTargetArea(&bench.Owner(), "TargetAreaEnd");
    benchArea->SetActive(false);
    mask->target_area = firstArea;
    controller->guideMask = mask;
    controller->rectTransformTagetAre = firstArea;
    controller->targetAreNew = slotArea;
    controller->targetAreEnd = benchArea;
    controllerObject->SetActive(false);

    // The hand and the spot Air goes to live in the workspace container's frame, so local
    // positions of elements and marks mean the same place.
    GameObject* elements = game->transformParentElementMerge.Get();
    GameObject* hands = GameObject::Create("Hands", layer);
    hands->Transform().SetAnchors(elements->Transform().AnchorMin(), elements->Transform().AnchorMax());
    hands->Transform().SetPivot(elements->Transform().Pivot());
    hands->Transform().SetSizeDelta(elements->Transform().SizeDelta());
    hands->Transform().SetAnchoredPosition(elements->Transform().AnchoredPosition());
    GameObject* target = GameObject::Create("Target2", hands);
    target->Transform().SetSizeDelta({180, 180});
    target->Transform().SetLocalPosition({-120, 330, 0});
    engine::Color ring = P.accent;
    ring.a = 0.3f;
    engine::Image* spot = kit::MakePanel(target, "Spot", {0, 0, 180, 180}, ring, 90, false);
    spot->SetRaycastTarget(false);
    target->SetActive(false);
    GameObject* hand = kit::Box(hands, "Hand", {0, 0, 130, 130});
    hand->Transform().SetPivot({0.35f, 0.9f});
    kit::MakeGlyph(hand, "Glyph", {0, 0, 130, 130}, kit::Glyph::HandPointer, engine::Color::White());
    hand->SetActive(false);

    // The God: a friendly figure with a chat box where the words type themselves in.
    GameObject* godObject = GameObject::Create("God", layer);
    godObject->Transform().Stretch();
    auto* god = godObject->AddComponent<GodController>();
    engine::Image* figure = kit::MakePanel(godObject, "Figure", {36, 240, 220, 220}, P.primary, 110);
    figure->SetRaycastTarget(false);
    god->faceGod = kit::MakeIcon(&figure->Owner(), "Face", {0, 0, 220, 220}, kGodFaces[0], 150);
    engine::Image* pointer = kit::MakePanel(godObject, "Pointer", {252, 320, 60, 60}, P.panel_text, 8, false);
    pointer->Owner().Transform().SetLocalRotationZ(45);
    pointer->SetRaycastTarget(false);
    engine::Image* box = kit::MakePanel(godObject, "ChatBox", {272, 240, 772, 220}, P.panel_text);
    box->SetRaycastTarget(false);
    god->textGod = kit::MakeLabel(&box->Owner(), "Text", {36, 20, 700, 180}, "", theme::kBody, P.background_top, true);
    god->BtnNextStep2 = kit::MakeButton(godObject, "Next", {804, 472, 240, theme::kButtonHeight}, "Next", P);
    god->imageGod = &figure->Owner();
    god->imageBoxChat = &box->Owner();
    god->Polygon = &pointer->Owner();
    god->listSpriteGod.assign(std::begin(kGodFaces), std::end(kGodFaces));
    god->guideMaskController = controller;
    god->gameMouse = hand;
    god->gameController = game;
    god->Mask2 = target;
    god->Target2 = target;
    god->MaskTarget2 = bench.Owner().GetComponent<EventTrigger>();
    if (game->_scrollSnap) god->scrollRect = game->_scrollSnap->Owner().GetComponent<engine::ScrollRect>();
    godObject->SetActive(false);
    game->godController = god;
}

GameObject* BuildIntro(GameObject* canvas, GameObject* gamePlay) {
    GameObject* root = kit::Box(canvas, "History", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    kit::MakeBackground(root, P);
    auto* history = root->AddComponent<HistoryController>();
    kit::MakeIcon(root, "Scene", {240, 260, 600, 360}, "\xF0\x9F\x8C\x8B", 300);
    kit::MakeLabel(root, "Title", {48, 700, 984, 120}, "In the beginning", theme::kTitle, P.panel_text, true);
    kit::MakeLabel(root, "Story", {96, 860, 888, 420},
                   "there were only Air, Earth, Fire and Water. Everything else in the world is still waiting "
                   "to be found, by someone curious enough to mix them.",
                   theme::kBody, P.panel_text);
    history->_skipButton = kit::MakeButton(root, "Skip", {290, 1500, 500, theme::kButtonHeight}, "Skip", P);
    history->_gamePlay = gamePlay;
    root->SetActive(false);
    return root;
}

void BuildLoadingCover(GameObject* gameRoot, PanelHomeController* home) {
    GameObject* root = kit::Box(gameRoot, "PanelLoading", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    engine::Image* cover = kit::MakePanel(root, "Cover", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight},
                                          P.background_top, 0, false);
    cover->SetRaycastTarget(true);
    kit::MakeBackground(root, P);
    kit::MakeIcon(root, "Flask", {340, 480, 400, 400}, "\xE2\x9A\x97\xEF\xB8\x8F", 300);
    kit::MakeLabel(root, "Title", {48, 900, 984, 120}, "Alchemy", theme::kTitle, P.panel_text, true);
    kit::MakeSpinner(root, "Spinner", {540, 1260}, P.accent);
    kit::MakeCaption(root, "Line", {48, 1340, 984, 60}, "Warming up the laboratory", P.panel_text);
    root->AddComponent<PanelLoading>()->panelHomeController = home;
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
    gameRoot->SetActive(false);

    ItemElement* cardTemplate = MakeCardTemplate();
    PanelHomeController* home = BuildLibrary(gameRoot, *cardTemplate);
    home->gameController = game;
    home->panelLibrary->gameController = game;
    home->panelFavorite->gameController = game;
    game->panelHomeController = home;
    BuildLoadingCover(gameRoot, home);
    datas->_history = BuildIntro(canvas, gameRoot);

    game->popupNewElement = BuildNewElementPopup(canvas);
    home->popupInfomationElement = BuildInformationPopup(canvas);
    PopoupCompleted* completed = BuildCompletedPopup(canvas);
    game->popoupCompleted = completed;
    completed->_panelRating = AddPanelRating(canvas, P);
    PopupSetting* setting = BuildSettingsPopup(canvas);
    home->popupSetting = setting;
    engine::Handle<PopupSetting> settingHandle(setting);
    game->btnSetting->OnClick().AddListener([settingHandle] {
        if (PopupSetting* s = settingHandle.Get()) {
            s->EvenBtnSetting();
            OpenPopup(s->Owner());
        }
    });

    GameObject* toasts = kit::Box(canvas, "Toasts", {0, theme::kCanvasHeight * (1 - theme::kToastHeightShare) - 60,
                                                      theme::kCanvasWidth, 120});
    home->TranfomParentNotication = toasts;
    home->prefabNotication = MakeToastTemplate();

    game->popupHint = BuildHintPopup(canvas);
    BuildIdleBubble(canvas, play.root, play.hintButtonRow);
    BuildTutorial(play, *play.bench);
}

}  // namespace Little
