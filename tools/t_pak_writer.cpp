/*
 * Collects named entries and builds a whole archive in memory from them: a header, the entries'
 * stored bytes and a compressed table that locates them. Build first encodes each entry, because
 * the table needs the final stored sizes, then lays out the table and joins the parts. The encoded
 * list runs parallel to m_entries, so one index serves both. WriteTo puts the result of Build on
 * disk.
 */
#include "t_pak_writer.h"

#include <zlib.h>

#include <fstream>

#include "foundation/name_key.h"
#include "foundation/t_pak.h"
#include "foundation/t_pak_cipher.h"
#include "platform/io/byte_writer.h"

namespace {

// An entry's bytes as they go into the archive; compressedSize is their length before any padding,
// so it can be smaller than stored.size().
struct EncodedEntry {
    std::string stored;
    DWORD compressedSize = 0;
};

// The order is compress, pad, cipher. Padding must not count towards compressedSize, which is
// therefore taken before it.
EncodedEntry EncodeEntry(const TPakWriterEntry& entry) {
    EncodedEntry encoded;
    encoded.stored = (entry.flags & TPAK_COMPRESSED) != 0 ? CompressBytes(entry.data) : entry.data;
    encoded.compressedSize = static_cast<DWORD>(encoded.stored.size());
    bool full = (entry.flags & TPAK_CIPHERED) != 0;
    // When both cipher flags are set, the full cipher wins.
    bool head = !full && (entry.flags & TPAK_HEAD_CIPHERED) != 0;
    if (!full && !head) {
        return encoded;
    }
    if (entry.padToBlock) {
        // Rounds up to a multiple of 8: 13 bytes become 16, while 16 and 0 stay as they are.
        encoded.stored.resize((encoded.stored.size() + 7) / 8 * 8, '\0');
    }
    // The key comes from the name as the reader keys it: lower-cased.
    CNameKey key(entry.name.c_str());
    BYTE cipherKey[8];
    MakeEntryKey(key.GetText(), cipherKey);
    CTPakCipher cipher;
    cipher.SetKey(cipherKey);
    auto* bytes = reinterpret_cast<BYTE*>(encoded.stored.data());
    DWORD length = static_cast<DWORD>(encoded.stored.size());
    DWORD outLength = 0;
    if (full) {
        // Ciphers in place. The digit count comes from the unpadded size, which the table record
        // also holds, so a reader can derive the same value.
        cipher.EncodeBlocks(bytes, length, bytes, &outLength, CTPakCipher::DigitCount(encoded.compressedSize));
    } else {
        cipher.EncodeHead(bytes, length, bytes, &outLength);
    }
    return encoded;
}

} // namespace

void CTPakWriter::Add(const std::string& name, const std::string& data, BYTE flags) {
    TPakWriterEntry entry;
    entry.name = name;
    entry.data = data;
    entry.flags = flags;
    m_entries.push_back(std::move(entry));
}

