// The one game-state object: the values of it that the application shell reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "gamedata/party_booking_list.h"
#include "platform/win32/win_types.h"

class CGameActor;
class CLuaHost;

// The player's progress on one achievement, as the achievement packets report it.
struct SAchievementState {
    std::uint8_t present = 0;
    std::uint8_t completed = 0; // 1 when completed
    std::int32_t objectives[10] = {};
    std::int32_t completionTime = 0; // seconds since 1970
    std::uint8_t rewardTaken = 0;
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
};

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

    // A copy of the player's progress on the achievement; all zero when there is none.
    SAchievementState GetIdRecord(int achievementId) const;

    // The actor of that id in the game mode's world, or null.
    CGameActor* FindActor(int actorId) const;

    // Clears the options and the session values (tests).
    void Reset();

    int m_accountId = 0;
    std::string m_serverName;
    int m_isBattleMode = 0;
    int m_isBattleChat = 0;
    // The kind of the current game mode's world (1: two teams), set when the game mode builds it.
    int m_worldKind = 0;
    int GetWorldKind() const { return m_worldKind; }
    // On while the game marks target actors; the marked cell the camera draws.
    int m_isMarkingActors = 0;
    int m_markedCellX = 0;
    int m_markedCellY = 0;
    // The two teams' scores; -1 (no score) until the server sends them.
    int TeamScoreA = -1;
    int TeamScoreB = -1;
    // The game state's script host, where the skill and sprite-name queries run; null
    // until the game state's scripts are loaded.
    CLuaHost* m_luaState = nullptr;
    // The player's achievement progress by achievement id (the achievement packets fill it).
    std::map<int, SAchievementState> m_achievements;
    // The highest base level of third jobs (the service settings script sets it).
    int m_maxBaseLevel3rd = 0;
    // The one party booking list.
    CPartyBookingList m_partyBooking;

private:
    std::map<std::string, int> m_options;
};

extern CGameState g_gameState;
