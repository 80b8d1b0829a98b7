#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners that a widget calls (a button's click, a page view's page change).
// The same rule as StaticEvent's while it fires: a listener removed during a call (by an earlier
// listener, or by itself) is not called after its removal, one added waits for the next call. A
// listener keeps its own state between calls (a mutable lambda counting taps). When a widget is
// copied with Instantiate, its listeners are copied too, so handles they captured follow the copy.
template <class... Args>
class Signal {
  public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal& other) : next_id_(other.next_id_) {
        for (const Entry& entry : other.listeners_) {
            listeners_.push_back({entry.id, std::make_shared<Slot>(Slot{entry.slot->listener, false})});
        }
    }
    // A call under way may outlive the signal (a listener that destroys the widget): it then calls
    // no one after.
    ~Signal() { RemoveAllListeners(); }
    Signal& operator=(const Signal& other) {
        if (this != &other) *this = Signal(other);
        return *this;
    }
    Signal(Signal&&) noexcept = default;
    // The listeners replaced count as removed.
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            RemoveAllListeners();
            listeners_ = std::move(other.listeners_);
            other.listeners_.clear();
            next_id_ = other.next_id_;
        }
        return *this;
    }

    int AddListener(Listener listener) {
        int id = next_id_++;
        listeners_.push_back({id, std::make_shared<Slot>(Slot{std::move(listener), false})});
        return id;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners_, [id](const Entry& entry) {
            if (entry.id != id) return false;
            entry.slot->removed = true;
            return true;
        });
    }
    void RemoveAllListeners() {
        for (const Entry& entry : listeners_) entry.slot->removed = true;
        listeners_.clear();
    }
    std::size_t ListenerCount() const { return listeners_.size(); }

    void Invoke(Args... args) const {
        // The slots are held, not the list: listeners may change the list, or end the signal.
        std::vector<std::shared_ptr<Slot>> snapshot;
        snapshot.reserve(listeners_.size());
        for (const Entry& entry : listeners_) snapshot.push_back(entry.slot);
        for (const std::shared_ptr<Slot>& slot : snapshot) {
            if (!slot->removed && slot->listener) slot->listener(args...);
        }
    }

  private:
    struct Slot {
        Listener listener;
        bool removed;
    };
    struct Entry {
        int id;
        std::shared_ptr<Slot> slot;
    };
    std::vector<Entry> listeners_;
    int next_id_ = 1;
};

}  // namespace engine