std::string CTPakWriter::Build(TPakLayout* layout) const {
    std::vector<EncodedEntry> encoded;
    encoded.reserve(m_entries.size());
    for (const TPakWriterEntry& entry : m_entries) {
        encoded.push_back(EncodeEntry(entry));
    }

    // Makes the complete table for data starting at dataBase. Stored sizes of 16 and 24 with a
    // base of 100 give the offsets 100 and 116.
    auto buildTable = [&](DWORD dataBase) {
        CByteWriter records;
        DWORD offset = dataBase;
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            const TPakWriterEntry& entry = m_entries[i];
            // The extra byte is the terminating zero, which marks where the name ends and the
            // fixed 17 bytes of the record begin.
            records.Bytes(entry.name.c_str(), entry.name.size() + 1);
            records.U32(encoded[i].compressedSize);
            records.U32(static_cast<DWORD>(encoded[i].stored.size()));
            records.U32(entry.recordSize.value_or(static_cast<DWORD>(entry.data.size())));
            records.U8(entry.flags);
            records.U32(offset);
            offset += static_cast<DWORD>(encoded[i].stored.size());
        }
        std::string compressed = CompressBytes(records.Data());
        CByteWriter table;
        // These two sizes stay uncompressed in front of the table, as they are needed to unpack
        // it.
        table.U32(static_cast<DWORD>(compressed.size()));
        table.U32(static_cast<DWORD>(records.Size()));
        table.Bytes(compressed);
        return table.Data();
    };

    // Entry offsets count from the end of the header. With the table first, the
    // data starts after a region reserved for the table, which the compressed
    // table (whose length depends on the offsets) must fit into.
    std::string table;
    DWORD dataBase = 0;
    if (m_tableFirst) {
        dataBase = static_cast<DWORD>(buildTable(0).size()) + 64;
        // If the first try gives 200 bytes, the base is 264; a rebuilt table of 203 bytes fits and
        // is then padded to 264, so the data begins exactly where the offsets say. A table that
        // does not fit raises the base and is built again.
        while ((table = buildTable(dataBase)).size() > dataBase) {
            dataBase = static_cast<DWORD>(table.size()) + 64;
        }
        table.resize(dataBase, '\0');
    } else {
        table = buildTable(0);
    }

    DWORD dataLength = 0;
    for (const EncodedEntry& entry : encoded) {
        dataLength += static_cast<DWORD>(entry.stored.size());
    }
    // Like the entry offsets, this counts from the end of the header; the layout's tablePosition
    // adds the header size to make it absolute.
    DWORD tableOffset = m_tableFirst ? 0 : dataLength;

    CByteWriter out;
    out.Bytes(kTPakMagic, sizeof(kTPakMagic));
    out.Bytes(std::string(kTPakTableOffsetField - sizeof(kTPakMagic), '\0'));
    out.U32(tableOffset);
    out.U32(m_countBase);
    // The stored number includes the base and the bias: 3 entries with a base of 5 give 8 plus
    // kTPakCountBias.
    out.U32(static_cast<DWORD>(m_entries.size()) + m_countBase + kTPakCountBias);
    out.U32(m_version);
    if (m_tableFirst) {
        out.Bytes(table);
    }
    if (layout != nullptr) {
        // Clearing lets a caller reuse one layout for several builds.
        layout->entries.clear();
        layout->tablePosition = tableOffset + kTPakHeaderSize;
        layout->tableLength = static_cast<DWORD>(table.size());
    }
    for (const EncodedEntry& entry : encoded) {
        if (layout != nullptr) {
            // Must run before the entry's bytes are appended, while the output size is still the
            // position of its first byte.
            layout->entries.push_back(TPakLayout::Entry{static_cast<DWORD>(out.Size()),
                                                        static_cast<DWORD>(entry.stored.size()), entry.compressedSize});
        }
        out.Bytes(entry.stored);
    }
    if (!m_tableFirst) {
        out.Bytes(table);
    }
    return out.Data();
}

// An existing file is replaced. If it can't be opened, the write does nothing and the result is
// false, though the layout has already been filled by Build.
bool CTPakWriter::WriteTo(const std::string& hostPath, TPakLayout* layout) const {
    std::string image = Build(layout);
    std::ofstream file(hostPath, std::ios::binary | std::ios::trunc);
    file.write(image.data(), static_cast<std::streamsize>(image.size()));
    return static_cast<bool>(file);
}

// Matching is exact and case-sensitive; for an unknown kind the flags are left untouched.
bool ParseTPakEntryKind(const std::string& kind, BYTE* flags) {
    struct Kind {
        const char* name;
        BYTE flags;
    };
    static const Kind kinds[] = {{"stored", 0},
                                 {"compressed", TPAK_COMPRESSED},
                                 {"full", TPAK_COMPRESSED | TPAK_CIPHERED},
                                 {"head", TPAK_COMPRESSED | TPAK_HEAD_CIPHERED},
                                 {"full-stored", TPAK_CIPHERED},
                                 {"head-stored", TPAK_HEAD_CIPHERED}};
    for (const Kind& k : kinds) {
        if (kind == k.name) {
            *flags = k.flags;
            return true;
        }
    }
    return false;
}

// The buffer starts at zlib's upper bound and is cut to the length that compress reports back.
// Empty input still gives a non-empty stream, so an empty result means failure.
std::string CompressBytes(const std::string& data) {
    uLongf length = compressBound(static_cast<uLong>(data.size()));
    std::string out(length, '\0');
    if (compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                 static_cast<uLong>(data.size())) != Z_OK) {
        return std::string();
    }
    out.resize(length);
    return out;
}
