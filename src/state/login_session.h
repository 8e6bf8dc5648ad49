// What the login keeps for the rest of the run (the login mode itself is deleted when the
// game mode starts): the account server's answer, the chosen servers' addresses, the
// chosen character's slot and the second-password steps.
#pragma once

#include <cstdint>
#include <string>

#include "net/connection.h"

struct SLoginSession {
    std::string accountName;
    std::int32_t loginId1 = 0;
    std::int32_t loginId2 = 0;
    std::int32_t connectionIndex = 0;
    // The account-type choice of the login window (its combo box index).
    std::uint8_t accountType = 0;
    // The character server chosen from the list: its address record and its 32-bit address.
    SServerAddress charServer{};
    std::uint32_t charServerAddress = 0;
    // Where the map server answer sends the client.
    SServerAddress mapServer{};
    // The chosen character's slot.
    std::int32_t chosenSlot = 0;
    // Second password: asked for, a new one is being set, and the step of its dialogue.
    std::uint8_t secondPassword = 0;
    std::uint8_t newSecondPassword = 0;
    std::int32_t secondPasswordStep = 0;
    std::uint8_t tradeInProgress = 0;
};
