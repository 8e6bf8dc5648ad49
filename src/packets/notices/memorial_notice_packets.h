// Handlers of the memorial-dungeon notices (the waiting queue and the times of an
// instanced dungeon); their values live in the game state.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnMemorialQueue(CGameMode& mode, CPacketReader& packet, int version);         // 0x2CB
void OnMemorialQueuePosition(CGameMode& mode, CPacketReader& packet, int version); // 0x2CC
void OnMemorialInfo(CGameMode& mode, CPacketReader& packet, int version);          // 0x2CD
void OnMemorialState(CGameMode& mode, CPacketReader& packet, int version);         // 0x2CE
void OnMemorialClose(CGameMode& mode, CPacketReader& packet, int version);         // 0x2D5
