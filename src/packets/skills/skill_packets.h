// Handlers of the skill notices: damage, ground skills, casting, the skill lists, the
// cool-downs and the target selection notices.
#pragma once

#include "packets/dispatch/game_packet_routes.h"
#include "packets/dispatch/packet_reader.h"

class CGameMode;

void OnSkillDamage(CGameMode& mode, CPacketReader& packet, int version);        // 0x114, 0x115, 0x1DE
void OnGroundSkill(CGameMode& mode, CPacketReader& packet, int version);        // 0x117
void OnSkillCasting(CGameMode& mode, CPacketReader& packet, int version);       // 0x13E (0), 0x7FB (1)
void OnSkillList(CGameMode& mode, CPacketReader& packet, int version);          // 0x10F, 0x235, 0x29D
void OnSkillUpdate(CGameMode& mode, CPacketReader& packet, int version);        // 0x10E, 0x239, 0x29E
void OnSkillAdd(CGameMode& mode, CPacketReader& packet, int version);           // 0x111
void OnSkillInfoUpdate(CGameMode& mode, CPacketReader& packet, int version);    // 0x7E1
void OnSkillDelay(CGameMode& mode, CPacketReader& packet, int version);         // 0x43D
void OnSkillDelayList(CGameMode& mode, CPacketReader& packet, int version);     // 0x43E, 0x985
void OnSkillCoolDown(CGameMode& mode, const SPacketArgs& args);                 // 0xA3A
void OnSpellList(CGameMode& mode, CPacketReader& packet, int version);          // 0x442
void OnTargetSelect(CGameMode& mode, CPacketReader& packet, int version);       // 0x19E, 0x1E4, 0x1F8, 0x8B4
void OnTargetSelectResult(CGameMode& mode, CPacketReader& packet, int version); // 0x1A0, 0x8B6
void OnSkillFailNotice(CGameMode& mode, CPacketReader& packet, int version);    // 0x110
