// One data archive: its header, its sorted entry table, and reading one entry
// (deciphered and inflated) into a block supplied by the file layer.
#pragma once

#include <vector>

#include "foundation/name_key.h"
#include "platform/win32/win_thread.h"
#include "platform/win32/win_types.h"

class CMemFile;

// The archive layout, shared by the reader and the packer.
constexpr char kTPakMagic[16] = "Duduve do Dizav"; // 15 characters and a zero byte
constexpr DWORD kTPakHeaderSize = 46;
constexpr DWORD kTPakTableOffsetField = 30;
constexpr DWORD kTPakCountBaseField = 34;
constexpr DWORD kTPakRawCountField = 38;
constexpr DWORD kTPakVersionField = 42;
constexpr DWORD kTPakCountBias = 7;        // entry count = raw count - count base - 7
constexpr DWORD kTPakRecordFixedSize = 17; // after the name's zero: three sizes, flags, offset
constexpr DWORD kTPakVersion2 = 0x200;

// Entry flags.
constexpr BYTE TPAK_COMPRESSED = 0x01;
constexpr BYTE TPAK_CIPHERED = 0x02;      // every block of the stored bytes
constexpr BYTE TPAK_HEAD_CIPHERED = 0x04; // the first 20 blocks; tested only when 0x02 is clear

struct TPakEntry {
    DWORD storedSize = 0;
    DWORD compressedSize = 0;
    DWORD size = 0;
    DWORD offset = 0; // from the end of the header
    BYTE flags = 0;
    CNameKey name;
};

class CTPak {
public:
    CTPak();
    virtual ~CTPak();
    CTPak(const CTPak&) = delete;
    CTPak& operator=(const CTPak&) = delete;

    // Reads the header and the table from the view, which must outlive this object.
    bool Open(CMemFile* file);

    // Finds an entry by key; copies its record into `out` when given.
    bool FindEntry(const CNameKey& key, TPakEntry* out) const;

    // Writes the entry's `size` bytes into destination (at least size + 8 bytes).
    // False when the stored bytes can't be had, or don't inflate to exactly `size`.
    bool ReadEntry(const TPakEntry& record, BYTE* destination);

    DWORD GetVersion() const { return m_version; }
    DWORD GetCount() const { return m_count; }
    const std::vector<TPakEntry>& GetEntries() const { return m_entries; }

private:
    bool ReadTableV1();
    bool ReadTableV2();
    bool ParseTable(const BYTE* table, DWORD length);
    // The entry's stored bytes lie in the file and can give its size (copied, or inflated
    // at no more than zlib's largest ratio).
    bool IsEntryInFile(const TPakEntry& entry) const;
    void SortAndSizeBuffer();
    void Fail();

    DWORD m_version = 0;
    DWORD m_count = 0;
    DWORD m_tablePos = 0;
    DWORD m_tableSpan = 0;
    std::vector<TPakEntry> m_entries;
    std::vector<BYTE> m_sharedBuffer;
    CMemFile* m_file = nullptr;
    mutable CRITICAL_SECTION m_lock;
};

// True when the name ends in ".gnd", ".gat", ".act" or ".str" (any case): the
// entries whose head only is ciphered in the old archive layout.
bool HasHeadCipherExt(const char* name);
