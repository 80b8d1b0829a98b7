#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace engine {

// A map that remembers insertion order: iteration, storage and read-back follow the order in which keys
// were first added. Removing a key keeps the order of the others; adding it again puts it at the end.
// Look-up, insertion and removal take constant time (a list for the order, a hash index into it).
//
// Entries are std::pair<const K, V>, so `for (auto& [key, value] : map)` works as with std::map.
template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class OrderedMap {
  public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<const K, V>;
    using List = std::list<value_type>;
    using iterator = typename List::iterator;
    using const_iterator = typename List::const_iterator;
    using size_type = std::size_t;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const value_type& entry : entries) Insert(entry.first, entry.second);
    }

    // The index points into the list, so a copy has to build its own index.
    OrderedMap(const OrderedMap& other) : entries_(other.entries_) { RebuildIndex(); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            List copy(other.entries_);  // entries have const keys: copy, then take over the nodes
            entries_.swap(copy);
            RebuildIndex();
        }
        return *this;
    }
    // Moving a std::list keeps its nodes, so the moved index stays valid.
    OrderedMap(OrderedMap&& other) noexcept
        : entries_(std::move(other.entries_)), index_(std::move(other.index_)) {
        other.Clear();
    }
    OrderedMap& operator=(OrderedMap&& other) noexcept {
        if (this != &other) {
            entries_.clear();
            entries_.swap(other.entries_);
            index_ = std::move(other.index_);
            other.Clear();
        }
        return *this;
    }
    ~OrderedMap() = default;

    // Adds the entry at the end unless the key is present; returns whether it was added.
    // A present key keeps its value and its place.
    bool Insert(const K& key, V value) {
        if (index_.find(key) != index_.end()) return false;
        entries_.emplace_back(key, std::move(value));
        index_.emplace(key, std::prev(entries_.end()));
        return true;
    }

    // Replaces the value of a present key in place, or adds the entry at the end.
    void InsertOrAssign(const K& key, V value) {
        auto found = index_.find(key);
        if (found != index_.end()) {
            found->second->second = std::move(value);
            return;
        }
        Insert(key, std::move(value));
    }

    // The value of `key`, added at the end with a default value when absent.
    V& operator[](const K& key) {
        auto found = index_.find(key);
        if (found != index_.end()) return found->second->second;
        entries_.emplace_back(key, V{});
        auto last = std::prev(entries_.end());
        index_.emplace(key, last);
        return last->second;
    }

    // Removes the key; returns whether it was present.
    bool Erase(const K& key) {
        auto found = index_.find(key);
        if (found == index_.end()) return false;
        entries_.erase(found->second);
        index_.erase(found);
        return true;
    }

    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

    // Null when absent.
    V* Find(const K& key) {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }
    const V* Find(const K& key) const {
        auto found = index_.find(key);
        return found == index_.end() ? nullptr : &found->second->second;
    }

    // Throws std::out_of_range when absent, like std::map::at.
    V& At(const K& key) {
        V* value = Find(key);
        if (!value) throw std::out_of_range("OrderedMap::At: key not present");
        return *value;
    }
    const V& At(const K& key) const {
        const V* value = Find(key);
        if (!value) throw std::out_of_range("OrderedMap::At: key not present");
        return *value;
    }

    void Clear() {
        entries_.clear();
        index_.clear();
    }

    size_type Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    // Same keys with equal values in the same order.
    friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
        if (a.Size() != b.Size()) return false;
        auto other = b.entries_.begin();
        for (const value_type& entry : a.entries_) {
            if (!Equal{}(entry.first, other->first) || !(entry.second == other->second)) return false;
            ++other;
        }
        return true;
    }

  private:
    void RebuildIndex() {
        index_.clear();
        index_.reserve(entries_.size());
        for (auto it = entries_.begin(); it != entries_.end(); ++it) index_.emplace(it->first, it);
    }

    List entries_;
    std::unordered_map<K, iterator, Hash, Equal> index_;
};

}  // namespace engine
