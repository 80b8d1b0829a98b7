#include "emoji/EmojiScene.h"

#include <string>

#include "content/content_dir.h"
#include "emoji/Element.h"
#include "emoji/ElementHolder.h"
#include "emoji/ElementMergeFail.h"
#include "emoji/PlayLayout.h"
#include "emoji/EmojiSceneParts.h"
#include "emoji/EventTrigger.h"
#include "emoji/GameController.h"
#include "emoji/PicturePrefetch.h"
#include "emoji/PlayWidgets.h"
#include "emoji/PopoupCompleted.h"
#include "emoji/PopupHint.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "emoji/PanelLibrary.h"
#include "emoji/ToggleRow.h"
#include "emoji/Tutorial.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/scroll_rect.h"
#include "shell/LooneyToonsScript.h"
#include "platform/engine/game_object.h"
#include "platform/engine/world.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/camera.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/layout.h"
#include "platform/engine/ui/particle_burst.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"
#include "retention/PanelRating.h"
#include "retention/PanelRatingView.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"
#include "kit/UiSprites.h"

namespace Emoji {

namespace {

using engine::GameObject;
using kit::TopRect;
namespace L = Layout;
const theme::Palette& kLook = theme::kEmoji;

// The piece template: a clear hit area with the emoji glyph, faded through its group while dragged.
Element* MakePieceTemplate() {
    // Made as a template, to be copied rather than shown: MakeSlotTemplate instantiates it, and
    // the slot's holder keeps a reference to its Element.
    GameObject* piece = GameObject::CreateTemplate("Piece");
    piece->SetTag(Element::kTagMenu);
    piece->Transform().SetSizeDelta({L::kPieceSize, L::kPieceSize});
    auto* hit = piece->AddComponent<engine::Image>();
    hit->SetColor(engine::Color::Clear());
    auto* group = piece->AddComponent<engine::CanvasGroup>();
    engine::Text* glyph = kit::MakeIcon(piece, "Icon", {0, 0, L::kPieceSize, L::kPieceSize}, "", L::kPieceGlyph);
    // The glyph lets presses through, so the clear image behind it, which has the full piece size,
    // is what catches them.
    glyph->SetRaycastTarget(false);
    auto* element = piece->AddComponent<Element>();
    element->m_IconImage = glyph;
    element->m_CanvasGroup = group;
    return element;
}

// The slot template: the rounded cell with one piece in it.
ElementHolder* MakeSlotTemplate(Element& pieceTemplate) {
    GameObject* slot = GameObject::CreateTemplate("Slot");
    slot->Transform().SetSizeDelta({theme::kEmojiCell, theme::kEmojiCell});
    engine::Image* cell = kit::MakeSlot(slot, "Cell", {0, 0, theme::kEmojiCell, theme::kEmojiCell}, kLook);
    cell->SetRaycastTarget(false);
    // The grid gives the slot its size: the cell fills whatever that is.
    cell->Owner().Transform().Stretch();
    // The menu card is white: the cells take the soft sky colour to stand out from it.
    cell->SetColor(kLook.secondary);
    GameObject* piece = engine::Instantiate(pieceTemplate.Owner(), slot);
    piece->Transform().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    piece->Transform().SetAnchoredPosition({0, 0});
    auto* holder = slot->AddComponent<ElementHolder>();
    holder->CurrentElement = &pieceTemplate;
    return holder;
}

// A grid of square cells, six across and as many rows as the largest page needs, that fills its page.
// Rows start at the top, so every page's first row sits in the same place.
GameObject* MakeMenuGrid(GameObject* page) {
    GameObject* grid = GameObject::Create("Grid", page);
    grid->Transform().Stretch();
    auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
    layout->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount, L::kMenuColumns);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    auto* fitter = grid->AddComponent<SizeFitter>();
    fitter->_space = {L::kCellGap, L::kCellGap};
    fitter->_rows = L::kMenuRows;
    return grid;
}

// The extra page template: its grid, and the cover that keeps a locked page's pieces out of reach.
GameObject* MakeCategoryPageTemplate() {
    GameObject* page = GameObject::CreateTemplate("NewCategoryPage");
    MakeMenuGrid(page);
    GameObject* cover = GameObject::Create("Lock", page);
    cover->Transform().Stretch();
    auto* shade = cover->AddComponent<engine::Image>();
    shade->SetColor(engine::Color::Hex(0xFFFFFF, 0.9f));
    // Padlock, level and button, one block in the middle of the page.
    constexpr float kBlock = 120 + 10 + 70 + 20 + theme::kButtonHeight;
    constexpr float kTop = (L::kMenuPagesHeight - kBlock) / 2;
    kit::MakeGlyph(cover, "Padlock", {440, kTop, 120, 120}, kit::Glyph::Padlock, kLook.panel_text);
    engine::Text* level =
        kit::MakeLabel(cover, "TxtLevel", {300, kTop + 130, 400, 70}, "Level 3", theme::kHeading, kLook.panel_text, true);
    engine::Button* unlock =
        kit::MakeButton(cover, "BtnUnlock", {330, kTop + 220, 340, theme::kButtonHeight}, "Unlock", kLook);
    auto* lock = page->AddComponent<UINewCatergory>();
    lock->_uiLock = cover;
    lock->_unlockButton = unlock;
    lock->_txtLevel = level;
    return page;
}

// Adds a small burst object under the parent. Its particles go from the accent colour to an orange
// with zero alpha, so they fade out instead of vanishing at full strength. With playOnEnable
// false, showing the object does not start it and a caller has to play it. The merge effect in
// BuildEmojiScene repeats these two colours.
engine::ParticleBurst* MakeBurst(GameObject* parent, const std::string& name, bool playOnEnable) {
    GameObject* object = GameObject::Create(name, parent);
    object->Transform().SetSizeDelta({10, 10});
    auto* burst = object->AddComponent<engine::ParticleBurst>();
    burst->GetSettings().start_color = kLook.accent;
    burst->GetSettings().end_color = engine::Color::Hex(0xFF8A3D, 0);
    burst->GetSettings().play_on_enable = playOnEnable;
    return burst;
}

// Fills the strip above the workspace: home and settings at the sides and, between them, two boxes
// with the same rectangle, the level bar and the hint strip. The strip starts hidden; whoever
// shows it must hide the level bar, or the two overlap.
void BuildTopBar(GameObject* screen, GameController& game) {
    GameObject* bar = kit::Box(screen, "TopBar", {0, 0, theme::kCanvasWidth, L::kTopBarBottom});
    game.btnHome = kit::MakeIconButton(bar, "BtnHome", {120, 110}, "🏠", kLook);
    game.btnSetting = kit::MakeIconButton(bar, "BtnSetting", {960, 110}, "⚙️", kLook);

    GameObject* levelBar = kit::Box(bar, "LevelBar", {250, 20, 580, 190});
    kit::MakePanel(levelBar, "Back", {0, 0, 580, 190}, engine::Color::Hex(0xFFFFFF, 0.7f), theme::kCardRadius, false)
        ->SetRaycastTarget(false);
    auto* levels = levelBar->AddComponent<SuccessfulMergeElement>();
    levels->txtLevel = kit::MakeLabel(levelBar, "TxtLevel", {0, 8, 580, 70}, "level 1", theme::kHeading,
                                      kLook.panel_text, true);
    for (int i = 0; i < 3; ++i) {
        // 290 is half the bar's width of 580, so the socket centres fall at 140, 290 and 440;
        // taking off half a socket turns a centre into the left edge that the rectangle needs.
        const float x = 290 + static_cast<float>(i - 1) * 150 - L::kLevelSocket / 2;
        // A corner radius of half the side makes the square panel a circle.
        engine::Image* socket = kit::MakePanel(levelBar, "Socket" + std::to_string(i), {x, 84, L::kLevelSocket, L::kLevelSocket},
                                               kLook.secondary, L::kLevelSocket / 2, false);
        auto* item = socket->Owner().AddComponent<ItemElementMerge>();
        GameObject* icon = GameObject::Create("Icon", &socket->Owner());
        auto* image = icon->AddComponent<engine::Image>();
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        // The image has no picture yet, so it stays hidden; an image without a sprite would draw
        // as a plain box, as the lock cover's shade does on purpose.
        icon->SetActive(false);
        item->imageIconElement = image;
        // Eight less than the socket leaves a rim of 4 on each side of a centred picture.
        item->iconSize = L::kLevelSocket - 8;
        // Added from left to right, so the index in the list is also the socket's place in the
        // bar.
        levels->listItemElementMerges.emplace_back(item);
    }
    game.SuccessfulMergeElement = levels;

    // The hint strip takes the level bar's place while a hinted pair is shown: A + B = picture.
    GameObject* strip = kit::Box(bar, "HintStrip", {250, 20, 580, 190});
    kit::MakePanel(strip, "Back", {0, 0, 580, 190}, kLook.panel, theme::kCardRadius, false)->SetRaycastTarget(false);
    auto* hint = strip->AddComponent<HintShowGamePlay>();
    // The parts run edge to edge in the 580 wide strip: first emoji 30 to 150, plus to 220, second
    // emoji to 340, equals to 410, then the picture from 415 to 555. Widening one means moving
    // those after it.
    hint->iconElement1 = kit::MakeIcon(strip, "Emoji1", {30, 35, 120, 120}, "", 96);
    kit::MakeLabel(strip, "Plus", {150, 45, 70, 100}, "+", theme::kHeading, kLook.panel_text, true);
    hint->iconElement2 = kit::MakeIcon(strip, "Emoji2", {220, 35, 120, 120}, "", 96);
    kit::MakeLabel(strip, "Equals", {340, 45, 70, 100}, "=", theme::kHeading, kLook.panel_text, true);
    GameObject* picture = kit::Box(strip, "Picture", {415, 25, 140, 140});
    auto* pictureImage = picture->AddComponent<engine::Image>();
    pictureImage->SetPreserveAspect(true);
    pictureImage->SetRaycastTarget(false);
    hint->iconElementNew = pictureImage;
    strip->SetActive(false);
    game.hintShowGamePlay = strip;
}

void BuildWorkspace(GameObject* screen, GameController& game) {
    const float height = L::kWorkspaceBottom - L::kWorkspaceTop;
    engine::Image* area = kit::MakePanel(screen, "Workspace", {L::kEdge, L::kWorkspaceTop, theme::kCanvasWidth - 2 * L::kEdge, height},
                                         kLook.workspace, theme::kPopupRadius, false);
    area->Owner().AddComponent<EventTrigger>()->isWorkShop = true;
    // The pieces' container: its origin is the workspace's bottom centre.
    GameObject* pieces = GameObject::Create("Pieces", &area->Owner());
    pieces->Transform().SetAnchors({0.5f, 0}, {0.5f, 0});
    pieces->Transform().SetPivot({0.5f, 0});
    pieces->Transform().SetAnchoredPosition({0, 0});
    pieces->Transform().SetSizeDelta({0, 0});
    game.transformParentElementMerge = pieces;
    // The refusal's floating pictures, over every piece.
    GameObject* floats = GameObject::Create("Floats", &area->Owner());
    floats->Transform().SetAnchors({0.5f, 0}, {0.5f, 0});
    floats->Transform().SetPivot({0.5f, 0});
    floats->Transform().SetAnchoredPosition({0, 0});
    floats->Transform().SetSizeDelta({0, 0});
    game.transformParentMergeFail = floats;

    // The clear-workspace wipe: a cover that fills across the workspace and empties again.
    GameObject* wipe = kit::Box(screen, "BgClearWorkSpace", {L::kEdge, L::kWorkspaceTop, theme::kCanvasWidth - 2 * L::kEdge, height});
    GameObject* cover = GameObject::Create("Wipe", wipe);
    cover->Transform().Stretch();
    auto* image = cover->AddComponent<engine::Image>();
    image->SetColor(engine::Color::Hex(0xFFFFFF, 0.92f));
    image->SetType(engine::Image::Type::Filled);
    image->SetFillMethod(engine::Image::FillMethod::Horizontal);
    image->SetFillOrigin(engine::Image::FillOrigin::Left);
    image->SetFillAmount(0);
    cover->AddComponent<UIBgClearWorkspace>()->imgBgClear = image;
    wipe->SetActive(false);
    game.BgClearWorkSpace = wipe;
}

void BuildButtonRow(GameObject* screen, GameController& game, GameObject* controllers) {
    GameObject* row = kit::Box(screen, "ButtonRow", {0, L::kButtonRowTop, theme::kCanvasWidth, theme::kButtonHeight});
    const float y = theme::kButtonHeight / 2;
    engine::Button* library = kit::MakeIconButton(row, "BtnMenu", {180, y}, "📚", kLook);
    game.btnMenu = library;
    game.balloonRedBtnMenu = kit::MakeRedBalloon(&library->Owner());
    // Library, clear, surprise and hint, evenly spaced.
    game.btnClearWorkspace = kit::MakeIconButton(row, "BtnClearWorkspace", {420, y}, "🧹", kLook);
    engine::Button* hint = kit::MakeIconButton(row, "BtnHintOff", {900, y}, "💡", kLook);
    game.btnHintOff = hint;
    SceneParts::BuildSurpriseButton(row, game);
    // The countdown: a ring turning down to the hint, with the seconds left.
    GameObject* counting = kit::Box(row, "BtnHintOn", {900 - theme::kIconButton / 2, 0, theme::kIconButton, theme::kIconButton});
    kit::MakePanel(counting, "Back", {0, 0, theme::kIconButton, theme::kIconButton}, kLook.secondary, theme::kIconButton / 2);
    GameObject* ring = kit::Box(counting, "Ring", {20, 20, theme::kIconButton - 40, theme::kIconButton - 40});
    auto* ringImage = ring->AddComponent<engine::Image>();
    ringImage->SetSprite(kit::GetUiSprite(kit::UiSprite::SpinnerRing));
    ringImage->SetColor(kLook.primary);
    ringImage->SetRaycastTarget(false);
    auto* cooldown = counting->AddComponent<ButtonCooldown>();
    cooldown->imageCooldown = ring;
    cooldown->textCooldown = kit::MakeLabel(counting, "TxtCooldown", {0, 0, theme::kIconButton, theme::kIconButton}, "8",
                                            theme::kButtonLabel, kLook.panel_text, true);
    cooldown->BtnHint = &hint->Owner();
    game.BtnHintOn = counting;

    // The idle nudge toward the hint.
    auto* idle = controllers->AddComponent<CheckUserInteraction>();
    idle->balloonRed = kit::MakeRedBalloon(&hint->Owner());
    engine::Button* bubble = kit::MakeButton(screen, "ChatBubble", {560, L::kButtonRowTop - 130, 480, 110},
                                             "Stuck? Try a hint!", kLook, kit::ButtonStyle::Secondary);
    bubble->Owner().SetActive(false);
    idle->chatBubble = bubble;
}

// One toggle per page, 4 to 7 hidden until their page exists, in a row that scrolls sideways when
// more are shown than fit. Each toggle is its 110 disc (the colour the controller draws it in)
// with a clear square of a finger's size around it that takes its touches.
void BuildToggleRow(GameObject* menu, GameController& game, const PrefabDatas& datas, float width) {
    const float side = (width - L::kToggleView) / 2;
    GameObject* view = kit::Box(menu, "Toggles", {side, 0, L::kToggleView, L::kToggleRow});
    // Clear, so a drag between two toggles still moves the row.
    view->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    view->AddComponent<engine::RectMask>();
    auto* scroll = view->AddComponent<engine::ScrollView>();
    scroll->SetAxes(true, false);
    scroll->SetInertia(false);
    GameObject* content = kit::Box(view, "Content", {0, 0, L::kToggleView, L::kToggleRow});
    content->Transform().SetPivot({0, 1});
    content->Transform().SetAnchoredPosition({0, 0});
    scroll->SetContent(content);
    auto* row = view->AddComponent<ToggleRow>();
    game.toggleRow = row;

    const float inset = (L::kToggleTouch - L::kToggle) / 2;
    for (int i = 0; i < kMenuPageCount; ++i) {
        const float x = static_cast<float>(i) * L::kTogglePitch + inset;
        engine::Image* look = kit::MakePanel(content, "Toggle" + std::to_string(i), {x, inset, L::kToggle, L::kToggle},
                                             kLook.secondary, L::kToggle / 2, false);
        GameObject* toggle = &look->Owner();
        kit::MakeTouchBox(toggle, "Touch", {0, 0, L::kToggle, L::kToggle});
        auto* button = toggle->AddComponent<engine::Button>();
        button->SetTargetGraphic(look);
        kit::AddPressFeedback(*button);
        const EmojiDataContainer* page = datas.Catalogues.Page(i);
        const std::string glyph = page && !page->Datas.Empty() ? page->Datas.begin()->second : "";
        engine::Text* icon = kit::MakeIcon(toggle, "Icon", {0, 0, L::kToggle, L::kToggle}, glyph, 64);
        icon->SetRaycastTarget(false);
        game.ListTogges.emplace_back(button);
        if (i >= 4) {
            game.balloonReds.emplace_back(kit::MakeRedBalloon(toggle));
            toggle->SetActive(false);
        }
    }

    // The arrows in the card's room beside the view, in the ink faded to a hint.
    engine::Color ink = kLook.panel_text;
    ink.a = 0.5f;
    constexpr float kArrowWidth = 14;
    constexpr float kArrowHeight = 28;
    const float y = (L::kToggleRow - kArrowHeight) / 2;
    const auto arrow = [&](const char* name, float x, bool right) {
        GameObject* object = kit::Box(menu, name, {x, y, kArrowWidth, kArrowHeight});
        auto* mark = object->AddComponent<ToggleRowArrow>();
        mark->pointsRight = right;
        mark->SetColor(ink);
        mark->SetRaycastTarget(false);
        object->SetActive(false);
        return object;
    };
    row->arrowLeft = arrow("ArrowLeft", (side - kArrowWidth) / 2, false);
    row->arrowRight = arrow("ArrowRight", width - side + (side - kArrowWidth) / 2, true);
}

void BuildMenu(GameObject* screen, GameController& game, const PrefabDatas& datas) {
    const float width = theme::kCanvasWidth - 2 * L::kEdge;
    const float height = L::kMenuBottom - L::kMenuTop;
    engine::Image* panel = kit::MakePanel(screen, "Menu", {L::kEdge, L::kMenuTop, width, height}, kLook.panel);
    GameObject* menu = &panel->Owner();
    menu->AddComponent<EventTrigger>()->isWorkShop = false;

    BuildToggleRow(menu, game, datas, width);
    game.spritesTogge = {kLook.secondary, kLook.accent};

    // The pages: a snapping page view whose drags pass mostly vertical moves to the pieces.
    GameObject* pages = kit::Box(menu, "Pages", {theme::kGrid, L::kToggleRow, width - 2 * theme::kGrid, L::kMenuPagesHeight});
    pages->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    pages->AddComponent<engine::RectMask>();
    auto* scroll = pages->AddComponent<MyScrollRect>();
    scroll->SetAxes(true, false);
    scroll->SetInertia(false);
    GameObject* content = GameObject::Create("Content", pages);
    scroll->SetContent(content);
    auto* snap = pages->AddComponent<engine::ScrollSnap>();
    game._scrollSnap = snap;
    const char* names[] = {"PageEmoji", "PageAnimal", "PageFood", "PageSpecial"};
    engine::Handle<GameObject>* grids[] = {&game.m_ContainerEmoji, &game.m_ContainerAnimal, &game.m_ContainerFood,
                                           &game.m_ContainerSpecial};
    for (int i = 0; i < 4; ++i) {
        GameObject* page = GameObject::Create(names[i], content);
        *grids[i] = MakeMenuGrid(page);
    }
}

// The tutorial layer over the play screen: the mask with its hole, the hand, and the spot the first
// emoji goes to. The hand and the spot share the workspace pieces' frame (origin at the workspace's
// bottom centre), so a piece's local position and theirs mean the same place.
TuTController* BuildTutorial(GameObject* canvas, GameController& game) {
    GameObject* layer = kit::Box(canvas, "Tutorial", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    auto* tutorial = layer->AddComponent<TuTController>();
    GameObject* masks = kit::Box(layer, "GuideMaskController", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    auto* controller = masks->AddComponent<GuideMaskController>();
    GameObject* maskObject = GameObject::Create("Mask", masks);
    maskObject->Transform().Stretch();
    auto* cover = maskObject->AddComponent<engine::HoleCover>();
    cover->SetColor(kLook.dim);
    auto* mask = maskObject->AddComponent<GuideMask>();
    mask->update_each_frame = true;
    GameObject* area = GameObject::Create("TargetArea", masks);
    area->Transform().Stretch();
    mask->target_area = area;
    controller->guideMask = mask;
    controller->rectTransformTagetAre = area;
    if (engine::Button* library = game.btnMenu.Get()) {
        GameObject* libraryArea = GameObject::Create("TargetAreaStep3", &library->Owner());
        libraryArea->Transform().Stretch();
        libraryArea->SetActive(false);
        controller->targetAreStep3 = libraryArea;
        tutorial->libraryButton = &library->Owner();
    }
    masks->SetActive(false);

    GameObject* hands = kit::Box(layer, "Hands", {theme::kCanvasWidth / 2, L::kWorkspaceBottom, 0, 0});
    GameObject* target = kit::Box(hands, "Target2", {-90, -90, 180, 180});
    // The spot for the first emoji: left of the middle, 590 from the top of the screen.
    constexpr float kSpotFromTop = 590;
    static_assert(kSpotFromTop + 90 < L::kWorkspaceBottom && kSpotFromTop - 90 > L::kWorkspaceTop, "the spot lies on the workspace");
    target->Transform().SetLocalPosition({-240, L::kWorkspaceBottom - kSpotFromTop, 0});
    engine::Color ring = kLook.accent;
    ring.a = 0.45f;
    engine::Image* spot = kit::MakePanel(target, "Mask2", {0, 0, 180, 180}, ring, 90, false);
    spot->SetRaycastTarget(false);
    spot->Owner().SetActive(false);
    GameObject* hand = kit::Box(hands, "Hand", {0, 0, 130, 130});
    hand->Transform().SetPivot({0.35f, 0.9f});
    kit::MakeGlyph(hand, "Glyph", {0, 0, 130, 130}, kit::Glyph::HandPointer, engine::Color::White());
    hand->SetActive(false);

    tutorial->guideMaskController = controller;
    tutorial->gameMouse = hand;
    tutorial->gameController = &game;
    tutorial->Mask2 = &spot->Owner();
    tutorial->Target2 = target;
    if (engine::ScrollSnap* pages = game._scrollSnap.Get()) {
        tutorial->scrollRect = pages->Owner().GetComponent<engine::ScrollRect>();
    }
    layer->SetActive(false);
    return tutorial;
}

}  // namespace

void BuildEmojiScene(engine::World& /*world*/) {
    GameObject* canvas = kit::MakeScreen("EmojiCanvas");
    canvas->AddComponent<engine::Camera>();
    kit::MakeBackground(canvas, kLook);
    GameObject* controllers = GameObject::Create("Controllers", canvas);

    auto* datas = controllers->AddComponent<PrefabDatas>();
    datas->Catalogues = LoadShippedEmojiCatalogues();
    auto* game = controllers->AddComponent<GameController>();
    game->cam = canvas->GetComponent<engine::Camera>();
    controllers->AddComponent<PicturePrefetch>()->game = game;
    content::ReadTextFile(content::ContentPath("emoji/pair_data.json"), game->_emojiDataJson);

    // The play screen waits hidden until the progress is loaded.
    GameObject* gameplay = kit::Box(canvas, "Gameplay", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    gameplay->SetActive(false);
    datas->gameplayRoot = gameplay;
    BuildTopBar(gameplay, *game);
    BuildWorkspace(gameplay, *game);
    BuildButtonRow(gameplay, *game, controllers);
    BuildMenu(gameplay, *game, *datas);

    Element* piece = MakePieceTemplate();
    game->elementHolderTemplate = MakeSlotTemplate(*piece);
    game->newCatergoryPageTemplate = MakeCategoryPageTemplate();

    GameObject* floatTemplate = GameObject::CreateTemplate("ElementMergeFail");
    floatTemplate->Transform().SetSizeDelta({220, 220});
    auto* floatImage = floatTemplate->AddComponent<engine::Image>();
    floatImage->SetPreserveAspect(true);
    floatImage->SetRaycastTarget(false);
    auto* floating = floatTemplate->AddComponent<ElementMergeFail>();
    floating->m_IconImage = floatImage;
    game->ElementMergeFail = floating;

    GameObject* fxTemplate = GameObject::CreateTemplate("FxMerge");
    fxTemplate->Transform().SetSizeDelta({10, 10});
    auto* fx = fxTemplate->AddComponent<engine::ParticleBurst>();
    fx->GetSettings().start_color = kLook.accent;
    fx->GetSettings().end_color = engine::Color::Hex(0xFF8A3D, 0);
    fx->GetSettings().play_on_enable = false;
    game->FxMerge = fx;

    TuTController* tutorial = BuildTutorial(canvas, *game);
    game->TuTController = tutorial;

    // Each extra page's toggle gets the place its category's icon flies to and its arrival burst:
    // over the menu, so the toggle row's clipping does not box them in and the icon is seen while
    // the toggle is still hidden, and kept over the toggle by the row. The icon flies to the
    // place's origin, where the toggle stands once the row has brought it into view.
    if (PopupNewCatergory* offer = SceneParts::BuildPopups(canvas, *game)) {
        ToggleRow* row = game->toggleRow.Get();
        GameObject* menu = row->Owner().Parent();
        for (int i = 4; i < kMenuPageCount; ++i) {
            engine::Button* toggle = game->ListTogges[static_cast<std::size_t>(i)].Get();
            GameObject* landing = kit::Box(menu, "IconLanding" + std::to_string(i), {0, 0, L::kToggle, L::kToggle});
            offer->listIconCatergory.emplace_back(kit::Box(landing, "Icon", {0, 0, L::kToggle, L::kToggle}));
            row->followers.push_back({landing, &toggle->Owner(), true});
            engine::ParticleBurst* burst = MakeBurst(menu, "Fx" + std::to_string(i), false);
            offer->fxSpaws.emplace_back(burst);
            row->followers.push_back({&burst->Owner(), &toggle->Owner()});
        }
    }

    // The rate-us prompt opens over everything else.
    if (Emoji::PopoupCompleted* completed = game->PopoupCompleted.Get()) {
        completed->_panelRating = AddPanelRating(canvas, kLook);
    }
    tutorial->panelLibrary = game->panelLibrary;
    if (Emoji::PanelLibrary* library = game->panelLibrary.Get()) {
        tutorial->_popupInfomationElement = library->_popupInfomation;
        tutorial->_scrollRectListEmojiLibrary = library->scroll;
    }
    // The tutorial's speech bubble, over the library and every popup a step shows.
    GameObject* bubble = kit::Box(canvas, "TutorialSpeech", {L::kEdge, 36, theme::kCanvasWidth - 2 * L::kEdge, 160});
    kit::MakePanel(bubble, "Back", {0, 0, theme::kCanvasWidth - 2 * L::kEdge, 160}, kLook.panel, theme::kCardRadius)
        ->SetRaycastTarget(false);
    engine::Text* line = kit::MakeLabel(bubble, "TxtSpeech", {theme::kInsideCard * 2, 12, theme::kCanvasWidth - 2 * L::kEdge - 4 * theme::kInsideCard, 136},
                                        "", theme::kBody, kLook.panel_text);
    line->SetWrap(true);
    line->SetRaycastTarget(false);
    bubble->SetActive(false);
    tutorial->speechBubble = bubble;
    tutorial->txtSpeech = line;
    // The circle wipe that ends the tutorial covers everything: it comes last.
    tutorial->PanelDoneTuT = MakeCircleWipe(canvas);
}

}  // namespace Emoji
