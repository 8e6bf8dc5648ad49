// Read-only, windowed views of a file on disk that hand out pointers to byte ranges.
#pragma once

#include <vector>

#include "platform/win32/win_types.h"

class CMemFile {
public:
    virtual ~CMemFile() = default;
    virtual DWORD GetSize() = 0;
    // `size` bytes from `offset`, or null when the range can't be had whole. The
    // pointer stays valid until the next Read on the same object.
    virtual const BYTE* Read(DWORD offset, DWORD size) = 0;
};

class CMemMapFile : public CMemFile {
public:
    static constexpr DWORD kDefaultWindow = 0x20000000; // 512 MiB

    // `window` is the size of the first view to map; 0 reads with ReadFile only.
    explicit CMemMapFile(DWORD window = kDefaultWindow);
    ~CMemMapFile() override;
    CMemMapFile(const CMemMapFile&) = delete;
    CMemMapFile& operator=(const CMemMapFile&) = delete;

    // Opens the file read-only and maps it; false when the file can't be opened or
    // mapped (an unmapped file is still read, through ReadFile).
    bool Open(const char* fileName);
    void Close();

    DWORD GetSize() override { return m_fileSize; }
    const BYTE* Read(DWORD offset, DWORD size) override;

    DWORD GetWindow() const { return m_window; }

private:
    const BYTE* ReadMapped(DWORD offset, DWORD size);
    const BYTE* ReadPlain(DWORD offset, DWORD size);
    void DropMapping();

    HANDLE m_file = nullptr;
    HANDLE m_mapping = nullptr;
    DWORD m_fileSize = 0;
    DWORD m_viewStart = 0;
    DWORD m_viewSize = 0;
    DWORD m_window;
    DWORD m_granularityMask;
    const BYTE* m_view = nullptr;
    std::vector<BYTE> m_fallback;
};
