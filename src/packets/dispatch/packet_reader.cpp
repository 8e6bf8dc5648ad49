/*
 * Reads packet fields by testing a range against the reader's length before touching the bytes,
 * and counts a miss in the reader and in those it came from. Entry and Sub hand out narrower
 * readers linked to their parent, and Entries works out the count once, then makes one sub-reader
 * per loop step. Readers and text views only point into the buffer, so the buffer must stay alive
 * and unchanged while they are used.
 */
#include "packets/dispatch/packet_reader.h"

#include <algorithm>
#include <cstring>

#include "platform/io/byte_reader.h"
#include "platform/win32/code_page.h"

// A null packet gets length 0 whatever the caller states, so a read of one byte or more fails
// before the pointer is used.
CPacketReader::CPacketReader(const BYTE* packet, std::size_t length)
    : m_data(packet), m_length(packet != nullptr ? length : 0) {}

bool CPacketReader::Fits(std::size_t offset, std::size_t count) const {
    // Subtracting after the first test avoids a wrapping sum: with length 10, offset 8 and count 4
    // the test is 4 <= 2, which fails.
    return offset <= m_length && count <= m_length - offset;
}

void CPacketReader::CountFailure() const {
    for (const CPacketReader* reader = this; reader != nullptr; reader = reader->m_parent) {
        ++reader->m_failedReads;
    }
}

std::uint8_t CPacketReader::U8(std::size_t offset) const {
    if (!Fits(offset, 1)) {
        CountFailure();
        return 0;
    }
    return m_data[offset];
}

std::uint16_t CPacketReader::U16(std::size_t offset) const {
    if (!Fits(offset, 2)) {
        CountFailure();
        return 0;
    }
    return CByteReader(m_data + offset, 2).U16();
}

std::uint32_t CPacketReader::U32(std::size_t offset) const {
    if (!Fits(offset, 4)) {
        CountFailure();
        return 0;
    }
    return CByteReader(m_data + offset, 4).U32();
}

std::uint64_t CPacketReader::U64(std::size_t offset) const {
    std::uint64_t value = 0;
    if (!Fits(offset, 8) || !CByteReader(m_data + offset, 8).U64(value)) {
        CountFailure();
        return 0;
    }
    return value;
}

bool CPacketReader::Bytes(std::size_t offset, void* out, std::size_t count) const {
    if (!Fits(offset, count)) {
        std::memset(out, 0, count);
        CountFailure();
        return false;
    }
    // An empty reader's data pointer is null, which memcpy must not be given even for zero bytes.
    if (count > 0) {
        std::memcpy(out, m_data + offset, count);
    }
    return true;
}

const BYTE* CPacketReader::Pointer(std::size_t offset, std::size_t count) const {
    if (!Fits(offset, count)) {
        CountFailure();
        return nullptr;
    }
    return m_data + offset;
}

std::string_view CPacketReader::Text(std::size_t offset, std::size_t fieldSize) const {
    if (!Fits(offset, fieldSize)) {
        CountFailure();
        return {};
    }
    const char* start = reinterpret_cast<const char*>(m_data + offset);
    const void* zero = std::memchr(start, 0, fieldSize);
    // Without a zero the whole field is the text, so the view may lack a terminator and must not
    // be used as a C string.
    return {start, zero != nullptr ? static_cast<std::size_t>(static_cast<const char*>(zero) - start) : fieldSize};
}

std::string_view CPacketReader::RestText(std::size_t offset, std::size_t maxBytes) const {
    if (offset > m_length) {
        CountFailure();
        return {};
    }
    return CutOnWholeCharacter(Text(offset, m_length - offset), maxBytes);
}

std::size_t CPacketReader::EntryCount(std::size_t offset, std::size_t entrySize, std::size_t statedCount,
                                      std::size_t capacity) const {
    if (entrySize == 0 || offset >= m_length) {
        return 0;
    }
    return std::min({(m_length - offset) / entrySize, statedCount, capacity});
}

CPacketReader CPacketReader::Entry(std::size_t offset, std::size_t entrySize, std::size_t index) const {
    // Tests the product before it is formed: a huge index could wrap the offset back into the
    // packet and pass the check in Sub.
    if (entrySize != 0 && index > (kNoLimit - offset) / entrySize) {
        CountFailure();
        CPacketReader empty;
        empty.m_parent = this;
        return empty;
    }
    return Sub(offset + index * entrySize, entrySize);
}

CPacketReader CPacketReader::Sub(std::size_t offset, std::size_t size) const {
    CPacketReader sub;
    // Set before the check, so that an empty reader also passes its later misses upward.
    sub.m_parent = this;
    if (!Fits(offset, size)) {
        CountFailure();
        return sub;
    }
    sub.m_data = m_data + offset;
    sub.m_length = size;
    return sub;
}

CPacketEntries CPacketReader::Entries(std::size_t offset, std::size_t entrySize, std::size_t statedCount,
                                      std::size_t capacity) const {
    return CPacketEntries(this, offset, entrySize, EntryCount(offset, entrySize, statedCount, capacity));
}

std::string_view CutOnWholeCharacter(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) {
        return text;
    }
    std::size_t length = 0;
    while (length < maxBytes) {
        const auto byte = static_cast<BYTE>(text[length]);
        // A trail byte can have a lead byte's value, so the scan must start at the front. Three
        // double-byte characters cut to 5 bytes stop at 4.
        const std::size_t width = IsDBCSLeadByte(byte) != 0 && length + 1 < text.size() ? 2 : 1;
        if (length + width > maxBytes) {
            break;
        }
        length += width;
    }
    return text.substr(0, length);
}
