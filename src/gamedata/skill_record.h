// The client's record of one skill: what the server reports of it (level, cost, range),
// its name, its place in the skill-tree window and the skills it requires. The game state
// keeps lists of them; lookups hand out copies, and a default record (valid 0, name
// "Unknown-Skill") when they find nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SSkillRequirement {
    std::int32_t skillId = 0;
    std::int32_t level = 0;

    bool operator==(const SSkillRequirement&) const = default;
};

struct SSkillRecord {
    static constexpr const char* kUnknownName = "Unknown-Skill";

    std::int32_t valid = 0; // 1: a known skill; 0: a default record
    std::int32_t skillId = 0;
    std::int32_t kind = 0; // 0: no use cost to show
    std::int32_t level = 0;
    std::int32_t cost = 0; // cost of one use at the current level
    std::int32_t upgradable = 0;
    std::int32_t range = 0;
    std::string name = kUnknownName; // the record's own copy
    std::int32_t treeCell = 0;       // the skill-tree window finds the skill by it
    std::int32_t maxLevel = 0;
    std::int32_t treeValue = 0;
    std::vector<SSkillRequirement> requirements; // in the order added

    // The record the skill-tree script adds (c_AddSkillList, which has checked the name,
    // the cell and the maximum level): valid, with level, cost, upgradable and range 0.
    static SSkillRecord FromSkillTree(std::int32_t skillId, const std::string& name, std::int32_t treeCell,
                                      std::int32_t maxLevel, std::int32_t treeValue);
    // c_AddNeedSkillList: one more required skill.
    void AddRequirement(std::int32_t requiredSkillId, std::int32_t requiredLevel);

    // The scripts' display name and identifier name of the record's skill id.
    std::string GetName() const;
    std::string GetIdName() const;
    // The cost of one use at `useLevel` from the scripts; 0 when the scripts cannot say.
    std::int32_t QueryLevelUseSpAmount(std::int32_t useLevel) const;

    bool operator==(const SSkillRecord&) const = default;
};
