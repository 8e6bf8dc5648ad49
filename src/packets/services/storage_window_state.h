// Values the storage, password, guild-storage-log and viewed-equipment windows read, written
// by the item packet handlers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The open storage is the guild storage (its title is then another message), the player's
// right on it (0: no right) and whether it is in use elsewhere.
extern int g_isGuildStorage;
extern int g_guildStorageRight;
extern int g_guildStorageLocked;

// The store password: the packet family the window answers in (0 or 1), the mode (2 set a
// new password, 3 enter the existing one) and whether a new password is being set.
extern std::uint8_t g_storePasswordFamily;
extern int g_storePasswordMode;
extern std::uint8_t g_storePasswordIsNew;

// One line of the guild storage log.
struct SGuildStorageLogEntry {
    std::uint32_t first = 0; // kept with the line as the server sent it
    std::uint32_t amount = 0;
    std::uint8_t action = 0;
    std::string name;     // the member who acted
    std::string timeText; // the time as the server wrote it
    std::string itemName; // the item's display name
    std::uint8_t identified = 0;
    std::int32_t type = 0;
    std::int32_t refine = 0;
    std::array<std::int32_t, 4> cards{};
    std::uint8_t last = 0; // kept with the line as the server sent it
};

// The log: every line, the lines of action 1 and the others. The log window empties all
// three when it goes.
struct SGuildStorageLog {
    std::vector<SGuildStorageLogEntry> all;
    std::vector<SGuildStorageLogEntry> action1;
    std::vector<SGuildStorageLogEntry> others;
    void Clear() {
        all.clear();
        action1.clear();
        others.clear();
    }
};
extern SGuildStorageLog g_guildStorageLog;

// Everything above back to its start value (tests, a new game).
void ResetStorageWindowState();
