// A map that iterates in insertion order, for the model's maps whose order is written into the
// document: a load/save round trip then reproduces the file byte for byte. Lookups go through a
// hash index; erasing is linear in the size, which suits maps that are mostly read.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmarik {

template <class Key, class Value, class Hash = std::hash<Key>>
class OrderedMap {
public:
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    void clear() {
        items_.clear();
        index_.clear();
    }

    bool contains(const Key& key) const { return index_.find(key) != index_.end(); }

    Value* find(const Key& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }
    const Value* find(const Key& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &items_[it->second].second;
    }

    // Room for `count` keys without growing the storage or rehashing the index.
    void reserve(std::size_t count) {
        items_.reserve(count);
        index_.reserve(count);
    }

    // Adds the key at the end; false (and nothing changed) when the key is present.
    bool insert(const Key& key, Value value) {
        if (!index_.try_emplace(key, items_.size()).second) return false;
        items_.emplace_back(key, std::move(value));
        return true;
    }

    // Replaces the value of a present key in place, or adds the key at the end.
    Value& insert_or_assign(const Key& key, Value value) {
        if (Value* v = find(key)) {
            *v = std::move(value);
            return *v;
        }
        insert(key, std::move(value));
        return items_.back().second;
    }

    // The value of the key, added default-constructed at the end when absent.
    Value& operator[](const Key& key) {
        if (Value* v = find(key)) return *v;
        insert(key, Value{});
        return items_.back().second;
    }

    bool erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < items_.size(); ++i) index_[items_[i].first] = i;
        return true;
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

private:
    std::vector<value_type> items_;
    std::unordered_map<Key, std::size_t, Hash> index_;
};

}  // namespace velmarik
