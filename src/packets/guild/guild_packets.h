// The guild and clan packets: the guild's information and lists, what happens to the guild
// and its members, guild and clan chat, and the clan's information.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

// Guild information and lists.
void OnGuildInfo(CGameMode& mode, CPacketReader& packet, int version);           // 0x150
void OnGuildInfoOnline(CGameMode& mode, CPacketReader& packet, int version);     // 0x1B6
void OnGuildInfoResult(CGameMode& mode, CPacketReader& packet, int version);     // 0x1B8
void OnGuildSkillList(CGameMode& mode, CPacketReader& packet, int version);       // 0x162
void OnGuildEmblem(CGameMode& mode, CPacketReader& packet, int version);         // 0x152
void OnGuildMemberList(CGameMode& mode, CPacketReader& packet, int version);     // 0x154
void OnGuildMemberPosition(CGameMode& mode, CPacketReader& packet, int version); // 0x156
void OnGuildPositionList(CGameMode& mode, CPacketReader& packet, int version);   // 0x160
void OnGuildBanishList(CGameMode& mode, CPacketReader& packet, int version);     // 0x163
void OnGuildPositionNames(CGameMode& mode, CPacketReader& packet, int version);  // 0x166
void OnGuildMyInfo(CGameMode& mode, CPacketReader& packet, int version);         // 0x16C
void OnGuildMemberStatus(CGameMode& mode, CPacketReader& packet, int version);   // 0x16D
void OnGuildNotice(CGameMode& mode, CPacketReader& packet, int version);         // 0x16F
void OnGuildPositionChange(CGameMode& mode, CPacketReader& packet, int version); // 0x174
void OnGuildMemberAdd(CGameMode& mode, CPacketReader& packet, int version);      // 0x182
void OnGuildRelationRemove(CGameMode& mode, CPacketReader& packet, int version); // 0x184
void OnGuildRelationAdd(CGameMode& mode, CPacketReader& packet, int version);    // 0x185
void OnGuildRelationList(CGameMode& mode, CPacketReader& packet, int version);   // 0x14C
void OnGuildMemberStatus2(CGameMode& mode, CPacketReader& packet, int version);  // 0x1F2

// Guild notices, results and chat.
void OnGuildMemberLeft(CGameMode& mode, CPacketReader& packet, int version);     // 0x15A
void OnGuildMemberExpelled(CGameMode& mode, CPacketReader& packet, int version); // 0x15C
void OnGuildDissolveResult(CGameMode& mode, CPacketReader& packet, int version); // 0x15E
void OnGuildTextNotice(CGameMode& mode, CPacketReader& packet, int version);     // 0x15F
void OnGuildResult(CGameMode& mode, CPacketReader& packet, int version);         // 0x167, 0x169, 0x173, 0x181
void OnGuildInviteRequest(CGameMode& mode, CPacketReader& packet, int version);  // 0x16A
void OnGuildAllyRequest(CGameMode& mode, CPacketReader& packet, int version);    // 0x171
void OnGuildChat(CGameMode& mode, CPacketReader& packet, int version);           // 0x17F

// Clan notices.
void OnClanMemberCount(CGameMode& mode, CPacketReader& packet, int version); // 0x988
void OnClanLeave(CGameMode& mode, CPacketReader& packet, int version);       // 0x989
void OnClanInfo(CGameMode& mode, CPacketReader& packet, int version);        // 0x98A
void OnClanChat(CGameMode& mode, CPacketReader& packet, int version);        // 0x98E
