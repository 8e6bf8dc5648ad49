// The few file-layer services that the message table, the client information and the
// language objects need, in one place: reading a data file whole, testing for a data
// file or a resource, adding an archive, and the read-folder flag, over the file layer
// and the resource manager.
#pragma once

#include <string>

// Reads "data\" + name (the data-folder rule) whole; false when it cannot be opened.
bool ReadDataFile(const char* name, std::string& bytes);

// Whether "data\" + name exists.
bool DataFileExists(const char* name);

// Whether the resource of that name exists: the name lower-cased over A-Z, its type's
// default folder put in front, then the data-folder rule. False for unknown extensions.
bool DataResourceExists(const char* name);

// Opens an archive and puts it first in the search list (g_FileMgr, which keeps the
// names asked for).
bool AddDataArchive(const char* name);

// The read-folder flag (g_ReadFolder): loose files are searched before the archives.
void SetReadFolderFlag(bool on);

// Closes the added archives and clears the read-folder flag (tests).
void ResetDataFileAccess();
