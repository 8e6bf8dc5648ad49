// The answers to the player's own party, invitation and friend requests, one party
// member's data, and the short result notices of further social requests.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnPartyCreateResult(CGameMode& mode, CPacketReader& packet, int version); // 0xFA
void OnPartyInviteResult(CGameMode& mode, CPacketReader& packet, int version); // 0xFD, 0x2C5
void OnPartyMemberInfo(CGameMode& mode, CPacketReader& packet, int version);   // 0x104
void OnFriendAddResult(CGameMode& mode, CPacketReader& packet, int version);   // 0x209
void OnSocialResultCD(CGameMode& mode, CPacketReader& packet, int version);    // 0xCD
void OnSocialResult11E(CGameMode& mode, CPacketReader& packet, int version);   // 0x11E
void OnSocialResult12C(CGameMode& mode, CPacketReader& packet, int version);   // 0x12C
void OnSocialResult216(CGameMode& mode, CPacketReader& packet, int version);   // 0x216
