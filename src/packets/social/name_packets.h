// Actor name cards, the names of players known by id, and the ranking lists and points.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnActorName(CGameMode& mode, CPacketReader& packet, int version);          // 0x95
void OnActorNameCard(CGameMode& mode, CPacketReader& packet, int version);      // 0x195
void OnActorNameAndNumber(CGameMode& mode, CPacketReader& packet, int version); // 0xADF
void OnPlayerName(CGameMode& mode, CPacketReader& packet, int version);         // 0x194
void OnPlayerNameResult(CGameMode& mode, CPacketReader& packet, int version);   // 0xAF7
void OnListedIdName(CGameMode& mode, CPacketReader& packet, int version);       // 0x1E0
void OnRankingList(CGameMode& mode, CPacketReader& packet, int version);        // 0x97D
void OnRankingPoints(CGameMode& mode, CPacketReader& packet, int version);      // 0x97E
