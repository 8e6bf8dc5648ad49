/*
 * Lays out packet bytes in a growing string, numbers low byte first. The field calls go through
 * Put, which writes at the current position and moves it on, so they chain in order until At
 * changes the place. The length of a variable packet is entered last, by Build.
 */
#include "support/packet_builder.h"

namespace testsupport {

namespace {

template <class T> std::string LittleEndian(T v) {
    std::string out;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
    }
    return out;
}

} // namespace

PacketBuilder::PacketBuilder(WORD id, bool variable) : m_variable(variable) {
    U16(id);
    if (variable) {
        // Holds the place of the length, so the first field lands at offset 4.
        U16(0);
    }
}

PacketBuilder& PacketBuilder::At(std::size_t offset) {
    m_pos = offset;
    return *this;
}

void PacketBuilder::Put(const std::string& bytes) {
    std::string& data = m_writer.Data();
    // Growing comes first because replace throws when its position is past the end. Two bytes put
    // at offset 10 of a 4-byte packet make it 12 long, with zeros at 4 to 9.
    if (data.size() < m_pos + bytes.size()) {
        data.resize(m_pos + bytes.size(), '\0');
    }
    data.replace(m_pos, bytes.size(), bytes);
    m_pos += bytes.size();
}

PacketBuilder& PacketBuilder::U8(std::uint8_t v) {
    Put(LittleEndian(v));
    return *this;
}
PacketBuilder& PacketBuilder::U16(std::uint16_t v) {
    Put(LittleEndian(v));
    return *this;
}
PacketBuilder& PacketBuilder::U32(std::uint32_t v) {
    Put(LittleEndian(v));
    return *this;
}
PacketBuilder& PacketBuilder::U64(std::uint64_t v) {
    Put(LittleEndian(v));
    return *this;
}
PacketBuilder& PacketBuilder::Bytes(const std::string& bytes) {
    Put(bytes);
    return *this;
}
PacketBuilder& PacketBuilder::Bytes(const std::vector<BYTE>& bytes) {
    Put(std::string(bytes.begin(), bytes.end()));
    return *this;
}

PacketBuilder& PacketBuilder::Fixed(const std::string& text, std::size_t size) {
    std::string field = text.substr(0, size);
    field.resize(size, '\0');
    Put(field);
    return *this;
}

PacketBuilder& PacketBuilder::PadTo(std::size_t size) {
    // The write position does not move, so a following field goes over the padding unless At is
    // called.
    if (m_writer.Size() < size) {
        m_writer.Data().resize(size, '\0');
    }
    return *this;
}

PacketBuilder& PacketBuilder::ForceLength(std::uint16_t length) {
    m_forcedLength = length;
    return *this;
}

std::vector<BYTE> PacketBuilder::Build() const {
    CByteWriter out = m_writer;
    if (m_variable) {
        // The length counts the header too, and a forced one has no effect on a fixed packet.
        out.PatchU16(2, m_forcedLength.value_or(static_cast<std::uint16_t>(out.Size())));
    }
    return std::vector<BYTE>(out.Data().begin(), out.Data().end());
}

} // namespace testsupport
