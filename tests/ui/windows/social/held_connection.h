// The client's one connection to a scripted server on the loopback, holding what the
// windows send so that a test can read the bytes back.
#pragma once

#include <cstddef>
#include <vector>

#include "net/connection.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "support/game_connection.h"
#include "support/scripted_server.h"

namespace socialtest {

class HeldConnection {
public:
    HeldConnection() {
        CPacketIdKey::Destroy();
        m_ok = InitNetwork() && testsupport::ConnectToScriptedServer(m_server);
        GetConnection().SetHoldSend(true);
        Take();
    }
    ~HeldConnection() {
        GetConnection().SetHoldSend(false);
        DestroyConnection();
        ShutdownNetwork();
    }
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;

    bool Connected() const { return m_ok; }
    // The bytes handed to the connection since the last call.
    std::vector<BYTE> Take() {
        const CPacketQueue& held = GetConnection().GetHeldQueue();
        std::vector<BYTE> all(static_cast<std::size_t>(held.GetSize()));
        held.Peek(held.GetSize(), all.data());
        std::vector<BYTE> fresh(all.begin() + static_cast<std::ptrdiff_t>(m_taken), all.end());
        m_taken = all.size();
        return fresh;
    }

private:
    testsupport::ScriptedServer m_server;
    bool m_ok = false;
    std::size_t m_taken = 0;
};

} // namespace socialtest
