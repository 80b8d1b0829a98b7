#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "platform/engine/object.h"

namespace engine {

// A parameterless notification held by a class (`OnGameReady`, `OnInitDone`). Subscribe with a
// handler and keep the token, or with an object and one of its member functions, which is then the
// subscription's identity for unsubscribing. Each subscribe adds one listener, so subscribing when
// enabled and unsubscribing when disabled leaves exactly one per live subscriber, however often a
// scene reloads.
//
// Raising is safe while handlers subscribe or unsubscribe: a handler removed during a raise is not
// called after its removal, one added during a raise waits for the next. A member-function listener
// whose engine object has been destroyed is dropped instead of called.
class StaticEvent {
  public:
    using Handler = std::function<void()>;
    using Token = int;

    Token Add(Handler handler) { return Insert(std::move(handler), {}, {}); }

    template <class T>
    Token Add(T* object, void (T::*method)()) {
        if (!object || !method) return 0;
        return Insert([object, method] { (object->*method)(); }, IdentityOf(object, method), LifeOf(object));
    }

    void Remove(Token token);
    // Removes the most recent subscription of this object and member function.
    template <class T>
    void Remove(T* object, void (T::*method)()) {
        if (object && method) RemoveIdentity(IdentityOf(object, method));
    }

    void Raise();

    bool HasSubscribers() const { return !entries_.empty(); }
    std::size_t Count() const { return entries_.size(); }
    void Clear() { entries_.clear(); }

  private:
    struct Identity {
        const void* object = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> method{};
        bool operator==(const Identity&) const = default;
    };
    struct Entry {
        Token token;
        Handler handler;
        Identity identity;
        ObjectId life;  // set for engine objects: dropped once they are gone
    };

    template <class T, class M>
    static Identity IdentityOf(T* object, M method) {
        static_assert(sizeof(M) <= sizeof(Identity::method), "member function pointer too large");
        Identity identity;
        identity.object = object;
        std::memcpy(identity.method.data(), &method, sizeof(M));
        return identity;
    }
    template <class T>
    static ObjectId LifeOf(T* object) {
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            return object->Id();
        } else {
            return {};
        }
    }

    Token Insert(Handler handler, Identity identity, ObjectId life);
    void RemoveIdentity(const Identity& identity);

    std::vector<Entry> entries_;
    Token next_token_ = 1;
};

}  // namespace engine
