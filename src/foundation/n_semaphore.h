// A counting semaphore that a thread can wait on together with another one.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

// Wakes one waiting thread; a wake-up that comes before the wait is kept.
class NWaiter {
public:
    void Notify();
    void Wait();

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_signalled = false;
};

class NSemaphore {
public:
    static constexpr long kMaxCount = 2147483647;

    NSemaphore() = default;
    NSemaphore(const NSemaphore&) = delete;
    NSemaphore& operator=(const NSemaphore&) = delete;

    // Adds one to the count (up to the maximum) and wakes the waiters.
    bool Release();
    bool TryAcquire();
    long GetCount();

    void Attach(NWaiter* waiter);
    void Detach(NWaiter* waiter);

private:
    std::mutex m_mutex;
    long m_count = 0;
    std::vector<NWaiter*> m_waiters;
};

// Waits without a time limit until one of the two semaphores can be taken, the first
// one first; returns 0 or 1. `waiter` belongs to the calling thread.
int WaitForEither(NSemaphore& first, NSemaphore& second, NWaiter& waiter);
