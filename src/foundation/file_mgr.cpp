/*
 * Finds file contents across the added archives and the disk. AddPak puts each new archive first,
 * so its entries win over equal names in older ones; lookups turn the path into a CNameKey once
 * and try the records in that order. The list owns its pak and file objects until Clear.
 */
#include "foundation/file_mgr.h"

#include "foundation/data_path.h"
#include "foundation/file.h"
#include "foundation/mem_map_file.h"
#include "foundation/t_pak.h"
#include "platform/win32/win_file.h"

CFileMgr g_FileMgr;

CFileMgr::~CFileMgr() { Clear(); }

void CFileMgr::Clear() {
    for (Record& record : m_paks) {
        // The pak goes before the file it was opened on.
        delete record.pak;
        delete record.file;
    }
    m_paks.clear();
}

bool CFileMgr::AddPak(const char* fileName) {
    auto* pak = new CTPak();
    auto* file = new CMemMapFile();
    file->Open(fileName);
    // Listed before the pak is opened, so Clear frees both objects even if that fails.
    m_paks.push_front(Record{file, pak, fileName});
    return pak->Open(file);
}

BYTE* CFileMgr::GetPakData(const char* path, DWORD* outSize) {
    CNameKey key;
    if (!key.Set(path)) {
        return nullptr;
    }
    for (Record& record : m_paks) {
        TPakEntry entry;
        if (!record.pak->FindEntry(key, &entry)) {
            continue;
        }
        auto* block = static_cast<BYTE*>(
            VirtualAlloc(nullptr, static_cast<std::size_t>(entry.size) + 8, MEM_COMMIT, PAGE_READWRITE));
        if (block == nullptr) {
            continue;
        }
        if (record.pak->ReadEntry(entry, block)) {
            if (outSize != nullptr) {
                *outSize = entry.size;
            }
            return block;
        }
        // An entry that can't be read is dropped and the next older archive gets its turn.
        VirtualFree(block, 0, MEM_RELEASE);
    }
    return nullptr;
}

bool CFileMgr::IsDataExist(const char* path, bool diskOnly) {
    if (path == nullptr) {
        return false;
    }
    if (!diskOnly) {
        CNameKey key;
        if (key.Set(path)) {
            for (const Record& record : m_paks) {
                if (record.pak->FindEntry(key, nullptr)) {
                    return true;
                }
            }
        }
    }
    return IsDiskFileExist(path);
}

BYTE* CFileMgr::GetData(const char* path, DWORD* outSize) {
    // The flag only swaps the order; the second source is still tried when the first gives null.
    if (g_ReadFolder) {
        if (BYTE* block = ReadLooseFile(path, outSize)) {
            return block;
        }
        return GetPakData(path, outSize);
    }
    if (BYTE* block = GetPakData(path, outSize)) {
        return block;
    }
    return ReadLooseFile(path, outSize);
}
