#pragma once

#include <functional>
#include <memory>
#include <string>

#include "emoji/HintSearch.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/ui/textures.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace services {
struct Image;
}

namespace Emoji {

// The hint button while it counts down: a spinning ring and the seconds left. It waits at most
// `cooldownTime` seconds of game time for an interstitial to be ready, then hands over to the
// hint-ready button (at once when ads are off).
class ButtonCooldown final : public engine::Behaviour<ButtonCooldown> {
  public:
    // Scene settings.
    engine::Handle<engine::GameObject> imageCooldown;
    engine::Handle<engine::Text> textCooldown;
    engine::Handle<engine::GameObject> BtnHint;
    float cooldownTime = 8;

    bool isCooldown = false;
    float cooldownTimer = 0;
    // Run with false when the countdown ends: the play screen shows its hint-ready button.
    std::function<void(bool)> actionAutofill;

    void DisableCoolDown();

  protected:
    void OnEnable() override;
    void Update() override;
};

// The hint strip that takes the level bar's place: the hinted pair and its mixed picture. It owns
// the picture's texture.
class HintShowGamePlay final : public engine::Behaviour<HintShowGamePlay> {
  public:
    engine::Handle<engine::Text> iconElement1;
    engine::Handle<engine::Text> iconElement2;
    engine::Handle<engine::Image> iconElementNew;

    void Show(const std::string& spriteElement1, const std::string& spriteElement2, engine::Sprite spriteElementNew);

  protected:
    void OnDestroy() override;

  private:
    engine::Sprite picture_;
};

// The hint popup: "NEED A HINT?" first, then a pair from the menu that has a picture and was not
// made, with that picture downloaded; the pair then stays on the play screen in the hint strip.
class PopupHint final : public engine::Behaviour<PopupHint> {
  public:
    // Scene settings.
    engine::Handle<engine::GameObject> card;
    engine::Handle<engine::Text> iconsElement;
    engine::Handle<engine::Text> iconsElement1;
    engine::Handle<engine::Image> IconElementMerge;
    engine::Handle<engine::GameObject> IconAsk;
    engine::Handle<engine::GameObject> IconAsk1;
    engine::Handle<engine::GameObject> IconAsk2;
    engine::Handle<engine::GameObject> ShowIcon;
    engine::Handle<engine::GameObject> ShowIcon1;
    engine::Handle<engine::GameObject> ShowIcon2;
    engine::Handle<engine::Text> txtHint;
    engine::Handle<engine::Button> btnShowHint;
    engine::Handle<engine::Button> btnOkay;
    engine::Handle<engine::Button> btnX;
    std::string stringNeedHint = "NEED A HINT?";
    std::string stringHint = "HINT?";
    engine::Handle<engine::GameObject> _imageLoading;

    HintSearch search;

    void ActiionButtonHint();
    bool CheckEmojisHadSuggested(const Recipe& recipeNew) const { return search.CheckEmojisHadSuggested(recipeNew); }
    void Show(const std::string& Emoji1, const std::string& Emoji2, const std::string& url);
    void BtnShowHint();

    // The pair on show (none in the asking state), and whether its picture is being fetched.
    const Recipe& Proposed() const { return proposed_; }
    bool IsLoading() const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    engine::Sequence LoadEmoji(std::string url, std::string Emoji1, std::string Emoji2);
    void ReleasePicture();

    Recipe proposed_;
    engine::Sprite picture_;
    bool wired_ = false;
};

}  // namespace Emoji
