/*
 * Builds the hidden explore page with the card template it uses, and the surprise button of the
 * play screen's button row. The widgets are created once and handed to PanelExplore through its
 * fields. Control comes back through callbacks: a long press on a piece opens the page for that
 * emoji, the library's button opens the picker, and the surprise button puts a pair on the
 * workspace.
 */
#include "emoji/Element.h"
#include "emoji/EmojiSceneParts.h"
#include "emoji/GameController.h"
#include "emoji/PanelExplore.h"
#include "emoji/PlayLayout.h"
#include "emoji/WorkspacePieces.h"
#include "emoji/ModeCalls.h"
#include "kit/LookKit.h"
#include "kit/Theme.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/canvas.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/scroll_rect.h"
#include "platform/engine/ui/text.h"

namespace Emoji::SceneParts {

namespace {

using engine::GameObject;
namespace L = Layout;
const theme::Palette& kLook = theme::kEmoji;

// Four cards across the screen's width between its edges.
constexpr int kColumns = 4;
constexpr float kCell = 225;
// Four cards take 900 units; the width left between the screen edges is split over the three gaps.
// A larger kCell or kColumns therefore shrinks the gap, and the assert below stops the build once
// it falls under the grid step.
constexpr float kGap = (theme::kCanvasWidth - 2 * theme::kScreenEdge - kColumns * kCell) / (kColumns - 1);
static_assert(kCell >= theme::kMinTouch && kGap >= theme::kGrid, "the cards are targets with room between them");
constexpr float kBadge = 72;

// One template serves every look of a card. All the parts laid over the panel start inactive, so a
// fresh copy shows the bare card until the parts it needs are switched on.
ExploreCell* MakeCellTemplate() {
    GameObject* item = GameObject::CreateTemplate("ExploreCell");
    item->Transform().SetSizeDelta({kCell, kCell});
    engine::Image* card = kit::MakePanel(item, "Card", {0, 0, kCell, kCell}, kLook.panel);
    auto* cell = item->AddComponent<ExploreCell>();
    auto* button = item->AddComponent<engine::Button>();
    // The button sits on the item while the visible panel is its child, so the graphic it works
    // with has to be named.
    button->SetTargetGraphic(card);
    kit::AddPressFeedback(*button);
    cell->button = button;

    GameObject* pictureBox = kit::Box(item, "Picture", {18, 18, kCell - 36, kCell - 36});
    auto* picture = pictureBox->AddComponent<engine::Image>();
    picture->SetPreserveAspect(true);
    // The picture covers most of the card, 189 of 225 units each way; out of the raycast, it
    // leaves touches to the card.
    picture->SetRaycastTarget(false);
    pictureBox->SetActive(false);
    cell->picture = picture;
    cell->waiting = &kit::MakeIcon(item, "Waiting", {0, 0, kCell, kCell}, "✨", 80)->Owner();
    cell->waiting.Get()->SetActive(false);

    // The unmade mix: the partner's shape in shadow, with the question over it.
    engine::Text* shadow = kit::MakeIcon(item, "Silhouette", {0, 0, kCell, kCell}, "", 150);
    shadow->SetColor(engine::Color::Hex(0x2B2D42, 0.22f));
    shadow->SetRaycastTarget(false);
    shadow->Owner().SetActive(false);
    cell->silhouette = shadow;
    engine::Text* ask = kit::MakeLabel(item, "Ask", {0, 0, kCell, kCell}, "?", theme::kTitle, kLook.panel_text, true);
    ask->Owner().SetActive(false);
    cell->ask = &ask->Owner();
    // Centred: (225 - 90) / 2 leaves 67.5 units on each side.
    engine::Image* padlock = kit::MakeGlyph(item, "Padlock", {(kCell - 90) / 2, (kCell - 90) / 2, 90, 90},
                                            kit::Glyph::Padlock, kLook.panel_text);
    padlock->Owner().SetActive(false);
    cell->padlock = &padlock->Owner();
    // The partner, in its colours, at the card's bottom right.
    engine::Text* badge = kit::MakeIcon(item, "Badge", {kCell - kBadge - 6, kCell - kBadge - 6, kBadge, kBadge}, "", 56);
    badge->SetRaycastTarget(false);
    badge->Owner().SetActive(false);
    cell->badge = badge;

    // The page of emojis: the emoji and its count under it.
    engine::Text* glyph = kit::MakeIcon(item, "Glyph", {0, 12, kCell, 150}, "", 120);
    glyph->SetRaycastTarget(false);
    glyph->Owner().SetActive(false);
    cell->glyph = glyph;
    // The glyph's box ends at 162 and the caption runs from 165 to 213, which keeps it 12 units
    // off the card's bottom edge.
    engine::Text* caption = kit::MakeCaption(item, "Caption", {12, 165, kCell - 24, 48}, "", kLook.panel_text);
    caption->Owner().SetActive(false);
    cell->caption = caption;
    return cell;
}

}  // namespace

PanelExplore* BuildExplore(GameObject* layer, GameController& game, GameObject* library) {
    GameObject* root = kit::Box(layer, "PanelExplore", {0, 0, theme::kCanvasWidth, theme::kCanvasHeight});
    kit::MakeBackground(root, kLook);
    // Clear, but left as a raycast target, so touches beside the controls land on this page and
    // not on what lies behind it.
    root->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    auto* panel = root->AddComponent<PanelExplore>();
    panel->btnBack = kit::MakeIconButton(root, "BtnBack", {120, 130}, "⬅️", kLook);
    panel->txtTitle =
        kit::MakeLabel(root, "TxtTitle", {220, 60, 640, 100}, "Explore mixes", theme::kHeading, kLook.panel_text, true);
    // Shares its middle with the title, x = 540, and overlaps it, so the two would be drawn over
    // each other if both had content.
    panel->iconBase = kit::MakeIcon(root, "IconBase", {468, 30, 144, 144}, "", 120);
    panel->txtCount =
        kit::MakeLabel(root, "TxtCount", {120, 180, 840, 70}, "", theme::kBody, kLook.panel_text, true);

    const PageScroll area = MakePageScroll(root);
    engine::ScrollView* scroll = area.scroll;
    GameObject* content = area.content;
    panel->scroll = scroll;
    panel->content = content;
    // Must match the size given to the template, since the gap was worked out from the same kCell.
    panel->cellSize = {kCell, kCell};
    panel->spacing = {kGap, kGap};
    panel->columns = kColumns;
    panel->cellTemplate = MakeCellTemplate();
    panel->library = library;
    root->SetActive(false);

    // The callbacks outlive this call, so they hold a handle and ask it for the page at each
    // press; if the page is gone, nothing happens.
    engine::Handle<PanelExplore> explore(panel);
    game.onLongPressPiece = [explore](TypeEmoji emoji) {
        if (PanelExplore* page = explore.Get()) page->Open(emoji);
    };
    // The library's way in: the page of every emoji, left of the settings.
    if (library) {
        // Without a library the page is still built, and the long press remains as its way in.
        engine::Button* button = kit::MakeIconButton(library, "BtnExplore", {792, 130}, "🔍", kLook);
        button->OnClick().AddListener([explore] {
            if (PanelExplore* page = explore.Get()) {
                ModeCalls::TapFeedback();
                page->OpenPicker();
            }
        });
    }
    return panel;
}

void BuildSurpriseButton(GameObject* row, GameController& game) {
    // Between the clear-workspace and hint buttons.
    engine::Button* button = kit::MakeIconButton(row, "BtnSurprise", {660, theme::kButtonHeight / 2}, "🎲", kLook);
    // Its x of 660 is midway between the clear button at 420 and the hint button at 900, so moving
    // either of those means moving this one.
    game.btnSurprise = button;
    engine::Handle<GameController> controller(&game);
    button->OnClick().AddListener([controller] {
        GameController* play = controller.Get();
        // Checked before the tap feedback, so a press without a controller gives no response at
        // all.
        if (!play) return;
        ModeCalls::TapFeedback();
        PutSurprisePairOnWorkspace(*play);
    });
}

}  // namespace Emoji::SceneParts
