// Running the independent parts of an analysis on several threads with the same results as on
// one: every index writes only what belongs to it, and lists are joined in index order.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include <tbb/blocked_range.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>

namespace velmarik::analysisthreads {

// The threads a run with the setting uses: nThreads when positive, else every core.
inline int Effective(int nThreads) { return nThreads > 0 ? nThreads : std::max(1, tbb::info::default_concurrency()); }

// body(i) for every i in [0, n): on the calling thread in index order when one thread is asked
// for (or there is next to nothing to share), else on nThreads threads in any order.
template <class Body>
void ForEach(int nThreads, int n, Body&& body) {
    const int threads = Effective(nThreads);
    if (threads == 1 || n < 2) {
        for (int i = 0; i < n; ++i) body(i);
        return;
    }
    tbb::task_arena arena(threads);
    arena.execute([&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, n, 1),
            [&](const tbb::blocked_range<int>& range) {
                for (int i = range.begin(); i != range.end(); ++i) body(i);
            },
            tbb::simple_partitioner());
    });
}

// produce(i, list) for every i in [0, n), each into a list of its own, the lists appended to
// results in index order: the results of the sequential loop, in its order.
template <class T, class Produce>
void CollectInOrder(int nThreads, int n, std::vector<T>& results, Produce&& produce) {
    if (Effective(nThreads) == 1 || n < 2) {
        for (int i = 0; i < n; ++i) produce(i, results);
        return;
    }
    std::vector<std::vector<T>> lists(static_cast<std::size_t>(std::max(n, 0)));
    ForEach(nThreads, n, [&](int i) { produce(i, lists[static_cast<std::size_t>(i)]); });
    std::size_t total = results.size();
    for (const auto& list : lists) total += list.size();
    results.reserve(total);
    for (auto& list : lists)
        for (T& item : list) results.push_back(std::move(item));
}

}  // namespace velmarik::analysisthreads
