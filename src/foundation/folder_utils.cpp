/*
 * Creates, deletes and lists folders through Win32 calls on game paths, with std::filesystem used
 * for links and permissions after platform::MapPath has translated the path. DeleteFolder recurses
 * and checks for links at each level, so a link is removed and not followed. The filesystem calls
 * take an error_code, so a failure there does not throw.
 */
#include "foundation/folder_utils.h"

#include <filesystem>
#include <system_error>

#include "platform/win32/path_map.h"
#include "platform/win32/win_file.h"

namespace {

bool FolderExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool IsSymbolicLink(const std::string& gamePath) {
    std::error_code error;
    return std::filesystem::is_symlink(platform::MapPath(gamePath), error);
}

bool IsDotName(const char* name) {
    return (name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0');
}

template <class Container> void AppendFound(Container& out, const std::string& folder, const std::string& pattern) {
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if (!IsDotName(data.cFileName)) {
            out.push_back(data.cFileName);
        }
    } while (FindNextFileA(find, &data));
    FindClose(find);
}

void MakeWritable(const std::string& gamePath) {
    std::error_code error;
    std::filesystem::permissions(platform::MapPath(gamePath), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add, error);
}

} // namespace

bool MakeDirs(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    // Runs one past the last character so that the full path is handled too: "a\b" tries "a" at i
    // = 1 and "a\b" at i = 3.
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '\\') {
            continue;
        }
        std::string prefix = path.substr(0, i);
        if (prefix.empty() || FolderExists(prefix)) {
            continue;
        }
        // Folders already made for shorter prefixes stay when this fails.
        if (!CreateDirectoryA(prefix.c_str(), nullptr)) {
            return false;
        }
    }
    return FolderExists(path);
}

void DeleteFolder(const std::string& path) {
    if (IsSymbolicLink(path)) {
        DeleteFileA(path.c_str()); // the link itself, never what it points to
        return;
    }
    std::vector<std::string> files;
    std::vector<std::string> folders;
    WIN32_FIND_DATAA data{};
    HANDLE find = FindFirstFileA((path + "\\*.*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (IsDotName(data.cFileName)) {
                continue;
            }
            std::string child = path + "\\" + data.cFileName;
            // A link to a folder goes in the file list, so it is deleted as an entry and never
            // entered.
            bool folder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !IsSymbolicLink(child);
            (folder ? folders : files).push_back(child);
        } while (FindNextFileA(find, &data));
        // The search ends before anything is deleted, so the deletions can't disturb it and the
        // recursion holds no open search handles.
        FindClose(find);
    }
    for (const std::string& file : files) {
        // Changing permissions through a link would alter its target.
        if (!IsSymbolicLink(file)) {
            MakeWritable(file);
        }
        DeleteFileA(file.c_str());
    }
    for (const std::string& folder : folders) {
        DeleteFolder(folder);
    }
    // Removes only an empty folder, so it comes after the children; if one of them remains, the
    // folder does too.
    RemoveDirectoryA(path.c_str());
}

void FindFiles(std::vector<std::string>& out, const std::string& folder, const std::string& pattern) {
    AppendFound(out, folder, pattern);
}
