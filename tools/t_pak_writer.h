// Writes data archives in the layout the client reads (version 0x2xx), with the
// client's own name keys and entry cipher. Used by the packer, the tests and the
// benchmarks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

struct TPakWriterEntry {
    std::string name; // as stored in the table, e.g. "data\\sprite\\a.spr"
    std::string data; // the file's bytes
    BYTE flags = 0;   // TPAK_COMPRESSED, TPAK_CIPHERED, TPAK_HEAD_CIPHERED
    // Ciphered entries are padded to whole 8-byte blocks unless this is false.
    bool padToBlock = true;
    // Writes this in the record's size field instead of the data's length (damaged fixtures).
    std::optional<DWORD> recordSize;
};

// Where the parts of a built archive lie (absolute offsets).
struct TPakLayout {
    struct Entry {
        DWORD position = 0;
        DWORD storedSize = 0;
        DWORD compressedSize = 0;
    };
    DWORD tablePosition = 0;
    DWORD tableLength = 0;      // the two size words, the compressed table and any padding
    std::vector<Entry> entries; // in the order the entries were added
};

class CTPakWriter {
public:
    void Add(TPakWriterEntry entry) { m_entries.push_back(std::move(entry)); }
    void Add(const std::string& name, const std::string& data, BYTE flags);

    // Puts the table right after the header and the entries after it (default: at the end).
    void SetTableFirst(bool tableFirst) { m_tableFirst = tableFirst; }
    void SetVersion(DWORD version) { m_version = version; }
    void SetCountBase(DWORD countBase) { m_countBase = countBase; }

    std::size_t GetCount() const { return m_entries.size(); }

    // The whole archive file.
    std::string Build(TPakLayout* layout = nullptr) const;
    // Builds and writes the archive to a host path; false when it can't be written.
    bool WriteTo(const std::string& hostPath, TPakLayout* layout = nullptr) const;

private:
    std::vector<TPakWriterEntry> m_entries;
    bool m_tableFirst = false;
    DWORD m_version = 0x200;
    DWORD m_countBase = 0;
};

// Entry kinds by name: "stored" 0, "compressed" 1, "full" 3, "head" 5, "full-stored" 2, "head-stored" 4.
bool ParseTPakEntryKind(const std::string& kind, BYTE* flags);

// zlib compress of a whole buffer (one stream).
std::string CompressBytes(const std::string& data);
