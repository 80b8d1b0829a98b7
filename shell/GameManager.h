#pragma once

#include "platform/engine/component.h"
#include "shell/GameType.h"

// Chooses the mode and moves between the scenes. One per run: it lives in the home scene, survives
// scene loads, and the copy the home scene brings each time the player comes back destroys itself.
class GameManager : public engine::Behaviour<GameManager> {
  public:
    static GameManager* Instance;

    GameType CurrentMode() const { return _currentMode; }
    // True from the first start of the home scene until the player picks a mode: the loading
    // screen runs its sequence only on that first pass.
    bool IsFirstTime() const { return isFirstTime_; }
    void IsFirstTime(bool value) { isFirstTime_ = value; }

    void SelectMode(GameType mode);
    // Starts loading the current mode's scene (nothing for None).
    void LoadGame();
    // Back to the home scene; the modes' home buttons call it.
    void QuitGame();

  protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnSceneLoaded();

    GameType _currentMode = GameType::None;
    bool isFirstTime_ = false;
    int sceneLoadedListener_ = 0;
};
