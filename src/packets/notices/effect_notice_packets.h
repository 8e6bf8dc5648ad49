// Handlers of the actor effect and recovery notices and of the actor, map and effect
// notices.
#pragma once

#include <cstdint>
#include <string_view>

#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_reader.h"

class CGameActor;
class CGameMode;

// Effects on one actor (actor_effect_packets.cpp).
void OnActorEffect(CGameMode& mode, CPacketReader& packet, int version);      // 0x1F3
void OnActorKindEffect(CGameMode& mode, CPacketReader& packet, int version);  // 0x19B
void OnActorValueEffect(CGameMode& mode, CPacketReader& packet, int version); // 0x284
void OnActorEffectFlags(CGameMode& mode, CPacketReader& packet, int version); // 0x28A
void OnActorSpheres(CGameMode& mode, CPacketReader& packet, int version);     // 0x1E1
void OnActorSpheresNew(CGameMode& mode, CPacketReader& packet, int version);  // 0x1D0
void OnActorCountEffect(CGameMode& mode, CPacketReader& packet, int version); // 0x8CF
void OnRecovery(CGameMode& mode, CPacketReader& packet, int version);         // 0x13D (0), 0xA27 (1)

// Actor, map and effect notices (actor_map_effect_packets.cpp).
void OnAttackRangeNotice(CGameMode& mode, CPacketReader& packet, int version);  // 0x139
void OnRevive(CGameMode& mode, CPacketReader& packet, int version);             // 0x148
void OnSkillObjectText(CGameMode& mode, CPacketReader& packet, int version);    // 0x191
void OnCellTypeChange(CGameMode& mode, CPacketReader& packet, int version);     // 0x192
void OnActorHold(CGameMode& mode, CPacketReader& packet, int version);          // 0x1D1
void OnActorEffect347(CGameMode& mode, CPacketReader& packet, int version);     // 0x1EA
void OnActorCounterEffect(CGameMode& mode, CPacketReader& packet, int version); // 0x440
void OnSkillAreaMark(CGameMode& mode, const SPacketArgs& args);                 // 0xA41
void OnActorCellNotice(CGameMode& mode, CPacketReader& packet, int version);    // 0x8D2
void OnMapMark(CGameMode& mode, CPacketReader& packet, int version);            // 0x144
void OnIllustration(CGameMode& mode, CPacketReader& packet, int version);       // 0x145 (16), 0x1B3 (64)
void OnPartnerName(CGameMode& mode, CPacketReader& packet, int version);        // 0x1E6
void OnPartyListWide(CGameMode& mode, CPacketReader& packet, int version);      // 0xAE5 (54), 0xA44 (50)
void OnPartyMemberAdd(CGameMode& mode, CPacketReader& packet, int version);     // 0xAE4
void OnActorValueChange(CGameMode& mode, CPacketReader& packet, int version);   // 0xB69

// A picture name the game mode may open: a plain file name (no path separator, no "..",
// no drive). False for any other name.
bool IsPlainPictureName(std::string_view name);
// The width or height of an area mark as the script gives it, kept inside the grid.
int ClampAreaSide(int side, int gridSide);
