/*
 * Formats short-lived texts into thread-local buffers, one for each of the three functions, so a
 * call to one leaves the results of the others intact.
 */
#include "foundation/n_temp_string.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/n_ip_addr.h"

namespace {

constexpr int kTempSize = 2048;

// Each thread has its own buffers, made on its first call and freed when it ends.
thread_local char t_formatBuffer[kTempSize];
thread_local char t_addressBuffer[kTempSize];
// Separate from t_formatBuffer, so position.message may be a FormatTempString result without
// source and target overlapping.
thread_local char t_locationBuffer[kTempSize];

} // namespace

const char* FormatTempString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(t_formatBuffer, sizeof(t_formatBuffer), format, args);
    va_end(args);
    return t_formatBuffer;
}

const char* FormatIPAddress(const NIPAddr& address) {
    // Copied out of ToString's own buffer, so a later ToString on this thread does not change the
    // result.
    std::snprintf(t_addressBuffer, sizeof(t_addressBuffer), "%s", address.ToString());
    return t_addressBuffer;
}

const char* FormatErrorLocation(const NSourcePosition& position) {
    std::snprintf(t_locationBuffer, sizeof(t_locationBuffer), "%s\n%s(%d)",
                  position.message != nullptr ? position.message : "", position.file != nullptr ? position.file : "",
                  position.line);
    return t_locationBuffer;
}
