/*
 * Gives access to two saved flags through one component that a static pointer makes reachable.
 * Getters go through LoadFlag and setters through SaveFlag, which look up the device's save store
 * on each call. Awake claims the pointer and OnDestroy gives it up.
 */
#include "shell/DataManager.h"

#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store.h"
#include "shell/KeyES3Manager.h"

DataManager* DataManager::Instance = nullptr;

namespace {

services::SaveStore* Store() {
    return services::Devices().save_store;
}

// Reads false both when there is no store and when the key was never saved.
bool LoadFlag(std::string_view key) {
    services::SaveStore* store = Store();
    return store ? store->LoadBool(key, false) : false;
}

void SaveFlag(std::string_view key, bool value) {
    services::SaveStore* store = Store();
    if (!store) {
        engine::Log::Error("DataManager: no save store; " + std::string(key) + " is not kept");
        return;
    }
    store->SaveBool(key, value);
}

}  // namespace

void DataManager::Awake() {
    // A later duplicate removes its own object and leaves the first in charge.
    if (Instance && Instance != this) {
        engine::Destroy(&Owner());
        return;
    }
    Instance = this;
    engine::World::DontDestroyOnLoad(&Owner());
}

void DataManager::OnDestroy() {
    // A duplicate being destroyed must not clear the survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

bool DataManager::IsDoneTut() const {
    return LoadFlag(KeyES3Manager::KeyTuT);
}

void DataManager::IsDoneTut(bool value) {
    SaveFlag(KeyES3Manager::KeyTuT, value);
}

bool DataManager::IsShowAds() const {
    return LoadFlag(KeyES3Manager::KeyShowAds);
}

void DataManager::IsShowAds(bool value) {
    SaveFlag(KeyES3Manager::KeyShowAds, value);
}
