/*
 * Chooses the clock for high-resolution timing once, in the constructor, and keeps its frequency
 * and frame length in a single heap instance behind a static pointer.
 */
#include "app/config_mgr.h"

#include <new>

#include "platform/win32/win_time.h"

CConfigMgr* CConfigMgr::s_instance = nullptr;

CConfigMgr::CConfigMgr() {
    LARGE_INTEGER frequency{};
    if (QueryPerformanceFrequency(&frequency) && frequency.QuadPart > 0) {
        m_hasCounter = 1;
        m_frequency = frequency.QuadPart;
    } else {
        m_hasCounter = 0;
        m_frequency = 1000000;
    }
    // Integer division: a 10,000,000 Hz counter gives 166,666 ticks per sixtieth of a second, the
    // fallback 16,666.
    m_ticksPerFrame = m_frequency / 60;
    m_ok = 1;
}

CConfigMgr::~CConfigMgr() = default;

bool CConfigMgr::CreateInstance() {
    if (s_instance != nullptr) {
        return false;
    }
    CConfigMgr* instance = new (std::nothrow) CConfigMgr();
    if (instance == nullptr) {
        return false;
    }
    if (!instance->IsOk()) {
        delete instance;
        return false;
    }
    s_instance = instance;
    return true;
}

CConfigMgr* CConfigMgr::GetInstance() { return s_instance; }

void CConfigMgr::ReleaseInstance() {
    delete s_instance;
    s_instance = nullptr;
}

BOOL CConfigMgr::GetCounter(LONGLONG* value) const {
    if (value == nullptr) {
        return FALSE;
    }
    // Without a counter, milliseconds times 1000 give microseconds, which matches the frequency of
    // 1,000,000 set in the constructor.
    LARGE_INTEGER count{};
    if (m_hasCounter != 0 && QueryPerformanceCounter(&count)) {
        *value = count.QuadPart;
    } else {
        *value = static_cast<LONGLONG>(timeGetTime()) * 1000;
    }
    return TRUE;
}
