/*
 * Fills a skill record from the skill-tree values and answers script questions by the stored skill
 * id. GetName passes over the record's own name field and asks by id, so the two can differ.
 */
#include "gamedata/skill_record.h"

#include "foundation/lua_host.h"
#include "gamedata/skill_queries.h"
#include "state/game_state.h"

SSkillRecord SSkillRecord::FromSkillTree(std::int32_t skillId, const std::string& name, std::int32_t treeCell,
                                         std::int32_t maxLevel, std::int32_t treeValue) {
    SSkillRecord record;
    record.valid = 1;
    record.skillId = skillId;
    record.name = name;
    record.treeCell = treeCell;
    record.maxLevel = maxLevel;
    record.treeValue = treeValue;
    return record;
}

void SSkillRecord::AddRequirement(std::int32_t requiredSkillId, std::int32_t requiredLevel) {
    requirements.push_back({requiredSkillId, requiredLevel});
}

std::string SSkillRecord::GetName() const { return QuerySkillName(skillId); }

std::string SSkillRecord::GetIdName() const { return QuerySkillIdName(skillId); }

std::int32_t SSkillRecord::QueryLevelUseSpAmount(std::int32_t useLevel) const {
    int amount = 0;
    CLuaHost* host = g_gameState.m_luaState;
    // The signature sends two numbers and takes one back into amount. A result of 0 can be a real
    // answer or a failed call.
    if (host == nullptr || !host->CallFunction("GetLevelUseSpAmount", "dd>d", skillId, useLevel, &amount)) {
        return 0;
    }
    return amount;
}
