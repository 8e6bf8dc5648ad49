// The base of every loaded resource: a lock count, the time of the last request,
// its type and the name under which the resource manager caches it.
#pragma once

#include <atomic>

#include "foundation/name_key.h"
#include "platform/win32/win_types.h"

class CRes {
public:
    CRes() = default;
    virtual ~CRes() = default;
    CRes(const CRes&) = delete;
    CRes& operator=(const CRes&) = delete;

    // A new, empty object of the same class.
    virtual CRes* Clone() const = 0;
    // Reads the file at path into the object.
    virtual bool Load(const char* path) = 0;
    // Frees the loaded data.
    virtual void Reset() {}
    virtual void OnLoadError(const char* path) { (void)path; }

    // Locked resources are never unloaded by the timed, per-type and unlocked unloads.
    LONG Lock() { return m_lockCount.fetch_add(1) + 1; }
    void Unlock();
    LONG GetLockCount() const { return m_lockCount.load(); }

    DWORD GetLastAccess() const { return m_lastAccess.load(std::memory_order_relaxed); }
    void SetLastAccess(DWORD time) { m_lastAccess.store(time, std::memory_order_relaxed); }

    const char* GetName() const { return m_name.GetText(); }
    const CNameKey& GetNameKey() const { return m_name; }
    int GetTypeIndex() const { return m_typeIndex; }
    // False when the path is longer than a name key holds: the name is then empty.
    bool SetNameAndType(const char* path, int typeIndex);

private:
    std::atomic<LONG> m_lockCount{0};
    std::atomic<DWORD> m_lastAccess{0};
    int m_typeIndex = -1;
    CNameKey m_name;
};
