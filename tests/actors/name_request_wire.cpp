/*
 * Reads back, from the scripted server's side, the requests the client sent, so tests can compare
 * packet ids and asked ids. SetUp connects the program's own connection to the server under a test
 * clock; each read then flushes the send side and decodes the bytes that arrived. One reader
 * expects nothing but 6-byte requests, while the other walks mixed packets using the packet length
 * table.
 */
#include "actors/name_request_wire.h"

#include <ostream>

#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/packet_length_table.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "support/game_connection.h"

namespace actorstest {

namespace {

constexpr std::uint16_t kNameCardRequest = 0x368;
constexpr std::uint16_t kPlayerNameRequest = 0x369;

std::uint32_t ByteAt(const std::string& bytes, std::size_t at) {
    // Goes through an unsigned byte because char may be signed: 0xC0 would otherwise widen to
    // 0xFFFFFFC0 and spoil the values joined with OR.
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at]));
}

// Decodes little-endian, so the bytes 68 03 give 0x0368. Six bytes must be present from the offset
// on; both callers make sure of that.
WireRequest RequestAt(const std::string& bytes, std::size_t at) {
    WireRequest request;
    request.packetId = static_cast<std::uint16_t>(ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8);
    request.id =
        ByteAt(bytes, at + 2) | ByteAt(bytes, at + 3) << 8 | ByteAt(bytes, at + 4) << 16 | ByteAt(bytes, at + 5) << 24;
    return request;
}

// The length of the packet at `at` by the packet table; 0 when it cannot be framed.
std::size_t PacketLengthAt(const std::string& bytes, std::size_t at) {
    const std::size_t left = bytes.size() - at;
    if (left < 2) {
        return 0;
    }
    const int id = static_cast<int>(ByteAt(bytes, at) | ByteAt(bytes, at + 1) << 8);
    const auto [kind, length] = g_packetLengthTable.GetLengthInfo(id);
    std::size_t framed = 0;
    // Kind 1 has its length in the table; kind 0 carries it in the packet's third and fourth
    // bytes, so four bytes must be there.
    if (kind == 1) {
        framed = static_cast<std::size_t>(length);
    } else if (kind == 0 && left >= 4) {
        framed = ByteAt(bytes, at + 2) | ByteAt(bytes, at + 3) << 8;
    }
    // A length under 2 could stall the caller's loop, and one beyond the remaining bytes would run
    // past the end.
    return framed >= 2 && framed <= left ? framed : 0;
}

} // namespace

void PrintTo(const WireRequest& request, std::ostream* out) {
    *out << "{0x" << std::hex << request.packetId << std::dec << ", " << request.id << "}";
}

void NameRequestTest::SetUp() {
    platform::SetMillisecondClock([this] { return m_now; });
    CPacketIdKey::Destroy();
    ASSERT_TRUE(InitNetwork());
    m_server = std::make_unique<testsupport::ScriptedServer>();
    // Requests leave at once only once the handshake is done.
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
}

void NameRequestTest::TearDown() {
    DestroyConnection();
    m_server.reset();
    ShutdownNetwork();
    // The clock function captures this fixture, so it must not outlive it.
    platform::SetMillisecondClock(nullptr);
}

std::vector<WireRequest> NameRequestTest::Received() {
    GetConnection().FlushSend();
    const std::string bytes = m_server->ReceiveAvailable(10);
    std::vector<WireRequest> requests;
    // For example, 14 bytes come back as the single entry {0, 14}.
    if (bytes.size() % 6 != 0) {
        requests.push_back({0, static_cast<std::uint32_t>(bytes.size())});
        return requests;
    }
    for (std::size_t at = 0; at < bytes.size(); at += 6) {
        requests.push_back(RequestAt(bytes, at));
    }
    return requests;
}

std::vector<WireRequest> NameRequestTest::ReceivedNameRequests() {
    GetConnection().FlushSend();
    const std::string bytes = m_server->ReceiveAvailable(10);
    std::vector<WireRequest> requests;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const std::size_t length = PacketLengthAt(bytes, at);
        if (length == 0) {
            requests.push_back({0, static_cast<std::uint32_t>(bytes.size() - at)});
            break;
        }
        // Packets too short for a request become an empty one, whose id 0 matches neither
        // constant.
        const WireRequest packet = length >= 6 ? RequestAt(bytes, at) : WireRequest{};
        if (packet.packetId == kNameCardRequest || packet.packetId == kPlayerNameRequest) {
            requests.push_back(packet);
        }
        at += length;
    }
    return requests;
}

} // namespace actorstest
