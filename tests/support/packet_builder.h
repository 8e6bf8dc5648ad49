// Builds packets for tests on CByteWriter: fields in order or at offsets, fixed strings,
// entries, and a total length that is computed at the end or forced to a value.
//
//     auto bytes = testsupport::PacketBuilder(0x8D, true).U32(7).Text("hi").Build();
//     auto fixed = testsupport::PacketBuilder(0x13A).At(2).I16(5).Build();
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/io/byte_writer.h"
#include "platform/win32/win_types.h"

namespace testsupport {

class PacketBuilder {
public:
    // A variable packet gets a 16-bit total length at offset 2, filled in by Build.
    explicit PacketBuilder(WORD id, bool variable = false);
    // No header: one entry (or any byte block) built with the same calls.
    static PacketBuilder Entry() { return PacketBuilder(); }

    // Moves the write position; bytes skipped over are zeros, bytes written there replace
    // what was there.
    PacketBuilder& At(std::size_t offset);
    PacketBuilder& U8(std::uint8_t v);
    PacketBuilder& U16(std::uint16_t v);
    PacketBuilder& U32(std::uint32_t v);
    PacketBuilder& U64(std::uint64_t v);
    PacketBuilder& I16(std::int16_t v) { return U16(static_cast<std::uint16_t>(v)); }
    PacketBuilder& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    PacketBuilder& Bytes(const std::string& bytes);
    PacketBuilder& Bytes(const std::vector<BYTE>& bytes);
    PacketBuilder& Zeros(std::size_t count) { return Bytes(std::string(count, '\0')); }
    // A text field cut or zero-padded to `size` bytes.
    PacketBuilder& Fixed(const std::string& text, std::size_t size);
    // Text bytes without a terminator.
    PacketBuilder& Text(const std::string& text) { return Bytes(text); }
    // Pads with zeros up to `size` bytes (nothing when longer).
    PacketBuilder& PadTo(std::size_t size);
    // The length field takes this value instead of the real length.
    PacketBuilder& ForceLength(std::uint16_t length);

    std::size_t Size() const { return m_writer.Size(); }
    std::vector<BYTE> Build() const;

private:
    PacketBuilder() = default;
    void Put(const std::string& bytes);

    CByteWriter m_writer;
    std::size_t m_pos = 0;
    bool m_variable = false;
    std::optional<std::uint16_t> m_forcedLength;
};

} // namespace testsupport
