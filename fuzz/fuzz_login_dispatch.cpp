// The login mode's packet dispatch on any byte stream from the server: the bytes wait in the
// connection's receive queue and each pass of the dispatch takes what it frames. No handler
// may read outside its packet, and the mode's tables stay within their bounds. The first
// byte chooses whether the character server's bare account id is awaited first.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "modes/login/login_mode.h"
#include "net/connection.h"
#include "net/tes_connection.h"
#include "packets/dispatch/packet_buffer.h"
#include "state/game_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::WriteInput("login.bin", data, 0); // the private folder and silent boxes
    if (size == 0) {
        return 0;
    }
    CLoginMode mode;
    CTesConnection& connection = GetConnection();
    connection.ResetQueues();
    g_awaitAccountGreeting = data[0] & 1;
    const std::size_t count = std::min<std::size_t>(size - 1, CConnection::kQueueSize);
    connection.Unreceive(static_cast<int>(count), data + 1);
    for (int pass = 0; pass < 64 && connection.GetReceiveQueue().GetSize() > 0; ++pass) {
        mode.DispatchPackets();
        if (mode.GetCharCount() > CLoginMode::kMaxChars || mode.GetServerCount() > CLoginMode::kMaxServers ||
            mode.GetCharPageCount() > CLoginMode::kMaxChars) {
            std::abort();
        }
    }
    fuzzsupport::Keep(mode.GetCharCount() + mode.GetServerCount());
    connection.ResetQueues();
    g_awaitAccountGreeting = 0;
    g_gameState.Reset();
    return 0;
}
