/*
 * Builds, moves, wakes and tears down the scene tree. Each linked node is owned by one unique_ptr,
 * held in its parent's children_ or in the world's roots_, and a move hands that pointer over.
 * Hooks run only where the whole parent chain is active and free of templates: SetActive,
 * SetParent and Instantiate test that state once the tree is linked, then walk the subtree through
 * RunActivation or RunDeactivation. Flags on each component keep a repeated or nested walk from
 * running a hook twice. Destroy only marks and queues, leaving the removal to the world.
 */
#include "platform/engine/game_object.h"

#include <algorithm>

#include "platform/engine/log.h"
#include "platform/engine/object_registry.h"
#include "platform/engine/world.h"

namespace engine {

// ---- Component ----

Component::Component(const Component& other) : EngineObject(other), enabled_(other.enabled_) {}

Component::~Component() = default;

RectTransform& Component::Transform() const {
    return owner_->Transform();
}
World& Component::GetWorld() const {
    return owner_->GetWorld();
}

// The flag is stored even when no hook can run, because a later activation walk reads it to decide
// on OnEnable.
void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        owner_->ActivateComponent(*this);
    } else {
        owner_->DeactivateComponent(*this);
    }
}

// Tests live_enabled_, not enabled_, so a switched-on component on an inactive object reports
// false. It is already true inside OnEnable and already false inside OnDisable.
bool Component::IsActiveAndEnabled() const {
    return live_enabled_ && !destroy_pending_;
}

// ---- GameObject ----

GameObject::GameObject(World* world, std::string name)
    : world_(world), name_(std::move(name)), transform_(this) {}

// The parent, template_, persistent_ and the deactivation count keep their defaults, which is how
// a copy of a template becomes an ordinary object. No hook runs here, since the tree is still
// incomplete.
GameObject::GameObject(const GameObject& original, World* world)
    : EngineObject(original),
      world_(world),
      name_(original.name_),
      tag_(original.tag_),
      active_self_(original.active_self_),
      transform_(original.transform_) {
    transform_.owner_ = this;
    for (const auto& component : original.components_) {
        if (component->destroy_pending_) continue;
        std::unique_ptr<Component> copy = component->Clone();
        // Set directly instead of through AttachComponent: this object has no parent yet and may
        // look active, so attaching would wake the component halfway through the copy.
        copy->owner_ = this;
        components_.push_back(std::move(copy));
    }
    for (const auto& child : original.children_) {
        if (child->destroy_pending_) continue;
        std::unique_ptr<GameObject> copy(new GameObject(*child, world));
        copy->parent_ = this;
        children_.push_back(std::move(copy));
    }
}

GameObject::~GameObject() {
    // Components first: their destructors may still look at the object.
    components_.clear();
    children_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    // A child takes its parent's world, because SetParent refuses to join objects from different
    // worlds.
    World& world = parent ? parent->GetWorld() : World::Current();
    std::unique_ptr<GameObject> object(new GameObject(&world, std::move(name)));
    GameObject* raw = object.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        world.AddRoot(std::move(object));
    }
    return raw;
}

GameObject* GameObject::CreateTemplate(std::string name) {
    World& world = World::Current();
    std::unique_ptr<GameObject> object(new GameObject(&world, std::move(name)));
    // Set before the world receives the object, so that ActiveInHierarchy is false from the start.
    object->template_ = true;
    GameObject* raw = object.get();
    world.AddRoot(std::move(object));
    return raw;
}

// Walks up to the root on every call and caches nothing, so the answer is right straight after a
// move. A template at any level counts as inactive.
bool GameObject::ActiveInHierarchy() const {
    for (const GameObject* object = this; object; object = object->parent_) {
        if (!object->active_self_ || object->template_) return false;
    }
    return true;
}

bool GameObject::IsTemplate() const {
    for (const GameObject* object = this; object; object = object->parent_) {
        if (object->template_) return true;
    }
    return false;
}

// Compares the effective state before and after the change. Under an inactive parent only the
// stored flag changes, and no hook runs until the parent comes on.
void GameObject::SetActive(bool active) {
    if (active_self_ == active) return;
    bool was_active = ActiveInHierarchy();
    active_self_ = active;
    bool now_active = ActiveInHierarchy();
    if (!was_active && now_active) {
        RunActivation();
    } else if (was_active && !now_active) {
        RunDeactivation();
    }
}

