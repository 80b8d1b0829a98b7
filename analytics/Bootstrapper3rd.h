#pragma once

namespace engine {
class GameObject;
}

// Creates the long-lived "Services" object before the first scene loads.
class Bootstrapper3rd {
  public:
    // Run once when the application starts, before the first scene is loaded.
    static void Execute();

    // The object Execute made (null before, or once it has been destroyed).
    static engine::GameObject* Services();
};
