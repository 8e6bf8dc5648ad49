/*
 * Opens an archive by checking its header, inflating its entry table into memory and sorting the
 * records by name key, so that a lookup is a binary search. FindEntry hands out a copy of a
 * record, and ReadEntry turns that record into file bytes: read the stored bytes, decipher them if
 * flagged, then inflate or copy. Sizes and offsets from the archive are tested against the file
 * and zlib's ratio before they size or bound anything. Open and Fail replace the table and the
 * shared buffer without taking the lock, so Open must not overlap lookups or reads.
 */
#include "foundation/t_pak.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "foundation/error_msg.h"
#include "foundation/mem_map_file.h"
#include "foundation/n_sync_object.h"
#include "foundation/t_pak_cipher.h"
#include "platform/io/byte_reader.h"

namespace {

// zlib never inflates more than about 1032 bytes from one compressed byte; a table or
// entry size beyond that is damaged and must not size an allocation.
constexpr ULONGLONG kMaxInflateRatio = 1032;

// Works in 64 bits so that a large length can't wrap. The 64 spare bytes leave room for tiny
// inputs: 10 compressed bytes allow 10 * 1032 + 64 = 10384.
ULONGLONG MaxInflatedSize(DWORD compressedLength) {
    return static_cast<ULONGLONG>(compressedLength) * kMaxInflateRatio + 64;
}

} // namespace

CTPak::CTPak() { InitializeCriticalSection(&m_lock); }

// The file view is not deleted here, as the archive only borrows it.
CTPak::~CTPak() { DeleteCriticalSection(&m_lock); }

bool CTPak::Open(CMemFile* file) {
    Fail();
    if (file == nullptr) {
        return false;
    }
    // Set before the table is read, because ReadTableV2 and IsEntryInFile both go through m_file.
    m_file = file;
    const BYTE* header = file->Read(0, kTPakHeaderSize);
    if (header == nullptr || std::memcmp(header, kTPakMagic, sizeof(kTPakMagic)) != 0) {
        Fail();
        return false;
    }
    CByteReader reader(header, kTPakHeaderSize);
    reader.Seek(kTPakTableOffsetField);
    DWORD tableOffset = reader.U32();
    DWORD countBase = reader.U32();
    DWORD rawCount = reader.U32();
    DWORD version = reader.U32();
    // The sum is made in 64 bits; a table position that doesn't fit a DWORD would wrap round to
    // the start of the file.
    if (static_cast<ULONGLONG>(tableOffset) + kTPakHeaderSize > 0xFFFFFFFFull) {
        Fail();
        return false;
    }
    m_version = version;
    // For example, raw 110 and base 3 give 100 entries. Raw 5 with base 0 wraps to 4294967294,
    // which ReadTableV2 refuses because no table length can hold that many records.
    m_count = rawCount - countBase - kTPakCountBias;
    m_tablePos = tableOffset + kTPakHeaderSize;

    bool ok = false;
    // Only bits 8 to 15 choose the layout, so 0x200 and 0x203 are read alike.
    switch (version & 0xFF00) {
    case 0x100: ok = ReadTableV1(); break;
    case 0x200: ok = ReadTableV2(); break;
    default: break;
    }
    if (!ok) {
        Fail();
    }
    return ok;
}

// Returns the object to its unopened state: lookups then find nothing and ReadEntry returns false.
// Open also calls it first, so nothing of an earlier archive survives.
void CTPak::Fail() {
    m_version = 0;
    m_count = 0;
    m_tablePos = 0;
    m_tableSpan = 0;
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_sharedBuffer.clear();
    m_sharedBuffer.shrink_to_fit();
    m_file = nullptr;
}

// The old table layout is scrambled by a scheme this client does not carry.
bool CTPak::ReadTableV1() {
    char text[160];
    std::snprintf(text, sizeof(text),
                  "This data archive has the old layout (version 0x%X), which is not supported.\n"
                  "Repack it in the current layout.",
                  static_cast<unsigned>(m_version));
    ErrorMsg(text);
    return false;
}

