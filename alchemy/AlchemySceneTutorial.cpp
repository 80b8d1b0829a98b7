// The Alchemy tutorial (the God, the guide mask and the hand), the intro story and the loading cover.
#include <iterator>
#include <string>

#include "alchemy/AlchemySceneParts.h"
#include "alchemy/EventTrigger.h"
#include "alchemy/GameController.h"
#include "alchemy/IntroPages.h"
#include "alchemy/ModeCalls.h"
#include "alchemy/PanelHomeController.h"
#include "alchemy/PlayLayout.h"
#include "alchemy/Tutorial.h"
#include "kit/PageDots.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/hole_cover.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/scroll_snap.h"
#include "platform/engine/ui/text.h"

namespace Little::SceneParts {

using engine::GameObject;
namespace L = layout;

namespace {

// The God's moods, one per picture the steps ask for (0 to 5): the same drawn figure each time,
// only its eyes and mouth change, so the player meets one character throughout.
constexpr const char* kGodMoods[] = {"Greeting", "Explaining", "Pleased", "Winking", "Surprised", "Delighted"};

// The skin colour paints the head and also the patch that trims the smile. The two must stay the
// same or the patch shows.
constexpr engine::Color kSkin{0.96f, 0.80f, 0.64f, 1};
constexpr engine::Color kFeature{0.17f, 0.12f, 0.22f, 1};
constexpr engine::Color kBeard{0.97f, 0.96f, 1.0f, 1};

enum class Eye { Open, Closed, Wide, Star };
// Smile and Grin are one shape in two widths, 44 and 60.
enum class Mouth { Smile, Flat, Round, Grin };

// The rectangles are placed by their centre, so eyes of different sizes stay on the same spot. For
// cx 52 an open eye runs from 41 to 63 across and from 51 to 73 down, around the shared height of
// 62.
void MakeEye(GameObject* face, const std::string& name, float cx, Eye eye) {
    constexpr float y = 62;
    switch (eye) {
        case Eye::Open:
            kit::MakePanel(face, name, {cx - 11, y - 11, 22, 22}, kFeature, 11, false)->SetRaycastTarget(false);
            break;
        case Eye::Closed:
            kit::MakePanel(face, name, {cx - 15, y - 4, 30, 8}, kFeature, 4, false)->SetRaycastTarget(false);
            break;
        case Eye::Wide: {
            engine::Image* white =
                kit::MakePanel(face, name, {cx - 16, y - 16, 32, 32}, engine::Color::White(), 16, false);
            white->SetRaycastTarget(false);
            // A child of the white, so its position counts from there: 9 + 14 + 9 = 32 puts it in
            // the middle.
            kit::MakePanel(&white->Owner(), "Pupil", {9, 9, 14, 14}, kFeature, 7, false)->SetRaycastTarget(false);
            break;
        }
        case Eye::Star:
            kit::MakeGlyph(face, name, {cx - 19, y - 19, 38, 38}, kit::Glyph::Star, P.primary);
            break;
    }
}

void MakeMouth(GameObject* face, Mouth mouth) {
    // Half of the 160 wide face, which centres every mouth.
    constexpr float cx = 80;
    constexpr float y = 104;
    auto smile = [face](float width) {
        // A dark disc whose upper half the skin covers again: an open smile.
        engine::Image* disc =
            kit::MakePanel(face, "Mouth", {cx - width / 2, y - width / 2, width, width}, kFeature, width / 2, false);
        disc->SetRaycastTarget(false);
        // For width 44 the disc covers 82 to 126 down the face. The patch starts 2 above it and is
        // 24 high, so it ends 22 into the disc, at 104, and only the lower half stays dark. The 2
        // spare units at the top and sides keep the disc's rim from showing around the patch.
        kit::MakePanel(&disc->Owner(), "Lip", {-2, -2, width + 4, width / 2 + 2}, kSkin, 0, false)
            ->SetRaycastTarget(false);
    };
    switch (mouth) {
        case Mouth::Smile:
            smile(44);
            break;
        case Mouth::Grin:
            smile(60);
            break;
        case Mouth::Flat:
            kit::MakePanel(face, "Mouth", {cx - 18, y - 4, 36, 9}, kFeature, 4, false)->SetRaycastTarget(false);
            break;
        case Mouth::Round:
            kit::MakePanel(face, "Mouth", {cx - 13, y - 13, 26, 26}, kFeature, 13, false)->SetRaycastTarget(false);
            break;
    }
}

// The God: a round, bearded face with a star above it; `face` gets one child per mood.
GameObject* MakeGodFigure(GameObject* figure) {
    // Sizes here assume a figure 220 wide: star, head and beard are all centred on 110. The parts
    // are made from back to front, so the beard, made last, covers the bottom of the head.
    kit::MakeGlyph(figure, "Star", {80, -6, 60, 60}, kit::Glyph::Star, P.panel_text);
    engine::Image* head = kit::MakePanel(figure, "Head", {30, 34, 160, 160}, kSkin, 80, false);
    head->SetRaycastTarget(false);
    GameObject* face = kit::Box(&head->Owner(), "Face", {0, 0, 160, 160});
    struct MoodLook {
        Eye left, right;
        Mouth mouth;
    };
    // One row for each name in kGodMoods, in the same order.
    constexpr MoodLook looks[] = {{Eye::Open, Eye::Open, Mouth::Smile},   {Eye::Open, Eye::Open, Mouth::Flat},
                                  {Eye::Closed, Eye::Closed, Mouth::Smile}, {Eye::Open, Eye::Closed, Mouth::Smile},
                                  {Eye::Wide, Eye::Wide, Mouth::Round},    {Eye::Star, Eye::Star, Mouth::Grin}};
    // Stops the build when a mood is added to one list and not the other. It compares lengths
    // only, so a swapped order goes unnoticed.
    static_assert(std::size(looks) == std::size(kGodMoods));
    for (std::size_t i = 0; i < std::size(looks); ++i) {
        // All moods lie on the same rectangle and only the first starts active; changing mood
        // means switching children. Each child carries its mood's name, the same strings
        // BuildTutorial gives the God as his picture list.
        GameObject* mood = kit::Box(face, kGodMoods[i], {0, 0, 160, 160});
        MakeEye(mood, "LeftEye", 52, looks[i].left);
        MakeEye(mood, "RightEye", 108, looks[i].right);
        MakeMouth(mood, looks[i].mouth);
        mood->SetActive(i == 0);
    }
    // The beard hangs over the chin, under the mouth.
    kit::MakePanel(figure, "Beard", {52, 160, 116, 56}, kBeard, 28, false)->SetRaycastTarget(false);
    // The face is returned, not the figure, because its children are the moods to switch between.
    return face;
}

// A soft outline that marks what the hole shows.
GameObject* MakeTargetArea(GameObject* parent, const std::string& name) {
    GameObject* area = GameObject::Create(name, parent);
    area->Transform().Stretch();
    engine::Color glow = P.accent;
    glow.a = 0.22f;
    engine::Image* image = kit::MakePanel(area, "Glow", {0, 0, 10, 10}, glow, 28, false);
    // The small rectangle given above is only a start; from here the glow follows the size of its
    // area.
    image->Owner().Transform().Stretch();
    // On a stretched rectangle this is added to the parent's size, so the glow is 16 wider and 16
    // taller than the area it marks.
    image->Owner().Transform().SetSizeDelta({16, 16});
    image->SetRaycastTarget(false);
    return area;
}

}  // namespace

// Builds the layer from back to front: mask, then hand and target spot, then the God, so he and
// his words are drawn over the dimmed screen. The layer itself stays active while its parts start
// hidden, to be switched on as the steps need them. The controller and its
// transformParentElementMerge must be set before this call, since the layout is read from them.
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
    // The hole has to keep up with an area that moves or is exchanged while the mask is showing.
    mask->update_each_frame = true;
    GameObject* firstArea = MakeTargetArea(controllerObject, "TargetArea");
    // Replaces the full stretch with a strip as wide as the layer. Both anchors are on the top
    // edge, so the height comes entirely from the size delta below.
    firstArea->Transform().SetAnchors({0, 1}, {1, 1});
    firstArea->Transform().SetSizeDelta({0, L::kMenuRowHeight});
    GameObject* slotArea = MakeTargetArea(controllerObject, "TargetAreaNew");
    slotArea->SetActive(false);
    // A child of the bench, so it follows the bench's own layout. Hiding the mask's controller
    // does not reach it there, which is why it is switched off separately.
    GameObject* benchArea = MakeTargetArea(&bench.Owner(), "TargetAreaEnd");
    benchArea->SetActive(false);
    // The mask starts on the first area; the controller gets all three so it can move the hole on.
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
    // Anchors, pivot, size and position are copied once. The container must have its final layout
    // by now, because later changes to it are not followed here.
    hands->Transform().SetAnchors(elements->Transform().AnchorMin(), elements->Transform().AnchorMax());
    hands->Transform().SetPivot(elements->Transform().Pivot());
    hands->Transform().SetSizeDelta(elements->Transform().SizeDelta());
    hands->Transform().SetAnchoredPosition(elements->Transform().AnchoredPosition());
    GameObject* target = GameObject::Create("Target2", hands);
    target->Transform().SetSizeDelta({180, 180});
    // Measured from the pivot of the shared frame, with y up: 120 to the left and 330 above it.
    target->Transform().SetLocalPosition({-120, 330, 0});
    engine::Color ring = P.accent;
    ring.a = 0.3f;
    engine::Image* spot = kit::MakePanel(target, "Spot", {0, 0, 180, 180}, ring, 90, false);
    spot->SetRaycastTarget(false);
    target->SetActive(false);
    GameObject* hand = kit::Box(hands, "Hand", {0, 0, 130, 130});
    // Moves the hand's reference point close to its top: 45.5 from the left and 117 from the
    // bottom of the 130 square. Placing the hand on a mark then puts that point on it, not the
    // middle of the palm.
    hand->Transform().SetPivot({0.35f, 0.9f});
    kit::MakeGlyph(hand, "Glyph", {0, 0, 130, 130}, kit::Glyph::HandPointer, engine::Color::White());
    hand->SetActive(false);

