#pragma once

#include <unordered_map>

#include "platform/engine/object.h"

namespace engine::detail {

// Reserves ids for the copies of a subtree before the copies exist, and makes every handle copied
// while it is active follow the copy. Used only by Instantiate, on the main thread.
class CloneScope {
  public:
    CloneScope();
    ~CloneScope();
    CloneScope(const CloneScope&) = delete;
    CloneScope& operator=(const CloneScope&) = delete;

    // Reserves a fresh id that the copy of `original` will take when it is constructed.
    void Reserve(ObjectId original);
    // The id a copy of `original` takes (null when `original` is not part of the copied subtree).
    ObjectId Mapped(ObjectId original) const;

    static CloneScope* Active();

  private:
    std::unordered_map<std::uint64_t, ObjectId> map_;
    CloneScope* previous_;
};

// Number of live objects, for leak checks in tests.
std::size_t LiveObjectCount();

}  // namespace engine::detail
