// Where the status-icon timer reads the player's status icons: the game state's status list,
// each entry's status id and its end time in client-clock ms (999999 or 0: no end).
#pragma once

#include <cstdint>

struct StatusIconTime {
    std::int32_t statusId;
    std::uint32_t endTime;
};

class CStatusIconList {
public:
    int Count() const;
    StatusIconTime At(int index) const;
};

// End times that mean "no end".
constexpr std::uint32_t kStatusEndless = 999999;
constexpr std::uint32_t kStatusNoEnd = 0;

const CStatusIconList& StatusIcons();
