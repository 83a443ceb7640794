#include "utilkit/orderedmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velmarik {
namespace {

// The entries in order, as a list of pairs.
template <class Map>
auto Entries(const Map& m) {
    return std::vector<typename Map::value_type>(m.begin(), m.end());
}

// A long run of random operations, each checked against a plain list of pairs kept in insertion
// order: the order, the lookups and the outcome of every operation must agree, through the
// index's growth, erasures from the front, middle and end, and clearing. Keys are drawn from a
// small set so that repeats and re-insertions after erasure are frequent.
TEST(OrderedMap, AgreesWithAListInInsertionOrder) {
    std::mt19937 rnd(7);
    OrderedMap<std::string, int> map;
    std::vector<std::pair<std::string, int>> list;
    auto at = [&](const std::string& k) {
        return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.first == k; });
    };
    for (int step = 0; step < 20000; ++step) {
        const std::string key = "駅" + std::to_string(rnd() % 300);
        const int value = static_cast<int>(rnd() % 1000);
        const int op = static_cast<int>(rnd() % 100);
        if (op < 40) {
            const bool added = at(key) == list.end();
            if (added) list.emplace_back(key, value);
            ASSERT_EQ(map.insert(key, value), added) << step;
        } else if (op < 50) {
            std::string moved = key;
            const bool added = at(key) == list.end();
            if (added) list.emplace_back(key, value);
            ASSERT_EQ(map.insert(std::move(moved), value), added) << step;
            if (!added) {
                ASSERT_EQ(moved, key) << step;  // a refused key is left as it was
            }
        } else if (op < 60) {
            auto it = at(key);
            if (it == list.end()) list.emplace_back(key, value); else it->second = value;
            ASSERT_EQ(map.insert_or_assign(key, value), value);
        } else if (op < 68) {
            auto it = at(key);
            if (it == list.end()) list.emplace_back(key, 0);
            map[key] += 1;
            at(key)->second += 1;
        } else if (op < 90) {
            auto it = at(key);
            const bool present = it != list.end();
            if (present) list.erase(it);
            ASSERT_EQ(map.erase(key), present) << step;
        } else if (op < 99) {
            auto it = at(key);
            ASSERT_EQ(map.contains(key), it != list.end()) << step;
            const int* found = std::as_const(map).find(key);
            ASSERT_EQ(found == nullptr, it == list.end()) << step;
            if (found) {
                ASSERT_EQ(*found, it->second) << step;
            }
        } else if (step % 7 == 0) {
            map.clear();
            list.clear();
        } else {
            map.reserve(list.size() + 50);
        }
        ASSERT_EQ(map.size(), list.size()) << step;
        if (step % 97 == 0) {
            ASSERT_EQ(Entries(map), list) << step;
        }
    }
    ASSERT_EQ(Entries(map), list);
    // Copies are independent and compare by their entries in order.
    OrderedMap<std::string, int> copy = map;
    EXPECT_TRUE(copy == map);
    copy.insert("新駅", 1);
    EXPECT_FALSE(copy == map);
    EXPECT_FALSE(map.contains("新駅"));
}

// Integer keys hash to themselves: evenly spaced ones, however far apart, are all found.
TEST(OrderedMap, IntegerKeysAtAnySpacing) {
    for (int stride : {1, 8, 1024, 1 << 20}) {
        OrderedMap<int, int> map;
        for (int i = 0; i < 2000; ++i) ASSERT_TRUE(map.insert(i * stride, i));
        for (int i = 0; i < 2000; ++i) {
            ASSERT_NE(map.find(i * stride), nullptr);
            ASSERT_EQ(*map.find(i * stride), i);
        }
        EXPECT_FALSE(map.contains(-stride));
        EXPECT_EQ(map.begin()->first, 0);
    }
}

}  // namespace
}  // namespace velmarik
