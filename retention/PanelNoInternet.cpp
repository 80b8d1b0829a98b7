#include "retention/PanelNoInternet.h"

#include "ads/AdmobManager.h"
#include "ads/AdsManager.h"
#include "analytics/RemoteConfigControl.h"
#include "analytics/RemoteConfigDefaults.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/device_settings.h"
#include "platform/services/reachability.h"
#include "kit/LookKit.h"

#include <exception>

using engine::Log;

namespace {

bool OfflinePlayGateOn() {
    return RemoteConfigControl::Instance ? RemoteConfigControl::Instance->offline_play_on_off
                                         : RemoteConfigDefaults::offline_play_on_off;
}

// Without a reachability service the game cannot tell, and it never blocks on a guess.
services::NetworkReachability Reachability() {
    services::Reachability* reachability = services::Devices().reachability;
    return reachability ? reachability->Status() : services::NetworkReachability::ReachableViaLocalAreaNetwork;
}

}  // namespace

void PanelNoInternet::Awake() {
    engine::Handle<PanelNoInternet> self(this);
    if (engine::Button* ok = btnOk.Get()) {
        ok->OnClick().AddListener([self] {
            if (PanelNoInternet* panel = self.Get()) panel->OnBtnOkClicked();
        });
    }
    if (engine::GameObject* content = _content.Get()) content->SetActive(false);
}

void PanelNoInternet::Update() {
    const services::NetworkReachability reachability = Reachability();
    if (isShow) {
        // Whatever else set the clock going again this frame, the gate stops it.
        GetWorld().GetTime().SetTimeScale(0);
        if (reachability != services::NetworkReachability::NotReachable) OnHide();
    } else if (reachability == services::NetworkReachability::NotReachable && OfflinePlayGateOn()) {
        OnShow();
    }
}

void PanelNoInternet::OnShow() {
    GetWorld().GetTime().SetTimeScale(0);
    HoldClock(true);
    if (AdsManager::Instance) AdsManager::Instance->ForceHideMrec();
    if (engine::GameObject* content = _content.Get()) content->SetActive(true);
    isShow = true;
    Log::Info("No internet: the game waits for the connection");
}

void PanelNoInternet::OnHide() {
    GetWorld().GetTime().SetTimeScale(1);
    HoldClock(false);
    isShow = false;
    if (engine::GameObject* content = _content.Get()) content->SetActive(false);
    if (AdsManager* ads = AdsManager::Instance) {
        ads->TryInitAndRequestAd();
        if (ads->IsMrecShow()) ads->ShowMRec();
        if (!AdmobManager::Instance || !AdmobManager::Instance->IsCollapsibleShow()) ads->ShowBanner();
    }
    Log::Info("No internet: connected again");
}

void PanelNoInternet::OnBtnOkClicked() {
    bool opened = false;
    try {
        services::DeviceSettings* settings = services::Devices().device_settings;
        if (!settings) {
            Log::Error("No internet: this device has no settings screen to open");
        } else if (!(opened = settings->OpenWifiSettings())) {
            Log::Info("No internet: the network settings did not open");
        }
    } catch (const std::exception& error) {
        Log::Error(std::string("No internet: opening the network settings failed: ") + error.what());
    }
    // A button that does nothing on screen reads as broken: say where to go instead.
    if (!opened) kit::ShowToast(kOpenSettingsYourself);
}

void PanelNoInternet::HoldClock(bool hold) {
    engine::World& world = GetWorld();
    if (!hold) {
        if (_holdCallback != 0) world.RemoveFrameCallback(_holdCallback);
        _holdCallback = 0;
        return;
    }
    if (_holdCallback != 0) return;
    // Also at the very end of the frame, after every late update: the next frame's game time is
    // taken with the scale as it stands then.
    engine::Handle<PanelNoInternet> self(this);
    _holdCallback = world.AddFrameCallback(engine::FramePhase::EndOfFrame, [self, &world] {
        if (PanelNoInternet* panel = self.Get(); panel && panel->isShow) world.GetTime().SetTimeScale(0);
    });
}

void PanelNoInternet::OnDisable() {
    // A gate that goes away while up (its scene is left) must not leave the next scene frozen;
    // the next scene's gate stops the clock again if the device is still offline.
    if (isShow) {
        isShow = false;
        HoldClock(false);
        GetWorld().GetTime().SetTimeScale(1);
        if (engine::GameObject* content = _content.Get()) content->SetActive(false);
    }
}

void PanelNoInternet::OnDestroy() {
    HoldClock(false);
}
