// The further skill lists, the use levels the player chose, the per-skill effect tables
// and the level-up marks of the skill windows.
#include <algorithm>

#include "state/game_state.h"

namespace {

// A player skill id is its own slot, so the table needs one slot more than the last id, and slot 0
// is never written.
constexpr int kPlayerTableSize = CGameState::kLastPlayerSkillId + 1;
constexpr int kHomunTableSize = 61;
constexpr int kMercTableSize = 258;
constexpr int kGuildTableSize = 20;

// A slot outside the table reads as 0, which also covers a table that has not been sized yet.
int At(const std::vector<std::int32_t>& table, int slot) {
    return slot >= 0 && static_cast<std::size_t>(slot) < table.size() ? table[slot] : 0;
}

void Put(std::vector<std::int32_t>& table, int slot, int value) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < table.size()) {
        table[slot] = value;
    }
}

} // namespace

void CGameState::SizeSkillUseLevelTables() {
    // Resizing to a size the table already has changes nothing, so this can run before each write
    // without losing stored levels.
    m_skillUseLevel.resize(kPlayerTableSize, 0);
    m_homunSkillUseLevel.resize(kHomunTableSize, 0);
    m_mercSkillUseLevel.resize(kMercTableSize, 0);
    m_guildSkillUseLevel.resize(kGuildTableSize, 0);
}

// Unlike GetStoredSkillUseLevel, this does not consult the mercenary table; an id that fits none
// of the three tests gives 0.
int CGameState::GetSkillUseLevel(int skillId) const {
    if (skillId >= 1 && skillId <= kLastPlayerSkillId) {
        return At(m_skillUseLevel, skillId);
    }
    if (IsHomunSkillId(skillId)) {
        return At(m_homunSkillUseLevel, skillId - kHomunSkillBase);
    }
    if (skillId > kGuildSkillBase) {
        return At(m_guildSkillUseLevel, skillId - kGuildSkillBase);
    }
    return 0;
}

int CGameState::GetHomunSkillUseLevel(int skillId) const {
    return skillId >= kHomunSkillBase ? At(m_homunSkillUseLevel, skillId - kHomunSkillBase) : 0;
}

int CGameState::GetMercSkillUseLevel(int skillId) const {
    return skillId >= kMercSkillBase ? At(m_mercSkillUseLevel, skillId - kMercSkillBase) : 0;
}

// Tests the bases from the highest down, so each branch can rely on the earlier ones having
// failed. SetSkillUseLevel picks the table in the same order, and the two must stay in step: id
// kGuildSkillBase + 3 is written to and read from guild slot 3.
int CGameState::GetStoredSkillUseLevel(int skillId) const {
    if (skillId >= kGuildSkillBase) {
        return At(m_guildSkillUseLevel, skillId - kGuildSkillBase);
    }
    if (skillId >= kMercSkillBase) {
        return GetMercSkillUseLevel(skillId);
    }
    if (skillId >= kHomunSkillBase) {
        return GetHomunSkillUseLevel(skillId);
    }
    return skillId >= 1 ? At(m_skillUseLevel, skillId) : 0;
}

void CGameState::SetSkillUseLevel(int skillId, int level) {
    // Must come first, because Put silently drops a write to a table that is still empty.
    SizeSkillUseLevelTables();
    if (skillId >= kGuildSkillBase) {
        Put(m_guildSkillUseLevel, skillId - kGuildSkillBase, level);
    } else if (skillId >= kMercSkillBase) {
        SetMercSkillUseLevel(skillId, level);
    } else if (skillId >= kHomunSkillBase) {
        SetHomunSkillUseLevel(skillId, level);
    } else if (skillId >= 1) {
        Put(m_skillUseLevel, skillId, level);
    }
}

bool CGameState::AddGrantedSkill(const SSkillRecord& record) {
    for (SSkillRecord& entry : m_itemSkillList) {
        if (entry.skillId == record.skillId) {
            // A repeated grant overwrites just these three fields; the rest of the entry stays as
            // first added.
            entry.level = record.level;
            entry.cost = record.cost;
            entry.upgradable = record.upgradable;
            return false;
        }
    }
    m_itemSkillList.push_back(record);
    return true;
}

int CGameState::GetSkillUserEffect(int skillId) const {
    return skillId >= 0 && static_cast<std::size_t>(skillId) < m_skillUserEffects.size() ? m_skillUserEffects[skillId]
                                                                                         : -1;
}

int CGameState::GetSkillHitEffect(int skillId) const {
    return skillId >= 0 && static_cast<std::size_t>(skillId) < m_skillHitEffects.size() ? m_skillHitEffects[skillId]
                                                                                        : -1;
}

// Compares the new level with the one still in the skill tree, so it has to run before the tree is
// updated. With 3 stored and 5 arriving, it records {3, 5} and sets the mark; once the tree
// already holds 5, nothing would be noted.
void CGameState::NoteSkillLevel(int skillId, int newLevel) {
    if (newLevel == 0) {
        return;
    }
    for (const auto& list : m_skillLists) {
        auto it = std::find_if(list.begin(), list.end(),
                               [skillId](const SSkillRecord& record) { return record.skillId == skillId; });
        if (it == list.end()) {
            continue;
        }
        if (it->level < newLevel) {
            m_skillLevelChanges[skillId] = {it->level, newLevel};
            m_skillLevelMarks[skillId] = 1;
        }
        return;
    }
}

void CGameState::ClearSkillLevelMarks() {
    m_skillLevelChanges.clear();
    m_skillLevelMarks.clear();
    m_skillLevelForget.clear();
}

void CGameState::ApplySkillLevelForget() {
    // Erasing an id that has no change or mark does nothing, so stale ids in this list do no harm.
    for (const int skillId : m_skillLevelForget) {
        m_skillLevelChanges.erase(skillId);
        m_skillLevelMarks.erase(skillId);
    }
    m_skillLevelForget.clear();
}

// Sets the marks again from the recorded changes, so a change whose mark was dropped shows as new
// until ClearSkillLevelMarks or ApplySkillLevelForget removes it.
void CGameState::RearmSkillLevelChanges() {
    for (const auto& change : m_skillLevelChanges) {
        m_skillLevelMarks[change.first] = 1;
    }
}
