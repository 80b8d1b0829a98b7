/*
 * Builds the offline screen in code: a dimmed layer with a centred card of glyph, texts and one
 * button, under a root that carries the gate. Both handles are set before the root becomes active,
 * since the gate's Awake reads them to connect the button and hide the content. After that the
 * gate's own Update does the rest.
 */
#include "retention/PanelNoInternetView.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "retention/PanelNoInternet.h"
#include "kit/LookKit.h"

PanelNoInternet* AddPanelNoInternet(const theme::Palette& palette) {
    constexpr float kCardHeight = 820;
    // Half of the free space on each axis centres the card: on a canvas 1920 units high the top
    // would be (1920 - 820) / 2 = 550.
    constexpr float kCardTop = (theme::kCanvasHeight - kCardHeight) / 2;
    constexpr float kCardLeft = (theme::kCanvasWidth - theme::kPopupWidth) / 2;
    constexpr float kInner = theme::kPopupWidth - 2 * theme::kScreenEdge;
    constexpr float kGlyph = 180;

    engine::GameObject* root = kit::MakeScreen("PanelNoInternet", PanelNoInternet::kSortOrder);
    // Built inactive so the gate wakes with its parts in place.
    root->SetActive(false);
    engine::GameObject* content = engine::GameObject::Create("Content", root);
    content->Transform().Stretch();
    auto* dim = content->AddComponent<engine::Image>();
    dim->SetColor(palette.dim);
    dim->SetRaycastTarget(true);  // nothing of the game answers taps while offline
    engine::GameObject* card = &kit::MakePanel(content, "Card", {kCardLeft, kCardTop, theme::kPopupWidth, kCardHeight},
                                               palette.panel, theme::kPopupRadius)
                                    ->Owner();
    // Rows count from the card's top: the glyph ends at 252, the title spans 288 to 384, the body
    // 396 to 546.
    kit::MakeGlyph(card, "Wifi", {(theme::kPopupWidth - kGlyph) / 2, 72, kGlyph, kGlyph}, kit::Glyph::Wifi,
                   palette.primary);
    kit::MakeLabel(card, "Title", {theme::kScreenEdge, 288, kInner, 96}, "No Internet Connection", theme::kHeading,
                   palette.panel_text, true);
    kit::MakeLabel(card, "Body", {theme::kScreenEdge, 396, kInner, 150},
                   "Turn on Wi-Fi or mobile data to keep playing. The game waits right here.", theme::kBody,
                   palette.panel_text);
    engine::Button* ok = kit::MakeButton(card, "BtnOk", {theme::kScreenEdge, 600, kInner, theme::kButtonHeight},
                                         "Wi-Fi Settings", palette);

    // The gate goes on the root, not on the content it hides, so its Update keeps running while
    // the panel is hidden.
    auto* gate = root->AddComponent<PanelNoInternet>();
    gate->_content = content;
    gate->btnOk = ok;
    root->SetActive(true);
    return gate;
}
