// Running the independent parts of a piece of work (an analysis, the derived information) on
// several threads with the same results as on one: every index writes only what belongs to it,
// and lists are joined in index order.
//
// The threads are oneTBB's. A ThreadSanitizer build runs the same loops on plain threads instead:
// Debian's libtbb is not instrumented, so the sanitizer would not see its hand-overs and would
// report them as races; on plain threads it checks exactly what the loop bodies share.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#if defined(__SANITIZE_THREAD__)
#define VELMARIK_PLAIN_THREADS 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define VELMARIK_PLAIN_THREADS 1
#endif
#endif

#ifndef VELMARIK_PLAIN_THREADS
#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/global_control.h>
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>
#endif

namespace velmarik::workthreads {

// The process's own bound on "every core" (0: none), set by a ThreadLimit.
inline std::atomic<int>& ProcessLimit() {
    static std::atomic<int> limit{0};
    return limit;
}

// The threads a run with the setting uses: nThreads when positive, else every core, or as many
// as a ThreadLimit allows.
inline int Effective(int nThreads) {
    if (nThreads > 0) return nThreads;
#ifdef VELMARIK_PLAIN_THREADS
    const int cores = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
#else
    const int cores = std::max(1, tbb::info::default_concurrency());
#endif
    const int limit = ProcessLimit().load(std::memory_order_relaxed);
    return limit > 0 ? std::min(limit, cores) : cores;
}

// While it lives, the loops that ask for every core (such as the decoding of a long document,
// which has no thread setting of its own) run on at most `threads` threads; 0 sets no bound.
// A tool that was told its thread count holds one for its whole run, so that one thread
// means no other thread is started at all.
class ThreadLimit {
public:
    explicit ThreadLimit(int threads) : before_(ProcessLimit().exchange(std::max(0, threads))) {}
    ~ThreadLimit() { ProcessLimit().store(before_); }
    ThreadLimit(const ThreadLimit&) = delete;
    ThreadLimit& operator=(const ThreadLimit&) = delete;

private:
    int before_;
};

// While it lives, the scheduler's threads are being started on a thread of its own, so that the
// first loop that shares work finds them (for a tool that reads its input first); nothing where
// the process is bound to one thread. Waits for that thread when it goes.
class ThreadsStartedAhead {
public:
    ThreadsStartedAhead() {
#ifndef VELMARIK_PLAIN_THREADS
        const int threads = Effective(0);
        if (threads < 2) return;
        starter_ = std::thread([threads] {
            // As many pieces as threads, each long enough for another thread to be woken for it.
            tbb::parallel_for(0, threads, [](int) {
                const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
                while (std::chrono::steady_clock::now() < until) {
                }
            });
        });
#endif
    }
    ~ThreadsStartedAhead() {
        if (starter_.joinable()) starter_.join();
    }
    ThreadsStartedAhead(const ThreadsStartedAhead&) = delete;
    ThreadsStartedAhead& operator=(const ThreadsStartedAhead&) = delete;

private:
    std::thread starter_;
};

#ifndef VELMARIK_PLAIN_THREADS
// work() on `threads` threads of the scheduler: in its own arena unless that is every core (an
// arena of its own costs more than many a short loop).
template <class Work>
void InArena(int threads, Work&& work) {
    if (threads == tbb::info::default_concurrency()) {
        work();
        return;
    }
    // More threads than cores are asked for explicitly: the scheduler's limit is raised for the
    // loop (it would otherwise keep to the cores and say so on stderr).
    std::optional<tbb::global_control> limit;
    if (threads > tbb::info::default_concurrency())
        limit.emplace(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(threads));
    tbb::task_arena arena(threads);
    arena.execute(std::forward<Work>(work));
}
#endif

// body(state, i) for every i in [0, n), where state is the calling thread's own, made by
// makeState() (a std::unique_ptr) the first time a thread needs one. With one thread (or next
// to nothing to share) on the calling thread in index order with one state; else on nThreads
// threads in any order, the calling thread among them.
template <class MakeState, class Body>
void ForEachWithState(int nThreads, int n, MakeState&& makeState, Body&& body) {
    const int threads = Effective(nThreads);
    if (threads == 1 || n < 2) {
        if (n < 1) return;
        auto state = makeState();
        for (int i = 0; i < n; ++i) body(*state, i);
        return;
    }
#ifdef VELMARIK_PLAIN_THREADS
    std::atomic<int> next{0};
    auto work = [&] {
        decltype(makeState()) state{};
        for (int i = next.fetch_add(1); i < n; i = next.fetch_add(1)) {
            if (!state) state = makeState();
            body(*state, i);
        }
    };
    std::vector<std::thread> others;
    for (int t = 1; t < std::min(threads, n); ++t) others.emplace_back(work);
    work();
    for (std::thread& t : others) t.join();
#else
    tbb::enumerable_thread_specific<decltype(makeState())> states;
    InArena(threads, [&] {
        tbb::parallel_for(
            tbb::blocked_range<int>(0, n, 1),
            [&](const tbb::blocked_range<int>& range) {
                auto& state = states.local();
                if (!state) state = makeState();
                for (int i = range.begin(); i != range.end(); ++i) body(*state, i);
            },
            tbb::simple_partitioner());
        // The states are let go on the threads as well: a state that learnt much (a trip
        // search's trains) takes a while to free, and one thread freeing them all would wait.
        std::vector<decltype(makeState())*> made;
        for (auto& state : states)
            if (state) made.push_back(&state);
        tbb::parallel_for(std::size_t{0}, made.size(), [&](std::size_t k) { made[k]->reset(); });
    });
#endif
}

// body(i) for every i in [0, n), as ForEachWithState.
template <class Body>
void ForEach(int nThreads, int n, Body&& body) {
#ifdef VELMARIK_PLAIN_THREADS
    struct None {};
    ForEachWithState(
        nThreads, n, [] { return std::make_unique<None>(); }, [&](None&, int i) { body(i); });
#else
    const int threads = Effective(nThreads);
    if (threads == 1 || n < 2) {
        for (int i = 0; i < n; ++i) body(i);
        return;
    }
    // Without a state to keep, the scheduler may hand out ranges of its own choosing.
    InArena(threads, [&] { tbb::parallel_for(0, n, [&](int i) { body(i); }); });
#endif
}

// Appends the lists (each index's own) to results in index order.
template <class T>
void JoinInOrder(std::vector<std::vector<T>>& lists, std::vector<T>& results) {
    std::size_t total = results.size();
    for (const auto& list : lists) total += list.size();
    results.reserve(total);
    for (auto& list : lists)
        for (T& item : list) results.push_back(std::move(item));
}

// produce(i, list) for every i in [0, n), each into a list of its own, the lists appended to
// results in index order: the results of the sequential loop, in its order.
template <class T, class Produce>
void CollectInOrder(int nThreads, int n, std::vector<T>& results, Produce&& produce) {
    if (Effective(nThreads) == 1 || n < 2) {
        for (int i = 0; i < n; ++i) produce(i, results);
        return;
    }
    std::vector<std::vector<T>> lists(static_cast<std::size_t>(n));
    ForEach(nThreads, n, [&](int i) { produce(i, lists[static_cast<std::size_t>(i)]); });
    JoinInOrder(lists, results);
}

// Pieces of work that run on other threads while the calling thread goes on with its own: see
// WithBackground.
class Background {
public:
    // work() on another of the threads (its loops then share them); on one thread at once, on
    // the calling thread.
    template <class Work>
    void Start(Work&& work) {
        if (inline_) {
            work();
            return;
        }
#ifdef VELMARIK_PLAIN_THREADS
        others_.emplace_back([this, work = std::forward<Work>(work)]() mutable {
            try {
                work();
            } catch (...) {
                std::lock_guard<std::mutex> lock(failedMutex_);
                if (!failed_) failed_ = std::current_exception();
            }
        });
#else
        group_->run(std::forward<Work>(work));
#endif
    }

private:
    template <class Foreground>
    friend void WithBackground(int nThreads, Foreground&& foreground);
    Background() = default;

