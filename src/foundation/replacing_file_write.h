// Writing a file the player keeps without ever leaving it half written: the bytes go to
// a temporary file beside it, which then replaces the file.
#pragma once

#include <string>

// True when `path` now holds exactly `bytes`; on failure the old file is left as it was.
bool WriteFileReplacing(const char* path, const std::string& bytes);
