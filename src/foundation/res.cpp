/*
 * Records the time when a resource is unlocked or named, from which its idle time is counted.
 */
#include "foundation/res.h"

#include "platform/win32/win_time.h"

void CRes::Unlock() {
    // The time is set before the count drops, so an unload that sees the count at 0 also sees the
    // new time.
    SetLastAccess(timeGetTime());
    m_lockCount.fetch_sub(1);
}

bool CRes::SetNameAndType(const char* path, int typeIndex) {
    const bool named = m_name.Set(path);
    m_typeIndex = typeIndex;
    SetLastAccess(timeGetTime());
    return named;
}