    // Waits for every piece started; rethrows the first exception one of them threw.
    void Wait() {
#ifdef VELMARIK_PLAIN_THREADS
        for (std::thread& t : others_) t.join();
        others_.clear();
        if (failed_) std::rethrow_exception(failed_);
#else
        if (group_) group_->wait();
#endif
    }

    bool inline_ = true;
#ifdef VELMARIK_PLAIN_THREADS
    std::vector<std::thread> others_;
    std::mutex failedMutex_;  // taken by the piece that fails first
    std::exception_ptr failed_;
#else
    tbb::task_group* group_ = nullptr;
#endif
};

// foreground(background) on the calling thread, where background.Start(work) starts pieces of
// work on the other threads of nThreads; returns when the foreground and every piece are done,
// with the first exception any of them threw (once one has failed, the pieces not yet begun may
// be left out). On one thread every piece runs where it is started.
template <class Foreground>
void WithBackground(int nThreads, Foreground&& foreground) {
    Background background;
    if (Effective(nThreads) == 1) {
        foreground(background);
        return;
    }
    background.inline_ = false;
    auto run = [&] {
        try {
            foreground(background);
        } catch (...) {
            // The pieces read what the foreground holds: they end before it is let go.
            try {
                background.Wait();
            } catch (...) {
            }
            throw;
        }
        background.Wait();
    };
#ifdef VELMARIK_PLAIN_THREADS
    run();
#else
    InArena(Effective(nThreads), [&] {
        tbb::task_group group;
        background.group_ = &group;
        run();
    });
#endif
}

}  // namespace velmarik::workthreads
