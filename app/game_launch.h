#pragma once

class GameServices;

namespace engine {
class World;
}

// What happens before the game's first frame, the same for the app and for the test harness:
// the run's services reach the game, the long-lived "Services" object is made, and the scene table
// is registered.
void InstallGameServices(GameServices& game_services);
void RegisterGameScenes(engine::World& world);
// Registers the scenes and starts loading the home scene (it is up at the end of the first frame).
void StartGame(engine::World& world);
