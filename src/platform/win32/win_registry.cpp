/*
 * Implements the Win32 registry calls over one text file held in memory. The Reg functions turn a
 * handle and a subkey into a full path, find the Key in the single Registry object under its
 * mutex, and save the whole file after a change; a RegistryBatch puts that save off until the
 * outermost batch ends. Loading parses value lines with ParseValueLine and saving writes them with
 * FormatValue, so these two must agree on every form. A handle holds a path rather than a pointer,
 * because a reload throws the Key objects away.
 */
#include "platform/win32/win_registry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/win32/ascii_case.h"
#include "platform/win32/path_map.h"

namespace {

struct Value {
    std::string name;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
};

// Looked up without regard to case, yet written out as spelled: the path keeps its first spelling,
// while a value takes the spelling of its last write.
struct Key {
    std::string path;                    // as first spelled
    std::map<std::string, Value> values; // by lower-case name
};

// Null means the handle is no root; FullPath and RegCloseKey use that to tell the fixed root
// constants from pointers to an OpenKey.
const char* RootName(HKEY root) {
    if (root == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (root == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    return nullptr;
}

// --- text form -------------------------------------------------------------

std::string EscapeString(const std::vector<BYTE>& bytes) {
    // Strings are stored without their terminating zero.
    std::size_t len = bytes.size();
    // Only one final zero is dropped, and ParseValueLine puts it back when it reads a text value.
    if (len > 0 && bytes[len - 1] == 0) {
        --len;
    }
    std::string out = "\"";
    char hex[8];
    for (std::size_t i = 0; i < len; ++i) {
        // Quotes and backslashes get a backslash, and bytes outside printable ASCII become \x and
        // two hex digits, so a line break in a value cannot split its line. The bytes 61 22 0a 00
        // come out as "a\"\x0a".
        BYTE c = bytes[i];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7F) {
            std::snprintf(hex, sizeof(hex), "\\x%02x", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Parses a quoted string starting at text[pos]; on success pos is past the closing quote.
bool ParseQuoted(const std::string& text, std::size_t& pos, std::string& out) {
    out.clear();
    if (pos >= text.size() || text[pos] != '"') {
        return false;
    }
    ++pos;
    while (pos < text.size()) {
        char c = text[pos++];
        if (c == '"') {
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (pos >= text.size()) {
            return false;
        }
        // Takes back what EscapeString writes; an unknown escape or a text without its closing
        // quote fails, and LoadLocked then counts the line as damaged.
        char e = text[pos++];
        if (e == '"' || e == '\\') {
            out += e;
        } else if (e == 'x' && pos + 1 < text.size() && HexDigit(text[pos]) >= 0 && HexDigit(text[pos + 1]) >= 0) {
            out += static_cast<char>(HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1]));
            pos += 2;
        } else {
            return false;
        }
    }
    return false;
}

// Accepts pairs of hex digits with single commas between them: 01,02 gives the bytes 1 and 2, and
// an empty text succeeds with no bytes, while a lone digit or a comma at the end fails.
bool ParseHexBytes(const std::string& text, std::vector<BYTE>& out) {
    out.clear();
    std::size_t pos = 0;
    while (pos < text.size()) {
        if (pos + 1 >= text.size() || HexDigit(text[pos]) < 0 || HexDigit(text[pos + 1]) < 0) {
            return false;
        }
        out.push_back(static_cast<BYTE>(HexDigit(text[pos]) * 16 + HexDigit(text[pos + 1])));
        pos += 2;
        if (pos < text.size()) {
            if (text[pos] != ',') {
                return false;
            }
            ++pos;
            if (pos == text.size()) {
                return false;
            }
        }
    }
    return true;
}

std::string HexBytes(const std::vector<BYTE>& bytes) {
    std::string out;
    char hex[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(hex, sizeof(hex), "%02x", bytes[i]);
        if (i > 0) {
            out += ',';
        }
        out += hex;
    }
    return out;
}

// One value line: "name"=dword:0000000a | "name"="text" | "name"=hex:01,02 | "name"=hex(N):...
bool ParseValueLine(const std::string& line, Value& value) {
    std::size_t pos = 0;
    if (!ParseQuoted(line, pos, value.name) || pos >= line.size() || line[pos] != '=') {
        return false;
    }
    ++pos;
    std::string rest = line.substr(pos);
    if (!rest.empty() && rest[0] == '"') {
        std::string text;
        std::size_t p = 0;
        if (!ParseQuoted(rest, p, text) || p != rest.size()) {
            return false;
        }
        value.type = REG_SZ;
        value.data.assign(text.begin(), text.end());
        value.data.push_back(0);
        return true;
    }
    if (rest.rfind("dword:", 0) == 0) {
        std::string digits = rest.substr(6);
        // FormatValue pads to eight digits, so fewer point to a line that was cut short.
        if (digits.size() != 8) {
            return false;
        }
        DWORD number = 0;
        for (char c : digits) {
            int d = HexDigit(c);
            if (d < 0) {
                return false;
            }
            number = number * 16 + static_cast<DWORD>(d);
        }
        value.type = REG_DWORD;
        // The lowest byte goes first, as a DWORD lies in memory on Windows: 0000000a becomes 0a 00
        // 00 00.
        value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
                      static_cast<BYTE>(number >> 24)};
        return true;
    }
    if (rest.rfind("hex:", 0) == 0) {
        value.type = REG_BINARY;
        return ParseHexBytes(rest.substr(4), value.data);
    }
    if (rest.rfind("hex(", 0) == 0) {
        // The type inside the brackets is hexadecimal, so hex(b): is type 11. Its first digit
        // stands at index 4, hence a bracket closing there means that no type was given.
        std::size_t close = rest.find("):");
        if (close == std::string::npos || close <= 4) {
            return false;
        }
        DWORD type = 0;
        for (std::size_t i = 4; i < close; ++i) {
            int d = HexDigit(rest[i]);
            if (d < 0) {
                return false;
            }
            type = type * 16 + static_cast<DWORD>(d);
        }
        value.type = type;
        return ParseHexBytes(rest.substr(close + 2), value.data);
    }
    return false;
}

std::string FormatValue(const Value& value) {
    std::string line = EscapeString(std::vector<BYTE>(value.name.begin(), value.name.end())) + "=";
    // A DWORD of another length cannot be shown as one number and falls through to the hex(4):
    // form, which keeps its bytes.
    if (value.type == REG_DWORD && value.data.size() == 4) {
        char hex[16];
        DWORD number =
            value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) | (static_cast<DWORD>(value.data[3]) << 24);
        std::snprintf(hex, sizeof(hex), "dword:%08x", number);
        return line + hex;
    }
    // The text form fits only a string with a single zero, at its very end, since loading adds one
    // there. The bytes 61 00 62 00 are written as hex(1):61,00,62,00 instead.
    bool plainString = value.type == REG_SZ && !value.data.empty() && value.data.back() == 0 &&
                       std::memchr(value.data.data(), 0, value.data.size() - 1) == nullptr;
    if (plainString) {
        return line + EscapeString(value.data);
    }
    if (value.type == REG_BINARY) {
        return line + "hex:" + HexBytes(value.data);
    }
    char prefix[24];
    std::snprintf(prefix, sizeof(prefix), "hex(%x):", value.type);
    return line + prefix + HexBytes(value.data);
}

// --- the store -------------------------------------------------------------

class Registry {
public:
    static Registry& Instance() {
        static Registry registry;
        return registry;
    }

    // FindKey, Save and the batch calls take no lock themselves; their callers hold this mutex for
    // the whole lookup, change and save.
    std::recursive_mutex& Mutex() { return m_mutex; }

    void SetFile(const std::string& path) {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        m_file = path;
        LoadLocked();
    }

    std::string File() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        EnsureLoaded();
        return m_file;
    }

    void Reload() {
        std::lock_guard<std::recursive_mutex> lock(m_mutex);
        // Settles the default file name when none was set; LoadLocked needs it.
        EnsureLoaded();
        LoadLocked();
    }

    // Returns the key for a full path, creating it when asked.
    Key* FindKey(const std::string& fullPath, bool create, bool* created) {
        // The returned pointer leads into m_keys and stays valid while other keys are added, but
        // not past the next LoadLocked, which clears the map. Keys lie flat under their whole
        // path: creating a\b makes no entry for a.
        EnsureLoaded();
        std::string id = platform::LowerAscii(fullPath);
        auto it = m_keys.find(id);
        if (it != m_keys.end()) {
            if (created)
                *created = false;
            return &it->second;
        }
        if (!create) {
            return nullptr;
        }
        Key& key = m_keys[id];
        key.path = fullPath;
        if (created)
            *created = true;
        return &key;
    }

    // Inside a batch the file is written once, when the outermost batch ends.
    void BeginBatch() { ++m_batchDepth; }
    bool EndBatch() {
        // The depth reaches 0 before Save runs, so that Save writes instead of marking the batch
        // dirty once more. A batch without changes writes nothing.
        if (m_batchDepth > 0 && --m_batchDepth == 0 && m_batchDirty) {
            m_batchDirty = false;
            return Save();
        }
        return true;
    }

    bool Save() {
        // Inside a batch this reports success without touching the disk; the result of the write
        // comes from EndBatch.
        if (m_batchDepth > 0) {
            m_batchDirty = true;
            return true;
        }
        EnsureLoaded();
        PreserveDamagedFile();
        std::ostringstream text;
        text << "; Tessaran registry\n";
        for (const auto& [id, key] : m_keys) {
            text << "\n[" << key.path << "]\n";
            for (const auto& [name, value] : key.values) {
                text << FormatValue(value) << "\n";
            }
        }
        return WriteAtomically(m_file, text.str());
    }

private:
    int m_batchDepth = 0;
    bool m_batchDirty = false;

    void EnsureLoaded() {
        if (!m_loaded) {
            if (m_file.empty()) {
                m_file = platform::GetProgramFolder() + "/registry.ini";
            }
            LoadLocked();
        }
    }

    void LoadLocked() {
        // Set before parsing: FindKey below calls EnsureLoaded, which would otherwise start
        // loading again without end.
        m_loaded = true;
        m_keys.clear();
        m_damaged = false;
        m_damagePreserved = false;
        std::ifstream in(m_file, std::ios::binary);
        // A missing file simply means an empty registry.
        if (!in) {
            return;
        }
        std::string line;
        Key* current = nullptr;
        int lineNumber = 0;
        int firstBad = 0;
        while (std::getline(in, line)) {
            ++lineNumber;
            // A last line without its newline may be cut short; it still parses when whole.
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            if (line.empty() || line[0] == ';') {
                continue;
            }
            if (line[0] == '[') {
                if (line.back() != ']' || line.size() < 3) {
                    // Values after a broken key line must not land in the key before it, so they
                    // are passed over, and counted as damage, until the next good key line.
                    current = nullptr;
                    if (!firstBad)
                        firstBad = lineNumber;
                    continue;
                }
                std::string path = line.substr(1, line.size() - 2);
                // A path that appears twice leads to the same Key, so the sections merge and a
                // later value replaces an earlier one of the same name.
                current = FindKey(path, true, nullptr);
                continue;
            }
            Value value;
            if (current == nullptr || !ParseValueLine(line, value)) {
                if (!firstBad)
                    firstBad = lineNumber;
                continue;
            }
            current->values[platform::LowerAscii(value.name)] = value;
        }
        if (firstBad != 0) {
            m_damaged = true;
            std::fprintf(stderr,
                         "registry: %s is damaged from line %d; the readable values are kept, and the file is "
                         "copied to %s.damaged before it is next written\n",
                         m_file.c_str(), firstBad, m_file.c_str());
        }
    }

    // A damaged file is kept aside before being rewritten, so nothing it held is lost silently.
    void PreserveDamagedFile() {
        if (!m_damaged || m_damagePreserved) {
            return;
        }
        std::ifstream in(m_file, std::ios::binary);
        std::stringstream copy;
        copy << in.rdbuf();
        if (WriteAtomically(m_file + ".damaged", copy.str())) {
            m_damagePreserved = true;
        }
    }

    static bool WriteAtomically(const std::string& path, const std::string& text) {
        std::string temp = path + ".tmp";
        int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            return false;
        }
        std::size_t done = 0;
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        while (done < text.size()) {
            ssize_t put = write(fd, text.data() + done, text.size() - done);
            if (put <= 0) {
                close(fd);
                unlink(temp.c_str());
                return false;
            }
            done += static_cast<std::size_t>(put);
        }
        // The data must be on disk before the rename; otherwise a crash could leave the real name
        // on an incomplete file. The descriptor is closed even when fsync fails.
        bool ok = fsync(fd) == 0;
        ok = close(fd) == 0 && ok;
        if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
            unlink(temp.c_str());
            return false;
        }
        return true;
    }

