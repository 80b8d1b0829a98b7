#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rect_transform.h"

namespace engine {

class World;

// A node of the scene tree: name, tag, active flag, ordered children (sibling order is draw
// order), components, and a rect transform. Objects are owned by their parent (roots by the
// world); other code holds Handle<GameObject> or uses raw pointers only within a frame.
class GameObject final : public EngineObject {
  public:
    // Creates an active object under `parent`, or as a root of the current scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Creates a template: a root that never runs lifecycle hooks, is never drawn or found, and
    // serves only as the source of Instantiate. It belongs to the current scene.
    static GameObject* CreateTemplate(std::string name);

    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return active_self_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool active);
    bool IsTemplate() const;
    bool IsDestroyPending() const { return destroy_pending_; }
    // Grows each time the object leaves the active hierarchy; lets sequences that live only
    // while their object is active notice a switch-off even when it came back on since.
    std::uint32_t DeactivationCount() const { return deactivation_count_; }

    GameObject* Parent() const { return parent_; }
    GameObject* Root();
    // Moves this object under `parent` (null: a root of its scene). When `world_position_stays`,
    // the world position, scale and rotation are kept; otherwise the local values are.
    void SetParent(GameObject* parent, bool world_position_stays = true);
    bool IsChildOf(const GameObject* ancestor) const;

    std::size_t ChildCount() const { return children_.size(); }
    GameObject* Child(std::size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    // Finds a descendant by a "/"-separated path of names ("Menu/Page 1/Slot"), inactive ones too.
    GameObject* Find(std::string_view path) const;

    RectTransform& Transform() { return transform_; }
    const RectTransform& Transform() const { return transform_; }
    World& GetWorld() const { return *world_; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (component->destroy_pending_) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) return match;
        }
        return nullptr;
    }

    // Searches this object then its descendants, depth first in sibling order.
    template <class T>
    T* GetComponentInChildren(bool include_inactive = false) const {
        if (!include_inactive && !ActiveInHierarchy()) return nullptr;
        if (T* found = GetComponent<T>()) return found;
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(include_inactive)) return found;
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
        std::vector<T*> found;
        CollectInChildren<T>(found, include_inactive);
        return found;
    }

    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* object = this; object; object = object->parent_) {
            if (T* found = object->GetComponent<T>()) return found;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

  private:
    friend class World;
    friend class Component;
    friend class ActivationBatch;
    friend GameObject* Instantiate(const GameObject& original, GameObject* parent);
    friend void Destroy(GameObject* object);
    friend void Destroy(Component* component);

    GameObject(World* world, std::string name);
    // Deep copy used by Instantiate; runs inside a clone scope.
    GameObject(const GameObject& original, World* world);

    template <class T>
    void CollectInChildren(std::vector<T*>& found, bool include_inactive) const {
        if (!include_inactive && !active_self_) return;
        for (const auto& component : components_) {
            if (component->destroy_pending_) continue;
            if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
        }
        for (const auto& child : children_) child->CollectInChildren<T>(found, include_inactive);
    }

    // A hook may reorder or re-parent objects while a walk over them runs (a popup that moves
    // itself to the top when shown); walking the objects there were visits each exactly once.
    static std::vector<Handle<GameObject>> Snapshot(const std::vector<std::unique_ptr<GameObject>>& objects);

    void AttachComponent(std::unique_ptr<Component> component);
    std::unique_ptr<GameObject> DetachFromParent();

    // Lifecycle walks; each checks the flags again before every call, because a hook may
    // deactivate, destroy or re-parent things while the walk runs.
    void RunActivation();
    void RunDeactivation();
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_self_ = true;
    bool destroy_pending_ = false;
    bool template_ = false;
    bool persistent_ = false;
    std::uint32_t deactivation_count_ = 0;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    RectTransform transform_;
};

// Copies `original` and its subtree with every component under `parent` (null: a scene root).
// Handles inside the copy that pointed into the original subtree point at the copies. The copy
// keeps the original's name, local layout and active flag (no suffix is added to the name, so
// name paths stay stable). A copy of a template is an ordinary object.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Destroys an object (with its subtree) or a component at the end of the current frame.
void Destroy(GameObject* object);
void Destroy(Component* component);

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
