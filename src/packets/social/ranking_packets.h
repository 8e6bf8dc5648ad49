// Ranking numbers above actors, party and group member marks on the mini-map, and small
// actor notices: a non-player character's new job, hit-point gauges, a name card with a
// title and the answer to a temporary non-player character request.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

void OnActorRanking(CGameMode& mode, CPacketReader& packet, int version);     // 0x19A
void OnMemberPosition(CGameMode& mode, CPacketReader& packet, int version);   // 0x107
void OnMemberPosition2(CGameMode& mode, CPacketReader& packet, int version);  // 0x1EB
void OnActorJobChange(CGameMode& mode, CPacketReader& packet, int version);   // 0x1B0
void OnActorHp(CGameMode& mode, CPacketReader& packet, int version);          // 0x977
void OnActorHpStep(CGameMode& mode, CPacketReader& packet, int version);      // 0xA36
void OnDynamicNpcResult(CGameMode& mode, CPacketReader& packet, int version); // 0xA17
void OnRankingIgnored(CGameMode& mode, CPacketReader& packet, int version);   // 0xA15: consumed
// 0xA30: actor id, name, party name, guild name, fourth text (each from its offset to the
// packet's end), title id.
void OnActorNameCardTitle(CGameMode& mode, const SPacketArgs& args);

// Whether ranking numbers are shown: the map's ranking flag or its ranking property.
bool IsRankingDisplayActive(CGameMode& mode);
