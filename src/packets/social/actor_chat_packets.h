// Chat of the actors around the player: another actor's line, the echo of the player's own
// line and a line with its own colour.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnActorChat(CGameMode& mode, CPacketReader& packet, int version);      // 0x8D
void OnPlayerChat(CGameMode& mode, CPacketReader& packet, int version);     // 0x8E
void OnActorColorChat(CGameMode& mode, CPacketReader& packet, int version); // 0x2C1
