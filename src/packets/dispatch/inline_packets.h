// The small packets the dispatch handles itself, without a handler of a feature.
#pragma once

#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnWaitRelease(CGameMode& mode, CPacketReader& packet, int version);       // 0x93
void OnExchangeCancel(CGameMode& mode, CPacketReader& packet, int version);    // 0xF1
void OnSkillObjectVanish(CGameMode& mode, CPacketReader& packet, int version); // 0x120
void OnAttackRange(CGameMode& mode, CPacketReader& packet, int version);       // 0x13A
void OnGuildMenuRights(CGameMode& mode, CPacketReader& packet, int version);   // 0x14E
void OnNoEncryption(CGameMode& mode, CPacketReader& packet, int version);      // 0x1C7
void OnTeamScores(CGameMode& mode, CPacketReader& packet, int version);        // 0x2DE
void OnSkillDelete(CGameMode& mode, CPacketReader& packet, int version);       // 0x441
void OnMinimapMark(CGameMode& mode, CPacketReader& packet, int version);       // 0x83D
void OnOpenRefineWnd(CGameMode& mode, CPacketReader& packet, int version);     // 0xAA0
