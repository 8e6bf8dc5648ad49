// The high-resolution timer singleton, created first among the managers.
#pragma once

#include "platform/win32/win_types.h"

class CConfigMgr {
public:
    virtual ~CConfigMgr();

    // False when the instance exists already, cannot be made or did not construct.
    static bool CreateInstance();
    static CConfigMgr* GetInstance();
    // Deletes the instance and clears the pointer.
    static void ReleaseInstance();

    // The performance counter, or timeGetTime() x 1000 without one; returns non-zero.
    BOOL GetCounter(LONGLONG* value) const;

    bool IsOk() const { return m_ok != 0; }
    LONGLONG GetFrequency() const { return m_frequency; }
    LONGLONG GetTicksPerFrame() const { return m_ticksPerFrame; }

private:
    CConfigMgr();

    BYTE m_ok = 0;
    BYTE m_hasCounter = 0;
    LONGLONG m_frequency = 1000000;
    LONGLONG m_ticksPerFrame = 0;

    static CConfigMgr* s_instance;
};
