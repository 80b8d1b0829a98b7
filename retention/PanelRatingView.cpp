/*
 * Assembles the rating popup: one card with two steps in the same place, the star row and its
 * buttons in the first, the thanks in the second. The parts are written into the handles of the
 * PanelRating as they are made, because that component connects its buttons in Awake and skips
 * empty handles. They all have to be set before the popup first opens.
 */
#include "retention/PanelRatingView.h"

#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "retention/PanelRating.h"
#include "kit/LookKit.h"
#include "kit/PopupPanel.h"

#include <string>

namespace {

constexpr float kCardHeight = 880;
constexpr float kInner = theme::kPopupWidth - 2 * theme::kScreenEdge;
// Two half buttons and the gap between them add up to kInner, so the lower row lines up with the
// full-width button above.
constexpr float kHalf = (kInner - theme::kInsideCard) / 2;

// The two steps share the card; each fills it.
engine::GameObject* Step(engine::GameObject* card, const std::string& name) {
    return kit::Box(card, name, {0, 0, theme::kPopupWidth, kCardHeight});
}

}  // namespace

PanelRating* AddPanelRating(engine::GameObject* parent, const theme::Palette& palette) {
    // No close button: "Later" is the way out, so every close is an answer.
    kit::PopupPanel* popup = kit::MakePopup(parent, "PanelRating", kCardHeight, palette, false);
    engine::GameObject* card = popup->Card();
    // Added to the closed popup: it wakes, wired, the first time the prompt opens.
    auto* panel = popup->Owner().AddComponent<PanelRating>();

    engine::GameObject* step1 = Step(card, "Step1");
    kit::MakeLabel(step1, "Title", {theme::kScreenEdge, 72, kInner, 96}, "Enjoying the game?", theme::kHeading,
                   palette.panel_text, true);
    kit::MakeLabel(step1, "Body", {theme::kScreenEdge, 176, kInner, 72}, "Tap a star to rate the game.", theme::kBody,
                   palette.panel_text);
    constexpr float kCell = theme::kMinTouch;
    // Centres the row of five cells: with a popup 900 wide and cells of 120 the first would start
    // at (900 - 600) / 2 = 150.
    const float left = (theme::kPopupWidth - 5 * kCell) / 2;
    constexpr float kInset = (kCell - theme::kRatingStar) / 2;
    for (int i = 0; i < 5; ++i) {
        engine::GameObject* cell = kit::Box(step1, "Star" + std::to_string(i + 1), {left + i * kCell, 280, kCell, kCell});
        engine::Image* star = kit::MakeGlyph(cell, "Icon", {kInset, kInset, theme::kRatingStar, theme::kRatingStar},
                                             kit::Glyph::Star, theme::kStarSilver);
        // The whole cell takes the tap, the star only shows it.
        auto* hit = cell->AddComponent<engine::Image>();
        hit->SetColor(engine::Color::Clear());
        auto* button = cell->AddComponent<engine::Button>();
        // PanelRating recolours and scales the button's target graphic, so this has to be the star
        // and not the clear image that takes the tap.
        button->SetTargetGraphic(star);
        // White throughout keeps the button's own tint from changing the gold or silver.
        button->SetColors(engine::Color::White(), engine::Color::White(), engine::Color::White());
        kit::AddPressFeedback(*button);
        panel->_btnArray[static_cast<std::size_t>(i)] = button;
        // Both pictures share one sprite and differ only in colour, so the first star is enough to
        // fill them.
        if (i == 0) {
            panel->_goldStar = {star->GetSprite(), theme::kStarGold};
            panel->_silverStar = {star->GetSprite(), theme::kStarSilver};
        }
    }
    panel->_btnRate = kit::MakeButton(step1, "BtnRate", {theme::kScreenEdge, 484, kInner, theme::kButtonHeight},
                                      "Rate", palette);
    // The second step uses the same row, so the lower buttons sit at the same height in both
    // steps.
    const float row = 484 + theme::kButtonHeight + theme::kBetweenCards;
    panel->_btnLater = kit::MakeButton(step1, "BtnLater", {theme::kScreenEdge, row, kHalf, theme::kButtonHeight},
                                       "Later", palette, kit::ButtonStyle::Secondary);
    panel->_btnNever = kit::MakeButton(step1, "BtnNever",
                                       {theme::kScreenEdge + kHalf + theme::kInsideCard, row, kHalf, theme::kButtonHeight},
                                       "Never", palette, kit::ButtonStyle::Secondary);

    engine::GameObject* step2 = Step(card, "Step2");
    kit::MakeLabel(step2, "Title", {theme::kScreenEdge, 72, kInner, 96}, "Thank you!", theme::kHeading,
                   palette.panel_text, true);
    kit::MakeLabel(step2, "Body", {theme::kScreenEdge, 184, kInner, 240},
                   "Every rating helps. We read what players tell us and keep making the game better.",
                   theme::kBody, palette.panel_text);
    panel->_btnGiveFeedback = kit::MakeButton(
        step2, "BtnGiveFeedback", {theme::kScreenEdge, 484, kInner, theme::kButtonHeight}, "Give feedback", palette);
    panel->_btnNoThanks = kit::MakeButton(step2, "BtnNoThanks", {theme::kScreenEdge, row, kInner, theme::kButtonHeight},
                                          "No, thanks", palette, kit::ButtonStyle::Secondary);
    // The same state that Show sets at each opening: first step visible, second hidden.
    step2->SetActive(false);

    panel->_step1 = step1;
    panel->_step2 = step2;
    return panel;
}
