#include "shell/GameManager.h"

#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/world.h"
#include "shell/EventManager.h"
#include "shell/SceneIndex.h"

GameManager* GameManager::Instance = nullptr;

void GameManager::Awake() {
    if (Instance && Instance != this) {
        engine::Destroy(&Owner());
        return;
    }
    Instance = this;
    isFirstTime_ = true;
    engine::World::DontDestroyOnLoad(&Owner());
}

void GameManager::Start() {
    // A phone game held upright and played with one finger.
    engine::ApplicationSettings& settings = GetWorld().Settings();
    settings.portrait_locked = true;
    settings.multi_touch_enabled = false;
}

void GameManager::OnEnable() {
    // The copy that is about to destroy itself must not listen: one listener per run, so
    // OnGameReady is raised once per load however often the player comes home.
    if (Instance != this || sceneLoadedListener_ != 0) return;
    sceneLoadedListener_ = GetWorld().AddSceneLoadedListener([this](int) { OnSceneLoaded(); });
}

void GameManager::OnDisable() {
    if (sceneLoadedListener_ == 0) return;
    GetWorld().RemoveSceneLoadedListener(sceneLoadedListener_);
    sceneLoadedListener_ = 0;
}

void GameManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameManager::OnSceneLoaded() {
    if (EventManager::OnGameReady.HasSubscribers()) EventManager::OnGameReady.Raise();
}

void GameManager::SelectMode(GameType mode) {
    isFirstTime_ = false;
    _currentMode = mode;
    LoadGame();
}

void GameManager::LoadGame() {
    const int index = SceneIndexOf(_currentMode);
    if (index < 0) return;
    if (!GetWorld().LoadSceneAsync(index)) engine::Log::Error("GameManager: scene " + std::to_string(index) + " is not registered");
}

void GameManager::QuitGame() {
    if (!GetWorld().LoadSceneAsync(kHomeSceneIndex)) engine::Log::Error("GameManager: the home scene is not registered");
}
