// The session lock: re-entrant for its holder, the ViBoolean flag rule, and
// real mutual exclusion between threads (run under ThreadSanitizer in CI).
#include "ivi_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

TEST(Lock, NestsForItsHolder) {
    ScopedSession s;
    ASSERT_EQ(Ivi_LockSession(s.vi, VI_NULL), VI_SUCCESS);
    ASSERT_EQ(Ivi_LockSession(s.vi, VI_NULL), VI_SUCCESS); // a read locks inside a locked call
    EXPECT_EQ(Ivi_UnlockSession(s.vi, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(Ivi_UnlockSession(s.vi, VI_NULL), VI_SUCCESS);
    EXPECT_EQ(Ivi_UnlockSession(s.vi, VI_NULL), IVI_ERROR_INVALID_PARAMETER); // nothing held
}

TEST(Lock, FlagRule) {
    ScopedSession s;
    ViBoolean has = VI_FALSE;
    ASSERT_EQ(Ivi_LockSession(s.vi, &has), VI_SUCCESS);
    EXPECT_EQ(has, VI_TRUE);
    ASSERT_EQ(Ivi_LockSession(s.vi, &has), VI_SUCCESS); // already held through the flag
    ASSERT_EQ(Ivi_UnlockSession(s.vi, &has), VI_SUCCESS);
    EXPECT_EQ(has, VI_FALSE);
    // The flag is clear: unlocking again releases nothing and is no error.
    EXPECT_EQ(Ivi_UnlockSession(s.vi, &has), VI_SUCCESS);
    // The one hold is gone: another thread can take the lock at once.
    std::thread other([&] {
        EXPECT_EQ(Ivi_LockSession(s.vi, VI_NULL), VI_SUCCESS);
        EXPECT_EQ(Ivi_UnlockSession(s.vi, VI_NULL), VI_SUCCESS);
    });
    other.join();
}

TEST(Lock, AnotherThreadCannotUnlockTheHoldersLock) {
    ScopedSession s;
    ASSERT_EQ(Ivi_LockSession(s.vi, VI_NULL), VI_SUCCESS);
    std::thread other(
        [&] { EXPECT_EQ(Ivi_UnlockSession(s.vi, VI_NULL), IVI_ERROR_INVALID_PARAMETER); });
    other.join();
    EXPECT_EQ(Ivi_UnlockSession(s.vi, VI_NULL), VI_SUCCESS);
}

// Threads increment a plain counter only while they hold the lock, nesting
// it as the driver does; engine calls from other threads interleave. Any lost
// update or data race shows here (and TSan reports the race).
TEST(Lock, ExcludesOtherThreads) {
    ScopedSession s;
    ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, 1150001, "COUNT", 0, 0, nullptr, nullptr, nullptr),
              VI_SUCCESS);
    constexpr int kThreads = 4;
    constexpr int kRounds = 300;
    long counter = 0; // guarded by the session lock only
    std::atomic<int> inside{0};
    std::atomic<bool> overlap{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < kRounds; ++i) {
                ViBoolean has = VI_FALSE;
                ASSERT_EQ(Ivi_LockSession(s.vi, &has), VI_SUCCESS);
                ASSERT_EQ(Ivi_LockSession(s.vi, VI_NULL), VI_SUCCESS);
                if (inside.fetch_add(1) != 0)
                    overlap = true;
                const long seen = counter;
                ViInt32 v = 0;
                ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL, 1150001, 0, &v), VI_SUCCESS);
                ASSERT_EQ(Ivi_SetAttributeViInt32(s.vi, VI_NULL, 1150001, 0, v + 1), VI_SUCCESS);
                std::this_thread::yield();
                counter = seen + 1;
                inside.fetch_sub(1);
                ASSERT_EQ(Ivi_UnlockSession(s.vi, VI_NULL), VI_SUCCESS);
                ASSERT_EQ(Ivi_UnlockSession(s.vi, &has), VI_SUCCESS);
                EXPECT_EQ(Ivi_Simulating(s.vi), VI_TRUE); // unlocked engine calls meanwhile
            }
        });
    }
    for (auto &t : threads)
        t.join();
    EXPECT_FALSE(overlap);
    EXPECT_EQ(counter, kThreads * kRounds);
    ViInt32 v = 0;
    ASSERT_EQ(Ivi_GetAttributeViInt32(s.vi, VI_NULL, 1150001, 0, &v), VI_SUCCESS);
    EXPECT_EQ(v, kThreads * kRounds);
}

// A thread that waits for the lock of a session that its holder disposes
// gets the invalid-session status, never a crash.
TEST(Lock, WaiterOfADisposedSessionFailsCleanly) {
    ViSession vi = VI_NULL;
    ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=1", &vi), VI_SUCCESS);
    ASSERT_EQ(Ivi_LockSession(vi, VI_NULL), VI_SUCCESS);
    std::atomic<bool> started{false};
    ViStatus waiterStatus = VI_SUCCESS;
    std::thread waiter([&] {
        started = true;
        waiterStatus = Ivi_LockSession(vi, VI_NULL);
    });
    while (!started)
        std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // let it block (not asserted)
    EXPECT_EQ(Ivi_Dispose(vi), VI_SUCCESS);                     // releases this thread's hold
    waiter.join();
    EXPECT_EQ(waiterStatus, IVI_ERROR_INVALID_SESSION_HANDLE);
    EXPECT_EQ(Ivi_UnlockSession(vi, VI_NULL), IVI_ERROR_INVALID_SESSION_HANDLE);
}

// Sessions are independent: holding one does not block another.
TEST(Lock, SessionsAreIndependent) {
    ScopedSession a;
    ScopedSession b;
    ASSERT_EQ(Ivi_LockSession(a.vi, VI_NULL), VI_SUCCESS);
    std::thread other([&] {
        EXPECT_EQ(Ivi_LockSession(b.vi, VI_NULL), VI_SUCCESS);
        EXPECT_EQ(Ivi_UnlockSession(b.vi, VI_NULL), VI_SUCCESS);
    });
    other.join();
    EXPECT_EQ(Ivi_UnlockSession(a.vi, VI_NULL), VI_SUCCESS);
}
