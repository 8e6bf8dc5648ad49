// The framework's base objects: NObject (a numbered object), NInter (a message
// receiver) and NThread (a named thread with a state).
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/win32/win_types.h"

class NObject {
public:
    NObject();
    virtual ~NObject() = default;

    int GetId() const { return m_id; }

    // The next object gets id 1 again (tests).
    static void ResetIdCounter();

private:
    int m_id;
};

class NInter {
public:
    virtual void OnMessage(int code, int a, int b) = 0;
    virtual ~NInter() = default;
};

// A named thread. States: 0 idle, 1 running, 2 suspended, 3 finished.
// A class that derives from NThread stops the thread in its own destructor: once the
// derived part is gone, the thread can neither be asked to stop nor run its body.
class NThread {
public:
    enum State { kIdle = 0, kRunning = 1, kSuspended = 2, kFinished = 3 };

    explicit NThread(std::string name);
    virtual ~NThread();
    NThread(const NThread&) = delete;
    NThread& operator=(const NThread&) = delete;

    // Starts the body on a new thread; false when one was started and not stopped.
    bool Start();
    // Asks a running thread to stop and waits until it has ended; afterwards state 0.
    void Stop();
    // A running thread can't be suspended from outside on this host: both answer false.
    bool Suspend();
    bool Resume();

    int GetState() const { return m_state.load(); }
    DWORD GetThreadId() const { return m_threadId.load(); }
    DWORD GetExitCode() const { return m_exitCode.load(); }
    const std::string& GetName() const { return m_name; }

protected:
    // The thread body; its result is the exit code.
    virtual DWORD Run() = 0;
    // Makes Run return soon.
    virtual void RequestStop() = 0;

private:
    void Body();

    std::atomic<DWORD> m_threadId{0};
    std::atomic<int> m_state{kIdle};
    std::thread m_thread;
    std::string m_name;
    std::atomic<DWORD> m_exitCode{0};
};
