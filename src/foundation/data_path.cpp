/*
 * Turns names into paths under the data folder, decides which paths may be opened, and reads or
 * looks up loose files. A name goes through MakeDataPath first and IsAllowedDataPath second, since
 * the check judges the finished path; IsFileExist follows this sequence before it asks g_FileMgr.
 * ReadLooseFile and IsDiskFileExist take their path as given and make no such check.
 */
#include "foundation/data_path.h"

#include <cstring>
#include <iterator>
#include <strings.h>
#include <vector>

#include "foundation/file_mgr.h"
#include "platform/win32/win_file.h"

namespace {

// Folders and files beside the data folder that the program itself names with a
// leading ".." (guild emblems, skins and their unpacked copies, sounds, the Thai
// lexicon, the intro movie and the licence texts).
constexpr const char* kAllowedSiblingFolders[] = {"_tmpEmblem", "emblem", "skin", "_tmpskin_", "BGM"};
constexpr const char* kAllowedSiblingFiles[] = {"ftwrk.lex",     "intro.bik",    "licence.txt",    "slicence.txt",
                                                "pklicence.txt", "mlicence.txt", "Freelicence.txt"};
constexpr const char* kDataFolder = "data";

bool IsOneOf(const std::string& name, const char* const* list, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (strcasecmp(name.c_str(), list[i]) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

std::string MakeDataPath(const char* name) {
    std::string path = "data\\";
    if (name != nullptr) {
        path += name;
    }
    // The text from the drive letter on replaces the prefix: "C:\a.txt" has become
    // "data\C:\a.txt", the colon is at 6 and the first 5 characters go. The prefix guarantees that
    // colon - 1 is a valid count.
    std::size_t colon = path.find(':');
    if (colon != std::string::npos) {
        path.erase(0, colon - 1);
    }
    // The search resumes at the same place, so "a///b" shrinks all the way to "a/b".
    for (std::size_t slashes = path.find("//"); slashes != std::string::npos; slashes = path.find("//", slashes)) {
        path.erase(slashes, 1);
    }
    return path;
}

bool IsAllowedDataPath(const std::string& path) {
    if (path.empty() || path.find(':') != std::string::npos || path[0] == '\\' || path[0] == '/') {
        return false;
    }
    // Resolve "." and ".." by text, the way the disk would.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos) {
            end = path.size();
        }
        std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) {
                return false; // above the program's folder
            }
            // For "data\..\BGM\a.mp3" this drops "data" and leaves BGM and a.mp3, whose first part
            // is then looked up below.
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    if (parts.empty()) {
        return false;
    }
    const std::string& top = parts.front();
    if (strcasecmp(top.c_str(), kDataFolder) == 0) {
        return true;
    }
    // A single part must be a listed file; a listed folder counts only with something under it, so
    // "data\..\skin" alone is refused.
    if (parts.size() == 1) {
        return IsOneOf(top, kAllowedSiblingFiles, std::size(kAllowedSiblingFiles));
    }
    return IsOneOf(top, kAllowedSiblingFolders, std::size(kAllowedSiblingFolders));
}

BYTE* ReadLooseFile(const char* path, DWORD* outSize) {
    if (path == nullptr) {
        return nullptr;
    }
    HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    LARGE_INTEGER size{};
    // The limit keeps the size within a DWORD and leaves room for the 8 extra bytes even in 32-bit
    // arithmetic.
    if (!GetFileSizeEx(file, &size) || size.QuadPart < 0 || size.QuadPart > 0xFFFFFFF0ll) {
        CloseHandle(file);
        return nullptr;
    }
    DWORD length = static_cast<DWORD>(size.QuadPart);
    // Eight zero bytes after the data, as for archive entries.
    auto* block =
        static_cast<BYTE*>(VirtualAlloc(nullptr, static_cast<std::size_t>(length) + 8, MEM_COMMIT, PAGE_READWRITE));
    if (block == nullptr) {
        CloseHandle(file);
        return nullptr;
    }
    DWORD got = 0;
    // An empty file skips the read and still returns a block, so null means failure and not
    // emptiness.
    BOOL read = length == 0 ? TRUE : ReadFile(file, block, length, &got, nullptr);
    CloseHandle(file);
    if (!read || got != length) {
        VirtualFree(block, 0, MEM_RELEASE);
        return nullptr;
    }
    if (outSize != nullptr) {
        *outSize = length;
    }
    // The caller now owns the block and releases it with VirtualFree.
    return block;
}

bool IsDiskFileExist(const char* path) {
    if (path == nullptr) {
        return false;
    }
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA(path, &found);
    if (find == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(find);
    return true;
}

bool IsFileExist(const char* name, bool diskOnly) {
    std::string path = MakeDataPath(name);
    if (!IsAllowedDataPath(path)) {
        return false;
    }
    return g_FileMgr.IsDataExist(path.c_str(), diskOnly);
}
