#include "platform/win32/path_map.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/win32/ascii_case.h"
#include "platform/win32/code_page.h"

namespace platform {
namespace {

// The game's file names are Korean byte strings on every service: a western service's
// code page would read them as other letters and find nothing.
constexpr UINT kFileNameCodePage = 949;

struct DirListing {
    struct timespec mtime {};
    ino_t inode = 0;
    std::unordered_map<std::string, std::string> byLowerName; // lower-case name -> name on disk
};

class DirCache {
public:
    // The name on disk that matches `name` ignoring A-Z case, or empty when none.
    std::string Find(const std::string& dir, const std::string& name) {
        struct stat st {};
        if (stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            return std::string();
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        DirListing& listing = m_listings[dir];
        if (listing.inode != st.st_ino || listing.mtime.tv_sec != st.st_mtim.tv_sec ||
            listing.mtime.tv_nsec != st.st_mtim.tv_nsec) {
            Refresh(dir, listing);
            listing.inode = st.st_ino;
            listing.mtime = st.st_mtim;
        }
        auto it = listing.byLowerName.find(LowerAscii(name));
        return it == listing.byLowerName.end() ? std::string() : it->second;
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listings.clear();
    }

private:
    static void Refresh(const std::string& dir, DirListing& listing) {
        listing.byLowerName.clear();
        DIR* handle = opendir(dir.empty() ? "." : dir.c_str());
        if (handle == nullptr) {
            return;
        }
        while (dirent* entry = readdir(handle)) {
            std::string name(entry->d_name);
            if (name == "." || name == "..") {
                continue;
            }
            // Keep the first spelling seen; an exact match is checked before this table.
            listing.byLowerName.emplace(LowerAscii(name), name);
        }
        closedir(handle);
    }

    std::mutex m_mutex;
    std::unordered_map<std::string, DirListing> m_listings;
};

// Never destroyed: objects ended at the program's exit (a window that saves its file)
// still map their paths.
DirCache& Cache() {
    static auto* cache = new DirCache;
    return *cache;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> SplitComponents(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '/') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

// Resolves "." and ".." by text and drops empty components, as Windows does
// before it looks at the disk: "a/missing/../b" names "a/b" whether or not
// "missing" exists. Leading ".." of a relative path stay.
std::string Normalize(const std::string& path) {
    if (path.find("/.") == std::string::npos && path.find("//") == std::string::npos && path.rfind("./", 0) != 0 &&
        path != "." && path != "..") {
        return path;
    }
    bool absolute = path[0] == '/';
    std::vector<std::string> kept;
    for (const std::string& part : SplitComponents(path)) {
        if (part.empty() || part == ".") {
            continue;
        }
        if (part == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
        } else if (part == ".." && absolute) {
            continue; // nothing above the root
        } else {
            kept.push_back(part);
        }
    }
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < kept.size(); ++i) {
        result += (i == 0 ? "" : "/") + kept[i];
    }
    return result.empty() ? std::string(".") : result;
}

} // namespace

std::string MapPath(const std::string& gamePath) {
    std::string path = gamePath;
    for (char& c : path) {
        if (c == '\\') {
            c = '/';
        }
    }
    path = ToUtf8(path, kFileNameCodePage);
    path = Normalize(path);
    if (path.empty() || Exists(path)) {
        return path;
    }

    std::vector<std::string> parts = SplitComponents(path);
    std::string result;
    bool absolute = !path.empty() && path[0] == '/';
    bool missing = false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::string& part = parts[i];
        if (i == 0 && absolute) {
            result = "";
            continue;
        }
        std::string prefix = (i == 0) ? std::string() : result + "/";
        if (part.empty() || part == "." || part == ".." || missing) {
            result = prefix + part;
            continue;
        }
        std::string exact = prefix + part;
        if (Exists(exact)) {
            result = exact;
            continue;
        }
        std::string dir = (i == 0) ? std::string() : (result.empty() && absolute ? "/" : result);
        std::string onDisk = Cache().Find(dir, part);
        if (onDisk.empty()) {
            missing = true;
            result = exact;
        } else {
            result = prefix + onDisk;
        }
    }
    return result;
}

std::string HostNameToGame(const std::string& hostName) { return FromUtf8(hostName, kFileNameCodePage); }

void ClearPathCache() { Cache().Clear(); }

std::string GetProgramFolder() {
    std::vector<char> buffer(4096);
    while (true) {
        ssize_t len = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (len < 0) {
            return ".";
        }
        if (static_cast<std::size_t>(len) < buffer.size()) {
            std::string exe(buffer.data(), static_cast<std::size_t>(len));
            std::size_t slash = exe.rfind('/');
            return slash == std::string::npos ? std::string(".") : exe.substr(0, slash == 0 ? 1 : slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace platform
