#include "platform/win32/shown_path.h"

#include "platform/win32/char_step.h"

namespace platform {

std::string ShownPath(const std::string& gamePath) {
    std::string shown = gamePath;
    const char* start = shown.c_str();
    // Steps by whole characters, so trail bytes are never tested. Replacing one byte with another
    // keeps the length and these pointers valid.
    for (const char* at = start; *at != '\0'; at = CharNextExA(0, at, 0)) {
        if (*at == '\\') {
            shown[static_cast<std::size_t>(at - start)] = '/';
        }
    }
    return shown;
}

} // namespace platform
