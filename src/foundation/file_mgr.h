// The opened data archives, searched from the one added last.
#pragma once

#include <list>
#include <string>

#include "platform/win32/win_types.h"

class CMemMapFile;
class CTPak;

class CFileMgr {
public:
    CFileMgr() = default;
    ~CFileMgr();
    CFileMgr(const CFileMgr&) = delete;
    CFileMgr& operator=(const CFileMgr&) = delete;

    // Opens an archive and puts it in front of the others. The record stays in the
    // list when the archive can't be opened; it then answers no lookup.
    bool AddPak(const char* fileName);

    // The file at path (after the data-folder rule) from the first archive that
    // holds and reads it: a zero-filled VirtualAlloc block of size + 8 bytes, or null.
    BYTE* GetPakData(const char* path, DWORD* outSize);

    // Archives (unless diskOnly), then the disk.
    bool IsDataExist(const char* path, bool diskOnly);

    // The read order of CFile::Open for a path that has been through the data-folder rule.
    BYTE* GetData(const char* path, DWORD* outSize);

    // Closes every archive (shut-down, and tests that start over).
    void Clear();

    // One added archive under the name it was asked for.
    struct Record {
        CMemMapFile* file;
        CTPak* pak;
        std::string fileName;
    };
    // The added archives, the one added last first.
    const std::list<Record>& GetPaks() const { return m_paks; }
    std::size_t GetPakCount() const { return m_paks.size(); }

private:
    std::list<Record> m_paks;
};

// The one list of archives of the program.
extern CFileMgr g_FileMgr;
