// Reads the fields of one received packet at fixed offsets, never past the packet's length.
//
// Usage (a handler gets a reader bounded to its packet):
//
//     CPacketReader reader(g_packetBuffer, length);
//     const std::uint32_t actorId = reader.U32(2);  // 0 when the packet is too short
//     const std::string_view name = reader.Text(6, 24);  // up to the first zero, inside the field
//     const std::string_view text = reader.RestText(8);  // offset 8 up to the packet's end
//     for (CPacketReader entry : reader.Entries(4, 34)) { // count = (length - 4) / 34
//         entry.U16(0);  // offsets inside the entry
//     }
//     if (reader.FailedReads() != 0) { ... }              // some field lay past the end
//
// Every typed read that does not fit inside the packet yields 0 (texts: empty, pointers:
// null) and counts as a failed read. A sub-reader (one entry or one block of the packet)
// is bounded to that part; its failed reads count in the reader it came from too, so a
// sub-reader must not outlive its parent. Multi-byte fields are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win32/win_types.h"

class CPacketEntries;

class CPacketReader {
public:
    static constexpr std::size_t kNoLimit = static_cast<std::size_t>(-1);

    CPacketReader() = default;
    CPacketReader(const BYTE* packet, std::size_t length);

    const BYTE* Data() const { return m_data; }
    std::size_t Length() const { return m_length; }
    int FailedReads() const { return m_failedReads; }

    // The packet id (u16 at 0) and the total length of a variable packet (u16 at 2,
    // always unsigned).
    WORD Id() const { return U16(0); }
    std::uint16_t TotalLength() const { return U16(2); }

    std::uint8_t U8(std::size_t offset) const;
    std::int8_t I8(std::size_t offset) const { return static_cast<std::int8_t>(U8(offset)); }
    std::uint16_t U16(std::size_t offset) const;
    std::int16_t I16(std::size_t offset) const { return static_cast<std::int16_t>(U16(offset)); }
    std::uint32_t U32(std::size_t offset) const;
    std::int32_t I32(std::size_t offset) const { return static_cast<std::int32_t>(U32(offset)); }
    std::uint64_t U64(std::size_t offset) const;
    std::int64_t I64(std::size_t offset) const { return static_cast<std::int64_t>(U64(offset)); }

    // Copies `count` bytes; when they do not fit, `out` is zero-filled and false returned.
    bool Bytes(std::size_t offset, void* out, std::size_t count) const;
    // The address of `count` bytes inside the packet, or null when they do not fit.
    const BYTE* Pointer(std::size_t offset, std::size_t count) const;

    // A fixed text field of `fieldSize` bytes: its bytes up to the first zero, never
    // beyond the field.
    std::string_view Text(std::size_t offset, std::size_t fieldSize) const;
    // The text from `offset` to the packet's end (or its first zero byte). With a limit, a
    // longer text is cut to at most `maxBytes` bytes without splitting a double-byte
    // character of the service code page. An offset at the end gives an empty text.
    std::string_view RestText(std::size_t offset, std::size_t maxBytes = kNoLimit) const;

    // Number of whole entries of `entrySize` bytes from `offset` to the end, capped by the
    // count the packet states and by the room of the destination. A remainder is ignored.
    std::size_t EntryCount(std::size_t offset, std::size_t entrySize, std::size_t statedCount = kNoLimit,
                           std::size_t capacity = kNoLimit) const;
    // A reader bounded to entry `index` (0-based) of the entries from `offset`.
    CPacketReader Entry(std::size_t offset, std::size_t entrySize, std::size_t index) const;
    // A reader bounded to `size` bytes from `offset`; an empty reader (and a failed read)
    // when they do not fit.
    CPacketReader Sub(std::size_t offset, std::size_t size) const;
    // The entries as a range of sub-readers (count as EntryCount).
    CPacketEntries Entries(std::size_t offset, std::size_t entrySize, std::size_t statedCount = kNoLimit,
                           std::size_t capacity = kNoLimit) const;

private:
    bool Fits(std::size_t offset, std::size_t count) const;
    void CountFailure() const;

    const BYTE* m_data = nullptr;
    std::size_t m_length = 0;
    mutable int m_failedReads = 0;
    const CPacketReader* m_parent = nullptr;
};

// The entries of a packet, in wire order.
class CPacketEntries {
public:
    class Iterator {
    public:
        Iterator(CPacketEntries* owner, std::size_t index) : m_owner(owner), m_index(index) {}
        CPacketReader operator*() const {
            return m_owner->m_reader->Entry(m_owner->m_offset, m_owner->m_entrySize, m_index);
        }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_index != other.m_index; }

    private:
        CPacketEntries* m_owner;
        std::size_t m_index;
    };

    CPacketEntries(const CPacketReader* reader, std::size_t offset, std::size_t entrySize, std::size_t count)
        : m_reader(reader), m_offset(offset), m_entrySize(entrySize), m_count(count) {}

    std::size_t Count() const { return m_count; }
    Iterator begin() { return Iterator(this, 0); }
    Iterator end() { return Iterator(this, m_count); }

private:
    const CPacketReader* m_reader;
    std::size_t m_offset;
    std::size_t m_entrySize;
    std::size_t m_count;
};

// Cuts `text` to at most `maxBytes` bytes without splitting a double-byte character of the
// service code page.
std::string_view CutOnWholeCharacter(std::string_view text, std::size_t maxBytes);
