/*
 * Runs threads, events, a re-entrant lock and the interlocked operations through Win32 calls and
 * checks what they return. The workers share one Shared on the test's stack: they wait at its
 * event, then add to its counter under its lock. The test waits for each worker to end before it
 * reads the counter and deletes the lock.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/win32/win_thread.h"

namespace {

struct Shared {
    CRITICAL_SECTION lock;
    long counter = 0;
    HANDLE go = nullptr;
};

DWORD Worker(void* parameter) {
    auto* shared = static_cast<Shared*>(parameter);
    WaitForSingleObject(shared->go, INFINITE);
    for (int i = 0; i < 10000; ++i) {
        EnterCriticalSection(&shared->lock);
        EnterCriticalSection(&shared->lock); // re-entered by the same thread
        ++shared->counter;
        LeaveCriticalSection(&shared->lock);
        LeaveCriticalSection(&shared->lock);
    }
    return 42;
}

TEST(Threads, CriticalSectionGuardsAndThreadsReportTheirExitCode) {
    Shared shared;
    InitializeCriticalSection(&shared.lock);
    // Manual reset and unset at first: no worker passes before SetEvent, and that one call lets
    // all four through.
    shared.go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE threads[4];
    for (HANDLE& thread : threads) {
        DWORD id = 0;
        thread = CreateThread(nullptr, 0, Worker, &shared, 0, &id);
        ASSERT_NE(thread, nullptr);
        EXPECT_NE(id, GetCurrentThreadId());
    }
    // The worker is still held at the event, so its code reads STILL_ACTIVE and the 10 ms wait
    // runs out.
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(threads[0], &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(threads[0], 10), WAIT_TIMEOUT);
    SetEvent(shared.go);
    for (HANDLE thread : threads) {
        EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
        EXPECT_TRUE(GetExitCodeThread(thread, &code));
        EXPECT_EQ(code, 42u);
        CloseHandle(thread);
    }
    EXPECT_EQ(shared.counter, 40000);
    CloseHandle(shared.go);
    DeleteCriticalSection(&shared.lock);
}

TEST(Threads, AutoResetEventReleasesOneWait) {
    HANDLE event = CreateEventA(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    // The reset takes the signal back before a wait has used it up.
    SetEvent(event);
    ResetEvent(event);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(Threads, InterlockedOperations) {
    // Increment and decrement return the new value, the other calls the old one.
    volatile LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 8), 9); // no swap
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 9), 9); // swap
    EXPECT_EQ(value, 1);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 1);
    EXPECT_EQ(value, 4);
}

} // namespace
