#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/world.h"

// Base of the components that exist once per type: `class SoundController : public
// Singleton<SoundController>`. The first instance to wake registers itself (surviving scene loads
// when `_isPersistent` is set); a later copy destroys its own object. `I()` finds the registered
// instance, or searches the loaded scene for one. Subclasses that override Awake or OnDestroy call
// the base version first.
template <class T>
class Singleton : public engine::Behaviour<T> {
  public:
    // Scene setting: the registered instance survives scene loads.
    bool _isPersistent = false;

    static T* I() {
        if (T* registered = slot_.Get(); registered && !registered->IsDestroyPending()) return registered;
        engine::World* world = engine::World::CurrentOrNull();
        slot_ = world ? world->FindObjectOfType<T>() : nullptr;
        return slot_.Get();
    }

  protected:
    Singleton() = default;
    Singleton(const Singleton&) = default;

    // Registers the first instance; a copy that wakes while another is registered (a scene that
    // brings its own) removes its whole object, so it never runs.
    void Awake() override {
        T* self = static_cast<T*>(this);
        T* registered = slot_.Get();
        if (registered && registered->IsDestroyPending()) registered = nullptr;
        if (registered && registered != self) {
            engine::Destroy(&this->Owner());
            return;
        }
        // `I()` may have found this instance before it woke; it registers all the same.
        slot_ = self;
        if (_isPersistent) engine::World::DontDestroyOnLoad(&this->Owner());
        OnRegisterInstance();
    }

    // Only the registered instance clears the slot: a copy destroying itself must not unregister
    // the one that stays.
    void OnDestroy() override {
        if (slot_.Get() != static_cast<T*>(this)) return;
        slot_.Reset();
        OnDestroyInstance();
    }

    virtual void OnRegisterInstance() {}
    virtual void OnDestroyInstance() {}

  private:
    static inline engine::Handle<T> slot_;
};
