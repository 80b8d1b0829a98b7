/*
 * Keeps its owning object alive across scene loads and reports the app's activation to the social
 * SDK, at once if the SDK is already initialised, otherwise from the callback of Init. A second
 * callback stops and restarts game time as the SDK hides and shows the game.
 */
#include "analytics/FacebookManager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/vendors/social_sdk.h"
#include "platform/services/vendors/vendor_services.h"

void FacebookManager::Awake() {
    engine::World::DontDestroyOnLoad(&Owner());
    services::SocialSdk* sdk = services::Vendors().social;
    if (!sdk) {
        engine::Log::Error("FacebookManager: no social platform SDK");
        return;
    }
    if (sdk->IsInitialized()) {
        sdk->ActivateApp();
        return;
    }
    // The callbacks may run after this component is gone, so they hold a handle and do nothing
    // once it is empty.
    engine::Handle<FacebookManager> self(this);
    sdk->Init(
        [self] {
            if (FacebookManager* manager = self.Get()) manager->OnInitialized();
        },
        [self](bool game_shown) {
            if (FacebookManager* manager = self.Get()) manager->OnVisibilityChanged(game_shown);
        });
}

void FacebookManager::OnInitialized() {
    services::SocialSdk* sdk = services::Vendors().social;
    if (sdk && sdk->IsInitialized()) {
        sdk->ActivateApp();
    } else {
        engine::Log::Diagnostic("Failed to Initialize the social platform SDK");
    }
}

void FacebookManager::OnVisibilityChanged(bool gameShown) {
    // The SDK's own screen covers the game: hold the game still until it is shown again.
    GetWorld().GetTime().SetTimeScale(gameShown ? 1.f : 0.f);
}
