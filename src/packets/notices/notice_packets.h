// Handlers of the parameter notices and the small routines several notices share.
#pragma once

#include <cstdint>
#include <string>

#include "packets/dispatch/packet_reader.h"
#include "platform/win32/win_types.h"

class CGameMode;
class CGameActor;

// Character parameters and gained experience (parameter_packets.cpp).
void OnParamChange(CGameMode& mode, CPacketReader& packet, int version);     // 0xB0
void OnParamChangeLong(CGameMode& mode, CPacketReader& packet, int version); // 0xB1, 0xACB
void OnExpNotice(CGameMode& mode, CPacketReader& packet, int version);       // 0x7F6
// The chance of the pet's low-hit-point talk draws from this (null: the C run time's rand).
void SetParameterRandomSource(int (*source)());

// Shared notice operations (shared_notices.cpp).
void OnNpcHpBar(CGameMode& mode, CPacketReader& packet, int version); // 0xA0E
// A monster's line for an event: the actor says it and, unless chat is hidden, the chat
// window shows it.
void ShowMonsterTalk(CGameActor* actor, int jobIndex, int eventKind, int value, std::uint32_t extra);
// A player's name the server answered: the name dictionary, a waiting log-in notice and
// the chat windows that wait for it learn it.
void OnPlayerNameAnswer(CGameMode& mode, std::uint32_t id, const std::string& name);

struct SRankingStyle {
    const char* heading;
    DWORD lineColour;
    DWORD frameColour;
};
// The heading and colours of a ranking list; the long plain heading and colour 0 for a kind
// that has none.
const SRankingStyle& GetRankingStyle(int kind);

struct SPacketArgs;

// Windows the server opens (server_window_packets.cpp).
void OnNpcNumberInput(CGameMode& mode, CPacketReader& packet, int version);  // 0x142
void OnMonsterInfo(CGameMode& mode, CPacketReader& packet, int version);     // 0x18C
void OnNpcDialogClear(CGameMode& mode, CPacketReader& packet, int version);  // 0x8D6
void OnCartSelectList(CGameMode& mode, CPacketReader& packet, int version);  // 0x97F
void OnSpellList(CGameMode& mode, const SPacketArgs& args);                  // 0xAFB
void OnWindowOpenNotice(CGameMode& mode, const SPacketArgs& args);           // 0xAE2
void OnAttendanceResult(CGameMode& mode, const SPacketArgs& args);           // 0xAF0
void OnMergeItemList(CGameMode& mode, CPacketReader& packet, int version);   // 0x96D
void OnMergeItemResult(CGameMode& mode, CPacketReader& packet, int version); // 0x96F

// Map properties, newer equip results and small actor notices (map_property_packets.cpp).
void OnMapProperty(CGameMode& mode, CPacketReader& packet, int version);         // 0x99B
void OnBossInfo(CGameMode& mode, CPacketReader& packet, int version);            // 0x293
void OnEquipResultArgs(CGameMode& mode, const SPacketArgs& args);                // 0x999
void OnUnequipResultArgs(CGameMode& mode, const SPacketArgs& args);              // 0x99A
void OnActorProgress(CGameMode& mode, CPacketReader& packet, int version);       // 0x9D1
void OnActorSide(CGameMode& mode, CPacketReader& packet, int version);           // 0x2DD
void OnPartyMemberPosition(CGameMode& mode, CPacketReader& packet, int version); // 0x2DF
void OnPartyMemberHpShort(CGameMode& mode, CPacketReader& packet, int version);  // 0x2E0
void OnTimedMinimapMark(CGameMode& mode, CPacketReader& packet, int version);    // 0x9C1
void OnSpellListFixed(CGameMode& mode, CPacketReader& packet, int version);      // 0x1CD
void OnServerRequestNotice(CGameMode& mode, const SPacketArgs& args);            // 0xA38
// The request a server notice triggers: kind 0 asks with the account id (0x9AB) unless
// window 251 is registered; other kinds do nothing.
void RequestByServerNotice(CGameMode& mode, BYTE kind);
// NPC dialogs, books, music, sounds, billing and other notices (pk12a):
// npc_dialog_packets.cpp
void OnNpcSay(CGameMode& mode, CPacketReader& packet, int version);       // 0xB4
void OnNpcNext(CGameMode& mode, CPacketReader& packet, int version);      // 0xB5
void OnWarpList(CGameMode& mode, CPacketReader& packet, int version);     // 0x11C
void OnNpcTextInput(CGameMode& mode, CPacketReader& packet, int version); // 0x1D4
void OnBook(CGameMode& mode, CPacketReader& packet, int version);         // 0x294
void OnRestart(CGameMode& mode, CPacketReader& packet, int version);      // 0xB3
// sound_notice_packets.cpp
void OnPlayMusic(CGameMode& mode, CPacketReader& packet, int version);   // 0x7FE
void OnSoundEffect(CGameMode& mode, CPacketReader& packet, int version); // 0x1D3
// billing_notice_packets.cpp
void OnBillingInfo(CGameMode& mode, CPacketReader& packet, int version); // 0x1C1
// balloon_notice_packets.cpp
void OnTimeNotice(CGameMode& mode, CPacketReader& packet, int version);      // 0x27B
void OnStarPlaceNotice(CGameMode& mode, CPacketReader& packet, int version); // 0x20E
void OnNumberedNotice(CGameMode& mode, CPacketReader& packet, int version);  // 0x215
void OnFixedChatNotice(CGameMode& mode, CPacketReader& packet, int version); // 0x10D
void OnQuestHuntCounts(CGameMode& mode, CPacketReader& packet, int version); // 0x2B5, 0x9FA
void OnQuestNpcMark(CGameMode& mode, CPacketReader& packet, int version);    // 0x446
void OnScreenTimer(CGameMode& mode, CPacketReader& packet, int version);     // 0x1B1
void OnProgress(CGameMode& mode, CPacketReader& packet, int version);        // 0x2F0
void OnProgressCancel(CGameMode& mode, CPacketReader& packet, int version);  // 0x2F2
// Seconds from the server as milliseconds, held below 2^31.
int ClampedSecondsToMs(std::uint32_t seconds);
