#pragma once

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace Emoji {

// The spinner of a loading state: two clockwise turns a second while shown.
class ItemLoading final : public engine::Behaviour<ItemLoading> {
  public:
    engine::Handle<engine::GameObject> imageCooldown;
    float cooldownTimer = 8;

  protected:
    void Update() override;
};

// The new-emoji popup. It opens as soon as a merge succeeds, with a spinner while the picture is on
// its way; then it shows the picture and its OK button sends it flying into the library button.
// When the picture does not come (no network, a server error, a broken answer, or ten seconds of
// nothing) it says so and offers Retry and Close instead.
class PopupNewElement final : public engine::Behaviour<PopupNewElement> {
  public:
    enum class Choice { None, Retry, Close };

    // Scene settings.
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::Image> iconNewElement;
    engine::Handle<engine::GameObject> transformParentIcon;
    engine::Handle<engine::Button> btnOkay;
    engine::Handle<engine::GameObject> imageLoading;
    engine::Handle<engine::GameObject> failedState;
    // The card's height with the picture and OK, and with the failure row: it stays tight around
    // whichever shows (0 leaves it as built).
    float cardHeightPicture = 0;
    float cardHeightFailed = 0;
    engine::Handle<engine::Button> btnRetry;
    engine::Handle<engine::Button> btnClose;
    engine::Handle<engine::Text> txtTitle;

    // Opens in the loading state.
    void Show();
    // The picture arrived: the popup shows it (and owns its texture) and OK can be pressed.
    void SetSprite(engine::Sprite spriteEmoji);
    // The picture did not come: Retry and Close are offered.
    void ShowDownloadFailed();
    // Back to the spinner for another try.
    void ShowLoading();
    // What the player chose in the failed state (None until then); reading it clears it.
    Choice TakeChoice();
    bool IsLoading() const;
    bool IsFailed() const;

    void OnClickBtnOkay();

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void FitCard(bool failed);
    void Choose(Choice choice);

    engine::Sprite picture_;
    Choice choice_ = Choice::None;
    bool wired_ = false;
};

}  // namespace Emoji
