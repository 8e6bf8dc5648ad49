// The one game-state object: the values of it that the application shell reads.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/party_booking_list.h"
#include "platform/win32/win_types.h"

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

    // The level the player last chose for a skill whose use level can be picked; 0 for
    // a skill id outside the three tables (1-5394, 8000-8060, 8200-8457).
    int GetSkillUseLevel(int skillId) const;
    void SetSkillUseLevel(int skillId, int level);

    // Clears the options and the session values (tests).
    void Reset();

    int m_accountId = 0;
    std::string m_serverName;
    int m_isBattleMode = 0;
    int m_isBattleChat = 0;
    // What the window manager reads and writes: the memorial dungeon (its name, empty
    // outside one; whether its window is open and where it was), the store-search and
    // party-booking windows being open, the companions' ids (-1: none), the party size,
    // the selected character slot, the item set saved when the equipment window closes,
    // the tracked achievements, the current map's number and the pending mail items.
    std::string m_memorialDunName;
    BYTE m_isMemorialDunWndOpen = 0;
    int m_memorialDunWndX = -1;
    int m_memorialDunWndY = -1;
    BYTE m_isStoreSearchOpen = 0;
    BYTE m_isPartyBookingOpen = 0;
    int m_petId = -1;
    int m_homunId = -1;
    int m_mercId = -1;
    int m_partyCount = 0;
    int GetPartyCount() const { return m_partyCount; }
    int m_selectedCharSlot = 0;
    int m_itemSet = 0;
    int m_savedItemSet = 0;
    std::vector<int> m_achTrackingList;
    int m_curMapId = 0;
    std::vector<int> m_pendingMailItems;
    // The pending mail items go back to the inventory (kept here until there is one).
    void ReturnPendingItems();
    void ClearPendingItems() { m_pendingMailItems.clear(); }
    std::vector<int> m_returnedMailItems;
    // The kind of the current game mode's world (1: two teams), set when the game mode builds it.
    int m_worldKind = 0;
    int GetWorldKind() const { return m_worldKind; }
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
    // The slot of a skill id in m_skillUseLevels, or -1.
    static int SkillUseLevelSlot(int skillId);

    std::map<std::string, int> m_options;
    std::vector<int> m_skillUseLevels;
};

extern CGameState g_gameState;
