// A skill cool-down in progress: the skill, when it ends and how long it lasts (client
// milliseconds).
#pragma once

#include <cstdint>

struct SSkillDelayInfo {
    std::int32_t skillId = 0;
    std::uint32_t endTime = 0;
    std::uint32_t duration = 0;
};
