// What the game's scripts say about a skill id, asked in the game state's script host,
// and three fixed sets of skill ids that aiming and the use effects consult. A failed
// script call has shown its own message box; the query then answers its fall-back.
#pragma once

#include <cstdint>
#include <string>

// The skill's identifier name ("GetSkillIdName"); "Zero Skill" when the scripts cannot say
// (the call fails, or answers nil or an empty text).
std::string QuerySkillIdName(std::int32_t skillId);
// The skill's display name ("GetSkillName"); "Unknown-Skill" when the scripts cannot say.
std::string QuerySkillName(std::int32_t skillId);
// True when the player may choose the level of a use ("IsLevelUseSkill"); false when the
// scripts cannot say.
bool QueryIsLevelUseSkill(std::int32_t skillId);

// Skills aimed at a friendly target: the target cursor picks players without Shift.
bool IsFriendlyTargetSkill(std::int32_t skillId);
// Skills whose target cursor picks players while Shift (or its option) is held.
bool IsShiftTargetSkill(std::int32_t skillId);
// False for the skills whose use effect is not shown on the user.
bool IsSkillEffectShownOnUse(std::int32_t skillId);
