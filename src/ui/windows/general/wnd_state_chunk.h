// Window-state chunks: the tagged records {u16 tag, u32 length, data} (little-endian,
// packed) in which windows describe their content for a replay snapshot. A window's list
// runs from its begin chunk (tag B, no data) through value chunks (tags B + 2 upwards,
// the raw bytes of one field each) to its end chunk (tag B + 1, no data).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/win_types.h"

struct SWndStateChunkHeader {
    WORD tag = 0;
    DWORD length = 0;

    static constexpr std::size_t kSize = 6;
    // Loads the header at `offset`; false when fewer than six bytes are left there.
    bool Read(const BYTE* bytes, std::size_t size, std::size_t offset);
};

// A chunk: tag, length and a copy of the data (none when the length is 0).
std::vector<BYTE> MakeWndStateChunk(WORD tag, const void* data, DWORD length);
std::vector<BYTE> MakeWndStateChunkFromVector(WORD tag, const std::vector<BYTE>& data);
void AppendWndStateChunk(std::vector<BYTE>& buffer, const std::vector<BYTE>& chunk);

// Walks a window's chunk list as UIM_RESTORESTATE hands it over. Every header and every
// length is checked against the bytes before anything is read; a chunk whose data runs
// past the end ends the walk there.
class CWndStateReader {
public:
    CWndStateReader(const BYTE* bytes, std::size_t size, WORD beginTag);

    // False when the list does not start with the begin chunk: the list is ignored.
    bool IsValid() const { return m_valid; }
    // The next value chunk and its data; false at the end chunk or when the bytes run out.
    bool Next(SWndStateChunkHeader& header, const BYTE*& data);
    // True once the end chunk was read: the window runs its finishing step.
    bool ReachedEnd() const { return m_reachedEnd; }

private:
    const BYTE* m_bytes;
    std::size_t m_size;
    WORD m_beginTag;
    std::size_t m_pos = SWndStateChunkHeader::kSize;
    bool m_valid = false;
    bool m_reachedEnd = false;
};

// Copies a value chunk into a field, never more bytes than the field holds: the chunk's
// bytes go into the low bytes of the field (little-endian), the rest keep their value.
void CopyWndStateChunk(const BYTE* data, DWORD length, std::int32_t& field);
void CopyWndStateChunk(const BYTE* data, DWORD length, std::int16_t& field);
// The text of a value chunk as a 260-byte buffer would hold it: at most 259 bytes, cut
// at the first zero byte.
std::string WndStateChunkText(const BYTE* data, DWORD length);
// The whole text of a value chunk, cut only at its first zero byte.
std::string WholeChunkText(const BYTE* data, DWORD length);
