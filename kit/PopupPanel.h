#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/tween.h"
#include "kit/CardReach.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace kit {

// A popup: a full-screen dim that swallows taps, and a centred card. Open shows it (the card
// grows from 0.85 with a small overshoot in 0.25 s while the dim fades in); Close shrinks and
// fades it in 0.15 s, then hides it and calls `on_closed`. Both run on the unscaled clock, and
// either one takes over from the other half-way. With less motion (kit/Accessibility.h) the card
// keeps its size and the popup only fades in, in the short fade, and out as before.
//
// An ad view drawn over the game's lower half (the medium rectangle many popups bring with them)
// would bury the card's buttons, so a card opened while one is up, or opened by a popup that
// brings one, sits above it (shrunk when it is too tall for the space left). Where the card sits is
// decided when it opens and kept until it closes: an ad arriving or leaving later never moves a
// button under the player's finger.
// Its buttons do not shrink under a finger with it: the card is laid out for its scale (kit/CardReach.h),
// each button grown by as much as the card is smaller and the rows beneath moved down where they
// would meet, until the popup closes.
// Its texts do not shrink below the smallest text size with it: a text that would is set larger in
// the card by as much as the card is smaller, and a label that fits itself to its rect does so from
// that size. While it is open, the labels of the screen beneath that the card's edge would cut in
// two are not drawn: under the dim, "Ho" beside a card reads as a broken word, not as a label behind it.
class PopupPanel final : public engine::Behaviour<PopupPanel> {
  public:
    // Where the lowest card may reach, y from the top of the canvas; the canvas height when nothing
    // covers the screen from below. `expects_ad`: the popup will ask for the medium rectangle, so
    // the answer also keeps room for one that can come but is not up yet. The ad layer answers it;
    // with no source set nothing covers.
    using FloorSource = std::function<float(bool expects_ad)>;
    static void SetFloorSource(FloorSource source);

    // Popups that are open now (from Open until a Close starts), in every world: while one is up
    // the ad layer keeps its banner folded.
    static int OpenCount();
    // The lowest card bottom (y from the top) of the open popups; 0 when none is open. An ad view
    // that would reach above it waits, since it would cover that card's buttons.
    static float LowestOpenCard();

    // The popup asks for the medium rectangle later than its opening (after a delay): keep its room
    // from the first frame.
    void SetExpectsAd(bool expects) { expects_ad_ = expects; }

    // Wired by MakePopup.
    void Wire(engine::Image* dim, engine::GameObject* card, engine::Button* close, float dim_alpha);

    engine::GameObject* Card() const;
    engine::Image* Dim() const;
    // Null for a popup made without one.
    engine::Button* CloseButton() const;

    void Open();
    void Close(std::function<void()> on_closed = {});
    // From Open until a Close starts.
    bool IsOpen() const { return open_; }

  protected:
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void KillMotion();
    void SetOpen(bool open);
    // Places the card for the floor at this moment and returns the scale it ends at when open.
    float Fit();
    // Keeps every text of the card at the smallest text size or above at card scale `scale`.
    void KeepTextReadable(float scale);
    // Hides the texts beneath that the open card's edge crosses; ShowCutLabels brings them back.
    void HideCutLabels();
    void ShowCutLabels();

    engine::Handle<engine::Image> dim_;
    engine::Handle<engine::GameObject> card_;
    engine::Handle<engine::Button> close_;
    engine::Handle<engine::CanvasGroup> group_;
    float dim_alpha_ = 0.5f;
    bool open_ = false;
    bool expects_ad_ = false;
    float fit_ = 1;
    // The card's bottom edge when open, y from the top.
    float card_bottom_ = 0;
    // The sizes each text of the card was made with (before KeepTextReadable set them larger).
    struct TextSizes {
        engine::Handle<engine::Text> text;
        float size;
        float min_fit;
        int lines;
    };
    std::vector<TextSizes> text_sizes_;
    struct HiddenLabel {
        engine::Handle<engine::Text> text;
        float alpha;
    };
    std::vector<HiddenLabel> hidden_labels_;
    CardReach reach_;
    engine::TweenHandle card_tween_;
    engine::TweenHandle fade_tween_;
};

}  // namespace kit
