// Per-thread message queues and the registry that delivers messages to objects by id.
#pragma once

#include <deque>
#include <map>

#include "foundation/n_semaphore.h"
#include "foundation/n_thread.h"
#include "platform/win32/win_thread.h"

struct NMessage {
    int code = 0;
    int a = 0;
    int b = 0;
    int valid = 0; // 1 for a message taken from a queue
};

class NMessageQueue {
public:
    NMessageQueue();
    virtual ~NMessageQueue();
    NMessageQueue(const NMessageQueue&) = delete;
    NMessageQueue& operator=(const NMessageQueue&) = delete;

    void Post(int code, int a, int b);
    // The first message, valid 1; zeros with valid 0 for an empty queue.
    NMessage Take();

    NSemaphore& GetSemaphore() { return m_semaphore; }
    bool IsValid() const { return m_valid; }

private:
    CRITICAL_SECTION m_lock;
    std::deque<NMessage> m_messages;
    NSemaphore m_semaphore; // counts posted messages
    bool m_valid = true;
};

class NMessageMgr {
public:
    // Makes the global instance; false when one exists.
    static bool Create();
    static void Destroy();
    static NMessageMgr* Get();

    NMessageMgr();
    virtual ~NMessageMgr();
    NMessageMgr(const NMessageMgr&) = delete;
    NMessageMgr& operator=(const NMessageMgr&) = delete;

    bool Register(int id, NInter* receiver);
    void Unregister(int id, NInter* receiver);
    // Calls the receiver's OnMessage under the manager's lock; false for an unknown id.
    bool Post(int id, int code, int a, int b);

    bool IsValid() const { return m_valid; }

private:
    CRITICAL_SECTION m_lock;
    std::map<int, NInter*> m_receivers;
    bool m_valid = true;
};

extern NMessageMgr* g_NMessageMgr;
