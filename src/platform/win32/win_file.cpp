/*
 * Serves Win32-style file, folder, search, mapping and memory calls with POSIX ones. Names given
 * by the caller are turned into host paths with platform::MapPath, and names found on the host go
 * back through HostNameToGame. Open files, mappings and searches are kernel objects handed out as
 * HANDLEs, which later calls turn back with ObjectAs and check for null. Failed system calls
 * mostly reach the caller as a last-error code picked from errno. A mapped view is a bare address
 * rather than a handle, so a table guarded by a mutex keeps its length from MapViewOfFile until
 * UnmapViewOfFile.
 */
#include "platform/win32/win_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/win32/ascii_case.h"
#include "platform/win32/path_map.h"

namespace {

// Reads errno, so it has to run straight after the failing call, before another call can overwrite
// the value. Codes without a case of their own, such as EINVAL, ENOTEMPTY or EXDEV, become
// ERROR_INVALID_PARAMETER.
void SetErrorFromErrno() {
    switch (errno) {
    case ENOENT: SetLastError(ERROR_FILE_NOT_FOUND); break;
    case ENOTDIR: SetLastError(ERROR_PATH_NOT_FOUND); break;
    case EACCES:
    case EPERM: SetLastError(ERROR_ACCESS_DENIED); break;
    case EEXIST: SetLastError(ERROR_ALREADY_EXISTS); break;
    case ENOMEM: SetLastError(ERROR_NOT_ENOUGH_MEMORY); break;
    default: SetLastError(ERROR_INVALID_PARAMETER); break;
    }
}

// Owns its descriptor and closes it on destruction, so the same descriptor must not be given to
// two objects.
class FileObject : public platform::KernelObject {
public:
    explicit FileObject(int fd) : m_fd(fd) {}
    ~FileObject() override { close(m_fd); }
    int Fd() const { return m_fd; }

private:
    int m_fd;
};

// Owns a duplicate of the file's descriptor, which lets the mapping outlive the file handle it was
// made from.
class MappingObject : public platform::KernelObject {
public:
    MappingObject(int fd, std::uint64_t size) : m_fd(fd), m_size(size) {}
    ~MappingObject() override { close(m_fd); }
    int Fd() const { return m_fd; }
    std::uint64_t Size() const { return m_size; }

private:
    int m_fd;
    // File length when the mapping was created. MapViewOfFile checks ranges against this figure,
    // not against the file's current length.
    std::uint64_t m_size;
};

struct FindEntry {
    // Must stay shorter than MAX_PATH, because FillFindData copies it into a fixed array without a
    // check; FindFirstFileA drops longer names.
    std::string name; // service code page
    DWORD attributes = 0;
    std::uint64_t size = 0;
};

// A snapshot of the matches: FindFirstFileA collects them all up front, so later changes in the
// folder don't show up in FindNextFileA.
class FindObject : public platform::KernelObject {
public:
    std::vector<FindEntry> entries;
    // Index of the entry FindNextFileA returns next; FindFirstFileA hands out entry 0 itself and
    // sets this to 1.
    std::size_t next = 0;
};

// Views need their length to be unmapped.
std::mutex g_viewMutex;
// Keyed by the exact address mmap returned, and touched only with g_viewMutex held.
std::unordered_map<const void*, std::size_t> g_views;

// Matches without recursion by remembering only the latest '*' and the text position it was tried
// at. With "*ab" and "aab", the star first takes nothing, 'b' fails against the second 'a', the
// star then takes one character and "ab" fits. A '?' needs a character to consume, so "a?" does
// not match "a".
bool WildcardMatch(const char* pattern, const char* text) {
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*text != '\0') {
        if (*pattern == '*') {
            star = pattern++;
            resume = text;
        } else if (*pattern == '?' ||
                   (*pattern != '\0' && platform::AsciiLower(*pattern) == platform::AsciiLower(*text))) {
            ++pattern;
            ++text;
        } else if (star != nullptr) {
            // Mismatch after a star: let the star take one more character and try the rest of the
            // pattern again from there.
            pattern = star + 1;
            text = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*') {
        ++pattern;
    }
    // "*.*" matches names without a dot too, as on Windows.
    if (pattern[0] == '.' && pattern[1] == '*' && pattern[2] == '\0') {
        // For "*.*" and "readme" the star has taken the whole name by now, which leaves ".*";
        // "readme.*" ends in the same state and matches as well.
        return true;
    }
    return *pattern == '\0';
}

// Folders report size 0, since st_size of a directory is a file-system detail and not a content
// length.
FindEntry EntryOf(const std::string& name, const struct stat& st) {
    FindEntry entry;
    entry.name = name;
    entry.attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    entry.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    return entry;
}

void FillFindData(const FindEntry& entry, WIN32_FIND_DATAA* data) {
    // Clearing the whole struct zeroes the three file times, which are not filled in, and supplies
    // the terminator for the name copied below without one.
    std::memset(data, 0, sizeof(*data));
    data->dwFileAttributes = entry.attributes;
    data->nFileSizeHigh = static_cast<DWORD>(entry.size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(entry.size & 0xFFFFFFFF);
    std::memcpy(data->cFileName, entry.name.data(), entry.name.size());
}

} // namespace

// Translates access and creation mode into open() flags. Share mode, security, flags and template
// are ignored, so a file opened with share mode 0 can still be opened again. The returned object
// owns the descriptor until the handle is closed.
HANDLE CreateFileA(const char* name, DWORD access, DWORD, void*, DWORD creation, DWORD, HANDLE) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    bool read = (access & GENERIC_READ) != 0;
    bool write = (access & GENERIC_WRITE) != 0;
    // With neither access bit set the file is opened read-only, as O_RDONLY is the fallback.
    flags |= (read && write) ? O_RDWR : (write ? O_WRONLY : O_RDONLY);
    switch (creation) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING: flags |= O_TRUNC; break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    std::string path = platform::MapPath(name);
    // The mode matters only when open() creates the file, and the process umask still narrows it.
    int fd = open(path.c_str(), flags, 0644);
    if (fd < 0) {
        SetErrorFromErrno();
        return INVALID_HANDLE_VALUE;
    }
    struct stat st {};
    // POSIX lets a directory be opened read-only, so it has to be recognised afterwards and
    // refused; otherwise callers would get a file handle whose reads fail.
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return new FileObject(fd);
}

