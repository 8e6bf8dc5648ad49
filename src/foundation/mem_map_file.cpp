/*
 * Gives read access to ranges of one file, through a movable mapped view where possible and
 * through ReadFile otherwise. Read checks the range, tries ReadMapped and falls back on ReadPlain,
 * which copies into m_fallback. Both ways reuse their storage, so a returned pointer holds only
 * until the next Read, Open or Close. m_window is the view size in bytes; 0 turns mapping off, and
 * Open does not set it back.
 */
#include "foundation/mem_map_file.h"

#include "platform/win32/win_file.h"

CMemMapFile::CMemMapFile(DWORD window) : m_window(window) {
    SYSTEM_INFO info{};
    GetSystemInfo(&info);
    DWORD granularity = info.dwAllocationGranularity != 0 ? info.dwAllocationGranularity : 65536;
    // A view must start at a multiple of the granularity, a power of two. For 65536 the mask is
    // 0xFFFF0000, which rounds 70000 down to 65536.
    m_granularityMask = ~(granularity - 1);
}

CMemMapFile::~CMemMapFile() { Close(); }

bool CMemMapFile::Open(const char* fileName) {
    Close();
    HANDLE file =
        CreateFileA(fileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure with this value, not with null. It is not stored, so a null
    // m_file keeps meaning that no file is open.
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    m_file = file;
    LARGE_INTEGER size{};
    m_fileSize = GetFileSizeEx(file, &size) ? static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF) : 0;
    m_viewStart = 0;
    m_viewSize = 0;
    m_mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (m_mapping == nullptr) {
        m_window = 0;
        return false;
    }
    return true;
}

void CMemMapFile::Close() {
    if (m_window != 0 && m_view != nullptr) {
        UnmapViewOfFile(m_view);
    }
    m_view = nullptr;
    m_viewSize = 0;
    m_viewStart = 0;
    if (m_mapping != nullptr) {
        CloseHandle(m_mapping);
        m_mapping = nullptr;
    }
    if (m_file != nullptr) {
        CloseHandle(m_file);
        m_file = nullptr;
    }
    m_fallback.clear();
}

const BYTE* CMemMapFile::Read(DWORD offset, DWORD size) {
    if (m_file == nullptr) {
        return nullptr;
    }
    // A range that passes the end of the file can't be had whole.
    if (static_cast<ULONGLONG>(offset) + size > m_fileSize) {
        // The sum is taken in 64 bits: in 32 bits, 0xFFFFFFF0 + 0x20 would wrap to 0x10 and pass
        // the test.
        return nullptr;
    }
    if (m_window != 0 && m_mapping != nullptr) {
        if (const BYTE* bytes = ReadMapped(offset, size)) {
            return bytes;
        }
    }
    return ReadPlain(offset, size);
}

const BYTE* CMemMapFile::ReadMapped(DWORD offset, DWORD size) {
    if (m_view != nullptr && offset >= m_viewStart &&
        static_cast<ULONGLONG>(offset) + size <= static_cast<ULONGLONG>(m_viewStart) + m_viewSize) {
        return m_view + (offset - m_viewStart);
    }
    if (m_view != nullptr) {
        UnmapViewOfFile(m_view);
        m_view = nullptr;
        m_viewSize = 0;
    }
    DWORD start = offset & m_granularityMask;
    // The view must reach from the rounded-down start to the end of the range.
    ULONGLONG needed = static_cast<ULONGLONG>(offset - start) + size;
    // For offset 70000 and size 100, with a granularity of 65536, start is 65536 and needed is
    // 4464 + 100 = 4564. Each failed try halves the window, and the smaller size stays in force
    // for later reads. A range that needs more than the window skips the loop.
    while (m_window >= needed) {
        DWORD length = m_window;
        if (static_cast<ULONGLONG>(start) + length > m_fileSize) {
            length = m_fileSize - start;
        }
        // A length of 0 would ask MapViewOfFile for everything up to the end of the mapping.
        if (length >= needed && length > 0) {
            if (void* view = MapViewOfFile(m_mapping, FILE_MAP_READ, 0, start, length)) {
                m_view = static_cast<const BYTE*>(view);
                m_viewStart = start;
                m_viewSize = length;
                return m_view + (offset - start);
            }
        }
        if (m_window < 2) {
            break;
        }
        m_window /= 2;
    }
    // No view could be mapped: read with ReadFile from now on.
    DropMapping();
    return nullptr;
}

// Any view must be unmapped before this call, as ReadMapped does; here the pointer is only
// cleared.
void CMemMapFile::DropMapping() {
    if (m_mapping != nullptr) {
        CloseHandle(m_mapping);
        m_mapping = nullptr;
    }
    m_view = nullptr;
    m_viewSize = 0;
    m_window = 0;
}

const BYTE* CMemMapFile::ReadPlain(DWORD offset, DWORD size) {
    if (m_fallback.size() < size) {
        m_fallback.resize(size);
    }
    m_viewSize = static_cast<DWORD>(m_fallback.size());
    if (size == 0) {
        return m_fallback.empty() ? nullptr : m_fallback.data();
    }
    LARGE_INTEGER distance{};
    distance.QuadPart = offset;
    if (!SetFilePointerEx(m_file, distance, nullptr, FILE_BEGIN)) {
        return nullptr;
    }
    DWORD got = 0;
    // A short read is a failed read.
    if (!ReadFile(m_file, m_fallback.data(), size, &got, nullptr) || got != size) {
        return nullptr;
    }
    return m_fallback.data();
}
