/*
 * Thin entry points to the file layer that answer false for a null name and otherwise pass the
 * work to CFile, g_FileMgr and CResMgr.
 */
#include "foundation/data_file_access.h"

#include "foundation/data_path.h"
#include "foundation/file.h"
#include "foundation/file_mgr.h"
#include "foundation/res_mgr.h"

bool ReadDataFile(const char* name, std::string& bytes) {
    bytes.clear();
    CFile file;
    if (name == nullptr || !file.Open(name, 0, true, false)) {
        return false;
    }
    // Read whole through the file's own reader, as the tip and message files are read.
    bytes.resize(file.GetSize());
    // An empty file succeeds with no bytes; the CFile frees its own block when it leaves scope,
    // after the copy.
    return file.Read(bytes.data(), file.GetSize());
}

bool DataFileExists(const char* name) { return name != nullptr && IsFileExist(name, false); }

bool DataResourceExists(const char* name) { return name != nullptr && CResMgr::GetInstance().IsExist(name); }

bool AddDataArchive(const char* name) {
    if (name == nullptr) {
        return false;
    }
    return g_FileMgr.AddPak(name);
}

void SetReadFolderFlag(bool on) { g_ReadFolder = on; }

void ResetDataFileAccess() {
    g_FileMgr.Clear();
    g_ReadFolder = false;
}