// Repeats the system read until the request is filled or the file ends. End of file is a success
// with a short count: asking for 4096 bytes of a 100-byte file reads 100, then 0, and returns TRUE
// with 100. On an error the count still tells how many bytes arrived before it.
BOOL ReadFile(HANDLE file, void* buffer, DWORD toRead, DWORD* read, void*) {
    if (read != nullptr) {
        *read = 0;
    }
    auto* object = platform::ObjectAs<FileObject>(file);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    auto* out = static_cast<char*>(buffer);
    while (total < toRead) {
        // The :: is needed because the parameter named read hides the system function.
        ssize_t got = ::read(object->Fd(), out + total, toRead - total);
        if (got < 0) {
            // A signal interrupted the call before any byte moved, so the same request is simply
            // repeated.
            if (errno == EINTR) {
                continue;
            }
            SetErrorFromErrno();
            if (read != nullptr) {
                *read = total;
            }
            return FALSE;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<DWORD>(got);
    }
    if (read != nullptr) {
        *read = total;
    }
    return TRUE;
}

// Counterpart of ReadFile: a partial write is continued from where it stopped, so TRUE means that
// all of toWrite was accepted. After an error, written holds the bytes that went out before it.
BOOL WriteFile(HANDLE file, const void* buffer, DWORD toWrite, DWORD* written, void*) {
    if (written != nullptr) {
        *written = 0;
    }
    auto* object = platform::ObjectAs<FileObject>(file);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD total = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (total < toWrite) {
        ssize_t put = ::write(object->Fd(), in + total, toWrite - total);
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            SetErrorFromErrno();
            if (written != nullptr) {
                *written = total;
            }
            return FALSE;
        }
        total += static_cast<DWORD>(put);
    }
    if (written != nullptr) {
        *written = total;
    }
    return TRUE;
}

