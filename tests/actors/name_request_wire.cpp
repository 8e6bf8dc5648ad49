#include "actors/name_request_wire.h"

#include <ostream>

#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "support/game_connection.h"

namespace actorstest {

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
    platform::SetMillisecondClock(nullptr);
}

std::vector<WireRequest> NameRequestTest::Received() {
    GetConnection().FlushSend();
    const std::string bytes = m_server->ReceiveAvailable(10);
    std::vector<WireRequest> requests;
    if (bytes.size() % 6 != 0) {
        requests.push_back({0, static_cast<std::uint32_t>(bytes.size())});
        return requests;
    }
    const auto byte = [&bytes](std::size_t at) {
        return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at]));
    };
    for (std::size_t at = 0; at < bytes.size(); at += 6) {
        WireRequest request;
        request.packetId = static_cast<std::uint16_t>(byte(at) | byte(at + 1) << 8);
        request.id = byte(at + 2) | byte(at + 3) << 8 | byte(at + 4) << 16 | byte(at + 5) << 24;
        requests.push_back(request);
    }
    return requests;
}

} // namespace actorstest
