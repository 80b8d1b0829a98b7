#pragma once

#include "platform/engine/component.h"

// The flags both modes share, read from and written to the save store at once; it keeps no state
// of its own (each mode reads its own level record). One per run, like GameManager.
class DataManager : public engine::Behaviour<DataManager> {
  public:
    static DataManager* Instance;

    // A tutorial of either mode has been completed.
    bool IsDoneTut() const;
    void IsDoneTut(bool value);
    bool IsShowAds() const;
    void IsShowAds(bool value);

  protected:
    void Awake() override;
    void OnDestroy() override;
};
