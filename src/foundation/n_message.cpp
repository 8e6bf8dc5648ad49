/*
 * Holds messages in locked queues and, apart from them, delivers messages straight to receivers
 * registered by id. NMessageQueue::Post stores a message for a later Take, while NMessageMgr::Post
 * runs the receiver's OnMessage on the caller's thread before it returns.
 */
#include "foundation/n_message.h"

#include "foundation/n_sync_object.h"

NMessageMgr* g_NMessageMgr = nullptr;

NMessageQueue::NMessageQueue() { InitializeCriticalSection(&m_lock); }

NMessageQueue::~NMessageQueue() { DeleteCriticalSection(&m_lock); }

void NMessageQueue::Post(int code, int a, int b) {
    NSyncObject sync(m_lock);
    m_messages.push_back({code, a, b, 0});
    // Raised after the push, so a thread that acquires the count finds the message in the queue.
    m_semaphore.Release();
}

// Does not lower the semaphore; the consumer acquires it separately, once for each message.
NMessage NMessageQueue::Take() {
    NSyncObject sync(m_lock);
    if (m_messages.empty()) {
        return NMessage();
    }
    NMessage message = m_messages.front();
    m_messages.pop_front();
    message.valid = 1;
    return message;
}

bool NMessageMgr::Create() {
    if (g_NMessageMgr != nullptr) {
        return false;
    }
    g_NMessageMgr = new NMessageMgr();
    if (!g_NMessageMgr->IsValid()) {
        Destroy();
        return false;
    }
    return true;
}

void NMessageMgr::Destroy() {
    delete g_NMessageMgr;
    g_NMessageMgr = nullptr;
}

NMessageMgr* NMessageMgr::Get() { return g_NMessageMgr; }

NMessageMgr::NMessageMgr() { InitializeCriticalSection(&m_lock); }

NMessageMgr::~NMessageMgr() { DeleteCriticalSection(&m_lock); }

bool NMessageMgr::Register(int id, NInter* receiver) {
    NSyncObject sync(m_lock);
    // An id that is taken keeps its first receiver, and the second caller gets false.
    return m_receivers.emplace(id, receiver).second;
}

void NMessageMgr::Unregister(int id, NInter* receiver) {
    NSyncObject sync(m_lock);
    auto found = m_receivers.find(id);
    // Comparing the receiver keeps an object whose Register was refused from removing the one that
    // holds the id.
    if (found != m_receivers.end() && found->second == receiver) {
        m_receivers.erase(found);
    }
}

bool NMessageMgr::Post(int id, int code, int a, int b) {
    NSyncObject sync(m_lock);
    auto found = m_receivers.find(id);
    if (found == m_receivers.end()) {
        return false;
    }
    // The lock is held through the call, so an Unregister on another thread waits until this
    // delivery has ended.
    found->second->OnMessage(code, a, b);
    return true;
}
