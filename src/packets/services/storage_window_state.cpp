/*
 * Defines the state shared between the item handlers and the storage windows. A value added here
 * needs its own line in the reset, which works member by member.
 */
#include "packets/services/storage_window_state.h"

int g_isGuildStorage = 0;
int g_guildStorageRight = 0;
int g_guildStorageLocked = 0;
std::uint8_t g_storePasswordFamily = 0;
int g_storePasswordMode = 0;
std::uint8_t g_storePasswordIsNew = 0;
SGuildStorageLog g_guildStorageLog;

void ResetStorageWindowState() {
    g_isGuildStorage = 0;
    g_guildStorageRight = 0;
    g_guildStorageLocked = 0;
    g_storePasswordFamily = 0;
    g_storePasswordMode = 0;
    g_storePasswordIsNew = 0;
    g_guildStorageLog.Clear();
}
