/*
 * Rewrites a precompiled Lua 5.1 chunk whose size_t is 4 bytes into one with an 8-byte size_t.
 * ConvertChunkToHostLayout checks the header, then ChunkWidener walks the input once, copying the
 * fields to the output and widening the string lengths. Its methods follow the order of the
 * chunk's layout and each continues where the last one stopped, so the calls can't be reordered. A
 * false from any step ends the conversion and leaves the caller's string unchanged.
 */
#include "foundation/lua_chunk.h"

#include <cstdint>
#include <cstring>

#include "platform/io/byte_reader.h"
#include "platform/io/byte_writer.h"

namespace {

// Four signature bytes and eight single-byte fields.
constexpr std::size_t kHeaderSize = 12;
constexpr int kMaxNesting = 200; // Lua's own limit on nested functions

// Header bytes of a Lua 5.1 chunk: signature, version, format, endianness, then the sizes
// of int, size_t, Instruction and lua_Number, and the integral-number flag.
enum HeaderByte { kVersion = 4, kFormat = 5, kEndian = 6, kIntSize = 7, kSizeTSize = 8, kInstrSize = 9, kNumSize = 10 };

class ChunkWidener {
public:
    ChunkWidener(const char* data, std::size_t size) : m_in(data, size) {}

    bool Run(std::string& out) {
        std::uint8_t header[kHeaderSize];
        if (!m_in.Bytes(header, sizeof(header))) {
            return false;
        }
        header[kSizeTSize] = static_cast<std::uint8_t>(sizeof(std::size_t));
        m_out.Bytes(header, sizeof(header));
        // Bytes after the main function are passed through as they are.
        if (!Function(0) || !Copy(m_in.Remaining())) {
            return false;
        }
        out.swap(m_out.Data());
        return true;
    }

private:
    bool Copy(std::size_t count) {
        // Checked before Current is used, so a cut-off chunk fails here and is not read past its
        // end.
        if (!m_in.Has(count)) {
            return false;
        }
        m_out.Bytes(m_in.Current(), count);
        return m_in.Skip(count);
    }

    bool Int(std::int32_t& value) {
        if (!m_in.I32(value)) {
            return false;
        }
        m_out.I32(value);
        return true;
    }

    // Refuses negative counts, which would become huge when cast to std::size_t.
    bool Count(std::int32_t& value) { return Int(value) && value >= 0; }

    // A string: its 4-byte length becomes a size_t, then the bytes (with their zero) follow.
    bool String() {
        std::uint32_t length = 0;
        if (!m_in.U32(length)) {
            return false;
        }
        // "abc" is stored with length 4, its zero included, so its 8 input bytes become 12. Length
        // 0 gives eight zero bytes and nothing after them.
        m_out.U64(length);
        return Copy(length);
    }

    bool Function(int depth) {
        // The main function has depth 0; the limit bounds the recursion that runs through
        // Constants.
        if (depth > kMaxNesting || !String()) {
            return false;
        }
        std::int32_t lines[2];
        if (!Int(lines[0]) || !Int(lines[1]) || !Copy(4)) { // nups, numparams, is_vararg, maxstacksize
            return false;
        }
        return Code() && Constants(depth) && Debug();
    }

    bool Code() {
        std::int32_t count = 0;
        return Count(count) && Copy(static_cast<std::size_t>(count) * 4);
    }

    bool Constants(int depth) {
        std::int32_t count = 0;
        if (!Count(count)) {
            return false;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            std::uint8_t type = 0;
            if (!m_in.U8(type)) {
                return false;
            }
            m_out.U8(type);
            // Nil has no payload, a boolean has 1 byte, a number 8, and a string its own length
            // and bytes. Another tag is refused, since the size of its payload would be unknown.
            bool ok = type == 0 ? true : type == 1 ? Copy(1) : type == 3 ? Copy(8) : type == 4 ? String() : false;
            if (!ok) {
                return false;
            }
        }
        std::int32_t functions = 0;
        if (!Count(functions)) {
            return false;
        }
        for (std::int32_t i = 0; i < functions; ++i) {
            if (!Function(depth + 1)) {
                return false;
            }
        }
        return true;
    }

    bool Debug() {
        std::int32_t lines = 0;
        if (!Count(lines) || !Copy(static_cast<std::size_t>(lines) * 4)) {
            return false;
        }
        std::int32_t locals = 0;
        if (!Count(locals)) {
            return false;
        }
        for (std::int32_t i = 0; i < locals; ++i) {
            if (!String() || !Copy(8)) { // name, start pc, end pc
                return false;
            }
        }
        std::int32_t upvalues = 0;
        if (!Count(upvalues)) {
            return false;
        }
        for (std::int32_t i = 0; i < upvalues; ++i) {
            if (!String()) {
                return false;
            }
        }
        return true;
    }

    CByteReader m_in;
    CByteWriter m_out;
};

} // namespace

bool ConvertChunkToHostLayout(const char* data, std::size_t size, std::string& out) {
    if (data == nullptr || size < kHeaderSize || std::memcmp(data, "\x1bLua", 4) != 0) {
        return false;
    }
    const auto* header = reinterpret_cast<const std::uint8_t*>(data);
    // A chunk that already has an 8-byte size_t gives false too, so false means not converted
    // rather than broken. The last header byte, the integral-number flag, is not tested but is
    // copied.
    bool convertible = header[kVersion] == 0x51 && header[kFormat] == 0 && header[kEndian] == 1 &&
                       header[kIntSize] == 4 && header[kSizeTSize] == 4 && header[kInstrSize] == 4 &&
                       header[kNumSize] == 8 && sizeof(std::size_t) == 8;
    if (!convertible) {
        return false;
    }
    return ChunkWidener(data, size).Run(out);
}
