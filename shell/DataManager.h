#pragma once

#include "alchemy/ElementDataMergeSuccessfully.h"
#include "emoji/ElementDataMergeSuccessfully.h"
#include "platform/engine/component.h"

// The shared flags and the two level records, read from and written to the save store at once;
// it keeps no state of its own. One per run, like GameManager.
class DataManager : public engine::Behaviour<DataManager> {
  public:
    static DataManager* Instance;

    // A tutorial of either mode has been completed.
    bool IsDoneTut() const;
    void IsDoneTut(bool value);
    bool IsShowAds() const;
    void IsShowAds(bool value);

    // The stored level records, or a fresh one (level 1, nothing merged). Every read is a new copy.
    Little::ElementDataMergeSuccessfully LittleDataLevel() const;
    Emoji::ElementDataMergeSuccessfully EmojiDataLevel() const;

  protected:
    void Awake() override;
    void OnDestroy() override;
};
