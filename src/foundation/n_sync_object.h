// Holds a critical section for the lifetime of the object.
#pragma once

#include "platform/win32/win_thread.h"

class NSyncObject {
public:
    explicit NSyncObject(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    virtual ~NSyncObject() { LeaveCriticalSection(&m_section); }
    NSyncObject(const NSyncObject&) = delete;
    NSyncObject& operator=(const NSyncObject&) = delete;

private:
    CRITICAL_SECTION& m_section;
};
