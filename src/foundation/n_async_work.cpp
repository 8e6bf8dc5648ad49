/*
 * Moves work objects between named pools, an owning handle and two locked queues. The handle takes
 * an object from a pool when constructed and returns it on reset or destruction, and the queues
 * pass handles on by move, so a work object has one owner at a time. The request queue releases
 * its semaphore once per push and remembers which keys are being worked on; whoever gets work from
 * Take must later call ReleaseKey with the same key.
 */
#include "foundation/n_async_work.h"

#include <algorithm>

#include "foundation/n_sync_object.h"

bool NRecycleObjectPoolMgr::AddPool(const std::string& name, std::unique_ptr<NRecycleObjectPool> pool) {
    if (pool == nullptr) {
        return false;
    }
    // When the name is taken, the existing pool stays and the new one is destroyed on return.
    return m_pools.emplace(name, std::move(pool)).second;
}

NRecycleObjectPool* NRecycleObjectPoolMgr::FindPool(const std::string& name) const {
    auto found = m_pools.find(name);
    return found != m_pools.end() ? found->second.get() : nullptr;
}

NAsyncWork* NRecycleObjectPoolMgr::Alloc(const std::string& name) {
    NRecycleObjectPool* pool = FindPool(name);
    return pool != nullptr ? pool->Alloc() : nullptr;
}

void NRecycleObjectPoolMgr::Free(const std::string& name, NAsyncWork* object) {
    if (NRecycleObjectPool* pool = FindPool(name)) {
        pool->Release(object);
    }
}

NAsyncWorkPtr::NAsyncWorkPtr(NRecycleObjectPoolMgr* pools, const std::string& poolName) : m_pools(pools) {
    if (m_pools != nullptr) {
        // An unknown pool name leaves the handle empty, so test it before use.
        m_work = m_pools->Alloc(poolName);
    }
}

NAsyncWorkPtr::~NAsyncWorkPtr() { Reset(); }

NAsyncWorkPtr::NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept : m_pools(other.m_pools), m_work(other.m_work) {
    other.m_pools = nullptr;
    other.m_work = nullptr;
}

NAsyncWorkPtr& NAsyncWorkPtr::operator=(NAsyncWorkPtr&& other) noexcept {
    if (this != &other) {
        // The work held so far goes back to its pool before the new one is taken over.
        Reset();
        m_pools = other.m_pools;
        m_work = other.m_work;
        other.m_pools = nullptr;
        other.m_work = nullptr;
    }
    return *this;
}

void NAsyncWorkPtr::Reset() {
    if (m_work != nullptr && m_pools != nullptr) {
        // The pool is found by the name stored in the object, so that name must match the one its
        // pool was added under.
        m_pools->Free(m_work->GetPoolName(), m_work);
    }
    m_work = nullptr;
}

NAsyncWorkRequestQueue::NAsyncWorkRequestQueue() { InitializeCriticalSection(&m_lock); }

NAsyncWorkRequestQueue::~NAsyncWorkRequestQueue() { DeleteCriticalSection(&m_lock); }

void NAsyncWorkRequestQueue::Push(NAsyncWorkPtr work) {
    NSyncObject sync(m_lock);
    m_pending.push_back(std::move(work));
    ++m_pendingCount;
    m_semaphore.Release();
}

NAsyncWorkPtr NAsyncWorkRequestQueue::Take() {
    NSyncObject sync(m_lock);
    if (m_pending.empty()) {
        return NAsyncWorkPtr();
    }
    int examined = 0;
    // Passing over busy keys lets other work overtake: with keys 7, 7, 9 pending and 7 busy, 9 is
    // taken. Works whose key was never set share key 0 and so run one at a time.
    for (auto it = m_pending.begin(); it != m_pending.end() && examined < kScanLimit; ++it, ++examined) {
        std::int64_t key = (*it) ? (*it)->GetKey() : 0;
        if (std::find(m_busyKeys.begin(), m_busyKeys.end(), key) != m_busyKeys.end()) {
            continue;
        }
        m_busyKeys.push_back(key);
        NAsyncWorkPtr work = std::move(*it);
        m_pending.erase(it);
        --m_pendingCount;
        return work;
    }
    // The caller has used up a semaphore count without getting work. Counting it here lets
    // ReleaseKey give the count back; otherwise the pending work could stay without a wake-up.
    ++m_waiting;
    return NAsyncWorkPtr();
}

void NAsyncWorkRequestQueue::ReleaseKey(std::int64_t key) {
    NSyncObject sync(m_lock);
    auto found = std::find(m_busyKeys.begin(), m_busyKeys.end(), key);
    if (found != m_busyKeys.end()) {
        m_busyKeys.erase(found);
    }
    if (m_waiting > 0) {
        --m_waiting;
        m_semaphore.Release();
    }
}

int NAsyncWorkRequestQueue::GetPendingCount() {
    NSyncObject sync(m_lock);
    return m_pendingCount;
}

int NAsyncWorkRequestQueue::GetWaitingCount() {
    NSyncObject sync(m_lock);
    return m_waiting;
}

NAsyncWorkResponseQueue::NAsyncWorkResponseQueue() { InitializeCriticalSection(&m_lock); }

NAsyncWorkResponseQueue::~NAsyncWorkResponseQueue() { DeleteCriticalSection(&m_lock); }

void NAsyncWorkResponseQueue::Push(NAsyncWorkPtr work) {
    NSyncObject sync(m_lock);
    m_finished.push_back(std::move(work));
    ++m_count;
}

bool NAsyncWorkResponseQueue::Take(NAsyncWorkPtr& work) {
    NSyncObject sync(m_lock);
    if (m_finished.empty()) {
        work = NAsyncWorkPtr();
        return false;
    }
    work = std::move(m_finished.front());
    m_finished.pop_front();
    --m_count;
    return true;
}

int NAsyncWorkResponseQueue::GetCount() {
    NSyncObject sync(m_lock);
    return m_count;
}
