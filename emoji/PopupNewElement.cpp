/*
 * Drives the popup that follows a merge through three states: loading, picture and failure. Show
 * opens it in the loading state, and SetSprite or ShowDownloadFailed moves it on; a retry goes
 * back through ShowLoading. The failure buttons do not act on the download themselves: they leave
 * a choice that is collected with TakeChoice. The popup owns the texture in picture_ and releases
 * it when the next loading starts or when it is destroyed. OK sends the popup's own icon object to
 * the menu button and brings it back on landing, ready for the next opening.
 */
#include "emoji/PopupNewElement.h"

#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "emoji/PictureFetch.h"
#include "emoji/PopupMotion.h"
#include "emoji/SuccessfulMergeElement.h"
#include "emoji/Tutorial.h"
#include "platform/engine/game_object.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/tween.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/world.h"
#include "kit/Accessibility.h"

namespace Emoji {

void ItemLoading::Update() {
    cooldownTimer -= GetWorld().GetTime().DeltaTime();
    if (engine::GameObject* image = imageCooldown.Get()) {
        // The falling timer gives a falling angle: one second takes off 2 * 360 = 720 degrees. The
        // start value 8 gives 5760 degrees, 16 whole turns, so the spinner starts upright. The
        // timer may pass below zero; the turning just goes on.
        image->Transform().SetLocalRotationZ(cooldownTimer * 2 * 360);
    }
}

void PopupNewElement::Awake() {
    if (wired_) return;
    wired_ = true;
    engine::Handle<PopupNewElement> self(this);
    if (engine::Button* ok = btnOkay.Get()) {
        ok->OnClick().AddListener([self] {
            if (PopupNewElement* popup = self.Get()) popup->OnClickBtnOkay();
        });
    }
    if (engine::Button* retry = btnRetry.Get()) {
        retry->OnClick().AddListener([self] {
            if (PopupNewElement* popup = self.Get()) popup->Choose(Choice::Retry);
        });
    }
    if (engine::Button* close = btnClose.Get()) {
        close->OnClick().AddListener([self] {
            if (PopupNewElement* popup = self.Get()) popup->Choose(Choice::Close);
        });
    }
}

void PopupNewElement::OnEnable() {
    ModeCalls::ShowMRec();
}

void PopupNewElement::OnDisable() {
    ModeCalls::HideMRec();
    ModeCalls::ShowBanner();
}

void PopupNewElement::OnDestroy() {
    // The image lets go of the sprite before its texture is released, so it is not left drawing a
    // released one.
    if (engine::Image* icon = iconNewElement.Get()) icon->SetSprite({});
    ReleaseSprite(picture_);
}

void PopupNewElement::Show() {
    ModeCalls::PlaySound(SoundType::Normal_popup);
    // With less motion the previous okay may still be fading it out.
    if (kit::LessMotion()) engine::KillTweens(&Owner());
    // The last OK shrank the popup, so its full size is restored before it opens again.
    Transform().SetLocalScale(1);
    PopupMotion::Open(Owner(), card.Get());
    ShowLoading();
}

// Changes the height and keeps the width. A height of 0 or less means the card is not to be
// resized.
void PopupNewElement::FitCard(bool failed) {
    const float height = failed ? cardHeightFailed : cardHeightPicture;
    engine::GameObject* face = card.Get();
    if (!face || height <= 0) return;
    face->Transform().SetSizeDelta({face->Transform().SizeDelta().x, height});
}

void PopupNewElement::ShowLoading() {
    // A choice left from an earlier failure is dropped, or it would be taken as the answer to the
    // next one.
    choice_ = Choice::None;
    FitCard(false);
    if (engine::GameObject* loading = imageLoading.Get()) loading->SetActive(true);
    if (engine::GameObject* failed = failedState.Get()) failed->SetActive(false);
    if (engine::Image* icon = iconNewElement.Get()) {
        // The icon is hidden and emptied before the release below, since it may still show the old
        // picture.
        icon->Owner().SetActive(false);
        icon->SetSprite({});
    }
    ReleaseSprite(picture_);
    if (engine::Button* ok = btnOkay.Get()) {
        ok->Owner().SetActive(true);
        // OK stays in view but cannot be pressed until SetSprite brings a picture.
        ok->SetInteractable(false);
    }
    if (engine::Text* title = txtTitle.Get()) title->SetText("Mixing...");
}

void PopupNewElement::SetSprite(engine::Sprite spriteEmoji) {
    ReleaseSprite(picture_);
    // The popup takes the sprite over here; the image below shows the same one, so picture_ must
    // be kept for as long as the icon is on screen.
    picture_ = std::move(spriteEmoji);
    FitCard(false);
    if (engine::GameObject* loading = imageLoading.Get()) loading->SetActive(false);
    if (engine::GameObject* failed = failedState.Get()) failed->SetActive(false);
    if (engine::Image* icon = iconNewElement.Get()) {
        icon->SetSprite(picture_);
        icon->Owner().SetActive(true);
        // The picture pops in: from 0.8 it grows to 1 in 0.3 s, and OutBack carries it slightly
        // past full size before it settles.
        icon->Transform().SetLocalScale(0.8f);
        engine::TweenScale(icon->Owner(), 1, 0.3).SetEase(engine::Ease::OutBack);
    }
    if (engine::Button* ok = btnOkay.Get()) {
        ok->Owner().SetActive(true);
        ok->SetInteractable(true);
    }
    if (engine::Text* title = txtTitle.Get()) title->SetText("New emoji!");
}

void PopupNewElement::ShowDownloadFailed() {
    choice_ = Choice::None;
    FitCard(true);
    if (engine::GameObject* loading = imageLoading.Get()) loading->SetActive(false);
    if (engine::GameObject* failed = failedState.Get()) failed->SetActive(true);
    // OK is hidden whole here, not just disabled as in loading; ShowLoading and SetSprite show it
    // again.
    if (engine::Button* ok = btnOkay.Get()) ok->Owner().SetActive(false);
    if (engine::Text* title = txtTitle.Get()) title->SetText("No picture yet");
}

// A caller can poll this: one tap is reported once, then None follows. Of two taps between polls
// the later one counts.
PopupNewElement::Choice PopupNewElement::TakeChoice() {
    const Choice taken = choice_;
    choice_ = Choice::None;
    return taken;
}

bool PopupNewElement::IsLoading() const {
    const engine::GameObject* loading = imageLoading.Get();
    // The spinner's own flag can stay set while the popup is hidden, so the popup itself must be
    // active too.
    return Owner().ActiveInHierarchy() && loading && loading->ActiveSelf();
}

bool PopupNewElement::IsFailed() const {
    const engine::GameObject* failed = failedState.Get();
    return Owner().ActiveInHierarchy() && failed && failed->ActiveSelf();
}

void PopupNewElement::Choose(Choice choice) {
    ModeCalls::TapFeedback();
    choice_ = choice;
    // Retry leaves the popup open on the failure state; whoever takes the choice has to call
    // ShowLoading and start the next try.
    if (choice == Choice::Close) PopupMotion::Close(Owner(), card.Get());
}

void PopupNewElement::OnClickBtnOkay() {
    ModeCalls::PacedInterstitial();
    PopupMotion::Close(Owner(), card.Get());
    ModeCalls::TapFeedback();
    GameController* controller = GameController::Instance;
    engine::Image* icon = iconNewElement.Get();
    // The target is null without a controller or a menu button, and the flight is then skipped.
    engine::GameObject* target = controller ? controller->btnMenu.Get() ? &controller->btnMenu.Get()->Owner() : nullptr
                                            : nullptr;
    if (icon && target) {
        // The picture flies into the library button; the level counts it when it lands.
        engine::GameObject& flying = icon->Owner();
        // The icon leaves the popup for the menu button, because as the popup's child it would
        // vanish with it.
        flying.SetParent(target, true);
        flying.SetActive(true);
        // With less motion the icon takes its half size at once instead of shrinking over 0.3 s.
        if (kit::LessMotion()) {
            flying.Transform().SetLocalScale(0.5f);
        } else {
            engine::TweenScale(flying, 0.5f, 0.3);
        }
        engine::Handle<PopupNewElement> self(this);
        kit::MoveOrFade(flying, {0, 0, 0}, 0.5, icon).OnComplete([self] {
            PopupNewElement* popup = self.Get();
            if (!popup) return;
            if (engine::Image* image = popup->iconNewElement.Get()) {
                engine::GameObject& landed = image->Owner();
                // The icon returns to its place in the popup with position and scale reset;
                // otherwise the next picture would appear at the menu button at half size.
                landed.SetParent(popup->transformParentIcon.Get(), false);
                landed.Transform().SetLocalPosition({0, 0, 0});
                landed.Transform().SetLocalScale(1);
            }
            if (GameController* game = GameController::Instance) {
                if (SuccessfulMergeElement* bar = game->SuccessfulMergeElement.Get()) bar->UpLevel();
                if (engine::GameObject* dot = game->balloonRedBtnMenu.Get()) dot->SetActive(true);
            }
        });
    } else if (controller) {
        // With no flight there is no landing to wait for, so the level counts this emoji straight
        // away.
        if (SuccessfulMergeElement* bar = controller->SuccessfulMergeElement.Get()) bar->UpLevel();
    }
    kit::ShrinkAway(Owner(), 0.3);
    // While the tutorial is not done, OK also moves it on, but just from step 2, so an OK in
    // another step does not skip ahead.
    if (!ModeCalls::IsDoneTut() && controller) {
        TuTController* tutorial = controller->TuTController.Get();
        if (tutorial && tutorial->isStep2Tut) tutorial->Step3Tut();
    }
}

}  // namespace Emoji