GameObject* GameObject::Root() {
    GameObject* object = this;
    while (object->parent_) object = object->parent_;
    return object;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* object = parent_; object; object = object->parent_) {
        if (object == ancestor) return true;
    }
    return false;
}

// Hands ownership to the caller, who must put the pointer into another list, or the object and its
// subtree die with it. Returns null, with parent_ untouched, if the object is not in its sibling
// list.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    if (it == siblings.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::SetParent(GameObject* parent, bool world_position_stays) {
    if (parent == parent_) return;
    // A cycle would leave the object unreachable from any root and make the loops that follow
    // parent_ run forever.
    if (parent == this || (parent && parent->IsChildOf(this))) {
        Log::Error("SetParent: cannot move " + name_ + " under itself or one of its children");
        return;
    }
    if (parent && parent->world_ != world_) {
        Log::Error("SetParent: " + name_ + " and its new parent live in different worlds");
        return;
    }
    // Read before detaching, because world values and the active state depend on the old parent
    // chain.
    Vec3 world_position = transform_.Position();
    Vec2 world_scale = transform_.LossyScale();
    float world_rotation = transform_.WorldRotationZ();
    bool was_active = ActiveInHierarchy();

    std::unique_ptr<GameObject> self = DetachFromParent();
    if (!self) return;
    if (parent) {
        parent_ = parent;
        // Gaining a parent clears this flag, and moving back to the roots does not restore it.
        persistent_ = false;
        parent->children_.push_back(std::move(self));
    } else {
        world_->roots_.push_back(std::move(self));
    }

    if (world_position_stays) {
        if (parent) {
            Vec2 parent_scale = parent->transform_.LossyScale();
            // A world scale of 3 under a parent scale of 2 gives a local scale of 1.5. A zero
            // parent scale cannot be divided out, so the world scale is stored as it is.
            transform_.local_scale_.x = parent_scale.x != 0 ? world_scale.x / parent_scale.x : world_scale.x;
            transform_.local_scale_.y = parent_scale.y != 0 ? world_scale.y / parent_scale.y : world_scale.y;
            transform_.rotation_z_ = world_rotation - parent->transform_.WorldRotationZ();
        } else {
            transform_.local_scale_.x = world_scale.x;
            transform_.local_scale_.y = world_scale.y;
            transform_.rotation_z_ = world_rotation;
        }
        transform_.SetPosition(world_position);
    }

    // Moving between two active places, or two inactive ones, runs no hooks.
    bool now_active = ActiveInHierarchy();
    if (!was_active && now_active) {
        RunActivation();
    } else if (was_active && !now_active) {
        RunDeactivation();
    }
}

GameObject* GameObject::Child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Counts siblings that are waiting to be destroyed, since they stay in the list until then.
// Returns -1 if the object is not in the list.
int GameObject::SiblingIndex() const {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    int current = SiblingIndex();
    if (current < 0) return;
    int last = static_cast<int>(siblings.size()) - 1;
    // The target is the final position, counted after removal. With A, B, C, moving A to 2 leaves
    // B, C and then inserts at the end, giving B, C, A. An index of -5 becomes 0 and one of 9
    // becomes 2.
    int target = std::clamp(index, 0, last);
    if (target == current) return;
    std::unique_ptr<GameObject> self = std::move(siblings[static_cast<std::size_t>(current)]);
    siblings.erase(siblings.begin() + current);
    siblings.insert(siblings.begin() + target, std::move(self));
}

void GameObject::SetAsLastSibling() {
    const auto& siblings = parent_ ? parent_->children_ : world_->roots_;
    SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}

// Goes down one level per segment and takes the first child with that name, without backtracking.
// If two children are called "Menu", only the first is searched for the rest of the path.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skips empty segments, so "/Menu//Slot" finds the same object as "Menu/Slot".
        if (segment.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& child : current->children_) {
            if (!child->destroy_pending_ && child->name_ == segment) {
                next = child.get();
                break;
            }
        }
        current = next;
    }
    // A path with no real segment never leaves this object and yields null, not the object itself.
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set first, because Awake and OnEnable may run before AddComponent returns.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    if (ActiveInHierarchy()) ActivateComponent(*raw);
}

