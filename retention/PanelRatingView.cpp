#include "retention/PanelRatingView.h"

#include "platform/engine/game_object.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "retention/PanelRating.h"

#include <string>

namespace {

using engine::GameObject;

// x, y from the parent's top-left corner, y growing downwards, as the layout is sketched.
GameObject* Box(GameObject* parent, const std::string& name, float x, float y, float w, float h) {
    GameObject* box = GameObject::Create(name, parent);
    box->Transform().Place({0, 1}, {x, -y}, {w, h}, {0, 1});
    return box;
}

engine::Image* Fill(GameObject* object, engine::Color color) {
    auto* image = object->AddComponent<engine::Image>();
    image->SetColor(color);
    return image;
}

engine::Text* Label(GameObject* parent, const std::string& name, float x, float y, float w, float h,
                    const std::string& text, float size, engine::Color color, bool bold) {
    GameObject* box = Box(parent, name, x, y, w, h);
    auto* label = box->AddComponent<engine::Text>();
    label->SetFont(theme::kFontUi);
    label->SetText(bold ? "<b>" + text + "</b>" : text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetRaycastTarget(false);
    return label;
}

engine::Button* MakeButton(GameObject* parent, const std::string& name, float x, float y, float w,
                           const std::string& text, engine::Color fill, engine::Color text_color) {
    GameObject* box = Box(parent, name, x, y, w, theme::kButtonHeight);
    engine::Image* image = Fill(box, fill);
    auto* button = box->AddComponent<engine::Button>();
    button->SetTargetGraphic(image);
    Label(box, "Label", 0, 0, w, theme::kButtonHeight, text, theme::kButtonLabel, text_color, true);
    return button;
}

}  // namespace

PanelRating* AddPanelRating(GameObject* parent, const theme::Palette& palette) {
    constexpr float kCardHeight = 900;
    constexpr float kCardTop = (theme::kCanvasHeight - kCardHeight) / 2;
    constexpr float kCardLeft = (theme::kCanvasWidth - theme::kPopupWidth) / 2;
    constexpr float kInner = theme::kPopupWidth - 2 * theme::kScreenEdge;

    GameObject* root = GameObject::Create("PanelRating", parent);
    root->Transform().Stretch();
    // Closed until a level-completed popup opens it; it wakes, wired, the first time it opens.
    root->SetActive(false);
    Fill(root, palette.dim);  // the dim also keeps taps from reaching the game behind
    GameObject* card = Box(root, "Card", kCardLeft, kCardTop, theme::kPopupWidth, kCardHeight);
    Fill(card, palette.panel);

    auto* panel = root->AddComponent<PanelRating>();

    GameObject* step1 = Box(card, "Step1", 0, 0, theme::kPopupWidth, kCardHeight);
    Label(step1, "Title", theme::kScreenEdge, 60, kInner, 90, "Enjoying the game?", theme::kHeading,
          palette.panel_text, true);
    Label(step1, "Body", theme::kScreenEdge, 160, kInner, 110, "Tap a star to rate it.", theme::kBody,
          palette.panel_text, false);
    constexpr float kStarCell = theme::kMinTouch;
    const float stars_left = (theme::kPopupWidth - 5 * kStarCell) / 2;
    for (int i = 0; i < 5; ++i) {
        GameObject* star = Box(step1, "Star" + std::to_string(i + 1), stars_left + i * kStarCell, 300, kStarCell,
                               kStarCell);
        engine::Image* image = Fill(star, engine::Color::White());
        auto* button = star->AddComponent<engine::Button>();
        button->SetTargetGraphic(image);
        panel->_btnArray[i] = button;
    }
    panel->_btnRate = MakeButton(step1, "BtnRate", theme::kScreenEdge, 500, kInner, "Rate", palette.primary,
                                 palette.primary_text);
    const float half = (kInner - theme::kInsideCard) / 2;
    panel->_btnLater = MakeButton(step1, "BtnLater", theme::kScreenEdge, 680, half, "Later", palette.secondary,
                                  palette.secondary_text);
    panel->_btnNever = MakeButton(step1, "BtnNever", theme::kScreenEdge + half + theme::kInsideCard, 680, half,
                                  "Never", palette.secondary, palette.secondary_text);

    GameObject* step2 = Box(card, "Step2", 0, 0, theme::kPopupWidth, kCardHeight);
    Label(step2, "Title", theme::kScreenEdge, 60, kInner, 90, "Thank you!", theme::kHeading, palette.panel_text,
          true);
    Label(step2, "Body", theme::kScreenEdge, 180, kInner, 260,
          "Every rating helps us make the game better. Tell us what would make it five stars.", theme::kBody,
          palette.panel_text, false);
    panel->_btnGiveFeedback = MakeButton(step2, "BtnGiveFeedback", theme::kScreenEdge, 500, kInner,
                                         "Give feedback", palette.primary, palette.primary_text);
    panel->_btnNoThanks = MakeButton(step2, "BtnNoThanks", theme::kScreenEdge, 680, kInner, "No, thanks",
                                     palette.secondary, palette.secondary_text);
    step2->SetActive(false);
    panel->_step1 = step1;
    panel->_step2 = step2;

    panel->_goldStar.color = theme::kStarGold;
    panel->_silverStar.color = theme::kStarSilver;
    return panel;
}
