// Received whispers and the answers to the player's own.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

void OnWhisper(CGameMode& mode, CPacketReader& packet, int version);       // 0x97
void OnWhisperWithId(CGameMode& mode, CPacketReader& packet, int version); // 0x9DE
void OnWhisperResultPacket(CGameMode& mode, const SPacketArgs& args);      // 0x9DF: result, partner id
