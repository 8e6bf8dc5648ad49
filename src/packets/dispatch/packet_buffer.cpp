/*
 * Holds the storage both dispatches share and keeps framing back while a greeting is due.
 */
#include "packets/dispatch/packet_buffer.h"

#include "net/tes_connection.h"

BYTE g_packetBuffer[kPacketBufferSize] = {};
int g_awaitAccountGreeting = 0;

namespace {

constexpr int kGreetingSize = 4;

} // namespace

bool TakeAccountGreeting() {
    if (g_awaitAccountGreeting == 0) {
        return true;
    }
    BYTE greeting[kGreetingSize] = {};
    if (GetConnection().Recv(greeting, kGreetingSize, true) == kGreetingSize) {
        // A short receive leaves the flag set, so the next call tries again.
        g_awaitAccountGreeting = 0;
    }
    return false;
}
