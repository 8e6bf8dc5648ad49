// Every HANDLE that CloseHandle and WaitForSingleObject accept points to one of these.
#pragma once

#include "platform/win32/win_types.h"

namespace platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;

    // Waits until the object is signalled or the timeout (ms, INFINITE for none) passes.
    // Returns true when signalled. Objects that can't be waited on return false at once.
    virtual bool Wait(DWORD timeoutMs);
};

// The kernel object behind a handle, or null for null and invalid handles.
KernelObject* ObjectFromHandle(HANDLE handle);

template <class T> T* ObjectAs(HANDLE handle) { return dynamic_cast<T*>(ObjectFromHandle(handle)); }

} // namespace platform

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

BOOL CloseHandle(HANDLE handle);
DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs);
