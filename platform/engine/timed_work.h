#pragma once

// The bookkeeping that sequences, delayed calls and tweens share: what each piece of work belongs
// to, the clock it reads, and the list the world's scheduler and tween manager keep it in.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/sequence.h"
#include "platform/engine/time.h"

namespace engine::detail {

// What a piece of timed work (a sequence, a delayed call, a tween) belongs to and must not outlive:
// a component, a game object, some other engine object, or nothing at all.
enum class OwnerKind { None, Component, Object, Other };

// The owner as an id and its kind. The kind is found once, when the work is made, so asking every
// frame whether the owner still lives costs a look-up and no cast.
class OwnerRef {
  public:
    OwnerRef() = default;
    explicit OwnerRef(const EngineObject* object);
    OwnerRef(ObjectId id, OwnerKind kind) : id_(id), kind_(kind) {}

    ObjectId Id() const { return id_; }
    OwnerKind Kind() const { return kind_; }
    bool IsNone() const { return kind_ == OwnerKind::None; }

    // The owner while it exists and is not being destroyed (destroyed this frame counts as gone);
    // null once it is gone, and for no owner. Asked of every tween and sequence every frame, so it
    // is defined here, where the frame's steps can inline it.
    EngineObject* Live() const;
    // Work that belongs to nothing has nothing to outlive.
    bool Alive() const { return IsNone() || Live() != nullptr; }
    // The game object the owner is or sits on, while it exists; null for no owner or another kind.
    GameObject* Object() const;
    // Whether that game object is `subtree` or lies inside it.
    bool IsIn(const GameObject& subtree) const;

  private:
    ObjectId id_;
    OwnerKind kind_ = OwnerKind::None;
};

inline EngineObject* OwnerRef::Live() const {
    if (kind_ == OwnerKind::None) return nullptr;
    EngineObject* object = ResolveObject(id_);
    if (!object) return nullptr;
    switch (kind_) {
        case OwnerKind::Component:
            return static_cast<Component*>(object)->IsDestroyPending() ? nullptr : object;
        case OwnerKind::Object:
            return static_cast<GameObject*>(object)->IsDestroyPending() ? nullptr : object;
        default:
            return object;
    }
}

// Sums of decimal times (0.3 + 0.3 + ...) miss the frame they land on by a rounding error: anything
// due within this much of now is due.
inline constexpr double kTimeTolerance = 1e-9;

// The clock that timed work in `mode` reads: the game clock, or real time.
inline double ClockNow(const Time& time, TimeMode mode) {
    return mode == TimeMode::Scaled ? time.GameTime() : time.UnscaledTime();
}

// The live work of one system, in the order it was added, each item with its own id. `T` has an
// `id` that the list sets and a `running` flag that is set while the item runs its own step.
// Items are stepped by index, so work added during a step waits at the end of the list.
template <class T>
class WorkList {
  public:
    WorkList() = default;
    WorkList(const WorkList&) = delete;
    WorkList& operator=(const WorkList&) = delete;
    ~WorkList() { Clear(); }

    // Handles hold this to learn whether the list (and its system) still exists.
    std::weak_ptr<void> AliveToken() const { return alive_; }

    std::uint64_t Add(std::unique_ptr<T> item) {
        const std::uint64_t id = next_id_++;
        item->id = id;
        by_id_[id] = item.get();
        items_.push_back(std::move(item));
        return id;
    }

    T* Find(std::uint64_t id) const {
        auto it = by_id_.find(id);
        return it == by_id_.end() ? nullptr : it->second;
    }

    std::size_t Size() const { return items_.size(); }
    T& operator[](std::size_t index) const { return *items_[index]; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    // Drops the items `done` says are over, unless they are running now. What they hold (captured
    // state, coroutine frames) is destroyed after the list is whole again: those destructors may
    // add or stop work.
    template <class Done>
    void Compact(Done done) {
        std::vector<std::unique_ptr<T>> doomed;
        std::size_t keep = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (done(*items_[i]) && !items_[i]->running) {
                by_id_.erase(items_[i]->id);
                doomed.push_back(std::move(items_[i]));
            } else {
                if (keep != i) items_[keep] = std::move(items_[i]);
                ++keep;
            }
        }
        items_.resize(keep);
        doomed.clear();
    }

    // Destroys every item. Destructors that call back in find an empty list.
    void Clear() {
        by_id_.clear();
        auto doomed = std::move(items_);
        items_.clear();
        doomed.clear();
    }

  private:
    std::shared_ptr<void> alive_ = std::make_shared<int>(0);
    std::vector<std::unique_ptr<T>> items_;
    std::unordered_map<std::uint64_t, T*> by_id_;
    std::uint64_t next_id_ = 1;
};

}  // namespace engine::detail
