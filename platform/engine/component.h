#pragma once

#include <memory>

#include "platform/engine/object.h"

namespace engine {

class GameObject;
class RectTransform;
class World;
class Component;
void Destroy(GameObject* object);
void Destroy(Component* component);

// A behaviour attached to a game object. The world calls the lifecycle hooks in this order:
// Awake (when the object is first active), OnEnable, Start (once, before the first Update after
// creation), Update, LateUpdate each frame, OnDisable, OnDestroy. Inactive objects and disabled
// components get no updates. Derive through Behaviour<Derived> so Instantiate can copy it.
class Component : public EngineObject {
  public:
    ~Component() override;

    GameObject& Owner() const { return *owner_; }
    RectTransform& Transform() const;
    World& GetWorld() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;
    // True once Destroy was called on this component or its object (it dies at end of frame).
    bool IsDestroyPending() const { return destroy_pending_; }

    template <class T>
    T* GetComponent() const;

    virtual std::unique_ptr<Component> Clone() const = 0;

  protected:
    Component() = default;
    // Copies keep settings (and the enabled flag) but start a fresh lifecycle.
    Component(const Component& other);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

  private:
    friend class GameObject;
    friend class World;
    friend void Destroy(GameObject* object);
    friend void Destroy(Component* component);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_enabled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroy_pending_ = false;
    bool destroyed_ = false;  // OnDestroy ran
};

// CRTP base that gives a component its Clone. Chain it for subclasses of concrete components:
// class MyScrollRect : public Behaviour<MyScrollRect, ScrollRect>.
template <class Derived, class Base = Component>
class Behaviour : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
