#include "home/LoadingScreen.h"

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/ui/widget_tweens.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/world.h"
#include "shell/DataManager.h"
#include "shell/GameManager.h"

void LoadingScreen::Start() {
    if (!_homeScreen.Get() && _buildHomeScreen) _homeScreen = _buildHomeScreen();
    GameManager* game = GameManager::Instance;
    if (game && !game->IsFirstTime()) {
        // Back from a mode: no bar, no ads, straight to the home screen.
        Owner().SetActive(false);
        if (engine::GameObject* home = _homeScreen.Get()) home->SetActive(true);
        return;
    }
    engine::ApplicationSettings& settings = GetWorld().Settings();
    settings.target_frame_rate = 60;
    settings.vsync_count = 0;
    engine::StartSequence(this, Loading());
}

engine::Sequence LoadingScreen::Loading() {
    const AdsManager* ads = AdsManager::Instance;
    const double duration = ads && ads->IsCanShowAOA() ? kLongLoadSeconds : kShortLoadSeconds;
    if (engine::Image* fill = _loadingFillImage.Get()) engine::TweenFillAmount(*fill, 1, duration);
    co_await engine::WaitForSeconds(duration);

    if (AdsManager* mediation = AdsManager::Instance) mediation->ShowAOA(true);
    // Not tied to this screen: a first launch leaves the home scene before the banner is due.
    engine::DelayedCall(kBannerAfterRequestSeconds, [] {
        if (AdmobManager* admob = AdmobManager::Instance) admob->ShowBanner();
    });
    co_await engine::WaitForSeconds(kHomeAfterRequestSeconds);

    const DataManager* data = DataManager::Instance;
    if (data && data->IsDoneTut()) {
        if (engine::GameObject* content = _content.Get()) content->SetActive(false);
        if (engine::GameObject* home = _homeScreen.Get()) home->SetActive(true);
    } else if (GameManager* game = GameManager::Instance) {
        // Nobody has finished a tutorial yet: the Emoji mode teaches the game, whatever the
        // remote mode switches say.
        game->SelectMode(GameType::Emoji);
    }
}
