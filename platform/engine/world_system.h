#pragma once

namespace engine {

// An engine service that lives exactly as long as its world and plugs into the world's frame
// (sequences, tweens, the object pool). A world makes each kind once, on first use, and destroys
// them in reverse order of creation after its objects are gone.
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;

  protected:
    WorldSystem() = default;
    WorldSystem(const WorldSystem&) = delete;
    WorldSystem& operator=(const WorldSystem&) = delete;
};

}  // namespace engine