    std::recursive_mutex m_mutex;
    std::string m_file;
    bool m_loaded = false;
    bool m_damaged = false;
    bool m_damagePreserved = false;
    std::map<std::string, Key> m_keys; // by lower-case full path
};

// An open key: the full path it names.
struct OpenKey {
    std::string path;
};

bool FullPath(HKEY root, const char* subKey, std::string& out) {
    // Roots are tested first, because their constants are not addresses and must not be read as an
    // OpenKey.
    if (const char* name = RootName(root)) {
        out = name;
    } else if (root != nullptr) {
        out = reinterpret_cast<OpenKey*>(root)->path;
    } else {
        return false;
    }
    if (subKey != nullptr && subKey[0] != '\0') {
        std::string sub(subKey);
        while (!sub.empty() && sub.back() == '\\') {
            sub.pop_back();
        }
        out += "\\" + sub;
    }
    return true;
}

// Null comes back only for a null handle. A key that is gone, as after a reload, is made again in
// memory, so that an open handle keeps working.
Key* KeyOf(HKEY key) {
    std::string path;
    if (!FullPath(key, nullptr, path)) {
        return nullptr;
    }
    return Registry::Instance().FindKey(path, true, nullptr);
}

} // namespace

LONG RegCreateKeyExA(HKEY root, const char* subKey, DWORD, char*, DWORD, DWORD, void*, HKEY* result,
                     DWORD* disposition) {
    std::string path;
    if (result == nullptr || !FullPath(root, subKey, path)) {
        return ERROR_INVALID_PARAMETER;
    }
    Registry& registry = Registry::Instance();
    std::lock_guard<std::recursive_mutex> lock(registry.Mutex());
    bool created = false;
    Key* key = registry.FindKey(path, true, &created);
    // Opening an existing key changes nothing, so only a new one is saved.
    if (created && !registry.Save()) {
        return ERROR_ACCESS_DENIED;
    }
    if (disposition != nullptr) {
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    *result = reinterpret_cast<HKEY>(new OpenKey{key->path});
    return ERROR_SUCCESS;
}

LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD, DWORD, HKEY* result) {
    std::string path;
    if (result == nullptr || !FullPath(root, subKey, path)) {
        return ERROR_INVALID_PARAMETER;
    }
    Registry& registry = Registry::Instance();
    std::lock_guard<std::recursive_mutex> lock(registry.Mutex());
    Key* key = registry.FindKey(path, false, nullptr);
    if (key == nullptr) {
        return ERROR_FILE_NOT_FOUND;
    }
    *result = reinterpret_cast<HKEY>(new OpenKey{key->path});
    return ERROR_SUCCESS;
}

