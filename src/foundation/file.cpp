/*
 * Reads a file whole into memory, or writes one through an open handle. Open picks the form:
 * m_data is set for reading, m_handle for writing, and at most one of them is non-null. Read,
 * Write and Close choose their branch by these two pointers, and the destructor calls Close.
 */
#include "foundation/file.h"

#include <cstring>

#include "foundation/data_path.h"
#include "foundation/error_msg.h"
#include "foundation/file_mgr.h"
#include "platform/win32/win_file.h"

bool g_ReadFolder = false;

namespace {
FileMissRecorder g_missRecorder = nullptr;
} // namespace

void SetFileMissRecorder(FileMissRecorder recorder) { g_missRecorder = recorder; }

CFile::~CFile() { Close(); }

bool CFile::Open(const char* name, DWORD mode, bool inDataFolder, bool diskOnly) {
    Close();
    if (name == nullptr) {
        return false;
    }
    if (mode != 0) {
        // A non-zero mode without bit 0 is refused. In write mode the name is used as given and
        // the last two arguments have no effect.
        if ((mode & 1) == 0) {
            return false;
        }
        m_path = name;
        HANDLE handle = CreateFileA(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) {
            ErrorMsg(m_path.c_str());
            return false;
        }
        // Stored only after the test, since null, not INVALID_HANDLE_VALUE, marks the absence of a
        // handle in this class.
        m_handle = handle;
        LARGE_INTEGER size{};
        m_size = GetFileSizeEx(handle, &size) ? static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF) : 0;
        m_position = 0;
        return true;
    }

    if (inDataFolder) {
        m_path = MakeDataPath(name);
        // Names from data or the network must not reach outside the data folder.
        if (!IsAllowedDataPath(m_path)) {
            return false;
        }
    } else {
        m_path = name;
    }
    m_position = 0;
    m_size = 0;
    DWORD size = 0;
    const char* path = m_path.c_str();
    m_data = diskOnly ? ReadLooseFile(path, &size) : g_FileMgr.GetData(path, &size);
    if (m_data == nullptr) {
        // A refused path has already returned above, so it is not reported as missing.
        if (g_missRecorder != nullptr) {
            g_missRecorder(path);
        }
        return false;
    }
    m_size = size;
    return true;
}

bool CFile::Read(void* destination, DWORD count) {
    if (m_handle != nullptr) {
        DWORD got = 0;
        // A short read is a failed read.
        return ReadFile(m_handle, destination, count, &got, nullptr) && got == count;
    }
    if (m_data == nullptr) {
        return false;
    }
    // Widened so that the sum can't wrap: position 16 plus count 0xFFFFFFF8 would be 8 in 32 bits.
    if (static_cast<ULONGLONG>(m_position) + count > m_size) {
        return false;
    }
    if (count > 0) {
        std::memcpy(destination, m_data + m_position, count);
    }
    m_position += count;
    return true;
}

bool CFile::Write(const void* source, DWORD count) {
    if (m_handle == nullptr) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(m_handle, source, count, &written, nullptr) && written == count;
}

void CFile::Close() {
    if (m_handle != nullptr) {
        CloseHandle(m_handle);
        m_handle = nullptr;
    } else if (m_data != nullptr) {
        // Both read sources return VirtualAlloc blocks that this object then owns; clearing the
        // pointer makes a second Close do nothing.
        VirtualFree(m_data, 0, MEM_RELEASE);
        m_data = nullptr;
    }
}
