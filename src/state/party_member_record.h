// One member of the player's party, or one friend.
#pragma once

#include <cstdint>
#include <string>

struct SPartyMemberRecord {
    std::int32_t firstValue = 0;
    std::int32_t accountId = 0;
    std::int32_t charId = 0;
    std::string name;
    std::string mapName;    // a world file name ("...rsw") for party members
    std::int32_t role = 0;  // 0: the party leader
    std::int32_t state = 0; // 0: online
    std::uint32_t colour = 0;
    std::int16_t values[2] = {};
    std::int32_t lastValue = 0;
};