LONG RegQueryValueExA(HKEY hkey, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
    Registry& registry = Registry::Instance();
    std::lock_guard<std::recursive_mutex> lock(registry.Mutex());
    Key* key = KeyOf(hkey);
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // A null name means the unnamed value, stored under the empty name.
    auto it = key->values.find(platform::LowerAscii(name != nullptr ? name : ""));
    if (it == key->values.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    const Value& value = it->second;
    if (type != nullptr) {
        *type = value.type;
    }
    DWORD needed = static_cast<DWORD>(value.data.size());
    // Callers may ask twice: first without a buffer to learn the size, then with one. A buffer
    // that is too small is left untouched, and size receives what is needed.
    if (data == nullptr) {
        if (size != nullptr) {
            *size = needed;
        }
        return ERROR_SUCCESS;
    }
    if (size == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed > 0) {
        std::memcpy(data, value.data.data(), needed);
    }
    *size = needed;
    return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY hkey, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if (data == nullptr && size != 0) {
        return ERROR_INVALID_PARAMETER;
    }
    if (type == REG_DWORD && size != 4) {
        return ERROR_INVALID_PARAMETER;
    }
    Registry& registry = Registry::Instance();
    std::lock_guard<std::recursive_mutex> lock(registry.Mutex());
    Key* key = KeyOf(hkey);
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    std::string valueName = name != nullptr ? name : "";
    Value value;
    value.name = valueName;
    value.type = type;
    value.data.assign(data, data + size);
    // Strings are kept with their zero even when the caller leaves it out of size: ab with size 2
    // is stored as three bytes.
    if (type == REG_SZ && (value.data.empty() || value.data.back() != 0)) {
        value.data.push_back(0);
    }
    std::string id = platform::LowerAscii(valueName);
    auto old = key->values.find(id);
    bool had = old != key->values.end();
    // The old value is copied so that a failed save can undo the change in memory.
    Value previous = had ? old->second : Value();
    key->values[id] = value;
    if (!registry.Save()) {
        if (had) {
            key->values[id] = previous;
        } else {
            key->values.erase(id);
        }
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

LONG RegDeleteValueA(HKEY hkey, const char* name) {
    Registry& registry = Registry::Instance();
    std::lock_guard<std::recursive_mutex> lock(registry.Mutex());
    Key* key = KeyOf(hkey);
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    auto it = key->values.find(platform::LowerAscii(name != nullptr ? name : ""));
    if (it == key->values.end()) {
        return ERROR_FILE_NOT_FOUND;
    }
    // Copied before the erase, which destroys the value and invalidates the iterator.
    Value previous = it->second;
    key->values.erase(it);
    if (!registry.Save()) {
        key->values[platform::LowerAscii(previous.name)] = previous;
        return ERROR_ACCESS_DENIED;
    }
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
    if (key == nullptr) {
        return ERROR_INVALID_HANDLE;
    }
    // Root handles were never allocated; only handles from RegCreateKeyExA and RegOpenKeyExA own
    // an OpenKey to delete.
    if (RootName(key) == nullptr) {
        delete reinterpret_cast<OpenKey*>(key);
    }
    return ERROR_SUCCESS;
}

namespace platform {

void SetRegistryFile(const std::string& path) { Registry::Instance().SetFile(path); }

std::string GetRegistryFile() { return Registry::Instance().File(); }

void ReloadRegistry() { Registry::Instance().Reload(); }

RegistryBatch::RegistryBatch() {
    Registry& registry = Registry::Instance();
    // The lock covers only the count, not the batch's lifetime, so changes from other threads join
    // an open batch.
    std::lock_guard<std::recursive_mutex> lock(registry.Mutex());
    registry.BeginBatch();
}

// A destructor cannot return a result, so call End to learn whether the write worked.
RegistryBatch::~RegistryBatch() { End(); }

bool RegistryBatch::End() {
    // After an explicit End the destructor comes here again; the flag keeps the depth from
    // dropping twice.
    if (m_ended) {
        return true;
    }
    m_ended = true;
    Registry& registry = Registry::Instance();
    std::lock_guard<std::recursive_mutex> lock(registry.Mutex());
    return registry.EndBatch();
}

} // namespace platform
