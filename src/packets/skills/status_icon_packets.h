// Handlers of the status notices: each form hands its change to the game mode's status
// routine (the oldest form through the routine's own form for it).
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnStatusChange(CGameMode& mode, CPacketReader& packet, int version); // 0x43F, 0x983
void OnStatusOn(CGameMode& mode, CPacketReader& packet, int version);     // 0x8FF, 0x984
void OnStatusList(CGameMode& mode, CPacketReader& packet, int version);   // 0xA3B
void OnStatusIcon(CGameMode& mode, CPacketReader& packet, int version);   // 0x196
