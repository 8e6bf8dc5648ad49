// Mail, achievements, titles and the quest list with its notices.
#pragma once

#include "packets/dispatch/game_packet_routes.h"

class CGameMode;

// Mail.
void OnMailList(CGameMode& mode, CPacketReader& packet, int version);             // 0x9F0, 0xA7D
void OnMailListTyped(CGameMode& mode, CPacketReader& packet, int version);        // 0xAC2
void OnMailContents(CGameMode& mode, CPacketReader& packet, int version);         // 0x9EB
void OnMailTakeAmountResult(CGameMode& mode, CPacketReader& packet, int version); // 0x9F2
void OnMailTakeItemsResult(CGameMode& mode, CPacketReader& packet, int version);  // 0x9F4
void OnMailDeleted(CGameMode& mode, CPacketReader& packet, int version);          // 0x9F6
void OnMailSendResult(CGameMode& mode, CPacketReader& packet, int version);       // 0x9ED
void OnMailAttachResult(CGameMode& mode, CPacketReader& packet, int version);     // 0xA05
void OnMailDetachResult(CGameMode& mode, CPacketReader& packet, int version);     // 0xA07
void OnMailComposeOpen(CGameMode& mode, CPacketReader& packet, int version);      // 0xA12
void OnMailRecipientInfo(CGameMode& mode, const SPacketArgs& args);               // 0xA51: id, job, level, name
void OnMailNoAction(CGameMode& mode, const SPacketArgs& args);                    // 0xAC3

// Achievements and titles.
void OnAchievementList(CGameMode& mode, const SPacketArgs& args);         // 0xA23: count, summary, records
void OnAchievementUpdate(CGameMode& mode, const SPacketArgs& args);       // 0xA24: summary, one record
void OnAchievementRewardResult(CGameMode& mode, const SPacketArgs& args); // 0xA26: result, achievement id
void OnTitleChangeResult(CGameMode& mode, const SPacketArgs& args);       // 0xA2F: result, title id

// The quest list and its notices. The lists' version: 1 the older hunting entries, 2 the newer.
void OnQuestList(CGameMode& mode, CPacketReader& packet, int version);     // 0x97A, 0x9F8
void OnQuestAdd(CGameMode& mode, CPacketReader& packet, int version);      // 0x2B3, 0x9F9
void OnQuestStates(CGameMode& mode, CPacketReader& packet, int version);   // 0x2B1
void OnQuestProgress(CGameMode& mode, CPacketReader& packet, int version); // 0x2B2
void OnQuestActive(CGameMode& mode, CPacketReader& packet, int version);   // 0x2B7
