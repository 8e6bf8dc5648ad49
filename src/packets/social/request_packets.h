// Requests from other players (party, trade, couple, adoption, friend, star place), the
// friend removal, party options and invitation setting, and the block-list answers.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnPartyInvite(CGameMode& mode, CPacketReader& packet, int version);        // 0xFE, 0x2C6
void OnTradeRequest(CGameMode& mode, CPacketReader& packet, int version);       // 0xE5, 0x1F4
void OnCoupleRequest(CGameMode& mode, CPacketReader& packet, int version);      // 0x1E2
void OnAdoptRequest(CGameMode& mode, CPacketReader& packet, int version);       // 0x1F6
void OnFriendRequest(CGameMode& mode, CPacketReader& packet, int version);      // 0x207
void OnStarPlaceRequest(CGameMode& mode, CPacketReader& packet, int version);   // 0x253
void OnFriendRemoved(CGameMode& mode, CPacketReader& packet, int version);      // 0x20A
void OnPartyOptions(CGameMode& mode, CPacketReader& packet, int version);       // 0x7D8
void OnPartyInviteSetting(CGameMode& mode, CPacketReader& packet, int version); // 0x2C9
void OnBlockResult(CGameMode& mode, CPacketReader& packet, int version);        // 0xD1
void OnBlockAllResult(CGameMode& mode, CPacketReader& packet, int version);     // 0xD2
void OnBlockList(CGameMode& mode, CPacketReader& packet, int version);          // 0xD4