// A bad handle, a null size and a failing fstat all report ERROR_INVALID_HANDLE, and size is
// written only on success.
BOOL GetFileSizeEx(HANDLE file, LARGE_INTEGER* size) {
    auto* object = platform::ObjectAs<FileObject>(file);
    struct stat st {};
    if (object == nullptr || size == nullptr || fstat(object->Fd(), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    size->QuadPart = st.st_size;
    return TRUE;
}

// Splits the 64-bit size in two halves. A 5 GiB file is 0x140000000 bytes, so it returns
// 0x40000000 and stores 1 in sizeHigh; with a null sizeHigh the upper half is lost.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh) {
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file, &size)) {
        return INVALID_FILE_SIZE;
    }
    if (sizeHigh != nullptr) {
        *sizeHigh = static_cast<DWORD>(size.QuadPart >> 32);
    }
    return static_cast<DWORD>(size.QuadPart & 0xFFFFFFFF);
}

// A null distanceHigh makes distance a signed 32-bit offset; otherwise the two form one signed
// 64-bit offset. The low half is cast to DWORD first, so its sign bit cannot spill into the high
// half: high -1 with low -16 means 16 back, while high 0 with low -16 means 4294967280 forward. On
// success distanceHigh receives the upper half of the new position; on failure it keeps its input.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD moveMethod) {
    LARGE_INTEGER move{};
    move.QuadPart = distanceHigh != nullptr
                        ? static_cast<LONGLONG>((static_cast<std::uint64_t>(static_cast<DWORD>(*distanceHigh)) << 32) |
                                                static_cast<DWORD>(distance))
                        : static_cast<LONGLONG>(distance);
    LARGE_INTEGER pos{};
    if (!SetFilePointerEx(file, move, &pos, moveMethod)) {
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh != nullptr) {
        *distanceHigh = static_cast<LONG>(static_cast<std::uint64_t>(pos.QuadPart) >> 32);
    }
    return static_cast<DWORD>(static_cast<std::uint64_t>(pos.QuadPart) & 0xFFFFFFFF);
}

