// A map that iterates in insertion order, for the model's maps whose order is written into the
// document: a load/save round trip then reproduces the file byte for byte. Lookups go through a
// hash index; erasing is linear in the size, which suits maps that are mostly read.
//
// The index is an open-addressing table of positions in the entry list, so a key is stored once
// (in its entry) and adding an entry allocates nothing beyond the list's and the table's growth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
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
        slots_.assign(slots_.size(), Slot{});
    }

    bool contains(const Key& key) const { return Locate(key, Mix(key)).found; }

    Value* find(const Key& key) {
        const Probe p = Locate(key, Mix(key));
        return p.found ? &items_[p.item].second : nullptr;
    }
    const Value* find(const Key& key) const {
        const Probe p = Locate(key, Mix(key));
        return p.found ? &items_[p.item].second : nullptr;
    }

    // Room for `count` keys without growing the storage or rebuilding the index.
    void reserve(std::size_t count) {
        items_.reserve(count);
        if (SlotsFor(count) > slots_.size()) Rebuild(SlotsFor(count));
    }

    // Adds the key at the end; false (and nothing changed) when the key is present.
    bool insert(const Key& key, Value value) { return Add(key, std::move(value)); }
    // The same, taking the key over; when the key is present it is left as it was.
    bool insert(Key&& key, Value value) { return Add(std::move(key), std::move(value)); }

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
        const Probe p = Locate(key, Mix(key));
        if (!p.found) return false;
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(p.item));
        // The positions after it moved down by one.
        Rebuild(slots_.size());
        return true;
    }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.items_ == b.items_; }

private:
    // An entry's position + 1 (0: the slot is free) and bits of its key's hash, which settle most
    // mismatches without comparing keys.
    struct Slot {
        std::uint32_t item = 0;
        std::uint32_t tag = 0;
    };
    struct Probe {
        bool found;
        std::size_t item;  // when found
        std::size_t slot;  // when not found: the free slot where the key would go
    };

    // The key's hash spread over all bits, so that small integer keys (hashed to themselves)
    // spread over the table too.
    static std::uint64_t Mix(const Key& key) {
        return static_cast<std::uint64_t>(Hash{}(key)) * 0x9E3779B97F4A7C15ull;
    }
    static std::uint32_t Tag(std::uint64_t h) { return static_cast<std::uint32_t>(h); }
    std::size_t Home(std::uint64_t h) const {
        return static_cast<std::size_t>(h >> 32) & (slots_.size() - 1);
    }
    // A power of two at least twice the count, so that probes stay short.
    static std::size_t SlotsFor(std::size_t count) {
        std::size_t n = 8;
        while (n < count * 2) n *= 2;
        return n;
    }

    Probe Locate(const Key& key, std::uint64_t h) const {
        if (slots_.empty()) return {false, 0, 0};
        const std::size_t mask = slots_.size() - 1;
        const std::uint32_t tag = Tag(h);
        for (std::size_t at = Home(h);; at = (at + 1) & mask) {
            const Slot& s = slots_[at];
            if (s.item == 0) return {false, 0, at};
            if (s.tag == tag && items_[s.item - 1].first == key) return {true, s.item - 1, at};
        }
    }

    template <class K>
    bool Add(K&& key, Value value) {
        if (SlotsFor(items_.size() + 1) > slots_.size()) Rebuild(SlotsFor(items_.size() + 1));
        const std::uint64_t h = Mix(key);
        const Probe p = Locate(key, h);
        if (p.found) return false;
        items_.emplace_back(std::forward<K>(key), std::move(value));
        slots_[p.slot] = Slot{static_cast<std::uint32_t>(items_.size()), Tag(h)};
        return true;
    }

    // A fresh index of `count` slots over the entries as they stand.
    void Rebuild(std::size_t count) {
        slots_.assign(count, Slot{});
        const std::size_t mask = count - 1;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const std::uint64_t h = Mix(items_[i].first);
            std::size_t at = Home(h);
            while (slots_[at].item != 0) at = (at + 1) & mask;
            slots_[at] = Slot{static_cast<std::uint32_t>(i + 1), Tag(h)};
        }
    }

    std::vector<value_type> items_;
    std::vector<Slot> slots_;  // empty until the first key, then a power of two
};

}  // namespace velmarik