    // The God: a friendly figure with a chat box where the words type themselves in.
    GameObject* godObject = GameObject::Create("God", layer);
    godObject->Transform().Stretch();
    auto* god = godObject->AddComponent<GodController>();
    engine::Image* figure = kit::MakePanel(godObject, "Figure", {36, 240, 220, 220}, P.primary, 110);
    figure->SetRaycastTarget(false);
    // The drawn face is some thirty objects; a player past the tutorial never meets the God.
    if (!IsDoneTut()) god->faceGod = MakeGodFigure(&figure->Owner());
    engine::Image* pointer = kit::MakePanel(godObject, "Pointer", {252, 320, 60, 60}, P.panel_text, 8, false);
    // Turned by 45 degrees the square becomes a diamond. The chat box is made after it and covers
    // everything from 272 rightwards, so only a corner sticks out towards the figure, like the
    // tail of a speech bubble.
    pointer->Owner().Transform().SetLocalRotationZ(45);
    pointer->SetRaycastTarget(false);
    engine::Image* box = kit::MakePanel(godObject, "ChatBox", {272, 240, 772, 220}, P.panel_text);
    box->SetRaycastTarget(false);
    god->textGod =
        kit::MakeLabel(&box->Owner(), "Text", {36, 20, 700, 180}, "", theme::kBody, P.background_top, true);
    // Right-aligned to the screen margin, and 12 below the chat box, which ends at 240 + 220 =
    // 460.
    god->BtnNextStep2 = kit::MakeButton(godObject, "Next", {theme::kCanvasWidth - theme::kScreenEdge - 240, 472, 240, theme::kButtonHeight}, "Next", P);
    god->imageGod = &figure->Owner();
    god->imageBoxChat = &box->Owner();
    god->Polygon = &pointer->Owner();
    // The order matters: a step's picture number, 0 to 5, is the index into this list.
    god->listSpriteGod.assign(std::begin(kGodMoods), std::end(kGodMoods));
    god->guideMaskController = controller;
    god->gameMouse = hand;
    god->gameController = game;
    // Both fields refer to one object, so hiding or moving it through either affects the other.
    god->Mask2 = target;
    god->Target2 = target;
    // The bench must already carry its EventTrigger when this runs; it is looked up here, not
    // added.
    god->MaskTarget2 = bench.Owner().GetComponent<EventTrigger>();
    if (game->_scrollSnap) god->scrollRect = game->_scrollSnap->Owner().GetComponent<engine::ScrollRect>();
    godObject->SetActive(false);
    // The link runs both ways: the God knows the game, and the game can now start him.
    game->godController = god;
}

