/*
 * Runs the rating prompt from its opening test to its close. ShowIfSatisfiedCondition filters by
 * level and saved flag, then Show resets the stars and steps. A star tap starts the timed
 * FillStars, which ends by enabling the rate button and, when five stars rate at once, by calling
 * RateForUs. That leads either to the thank-you step or to the review followed by Hide. Closing
 * ends in OnDisable, which hands control back to the waiting caller.
 */
#include "retention/PanelRating.h"

#include "analytics/RemoteConfigControl.h"
#include "analytics/RemoteConfigDefaults.h"
#include "retention/InAppReview.h"
#include "retention/RetentionStore.h"
#include "platform/services/save_store.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/rect_transform.h"
#include "platform/engine/rect_tweens.h"
#include "platform/engine/easing.h"
#include "kit/Theme.h"
#include "shell/KeyES3Manager.h"
#include "kit/PopupPanel.h"

using engine::Log;

bool PanelRating::IsShow = false;

namespace {

// C++ gives a negative remainder for negative numbers, so -3 % 2 is -1; adding 2 and taking the
// remainder again makes it 1, the same as for 3.
int Parity(int value) {
    return ((value % 2) + 2) % 2;
}

int LevelShowRate() {
    return RemoteConfigControl::Instance ? RemoteConfigControl::Instance->level_show_rate
                                         : RemoteConfigDefaults::level_show_rate;
}

}  // namespace

void PanelRating::Awake() {
    engine::Handle<PanelRating> self(this);
    for (int i = 0; i < static_cast<int>(_btnArray.size()); ++i) {
        if (engine::Button* star = _btnArray[i].Get()) {
            star->OnClick().AddListener([self, i] {
                if (PanelRating* panel = self.Get()) panel->OnChooseStar(i);
            });
        }
    }
    auto bind = [self](const engine::Handle<engine::Button>& button, void (PanelRating::*handler)()) {
        if (engine::Button* b = button.Get()) {
            b->OnClick().AddListener([self, handler] {
                if (PanelRating* panel = self.Get()) (panel->*handler)();
            });
        }
    };
    bind(_btnRate, &PanelRating::OnBtnRate);
    bind(_btnLater, &PanelRating::OnBtnLater);
    bind(_btnNever, &PanelRating::FinishForGood);
    bind(_btnNoThanks, &PanelRating::FinishForGood);
    // No feedback is collected: the step only thanks the player.
    bind(_btnGiveFeedback, &PanelRating::FinishForGood);
}

void PanelRating::Start() {
    // The hint cooldown waits for this: it only runs once the player has met the prompt.
    if (!retention_store::LoadBool(KeyES3Manager::KeyShowAds, false)) {
        retention_store::SaveBool(KeyES3Manager::KeyShowAds, true);
    }
}

void PanelRating::OnEnable() {
    IsShow = true;
}

void PanelRating::OnDisable() {
    IsShow = false;
    _isClosing = false;
    // The callback is taken out and cleared before it runs, so it runs once, and a callback that
    // opens the prompt again can store a new one.
    Action callback = std::move(_callback);
    _callback = nullptr;
    // Leaving the scene is not closing the prompt: the flow that waited on it is going away too.
    if (callback && !IsDestroyPending()) callback();
}

// With a rate of 3, levels 3, 5 and 7 can open the prompt, while 1 is too early and 4 has the
// other parity. On false `action` is not kept, so the caller has to go on by itself.
bool PanelRating::ShowIfSatisfiedCondition(int level, bool isShowImmediate, Action action) {
    const int rate = LevelShowRate();
    if (level < rate || retention_store::LoadBool(kKeyIsShowRate, false) || Parity(level) != Parity(rate)) {
        return false;
    }
    if (action && isShowImmediate) _callback = std::move(action);
    Show();
    return true;
}

void PanelRating::Show() {
    if (kit::PopupPanel* popup = GetComponent<kit::PopupPanel>()) {
        popup->Open();
    } else {
        Owner().SetActive(true);
    }
    // A fill left from an earlier opening would go on turning stars gold after the reset below.
    if (_fill.IsRunning()) _fill.Stop();
    _isClosing = false;
    for (int i = 0; i < static_cast<int>(_btnArray.size()); ++i) SetStar(i, false);
    if (engine::Button* rate = _btnRate.Get()) rate->SetInteractable(false);
    if (engine::GameObject* step1 = _step1.Get()) step1->SetActive(true);
    if (engine::GameObject* step2 = _step2.Get()) step2->SetActive(false);
}

