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

// A friend of the friend list as the mini-party windows use it.
struct SFriendInfo {
    std::string name;
    int memberId = 0;
    // False while the server has not sent the friend's record.
    bool hasRecord = true;
    // The saved mini-window slot, -1 without a mini window.
    int miniSlot = -1;
};

// A default hot key: its key code, whether it is on, and its description.
struct SHotKey {
    int key = 0;
    BYTE enable = 0;
    std::string text;
};

// One short-cut bar slot: "nothing", a skill ("#" and its name) or an item text; the level
// a skill is used with.
struct SShortCutSlot {
    std::string text = "nothing";
    int level = 0;
    bool isSkill = false;
};

class CGameState {
public:
    static constexpr int kChatMacroCount = 10;
    static constexpr int kShortCutSlotCount = 36;

    CGameState();

    // The option's value, or the default when the option is unset.
    int GetOptionValue(const char* key, int defaultValue) const;
    // Stores an option value (the option file and the Lua option table fill these).
    void SetOptionValue(const char* key, int value);

    // A copy with every "_" replaced by a blank; double-byte characters of the
    // service code page are stepped over whole.
    std::string UnderscoreToBlank(const std::string& text) const;

    // "유저인터페이스\item\<resource name>.bmp" of the item id given as decimal text, with the
    // identified or unidentified resource name of the item table; at most 127 bytes.
    std::string GetItemBmpPath(const char* itemIdText, bool identified) const;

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
    // What the window manager's input routing and services read: the player's name, guild
    // and clan, the chat macro lines, whether the minimap window may open, the whisper
    // and short-cut key options, the default hot keys, the friend list, the listed names
    // and filtered words whispers are checked against, and the short-cut bar slots.
    std::string m_playerName;
    const char* GetPlayerName() const { return m_playerName.c_str(); }
    int m_guildId = 0;
    int m_clanId = 0;
    bool IsInParty() const { return m_partyCount > 0; }
    bool IsInClan() const { return m_clanId != 0; }
    std::string m_chatMacros[kChatMacroCount];
    BYTE m_canOpenMinimapWnd = 1;
    BYTE m_whisperWndForOthers = 0;
    BYTE m_whisperWndForFriends = 0;
    BYTE m_whisperSound = 0;
    BYTE m_shortCutKeyOption = 0;
    BYTE m_shortCutKeySuppress = 0;
    std::vector<SHotKey> m_defaultHotKeys;
    int GetOriginalHotKeyListSize() const { return static_cast<int>(m_defaultHotKeys.size()); }
    // The default hot key of an index; an empty key out of range.
    SHotKey GetHotKey(int group, int index) const;
    std::vector<SFriendInfo> m_friendList;
    bool IsFriend(const std::string& name) const;
    // Marks a friend as wanting a mini window; the slot is chosen when the window is made.
    void RegisterMiniPartyFriend(const std::string& name);
    void SaveMiniPartyInfo() { ++m_miniPartySaves; }
    int m_miniPartySaves = 0;
    void ResetMiniSlotTable();
    void RecordMiniSlot(const std::string& name, int slot);
    std::vector<std::string> m_listedNames;
    std::vector<std::string> m_filteredWords;
    bool ContainsListedName(const char* text) const;
    bool ContainsFilteredWord(const char* text) const;
    std::string NumberToGlyphString(int number) const { return std::to_string(number); }
    // The homunculus's and the mercenary's value groups.
    void ClearVitalsA() { ++m_vitalsClearedA; }
    void ClearVitalsB() { ++m_vitalsClearedB; }
    int m_vitalsClearedA = 0;
    int m_vitalsClearedB = 0;
    // A line starting with '/' that the game state runs itself (none so far).
    bool HandleLocalCommand(const char* text) const;
    // The position of the message part of a chat command, or -1; code 0 for a line that is
    // no command, 3 for none.
    int ParseChatCommand(const char* text, int& code, std::string parts[3]) const;
    SShortCutSlot m_shortCutSlots[kShortCutSlotCount];
    int m_shortCutRowLoading = 0;
    void ClearShortCutSlots();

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
