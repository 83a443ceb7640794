/*
 * Checks that WithBackground runs the pieces handed to Start beside a foreground function and
 * returns or throws only when none is still running. The pieces sleep before they set their flag
 * or counter, so a call that came back too early would be noticed. On one thread Start runs the
 * piece on the spot, which changes both the order and the way a failure travels, so two of the
 * tests run with one thread and with four.
 */
#include "utilkit/workthreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

namespace velmarik {
namespace {

TEST(WorkThreadsBackground, EveryPieceEndsBeforeTheCallReturns) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::atomic<int> done{0};
        // A plain int is enough, since only the foreground function writes it and it is read after
        // the call.
        int foreground = 0;
        workthreads::WithBackground(threads, [&](workthreads::Background& background) {
            for (int k = 0; k < 6; ++k)
                background.Start([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    done.fetch_add(1);
                });
            // The foreground's own loops share the threads with the pieces.
            std::atomic<int> looped{0};
            // ForEach must have finished all 50 calls when it returns, because looped is read
            // straight after and dies with the foreground function.
            workthreads::ForEach(threads, 50, [&](int) { looped.fetch_add(1); });
            foreground = looped.load();
        });
        EXPECT_EQ(done.load(), 6);
        EXPECT_EQ(foreground, 50);
    }
}

TEST(WorkThreadsBackground, OnOneThreadAPieceRunsWhereItIsStarted) {
    // Can be an unguarded string only because one thread does all the appending. A deferred piece
    // would show up as another order, such as "acbd".
    std::string order;
    workthreads::WithBackground(1, [&](workthreads::Background& background) {
        order += 'a';
        background.Start([&] { order += 'b'; });
        order += 'c';
        background.Start([&] { order += 'd'; });
    });
    EXPECT_EQ(order, "abcd");
}

TEST(WorkThreadsBackground, AFailingPieceReachesTheCallerAfterTheRest) {
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        std::atomic<bool> slowDone{false};
        bool foregroundDone = false;
        try {
            workthreads::WithBackground(threads, [&](workthreads::Background& background) {
                background.Start([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    slowDone = true;
                });
                background.Start([] { throw std::runtime_error("piece failed"); });
                foregroundDone = true;
            });
            ADD_FAILURE() << "no exception";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "piece failed");
        }
        // On one thread the failing piece fails where it is started, after the slow one ran; on
        // more the foreground goes on, and a piece not yet begun may be left out.
        EXPECT_EQ(foregroundDone, threads > 1);
        if (threads == 1) {
            EXPECT_TRUE(slowDone.load());
        }
    }
}

// The foreground throws while the piece may still be asleep. The piece refers to a local of this
// test, so the call has to wait for it before it passes the exception on.
TEST(WorkThreadsBackground, AFailingForegroundWaitsForThePieces) {
    std::atomic<bool> pieceDone{false};
    EXPECT_THROW(workthreads::WithBackground(4,
                                             [&](workthreads::Background& background) {
                                                 background.Start([&] {
                                                     std::this_thread::sleep_for(std::chrono::milliseconds(20));
                                                     pieceDone = true;
                                                 });
                                                 throw std::logic_error("foreground failed");
                                             }),
                 std::logic_error);
    EXPECT_TRUE(pieceDone.load());
}

}  // namespace
}  // namespace velmarik
