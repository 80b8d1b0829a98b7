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
// With a `first_scene` other than the home scene, the game goes on to that mode's scene as soon as
// the home scene (and the managers it makes) is up: play-testers start where they want to look.
void StartGame(engine::World& world, int first_scene = 0);
