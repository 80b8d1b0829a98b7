#include "app/game_launch.h"

#include <cstdlib>
#include <memory>
#include <string>

#include "ads/AdsServices.h"
#include "alchemy/AlchemyScene.h"
#include "analytics/Bootstrapper3rd.h"
#include "analytics/ServicesTemplate.h"
#include "app/game_services.h"
#include "emoji/EmojiScene.h"
#include "platform/engine/world.h"
#include "retention/PanelNoInternetView.h"
#include "retention/RetentionServices.h"
#include "shell/GameManager.h"
#include "shell/GameType.h"
#include "home/HomeScene.h"
#include "shell/SceneIndex.h"
#include "shell/SoundController.h"
#include "kit/Theme.h"
#include "kit/LookKit.h"

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

void InstallGameServices(GameServices& game_services) {
    game_services.Install();
    // The attribution key is a secret of the build's owner: it comes from the environment, so it
    // shows neither in the code nor on a command line other users can list.
    ServicesTemplate::SetSettings(
        {Environment("MIXMERGE_ATTRIBUTION_DEV_KEY"), Environment("MIXMERGE_ATTRIBUTION_APP_ID")});
    AddAdsServices();
    AddRetentionServices();
    // The long-lived service components exist before the first scene, for the whole run.
    Bootstrapper3rd::Execute();
}

void RegisterGameScenes(engine::World& world) {
    // Every scene can be reached offline, so each gets the connectivity gate over all it shows.
    world.RegisterScene(kHomeSceneIndex, "Home", [](engine::World& loading) {
        BuildHomeScene(loading);
        AddPanelNoInternet(theme::kEmoji);
    });
    world.RegisterScene(kEmojiSceneIndex, "Emoji", [](engine::World& loading) {
        Emoji::BuildEmojiScene(loading);
        AddPanelNoInternet(theme::kEmoji);
    });
    world.RegisterScene(kAlchemySceneIndex, "Alchemy", [](engine::World& loading) {
        Little::BuildAlchemyScene(loading);
        AddPanelNoInternet(theme::kAlchemy);
    });
}

void StartGame(engine::World& world, int first_scene) {
    // Toasts show from the first frame, and a kit button whose screen plays nothing on its tap
    // still answers it with the game's tap sound and haptic.
    kit::InstallOverlays();
    kit::SetPressHook([] {
        if (SoundController* sound = SoundController::I()) sound->PlayTapFeedback();
    });
    RegisterGameScenes(world);
    world.LoadSceneAsync(kHomeSceneIndex);
    if (first_scene != kEmojiSceneIndex && first_scene != kAlchemySceneIndex) return;
    auto pending = std::make_shared<bool>(true);
    world.AddSceneLoadedListener([pending, first_scene](int build_index) {
        if (!*pending || build_index != kHomeSceneIndex || !GameManager::Instance) return;
        *pending = false;
        GameManager::Instance->SelectMode(first_scene == kAlchemySceneIndex ? GameType::Little : GameType::Emoji);
    });
}
