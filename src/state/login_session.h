// What the login keeps for the rest of the run (the login mode itself is deleted when the
// game mode starts): the account server's answer, the chosen servers' addresses, the
// chosen character's slot and the second-password steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net/connection.h"
#include "platform/win32/win_types.h"

struct SBlockedChar {
    std::int32_t charId = 0;
    std::string text;
};

struct SLoginSession {
    std::int32_t loginId1 = 0;
    std::int32_t loginId2 = 0;
    // The account-type choice of the login window (its combo box index).
    std::uint8_t accountType = 0;
    // The character server chosen from the list: its address record.
    SServerAddress charServer{};
    // Where the map server answer sends the client.
    SServerAddress mapServer{};
    // The chosen character's slot.
    std::int32_t chosenSlot = 0;
    // Second password: asked for, a new one is being set, and the step of its dialogue.
    std::uint8_t secondPassword = 0;
    std::uint8_t newSecondPassword = 0;
    std::int32_t secondPasswordStep = 0;

    // The session sex the account server's acceptance gives.
    std::int32_t sessionSex = 0;
    // Wrong passwords in a row (service type 0); the acceptance sets it back to 0.
    std::uint8_t failedPasswords = 0;
    // The character server's list: its character count and the five slot values.
    std::int32_t charCount = 0;
    std::uint8_t slotValues[5] = {};
    // The rename being asked for: its character and the new name.
    std::int32_t renameCharId = 0;
    std::string renameName;
    // The second-password window: its mode (2 new, 3 enter) and the server's value.
    std::int32_t passwordWndMode = 0;
    std::uint32_t secondPasswordValue = 0;
    // Characters of the account that may neither enter nor be deleted, each with the text
    // shown for it (0x20D).
    std::vector<SBlockedChar> blockedChars;
    // Appends each map entry's server, address and time to "PingLog.txt".
    std::uint8_t pingLog = 0;
    // 1 when the account logged in through the web portal (such accounts buy no paid items).
    std::int32_t loginKind = 0;
};
