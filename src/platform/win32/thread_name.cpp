#include "platform/win32/thread_name.h"

#include <pthread.h>

#include <cstring>

namespace platform {

void SetCurrentThreadName(const char* name) {
    if (name == nullptr) {
        return;
    }
    char shortName[16] = {};
    // Copies at most 15 bytes, leaving the final zero; pthread_setname_np rejects longer names
    // outright.
    std::strncpy(shortName, name, sizeof(shortName) - 1);
    pthread_setname_np(pthread_self(), shortName);
}

} // namespace platform
