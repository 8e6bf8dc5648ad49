// Tasks that feed the homunculus and the pet automatically when the player has switched
// automatic feeding on and the companion is hungry.
#pragma once

#include "app/time_scheduler.h"

// What the feeding tasks read of the game state.
struct FeedingState {
    bool hasHomun = false;
    bool homunAutoFeed = false;
    int homunHunger = 0;
    int petId = -1; // -1: no pet
    bool petAutoFeed = false;
    int petHunger = 0;
};

// The game state's companions as the feeding tasks see them.
FeedingState GetFeedingState();

// Feeding happens below these hunger values.
constexpr int kHomunFeedHunger = 30;
constexpr int kPetFeedHunger = 25;

class CHomunSelfFeedingSchedule : public CSchedule {
public:
    using CSchedule::CSchedule;
    void Run(std::int64_t now) override;
};

class CPetAutoFeedingSchedule : public CSchedule {
public:
    using CSchedule::CSchedule;
    void Run(std::int64_t now) override;
};
