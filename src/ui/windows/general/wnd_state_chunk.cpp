/*
 * Builds and walks the tagged records that carry a window's fields. On the writing side, chunks
 * are made one at a time and appended to a single buffer. On the reading side, a CWndStateReader
 * checks the begin tag once, then Next hands out one value chunk per call, and the copy and text
 * helpers turn its bytes into fields. The reader neither copies nor owns the bytes, so the buffer
 * must outlive both the reader and the data pointers it returns.
 */
#include "ui/windows/general/wnd_state_chunk.h"

#include <algorithm>
#include <type_traits>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace {

constexpr std::size_t kTextBuffer = 260;

// Merges byte by byte, so a short chunk changes just the low bytes and a long one is cut at the
// field's size. With a field of 0x11223344 and the bytes AA BB, the result is 0x1122BBAA. Null
// data leaves the value as it was.
template <class T> void CopyLowBytes(const BYTE* data, DWORD length, T& field) {
    using Unsigned = std::make_unsigned_t<T>;
    // Working on the unsigned type keeps the shifts and masks clear of the sign bit.
    auto value = static_cast<Unsigned>(field);
    const std::size_t count = std::min<std::size_t>(length, sizeof(T));
    for (std::size_t i = 0; i < count && data != nullptr; ++i) {
        const Unsigned mask = static_cast<Unsigned>(0xFFu) << (8 * i);
        value = static_cast<Unsigned>((value & ~mask) | (static_cast<Unsigned>(data[i]) << (8 * i)));
    }
    field = static_cast<T>(value);
}

} // namespace

bool SWndStateChunkHeader::Read(const BYTE* bytes, std::size_t size, std::size_t offset) {
    // An offset beyond the size must be refused first, because size - offset is unsigned and would
    // wrap to a huge count.
    if (bytes == nullptr || offset > size) {
        return false;
    }
    CByteReader reader(bytes + offset, size - offset);
    std::uint16_t readTag = 0;
    std::uint32_t readLength = 0;
    if (!reader.U16(readTag) || !reader.U32(readLength)) {
        return false;
    }
    // The members are set after both reads succeed, so a failed read leaves the header's former
    // values in place.
    tag = readTag;
    length = readLength;
    return true;
}

std::vector<BYTE> MakeWndStateChunk(WORD tag, const void* data, DWORD length) {
    CByteWriter writer;
    writer.U16(tag);
    writer.U32(length);
    if (length != 0 && data != nullptr) {
        writer.Bytes(data, length);
    }
    std::vector<BYTE> chunk(writer.Data().begin(), writer.Data().end());
    // No data given for a length: the record still has the size its header states.
    chunk.resize(SWndStateChunkHeader::kSize + length, 0);
    return chunk;
}

std::vector<BYTE> MakeWndStateChunkFromVector(WORD tag, const std::vector<BYTE>& data) {
    // An empty vector gives a bare six-byte header, whatever pointer data() returns.
    return MakeWndStateChunk(tag, data.data(), static_cast<DWORD>(data.size()));
}

void AppendWndStateChunk(std::vector<BYTE>& buffer, const std::vector<BYTE>& chunk) {
    // The chunk must not be the buffer itself, as a vector may not insert a range of its own
    // elements.
    buffer.insert(buffer.end(), chunk.begin(), chunk.end());
}

CWndStateReader::CWndStateReader(const BYTE* bytes, std::size_t size, WORD beginTag)
    : m_bytes(bytes), m_size(size), m_beginTag(beginTag) {
    SWndStateChunkHeader first;
    // The begin chunk's length is not looked at: walking starts at byte 6, so that chunk must
    // carry no data.
    m_valid = first.Read(bytes, size, 0) && first.tag == beginTag;
}

bool CWndStateReader::Next(SWndStateChunkHeader& header, const BYTE*& data) {
    if (m_valid && !m_reachedEnd && m_pos < m_size) {
        if (!header.Read(m_bytes, m_size, m_pos)) {
            // Moving to the end makes later calls fail too, while ReachedEnd stays false, which
            // tells a broken list from a finished one.
            m_pos = m_size;
            return false;
        }
        m_pos += SWndStateChunkHeader::kSize;
        // With a begin tag of 100, tag 101 ends the walk. The header has been overwritten by then,
        // but data is untouched.
        if (header.tag == static_cast<WORD>(m_beginTag + 1)) {
            m_reachedEnd = true;
            return false;
        }
        // Comparing with the bytes left, rather than adding length to m_pos, avoids overflow on a
        // huge length. m_pos cannot exceed m_size here because the header was just read in full.
        if (header.length > m_size - m_pos) {
            m_pos = m_size;
            return false;
        }
        data = m_bytes + m_pos;
        m_pos += header.length;
        return true;
    }
    return false;
}

void CopyWndStateChunk(const BYTE* data, DWORD length, std::int32_t& field) { CopyLowBytes(data, length, field); }

void CopyWndStateChunk(const BYTE* data, DWORD length, std::int16_t& field) { CopyLowBytes(data, length, field); }

std::string WndStateChunkText(const BYTE* data, DWORD length) {
    if (data == nullptr) {
        return {};
    }
    // One byte is held back for the terminator of a 260-byte buffer, so 300 bytes without a zero
    // give 259 characters.
    const std::size_t count = std::min<std::size_t>(length, kTextBuffer - 1);
    const auto* end = std::find(data, data + count, BYTE{0});
    return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(end - data));
}

std::string WholeChunkText(const BYTE* data, DWORD length) {
    if (data == nullptr) {
        return {};
    }
    // The length is used as given, so it must not exceed the bytes behind data; a chunk from Next
    // meets this.
    const auto* end = std::find(data, data + length, BYTE{0});
    return std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(end - data));
}