// Awake needs only an active object, while OnEnable also needs an enabled component. When
// activation is suspended no flag is touched, so a later call can still run the full sequence.
void GameObject::ActivateComponent(Component& component) {
    if (component.destroy_pending_ || world_->activation_suspended_ > 0) return;
    if (!component.awoken_) {
        // Set before the call, so an Awake that switches its object off and on again does not run
        // twice.
        component.awoken_ = true;
        component.Awake();
    }
    // Awake may have disabled, destroyed or deactivated things, or a nested walk may have enabled
    // this component already, so everything is checked again.
    if (component.enabled_ && !component.live_enabled_ && !component.destroy_pending_ &&
        ActiveInHierarchy()) {
        component.live_enabled_ = true;
        component.OnEnable();
        if (!component.started_) world_->QueueStart(&component);
    }
}

void GameObject::DeactivateComponent(Component& component) {
    if (!component.live_enabled_) return;
    // Cleared before the hook, so a nested deactivation finds nothing left to do.
    component.live_enabled_ = false;
    component.OnDisable();
}

std::vector<Handle<GameObject>> GameObject::Snapshot(
    const std::vector<std::unique_ptr<GameObject>>& objects) {
    std::vector<Handle<GameObject>> handles;
    handles.reserve(objects.size());
    for (const auto& object : objects) handles.emplace_back(object.get());
    return handles;
}

void GameObject::RunActivation() {
    if (world_->activation_suspended_ > 0) return;
    // Taken before any hook runs: a child moved away meanwhile still wakes if it landed somewhere
    // active (moving it kept it active, so the move itself woke nothing).
    const std::vector<Handle<GameObject>> children = Snapshot(children_);
    // Uses an index because a hook may add components, and growing the vector would invalidate
    // iterators.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // If a hook switched this object off, the remaining components and all children are
        // skipped.
        if (!ActiveInHierarchy()) return;
        ActivateComponent(*components_[i]);
    }
    for (const Handle<GameObject>& handle : children) {
        GameObject* child = handle.Get();
        if (child && child->ActiveInHierarchy()) child->RunActivation();
    }
}

void GameObject::RunDeactivation() {
    // Counted before the hooks, so OnDisable already sees the new value.
    ++deactivation_count_;
    // Taken before any hook runs: a child moved away meanwhile keeps running only if it landed
    // somewhere active.
    const std::vector<Handle<GameObject>> children = Snapshot(children_);
    for (std::size_t i = 0; i < components_.size(); ++i) DeactivateComponent(*components_[i]);
    for (const Handle<GameObject>& handle : children) {
        GameObject* child = handle.Get();
        if (child && (child->parent_ == this || !child->ActiveInHierarchy())) child->RunDeactivation();
    }
}

// ---- Instantiate and Destroy ----

namespace {

// Covers the whole original before copying starts, so a handle in an early component can refer to
// an object that is copied later.
void ReserveTree(const GameObject& object, detail::CloneScope& scope) {
    scope.Reserve(object.Id());
    for (const auto& component : object.Components()) scope.Reserve(component->Id());
    for (const auto& child : object.Children()) ReserveTree(*child, scope);
}

}  // namespace

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    // Without a parent the copy joins the original's world, which need not be the current one.
    World& world = parent ? parent->GetWorld() : original.GetWorld();
    std::unique_ptr<GameObject> copy;
    {
        // The scope closes before any hook runs, so objects that hooks create stay outside this
        // copy.
        detail::CloneScope scope;
        ReserveTree(original, scope);
        copy.reset(new GameObject(original, &world));
    }
    GameObject* raw = copy.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        world.AddRoot(std::move(copy));
    }
    // Runs last, when the parent link is in place for hooks to use. Awake and OnEnable may
    // therefore have run before the caller gets the pointer.
    if (raw->ActiveInHierarchy()) raw->RunActivation();
    return raw;
}

void Destroy(GameObject* object) {
    if (!object || object->destroy_pending_) return;
    // The whole subtree stops receiving updates now; it is torn down at the end of the frame.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* current = stack.back();
        stack.pop_back();
        current->destroy_pending_ = true;
        for (const auto& component : current->components_) component->destroy_pending_ = true;
        for (const auto& child : current->children_) stack.push_back(child.get());
    }
    // Only the top object is queued, because its descendants are owned through it.
    object->world_->QueueDestroy(object);
}

void Destroy(Component* component) {
    if (!component || component->destroy_pending_) return;
    // GetComponent skips the component from this moment. It must already be attached, as the next
    // line goes through its owner.
    component->destroy_pending_ = true;
    component->owner_->world_->QueueDestroy(component);
}

}  // namespace engine
