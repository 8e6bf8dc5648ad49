// The party and the messenger's friend list: the party list, members leaving, the leader,
// party chat, members' hit points and items, the friend list and friends' states.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnPartyList(CGameMode& mode, CPacketReader& packet, int version);         // 0xFB
void OnPartySetting(CGameMode& mode, CPacketReader& packet, int version);      // 0x105
void OnPartyLeaderChange(CGameMode& mode, CPacketReader& packet, int version); // 0x7FC
void OnPartyChat(CGameMode& mode, CPacketReader& packet, int version);         // 0x109
void OnPartyHp(CGameMode& mode, CPacketReader& packet, int version);           // 0x106
void OnPartyHpLong(CGameMode& mode, CPacketReader& packet, int version);       // 0x80E
void OnPartyItemObtained(CGameMode& mode, CPacketReader& packet, int version); // 0x2B8
void OnFriendList(CGameMode& mode, CPacketReader& packet, int version);        // 0x201
void OnFriendState(CGameMode& mode, CPacketReader& packet, int version);       // 0x206
