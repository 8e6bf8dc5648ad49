// Work objects recycled through named pools, the owning handle of one work object, and
// the request and response queues of the work manager.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/n_semaphore.h"
#include "platform/win32/win_thread.h"

// A unit of background work, taken from the pool of its name and given back to it.
class NAsyncWork {
public:
    explicit NAsyncWork(std::string poolName) : m_poolName(std::move(poolName)) {}
    virtual ~NAsyncWork() = default;
    // Called when the object goes back to its pool.
    virtual void Reset() {}
    // On a worker thread; true when the work has to run again later.
    virtual bool Run() = 0;
    // On the thread that processes finished work.
    virtual void Complete() = 0;

    const std::string& GetPoolName() const { return m_poolName; }
    std::int64_t GetKey() const {
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(static_cast<std::uint32_t>(m_keyHigh)) << 32) |
                                         static_cast<std::uint32_t>(m_keyLow));
    }
    void SetKey(std::int64_t key) {
        m_keyLow = static_cast<int>(static_cast<std::uint32_t>(key));
        m_keyHigh = static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(key) >> 32));
    }

private:
    std::string m_poolName;
    int m_keyLow = 0;
    int m_keyHigh = 0;
};

// A pool of work objects of one class.
class NRecycleObjectPool {
public:
    virtual NAsyncWork* Alloc() = 0;
    virtual void Release(NAsyncWork* object) = 0;
    virtual ~NRecycleObjectPool() = default;
};

// Keeps released objects of class T for the next Alloc; guards itself.
template <class T> class NRecyclePool : public NRecycleObjectPool {
public:
    NAsyncWork* Alloc() override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_free.empty()) {
            m_all.push_back(std::make_unique<T>());
            return m_all.back().get();
        }
        NAsyncWork* object = m_free.back();
        m_free.pop_back();
        return object;
    }
    void Release(NAsyncWork* object) override {
        if (object == nullptr) {
            return;
        }
        object->Reset();
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free.push_back(object);
    }
    std::size_t GetCreatedCount() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_all.size();
    }

private:
    std::mutex m_mutex;
    std::vector<std::unique_ptr<T>> m_all;
    std::vector<NAsyncWork*> m_free;
};

class NRecycleObjectPoolMgr {
public:
    NRecycleObjectPoolMgr() = default;
    NRecycleObjectPoolMgr(const NRecycleObjectPoolMgr&) = delete;
    NRecycleObjectPoolMgr& operator=(const NRecycleObjectPoolMgr&) = delete;

    // Enters a pool under its name (set-up, before any work runs); false when the name is taken.
    bool AddPool(const std::string& name, std::unique_ptr<NRecycleObjectPool> pool);
    NRecycleObjectPool* FindPool(const std::string& name) const;
    NAsyncWork* Alloc(const std::string& name);
    void Free(const std::string& name, NAsyncWork* object);
    bool IsValid() const { return m_valid; }

private:
    bool m_valid = true;
    std::unordered_map<std::string, std::unique_ptr<NRecycleObjectPool>> m_pools;
};

// Owns one work object and gives it back to its pool when destroyed.
class NAsyncWorkPtr {
public:
    NAsyncWorkPtr() = default;
    NAsyncWorkPtr(NRecycleObjectPoolMgr* pools, const std::string& poolName);
    ~NAsyncWorkPtr();
    NAsyncWorkPtr(NAsyncWorkPtr&& other) noexcept;
    NAsyncWorkPtr& operator=(NAsyncWorkPtr&& other) noexcept;
    NAsyncWorkPtr(const NAsyncWorkPtr&) = delete;
    NAsyncWorkPtr& operator=(const NAsyncWorkPtr&) = delete;

    NAsyncWork* Get() const { return m_work; }
    NAsyncWork* operator->() const { return m_work; }
    explicit operator bool() const { return m_work != nullptr; }
    void Reset();

private:
    NRecycleObjectPoolMgr* m_pools = nullptr;
    NAsyncWork* m_work = nullptr;
};

class NAsyncWorkRequestQueue {
public:
    // Pending entries examined by one Take.
    static constexpr int kScanLimit = 40;

    NAsyncWorkRequestQueue();
    ~NAsyncWorkRequestQueue();
    NAsyncWorkRequestQueue(const NAsyncWorkRequestQueue&) = delete;
    NAsyncWorkRequestQueue& operator=(const NAsyncWorkRequestQueue&) = delete;

    void Push(NAsyncWorkPtr work);
    // The first pending work whose key is not busy (its key becomes busy), or an empty
    // handle; when the work it looked at was all busy, the worker counts as waiting.
    NAsyncWorkPtr Take();
    // Frees the key; a waiting worker is woken.
    void ReleaseKey(std::int64_t key);

    NSemaphore& GetSemaphore() { return m_semaphore; }
    bool IsValid() const { return m_valid; }
    int GetPendingCount();
    int GetWaitingCount();

private:
    CRITICAL_SECTION m_lock;
    std::deque<NAsyncWorkPtr> m_pending;
    int m_pendingCount = 0;
    std::vector<std::int64_t> m_busyKeys;
    int m_waiting = 0;
    NSemaphore m_semaphore;
    bool m_valid = true;
};

class NAsyncWorkResponseQueue {
public:
    NAsyncWorkResponseQueue();
    ~NAsyncWorkResponseQueue();
    NAsyncWorkResponseQueue(const NAsyncWorkResponseQueue&) = delete;
    NAsyncWorkResponseQueue& operator=(const NAsyncWorkResponseQueue&) = delete;

    void Push(NAsyncWorkPtr work);
    // The first finished work with true; an empty handle with false.
    bool Take(NAsyncWorkPtr& work);
    bool IsValid() const { return m_valid; }
    int GetCount();

private:
    CRITICAL_SECTION m_lock;
    std::deque<NAsyncWorkPtr> m_finished;
    int m_count = 0;
    bool m_valid = true;
};
