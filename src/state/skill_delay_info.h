// A skill cool-down in progress: the skill, when it ends and how long it lasts (client
// milliseconds), with the clock-wipe gauges over the short-cut and quick-slot bar slots
// that held the skill when it started.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/windows/hud/cooltime_gauge.h"

struct SSkillDelayInfo {
    std::int32_t skillId = 0;
    std::uint32_t endTime = 0;
    std::uint32_t duration = 0;
    std::vector<CCooltimeGauge> shortCutGauges = {};
    std::vector<CCooltimeGauge> quickSlotGauges = {};
};

// A bar slot that holds a skill, as the short-cut and quick-slot bars list them while they
// draw: the skill and the three placement values of a gauge over the slot.
struct SSkillSlotPlacement {
    std::int32_t skillId = 0;
    std::int32_t key = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
};
