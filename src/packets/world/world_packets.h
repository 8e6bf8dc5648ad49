// Handlers of the world packets: map entry and change, server time, the move to another
// map server, actor moves and vanish, ground items and ground skill objects.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

// Map entry, map change and server time (map_entry_packets.cpp).
void OnEnterMapOk(CGameMode& mode, CPacketReader& packet, int version);      // 0x73, 0x2EB
void OnMapChange(CGameMode& mode, CPacketReader& packet, int version);       // 0x91
void OnServerTime(CGameMode& mode, CPacketReader& packet, int version);      // 0x7F
void OnChangeMapServer(CGameMode& mode, CPacketReader& packet, int version); // 0x92, 0xAC7

// Actor moves and vanish (actor_move_packets.cpp).
void OnActorMove(CGameMode& mode, CPacketReader& packet, int version);   // 0x86
void OnPlayerMove(CGameMode& mode, CPacketReader& packet, int version);  // 0x87
void OnActorVanish(CGameMode& mode, CPacketReader& packet, int version); // 0x80

// Ground items (ground_item_packets.cpp).
void OnGroundItemAppear(CGameMode& mode, CPacketReader& packet, int version); // 0x9D, 0x9E, 0x84B
void OnGroundItemVanish(CGameMode& mode, CPacketReader& packet, int version); // 0xA1

// Ground skill objects (ground_skill_packets.cpp).
void OnSkillObjectAppear(CGameMode& mode, CPacketReader& packet, int version); // 0x11F ... 0x9CA
void OnTrapReveal(CGameMode& mode, CPacketReader& packet, int version);        // 0x1AC

// Whether a new ground skill object of the kind may be made.
bool IsGroundSkillKindAccepted(int kind);

// The measured latency of the player's walk requests, written by the move answer while the
// latency display is on.
extern int g_latencyDisplayOn;
extern DWORD g_measuredLatency;
