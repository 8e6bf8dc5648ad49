/*
 * Keeps a count under a mutex and lets one thread sleep on two such counts at once. Release raises
 * the count and notifies the attached waiters; a woken thread must still win TryAcquire, so a
 * wake-up only tells it to look again.
 */
#include "foundation/n_semaphore.h"

#include <algorithm>

void NWaiter::Notify() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_signalled = true;
    m_wake.notify_one();
}

void NWaiter::Wait() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The flag makes a Notify that came earlier end the wait at once, and sends a spurious wake-up
    // back to sleep.
    m_wake.wait(lock, [this] { return m_signalled; });
    m_signalled = false;
}

bool NSemaphore::Release() {
    // Waiters are woken under the lock, so a waiter that has detached is never touched.
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count >= kMaxCount) {
        return false;
    }
    ++m_count;
    // One unit wakes all attached waiters; those that find it taken go back to Wait.
    for (NWaiter* waiter : m_waiters) {
        waiter->Notify();
    }
    return true;
}

bool NSemaphore::TryAcquire() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count == 0) {
        return false;
    }
    --m_count;
    return true;
}

long NSemaphore::GetCount() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

void NSemaphore::Attach(NWaiter* waiter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiters.push_back(waiter);
}

void NSemaphore::Detach(NWaiter* waiter) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), waiter), m_waiters.end());
}

int WaitForEither(NSemaphore& first, NSemaphore& second, NWaiter& waiter) {
    // Attached before the first try: a Release between a failed try and Wait then sets the
    // waiter's flag and isn't lost.
    first.Attach(&waiter);
    second.Attach(&waiter);
    int which = -1;
    while (which < 0) {
        if (first.TryAcquire()) {
            which = 0;
        } else if (second.TryAcquire()) {
            which = 1;
        } else {
            waiter.Wait();
        }
    }
    // Both semaphores drop the pointer before the return, so the caller may destroy the waiter
    // afterwards.
    first.Detach(&waiter);
    second.Detach(&waiter);
    return which;
}
