#include "foundation/data_file_access.h"

#include <cstring>

#include "platform/win32/win_file.h"

namespace {

std::vector<std::string> g_requestedArchives;
bool g_readFolder = false;

// "data\" + name; a name with a drive letter stays absolute; "//" becomes "/".
std::string MakeDataPathFor(const char* name) {
    std::string path = std::string("data\\") + name;
    std::size_t colon = path.find(':');
    if (colon != std::string::npos && colon > 0) {
        path.erase(0, colon - 1);
    }
    std::size_t slashes;
    while ((slashes = path.find("//")) != std::string::npos) {
        path.erase(slashes, 1);
    }
    return path;
}

// Default folder of each resource type, by extension.
const char* ResourceFolder(const std::string& extension, bool& known) {
    struct Entry {
        const char* extension;
        const char* folder;
    };
    static const Entry kFolders[] = {
        {"act", "sprite\\"},
        {"rma", "model\\"},
        {"gat", ""},
        {"bmp", "texture\\"},
        {"tga", "texture\\"},
        {"jpg", "texture\\"},
        {"ebm", "..\\_tmpEmblem\\"},
        {"str", "texture\\effect\\"},
        {"gnd", ""},
        {"imf", "imf\\"},
        {"rsm", "model\\"},
        {"rsx", "model\\"},
        {"gr2", "model\\3dmob\\"},
        {"pal", "palette\\"},
        {"spr", "sprite\\"},
        {"wav", "wav\\"},
        {"rsw", ""},
    };
    for (const Entry& entry : kFolders) {
        if (extension == entry.extension) {
            known = true;
            return entry.folder;
        }
    }
    known = false;
    return "";
}

} // namespace

bool ReadDataFile(const char* name, std::string& bytes) {
    bytes.clear();
    if (name == nullptr) {
        return false;
    }
    std::string path = MakeDataPathFor(name);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) != FALSE && size.QuadPart >= 0 && size.QuadPart <= 0x7FFFFFFF;
    if (ok) {
        bytes.resize(static_cast<std::size_t>(size.QuadPart));
        DWORD read = 0;
        ok =
            bytes.empty() || (ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) != FALSE &&
                              read == bytes.size());
    }
    CloseHandle(file);
    if (!ok) {
        bytes.clear();
    }
    return ok;
}

bool DataFileExists(const char* name) {
    if (name == nullptr) {
        return false;
    }
    DWORD attributes = GetFileAttributesA(MakeDataPathFor(name).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DataResourceExists(const char* name) {
    if (name == nullptr) {
        return false;
    }
    std::string lower(name, strnlen(name, 259));
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    std::size_t dot = lower.rfind('.');
    if (dot == std::string::npos) {
        return false;
    }
    bool known = false;
    std::string folder = ResourceFolder(lower.substr(dot + 1), known);
    if (!known) {
        return false;
    }
    std::string path = lower.compare(0, folder.size(), folder) == 0 ? lower : folder + lower;
    return DataFileExists(path.c_str());
}

bool AddDataArchive(const char* name) {
    if (name != nullptr) {
        g_requestedArchives.emplace_back(name);
    }
    return false;
}

const std::vector<std::string>& GetRequestedDataArchives() { return g_requestedArchives; }

void SetReadFolderFlag(bool on) { g_readFolder = on; }

bool GetReadFolderFlag() { return g_readFolder; }

void ResetDataFileAccess() {
    g_requestedArchives.clear();
    g_readFolder = false;
}
