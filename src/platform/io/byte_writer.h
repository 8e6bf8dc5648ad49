// Appends little-endian values to a growing byte string (writers of data files,
// packet builders and test fixtures).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CByteWriter {
public:
    const std::string& Data() const { return m_data; }
    std::string& Data() { return m_data; }
    std::size_t Size() const { return m_data.size(); }

    void Bytes(const void* data, std::size_t count) { m_data.append(static_cast<const char*>(data), count); }
    void Bytes(const std::string& data) { m_data += data; }
    void U8(std::uint8_t v) { Unsigned(v); }
    void U16(std::uint16_t v) { Unsigned(v); }
    void U32(std::uint32_t v) { Unsigned(v); }
    void U64(std::uint64_t v) { Unsigned(v); }
    void I16(std::int16_t v) { Unsigned(static_cast<std::uint16_t>(v)); }
    void I32(std::int32_t v) { Unsigned(static_cast<std::uint32_t>(v)); }

    // A fixed-size text field, cut or zero-padded to `count` bytes.
    void FixedString(const std::string& text, std::size_t count) {
        std::string field = text.substr(0, count);
        field.resize(count, '\0');
        m_data += field;
    }

    // Overwrites a 16- or 32-bit value written earlier (lengths known only at the end).
    void PatchU16(std::size_t pos, std::uint16_t v) { Patch(pos, v); }
    void PatchU32(std::size_t pos, std::uint32_t v) { Patch(pos, v); }

private:
    template <class T> void Unsigned(T v) {
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            m_data += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }

    template <class T> void Patch(std::size_t pos, T v) {
        for (std::size_t i = 0; i < sizeof(T) && pos + i < m_data.size(); ++i) {
            m_data[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    }

    std::string m_data;
};
