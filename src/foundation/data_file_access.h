// The few file-layer services that the message table, the client information and the
// language objects need, in one place: reading a data file whole, testing for a data
// file or a resource, adding an archive, and the read-folder flag. Until the archive
// layer is wired in, they work on loose files under the data folder only.
#pragma once

#include <string>
#include <vector>

// Reads "data\" + name (the data-folder rule) whole; false when it cannot be opened.
bool ReadDataFile(const char* name, std::string& bytes);

// Whether "data\" + name exists.
bool DataFileExists(const char* name);

// Whether the resource of that name exists: the name lower-cased over A-Z, its type's
// default folder put in front, then the data-folder rule. False for unknown extensions.
bool DataResourceExists(const char* name);

// Adds an archive to the search list; archives arrive with the archive layer, until then
// the request is only recorded.
bool AddDataArchive(const char* name);
const std::vector<std::string>& GetRequestedDataArchives();

// The read-folder flag: loose files are searched before the archives.
void SetReadFolderFlag(bool on);
bool GetReadFolderFlag();

// Forgets requested archives and clears the read-folder flag (tests).
void ResetDataFileAccess();
