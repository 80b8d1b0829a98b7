#include "alchemy/PrefabDatas.h"

#include "alchemy/ModeCalls.h"
#include "alchemy/RebuildDataUser.h"
#include "alchemy/ReconcileDataUser.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/services/device_services.h"
#include "platform/services/save_store_records.h"
#include "shell/KeyES3Manager.h"

namespace Little {
namespace {

services::SaveStore* Store() {
    return services::Devices().save_store;
}

}  // namespace

bool PrefabDatas::IsFirstTime() const {
    services::SaveStore* store = Store();
    return store ? store->LoadBool(KeyES3Manager::KeyFistOpenGame, true) : true;
}

void PrefabDatas::SetIsFirstTime(bool value) {
    if (services::SaveStore* store = Store()) store->SaveBool(KeyES3Manager::KeyFistOpenGame, value);
}

void PrefabDatas::OnEnable() {
    SetUpDataUser();
}

void PrefabDatas::Start() {
    PlayMusic(SoundType::BGInGame);
    const bool first = IsFirstTime();
    if (first) SetIsFirstTime(false);
    // The intro story leads to the play screen by itself; without one the play screen opens at once.
    if (first && _history) {
        _history->SetActive(true);
    } else if (engine::GameObject* gamePlay = _gamePlay.Get()) {
        gamePlay->SetActive(true);
    }
}

void PrefabDatas::OnDisable() {
    pendingSave_.Stop();
    SaveData();
}

void PrefabDatas::OnApplicationFocus(bool focused) {
    if (!focused) SaveData();
}

void PrefabDatas::OnApplicationPause(bool paused) {
    if (paused) SaveData();
}

void PrefabDatas::SetUpDataUser() {
    dataMergeSuccessfully = LittleDataLevel();
    services::SaveStore* store = Store();
    // The menu, favourites and level first: a discoveries record that cannot be read is rebuilt
    // from them.
    datasElementInMenu = store ? services::LoadRecord<DataListElementInMenu>(*store, KeyES3Manager::KeyDataElementMenu,
                                                                             DataListElementInMenu())
                               : DataListElementInMenu();
    listElementInFavorite =
        store ? services::LoadRecord<DataListElementInFavorite>(*store, KeyES3Manager::KeyDataElementFavorite,
                                                                DataListElementInFavorite())
              : DataListElementInFavorite();
    discoveriesKeptOffDisk_ = false;
    // A discoveries record with damaged members is rebuilt too: the defaults of its damaged members
    // would forget discoveries the other records still prove.
    int damagedMembers = 0;
    std::optional<DataUser> stored =
        store ? services::LoadRecordNotingDamage<DataUser>(*store, KeyES3Manager::Little_KeyDataUser, damagedMembers)
              : std::nullopt;
    if (stored && damagedMembers == 0) {
        dataUser = std::move(*stored);
        // A record from an older catalogue is fitted to this one and kept in its fitted form.
        if (ReconcileDataUser(dataUser, elementDataAll))
            services::SaveRecord(*store, KeyES3Manager::Little_KeyDataUser, dataUser);
    } else if (store && store->KeyExists(KeyES3Manager::Little_KeyDataUser)) {
        RecoverDataUser(*store, stored.value_or(DataUser()));
    } else {
        dataUser = DataUser(elementDataAll);
    }
    triedPairs = store ? services::LoadRecord<TriedPairs>(*store, TriedPairs::kKey, TriedPairs()) : TriedPairs();
}

void PrefabDatas::RecoverDataUser(services::SaveStore& store, const DataUser& readable) {
    // Stored, but not read whole: read as it came, the next save would make the loss final.
    const std::string kept = store.SetAsideValue(KeyES3Manager::Little_KeyDataUser);
    dataUser = RebuildDataUser(elementDataAll, readable, datasElementInMenu, listElementInFavorite,
                               dataMergeSuccessfully);
    engine::Log::Error("Alchemy: the discoveries record could not be read" +
                       (kept.empty() ? std::string("; it stays as it is in the store")
                                     : "; its bytes are kept in " + kept) +
                       "; " + std::to_string(dataUser.AllElements.Size()) +
                       " discoveries rebuilt from the menu, favourites and level");
    // Written over only once its bytes are safe elsewhere.
    if (kept.empty()) {
        discoveriesKeptOffDisk_ = true;
    } else {
        services::SaveRecord(store, KeyES3Manager::Little_KeyDataUser, dataUser);
    }
}

void PrefabDatas::SaveData() {
    if (!IsDoneTut()) return;
    services::SaveStore* store = Store();
    if (!store) {
        engine::Log::Error("Alchemy: no save store; progress stays in memory");
        return;
    }
    // One unit: a found element without its level-bar entry or its menu slot (or the reverse)
    // would be read back by the next start as a different, inconsistent game.
    services::RecordBatch progress;
    // A rebuilt record whose unreadable original could not be kept aside does not replace it.
    if (!discoveriesKeptOffDisk_) progress.Add(KeyES3Manager::Little_KeyDataUser, dataUser);
    progress.Add(KeyES3Manager::KeyDataElementMenu, datasElementInMenu);
    progress.Add(KeyES3Manager::KeyDataElementFavorite, listElementInFavorite);
    progress.Add(KeyES3Manager::Little_KeyDataMergeSuccessfully, dataMergeSuccessfully);
    progress.Add(TriedPairs::kKey, triedPairs);
    if (!progress.Save(*store)) engine::Log::Error("Alchemy: progress not saved; the last save stays on disk");
}

void PrefabDatas::SaveSoon() {
    if (!IsDoneTut() || pendingSave_.IsRunning()) return;
    // Real time: a paused game clock must not hold progress back from the disk.
    engine::Handle<PrefabDatas> self(this);
    pendingSave_ = engine::Scheduler::Of(GetWorld()).Invoke(
        this, kSaveAfterMergeSeconds,
        [self] {
            if (PrefabDatas* datas = self.Get()) datas->SaveData();
        },
        engine::TimeMode::Unscaled);
}

void PrefabDatas::AddDataMergeSuccessfully(TypeElement element) {
    dataMergeSuccessfully.typeElements.push_back(element);
}

void PrefabDatas::SetUpDataMergeSuccessfully(int level) {
    dataMergeSuccessfully.typeElements.clear();
    dataMergeSuccessfully.Level = level;
}

}  // namespace Little