bool CTPak::ReadTableV2() {
    const BYTE* sizes = m_file->Read(m_tablePos, 8);
    if (sizes == nullptr) {
        return false;
    }
    CByteReader reader(sizes, 8);
    DWORD compressedLength = reader.U32();
    DWORD length = reader.U32();
    m_tableSpan = compressedLength + 8;

    // Every record takes at least 18 bytes, and the table can't inflate past zlib's ratio.
    if (static_cast<ULONGLONG>(m_count) * (kTPakRecordFixedSize + 1) > length ||
        static_cast<ULONGLONG>(length) > MaxInflatedSize(compressedLength)) {
        return false;
    }
    const BYTE* compressed = m_file->Read(m_tablePos + 8, compressedLength);
    if (compressed == nullptr) {
        return false;
    }
    // The 8 spare bytes let a table slightly longer than its stated length still inflate;
    // ParseTable gets the length zlib actually produced.
    std::vector<BYTE> table(static_cast<std::size_t>(length) + 8);
    uLongf inflated = static_cast<uLongf>(table.size());
    if (uncompress(table.data(), &inflated, compressed, compressedLength) != Z_OK) {
        return false;
    }
    return ParseTable(table.data(), static_cast<DWORD>(inflated));
}

bool CTPak::ParseTable(const BYTE* table, DWORD length) {
    CByteReader reader(table, length);
    m_entries.clear();
    m_entries.reserve(m_count);
    for (DWORD i = 0; i < m_count; ++i) {
        const BYTE* name = reader.Current();
        // The search is bounded by the bytes left, so a name without its zero can't run past the
        // table.
        const void* zero = std::memchr(name, 0, reader.Remaining());
        if (zero == nullptr) {
            return false; // the walk reached the end of the table
        }
        std::size_t nameLength = static_cast<const BYTE*>(zero) - name;
        reader.Skip(nameLength + 1);
        TPakEntry entry;
        entry.compressedSize = reader.U32();
        entry.storedSize = reader.U32();
        entry.size = reader.U32();
        entry.flags = reader.U8();
        entry.offset = reader.U32();
        // One test after all the reads covers a record cut short at any field.
        if (!reader.Ok()) {
            return false;
        }
        // Entries that no key can name, or whose bytes lie outside the file, are left out.
        if (!entry.name.Set(reinterpret_cast<const char*>(name), nameLength) || !IsEntryInFile(entry)) {
            // m_count keeps the header's figure, so GetCount can exceed the size of GetEntries.
            continue;
        }
        m_entries.push_back(entry);
    }
    SortAndSizeBuffer();
    return true;
}

bool CTPak::IsEntryInFile(const TPakEntry& entry) const {
    // storedSize may exceed compressedSize, since ciphered bytes can carry padding: 13 compressed
    // bytes may be stored as 16.
    if (m_file == nullptr || entry.compressedSize > entry.storedSize) {
        return false;
    }
    ULONGLONG end = static_cast<ULONGLONG>(entry.offset) + kTPakHeaderSize + entry.storedSize;
    if (end > m_file->GetSize()) {
        return false;
    }
    bool ciphered = (entry.flags & (TPAK_CIPHERED | TPAK_HEAD_CIPHERED)) != 0;
    DWORD available = ciphered ? entry.storedSize : entry.compressedSize;
    if ((entry.flags & TPAK_COMPRESSED) != 0) {
        // The size sizes the reader's block: no more than the source can inflate to.
        return entry.size <= MaxInflatedSize(available);
    }
    // Plain entries are copied: the source must hold the whole file.
    return entry.size <= available;
}

