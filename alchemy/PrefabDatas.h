#pragma once

#include "alchemy/DataListElementInFavorite.h"
#include "alchemy/DataListElementInMenu.h"
#include "alchemy/DataUser.h"
#include "alchemy/ElementDataAll.h"
#include "alchemy/ElementDataMergeSuccessfully.h"
#include "alchemy/TriedPairs.h"
#include "platform/engine/object.h"
#include "platform/engine/scheduler.h"
#include "shell/Singleton.h"

namespace services {
class SaveStore;
}

namespace Little {

// The Alchemy player's progress while the scene runs: the four records and the catalogue. Loaded
// when the scene opens; stored when it is left, when the app loses focus or is paused, and shortly
// after each counted merge, but only once a tutorial has been completed.
class PrefabDatas final : public Singleton<PrefabDatas> {
  public:
    // A crash or a kill leaves no pause to save in; a counted merge reaches the store within this.
    static inline constexpr double kSaveAfterMergeSeconds = 1.0;

    DataUser dataUser;
    ElementDataMergeSuccessfully dataMergeSuccessfully;
    DataListElementInMenu datasElementInMenu;
    DataListElementInFavorite listElementInFavorite;
    ElementDataAll elementDataAll;
    // The refused pairs, for the "tried" mark.
    TriedPairs triedPairs;
    engine::Handle<engine::GameObject> _gamePlay;
    engine::Handle<engine::GameObject> _history;

    bool IsFirstTime() const;
    void SetIsFirstTime(bool value);

    void SetUpDataUser();
    void SaveData();
    void AddDataMergeSuccessfully(TypeElement element);
    void SetUpDataMergeSuccessfully(int level);
    // Stores progress soon (once per burst of merges), when a tutorial is done.
    void SaveSoon();

  protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;

  private:
    // Rebuilds the discoveries from the other records and `readable` (what the member-by-member
    // read of the stored record kept) when the stored one cannot be read whole.
    void RecoverDataUser(services::SaveStore& store, const DataUser& readable);
    engine::JobHandle pendingSave_;
    bool discoveriesKeptOffDisk_ = false;
};

}  // namespace Little
