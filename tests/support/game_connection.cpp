/*
 * Brings the client's connection to a state where it can send to a scripted server, which must
 * already be listening.
 */
#include "support/game_connection.h"

#include <string>

#include "net/tes_connection.h"
#include "platform/winsock/winsock.h"

namespace testsupport {

bool ConnectToScriptedServer(ScriptedServer& server) {
    if (!server.IsListening()) {
        return false;
    }
    SServerAddress address{};
    const std::string loopback = "127.0.0.1";
    loopback.copy(address.address, loopback.size());
    address.port = server.Port();
    CTesConnection& connection = GetConnection();
    if (!connection.Connect(address) || !server.Accept()) {
        return false;
    }
    // Polling drives the handshake; the 500-round limit makes a stalled one return false instead
    // of hanging the test.
    for (int i = 0; i < 500 && winsock::SelectWritable(connection.GetSocket()) != 1; ++i) {
        connection.Poll();
    }
    return winsock::SelectWritable(connection.GetSocket()) == 1;
}

} // namespace testsupport
