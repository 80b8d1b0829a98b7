/*
 * Hands out copies of template objects and shelves returned ones for reuse. One map records the
 * state of the copies the pool made, the other holds a shelf of waiting copies per template, both
 * keyed by packed ids. Spawn takes from the shelf before it instantiates; Despawn silences a copy,
 * deactivates it and shelves it. The pool holds weak handles, so objects destroyed elsewhere are
 * detected when they are next looked up.
 */
#include "platform/engine/object_pool.h"

#include "platform/engine/log.h"
#include "platform/engine/scheduler.h"
#include "platform/engine/tween.h"
#include "platform/engine/world.h"

namespace engine {
namespace {

std::uint64_t Key(ObjectId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}

// Treats an object that is pending destruction as already gone. The id must belong to a
// GameObject, since the cast is unchecked.
GameObject* LiveObject(ObjectId id) {
    auto* object = static_cast<GameObject*>(detail::ResolveObject(id));
    return object && !object->IsDestroyPending() ? object : nullptr;
}

void CopyLayout(RectTransform& to, const RectTransform& from) {
    to.SetAnchors(from.AnchorMin(), from.AnchorMax());
    to.SetAnchoredPosition(from.AnchoredPosition());
    to.SetSizeDelta(from.SizeDelta());
    to.SetPivot(from.Pivot());
    to.SetLocalScale(from.LocalScale());
    to.SetLocalRotationZ(from.LocalRotationZ());
    to.SetLocalZ(from.LocalZ());
}

}  // namespace

ObjectPool::ObjectPool(World& world) : world_(world) {
    // Delayed returns run on the scheduler, which must outlive the pool.
    world.GetSystem<Scheduler>();
}

ObjectPool::~ObjectPool() = default;

ObjectPool& ObjectPool::Of(World& world) {
    return world.GetSystem<ObjectPool>();
}

ObjectPool& ObjectPool::For(const GameObject& object) {
    return Of(object.GetWorld());
}

// Creates the hidden root on first need, and again once the previous one has been destroyed.
GameObject* ObjectPool::Storage() {
    GameObject* storage = storage_.Get();
    if (storage && !storage->IsDestroyPending()) return storage;
    // Create is given no world, so the root is made only while the pool's own world is current.
    if (World::CurrentOrNull() != &world_) {
        Log::Error("ObjectPool: its world is not the current one");
        return nullptr;
    }
    storage = GameObject::Create("ObjectPool");
    storage->SetActive(false);
    storage_ = storage;
    return storage;
}

// The parent is set first, because the sibling order must apply to the new siblings. Only layout,
// name and tag are restored.
void ObjectPool::Reset(GameObject& copy, const GameObject& original, GameObject* parent) {
    copy.SetParent(parent, false);
    CopyLayout(copy.Transform(), original.Transform());
    copy.SetAsLastSibling();
    copy.SetName(original.Name());
    copy.SetTag(original.Tag());
}

GameObject* ObjectPool::Spawn(const GameObject& original, GameObject* parent) {
    if (original.IsDestroyPending()) {
        Log::Error("ObjectPool: the template " + original.Name() + " is being destroyed");
        return nullptr;
    }
    Shelf& shelf = shelves_[Key(original.Id())];
    // Kept beside the packed key so that Forget can resolve the template.
    shelf.original = original.Id();
    // Takes the most recently returned copy first and discards handles whose object has died in
    // the meantime.
    while (!shelf.waiting.empty()) {
        GameObject* copy = shelf.waiting.back().Get();
        shelf.waiting.pop_back();
        if (!copy || copy->IsDestroyPending()) continue;
        auto it = copies_.find(Key(copy->Id()));
        if (it == copies_.end() || !it->second.waiting) continue;
        // Cleared before activation, so a Despawn issued by code that activation runs is not
        // dismissed as a repeated return.
        it->second.waiting = false;
        // Invalidates delayed returns scheduled during the copy's previous use.
        ++it->second.spawn_serial;
        Reset(*copy, original, parent);
        copy->SetActive(true);
        return copy;
    }
    if (copies_.size() >= forget_at_) Forget();
    GameObject* copy = Instantiate(original, parent);
    // Serials start at 1, leaving 0 for objects the pool did not make.
    copies_[Key(copy->Id())] = Copy{copy->Id(), original.Id(), 1, false};
    // A copy of an inactive template is still handed out active.
    if (!copy->ActiveSelf()) copy->SetActive(true);
    return copy;
}

void ObjectPool::Despawn(GameObject* object, double delay) {
    if (!object || object->IsDestroyPending()) return;
    const std::uint64_t key = Key(object->Id());
    if (delay > 0) {
        auto it = copies_.find(key);
        // Remembers which use of the copy this return belongs to. If a copy with serial 1 is
        // returned early and spawned again, its serial is 2 when the call fires, and the call does
        // nothing.
        const std::uint32_t serial = it == copies_.end() ? 0 : it->second.spawn_serial;
        Handle<GameObject> handle(object);
        Scheduler::Of(world_).DelayedCall(
            delay,
            [this, handle, key, serial] {
                GameObject* target = handle.Get();
                if (!target) return;
                // Looked up afresh, as the map may have changed during the delay.
                auto found = copies_.find(key);
                if (found != copies_.end() && (found->second.waiting || found->second.spawn_serial != serial))
                    return;
                Despawn(target, 0);
            },
            TimeMode::Scaled, object);
        return;
    }
    auto it = copies_.find(key);
    if (it == copies_.end()) {
        Destroy(object);
        return;
    }
    Copy& copy = it->second;
    // A second return must not shelve the copy twice, or two Spawn calls could share it.
    if (copy.waiting) return;
    // The template is checked first, so no root is created for a copy that will be destroyed
    // anyway.
    GameObject* storage = LiveObject(copy.original) ? Storage() : nullptr;
    if (!storage) {
        // Its template is gone (or there is nowhere to keep it): nothing would ever reuse it.
        copies_.erase(it);
        Destroy(object);
        return;
    }
    // Stopped before shelving, so nothing left from this use acts on the copy while it waits or in
    // its next use.
    TweenManager::Of(world_).KillAllIn(*object);
    Scheduler::Of(world_).StopAllIn(*object);
    // Set before deactivation, so a nested Despawn of the same copy returns early.
    copy.waiting = true;
    // Copied out so that the steps after deactivation do not depend on the map entry.
    const ObjectId original = copy.original;
    object->SetActive(false);
    object->SetParent(storage, false);
    Shelf& shelf = shelves_[Key(original)];
    shelf.original = original;
    // Shelved last, so a Spawn triggered by the steps above cannot pick up a half-returned copy.
    shelf.waiting.emplace_back(object);
}

bool ObjectPool::IsSpawned(const GameObject* object) const {
    if (!object) return false;
    auto it = copies_.find(Key(object->Id()));
    return it != copies_.end() && !it->second.waiting && !object->IsDestroyPending();
}

std::size_t ObjectPool::InactiveCount(const GameObject& original) const {
    auto it = shelves_.find(Key(original.Id()));
    if (it == shelves_.end()) return 0;
    std::size_t count = 0;
    // Counts live objects, not handles, because dead handles stay on the shelf until Spawn pops
    // them.
    for (const auto& handle : it->second.waiting) count += LiveObject(handle.Id()) ? 1 : 0;
    return count;
}

// Drops records of destroyed copies and templates. The next sweep waits until the table has
// doubled, with a floor of 256: 300 survivors give 600, 40 give 256. This keeps the cost per spawn
// low.
void ObjectPool::Forget() {
    std::erase_if(copies_,
                  [](const auto& entry) { return detail::ResolveObject(entry.second.self) == nullptr; });
    std::erase_if(shelves_,
                  [](const auto& entry) { return detail::ResolveObject(entry.second.original) == nullptr; });
    forget_at_ = std::max<std::size_t>(256, copies_.size() * 2);
}

GameObject* Spawn(const GameObject& original, GameObject* parent) {
    return ObjectPool::For(original).Spawn(original, parent);
}

void Despawn(GameObject* object, double delay) {
    // Null is filtered here because the world is found through the object.
    if (object) ObjectPool::For(*object).Despawn(object, delay);
}

}  // namespace engine