// Passing distance 0 with FILE_CURRENT reads the position without moving it. Seeking past the end
// is allowed by lseek, while a target before the start fails with EINVAL and so gives
// ERROR_INVALID_PARAMETER.
BOOL SetFilePointerEx(HANDLE file, LARGE_INTEGER distance, LARGE_INTEGER* newPosition, DWORD moveMethod) {
    auto* object = platform::ObjectAs<FileObject>(file);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Any move method other than FILE_CURRENT and FILE_END counts from the start of the file.
    int whence = moveMethod == FILE_CURRENT ? SEEK_CUR : (moveMethod == FILE_END ? SEEK_END : SEEK_SET);
    off_t pos = lseek(object->Fd(), static_cast<off_t>(distance.QuadPart), whence);
    if (pos < 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    if (newPosition != nullptr) {
        newPosition->QuadPart = static_cast<LONGLONG>(pos);
    }
    return TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    auto* object = platform::ObjectAs<FileObject>(file);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return fsync(object->Fd()) == 0 ? TRUE : FALSE;
}

// Tells only folders from everything else; permission bits don't produce FILE_ATTRIBUTE_READONLY.
// Symbolic links are followed, so a link to a folder reports as a folder.
DWORD GetFileAttributesA(const char* name) {
    if (name == nullptr) {
        return INVALID_FILE_ATTRIBUTES;
    }
    struct stat st {};
    if (stat(platform::MapPath(name).c_str(), &st) != 0) {
        SetErrorFromErrno();
        return INVALID_FILE_ATTRIBUTES;
    }
    return S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
}

// Creates just the last component, so the parent has to exist already. A name that is taken gives
// ERROR_ALREADY_EXISTS.
BOOL CreateDirectoryA(const char* name, void*) {
    if (name == nullptr || mkdir(platform::MapPath(name).c_str(), 0755) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

// rmdir removes only an empty folder, so callers must clear the contents first.
BOOL RemoveDirectoryA(const char* name) {
    if (name == nullptr || rmdir(platform::MapPath(name).c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileA(const char* name) {
    if (name == nullptr) {
        return FALSE;
    }
    std::string path = platform::MapPath(name);
    struct stat st {};
    // Without this check unlink would fail on a folder with EISDIR, which the errno table would
    // report as ERROR_INVALID_PARAMETER. lstat looks at a link itself, so a link to a folder can
    // still be deleted.
    if (lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

// Relies on rename, which works only within one file system; a move to another one fails with
// EXDEV and is not replaced by a copy.
BOOL MoveFileExA(const char* from, const char* to, DWORD flags) {
    if (from == nullptr || to == nullptr) {
        return FALSE;
    }
    std::string source = platform::MapPath(from);
    std::string target = platform::MapPath(to);
    struct stat st {};
    // rename replaces an existing file without asking, so the missing flag has to be enforced
    // beforehand. lstat also counts a dangling link as an existing target.
    if ((flags & MOVEFILE_REPLACE_EXISTING) == 0 && lstat(target.c_str(), &st) == 0) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    if (rename(source.c_str(), target.c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

BOOL MoveFileA(const char* from, const char* to) { return MoveFileExA(from, to, 0); }

// Copies contents only; a new target gets the default mode from CreateFileA, not the source's
// permissions. The source is opened first, so a missing source leaves an existing target
// untouched.
BOOL CopyFileA(const char* from, const char* to, BOOL failIfExists) {
    HANDLE in =
        CreateFileA(from, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    HANDLE out = CreateFileA(to, GENERIC_WRITE, 0, nullptr, failIfExists ? CREATE_NEW : CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {
        CloseHandle(in);
        return FALSE;
    }
    char buffer[65536];
    BOOL ok = TRUE;
    while (true) {
        DWORD got = 0;
        if (!ReadFile(in, buffer, sizeof(buffer), &got, nullptr)) {
            ok = FALSE;
            break;
        }
        // A successful read of 0 bytes is how ReadFile signals the end of the file.
        if (got == 0) {
            break;
        }
        DWORD put = 0;
        if (!WriteFile(out, buffer, got, &put, nullptr) || put != got) {
            ok = FALSE;
            break;
        }
    }
    CloseHandle(in);
    CloseHandle(out);
    return ok;
}

// Gathers every match before returning, then hands out the first and keeps the rest in the handle
// for FindNextFileA. The handle exists only when at least one entry matched, so entries[0] is
// valid at the end. Entries keep the order readdir gives them, unsorted, and "." and ".." take
// part when they fit the mask.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* data) {
    if (pattern == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string game(pattern);
    // Splits at the last separator of either kind: "data\maps\*.map" becomes folder "data\maps"
    // and mask "*.map". Wildcards in the folder part are not expanded.
    std::size_t cut = game.find_last_of("\\/");
    std::string folder = cut == std::string::npos ? std::string() : game.substr(0, cut);
    std::string mask = cut == std::string::npos ? game : game.substr(cut + 1);

    auto* find = new FindObject();
    if (!mask.empty() && mask.find_first_of("*?") == std::string::npos) {
        // A plain name: look it up through the cached listings instead of scanning the folder.
        std::string host = platform::MapPath(game);
        struct stat st {};
        std::size_t slash = host.rfind('/');
        std::string name = platform::HostNameToGame(slash == std::string::npos ? host : host.substr(slash + 1));
        // The mask has no wildcard here, so the match is an equality test that ignores ASCII case
        // between the requested name and the one the host path ends in.
        if (stat(host.c_str(), &st) == 0 && name.size() < MAX_PATH && WildcardMatch(mask.c_str(), name.c_str())) {
            find->entries.push_back(EntryOf(name, st));
        }
    } else {
        // A separator at position 0 leaves an empty folder that means the root, whereas no
        // separator at all means the current directory.
        std::string hostFolder =
            cut == 0 ? std::string(1, '/') : (folder.empty() ? std::string(1, '.') : platform::MapPath(folder));
        DIR* dir = opendir(hostFolder.c_str());
        // A folder that cannot be opened skips the loop and ends as ERROR_FILE_NOT_FOUND, like one
        // with no match.
        while (dirent* entry = dir != nullptr ? readdir(dir) : nullptr) {
            std::string hostName(entry->d_name);
            std::string name = platform::HostNameToGame(hostName);
            if (name.size() >= MAX_PATH || !WildcardMatch(mask.c_str(), name.c_str())) {
                continue;
            }
            struct stat st {};
            // stat needs the untranslated host name; the converted one is only for matching and
            // for the caller.
            std::string full = hostFolder + "/" + hostName;
            if (stat(full.c_str(), &st) != 0) {
                continue;
            }
            find->entries.push_back(EntryOf(name, st));
        }
        if (dir != nullptr) {
            closedir(dir);
        }
    }
    if (find->entries.empty()) {
        delete find;
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    FillFindData(find->entries[0], data);
    find->next = 1;
    return find;
}

// Running out of entries gives ERROR_NO_MORE_FILES, which separates a normal end from a bad
// handle. The data struct is left as it was in both cases.
BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* data) {
    auto* find = platform::ObjectAs<FindObject>(handle);
    if (find == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (find->next >= find->entries.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    FillFindData(find->entries[find->next++], data);
    return TRUE;
}

// The type check keeps a file or mapping handle from being closed through this call.
BOOL FindClose(HANDLE find) {
    if (platform::ObjectAs<FindObject>(find) == nullptr) {
        return FALSE;
    }
    return CloseHandle(find);
}

// Room for the terminator counts: a 10-byte path with size 8 stores 7 bytes plus the terminator
// and returns 8. A path of exactly size bytes is cut too, so a result equal to size means
// truncation.
DWORD GetModuleFileNameA(HMODULE, char* buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::vector<char> path(4096);
    // readlink adds no terminator, so the string is built from the returned length.
    ssize_t len = readlink("/proc/self/exe", path.data(), path.size() - 1);
    if (len < 0) {
        buffer[0] = '\0';
        return 0;
    }
    std::string exe = platform::HostNameToGame(std::string(path.data(), static_cast<std::size_t>(len)));
    std::size_t copy = exe.size() < size ? exe.size() : size - 1;
    std::memcpy(buffer, exe.data(), copy);
    buffer[copy] = '\0';
    if (exe.size() >= size) {
        SetLastError(122);
        return size;
    }
    return static_cast<DWORD>(copy);
}

// The result has two meanings. On success it is the length without the terminator; when the buffer
// is null or too small nothing is written and it is the size needed with the terminator. For an
// 8-byte path, size 8 returns 9, and size 9 fills the buffer and returns 8.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer) {
    std::vector<char> path(4096);
    if (getcwd(path.data(), path.size()) == nullptr) {
        return 0;
    }
    std::string cwd = platform::HostNameToGame(path.data());
    if (buffer == nullptr || cwd.size() + 1 > size) {
        return static_cast<DWORD>(cwd.size() + 1);
    }
    std::memcpy(buffer, cwd.c_str(), cwd.size() + 1);
    return static_cast<DWORD>(cwd.size());
}

BOOL SetCurrentDirectoryA(const char* name) {
    if (name == nullptr || chdir(platform::MapPath(name).c_str()) != 0) {
        SetErrorFromErrno();
        return FALSE;
    }
    return TRUE;
}

// Protection, maximum size and name are ignored: the mapping covers the file as long as it is now
// and is never extended.
HANDLE CreateFileMappingA(HANDLE file, void*, DWORD, DWORD, DWORD, const char*) {
    auto* object = platform::ObjectAs<FileObject>(file);
    struct stat st {};
    if (object == nullptr || fstat(object->Fd(), &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // The duplicate gives the mapping a descriptor of its own to close, independent of the
    // FileObject's.
    int fd = fcntl(object->Fd(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
        SetErrorFromErrno();
        return nullptr;
    }
    return new MappingObject(fd, static_cast<std::uint64_t>(st.st_size));
}

// Maps a private, read-only range whatever access is asked for. The view stays valid after the
// mapping handle is closed, since mmap keeps its own reference to the file.
void* MapViewOfFile(HANDLE mapping, DWORD, DWORD offsetHigh, DWORD offsetLow, std::size_t size) {
    auto* object = platform::ObjectAs<MappingObject>(mapping);
    if (object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::uint64_t offset = (static_cast<std::uint64_t>(offsetHigh) << 32) | offsetLow;
    if (offset > object->Size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Size 0 means everything from offset to the end: 10000 bytes mapped from offset 4096 gives
    // 5904.
    if (size == 0) {
        size = static_cast<std::size_t>(object->Size() - offset);
    }
    // Still 0 here means an empty file or an offset right at the end, and mmap rejects a zero
    // length.
    if (size == 0 || offset + size > object->Size()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The offset must be a multiple of the granularity GetSystemInfo reports. Any failure of mmap,
    // a misaligned offset included, is reported as ERROR_NOT_ENOUGH_MEMORY.
    void* view = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, object->Fd(), static_cast<off_t>(offset));
    if (view == MAP_FAILED) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard<std::mutex> lock(g_viewMutex);
    g_views[view] = size;
    return view;
}

// Needs the exact address MapViewOfFile returned; one inside the view, or one already unmapped, is
// not in the table and gives FALSE.
BOOL UnmapViewOfFile(const void* view) {
    std::size_t size = 0;
    {
        std::lock_guard<std::mutex> lock(g_viewMutex);
        auto it = g_views.find(view);
        if (it == g_views.end()) {
            return FALSE;
        }
        size = it->second;
        // Erased before munmap on purpose: once the range is released, another thread's mmap may
        // get the same address, and erasing afterwards could remove that new view's entry.
        g_views.erase(it);
    }
    return munmap(const_cast<void*>(view), size) == 0 ? TRUE : FALSE;
}

// sysconf returns -1 when it has no answer, hence the fallbacks of 4096 bytes and one processor.
void GetSystemInfo(SYSTEM_INFO* info) {
    if (info == nullptr) {
        return;
    }
    long page = sysconf(_SC_PAGESIZE);
    info->dwPageSize = page > 0 ? static_cast<DWORD>(page) : 4096;
    // mmap offsets must be page aligned; the page size is the granularity here.
    info->dwAllocationGranularity = info->dwPageSize;
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    info->dwNumberOfProcessors = cpus > 0 ? static_cast<DWORD>(cpus) : 1;
}

// Backed by the C heap, so the requested address and protection have no effect and the result need
// not start on a page boundary. MEM_RESERVE without MEM_COMMIT is refused.
void* VirtualAlloc(void*, std::size_t size, DWORD allocationType, DWORD) {
    if (size == 0 || (allocationType & MEM_COMMIT) == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    void* block = std::calloc(size, 1);
    if (block == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    }
    return block;
}

// Size and free type are ignored and the whole block goes, so the address must be one VirtualAlloc
// returned, or null.
BOOL VirtualFree(void* address, std::size_t, DWORD) {
    std::free(address);
    return TRUE;
}

namespace platform {

void* AllocateUndumpedMemory(std::size_t size) {
    if (size == 0) {
        return nullptr;
    }
    const long page = sysconf(_SC_PAGESIZE);
    const std::size_t pageSize = page > 0 ? static_cast<std::size_t>(page) : 4096;
    // Rounds up to whole pages, because madvise works on pages: with 4096-byte pages, 5000 becomes
    // 8192 and 4096 stays 4096.
    const std::size_t length = (size + pageSize - 1) / pageSize * pageSize;
    void* block = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return nullptr;
    }
    // If the pages cannot be kept out of core dumps they are given back, so a caller never
    // receives memory without that property.
    if (madvise(block, length, MADV_DONTDUMP) != 0) {
        munmap(block, length);
        return nullptr;
    }
    return block;
}

} // namespace platform
