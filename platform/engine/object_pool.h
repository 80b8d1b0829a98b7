#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/world_system.h"

namespace engine {

class GameObject;
class World;

// Copies of templates kept for reuse. Spawn takes a copy of a template under a parent, reusing one
// that was returned when there is one; Despawn returns a copy (now or after a delay) and destroys
// anything the pool did not make. A reused copy comes back active, last among its new siblings,
// with the template's layout, and without the tweens, sequences and delayed calls it had when it
// was returned; its components keep their own state. Returned copies wait, inactive, under a hidden
// root of the current scene, so they die with the scene as the template does.
class ObjectPool final : public WorldSystem {
  public:
    explicit ObjectPool(World& world);
    ~ObjectPool() override;

    static ObjectPool& Of(World& world);
    // The pool of the world `object` lives in.
    static ObjectPool& For(const GameObject& object);

    GameObject* Spawn(const GameObject& original, GameObject* parent);
    template <class T>
    T* Spawn(const T& original, GameObject* parent) {
        GameObject* copy = Spawn(original.Owner(), parent);
        return copy ? copy->template GetComponent<T>() : nullptr;
    }

    // Returns `object` after `delay` seconds of game time (0: now). An object that was not spawned
    // here is destroyed instead. A delayed return is forgotten if the object comes back to the pool
    // and is spawned again meanwhile.
    void Despawn(GameObject* object, double delay = 0);

    bool IsSpawned(const GameObject* object) const;
    // Copies of `original` waiting for reuse.
    std::size_t InactiveCount(const GameObject& original) const;

  private:
    struct Copy {
        ObjectId self;
        ObjectId original;
        std::uint32_t spawn_serial = 0;
        bool waiting = false;  // in the pool, not out in the scene
    };
    struct Shelf {
        ObjectId original;
        std::vector<Handle<GameObject>> waiting;
    };

    GameObject* Storage();
    void Reset(GameObject& copy, const GameObject& original, GameObject* parent);
    void Forget();

    World& world_;
    Handle<GameObject> storage_;
    std::unordered_map<std::uint64_t, Shelf> shelves_;  // by template id
    std::unordered_map<std::uint64_t, Copy> copies_;    // by copy id
    std::size_t forget_at_ = 256;
};

// Shorthands on the object's world.
GameObject* Spawn(const GameObject& original, GameObject* parent);
template <class T>
T* Spawn(const T& original, GameObject* parent) {
    return ObjectPool::For(original.Owner()).Spawn(original, parent);
}
void Despawn(GameObject* object, double delay = 0);

}  // namespace engine
