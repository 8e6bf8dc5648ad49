// What the login and game dispatches share: the one packet buffer and the flag that the
// next 4 bytes from the server are the bare account-id greeting.
#pragma once

#include <cstddef>

#include "platform/win32/win_types.h"

// Holds one packet at a time, copied whole (offset 0: the id). A 16-bit total length is
// at most 65,535 bytes. A game dispatch that runs inside a handler's modal box frames its
// packets in a buffer of its own, so the handler's packet stays here.
constexpr std::size_t kPacketBufferSize = 65536;
extern BYTE g_packetBuffer[kPacketBufferSize];

// Set when the character-server entry request goes out: the dispatch takes the 4-byte
// greeting (all or nothing) before it frames packets again.
extern int g_awaitAccountGreeting;

// Takes the greeting when it is awaited: true when the dispatch may go on framing
// packets in this call (no greeting was awaited), false otherwise (the greeting was
// taken, or not all of it has arrived).
bool TakeAccountGreeting();
