// Reads little-endian values from a byte range, refusing to read past its end.
// Every read returns false (and leaves the output untouched) once the data runs out;
// Ok() then stays false, so a decoder can read a whole record and check once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class CByteReader {
public:
    CByteReader() = default;
    CByteReader(const void* data, std::size_t size) : m_data(static_cast<const std::uint8_t*>(data)), m_size(size) {}

    std::size_t Size() const { return m_size; }
    std::size_t Position() const { return m_pos; }
    std::size_t Remaining() const { return m_size - m_pos; }
    bool Ok() const { return m_ok; }
    const std::uint8_t* Current() const { return m_data + m_pos; }

    // Moves to an absolute position; false (and not Ok) when past the end.
    bool Seek(std::size_t pos) {
        if (pos > m_size) {
            m_ok = false;
            return false;
        }
        m_pos = pos;
        return true;
    }

    bool Skip(std::size_t count) {
        if (!Has(count)) {
            return false;
        }
        m_pos += count;
        return true;
    }

    // True when `count` more bytes are present; marks the reader failed otherwise.
    bool Has(std::size_t count) {
        if (!m_ok || count > m_size - m_pos) {
            m_ok = false;
            return false;
        }
        return true;
    }

    bool Bytes(void* out, std::size_t count) {
        if (!Has(count)) {
            return false;
        }
        if (count > 0) {
            std::memcpy(out, m_data + m_pos, count);
        }
        m_pos += count;
        return true;
    }

    bool U8(std::uint8_t& out) { return Unsigned(out); }
    bool U16(std::uint16_t& out) { return Unsigned(out); }
    bool U32(std::uint32_t& out) { return Unsigned(out); }
    bool U64(std::uint64_t& out) { return Unsigned(out); }

    bool I8(std::int8_t& out) { return Signed<std::uint8_t>(out); }
    bool I16(std::int16_t& out) { return Signed<std::uint16_t>(out); }
    bool I32(std::int32_t& out) { return Signed<std::uint32_t>(out); }

    bool F32(float& out) {
        std::uint32_t bits = 0;
        if (!U32(bits)) {
            return false;
        }
        std::memcpy(&out, &bits, sizeof(out));
        return true;
    }

    // A fixed-size text field: `count` bytes, cut at the first zero byte.
    bool FixedString(std::string& out, std::size_t count) {
        if (!Has(count)) {
            return false;
        }
        const char* start = reinterpret_cast<const char*>(m_data + m_pos);
        const void* zero = std::memchr(start, 0, count);
        out.assign(start, zero ? static_cast<const char*>(zero) - start : count);
        m_pos += count;
        return true;
    }

    // Value-returning forms: 0 once the data has run out (check Ok()).
    std::uint8_t U8() {
        std::uint8_t v = 0;
        U8(v);
        return v;
    }
    std::uint16_t U16() {
        std::uint16_t v = 0;
        U16(v);
        return v;
    }
    std::uint32_t U32() {
        std::uint32_t v = 0;
        U32(v);
        return v;
    }
    std::int16_t I16() {
        std::int16_t v = 0;
        I16(v);
        return v;
    }
    std::int32_t I32() {
        std::int32_t v = 0;
        I32(v);
        return v;
    }
    float F32() {
        float v = 0;
        F32(v);
        return v;
    }

private:
    template <class T> bool Unsigned(T& out) {
        if (!Has(sizeof(T))) {
            return false;
        }
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value = static_cast<T>(value | (static_cast<T>(m_data[m_pos + i]) << (8 * i)));
        }
        m_pos += sizeof(T);
        out = value;
        return true;
    }

    template <class U, class S> bool Signed(S& out) {
        U value = 0;
        if (!Unsigned(value)) {
            return false;
        }
        out = static_cast<S>(value);
        return true;
    }

    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_pos = 0;
    bool m_ok = true;
};
