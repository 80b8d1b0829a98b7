/*
 * Gives engine objects their ids and resolves ids back to pointers through one slot table shared
 * by the whole process. Constructors take a slot and the destructor frees it. While a CloneScope
 * is active, the copy constructor takes the id reserved for its original, and handle copies are
 * translated through the same map. The table has no lock, so its users must stay on one thread.
 */
#include "platform/engine/object.h"

#include <vector>

#include "platform/engine/object_registry.h"

namespace engine {
namespace {

struct Slot {
    EngineObject* object = nullptr;
    std::uint32_t generation = 1;
    bool in_use = false;
};

// Slot 0 is never handed out, so a zero id is always null.
struct Registry {
    std::vector<Slot> slots{Slot{}};
    std::vector<std::uint32_t> free_slots;
    // Counts allocated slots, including ids reserved for copies that are not built yet.
    std::size_t live = 0;

    ObjectId Allocate() {
        std::uint32_t index;
        if (!free_slots.empty()) {
            index = free_slots.back();
            free_slots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        // Taken only after push_back, which may move the slots.
        Slot& slot = slots[index];
        slot.in_use = true;
        slot.object = nullptr;
        ++live;
        return {index, slot.generation};
    }

    void Bind(ObjectId id, EngineObject* object) { slots[id.index].object = object; }

    // Stale or repeated releases are ignored. Releasing {5, 1} moves slot 5 to generation 2, so
    // its next owner gets {5, 2} and {5, 1} no longer resolves.
    void Release(ObjectId id) {
        if (id.index == 0 || id.index >= slots.size()) return;
        Slot& slot = slots[id.index];
        if (!slot.in_use || slot.generation != id.generation) return;
        slot.object = nullptr;
        slot.in_use = false;
        // Skip generation 0, which means "no object".
        if (++slot.generation == 0) slot.generation = 1;
        free_slots.push_back(id.index);
        --live;
    }

    // Also null for an id that is reserved but not yet bound.
    EngineObject* Resolve(ObjectId id) const {
        if (id.generation == 0 || id.index >= slots.size()) return nullptr;
        const Slot& slot = slots[id.index];
        return slot.in_use && slot.generation == id.generation ? slot.object : nullptr;
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

thread_local detail::CloneScope* active_clone_scope = nullptr;

// Widened before the shift, so the index survives in the upper half: {3, 2} becomes 0x300000002.
std::uint64_t Key(ObjectId id) {
    return (std::uint64_t{id.index} << 32) | id.generation;
}

}  // namespace

EngineObject::EngineObject() : id_(TheRegistry().Allocate()) {
    TheRegistry().Bind(id_, this);
}

// Each reservation serves one copy, because a second copy of the same original in the scope would
// rebind the same id.
EngineObject::EngineObject(const EngineObject& other) {
    ObjectId reserved;
    if (detail::CloneScope* scope = detail::CloneScope::Active()) reserved = scope->Mapped(other.id_);
    id_ = reserved.IsNull() ? TheRegistry().Allocate() : reserved;
    TheRegistry().Bind(id_, this);
}

// Runs after the derived destructors, so the id still resolves while they execute.
EngineObject::~EngineObject() {
    TheRegistry().Release(id_);
}

namespace detail {

EngineObject* ResolveObject(ObjectId id) {
    return TheRegistry().Resolve(id);
}

// Ids outside the copied subtree come back unchanged, so handles to external objects keep their
// target.
ObjectId RemapObjectId(ObjectId id) {
    if (CloneScope* scope = CloneScope::Active()) {
        ObjectId mapped = scope->Mapped(id);
        if (!mapped.IsNull()) return mapped;
    }
    return id;
}

// Scopes nest as a stack and must end in reverse order of creation.
CloneScope::CloneScope() : previous_(active_clone_scope) {
    active_clone_scope = this;
}

CloneScope::~CloneScope() {
    // Ids reserved for copies that were never built go back to the registry.
    for (auto& [original, reserved] : map_) {
        // If a copy was built and has already died, its reserved id is stale and Release ignores
        // it.
        if (TheRegistry().Resolve(reserved) == nullptr) TheRegistry().Release(reserved);
    }
    active_clone_scope = previous_;
}

// Call once per original, before its copy is constructed; a repeat would replace the id that the
// destructor has to give back.
void CloneScope::Reserve(ObjectId original) {
    map_[Key(original)] = TheRegistry().Allocate();
}

ObjectId CloneScope::Mapped(ObjectId original) const {
    auto it = map_.find(Key(original));
    return it == map_.end() ? ObjectId{} : it->second;
}

CloneScope* CloneScope::Active() {
    return active_clone_scope;
}

std::size_t LiveObjectCount() {
    return TheRegistry().live;
}

}  // namespace detail
}  // namespace engine
