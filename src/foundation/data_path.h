// Game data paths: the data-folder rule, the check that keeps data names inside
// the data folder, and loose files on disk.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

// "data\" + name; a name with a drive (":") stays absolute; "//" becomes "/".
std::string MakeDataPath(const char* name);

// True when a path made by MakeDataPath stays inside the data folder, or reaches
// one of the program's own folders and files beside it (emblems, skins, music,
// licence texts). Absolute paths and paths that climb elsewhere are refused.
bool IsAllowedDataPath(const std::string& path);

// The whole loose file in a zero-filled VirtualAlloc block of size + 8 bytes, or
// null (missing, unreadable, larger than 4 GiB, or read short).
BYTE* ReadLooseFile(const char* path, DWORD* outSize);

// True when FindFirstFileA finds the path on disk.
bool IsDiskFileExist(const char* path);

// True when the data file (name under the data folder) is in an archive or on disk.
bool IsFileExist(const char* name, bool diskOnly);
