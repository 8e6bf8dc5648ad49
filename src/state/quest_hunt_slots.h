// The hunting slots of a quest entry as the quest-list notices fill them.
#pragma once

#include <cstdint>

struct SQuestHuntSlot {
    // The monster's name; empty when the quest names a kind of monster by its condition.
    // The field may lack its terminator.
    char monsterName[51] = {};
    std::uint32_t condFlags = 0;
    std::int16_t condMinLevel = 0;
    std::int16_t condMaxLevel = 0;
    std::int16_t count = 0;
    std::int16_t goal = 0;
    std::uint32_t monsterId = 0; // the hunted monster, which the count updates name
};

struct SQuestHuntEntry {
    std::int32_t questId = 0;
    SQuestHuntSlot slots[3];
};
