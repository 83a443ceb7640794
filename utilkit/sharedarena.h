// Memory for many small pieces that several threads make during a run and that are all let go
// together at its end: each allocation is taken from large blocks under a lock, and nothing is
// given back before the arena goes (freeing is then a few blocks, not every piece).
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <memory_resource>
#include <mutex>
#include <thread>

namespace velmarik {

class SharedArena final : public std::pmr::memory_resource {
public:
    SharedArena() = default;
    SharedArena(const SharedArena&) = delete;
    SharedArena& operator=(const SharedArena&) = delete;

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override {
        std::lock_guard<std::mutex> lock(mutex_);
        return blocks_.allocate(bytes, alignment);
    }
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    std::mutex mutex_;
    std::pmr::monotonic_buffer_resource blocks_;
};

// An arena for each thread that asks for one, all let go together: for pieces that one thread
// makes and nobody extends afterwards (each piece from the arena of the thread that made it, so
// no lock is taken while it is made).
class ThreadArenas {
public:
    ThreadArenas() = default;
    ThreadArenas(const ThreadArenas&) = delete;
    ThreadArenas& operator=(const ThreadArenas&) = delete;

    // The calling thread's arena, made on its first request. Only that thread allocates from it.
    std::pmr::memory_resource* Local() {
        std::lock_guard<std::mutex> lock(mutex_);
        auto& arena = arenas_[std::this_thread::get_id()];
        if (!arena) arena = std::make_unique<std::pmr::monotonic_buffer_resource>();
        return arena.get();
    }

private:
    std::mutex mutex_;
    // A thread that has ended may leave its arena to a later thread given the same id.
    std::map<std::thread::id, std::unique_ptr<std::pmr::monotonic_buffer_resource>> arenas_;
};

}  // namespace velmarik
