/*
 * Compiles Lua source into a binary chunk and rewrites such a chunk with 4-byte sizes. The rewrite
 * reads the input front to back and appends to the output as it goes, since a chunk has no index
 * and each field is found only by passing the one before it.
 */
#include "lua_chunk_fixture.h"

#include <lua.hpp>

#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace testsupport {

namespace {

// lua_dump calls this once for each piece. Returning 0 lets it go on.
int Collect(lua_State*, const void* data, size_t size, void* out) {
    static_cast<std::string*>(out)->append(static_cast<const char*>(data), size);
    return 0;
}

// Walks a host-layout chunk and writes it again with 4-byte sizes.
class Narrower {
public:
    // The chunk is held by reference and must outlive this object.
    explicit Narrower(const std::string& in) : m_in(in) {}

    std::string Run() {
        std::string header = Take(12);
        // Byte 8 of a Lua 5.1 header holds the width of size_t.
        if (header[8] != 8) {
            throw std::runtime_error("expected a chunk with 8-byte sizes");
        }
        header[8] = 4;
        m_out = header;
        Proto();
        m_out += m_in.substr(m_pos);
        return m_out;
    }

private:
    std::string Take(std::size_t n) {
        if (m_pos + n > m_in.size()) {
            throw std::runtime_error("chunk cut short");
        }
        std::string part = m_in.substr(m_pos, n);
        m_pos += n;
        return part;
    }
    std::int32_t PassInt() {
        std::string raw = Take(4);
        m_out += raw;
        std::int32_t v = 0;
        std::memcpy(&v, raw.data(), 4);
        return v;
    }
    // The length includes the closing zero byte, so "hello" has length 6 and shrinks from 14 bytes
    // to 10. Length 0 means no string.
    void PassString() {
        std::string raw = Take(8);
        std::uint64_t n = 0;
        std::memcpy(&n, raw.data(), 8);
        std::uint32_t narrow = static_cast<std::uint32_t>(n);
        m_out.append(reinterpret_cast<const char*>(&narrow), 4);
        m_out += Take(n);
    }
    void Proto() {
        PassString();                                           // source
        m_out += Take(4 + 4 + 4);                               // line defined, last line, four bytes
        // PassInt runs first, so the count reaches m_out ahead of the 4-byte instructions it
        // counts.
        m_out += Take(4 * static_cast<std::size_t>(PassInt())); // code
        // Type 1 is a boolean, 3 a number and 4 a string. Nil is a type byte with nothing after
        // it.
        for (std::int32_t i = PassInt(); i > 0; --i) {
            std::string type = Take(1);
            m_out += type;
            if (type[0] == 1) {
                m_out += Take(1);
            } else if (type[0] == 3) {
                m_out += Take(8);
            } else if (type[0] == 4) {
                PassString();
            }
        }
        for (std::int32_t i = PassInt(); i > 0; --i) {
            Proto();
        }
        m_out += Take(4 * static_cast<std::size_t>(PassInt())); // line info
        // Each local variable has a name and two 4-byte code positions.
        for (std::int32_t i = PassInt(); i > 0; --i) {
            PassString();
            m_out += Take(8);
        }
        for (std::int32_t i = PassInt(); i > 0; --i) {
            PassString();
        }
    }

    const std::string& m_in;
    std::size_t m_pos = 0;
    std::string m_out;
};

} // namespace

std::string CompileLuaChunk(const std::string& source) {
    lua_State* state = luaL_newstate();
    std::string chunk;
    if (luaL_loadbuffer(state, source.data(), source.size(), "=fixture") == 0) {
        lua_dump(state, Collect, &chunk);
    }
    lua_close(state);
    return chunk;
}

std::string NarrowLuaChunkTo32Bit(const std::string& chunk) { return Narrower(chunk).Run(); }

} // namespace testsupport
