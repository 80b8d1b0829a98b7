/*
 * Shows a finished level's three pictures and then leads the player on through the rating prompt
 * or the new-category offer. Showing the popup hands it three textures, which it keeps until the
 * next show or its destruction. The continue button starts a sequence on the game controller that
 * closes the popup, asks the rating panel, and opens the offer after a pause. The offer has two
 * routes, directly from the sequence or from the rating panel's callback, and the sequence ends
 * early when the callback takes over.
 */
#include "emoji/PopoupCompleted.h"

#include <chrono>
#include <string>

#include "emoji/GameController.h"
#include "emoji/ModeCalls.h"
#include "emoji/PictureFetch.h"
#include "emoji/PopupMotion.h"
#include "emoji/PopupNewCatergory.h"
#include "emoji/PrefabDatas.h"
#include "emoji/SuccessfulMergeElement.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/text.h"
#include "retention/PanelRating.h"

namespace Emoji {

namespace {

bool OffersCategory(int level) {
    // Level 12 is the last multiple of three under the bound; 15 is the first one refused.
    return level <= 14 && level % 3 == 0;
}

}  // namespace

void PopoupCompleted::Awake() {
    if (wired_) return;
    wired_ = true;
    engine::Handle<PopoupCompleted> self(this);
    if (engine::Button* button = btnContinue.Get()) {
        button->OnClick().AddListener([self] {
            if (PopoupCompleted* popup = self.Get()) popup->OnClickBtnContinue();
        });
    }
}

void PopoupCompleted::OnEnable() {
    ModeCalls::ShowMRec();
    if (PrefabDatas* datas = PrefabDatas::I()) datas->SaveData();
}

void PopoupCompleted::OnDisable() {
    ModeCalls::HideMRec();
    ModeCalls::ShowBanner();
}

void PopoupCompleted::OnDestroy() {
    ReleasePictures();
}

void PopoupCompleted::ReleasePictures() {
    for (engine::Image* image : {iconsElement.Get(), iconsElement1.Get(), iconsElement2.Get()}) {
        // The images let go of their sprites before the textures are released, so none is left
        // pointing at a released texture.
        if (image) image->SetSprite({});
    }
    for (engine::Sprite& picture : pictures_) ReleaseSprite(picture);
}

void PopoupCompleted::Show(engine::Sprite spriteicon, engine::Sprite spriteicon1, engine::Sprite spriteicon2,
                           int level) {
    ModeCalls::PlaySound(SoundType::Level_complete);
    ModeCalls::HapticHeavy();
    // Must come before the slots are overwritten, or the previous level's textures would lose
    // their owner without being released.
    ReleasePictures();
    pictures_[0] = std::move(spriteicon);
    pictures_[1] = std::move(spriteicon1);
    pictures_[2] = std::move(spriteicon2);
    PopupMotion::Open(Owner(), card.Get());
    engine::Image* images[] = {iconsElement.Get(), iconsElement1.Get(), iconsElement2.Get()};
    for (int i = 0; i < 3; ++i) {
        if (images[i]) images[i]->SetSprite(pictures_[i]);
    }
    if (engine::Text* text = txtLevel.Get()) text->SetText("Level " + std::to_string(level));
    ModeCalls::LogEvent("level_" + std::to_string(level));
}

void PopoupCompleted::OnClickBtnContinue() {
    // The sequence outlives the popup's own object (it hides itself): the controller runs it.
    if (GameController* controller = GameController::Instance) {
        engine::StartSequence(controller, Continue(), engine::SequenceLife::UntilDestroyed);
    }
}

engine::Sequence PopoupCompleted::Continue() {
    GameController* controller = GameController::Instance;
    const SuccessfulMergeElement* bar = controller ? controller->SuccessfulMergeElement.Get() : nullptr;
    // Without a controller or a level bar the level counts as 1, which brings no category offer.
    const int level = bar ? bar->Level : 1;
    ModeCalls::PacedInterstitial();
    ModeCalls::TapFeedback();
    PopupMotion::Close(Owner(), card.Get());
    engine::Handle<PopupNewCatergory> offer = _popupNewCatergory;
    // Holds a handle and the level instead of the popup itself, so it can run long after this
    // popup has closed. It does not test the level again: it is passed on for levels 3 and 9, and
    // both offer a category.
    const auto showOffer = [offer, level] {
        if (GameController* game = GameController::Instance) game->SetShowBtn(false);
        if (GameController* game = GameController::Instance) {
            engine::Scheduler::Of(game->GetWorld())
                .Invoke(game, kCategoryDelayMs / 1000.0,
                        [offer, level] {
                            if (PopupNewCatergory* popup = offer.Get()) popup->Show(level);
                        },
                        engine::TimeMode::Unscaled);
        }
    };
    ::PanelRating* rating = _panelRating.Get();
    if ((level == 3 || level == 9) && !ModeCalls::IsRatingFinished()) {
        // When the prompt shows, the offer waits until it is closed.
        if (rating && rating->ShowIfSatisfiedCondition(level - 1, true, showOffer)) co_return;
    } else if (rating) {
        // The result is ignored here, so the prompt does not hold back the offer.
        rating->ShowIfSatisfiedCondition(level - 1, true, nullptr);
    }
    if (!OffersCategory(level)) co_return;
    if (controller) controller->SetShowBtn(false);
    co_await engine::Delay(std::chrono::milliseconds(kCategoryDelayMs));
    if (PopupNewCatergory* popup = _popupNewCatergory.Get()) popup->Show(level);
}

}  // namespace Emoji
