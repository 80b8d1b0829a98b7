#pragma once

#include <cstdint>
#include <type_traits>

namespace engine {

// Identity of an engine object: a slot index plus the generation of that slot. A slot is reused
// after its object dies, with a new generation, so an old id never resolves to a newer object.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 means "no object"

    constexpr bool IsNull() const { return generation == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

// Base of everything a handle can point at (game objects and components).
// Copying an object gives the copy a new identity; during Instantiate the copy takes the identity
// reserved for it, so handles copied along with it can be remapped.
class EngineObject {
  public:
    virtual ~EngineObject();
    ObjectId Id() const { return id_; }

  protected:
    EngineObject();
    EngineObject(const EngineObject& other);
    EngineObject& operator=(const EngineObject&) = delete;

  private:
    ObjectId id_;
};

namespace detail {
EngineObject* ResolveObject(ObjectId id);
// Inside Instantiate, ids that point into the copied subtree map to their copies.
ObjectId RemapObjectId(ObjectId id);
}  // namespace detail

// Weak reference to an engine object. Get() is null once the object has been destroyed.
// Handles copied while a subtree is being instantiated follow the copy: a handle from a
// template's component to another object in the template points at the copy's counterpart.
template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : id_(object ? object->Id() : ObjectId{}) {}
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U>>>
    Handle(const Handle<U>& other) : id_(detail::RemapObjectId(other.Id())) {}

    Handle(const Handle& other) : id_(detail::RemapObjectId(other.id_)) {}
    Handle& operator=(const Handle& other) {
        id_ = detail::RemapObjectId(other.id_);
        return *this;
    }
    Handle& operator=(T* object) {
        id_ = object ? object->Id() : ObjectId{};
        return *this;
    }

    T* Get() const { return static_cast<T*>(detail::ResolveObject(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }
    bool operator==(const Handle& other) const { return id_ == other.id_; }

  private:
    ObjectId id_;
};

}  // namespace engine