void PanelRating::Hide() {
    // The popup animates out, then deactivates the prompt, which closes it (OnDisable).
    if (kit::PopupPanel* popup = GetComponent<kit::PopupPanel>()) {
        popup->Close();
    } else {
        Owner().SetActive(false);
    }
}

void PanelRating::OnChooseStar(int star) {
    if (_isClosing || star < 0 || star >= static_cast<int>(_btnArray.size())) return;
    _rateCount = star;
    if (_fill.IsRunning()) _fill.Stop();
    _fill = engine::StartSequence(this, FillStars(star));
}

// Clears all stars first, because a stopped fill may have left some gold. For star 2 at the
// default interval, stars 0, 1 and 2 turn gold at about 0, 0.1 and 0.2 seconds and the rate button
// opens at 0.3.
engine::Sequence PanelRating::FillStars(int star) {
    for (int i = 0; i < static_cast<int>(_btnArray.size()); ++i) SetStar(i, false);
    for (int j = 0; j <= star; ++j) {
        SetStar(j, true);
        PopStar(j);
        co_await engine::WaitForSeconds(_starFillInterval);
    }
    if (engine::Button* rate = _btnRate.Get()) rate->SetInteractable(true);
    if (_isForceRateWhenSelect5Star && star == 4) {
        RateForUs(4);
        retention_store::SaveBool(kKeyIsShowRate, true);
    }
}

void PanelRating::SetStar(int index, bool gold) {
    engine::Button* button = _btnArray[index].Get();
    auto* image = button ? dynamic_cast<engine::Image*>(button->TargetGraphic()) : nullptr;
    if (!image) return;
    const StarPicture& picture = gold ? _goldStar : _silverStar;
    image->SetSprite(picture.sprite);
    image->SetColor(picture.color);
}

void PanelRating::PopStar(int index) {
    engine::Button* button = _btnArray[static_cast<std::size_t>(index)].Get();
    engine::Graphic* star = button ? button->TargetGraphic() : nullptr;
    if (!star) return;
    // A little pop as each star turns gold; on the real-time clock, like the rest of the UI's motion.
    engine::GameObject& icon = star->Owner();
    icon.Transform().SetLocalScale(theme::kMergePopScale);
    engine::TweenScale(icon, 1.f, theme::kMergePopSeconds).SetEase(engine::Ease::OutBack).SetUpdate(engine::TimeMode::Unscaled);
}

// `rateCount` is an index, so 3 or less means up to four stars and only swaps the steps. With 4
// the closing flag goes up before the sequence starts, so a second call during the wait returns at
// the top.
void PanelRating::RateForUs(int rateCount) {
    if (_isClosing) return;
    if (rateCount <= 3) {
        if (engine::GameObject* step1 = _step1.Get()) step1->SetActive(false);
        if (engine::GameObject* step2 = _step2.Get()) step2->SetActive(true);
        return;
    }
    _isClosing = true;
    engine::StartSequence(this, ReviewThenClose(rateCount));
}

// For five stars at the default interval the wait is 4 * 0.1 + 0.5 = 0.9 seconds. Without a review
// service the prompt still closes.
engine::Sequence PanelRating::ReviewThenClose(int rateCount) {
    if (InAppReview::Instance) {
        InAppReview::Instance->StartRequestReview();
    } else {
        Log::Error("PanelRating: no InAppReview; the review flow cannot start");
    }
    // Long enough for the last star to be seen gold before the store's dialog takes over.
    co_await engine::WaitForSeconds(rateCount * _starFillInterval + 0.5);
    Hide();
}

void PanelRating::OnBtnRate() {
    RateForUs(_rateCount);
    // Saved for every rating, so a player who leaves from the thank-you step is not asked again
    // either.
    retention_store::SaveBool(kKeyIsShowRate, true);
}

// Only counts the postponement; the flag stays unset, so a later level may open the prompt again.
void PanelRating::OnBtnLater() {
    retention_store::SaveInt(kKeyLaterCount, services::NextCount(retention_store::LoadInt(kKeyLaterCount, 0)));
    Hide();
}

void PanelRating::FinishForGood() {
    retention_store::SaveBool(kKeyIsShowRate, true);
    Hide();
}
