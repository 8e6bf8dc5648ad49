// Skill lists and skill updates: the player's, the homunculus' and the mercenary's lists,
// each chosen by the packet's id (or, for the info update, by the skill id's range).
#include <algorithm>
#include <cstdint>
#include <list>

#include "foundation/lua_host.h"
#include "gamedata/skill_record.h"
#include "modes/game/game_mode.h"
#include "packets/skills/skill_packets.h"
#include "state/game_state.h"

namespace {

enum class EList { Player, Homun, Merc };

constexpr std::size_t kListEntrySize = 37;
constexpr int kPartnerSkill = 336;

EList ListOfPacket(WORD id) {
    switch (id) {
    case 0x235:
    case 0x239: return EList::Homun;
    case 0x29D:
    case 0x29E: return EList::Merc;
    default: return EList::Player;
    }
}

EList ListOfSkill(int skillId) {
    if (CGameState::IsHomunSkillId(skillId)) {
        return EList::Homun;
    }
    return CGameState::IsMercSkillId(skillId) ? EList::Merc : EList::Player;
}

bool IsListedSkillId(int skillId) {
    return (skillId >= 1 && skillId <= 5394) || (skillId >= 8000 && skillId <= 8060) ||
           (skillId >= 8200 && skillId <= 8241) || (skillId >= 8400 && skillId <= 8457);
}

// The player's list takes level, cost, range and upgrade flag of a listed skill through the
// game state's update (its kind stays, the tree's copy follows).
void Upsert(EList list, const SSkillRecord& record) {
    switch (list) {
    case EList::Player: g_gameState.UpdateSkill(record, false); break;
    case EList::Homun: g_gameState.SetHomunSkill(record, false); break;
    case EList::Merc: g_gameState.SetMercSkill(record, false); break;
    }
}

void RefreshList(EList list) {
    switch (list) {
    case EList::Player: g_gameState.RefreshSkillWnds(); break;
    case EList::Homun: g_gameState.RefreshSkillListAndShortCut(); break;
    case EList::Merc: g_gameState.RefreshSkillList2AndShortCut(); break;
    }
}

SSkillRecord CopyFromList(EList list, int skillId) {
    switch (list) {
    case EList::Homun: return g_gameState.GetHomunSkillRecord(skillId);
    case EList::Merc: return g_gameState.GetMercSkillRecord(skillId);
    default: return g_gameState.GetPlayerSkillRecord(skillId);
    }
}

// A record from the fields from `at`: id, kind, level, cost, range, then the upgrade flag
// at `flagAt`.
SSkillRecord ReadRecord(const CPacketReader& packet, std::size_t at, std::size_t flagAt) {
    SSkillRecord record;
    record.valid = 1;
    record.skillId = packet.U16(at);
    record.kind = static_cast<std::int32_t>(packet.U32(at + 2));
    record.level = packet.I16(at + 6);
    record.cost = packet.I16(at + 8);
    record.range = packet.I16(at + 10);
    record.upgradable = packet.U8(flagAt);
    record.name = record.GetIdName();
    return record;
}

} // namespace

void OnSkillList(CGameMode&, CPacketReader& packet, int) {
    const EList list = ListOfPacket(packet.Id());
    switch (list) {
    case EList::Player:
        g_gameState.m_playerSkills.clear();
        g_gameState.InitSkillTree();
        break;
    case EList::Homun: g_gameState.m_homunSkills.clear(); break;
    case EList::Merc: g_gameState.m_mercSkills.clear(); break;
    }
    // The rows stay when the scripts fail: after the first failed name the rest keep the
    // fall-back name without a box each.
    const CLuaHost::CallRun run(g_gameState.m_luaState);
    for (CPacketReader entry : packet.Entries(4, kListEntrySize)) {
        if (!IsListedSkillId(entry.U16(0))) {
            continue;
        }
        SSkillRecord record = ReadRecord(entry, 0, 36);
        g_gameState.ApplySkillLevelUpdate(record);
        Upsert(list, record);
    }
    RefreshList(list);
}

void OnSkillUpdate(CGameMode&, CPacketReader& packet, int) {
    const EList list = ListOfPacket(packet.Id());
    const int skillId = packet.U16(2);
    SSkillRecord record = CopyFromList(list, skillId);
    record.skillId = skillId;
    record.level = packet.I16(4);
    record.cost = packet.I16(6);
    record.range = packet.I16(8);
    record.upgradable = packet.U8(10);
    g_gameState.ApplySkillLevelUpdate(record);
    Upsert(list, record);
    RefreshList(list);
}

void OnSkillAdd(CGameMode&, CPacketReader& packet, int) {
    const SSkillRecord record = ReadRecord(packet, 2, 38);
    g_gameState.NoteSkillLevel(record.skillId, record.level);
    if (record.skillId == kPartnerSkill) {
        g_gameState.m_skill336Learned = 1;
    }
    Upsert(EList::Player, record);
    RefreshList(EList::Player);
}

void OnSkillInfoUpdate(CGameMode&, CPacketReader& packet, int) {
    const int skillId = packet.U16(2);
    SSkillRecord record = g_gameState.GetSkillRecord(skillId);
    record.skillId = skillId;
    record.kind = static_cast<std::int32_t>(packet.U32(4));
    record.level = packet.U16(8);
    record.cost = packet.U16(10);
    record.range = packet.U16(12);
    record.upgradable = packet.U8(14);
    g_gameState.NoteSkillLevel(skillId, record.level);
    switch (ListOfSkill(skillId)) {
    case EList::Player: g_gameState.AddSkill(record, true); break;
    case EList::Homun: g_gameState.SetHomunSkill(record, true); break;
    case EList::Merc: g_gameState.SetMercSkill(record, true); break;
    }
}
