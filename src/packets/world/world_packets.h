// Handlers of the world packets: map entry and change, server time, the move to another
// map server, actor moves and vanish, ground items and ground skill objects.
#pragma once

#include <cstdint>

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

// Actor entries (actor_entry_packets.cpp): the layout version is the route's.
void OnActorEntryStand(CGameMode& mode, CPacketReader& packet, int version); // 0x78 ... 0x9FF
void OnActorEntrySpawn(CGameMode& mode, CPacketReader& packet, int version); // 0x79 ... 0x9FE
void OnActorEntryMove(CGameMode& mode, CPacketReader& packet, int version);  // 0x7B ... 0x9FD
void OnActorEntryNpc(CGameMode& mode, CPacketReader& packet, int version);   // 0x7C
// The marker and the entry effect flags of an actor in the world (actor_entry_effects.cpp).
void ApplyEntryEffectFlags(CGameMode& mode, int id, std::uint32_t effectState, int markerKind, std::uint32_t flags);

// Restricted-menu player characters, removal, the end of the player's walk and party
// member notices (pc_notice_packets.cpp).
struct SPacketArgs;
void OnRestrictedPcEntry(CGameMode& mode, const SPacketArgs& args);      // 0xA89, 0xB05
void OnActorRemove(CGameMode& mode, const SPacketArgs& args);            // 0xA8A
void OnPlayerPathEnd(CGameMode& mode, CPacketReader& packet, int);       // 0xAB8
void OnPartyMemberJobLevel(CGameMode& mode, CPacketReader& packet, int); // 0xABD
void OnPartyMemberAlive(CGameMode& mode, CPacketReader& packet, int);    // 0xAB2
void OnPartyMemberOld(CGameMode& mode, CPacketReader& packet, int);      // 0xA43

// Look and state changes (actor_look_packets.cpp).
void OnLookChange(CGameMode& mode, CPacketReader& packet, int version);    // 0xC3 (1), 0x1D7 (2)
void OnActorState(CGameMode& mode, CPacketReader& packet, int version);    // 0x119 (1), 0x229 (2)
void OnActorCellFix(CGameMode& mode, const SPacketArgs& args);             // 0x88, 0x8CD
void OnActorParam(CGameMode& mode, CPacketReader& packet, int version);    // 0x1AB
void OnChatRoomEntry(CGameMode& mode, CPacketReader& packet, int version); // 0xD7

// Actions (actor_action_packets.cpp).
void OnActorAction(CGameMode& mode, const SPacketArgs& args);                // 0x8A, 0x2E1, 0x8C8
void OnActorActionCell(CGameMode& mode, CPacketReader& packet, int version); // 0x8B
// The pet's chance to talk at the player's attack draws from this (null: the C run time's rand).
void SetActionRandomSource(int (*source)());

// Whether a new ground skill object of the kind may be made.
bool IsGroundSkillKindAccepted(int kind);

// The measured latency of the player's walk requests, written by the move answer while the
// latency display is on.
