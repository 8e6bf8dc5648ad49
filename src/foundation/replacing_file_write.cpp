/*
 * Writes the bytes to "<path>.tmp", flushes and closes it, then moves it over the target, which is
 * not touched before that last step.
 */
#include "foundation/replacing_file_write.h"

#include "platform/win32/kernel_object.h"
#include "platform/win32/win_file.h"

bool WriteFileReplacing(const char* path, const std::string& bytes) {
    if (path == nullptr || path[0] == '\0') {
        return false;
    }
    const std::string temporary = std::string(path) + ".tmp";
    HANDLE file =
        CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE || file == nullptr) {
        return false;
    }
    DWORD written = 0;
    // An empty text needs no write, as CREATE_ALWAYS has already made an empty file.
    const bool ok =
        bytes.empty() || (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) != 0 &&
                          written == bytes.size());
    // Flushed before the move, so the final name does not come to stand for data that is still
    // unwritten.
    const bool flushed = FlushFileBuffers(file) != 0;
    // The file was opened without sharing, so it must be closed before it can be moved or deleted.
    CloseHandle(file);
    if (!ok || !flushed || MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING) == 0) {
        DeleteFileA(temporary.c_str());
        return false;
    }
    return true;
}
