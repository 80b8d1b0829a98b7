#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners that a widget calls (a button's click, a page view's page change).
// Listeners added or removed while it fires take effect from the next call; a listener keeps its
// own state between calls (a mutable lambda counting taps). When a widget is copied with
// Instantiate, its listeners are copied too, so handles they captured follow the copy.
template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal& other) : next_id_(other.next_id_) {
        for (const Entry& entry : other.listeners_) {
            listeners_.push_back({entry.id, std::make_shared<Listener>(*entry.listener)});
        }
    }
    Signal& operator=(const Signal& other) {
        if (this != &other) *this = Signal(other);
        return *this;
    }
    Signal(Signal&&) noexcept = default;
    Signal& operator=(Signal&&) noexcept = default;

    int AddListener(Listener listener) {
        int id = next_id_++;
        listeners_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
    }
    void RemoveAllListeners() { listeners_.clear(); }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& entry : snapshot) {
            if (*entry.listener) (*entry.listener)(args...);
        }
    }

  private:
    struct Entry {
        int id;
        std::shared_ptr<Listener> listener;
    };
    std::vector<Entry> listeners_;
    int next_id_ = 1;
};

}  // namespace engine
