// The hunting slots of a quest entry as the quest-list notices fill them.
#pragma once

#include <cstddef>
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
    std::uint32_t huntId = 0;    // the hunting id of the newer quest lists
};

struct SQuestHuntEntry {
    static constexpr int kSlotCount = 3;
    std::int32_t questId = 0;
    std::uint8_t active = 0;
    // The local time of the quest's server time; hour and minute 0 for the time 0.
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint8_t huntCount = 0; // used slots, 0 to 3
    SQuestHuntSlot slots[kSlotCount];
    // The record's last bytes, past every field: no packet fills them, and a replay snapshot
    // carries them so that the record comes back whole.
    static constexpr std::size_t kTailBytes = 11;
    std::uint8_t recordTail[kTailBytes] = {};
};
