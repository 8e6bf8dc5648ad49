// The replay record 0x8AE: a user-interface action written while a replay was recorded
// (sub-id 900 to 914 at offset 2, the record's length at 4), repeated on the windows and
// the game mode when the record comes back during playback. It has no entry for packets
// from the network.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

// Routes a record on its sub-id; a sub-id outside 900 to 914, and a record shorter than
// its sub-id's layout, are ignored.
void OnReplayUiEvent(CGameMode& mode, CPacketReader& record, int version);
