/*
 * Builds Win32-style threads, events, locks and interlocked operations from the C++ standard
 * library, a Linux thread id call and atomic builtins. Thread and event handles point to kernel
 * objects whose Wait blocks on a condition variable until a flag is set or the timeout passes. A
 * thread's flags and exit code live in a block shared by the handle object and the running thread,
 * so either may go away first. Functions here that take a handle look up its object type and fail
 * with ERROR_INVALID_HANDLE when that gives null.
 */
#include "platform/win32/win_thread.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <thread>

namespace {

// Waits on `cv` until `ready()` or the timeout passes.
template <class Ready>
bool WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, DWORD timeoutMs, Ready ready) {
    // INFINITE needs an untimed wait; taken as a number of milliseconds it would still run out in
    // the end.
    if (timeoutMs == INFINITE) {
        cv.wait(lock, ready);
        return true;
    }
    // The predicate is tested again after each wakeup, so a spurious one does not end the wait. A
    // timeout of 0 just reports the current state.
    return cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
}

// The one condition variable announces both the start and the end of the thread, so each waiter
// must test its own flag under the mutex.
struct ThreadState {
    std::mutex mutex;
    std::condition_variable done;
    bool started = false;
    bool finished = false;
    DWORD threadId = 0;
    DWORD exitCode = STILL_ACTIVE;
};

class ThreadObject : public platform::KernelObject {
public:
    explicit ThreadObject(std::shared_ptr<ThreadState> state) : m_state(std::move(state)) {}

    bool Wait(DWORD timeoutMs) override {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        return WaitFor(m_state->done, lock, timeoutMs, [this] { return m_state->finished; });
    }

    DWORD ExitCode() {
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return m_state->exitCode;
    }

private:
    std::shared_ptr<ThreadState> m_state;
};

class EventObject : public platform::KernelObject {
public:
    EventObject(bool manualReset, bool signalled) : m_manualReset(manualReset), m_signalled(signalled) {}

    bool Wait(DWORD timeoutMs) override {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!WaitFor(m_cv, lock, timeoutMs, [this] { return m_signalled; })) {
            return false;
        }
        // The signal is taken under the same lock that saw it, so one Set cannot let two waiters
        // of an auto-reset event through.
        if (!m_manualReset) {
            m_signalled = false;
        }
        return true;
    }

    void Set() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = true;
        if (m_manualReset) {
            m_cv.notify_all();
        } else {
            m_cv.notify_one();
        }
    }

    void Reset() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_signalled = false;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_manualReset;
    bool m_signalled;
};

} // namespace

// Nothing to set up: the recursive_mutex is constructed and destroyed together with the struct.
void InitializeCriticalSection(CRITICAL_SECTION*) {}

void DeleteCriticalSection(CRITICAL_SECTION*) {}

void EnterCriticalSection(CRITICAL_SECTION* section) { section->mutex.lock(); }

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) { return section->mutex.try_lock() ? TRUE : FALSE; }

void LeaveCriticalSection(CRITICAL_SECTION* section) { section->mutex.unlock(); }

HANDLE CreateThread(void*, std::size_t, LPTHREAD_START_ROUTINE start, void* parameter, DWORD, DWORD* threadId) {
    if (start == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = std::make_shared<ThreadState>();
    try {
        // The lambda copies the shared_ptr, which keeps the state alive for the detached thread
        // after the handle object is gone. `parameter` is copied as a bare pointer, so what it
        // points to must last as long as `start` uses it.
        std::thread worker([state, start, parameter] {
            {
                std::lock_guard<std::mutex> lock(state->mutex);
                state->threadId = GetCurrentThreadId();
                state->started = true;
                state->done.notify_all();
            }
            DWORD code = start(parameter);
            std::lock_guard<std::mutex> lock(state->mutex);
            state->exitCode = code;
            state->finished = true;
            state->done.notify_all();
        });
        worker.detach();
        std::unique_lock<std::mutex> lock(state->mutex);
        // Waits until the new thread has stored its id, so that *threadId can be filled in before
        // returning. By then `start` may already be running, or even finished.
        state->done.wait(lock, [&state] { return state->started; });
        if (threadId != nullptr) {
            *threadId = state->threadId;
        }
    } catch (const std::system_error&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return new ThreadObject(state);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode) {
    auto* object = platform::ObjectAs<ThreadObject>(thread);
    if (object == nullptr || exitCode == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    *exitCode = object->ExitCode();
    return TRUE;
}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(syscall(SYS_gettid)); }

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, const char*) {
    return new EventObject(manualReset != FALSE, initialState != FALSE);
}

BOOL SetEvent(HANDLE event) {
    auto* object = platform::ObjectAs<EventObject>(event);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Set();
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto* object = platform::ObjectAs<EventObject>(event);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    object->Reset();
    return TRUE;
}

LONG InterlockedIncrement(volatile LONG* value) { return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedDecrement(volatile LONG* value) { return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST); }

LONG InterlockedExchange(volatile LONG* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

// Returns the value found in *target. On a mismatch the builtin writes that value into
// `comparand`; on a match the two are equal already. With *target 5, comparand 5 and exchange 9,
// it stores 9 and returns 5.
LONG InterlockedCompareExchange(volatile LONG* target, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
    return comparand;
}

// Returns the value before the addition, unlike InterlockedIncrement, which returns the new one:
// adding 5 to 10 returns 10.
LONG InterlockedExchangeAdd(volatile LONG* target, LONG value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
