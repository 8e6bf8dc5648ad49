// The connection-progress table: a pair of values per step of the way into the game,
// shared by the login mode and the game mode. Entry 11 is set when the map server accepts
// the character with its extended answer and cleared by the next map entry.
#pragma once

#include <cstdint>

struct SConnectionProgress {
    std::int32_t state = 0;
    std::int32_t value = 0;
};

constexpr int kConnectionProgressEntries = 16;
constexpr int kMapAcceptedProgress = 11;

extern SConnectionProgress g_connectionProgress[kConnectionProgressEntries];