// The order must be the one FindEntry searches by. The buffer is sized for the largest stored
// entry, so ReadEntry deciphers without allocating.
void CTPak::SortAndSizeBuffer() {
    std::sort(m_entries.begin(), m_entries.end(),
              [](const TPakEntry& a, const TPakEntry& b) { return CNameKey::Less(a.name, b.name); });
    DWORD largest = 0;
    for (const TPakEntry& entry : m_entries) {
        largest = std::max(largest, entry.storedSize);
    }
    m_sharedBuffer.assign(largest, 0);
}

// With duplicate names the first of the equal records is returned; std::sort doesn't fix which one
// that is.
bool CTPak::FindEntry(const CNameKey& key, TPakEntry* out) const {
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), key,
                               [](const TPakEntry& entry, const CNameKey& k) { return CNameKey::Less(entry.name, k); });
    if (it == m_entries.end() || !(it->name == key)) {
        return false;
    }
    if (out != nullptr) {
        *out = *it;
    }
    return true;
}

bool CTPak::ReadEntry(const TPakEntry& record, BYTE* destination) {
    if (destination == nullptr) {
        return false;
    }
    // Held to the end, because the deciphered bytes stay in m_sharedBuffer until they are inflated
    // or copied.
    NSyncObject hold(m_lock);
    // Tested again because the record comes from the caller and need not be one from this
    // archive's table.
    if (!IsEntryInFile(record)) {
        return false;
    }
    const BYTE* stored = nullptr;
    if (record.storedSize > 0) {
        stored = m_file->Read(record.offset + kTPakHeaderSize, record.storedSize);
        if (stored == nullptr) {
            return false;
        }
    }
    const BYTE* source = stored;
    DWORD sourceLength = record.compressedSize;
    bool ciphered = (record.flags & (TPAK_CIPHERED | TPAK_HEAD_CIPHERED)) != 0;
    if (ciphered && record.storedSize > 0) {
        if (record.storedSize > m_sharedBuffer.size()) {
            return false;
        }
        BYTE key[8];
        // The key is derived from the entry's name, so the record must still carry the name it was
        // stored under.
        MakeEntryKey(record.name.GetText(), key);
        CTPakCipher cipher;
        cipher.SetKey(key);
        DWORD outLength = 0;
        // When both cipher flags are set, this one wins. The digit count comes from
        // compressedSize, while the decoding covers all the stored bytes.
        if ((record.flags & TPAK_CIPHERED) != 0) {
            int digits = CTPakCipher::DigitCount(record.compressedSize);
            cipher.DecodeBlocks(stored, record.storedSize, m_sharedBuffer.data(), &outLength, digits);
        } else {
            cipher.DecodeHead(stored, record.storedSize, m_sharedBuffer.data(), &outLength);
        }
        source = m_sharedBuffer.data();
        sourceLength = record.storedSize;
    }
    if ((record.flags & TPAK_COMPRESSED) != 0) {
        // Passed in as the room available, so zlib writes at most `size` bytes. Longer data fails
        // in uncompress, and shorter data fails the comparison below.
        uLongf inflated = record.size;
        return source != nullptr && uncompress(destination, &inflated, source, sourceLength) == Z_OK &&
               inflated == record.size;
    }
    if (record.size > sourceLength) {
        return false;
    }
    // An empty entry may have no source at all, so memcpy is not called with null.
    if (record.size > 0) {
        std::memcpy(destination, source, record.size);
    }
    return true;
}

bool HasHeadCipherExt(const char* name) {
    if (name == nullptr) {
        return false;
    }
    // Only the text from the last dot counts: "a.GAT" matches, "a.gat.bak" doesn't. ReadEntry goes
    // by the entry's flags, not by this test.
    const char* dot = std::strrchr(name, '.');
    if (dot == nullptr) {
        return false;
    }
    for (const char* ext : {".gnd", ".gat", ".act", ".str"}) {
        if (strcasecmp(dot, ext) == 0) {
            return true;
        }
    }
    return false;
}
