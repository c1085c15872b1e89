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

// A callback runs inside the engine's own hold of the lock: an unlock that
// the callback took no lock for is refused and releases nothing.
TEST(Lock, CallbackCannotReleaseTheEnginesHold) {
    ScopedSession s;
    ASSERT_EQ(Ivi_AddAttributeViInt32(s.vi, 1150001, "COUNT", 0, 0, nullptr, nullptr, nullptr),
              VI_SUCCESS);
    static ViStatus unlocked;
    unlocked = VI_SUCCESS;
    const auto check = [](ViSession vi, ViConstString, ViAttr, ViInt32) -> ViStatus {
        unlocked = Ivi_UnlockSession(vi, VI_NULL);
        return VI_SUCCESS;
    };
    ASSERT_EQ(Ivi_SetAttrCheckCallbackViInt32(s.vi, 1150001, check), VI_SUCCESS);
    EXPECT_EQ(Ivi_SetAttributeViInt32(s.vi, VI_NULL, 1150001, 0, 5), VI_SUCCESS);
    EXPECT_EQ(unlocked, IVI_ERROR_INVALID_PARAMETER);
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

// Reads of values the engine holds, from several threads that switch between
// two sessions and two attributes while another thread writes: every reader
// sees each value only grow (the writes in their order), and once a session
// is disposed of, its readers get the invalid-session status, never a crash.
TEST(Lock, ReadersOfHeldValuesSeeTheWritesInOrderUntilDisposal) {
    ViSession shared = VI_NULL;
    ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=1", &shared), VI_SUCCESS);
    ScopedSession other;
    constexpr ViAttr kReal = 1150011;
    constexpr ViAttr kInt = 1150012;
    for (ViSession vi : {shared, other.vi}) {
        ASSERT_EQ(
            Ivi_AddAttributeViReal64(vi, kReal, "LEVEL", 0.0, 0, nullptr, nullptr, nullptr, 0),
            VI_SUCCESS);
        ASSERT_EQ(Ivi_AddAttributeViInt32(vi, kInt, "STEP", 0, 0, nullptr, nullptr, nullptr),
                  VI_SUCCESS);
    }
    constexpr int kWrites = 2000;
    constexpr int kReaders = 3;
    std::atomic<int> sawLast{0}; // readers that have seen the last writes
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int r = 0; r < kReaders; ++r) {
        threads.emplace_back([&] {
            ViReal64 lastLevel = 0.0;
            ViInt32 lastStep = 0;
            bool seen = false;
            for (;;) {
                ViReal64 level = -1.0;
                ViInt32 step = -1;
                const ViStatus a = Ivi_GetAttributeViReal64(shared, VI_NULL, kReal, 0, &level);
                const ViStatus b = Ivi_GetAttributeViInt32(shared, VI_NULL, kInt, 0, &step);
                ViReal64 unrelated = -1.0;
                if (Ivi_GetAttributeViReal64(other.vi, VI_NULL, kReal, 0, &unrelated) !=
                        VI_SUCCESS ||
                    unrelated != 0.0)
                    ++failures;
                if (a == IVI_ERROR_INVALID_SESSION_HANDLE && b == IVI_ERROR_INVALID_SESSION_HANDLE)
                    break; // disposed of
                if (a != VI_SUCCESS || level < lastLevel) {
                    if (a != IVI_ERROR_INVALID_SESSION_HANDLE)
                        ++failures;
                } else {
                    lastLevel = level;
                }
                if (b != VI_SUCCESS || step < lastStep) {
                    if (b != IVI_ERROR_INVALID_SESSION_HANDLE)
                        ++failures;
                } else {
                    lastStep = step;
                }
                if (!seen && lastLevel == kWrites && lastStep == kWrites) {
                    seen = true;
                    ++sawLast;
                }
            }
            if (!seen)
                ++failures;
        });
    }
    threads.emplace_back([&] {
        for (int i = 1; i <= kWrites; ++i)
            if (Ivi_SetAttributeViReal64(shared, VI_NULL, kReal, 0, i) != VI_SUCCESS ||
                Ivi_SetAttributeViInt32(shared, VI_NULL, kInt, 0, i) != VI_SUCCESS) {
                ++failures;
                return;
            }
    });
    // The session goes while the readers still read, once each has seen the
    // last writes.
    while (sawLast < kReaders && failures == 0)
        std::this_thread::yield();
    EXPECT_EQ(Ivi_Dispose(shared), VI_SUCCESS);
    for (auto &t : threads)
        t.join();
    EXPECT_EQ(failures, 0);
    ViReal64 level = 0.0;
    EXPECT_EQ(Ivi_GetAttributeViReal64(shared, VI_NULL, kReal, 0, &level),
              IVI_ERROR_INVALID_SESSION_HANDLE);
}

