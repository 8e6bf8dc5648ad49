/*
 * Turns opaque handles back into kernel objects, so closing deletes the object and waiting goes to
 * its virtual Wait.
 */
#include "platform/win32/kernel_object.h"

namespace platform {

bool KernelObject::Wait(DWORD) { return false; }

KernelObject* ObjectFromHandle(HANDLE handle) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    // The cast checks nothing: the handle must hold a KernelObject pointer that hasn't been closed
    // yet, since CloseHandle deletes the object.
    return static_cast<KernelObject*>(handle);
}

} // namespace platform

BOOL CloseHandle(HANDLE handle) {
    platform::KernelObject* object = platform::ObjectFromHandle(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete object;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD timeoutMs) {
    platform::KernelObject* object = platform::ObjectFromHandle(handle);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    }
    return object->Wait(timeoutMs) ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}
