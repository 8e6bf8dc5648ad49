// The one game-state object: the values of it that the application shell reads.
#pragma once

#include <map>
#include <string>

#include "platform/win32/win_types.h"

class CLuaHost;

class CGameState {
public:
    CGameState();

    // The option's value, or the default when the option is unset.
    int GetOptionValue(const char* key, int defaultValue) const;
    // Stores an option value (the option file and the Lua option table fill these).
    void SetOptionValue(const char* key, int value);

    // A copy with every "_" replaced by a blank; double-byte characters of the
    // service code page are stepped over whole.
    std::string UnderscoreToBlank(const std::string& text) const;

    // Pet eggs are the item ids 9001 to 9499; no table is asked.
    static bool IsPetEggItem(int itemId);

    // Clears the options and the session values (tests).
    void Reset();

    int m_accountId = 0;
    std::string m_serverName;
    int m_isBattleMode = 0;
    int m_isBattleChat = 0;
    // The kind of the current game mode's world (1: two teams), set when the game mode builds it.
    int m_worldKind = 0;
    int GetWorldKind() const { return m_worldKind; }
    // The two teams' scores; -1 (no score) until the server sends them.
    int TeamScoreA = -1;
    int TeamScoreB = -1;
    // The game state's script host, where the skill and sprite-name queries run; null
    // until the game state's scripts are loaded.
    CLuaHost* m_luaState = nullptr;

private:
    std::map<std::string, int> m_options;
};

extern CGameState g_gameState;