// A session's run-time table written on one thread while another disposes of
// the session: each write either lands or fails cleanly, never touching the
// freed table.
TEST(Lock, RunTimeTableWritesRaceDisposalCleanly) {
    for (int round = 0; round < 50; ++round) {
        ViSession vi = VI_NULL;
        ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=1", &vi), VI_SUCCESS);
        IviRangeTablePtr table = VI_NULL;
        ASSERT_EQ(Ivi_RangeTableNew(vi, 4, IVI_VAL_COERCED, VI_TRUE, VI_TRUE, &table), 0);
        std::atomic<bool> started{false};
        std::thread writer([&] {
            for (int i = 0;; ++i) {
                const ViStatus st = (i % 2)
                                        ? Ivi_SetRangeTableEnd(table, 1)
                                        : Ivi_SetRangeTableEntry(table, 0, 0.0, 1.0, 1.0, "", 0);
                started.store(true);
                if (st == IVI_ERROR_INVALID_RANGE_TABLE)
                    break;
                ASSERT_EQ(st, VI_SUCCESS);
            }
        });
        while (!started.load())
            std::this_thread::yield();
        Ivi_Dispose(vi);
        writer.join();
    }
}

// One thread makes and disposes of sessions over and over (their places are
// used again at once), each holding its own handle as a value; readers use
// the handles it publishes, some by then disposed of. A read either finds the
// session that the handle named, with its value, or fails with the
// invalid-session status: never the value of the session that took the
// place next, never a crash. The writer keeps its first sessions alive
// until a reader has found one (within minutes, a bound that only readers
// that never run reach), so that on a busy machine the reads are not all of
// disposed sessions.
TEST(Lock, StaleHandlesNeverReachTheSessionThatTookTheirPlace) {
    constexpr ViAttr kOwn = 1150021;
    constexpr int kSessions = 400;
    constexpr int kReaders = 3;
    std::atomic<ViSession> published{VI_NULL};
    std::atomic<int> failures{0};
    std::atomic<int> found{0};
    // The readers end however the test ends, before what they use.
    struct Readers {
        std::atomic<bool> done{false};
        std::vector<std::thread> threads;
        void stop() {
            done.store(true);
            for (auto &t : threads)
                t.join();
            threads.clear();
        }
        ~Readers() { stop(); }
    } readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.threads.emplace_back([&] {
            while (!readers.done.load()) {
                const ViSession vi = published.load();
                if (vi == VI_NULL)
                    continue;
                ViInt32 v = 0;
                const ViStatus st = Ivi_GetAttributeViInt32(vi, VI_NULL, kOwn, 0, &v);
                if (st == VI_SUCCESS && v == (ViInt32)vi)
                    ++found;
                else if (st != IVI_ERROR_INVALID_SESSION_HANDLE)
                    ++failures;
            }
        });
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    for (int i = 0; i < kSessions && failures == 0; ++i) {
        ViSession vi = VI_NULL;
        ASSERT_EQ(Ivi_SpecificDriverNew("testdrv", "Simulate=1", &vi), VI_SUCCESS);
        ASSERT_EQ(
            Ivi_AddAttributeViInt32(vi, kOwn, "OWN", (ViInt32)vi, 0, nullptr, nullptr, nullptr),
            VI_SUCCESS);
        published.store(vi);
        std::this_thread::yield();
        while (found == 0 && failures == 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::yield();
        ASSERT_EQ(Ivi_Dispose(vi), VI_SUCCESS);
    }
    readers.stop();
    EXPECT_EQ(failures, 0);
    EXPECT_GT(found, 0) << "no reader ran while a session was alive";
}
