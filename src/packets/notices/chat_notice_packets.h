// Handlers of the broadcasts, the coloured and message-table notices, the map and small
// actor notices, and the chat, balloon and screen notices.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

// Broadcasts, coloured notices and the disconnect notice (broadcast_packets.cpp).
void OnBroadcast(CGameMode& mode, CPacketReader& packet, int version);             // 0x9A
void OnStyledBroadcast(CGameMode& mode, CPacketReader& packet, int version);       // 0x1C3
void OnItemObtainedBroadcast(CGameMode& mode, CPacketReader& packet, int version); // 0x7FD
void OnColouredNotice(CGameMode& mode, CPacketReader& packet, int version);        // 0xADB
void OnColouredNoticeKind(CGameMode& mode, CPacketReader& packet, int version);    // 0x81F
void OnActorColouredChat(CGameMode& mode, CPacketReader& packet, int version);     // 0x2DC
void OnStatusReport(CGameMode& mode, CPacketReader& packet, int version);          // 0x214
void OnBanNotice(CGameMode& mode, CPacketReader& packet, int version);             // 0x81

// Message-table lines and short notices (message_notice_packets.cpp).
void OnMsg(CGameMode& mode, CPacketReader& packet, int version);             // 0x291
void OnMsgColour(CGameMode& mode, CPacketReader& packet, int version);       // 0x9CD
void OnSkillMsg(CGameMode& mode, CPacketReader& packet, int version);        // 0x7E6
void OnMsgValue(CGameMode& mode, CPacketReader& packet, int version);        // 0x7E2
void OnFormatMsg(CGameMode& mode, CPacketReader& packet, int version);       // 0x2C2
void OnItemNotice(CGameMode& mode, CPacketReader& packet, int version);      // 0x10A
void OnValueNotice(CGameMode& mode, CPacketReader& packet, int version);     // 0x10B
void OnNamedNotice(CGameMode& mode, CPacketReader& packet, int version);     // 0x205
void OnPlayerNotice(CGameMode& mode, CPacketReader& packet, int version);    // 0x7DD
void OnItemListNotice(CGameMode& mode, CPacketReader& packet, int version);  // 0x8B1
void OnHuntingList(CGameMode& mode, CPacketReader& packet, int version);     // 0x27A
void OnBillingTime(CGameMode& mode, CPacketReader& packet, int version);     // 0x1C2
void OnQuestHuntUpdate(CGameMode& mode, CPacketReader& packet, int version); // 0x8FE
void OnQuestRemove(CGameMode& mode, CPacketReader& packet, int version);     // 0x2B4

// Map kinds and small actor notices (map_actor_notice_packets.cpp).
void OnMapType(CGameMode& mode, CPacketReader& packet, int version);          // 0x1D6
void OnMapKind(CGameMode& mode, CPacketReader& packet, int version);          // 0x199
void OnActorEffect68(CGameMode& mode, CPacketReader& packet, int version);    // 0x10C
void OnPartyMemberMap(CGameMode& mode, CPacketReader& packet, int version);   // 0x1EC
void OnActorGuildEmblem(CGameMode& mode, CPacketReader& packet, int version); // 0x1B4
void OnActorDirection(CGameMode& mode, CPacketReader& packet, int version);   // 0x9C
void OnActorMotionTime(CGameMode& mode, CPacketReader& packet, int version);  // 0x1D2
void OnActorPosition(CGameMode& mode, CPacketReader& packet, int version);    // 0x1FF
void OnBalloonStyle(CGameMode& mode, CPacketReader& packet, int version);     // 0x2EF
void OnCastCancel(CGameMode& mode, CPacketReader& packet, int version);       // 0x1B9
void OnEmotion(CGameMode& mode, CPacketReader& packet, int version);          // 0xC0
void OnDevotion(CGameMode& mode, CPacketReader& packet, int version);         // 0x1CF

// Chat, balloon and screen notices (screen_notice_packets.cpp).
void OnMsgText(CGameMode& mode, const SPacketArgs& args);                    // 0xA6F: id, colour, text
void OnExpNotice64(CGameMode& mode, CPacketReader& packet, int version);     // 0xACC
void OnBonusRates(CGameMode& mode, CPacketReader& packet, int version);      // 0x8CB, 0x97B
void OnSpeech(CGameMode& mode, CPacketReader& packet, int version);          // 0x8B3
void OnNavigateTo(CGameMode& mode, CPacketReader& packet, int version);      // 0x8E2
void OnMailboxNotice(CGameMode& mode, CPacketReader& packet, int version);   // 0x9E7
void OnOverweightLimit(CGameMode& mode, CPacketReader& packet, int version); // 0xADE
void OnEcho(CGameMode& mode, const SPacketArgs& args);                       // 0xA29: value
void OnQuietNotice(CGameMode& mode, CPacketReader& packet, int version);     // 0x96B
void OnQuietNoticeArgs(CGameMode& mode, const SPacketArgs& args);            // 0xB9A
