// Memory for many small pieces that several threads make during a run and that are all let go
// together at its end: each thread takes its pieces from large blocks of its own, without a
// lock, and nothing is given back before the arenas go (freeing is then a few blocks, not every
// piece).
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <thread>

namespace velmarik {

// An arena for each thread that asks for one, all let go together. As a memory resource it
// gives every piece from the arena of the thread asking, so a container in it may be made by one
// thread and extended by another (under a lock of the container's own): each allocation comes
// from the extending thread's arena, and no arena is ever used by two threads at once.
class ThreadArenas final : public std::pmr::memory_resource {
public:
    ThreadArenas() : id_(NextId()) {}
    ThreadArenas(const ThreadArenas&) = delete;
    ThreadArenas& operator=(const ThreadArenas&) = delete;

    // The calling thread's arena, made on its first request. Only that thread allocates from it.
    std::pmr::memory_resource* Local() {
        // Each thread remembers the arena it was last given, and by which set of arenas (by a
        // number never given twice, so a set made later at the same address is not mistaken for
        // it): the lock is taken once per thread and set, not once per piece.
        thread_local Remembered remembered;
        if (remembered.id == id_) return remembered.arena;
        std::lock_guard<std::mutex> lock(mutex_);
        auto& arena = arenas_[std::this_thread::get_id()];
        if (!arena) arena = std::make_unique<std::pmr::monotonic_buffer_resource>();
        remembered = {id_, arena.get()};
        return arena.get();
    }

private:
    struct Remembered {
        std::uint64_t id = 0;
        std::pmr::memory_resource* arena = nullptr;
    };
    static std::uint64_t NextId() {
        static std::atomic<std::uint64_t> next{1};
        return next.fetch_add(1, std::memory_order_relaxed);
    }

    void* do_allocate(std::size_t bytes, std::size_t alignment) override { return Local()->allocate(bytes, alignment); }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    const std::uint64_t id_;
    std::mutex mutex_;
    // A thread that has ended may leave its arena to a later thread given the same id.
    std::map<std::thread::id, std::unique_ptr<std::pmr::monotonic_buffer_resource>> arenas_;
};

}  // namespace velmarik