// Skip button, dots and pages all hang on one root, which also carries the two scripts, so
// activating that root is enough to show the story.
GameObject* BuildIntro(GameObject* canvas, GameObject* gamePlay) {
    GameObject* root = kit::Box(canvas, "History", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    kit::MakeBackground(root, P);
    auto* history = root->AddComponent<HistoryController>();
    // The story in three pages over the intro's time, so a player who waits for it is told how the
    // mode plays rather than shown one still page.
    struct Page {
        const char* icon;
        const char* title;
        const char* story;
    };
    const Page story[] = {
        {"\xF0\x9F\x8C\x8B", "In the beginning", "there were only Air, Earth, Fire and Water."},
        {"\xE2\x9A\x97\xEF\xB8\x8F", "Mix them",
         "Drop one element onto another and something new may come of the two: Air and Earth make Dust."},
        {"\xF0\x9F\x8C\x8D", "A world to find",
         "Everything else in the world is still waiting to be found, by someone curious enough to mix them."},
    };
    auto* pages = root->AddComponent<IntroPages>();
    for (int i = 0; i < 3; ++i) {
        const Page& page = story[i];
        GameObject* box = kit::Box(root, "Page" + std::to_string(i), {0, 0, theme::kCanvasWidth, 1400});
        // The pages lie on top of each other, and a group on each lets it be faded as a whole,
        // with icon, title and story. They are added in story order.
        pages->pages.emplace_back(box->AddComponent<engine::CanvasGroup>());
        kit::MakeIcon(box, "Scene", {240, 260, 600, 360}, page.icon, 300);
        kit::MakeLabel(box, "Title", {48, 700, 984, 120}, page.title, theme::kTitle, P.panel_text, true);
        kit::MakeLabel(box, "Story", {96, 860, 888, 420}, page.story, theme::kBody, P.panel_text);
    }
    // The dots belong to the root, not to a page, so they stay in view while the pages change.
    pages->dots = kit::MakePageDots(root, "Dots", {0, 1380, theme::kCanvasWidth, 60}, P);
    history->_skipButton = kit::MakeButton(root, "Skip", {290, 1500, 500, theme::kButtonHeight}, "Skip", P);
    history->_gamePlay = gamePlay;
    root->SetActive(false);
    return root;
}

// Unlike the intro, this root is not hidden here: it covers the screen as soon as the scene is up.
void BuildLoadingCover(GameObject* gameRoot, PanelHomeController* home) {
    GameObject* root = kit::Box(gameRoot, "PanelLoading", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    engine::Image* cover = kit::MakePanel(root, "Cover", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight},
                                          P.background_top, 0, false);
    // Takes the pointer over the whole canvas, so taps do not reach the library underneath while
    // the cover is showing.
    cover->SetRaycastTarget(true);
    kit::MakeBackground(root, P);
    kit::MakeIcon(root, "Flask", {340, 480, 400, 400}, "\xE2\x9A\x97\xEF\xB8\x8F", 300);
    kit::MakeLabel(root, "Title", {48, 900, 984, 120}, "Alchemy", theme::kTitle, P.panel_text, true);
    kit::MakeSpinner(root, "Spinner", {540, 1260}, P.accent);
    kit::MakeCaption(root, "Line", {48, 1340, 984, 60}, "Warming up the laboratory", P.panel_text);
    // The script gets the library's controller, its only link to what lies behind the cover.
    root->AddComponent<PanelLoading>()->panelHomeController = home;
}

}  // namespace Little::SceneParts
