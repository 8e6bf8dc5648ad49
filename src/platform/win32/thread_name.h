// Names the calling thread for debuggers and system tools.
#pragma once

namespace platform {

// Names the calling thread; the host keeps the first 15 bytes.
void SetCurrentThreadName(const char* name);

} // namespace platform
