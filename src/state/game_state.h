// The one game-state object: the player's identity, appearance and status, the item lists
// and slot sets, the party and friend lists, the companions, the game-wide tables, the
// game's Lua state, the options and the flags of the running game. Every subsystem reaches
// the one instance, g_gameState, directly.
//
// Its life: built empty before the entry function; CreateManagers and ResetValues at the
// start of start-up, Init once the data and the client information are open; Release at
// the end of shut-down.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "actors/instant_var.h"
#include "foundation/3d_vector.h"
#include "foundation/markup_node.h"
#include "gamedata/item_record.h"
#include "gamedata/party_booking_list.h"
#include "gamedata/skill_record.h"
#include "locale/text_table_reader.h"
#include "platform/win32/win_types.h"
#include "state/chat_tab_tables.h"
#include "state/game_state_sprite_names.h"
#include "state/login_session.h"
#include "state/party_member_record.h"
#include "state/prohibition_log.h"
#include "state/protected_vitals.h"
#include "state/quest_hunt_slots.h"
#include "state/skill_delay_info.h"

class CActRes;
class CRes;
class CGameActor;
class CLuaHost;
class CSprRes;
struct CActMotion;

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

    SAchievementState() = default;
    // With the local date of the completion time.
    SAchievementState(std::uint8_t isPresent, std::uint8_t isCompleted, const std::int32_t (&counters)[10],
                      std::int32_t time, std::uint8_t reward);
};

// One achievement as the achievement packets carry it (50 bytes).
struct SAchievementRecord {
    static constexpr std::size_t kSize = 50;
    std::int32_t id = 0;
    std::uint8_t completed = 0;
    std::int32_t objectives[10] = {};
    std::int32_t completionTime = 0;
    std::uint8_t rewardTaken = 0;
};

// A quest and whether it is active, as the quest state list reports it.
struct SQuestActive {
    std::int32_t questId = 0;
    std::uint8_t active = 0;
};

// One achievement the player follows on screen, with its display lines.
struct STrackedAchievement {
    std::uint8_t reserved = 0;
    std::uint8_t completed = 0;
    std::int32_t id = -1; // -1: an empty record
    std::string name;
    std::vector<std::pair<std::string, std::int32_t>> lines; // line text, done flag
};

// Where the mini-party window of a party member stands.
struct SMiniPartyInfo {
    std::int32_t shown = 0;
    std::int32_t memberId = 0;
    std::int32_t slot = 0;
};

// A companion's pending command: a target, a cell and three flags, the first of which
// marks a move to that cell that has not yet finished.
struct SCompanionCommand {
    std::int32_t targetId = 0;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t moveFlag = 0;
    std::int32_t otherFlags[2] = {};
};

// One slot of the short-cut bar: a skill (kind not 0) or an item, with its count or level.
struct SShortCutSlot {
    std::uint8_t kind = 0;
    std::uint32_t id = 0;
    std::uint16_t count = 0;

    bool operator==(const SShortCutSlot&) const = default;
};

// The service settings: the level limits of "MaxLevelTable", the level-aura values and
// whether the Felid race may be chosen.
struct SExternalSettings {
    std::int32_t baseLevel = 0;
    std::int32_t baseLevel3rd = 0;
    std::int32_t baseLevelExtend2 = 0;
    std::int32_t baseLevelUpperJob = 0;
    std::int32_t baseLevelHomun = 0;
    std::int32_t jobLevelNovice = 0;
    std::int32_t jobLevelGrandNovice = 0;
    std::int32_t jobLevelBase = 0;
    std::int32_t jobLevel2nd = 0;
    std::int32_t jobLevel3rd = 0;
    std::int32_t jobLevelExtend2 = 0;
    std::int32_t jobLevelUpperJob = 0;
    std::int32_t baseLevelFelid = 0;
    std::int32_t jobLevelFelid = 0;
    std::int32_t levelAura[17] = {};
    std::uint8_t allowFelid = 0;

    // Zeroes the fourteen level limits.
    void ClearLevelLimits();
};

// A hot key as the hot-key script defines it: its key code, whether it is on, the key's
// text and a second text. The empty definition has both numbers 0 and both texts empty.
struct SHotKeyDef {
    int key = 0;
    int enable = 0;
    std::string text;
    std::string text2;
};

// Set while the equipment window's swap-equipment panel was opened by its button; it
// outlives the equipment window.
extern int g_swapPanelOpen;

class CGameState {
public:
    static constexpr int kSlotCount = 10;
    static constexpr int kPendingItemSlotCount = 5;
    static constexpr int kCashShopTabCount = 9;
    static constexpr int kShortCutNameCount = 36;
    static constexpr int kShortCutSlotCount = 38;
    static constexpr int kSwapSetCount = 3;
    static constexpr std::size_t kMapNameSize = 16;
    static constexpr std::size_t kNameBufferSize = 64;
    static constexpr std::size_t kCompanionNameSize = 32;
    static constexpr std::int32_t kHomunAttackRange = 1;

    using ItemList = std::list<SItemRecord>;
    using SlotSet = std::array<SItemRecord, kSlotCount>;

    CGameState();
    ~CGameState();
    CGameState(const CGameState&) = delete;
    CGameState& operator=(const CGameState&) = delete;

    // --- Life -----------------------------------------------------------------------
    // Makes the item-information, pet-evolution, achievement and attendance managers
    // (a manager whose file fails is reported in a box and start-up goes on).
    void CreateManagers();
    // The start values of the scalar members, companion ids and some options.
    void ResetValues();
    // Item information, the protected values anew, the data tables, and the embedded
    // fonts under service type 0.
    void Init();
    // The start-up tables in their fixed order.
    void LoadDataTables();
    // Closes the Lua state, releases the fonts and destroys the managers CreateManagers made.
    void Release();
    void ClearHomunculusCommand();

    // --- Options and script queries ----------------------------------------------------
    // The option's value from the option scripts ("l_GetOptionValue"); the default when the
    // script answers -1 (or "-1"), has no such function or fails.
    int GetOptionValue(const char* key, int defaultValue) const;
    float GetOptionValueFloat(const char* key, float defaultValue) const;
    std::string GetOptionValueText(const char* key, const std::string& defaultValue) const;
    // The shell's cursor confinement switch (the web browser lifts it while it is open).
    int m_isMouseExclusive = 0;

    // Hot-key lists: 0 the short-cut bar's keys, 1 the general keys, 2 the emotion keys.
    // The empty definition, or size 0, when the script does not answer.
    static constexpr int kFirstHiddenHotKey = 30;
    SHotKeyDef GetHotKey(int list, int index) const;
    // The list's size less its hidden positions.
    int GetOriginalHotKeyListSize(int list) const;
    // Hidden positions of the list below `size`.
    static int CountHiddenHotKeys(int list, int size);
    // The list position of the n-th shown entry, or -1 past the list.
    int VisibleToHotKeyIndex(int list, int visible) const;

    // The pet's accessory action file when it exists, else the gas mask's.
    std::string GetPetAccActName(int accessoryId) const;
    // The script's "IsPetAccessory" answer for the item id; false without one.
    bool IsPetAccessory(int itemId) const;
    int GetPetFood(int petJob) const;              // -1 when unknown
    std::string GetPetIllustName(int petId) const; // the no-image picture when unknown
    int GetPetJobByEgg(int eggItemId) const;       // -1 when unknown
    std::string GetPetString(int id) const;        // empty when unknown
    std::string GetTitleString(int titleId) const; // empty when unknown
    // The script runs the emotion its first word (lower-cased) names; true when it was one.
    bool ReqEmotionByMsgStr(const char* text) const;

    // Short-cut slots 0-35, the two extra slots 36-37, the 36 use levels.
    void ClearTriples36();
    void ClearSmallBlock();

    // A copy with every "_" replaced by a blank; double-byte characters of the service
    // code page are stepped over whole.
    std::string UnderscoreToBlank(const std::string& text) const;

    // --- Achievements, titles and quest flags -----------------------------------------
    // A copy of the player's progress on the achievement; all zero when there is none.
    SAchievementState GetIdRecord(int achievementId) const;
    // Reads a 50-byte packet record; false (the record untouched) when the data is short.
    static bool ReadAchievementRecord(const void* data, std::size_t size, SAchievementRecord& record);
    // Inserts or updates the state of the record's id; an update keeps the present byte.
    void SetAchievementState(const SAchievementRecord& record);
    // The stored state, inserted (all 0, present 1) when there is none.
    SAchievementState& GetOrAddAchievementState(int achievementId);
    // The ids of the two latest completions; an output stays as it was where none qualifies.
    void GetRecentAchievements(int& secondLatest, int& latest) const;
    // The achievement's reward title joins the owned titles (sorted by text); -1 when it
    // has none or it is owned already.
    int AddOwnedTitle(int achievementId);
    void AddNewTitle(int titleId);
    bool TitleLess(int a, int b) const;
    // Stops following a followed achievement, else starts (at most three; false then).
    bool ToggleTrackedAchievement(int achievementId);
    // Rebuilds the display lines of a followed achievement from its state.
    void RefreshTrackedAchievement(int achievementId);
    // Sets the listed quest's active flag, or appends the quest; true when it was appended.
    bool SetIdValue(const SQuestActive& entry);
    // Appends a quest that is not listed, or sets the listed quest's active flag.
    void SetQuestEntry(const SQuestHuntEntry& quest, int refresh);
    // The listed quest, or null.
    SQuestHuntEntry* FindQuest(std::int32_t questId);
    // The local date of a time in seconds since 1970 (a negative time counts as 0).
    static void TimeToDate(std::int32_t time, std::uint16_t& year, std::uint16_t& month, std::uint16_t& day);
    void RefreshQuestDetailWnd();
    void RefreshQuestWnds();

    // --- Skill lists, use levels, effect tables and level-up marks ---------------------
    static constexpr int kSkillListCount = 3;
    static constexpr int kLastPlayerSkillId = 5394;
    static constexpr int kHomunSkillBase = 8000;
    static constexpr int kMercSkillBase = 8200;
    static constexpr int kGuildSkillBase = 10000;
    // The use level the player chose: 1-5394 the player's table, 8000-8060 the
    // homunculus's, from 10001 the guild's; 0 for every other id and for ids past a table.
    int GetSkillUseLevel(int skillId) const;
    int GetHomunSkillUseLevel(int skillId) const;
    int GetMercSkillUseLevel(int skillId) const;
    // The stored level of any id of the four tables (what the registry keeps); 0 elsewhere.
    int GetStoredSkillUseLevel(int skillId) const;
    // Stores into the table of the id's range; ids outside every table are ignored.
    void SetSkillUseLevel(int skillId, int level);
    // A skill the server grants for use at once joins the granted-skill list: the entry of the same
    // skill id takes the new level, SP cost and upgrade flag (its kind and range stay);
    // true when a copy was appended.
    bool AddGrantedSkill(const SSkillRecord& record);
    // The effect a skill's hit starts on the user, and the hit effect passed on to the
    // target; -1 outside 0-5394.
    int GetSkillUserEffect(int skillId) const;
    int GetSkillHitEffect(int skillId) const;
    // Both tables from the built-in rows (every other skill -1).
    void InitSkillEffectTables();
    // The effects the Lua data gives a skill used on a target (false: it gives none), its
    // target effects, its ground effects; then the built-in effects and sounds of a skill
    // that hit, for skills the Lua data does not describe.
    bool LaunchLuaSkillEffects(int skillId, int unused, CGameActor* user, CGameActor* target);
    bool LaunchLuaTargetEffects(int skillId, int hits, CGameActor* user, CGameActor* target);
    bool LaunchLuaGroundEffects(int skillId, const C3dVector& position);
    void LaunchSkillHitEffects(int skillId, int hits, CGameActor* user, CGameActor* target);
    // The effect and motion that go with the start of a cast (element and caster's job
    // refine a few) and with a use; the script's entry wins over the built-in rows.
    void GetSkillCastEffectInfo(int skillId, int& effectId, int& motion, int element, int casterJob) const;
    void GetSkillEffectInfo(int skillId, int& effectId, int& motion) const;
    // The script's effect for the skill (its motion into `motion` when it names one), or -1.
    int QuerySkillEffectScript(int skillId, int& motion) const;
    // The image of the status's icon in display group 0-5 ("effect\..." or the script's
    // path); empty when the status has no icon in that group.
    std::string GetStatusIconFile(int statusId, int group) const;
    // Forgets the script's icon answers (the scripts load again).
    void ClearStatusIconCache();

    // The pet talk, monster skill and monster talk documents from their files (a missing
    // monster file leaves its document as it was; a missing pet talk file empties it).
    void LoadXmlTables();
    // The ten texts of the short-cut text keys: their messages, then the registry's texts
    // ("ShortCutList" values "0" to "9"), old default texts turned into the messages.
    void LoadShortCutTexts();
    // Two general hot keys back to their defaults in the hot-key script.
    void ResetHotKeys();
    static constexpr int kShortCutTextCount = 10;
    std::vector<std::string> m_shortCutTexts;
    CMarkupNode m_xmlPetTalk;
    CMarkupNode m_xmlMonsterSkillInfo;
    CMarkupNode m_xmlMonsterTalk;

    // --- Pet and monster talk ---------------------------------------------------------------
    // Hunger (0-100) and intimacy (tenths of a percent) as the five levels 0-4 of the talk
    // and emotion tables; values outside the range are level 0.
    static int PercentToLevel(int percentage);
    static int PercentTenthsToLevel(int tenths);
    // The words the pet windows show for intimacy (0-1000) and hunger (0-100).
    static std::string GetPetIntimacyText(int intimacy);
    static std::string GetPetHungerText(int hunger);
    // Element names of the talk documents.
    static const char* GetPetHungerName(int level);
    static const char* GetPetSituationName(int situation);
    static const char* GetMonsterEventName(int event); // null for an unknown event
    static const char* GetPetTalkName(int petJob);
    // The talk code sent for the own pet: 1000 x job + 100 x situation + 10 x hunger level
    // + the player's sex.
    int GetPetTalkCode(int petJob, int situation, int hungerLevel) const;
    int GetShortTableEntry(int petJob, int situation, int hungerLevel) const {
        return GetPetTalkCode(petJob, situation, hungerLevel);
    }
    // The emotion code (emotion x 10 + 2) of a table cell, -1 for none or a cell outside it.
    int GetGridValue(int hungerLevel, int intimacyLevel, int situation) const;
    void ResetPetEmotionTable();
    // A line of the pet talk document picked at random; empty when there is none.
    std::string GetPetTalk(int petJob, int hungerLevel, int situation) const;
    // A monster's line for an event (and for events 1-3 the skill), formatted with the
    // speaker's name; empty when there is none.
    std::string GetMonsterTalk(int monsterIndex, int event, int skillId, std::uint32_t speakerId) const;
    // "<speaker name> : <line>"; the line's words swapped for the other sex when asked.
    std::string FormatTalkLine(const std::string& text, std::uint32_t speakerId, bool substitute) const;
    // A monster's action and loop type for a skill; the action stays -1 without an entry.
    void GetMonsterAction(const char* monsterName, int skillId, int& action, int& loopType) const;
    // No pet out: the own pet's job and egg are forgotten.
    void ClearPetIds();
    // The longest talk line kept (a 256-byte buffer).
    static constexpr std::size_t kTalkLineLimit = 255;
    static constexpr int kPetLevels = 5;
    static constexpr int kPetSituations = 7;
    std::int32_t m_petEmotionTable[kPetLevels][kPetLevels][kPetSituations] = {};
    // Records a rise of a listed skill's level for the skill windows' marks.
    void NoteSkillLevel(int skillId, int newLevel);
    void ClearSkillLevelMarks();
    void ApplySkillLevelForget();
    // Arms the mark of every recorded change.
    void RearmSkillLevelChanges();
    // The per-skill value table (the chosen use level of level-use skills).
    int GetSkillTableValue(int skillId) const { return GetStoredSkillUseLevel(skillId); }
    void SetSkillTableValue(int skillId, int value) { SetSkillUseLevel(skillId, value); }
    // The player's unspent skill points (parameter 12).
    static constexpr int kSkillPointsParam = 12;
    int GetSkillPoints() const { return m_params[kSkillPointsParam]; }
    // The player's manner (parameter 4): cash items are used only while it is not negative.
    static constexpr int kMannerParam = 4;
    bool MayUseCashItems() const { return m_params[kMannerParam] >= 0; }

    // Back to the state after construction and the value reset, without managers (tests).
    void Reset();
    // The memorial window's state, queue position and times back to none.
    void ClearMemorialValues();

    // --- Fixed text fields ------------------------------------------------------------
    // Each copies at most `length` bytes, up to the first zero and at most the field's size
    // less one, and terminates the field.
    void SetCurrentMap(const char* bytes, std::size_t length);
    const char* GetCurrentMap() const { return m_currentMap; }
    // The map of a map file name as the servers send it (a 16-byte field ending in
    // ".gat", read up to its first zero): the name without its last four characters; a
    // name under four characters as it came. False, with the current map kept, when no
    // name is left.
    bool SetCurrentMapFromFile(const char* bytes, std::size_t length);
    void SetPetName(const char* bytes, std::size_t length);
    void SetHomunName(const char* bytes, std::size_t length);
    void SetMercName(const char* bytes, std::size_t length);

    // --- Server tick and protected values ---------------------------------------------
    // The server's clock as packets carry it: timeGetTime() - m_serverTickBase - 72.
    DWORD GetServerTick() const;
    std::int32_t GetHp() const { return m_vitals.Get(CProtectedVitals::HP); }
    std::int32_t GetMaxHp() const { return m_vitals.Get(CProtectedVitals::MAX_HP); }
    std::int32_t GetSp() const { return m_vitals.Get(CProtectedVitals::SP); }
    std::int32_t GetMaxSp() const { return m_vitals.Get(CProtectedVitals::MAX_SP); }
    // Each stores a value that differs from the stored one and then refreshes the vitals
    // display; the stored value again changes and refreshes nothing.
    void SetHp(std::int32_t value) { SetVital(CProtectedVitals::HP, value); }
    void SetMaxHp(std::int32_t value) { SetVital(CProtectedVitals::MAX_HP, value); }
    void SetSp(std::int32_t value) { SetVital(CProtectedVitals::SP, value); }
    void SetMaxSp(std::int32_t value) { SetVital(CProtectedVitals::MAX_SP, value); }
    void SetVital(CProtectedVitals::Kind kind, std::int32_t value);
    // Stores the four values anew (unchanged), refreshing the display after each
    // value other than 0.
    void ReshuffleVitals();
    // The HP and SP display of the game mode and the basic information window.
    void RefreshVitalsDisplay() const;
    // The display code of a character id: substituted digits, a dash before the last
    // three when there are more; empty for 0.
    static std::string NumberToGlyphString(std::uint32_t number);
    void ClearStatBonuses();

    // --- Party and friends ------------------------------------------------------------
    void AddPartyMember(const SPartyMemberRecord& record);
    void RemovePartyMemberByName(const std::string& name);
    std::int32_t GetPartyMemberIdByName(const std::string& name) const;
    void SetPartyMemberRole(std::int32_t accountId, std::int32_t role);
    void SetPartyMemberValues(std::int32_t accountId, std::int16_t first, std::int16_t second);
    void SetPartyMemberLastValue(std::int32_t accountId, std::int32_t value);
    SPartyMemberRecord GetPartyMemberById(std::int32_t accountId) const;
    SPartyMemberRecord GetPartyMemberByName(const std::string& name) const;
    SPartyMemberRecord GetPartyMemberAt(int position) const;
    int GetPartyCount() const { return static_cast<int>(m_partyList.size()); }
    int CountOnlinePartyMembers() const;
    void ClearParty();
    static std::uint32_t GetPartyColour(int position);

    const SPartyMemberRecord& AddFriend(const SPartyMemberRecord& record);
    bool RemoveFriend(std::int32_t charId);
    SPartyMemberRecord GetFriendAt(int position) const;
    int GetFriendCount() const { return static_cast<int>(m_friendList.size()); }
    void ClearFriendList() { m_friendList.clear(); }
    // Whispers "(Hi) " and the text ("*^_^*" for none) to every friend.
    void GreetFriends(const char* text);

    SMiniPartyInfo GetMiniPartyInfo(std::int32_t memberId) const;
    void ClearMiniPartyInfo() { m_miniPartyInfo.clear(); }

    void AddExcludedId(std::int32_t accountId) { m_excludedIds.push_back(accountId); }
    void AddExcludedName(const std::string& name) { m_excludedNames.push_back(name); }
    void RemoveExcludedId(std::int32_t accountId);
    void RemoveExcludedName(const std::string& name);
    void ClearExcludedIds() { m_excludedIds.clear(); }
    void ClearExcludedNames() { m_excludedNames.clear(); }
    const std::list<std::string>& GetExcludedNames() const { return m_excludedNames; }

    // --- Inventory, storage and cart -----------------------------------------------------
    // Entries are keyed by inventory index: adding a present index adds to its count.
    // Records with a count of 0 or less are refused. Lookups that find nothing answer a
    // cleared record or 0.
    // True when a new entry was appended; with `notify` the item windows are told either way.
    bool AddInventoryItem(const SItemRecord& record, bool notify);
    // Removes the entry when the count reaches its own; the item windows are told.
    void RemoveInventoryCount(std::int32_t index, std::int32_t count);
    SItemRecord GetInventoryItem(std::int32_t index) const;
    SItemRecord FindInventoryItemById(std::int32_t itemId, bool identifiedOnly) const;
    SItemRecord GetInventoryItemAt(int position) const;
    int GetInventoryCount() const { return static_cast<int>(m_inventory.size()); }
    void ClearInventory();
    // Equipment entries (types 4, 5, 8, 9 and 11 to 15), or all the others.
    void RemoveEquipInventory();
    void RemoveNonEquipInventory();

    bool AddStorageItem(const SItemRecord& record, bool notify);
    bool RemoveStorageCount(const SItemRecord& record);
    SItemRecord GetStorageItem(std::int32_t index) const;
    SItemRecord GetStorageItemAt(int position) const;
    std::int32_t GetStorageItemCount(std::int32_t index) const;
    int GetStorageCount() const { return static_cast<int>(m_storage.size()); }
    void ClearStorage() { m_storage.clear(); }

    bool AddCartItem(const SItemRecord& record);
    bool RemoveCartCount(const SItemRecord& record);
    SItemRecord GetCartItem(std::int32_t index) const;
    SItemRecord GetCartItemAt(int position) const;
    std::int32_t GetCartItemCount(std::int32_t index) const;
    int GetCartCount() const { return static_cast<int>(m_cart.size()); }
    void ClearCart() { m_cart.clear(); }
    // A request that uses the entry is under way: the first entry of the index gets the
    // busy byte (`dragLocked`) and the item windows are told.
    void MarkInventoryItemBusy(std::int32_t index);
    void MarkCartItemBusy(std::int32_t index);
    void MarkStorageItemBusy(std::int32_t index);

    // --- Slot sets --------------------------------------------------------------------
    // Slot number 15 stands for the ammunition, the inventory entry at m_ammoIndex.
    static constexpr int kAmmoSlot = 15;
    static constexpr std::uint32_t kAmmoLocation = 0x8000;
    // Up to three slot numbers of an equip-location mask, -1 for the rest; costume and
    // shadow positions land on the slot they mirror, 0x8000 gives slot 15 alone. A mask
    // with more slot bits than three keeps its lowest three.
    static void LocationToEquipSlots(std::uint32_t location, int (&slots)[3]);

    bool SetEquipSlots(const SItemRecord& record);
    bool SetViewedEquipSlots(const SItemRecord& record);
    SItemRecord GetEquipSlotItem(int slot) const;
    SItemRecord GetViewedEquipSlotItem(int slot) const;
    // The first slot holding the inventory index, with its number (left alone when none).
    SItemRecord FindEquipSlotByIndex(std::int32_t index, int& slot) const;
    SItemRecord FindCostumeSlotByIndex(std::int32_t index, int& slot) const;
    void ClearEquipSlots();
    void ClearViewedEquipSlots();

    bool SetCostumeEquipSlots(const SItemRecord& record);
    bool SetViewedCostumeEquipSlots(const SItemRecord& record);
    SItemRecord GetCostumeEquipSlotItem(unsigned slot) const;
    SItemRecord GetViewedCostumeEquipSlotItem(unsigned slot) const;
    void ClearCostumeEquipSlots();
    void ClearViewedCostumeEquipSlots();
    // The equipment window shows the values that change with the slots.
    void RefreshEquipWnd();
    // The equipped ammunition: the index, the window refresh and, in the game mode, the
    // ammunition status icon (695) and the player's status effect.
    void SetAmmoIndex(std::int32_t index);

    // The server's update of one inventory entry: overwritten, removed for a count of 0,
    // appended when new (never with a count of 0); the item windows told with `notify`.
    void UpdateInventoryItem(const SItemRecord& record, std::uint8_t notify);
    // The server's results: the item at the location goes back to the inventory, or the
    // record is worn; each with its chat line. Both always answer true.
    bool TakeOffItem(std::uint32_t location, std::uint32_t index);
    bool EquipItem(const SItemRecord& record);
    // The item the server accepted into the own trade: taken from the inventory count;
    // false, changing nothing, when the ten own slots are used.
    bool AddItemToMyTrade(const SItemRecord& record);
    // The partner's item into the first free partner slot (dropped when all ten are used).
    void AddPartnerTradeItem(const SItemRecord& record);
    // One slot (0-9) of the equipment or the costume set; other slots change nothing.
    void SetEquipSlot(unsigned slot, const SItemRecord& record);
    void SetCostumeEquipSlot(unsigned slot, const SItemRecord& record);
    // The inventory entries another player's buying store asks for, in the mirror list;
    // the offer keeps those the store lists at a price and not in a swap set, at its price.
    void BuildBuyingStoreSellList();
    void BuildBuyingStoreOffer();
    // Writes a guild's emblem under "<base>/_tmpEmblem/", replacing the guild's older files;
    // false when nothing was written (more than kMaxEmblemBytes, no folder, no file).
    static constexpr std::uint32_t kMaxEmblemBytes = 64 * 1024;
    bool SaveGuildEmblem(const void* data, std::uint32_t length, int guildId, int version,
                         const std::string& baseFolder = ".");
    // Loads and locks the shadow, cursor and number sprites (the last two at full size).
    void PreloadDefaultResources();

    // Items parked outside the inventory while a mail holds them.
    void AddPendingItem(const SItemRecord& record);
    void PutPendingItem(const SItemRecord& record);
    SItemRecord GetPendingItem(int slot) const;
    int CountPendingItems() const;
    // Gives every occupied slot back to the inventory; the slots keep their records.
    void ReturnPendingItems();
    // Empties the five slots and the attachment weight shown with them.
    void ClearPendingItems();
    // Gives part of the slot of the inventory index back; the slot never goes below 0.
    void ReturnPendingItemCount(std::int32_t index, std::int32_t count);

    // --- Swap-equipment sets ----------------------------------------------------------
    static constexpr int kSwapSet1 = 1;
    static constexpr int kSwapSet2 = 2;
    bool PutSwapEquipSet1Item(const SItemRecord& record);
    bool PutSwapEquipSet2Item(const SItemRecord& record);
    void ClearSwapEquipSet1();
    void ClearSwapEquipSet2();
    SItemRecord GetSwapEquipSet1Item(unsigned slot) const;
    SItemRecord GetSwapEquipSet2Item(unsigned slot) const;
    bool IsInSwapSets(std::int32_t index) const;
    void TakeOffSwapSet1Item(const SItemRecord& record);
    void TakeOffSwapSet2Item(const SItemRecord& record);
    void SetSwapAmmoIndex(std::int32_t index);
    std::int32_t GetSwapAmmoIndex() const { return m_swapAmmoIndex[kSwapSet1]; }
    bool TakeOffCostumeItem(const SItemRecord& record);
    // The inventory entry of the index, else the item worn at the location.
    SItemRecord FindItemAnywhere(std::int32_t index, std::uint32_t location) const;
    int CountCostumeItems() const;
    int CountEquippedItems() const;

    // --- Short-cut bar ----------------------------------------------------------------
    void SetShortCutSlot(std::uint8_t flag, std::uint32_t id, std::uint16_t count, int slot);
    void SetExtraShortCutSlot(std::uint8_t flag, std::uint32_t id, std::uint16_t count, int extraSlot);
    void SetShortCutSlotName(const std::string& name, std::int32_t useLevel, int slot);
    void SetShortCutUseLevel(std::int32_t useLevel, int slot);

    // --- Shop, vending and trade lists ------------------------------------------------
    // Shop offers keep -1 as an unlimited count.
    void AddShopOfferItem(const ShopOfferEntry& entry, bool namesInventoryItem);
    void AddShopOfferEntry(const ShopOfferEntry& entry, std::int32_t count, std::uint16_t specialPrice);
    void AddShopOfferByIndex(const SItemRecord& record);
    void RemoveShopOfferCount(const SItemRecord& record);
    SItemRecord GetShopOfferItemAt(int position) const;
    std::int32_t GetShopOfferItemCount(std::int32_t index) const;
    int GetShopOfferCount() const { return static_cast<int>(m_shopOfferList.size()); }
    std::int32_t GetShopOfferCountById(const SItemRecord& record) const;
    std::uint16_t GetShopOfferPriceById(const SItemRecord& record) const;

    void AddPurchaseItem(const SItemRecord& record);
    void RemovePurchaseItem(const SItemRecord& record);
    SItemRecord GetPurchaseItemAt(int position) const;
    SItemRecord GetPurchaseItemByText(const std::string& itemIdText) const;
    std::int32_t GetPurchaseItemCount(const std::string& itemIdText) const;
    int GetPurchaseCount() const { return static_cast<int>(m_purchaseList.size()); }
    void ClearPurchaseList() { m_purchaseList.clear(); }
    // Price times count over the selection, in 64 bits.
    std::int64_t GetPurchaseTotal() const;

    // Bounded by the inventory entry's count.
    void AddSellItem(const SItemRecord& record);
    void RemoveSellCount(const SItemRecord& record);
    SItemRecord GetSellItem(std::int32_t index) const;
    SItemRecord GetSellItemAt(int position) const;
    std::int32_t GetSellItemCount(std::int32_t index) const;
    int GetSellCount() const { return static_cast<int>(m_sellList.size()); }
    void ClearShopLists();

    void AddVendingItem(const SItemRecord& record);
    SItemRecord GetVendingItemAt(int position) const;
    int GetVendingCount() const { return static_cast<int>(m_vendingList.size()); }
    void AddVendingPurchaseItem(const SItemRecord& record);
    void RemoveVendingPurchaseCount(const SItemRecord& record);
    SItemRecord FindVendingPurchaseItemByText(const std::string& itemIdText) const;
    SItemRecord GetVendingPurchaseItemAt(int position) const;
    std::int32_t GetVendingPurchaseItemCount(std::int32_t index) const;
    std::int32_t GetVendingPurchaseCountByText(const std::string& itemIdText) const;
    int GetVendingPurchaseCount() const { return static_cast<int>(m_vendingPurchaseList.size()); }
    std::int64_t GetVendingPurchaseTotal() const;
    void SnapshotVendingPurchase();
    // The chosen counts of the other player's shop, kept for the answer to the request.
    void KeepVendingSelection() { SnapshotVendingPurchase(); }
    SItemRecord GetVendingPurchaseSentItem(std::int32_t index) const;
    void ClearVendingPurchaseList() { m_vendingPurchaseList.clear(); }
    void ClearVendingList() { m_vendingList.clear(); }
    void ClearVendingLists();

    bool AddMyVendingItem(const SItemRecord& record, bool secondKind);
    bool RemoveMyVendingItem(const SItemRecord& record, bool wholeEntry);
    SItemRecord GetMyVendingItem(std::int32_t index) const;
    SItemRecord GetMyVendingItemAt(int position) const;
    std::int32_t GetMyVendingItemCount(std::int32_t index) const;
    int GetMyVendingCount() const { return static_cast<int>(m_myVendingList.size()); }
    void ClearMyVendingList() { m_myVendingList.clear(); }

    void CopyCartToMirror();
    bool AddCartMirrorItem(const SItemRecord& record, int kind);
    bool RemoveCartMirrorItem(const SItemRecord& record, int kind);
    SItemRecord GetCartMirrorItem(std::int32_t index) const;
    SItemRecord GetCartMirrorItemAt(int position) const;
    std::int32_t GetCartMirrorItemCount(std::int32_t index) const;
    int GetCartMirrorCount() const { return static_cast<int>(m_cartMirrorList.size()); }
    void ClearCartMirrorList() { m_cartMirrorList.clear(); }

    void AddMyShopItem(const SItemRecord& record);
    // Each names the sold item in `record` (its item-id text) and takes the count sold.
    void RemoveMyShopItemCount(SItemRecord& record);
    void RemoveMyShopItemById(SItemRecord& record);
    SItemRecord GetMyShopItem(std::int32_t index) const;
    SItemRecord FindMyShopItemById(std::int32_t itemId) const;
    SItemRecord GetMyShopItemAt(int position) const;
    int GetMyShopCount() const { return static_cast<int>(m_myShopItemList.size()); }
    void ClearMyShopList() { m_myShopItemList.clear(); }

    SItemRecord GetCashShopItem(int tab, int position) const;
    int GetCashShopTabCount(int tab) const;
    void ClearCashShopTab(int tab);
    void ClearCashShopTabs();

    void AddMyTradeItem(const SItemRecord& record);
    // Slot 0 to 9; any other slot a cleared record.
    SItemRecord GetMyTradeSlot(int slot) const;
    SItemRecord GetPartnerTradeSlot(int slot) const;
    int CountMyTradeItems() const;
    int CountPartnerTradeItems() const;
    // The own trade items and trade zell back into the inventory and the zell, the own
    // side emptied: whatever the server sends next applies to the restored values.
    void CancelTradeItems();
    // The own side emptied (the items come back with the server's item packets).
    void ClearMyTrade();
    void ClearPartnerTrade();
    // The own trade items back into the inventory entries of their indexes (new entries
    // when missing); the own slots are emptied so that nothing comes back twice.
    void ReturnMyTradeItems();

    // --- Store search -------------------------------------------------------------------
    // One found item: the store, its seller and name, the item, its price and amount.
    struct SStoreSearchResult {
        std::uint32_t storeId = 0;
        std::uint32_t sellerId = 0;
        std::string storeName;
        SItemRecord item;
        std::uint32_t price = 0;
        std::uint16_t count = 0;
    };
    std::vector<SStoreSearchResult> m_storeSearchResults;
    std::uint32_t m_storeSearchRemaining = 0;
    std::int32_t m_storeSearchKind = 0;
    BYTE m_storeSearchMorePages = 0;

    // --- Job, id and actor predicates -------------------------------------------------
    static bool IsSmallBodyJob(int job);
    static bool IsItemTypeGroup21(int type);
    static bool IsItemTypeGroup22(int type);
    static bool IsItemTypeGroup23(int type);
    static bool IsCostumeOrShadowLocation(std::uint32_t location);
    static bool IsId1285To1287(int job) { return job >= 1285 && job <= 1287; }
    static bool IsHomunculusJob(int job) { return (job >= 6001 && job <= 6016) || IsJob6048To6052(job); }
    static bool IsJob6048To6052(int job) { return job >= 6048 && job <= 6052; }
    static bool IsLateHomunculusJob(int job) { return IsJob6048To6052(job); }
    static bool IsJob8000To8060(int job) { return job >= 8000 && job <= 8060; }
    static bool IsJob6018To6052(int job) { return job >= 6018 && job <= 6052; }
    static bool IsJob6001To6052(int job) { return job >= 6001 && job <= 6052; }
    static bool IsJob8200Or8400Range(int job) { return (job >= 8200 && job <= 8241) || (job >= 8400 && job <= 8457); }
    static bool IsHomunSkillId(int skillId) { return IsJob8000To8060(skillId); }
    static bool IsMercSkillId(int skillId) { return IsJob8200Or8400Range(skillId); }
    static bool IsPlayerJob(int job) { return (job >= 0 && job <= 30) || (job >= 4001 && job <= 5999); }
    static bool IsPlayerJob2(int job) { return IsPlayerJob(job); }
    // Pet eggs are the item ids 9001 to 9499; no table is asked.
    static bool IsPetEggItem(int itemId) { return itemId >= 9001 && itemId <= 9499; }
    static bool IsId2039Or2464(int skillId) { return skillId == 2039 || skillId == 2464; }
    static bool IsJob4054To4112(int job) { return job >= 4054 && job <= 4112; }
    static bool IsJob4190To4193(int job) { return job >= 4190 && job <= 4193; }
    static bool IsJobSetA(int job) { return job == 23 || job == 4045 || job == 4128 || job == 4172; }
    static bool IsJobSetAOr4190(int job) { return IsJobSetA(job) || IsJob4190To4193(job); }
    static bool IsJobSetB(int job);
    static bool IsJob4217To4221(int job) { return job >= 4217 && job <= 4221; }
    // A job that only the other sex may have (sex 1: male).
    static bool IsJobWrongSex(int job, int sex);
    static bool IsHiddenHotKey(int list, int entry);

    bool IsMonsterActor(const CGameActor* actor) const;
    bool IsPlayerActorId(std::uint32_t id) const;
    bool IsMyHomunculus(std::int32_t id) const { return id != -1 && id == m_homunId; }
    bool IsMyMercenary(std::int32_t id) const { return id != -1 && id == m_mercId; }
    bool IsMyThirdCompanion(std::int32_t id) const { return id != -1 && id == m_petId; }
    bool IsMyCompanion(std::int32_t id) const;
    bool IsPartyMember(std::int32_t accountId, std::uint8_t onlineOnly) const;
    bool HasStatus(std::int32_t statusId) const;
    bool HasStatus107() const { return HasStatus(107); }
    bool IsTrackedAchievement(std::int32_t achievementId) const;
    bool HasTrackedAchievements() const { return !m_trackedAchievements.empty(); }
    // The current world's guild-war flag (guild emblems shown, damage numbers hidden) and
    // its team flag (damage numbers hidden).
    int GetWorldValue76() const;
    int GetWorldValue80() const;
    int GetMapProperty7() const { return GetMapProperty(7); }
    int GetMapProperty8() const { return GetMapProperty(8); }
    int GetMapProperty19() const { return GetMapProperty(19); }

    // The unmounted base job of a variant job; any other job unchanged. The character
    // renderer asks this directly.
    static int GetBaseJob(int job);
    // The job's sprite scale for the character renderer: 1.0 for a job that is no
    // player job.
    static float GetJobSpriteScale(int job);
    // Accessory 331 replaces the hair: true with its sprite and action file by the
    // player's sex (an output stays as it was for another sex value); false for any other id.
    bool GetAccessorySpriteName(int accessoryId, CSprRes** sprite, CActRes** action) const;
    // The frame of a layer whose action has a whole multiple (more than one) of the base's
    // frames, picked by the time since `startTime`; null when the counts do not allow it.
    static const CActMotion* PickAnimFrame(const CActRes* base, const CActRes* layer, int action, int baseFrame,
                                           DWORD startTime, int* frame);
    int GetMaxBaseLevel(int job) const;
    int GetMaxJobLevel(int job) const;
    static int GetDualWeaponType(int firstItemId, int secondItemId);
    bool CanOfferToActor(std::uint32_t actorId) const;
    // The actor of the server id in the game mode's world, or null.
    CGameActor* FindActor(std::uint32_t id) const;
    // The file of a guild's emblem: the graffiti flag of the guild for a version of 0 or
    // less, else the emblem written under the emblem folder's prefix.
    std::string GetEmblemFileName(int guildId, int version) const;
    // The player's job as its mount and transformation bits show it.
    int GetDisplayJob() const;

    // --- Members, in the object's order -----------------------------------------------
    std::int32_t m_curMapId = 0; // the current map's type (map-property key)
    // Set on maps that show fewer effects (guild-war maps and maps with property 15).
    std::int32_t m_reducedEffectMap = 0;
    // The map flags of properties 16 and 17 of the current map (the map-property notice sets them):
    // 16 lets a click attack players outside the party on versus maps, 17 turns the ranking on.
    std::int32_t m_mapFlag16 = 0;
    std::int32_t m_mapFlag17 = 0;
    // The player's side, compared with the actors' sides.
    std::uint8_t m_side = 0;
    std::list<SSkillRecord> m_playerSkills;
    std::list<SSkillRecord> m_homunSkills;
    std::list<SSkillRecord> m_mercSkills;
    std::int32_t m_isSimpleSkillWnd = 0;
    std::int32_t m_bShowSkillDescript = 1;
    std::uint8_t m_shortCutPage = 0; // the page of nine short-cut slots shown, 0 to 3
    // Each short-cut slot's item name, "nothing" for an empty slot.
    std::string m_shortCutSlotNames[kShortCutNameCount];
    SShortCutSlot m_shortCutSlots[kShortCutSlotCount];
    std::int32_t m_shortCutUseLevels[kShortCutNameCount] = {};
    std::list<SMiniPartyInfo> m_miniPartyInfo;
    std::uint8_t m_canDragWnd = 0;
    // The chat tabs and separate chat windows, filled by the tab scripts at start-up.
    ChatTabTables m_chatTabs;
    std::string m_emblemFolder;
    std::int32_t m_serverTickBase = 0; // local time minus server time
    char m_currentMap[kMapNameSize] = {};
    std::int32_t m_serverTickStrikes = 0; // consecutive late ticks
    // The character name, each byte XOR-masked with the name mask (see StorePlayerName).
    char m_playerName[kNameBufferSize] = {};
    std::int32_t m_sex = 0;
    std::int32_t m_headStyle = 0;
    std::int32_t m_weapon = 0;
    std::int32_t m_shield = 0;
    std::int32_t m_secondHand = 0; // the second hand's value of the newer look change
    std::int32_t m_bodyPalette = 0;
    std::int32_t m_headPalette = 0;
    std::int32_t m_accessoryBottom = 0;
    std::int32_t m_accessoryTop = 0;
    std::int32_t m_accessoryMid = 0;
    std::int32_t m_robe = 0;
    std::uint8_t m_hasNew2DLayerTables = 0;
    std::int32_t m_bodyStyle = 0;
    std::uint32_t m_effectState = 0; // option/effect-state bits (mount, cart, transformation)
    std::int32_t m_startCellX = 0;
    std::int32_t m_startCellY = 0;
    std::int32_t m_startDir = 0;
    std::uint8_t m_ownBalloonStyle = 0; // the style of the player's own chat balloons
    std::int32_t m_petId = -1;
    char m_petName[kNameBufferSize] = {};
    // The pet's and the homunculus's hunger (0-100) and their automatic feeding switches;
    // the homunculus's hunger is m_homunValue2.
    std::int32_t m_petHunger = 100;
    std::int32_t m_petPrevHunger = 100; // the hunger before its last change
    std::uint8_t m_petAutoFeeding = 0;
    std::uint8_t m_homunSelfFeeding = 0;
    std::int32_t m_accountId = 0; // also the id of the player's actor
    std::int32_t m_charId = 0;
    std::int32_t m_job = 0;
    std::int32_t m_baseLevel = 0;
    std::int32_t m_statBonuses[6] = {}; // the bonuses beside the six base stats
    std::int32_t m_ammoIndex = 0;
    std::int32_t m_zell = 0;
    ItemList m_inventory;
    ItemList m_shopOfferList;
    ItemList m_purchaseList;
    ItemList m_unusedItemList;
    ItemList m_sellList;
    ItemList m_storage;
    ItemList m_cart;
    ItemList m_vendingList;
    ItemList m_cartMirrorList;
    ItemList m_myShopItemList;
    ItemList m_vendingPurchaseList;
    ItemList m_myVendingList;
    ItemList m_vendingPurchaseSent;
    std::vector<std::int32_t> m_buyingStoreItemIds;
    ItemList m_cashShopTabLists[kCashShopTabCount];
    std::list<SPartyMemberRecord> m_partyList;
    std::list<SPartyMemberRecord> m_friendList;
    SlotSet m_equipSlots;
    SlotSet m_viewedEquipSlots;
    SlotSet m_costumeEquipSlots;
    SlotSet m_viewedCostumeEquipSlots;
    SlotSet m_myTradeSlots;
    SlotSet m_partnerTradeSlots;
    std::int32_t m_myTradeZell = 0;
    std::int32_t m_partnerTradeZell = 0;
    std::list<std::int32_t> m_excludedIds;
    std::list<std::string> m_excludedNames;
    CProtectedVitals m_vitals;
    CTextTableReader m_tableReader;
    std::int32_t m_isEffectOn = 1;
    std::int32_t m_isFogOn = 0;
    std::int32_t m_eventLook = 0;  // 1 while the server has the event look on
    std::int32_t m_partyFlags = 0; // 1 while the player leads the party
    std::int32_t m_bMakeMissEffect = 0;
    std::string m_partyName;
    std::uint8_t m_progressAnswerPending = 0;
    std::int32_t m_homunId = -1;
    char m_homunName[kCompanionNameSize] = {};
    std::int32_t m_homunValues[8] = {};
    std::int32_t m_homunJob = -1;
    std::int32_t m_homunLevel = 1;
    std::int32_t m_homunHp = 0;
    std::int32_t m_homunMaxHp = 0;
    std::int32_t m_homunSp = 0;
    std::int32_t m_homunMaxSp = 0;
    std::int32_t m_homunExp = 0;
    std::int32_t m_homunMaxExp = 0;
    // The homunculus's attack range in cells: it fights at close range, one cell; no notice
    // carries another value (a replay may bring one back). Its attack interval is the
    // eighth of m_homunValues, the attack delay in ms.
    std::int32_t m_homunAttackRange = kHomunAttackRange;
    std::int32_t m_onHoUserAI = 0;
    std::int32_t m_homunPendingMotion = 0;
    SCompanionCommand m_homunCommand;
    std::int32_t m_mercId = -1;
    std::int32_t m_mercJob = -1;
    char m_mercName[kCompanionNameSize] = {};
    // The mercenary's eight statistics in wire order; the eighth is its attack delay in ms,
    // the interval between its attacks.
    std::int32_t m_mercValues[8] = {};
    std::int32_t m_mercLevel = 1;
    std::int32_t m_mercHp = 0;
    std::int32_t m_mercMaxHp = 0;
    std::int32_t m_mercSp = 0;
    std::int32_t m_mercMaxSp = 0;
    SCompanionCommand m_mercCommand;
    std::int32_t m_mercPendingMotion = 0;
    std::int32_t m_onMerUserAI = 0;
    // What the companion windows show beyond the values above. The pet: its job (-1
    // without a pet), level, intimacy (0-1000), accessory (0 none), the inventory index of
    // its egg (-1 none) and whether its name was changed. The homunculus: its fullness
    // maximum, its name flags (bit 0: the name is fixed) and its presence (its intimacy
    // and hunger are m_homunValue1 and m_homunValue2). The mercenary: its contract's
    // expiry (seconds since 1970), the four values of its record and presence.
    std::int32_t m_petJob = -1;
    std::int32_t m_petLevel = 1;
    std::int32_t m_petIntimacy = 0;
    std::int32_t m_petAccessory = 0;
    std::int32_t m_petEggIndex = -1;
    std::int32_t m_petNameChanged = 0;
    std::int32_t m_homunMaxHunger = 100;
    std::int32_t m_homunNameFlags = 0;
    // 1 while the own homunculus is in the world: the entry handlers set it, putting it
    // away, its death and its release clear it. It is the homunculus's manual-control
    // switch: the hot keys and the player's mouse commands reach it and the player marks
    // its targets (CWorld::IsMarkingActors) only while it is set.
    std::int32_t m_homunPresent = 0;
    // The homunculus's two values of its notices, shown by its window: value 1 is the
    // intimacy (0-1000), value 2 the hunger (0-100). Then its accessory, the player
    // parameter and the skill window's value at the end of its full record, and the last
    // hunger the player was warned about (0: none).
    std::int32_t m_homunValue1 = 0;
    std::int32_t m_homunValue2 = 100;
    std::uint32_t m_homunAccessory = 0;
    std::int32_t m_homunPlayerParam = 0;
    std::int32_t m_homunSkillWndValue = 0;
    std::int32_t m_homunWarnedHunger = 0;
    std::uint32_t m_mercExpireTime = 0;
    std::int32_t m_mercValueA = 0;
    std::uint32_t m_mercValueB = 0;
    std::uint32_t m_mercValueC = 0;
    // Value D of the mercenary's record, which its window does not show: its attack range
    // in cells.
    std::int32_t m_mercValueD = 0;
    // 1 while the own mercenary is in the world, as m_homunPresent; its manual-control
    // switch likewise.
    std::int32_t m_mercPresent = 0;
    // What the login keeps for the rest of the run.
    SLoginSession m_loginSession;
    // The monster whose name the monster information window shows.
    std::int32_t m_examinedMonsterId = 0;
    // The game state's script host, where the skill and sprite-name queries run; null
    // until the game state's scripts are loaded. Release closes and deletes it; the value
    // reset deletes the host the game state made itself and drops any other.
    CLuaHost* m_luaState = nullptr;
    std::int32_t m_elementalId = -1;
    std::int32_t m_elementalHp = 0;
    std::int32_t m_elementalSp = 0;
    std::int32_t m_elementalMaxHp = 0;
    std::int32_t m_elementalMaxSp = 0;
    std::int32_t m_offerFlag = 0; // set by the packet handlers; CanOfferToActor needs it
    std::int32_t m_bLockItemDropFromItemWnd = 0;
    std::int32_t m_skipPriceCheckWarning = 1;
    std::int32_t m_isShowMonsterHp = 1;
    std::int32_t m_muteItemSellSound = 1;
    std::int32_t m_bShowMenuIcon = 1;
    SItemRecord m_pendingItemSlots[kPendingItemSlotCount];
    // The player's achievement progress by achievement id (the achievement packets fill it).
    std::map<int, SAchievementState> m_achievements;
    std::vector<std::int32_t> m_ownedTitles;
    std::vector<std::int32_t> m_newTitles;
    // The four totals the achievement lists carry, in wire order.
    struct SAchievementSummary {
        std::uint32_t value1 = 0;
        std::uint16_t value2 = 0;
        std::uint32_t value3 = 0;
        std::uint32_t value4 = 0;
    };
    SAchievementSummary m_achievementSummary;
    std::int32_t m_titleId = 0; // the title the player shows
    // The weight of the items attached to the mail being written.
    std::int16_t m_mailAttachWeight = 0;
    // 1: guild and clan chat are not shown.
    std::int32_t m_hideGuildChat = 0;
    std::vector<STrackedAchievement> m_trackedAchievements;
    // The player's quests with their hunting slots, in the order the server listed them.
    std::list<SQuestHuntEntry> m_questList;
    // 1 while the on-screen quest display is wanted (the old quest list's check box).
    std::int32_t m_showQuestDisplay = 1;
    // The mercenary's skill points (the homunculus's are m_homunSkillWndValue).
    std::int32_t m_mercSkillPoints = 0;
    SlotSet m_swapEquipSets[kSwapSetCount];
    std::int32_t m_swapAmmoIndex[kSwapSetCount] = {};
    SExternalSettings m_externalSettings;

    // The shell's values: the server chosen at login, the battle chat flags, the kind
    // of the game mode's world (1: two teams) and the two teams' scores (-1: none yet).
    std::string m_serverName;
    int m_isBattleMode = 0;
    int m_isBattleChat = 0;
    // What the window manager reads and writes: the memorial dungeon (its name, empty
    // outside one; whether its window is open and where it was), the store-search and
    // party-booking windows being open, and the pending mail items.
    std::string m_memorialDunName;
    // The memorial window's state (0 waiting in the queue, 1 open with a second time, 2 open
    // without one, 3 set by the window), queue position and times (seconds since 1970; 0: none).
    int m_memorialState = 0;
    int m_memorialQueuePos = 0;
    std::uint32_t m_memorialTime1 = 0;
    std::uint32_t m_memorialTime2 = 0;
    std::int32_t m_isMemorialDunWndOpen = 0;
    int m_memorialDunWndX = -1;
    int m_memorialDunWndY = -1;
    BYTE m_isStoreSearchOpen = 0;
    // The owner of the shop picked last in the store-search window (its sign is marked).
    std::uint32_t m_storeSearchShopOwner = 0;
    // Game option (a chat command switches it): one press on a shop sign visits the shop,
    // a right press closes the shop windows.
    BYTE m_shopClickOption = 0;
    // The kind of the current world: 1 on a two-team world (its team flag set by map type 19
    // or map property 19), else 0.
    int GetWorldKind() const;
    // The marked cell the camera draws while the game marks target actors
    // (CWorld::IsMarkingActors).
    int m_markedCellX = 0;
    int m_markedCellY = 0;
    int TeamScoreA = -1;
    int TeamScoreB = -1;
    // The player's attack range in cells (the server can change it).
    int m_attackRange = 20;
    // The character's walk speed (ms per cell) and its guild's emblem version.
    int m_walkSpeed = 150;
    int m_guildEmblemVersion = 0;
    // The companion AI's trace file is written while set ("/traceai").
    int m_isTraceAI = 0;
    // The cell of the shop the store search found, marked on the minimap; -1 hides the mark.
    int m_minimapMarkCell[2] = {-1, -1};
    // The one party booking list.
    CPartyBookingList m_partyBooking;

    // What the window manager's input routing and services read beyond the values above:
    // the guild and the clan, whether the minimap window may open,
    // the whisper and short-cut key options, the default hot keys, the names and words a
    // whisper's sender is checked against, the friends' mini windows and the short-cut
    // bar's skill levels.
    int m_guildId = 0;
    bool IsInParty() const { return GetPartyCount() > 0; }
    // The clan store's in-clan flag: the clan packets set it, the restart answer clears it.
    bool IsInClan() const;
    // The character name, unmasked (at most 63 bytes, up to its first zero).
    std::string GetPlayerName() const;
    std::int32_t m_isShowWhisperWnd = 0;
    std::int32_t m_isShowWhisperWnd_Friend = 0;
    std::int32_t m_isPlayWhisperOpenSound = 0;
    BYTE m_shortCutKeyOption = 0;
    BYTE m_shortCutKeySuppress = 0;
    // The friend of that name, or null.
    const SPartyMemberRecord* FindFriend(const std::string& name) const;
    bool IsFriend(const std::string& name) const { return FindFriend(name) != nullptr; }
    // A friend's mini window: wanted (its slot chosen when the window is made), its slot,
    // and the table forgotten when the windows are made again.
    void RegisterMiniPartyFriend(const std::string& name);
    void RecordMiniSlot(const std::string& name, int slot);
    void ResetMiniSlotTable() { m_miniPartyInfo.clear(); }
    // Records of the party-member kind whose names ContainsListedName looks for.
    std::list<SPartyMemberRecord> m_listedNames;
    bool ContainsListedName(const char* text) const;
    // Whether the text holds a word of the forbidden-word list.
    bool ContainsFilteredWord(const char* text) const;
    // Zero the homunculus's (A) and the mercenary's (B) value group: their pending
    // commands (ClearHomunculusCommand, ClearMercenaryCommand).
    void ClearVitalsA();
    void ClearVitalsB();
    // A failed or finished move ends the moves the companions' pending commands wait for:
    // the move flag and the cell of each are cleared.
    void ForgetCompanionMoves();
    // A line starting with '/' that the game state runs itself (none so far).
    bool HandleLocalCommand(const char* text) const;
    // The position of the message part of a chat command, or -1; code 0 for a line that is
    // no command, 3 for none.
    int ParseChatCommand(const char* text, int& code, std::string parts[3]);
    void ClearShortCutSlots();
    // "유저인터페이스\item\<resource name>.bmp" of the item id given as decimal text, with the
    // identified or unidentified resource name of the item table; at most 127 bytes.
    std::string GetItemBmpPath(const char* itemIdText, bool identified) const;
    // The values above back to their start (part of Reset).
    void ResetWindowValues();

    // --- Skill lists and skill records ---------------------------------------------------
    // Each updates the entry of the record's skill id (true: appended instead); the refresh
    // flag tells the windows that show the list.
    bool SetGuildSkill(const SSkillRecord& record);
    bool SetHomunSkill(const SSkillRecord& record, bool refresh);
    bool SetMercSkill(const SSkillRecord& record, bool refresh);
    bool AddSkill(const SSkillRecord& record, bool refresh);
    bool UpdateSkill(const SSkillRecord& record, bool refresh);
    void UpdateSkillTree(const SSkillRecord& record, bool refresh);
    void SetExtraSkill(const SSkillRecord& record, bool refresh);
    // Copies; the default record ("Unknown-Skill", valid 0) when there is none.
    SSkillRecord GetSkillRecord(int skillId) const;
    SSkillRecord GetHomunSkillRecord(int skillId) const;
    SSkillRecord GetMercSkillRecord(int skillId) const;
    SSkillRecord GetPlayerSkillRecord(int skillId) const;
    // The learned skill that no tree page holds.
    SSkillRecord GetOtherSkillRecord(int skillId) const;
    SSkillRecord GetHomunSkillAt(int index) const;
    SSkillRecord GetMercSkillAt(int index) const;
    SSkillRecord* FindTreeSkill(int skillId);
    // The skill-tree script's additions: a new record on a tree page, a requirement of a
    // tree skill.
    void AddTreeSkill(int page, int skillId, const std::string& name, int treeCell, int maxLevel, int treeValue);
    void AddTreeSkillRequirement(int skillId, int neededSkillId, int neededLevel);
    void RefreshSkillWnds();
    void RefreshSkillListAndShortCut();
    void RefreshSkillList2AndShortCut();
    // Removes the skill from the first of the player's, homunculus' and mercenary's lists
    // that holds it, else from the guild and extra lists; refreshes the skill windows.
    void DeleteSkill(int skillId);

    // --- Identity and small setters -----------------------------------------------------
    // Stores the 64-byte name field masked.
    void SetPlayerName(const char (&field)[kNameBufferSize]);
    // Stores up to 63 bytes of the name (to its first zero), masked.
    void StorePlayerName(const char* name);
    int SetSex(int value);
    int GetSex() const { return m_sex; }
    void SetJob(int job);
    // Rebuilds the skill tree of the player's job from the scripts.
    void InitSkillTree();
    int LookupInheritJob(int step) const;
    // The local player's three body-override levels, kept across maps.
    void SetBodyOverride(int value, int layer);
    int GetBodyOverride() const;
    void ResetPlayerSpriteJobs(bool layer2, bool layer1, bool layer0);
    void AddPendingNameId(int id);
    // The chat window and the whisper windows learn the name; the id is forgotten.
    void DeliverPendingName(int id, const std::string& name);
    // For accessory 331 only: the sprite and action names by the player's sex.
    bool GetAccessorySpriteName(int accessoryId, std::string& sprite, std::string& action) const;
    static float GetMotionSpeedFactor(int job);

    std::list<SSkillRecord> m_guildSkills;
    std::list<SSkillRecord> m_extraSkills;
    int m_playerSpriteJobs[3] = {-1, -1, -1};
    std::vector<int> m_pendingNameIds;

    // --- Lua data files and service settings ------------------------------------------
    // Opens the Lua state when there is none and runs the data scripts in their order.
    void LoadLuaFiles();
    void LoadNavigationScripts();
    // Copies the level limits, aura values and the Felid switch of the service's script.
    void LoadServiceSettings();
    // The script of the service and server type; null for a service without one.
    static const char* ServiceSettingsScript(int serviceType, int serverType);

    // --- Job and weapon tables ----------------------------------------------------------
    static constexpr int kJobNameCount = 32001;
    static constexpr int kFoldedJobCount = 28051;
    static constexpr int kHeadNumberCount = 43;
    static constexpr int kFelidHeadNumberCount = 7;
    static constexpr int kAccessoryNameCount = 3000;
    static constexpr int kWeaponNameCount = 105;
    static constexpr int kShieldSuffixCount = 5;
    // A job id up to 3950 unchanged, a larger one less 3950.
    static int FoldJobIndex(int job);
    // Each fills its tables; the names and names from the scripts need LoadLuaFiles first.
    void InitJobNames();
    void InitJobSpriteTables();
    void InitJobHitSounds();
    void InitWeaponHitSounds();
    void InitShadowScales();
    static bool IsNpcJob(int job);
    static bool IsJob4252To4299(int job) { return job >= 4252 && job <= 4299; }
    static bool IsListedJobA(int job);
    static bool IsListedJobB(int job) { return (job >= 1 && job <= 20) || IsListedJobA(job); }
    // Whether the attack starts at the second attack action; the two weapon values are
    // item ids when together they read as 105 or more, else the right one is the class.
    bool UsesSecondAttackAction(int job, int sex, int right, int left) const;
    // A shield item id (above 2000) or a shield view id (up to 2000).
    static bool IsShieldShownForJob(int job, int shield);
    static bool IsWeaponAllowedForJob(int job, int weaponClass, int flag);
    // Mounted jobs are stored as their base job.
    void SetCharacterBasics(int job, int sex, int value, const char* name);
    // The job whose sprites the alternative look of a job uses; the job itself when none.
    static int GetSpecialJobSprite(int job);
    // The class number of the item in the item table; the weapon class is -1 for shields.
    static int GetItemClass(int itemId);
    static int GetItemWeaponClass(int itemId);
    static int GetDualWeaponClass(int leftItemId, int rightItemId) {
        return GetDualWeaponType(leftItemId, rightItemId);
    }

    // --- Look-ups of jobs, items, maps and paths ------------------------------------------
    std::string GetJobNameString(int job) const;
    // Indexed by the folded job index; empty outside the table.
    std::string GetJobSpriteName(int index) const;
    std::string GetJobBodyName(int index) const;
    std::string GetJobPaletteName(int index) const;
    std::string GetJobWeaponFolder(int index) const;
    std::string GetHeadNumber(int sex, int headStyle) const;
    std::string GetFelidHeadNumber(int sex, int headStyle) const;
    std::string GetSexFolderName(int sex) const;
    std::string GetAccessoryName(int accessoryId) const;
    std::string GetWeaponViewName(int weaponId) const;
    std::string GetShieldSuffix(int shieldKind) const;
    std::string GetJobHitWaveName(int job) const;
    // Empty when the weapon type lies past the table.
    std::string GetHitWaveName(int weaponViewId) const;
    static std::string GetElementHitSound(int kind);
    int GetRealWeaponId(int weaponViewId) const;
    std::string GetWeaponName(int itemId) const;
    std::string ReqWeaponNameByClassNum(int itemId) const { return GetWeaponName(itemId); }
    bool IsRobeDrawnOnTop(int first, int second, bool alternative) const;
    static float GetMotionValue(int job, int a, int b, int flag);
    static void DefaultHeadStyle(int& style, int kind);
    static void ResolveDefaultHead(int& headStyle, int job);
    static std::uint32_t GetItemNameColor(const SItemRecord& record);
    static std::string FormatItemBmpPath(const std::string& resourceName);
    std::string GetItemSpriteName(const char* itemIdText, bool identified) const;
    std::string GetMapDisplayName(const char* mapName) const;
    std::string GetMapBgm(const char* mapName) const;
    // The map's values; four (or nine) empty texts and found false when it is not listed.
    std::vector<std::string> FindFogParameter(const char* mapName, bool& found) const;
    std::vector<std::string> FindViewPoint(const char* mapName, bool& found) const;
    static std::string MapNameToRsw(const std::string& text);
    // The name a map is looked up by: an instance copy "NNNN@map" loses three digits.
    static std::string InstanceLookupName(const char* mapName);
    std::string GetResPathA(int variant, int job, int sex, int headStyle, int accessoryId) const;
    std::string GetResPathB(int job, int sex, int palette, int costume, int unused) const;
    std::string GetResPathC(int variant, int raceJob, int jobIndex, int sex, int costume) const;
    std::string GetResPathD(int variant, int job, int sex, int& headStyle) const;
    std::string GetMyHeadPath(int variant);
    std::string GetResPathE(int headStyle, int job, int sex, int palette) const;
    std::string GetResPathF(int job, int sex, int headStyle) const;
    std::string GetResPathG(int variant, int job, int sex, int costume) const;
    std::string GetShieldPath(int variant, int job, int sex, int shieldItemId) const;
    // Robe (H), weapon glow and weapon (J) and second weapon (I) paths: "act" (0) or "spr" (1).
    std::string GetResPathH0(int job, int sex, int robeId, bool alternative) const;
    std::string GetResPathH1(int job, int sex, int robeId, bool alternative) const;
    int FindChatCommand(const char* command) const;
    // False when the other name looks like the name (I and l count as one letter, small
    // length differences allowed); true for an empty other name.
    static bool IsLookAlikeName(const std::string& name, const std::string& other);
    // Commas are taken out (the text keeps its length, blanks at its end); true when only
    // digits and blanks are left.
    static bool IsDigitString(std::string& text);
    float GetFloatTableValue(int job) const;

    // --- Start-up text tables -----------------------------------------------------------
    bool LoadBuyingStoreItemList();
    bool LoadMapObjLightTable();
    bool LoadExceptionMinimapNames();
    bool LoadFogParameterTable();
    bool LoadIndoorRswTable();
    bool IsIndoorMap(const char* worldFileName) const;

    // --- Name checks, predicates and option bits -----------------------------------------
    static bool HasEdgeBlank(const std::string& text);
    static bool IsAsciiText(const std::string& text);
    bool IsLookAlikeGuildMember(const std::string& text) const;
    bool IsLookAlikeFriend(const std::string& text) const;
    bool IsGuildMemberName(const std::string& text) const;
    bool IsFriendName(const std::string& text) const;
    bool IsExcludedName(const std::string& text) const;
    bool IsKnownName(const std::string& text) const;
    bool IsMinimapAllowed() const;
    bool IsInUnusedNameVector(const std::string&) const { return false; }
    bool IsExcludedId(std::int32_t accountId) const;
    bool HasInventoryIndex(std::int32_t index) const;
    bool IsInShopOfferList(std::int32_t index) const;
    bool IsInMyTradeSlots(std::int32_t index) const;
    bool IsEquippedIndex(std::int32_t index) const;
    bool IsMyTradeFull() const { return CountMyTradeItems() == kSlotCount; }
    bool IsPartnerTradeFull() const { return CountPartnerTradeItems() == kSlotCount; }
    bool HasMiniPartyInfo() const { return !m_miniPartyInfo.empty(); }
    bool IsInLastCashShopTab(std::int32_t itemId) const;
    bool IsBuyingStoreItem(std::int32_t itemId) const;
    bool IsSellListValid() const;
    bool IsListedAccountKind7(int kind) const;
    // A guild id that is not zero and is the guild of the player's actor.
    static bool IsOwnGuildId(int guildId);
    template <int Bit> static bool OptionBit(std::uint32_t word) { return ((word >> Bit) & 1u) != 0; }
    template <int Bit> static bool OptionBitChanged(std::uint32_t before, std::uint32_t after) {
        return (((before ^ after) >> Bit) & 1u) != 0;
    }
    static bool OptionBit0(std::uint32_t w) { return OptionBit<0>(w); }
    static bool OptionBit1(std::uint32_t w) { return OptionBit<1>(w); }
    static bool OptionBit2(std::uint32_t w) { return OptionBit<2>(w); }
    static bool OptionBit4(std::uint32_t w) { return OptionBit<4>(w); }
    static bool OptionBit5(std::uint32_t w) { return OptionBit<5>(w); }
    static bool OptionBit6(std::uint32_t w) { return OptionBit<6>(w); }
    static bool OptionBit11(std::uint32_t w) { return OptionBit<11>(w); }
    static bool OptionBit12(std::uint32_t w) { return OptionBit<12>(w); }
    static bool OptionBit13(std::uint32_t w) { return OptionBit<13>(w); }
    static bool OptionBit14(std::uint32_t w) { return OptionBit<14>(w); }
    static bool OptionBit15(std::uint32_t w) { return OptionBit<15>(w); }
    static bool OptionBit16(std::uint32_t w) { return OptionBit<16>(w); }
    static bool OptionBit17(std::uint32_t w) { return OptionBit<17>(w); }
    static bool OptionBit18(std::uint32_t w) { return OptionBit<18>(w); }
    static bool OptionBit19(std::uint32_t w) { return OptionBit<19>(w); }
    static bool OptionBit20(std::uint32_t w) { return OptionBit<20>(w); }
    static bool OptionBit21(std::uint32_t w) { return OptionBit<21>(w); }
    static bool OptionBit22(std::uint32_t w) { return OptionBit<22>(w); }
    static bool OptionBit23(std::uint32_t w) { return OptionBit<23>(w); }
    static bool OptionBit24(std::uint32_t w) { return OptionBit<24>(w); }
    static bool OptionBit25(std::uint32_t w) { return OptionBit<25>(w); }
    static bool OptionBit26(std::uint32_t w) { return OptionBit<26>(w); }
    static bool OptionBit27(std::uint32_t w) { return OptionBit<27>(w); }
    static bool OptionBitChanged0(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<0>(a, b); }
    static bool OptionBitChanged1(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<1>(a, b); }
    static bool OptionBitChanged2(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<2>(a, b); }
    static bool OptionBitChanged4(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<4>(a, b); }
    static bool OptionBitChanged5(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<5>(a, b); }
    static bool OptionBitChanged6(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<6>(a, b); }
    static bool OptionBitChanged11(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<11>(a, b); }
    static bool OptionBitChanged13(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<13>(a, b); }
    static bool OptionBitChanged15(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<15>(a, b); }
    static bool OptionBitChanged17(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<17>(a, b); }
    static bool OptionBitChanged19(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<19>(a, b); }
    static bool OptionBitChanged20(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<20>(a, b); }
    static bool OptionBitChanged21(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<21>(a, b); }
    static bool OptionBitChanged22(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<22>(a, b); }
    static bool OptionBitChanged23(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<23>(a, b); }
    static bool OptionBitChanged24(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<24>(a, b); }
    static bool OptionBitChanged25(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<25>(a, b); }
    static bool OptionBitChanged26(std::uint32_t a, std::uint32_t b) { return OptionBitChanged<26>(a, b); }

    // --- Tables of this group ------------------------------------------------------------
    using TextPairTable = std::vector<std::pair<std::string, std::string>>;
    using TextListTable = std::vector<std::pair<std::string, std::vector<std::string>>>;
    std::vector<std::string> m_jobNames;
    std::vector<std::string> m_jobBodyNames;
    std::vector<std::string> m_jobSpriteNames;
    std::vector<std::string> m_jobPaletteNames;
    std::vector<std::string> m_jobWeaponFolders;
    std::vector<std::string> m_headNumbersMale;
    std::vector<std::string> m_headNumbersFemale;
    std::vector<std::string> m_felidHeadNumbersMale;
    std::vector<std::string> m_felidHeadNumbersFemale;
    std::vector<std::string> m_sexFolderNames;
    std::vector<std::string> m_shieldSuffixes;
    std::vector<std::string> m_accessoryNames;
    std::vector<std::string> m_weaponNames;
    std::vector<std::string> m_jobHitSounds;
    std::vector<std::string> m_weaponHitSounds;
    std::vector<float> m_shadowScales;
    std::int32_t m_basicsValue = 0; // the value SetCharacterBasics stores
    // Sorted by map file name (filled with the data tables).
    TextPairTable m_mapNameTable;
    TextPairTable m_mp3NameTable;
    TextListTable m_viewPointTable;
    TextListTable m_fogParameterTable;
    // Sorted by command text.
    std::vector<std::pair<std::string, int>> m_chatCommands;
    // Sorted by object name; the flag is 0 for a light switched "off".
    std::vector<std::pair<std::string, std::uint8_t>> m_mapObjLightTable;
    std::vector<std::string> m_exceptionMinimapNames;
    std::vector<std::string> m_indoorMaps;
    std::list<SSkillRecord> m_skillLists[kSkillListCount];
    // Skills an item, a state or the server grants for the time being (the granted skills).
    std::list<SSkillRecord> m_itemSkillList;
    std::vector<std::int32_t> m_skillUseLevel;
    std::vector<std::int32_t> m_homunSkillUseLevel;
    std::vector<std::int32_t> m_mercSkillUseLevel;
    std::vector<std::int32_t> m_guildSkillUseLevel;
    std::vector<std::int32_t> m_skillUserEffects;
    std::vector<std::int32_t> m_skillHitEffects;
    std::map<int, std::pair<int, int>> m_skillLevelChanges; // before, after
    std::map<int, std::uint8_t> m_skillLevelMarks;
    std::vector<int> m_skillLevelForget;
    // The name tables as the sprite-path builder reads them.
    CGameStateSpriteNames m_spriteNames{*this};

    // --- Data-file tables -------------------------------------------------------------
    // A world-map rectangle in pixels of the world-map picture.
    struct MapPosRect {
        std::int32_t left = 0;
        std::int32_t top = 0;
        std::int32_t right = 0;
        std::int32_t bottom = 0;
        std::int32_t used = 0; // 1 once filled
    };
    // The tables that follow the language.
    void ReloadLanguageTables();
    bool LoadMapNameTable();
    bool LoadMp3NameTable();
    bool LoadViewPointTable();
    bool LoadMapPosTable();
    std::map<std::string, MapPosRect> m_mapPosTable;
    std::vector<std::map<std::string, MapPosRect>> m_mapPosGroups;
    std::int32_t m_mapPosGroupCount = -1; // -1 until the count line is read
    std::map<int, MapPosRect> m_mapPosGroupBoxes;
    std::uint8_t m_worldViewLoaded = 0;

    // --- Option file and mini-party file ------------------------------------------------
    void LoadOptionInfo();
    // Writes the command switches' head and the option lines; false when nothing was written.
    bool SaveOptionInfo();
    void LoadMiniPartyInfo();
    bool SaveMiniPartyInfo();
    void AddMiniPartyInfo(std::int32_t memberId, std::int32_t slot);
    void SetMiniPartySlot(std::int32_t memberId, std::int32_t slot);
    void RemoveMiniPartyInfo(std::int32_t memberId);
    // The three option-file line forms, appended to the file's text; a string value is
    // written as an escaped Lua string.
    static void WriteOptionInt(std::string& file, const char* name, int value);
    static void WriteOptionFloat(std::string& file, const char* name, float value);
    static void WriteOptionText(std::string& file, const char* name, const std::string& text);
    // The registry store of the same options.
    void LoadOptionsFromRegistry();
    LONG SaveOptionsToRegistry();

    std::int32_t m_isMonsterSnap = 1;
    std::int32_t m_monsterSnapOn_Skill = 1;
    std::int32_t m_monsterSnapOn_NoSkill = 0;
    std::int32_t m_isItemSnap = 0;
    std::int32_t m_bAutoOpenDetailWindowIfLowMemory = 1;
    std::int32_t m_channelCopId = 0;
    std::uint8_t m_bShowBattleFieldIcon = 1;
    std::uint8_t m_bLockMouse = 0;

    // --- Player-state reset, refreshers and small setters --------------------------------
    void ResetPlayerState();
    // The options, switches, start-up tables and logs of this group back to their start (tests).
    void ResetOptionAndSwitchValues();
    void ClearInventoryAndEquipment();
    void ClearGameLists();
    void ClearBuyingStoreState();
    void ClearMercenaryCommand();
    void RefreshHomunInfoWnd() const;
    void RefreshMerInfoWnd() const;
    void RefreshFriendWnd() const;
    void RefreshFriendAndLists() const;
    void RefreshCartWnd() const;
    void RefreshStorageWnd() const;
    void SetMyTradeZell(std::int32_t zell);
    void SetPartnerTradeZell(std::int32_t zell);
    void SetEquipWndValue(std::int32_t value);
    void SetMonsterSnap(int skillMode);
    void SetTriple(int a, int b, int c);
    void SetShortCutText(const std::string& text, int index);
    void SetHomunSkillUseLevel(int skillId, int level);
    void SetMercSkillUseLevel(int skillId, int level);
    void SetMyVendingItemCount(int position, std::int32_t count);
    void SetMyVendingItemPrice(int position, std::int32_t price);
    int SetFriendOnlineState(std::int32_t accountId, std::int32_t charId, std::uint8_t state);
    void SetServerTick(DWORD serverTick);
    void AdjustServerTick(DWORD serverTick);
    void AddPingSample(DWORD milliseconds);
    void ApplySkillLevelUpdate(SSkillRecord& record);
    // The skill-tree window's side of the recorded changes. Before an apply the shown record
    // reads the level before a recorded change; a change the current record has reached is
    // queued to be forgotten.
    void TakeLevelBeforeChange(const SSkillRecord& current, SSkillRecord& shown);
    // The level of skill b with a recorded change reads as the level before it; for the
    // clicked skill (a equal to b) only while its mark is armed, and reading disarms it.
    void GetLevelBeforeChange(std::int32_t& level, int skillA, int skillB);
    // The game master's reset: the change of the lowest skill id starts from level 0.
    void ClearFirstLevelBefore();

    std::uint32_t m_averagePing = 0;
    std::vector<std::uint32_t> m_pingSamples;
    std::int32_t m_isLowMemory = 0;
    std::int32_t m_friendStateNotice = 1;
    // The player's cart (status 673); below 1: no cart, and skills 41 and 154 are refused.
    std::int32_t m_equipWndValue = 0;
    std::int32_t m_isNoCtrl = 0;
    float m_statusScale = 0.0f;
    std::int32_t m_maxWeight = 0;
    std::int32_t m_weight = 0;
    std::int32_t m_jobLevel = 0;
    std::int32_t m_statusPoints = 0;
    std::int32_t m_combatValues[14] = {}; // status values 41 to 54
    std::int64_t m_exp = 0;
    std::int64_t m_nextExp = 0;
    std::int64_t m_jobExp = 0;
    std::int64_t m_nextJobExp = 0;
    std::int32_t m_cartCount = 0;
    std::int32_t m_cartMaxCount = 0;
    std::int32_t m_cartWeight = 0;
    std::int32_t m_cartMaxWeight = 0;
    std::int32_t m_vendingSlotCount = 13;
    std::int32_t m_buyingStoreSlotCount = 5;
    std::int32_t m_value20 = 20;
    std::int32_t m_shortCutBarCode = 0;
    std::int32_t m_partyExpShare = 0;
    std::int32_t m_partyItemShare[2] = {};
    // The party that invited the player last (a refusal forgets it), and whether the
    // player refuses invitations (as packet 0x2C9 last said).
    std::string m_invitedPartyName;
    std::uint8_t m_partyInviteRefused = 0;
    // --- Chat commands ------------------------------------------------------------------
    // Fills the command table (sorted) and the command list; the message table must be
    // loaded.
    void BuildChatCommands();
    // The commands of the command list window's second tab: {text, command code}.
    std::vector<std::pair<std::string, int>> m_commandListEntries;
    // The reduced-effect switch "/mineffect" toggles.
    std::int32_t m_minEffect = 0;

    // --- Chat routing and the slash-command settings ------------------------------------
    // The chat window's mode: 0 normal, 1 party, 2 guild, 3 clan.
    std::int32_t m_chatMode = 0;
    // What the server last said of the own equipment's visibility and of the option of
    // kind 1, whether calls are refused (0 or 1; "/call" asks for the other value).
    std::int32_t m_equipOpen = 0;
    std::int32_t m_configOption1 = 0;
    // Settings the slash commands switch (the others live in their readers' members:
    // m_isEffectOn, m_isFogOn, m_isBattleChat, m_isTraceAI, m_isShowMonsterHp,
    // m_onHoUserAI, m_onMerUserAI, m_friendStateNotice, m_shopClickOption, m_autoChatSave).
    std::uint8_t m_optGuildEmblem = 1;
    std::int32_t m_optNoShift = 0;
    std::int32_t m_optAura = 0;
    std::int32_t m_optAura2 = 0;
    std::uint8_t m_optShowName = 0;
    std::int32_t m_optSkillFail = 0;
    std::int32_t m_optNoTalkMsg = 0;
    std::int32_t m_optQuickSpell = 0;
    std::int32_t m_optNoTrade = 0;
    // Windows snap to each other ("/window"); on from the start.
    std::int32_t m_optWindow = 1;
    std::uint8_t m_fixedLoadingScreen = 0;
    std::int32_t m_optNoTalkMsg2 = 0;

    // --- Feeding switches and request 0x2D8 ----------------------------------------------
    void SetPetAutoFeeding(std::uint8_t flag);
    void SetHomunSelfFeeding(std::uint8_t flag);
    static void SendOptionFlagKind2(std::uint8_t state);
    // Request 0x2D8: a kind and a 32-bit value.
    static void SendOptionFlagRequest(int kind, std::uint32_t value);
    static void SendOptionFlagKind3(std::uint8_t state);

    // --- Chat prohibition log -----------------------------------------------------------
    void AddProhibitionLog(std::int32_t actorId, std::int32_t minutes);
    void RemoveProhibitionLog(std::int32_t actorId, std::uint32_t minutes);
    void LoadProhibitionLog();
    int CountProhibitions(std::int32_t actorId);
    void RemoveAccountNameRequest(std::int32_t actorId);
    // The server's answer to an account-name request (0x1E0): the request ends and the
    // name joins the received ones.
    void TakeAccountName(std::int32_t actorId, const std::string& name);
    std::vector<SProhibitionLogEntry> m_prohibitionLog;
    std::vector<std::pair<std::int32_t, DWORD>> m_accountNameRequests;
    // Account names the server answered, by actor id (the answer's handler appends them).
    std::vector<std::pair<std::int32_t, std::string>> m_receivedAccountNames;
    // The server's auto-chat-save switch.
    BYTE m_autoChatSave = 0;
    // The away reply's text: sent after message 941 to whoever whispers while the away
    // switch (g_awayMessageSwitch) is on.
    std::string m_awayMessageText;
    // The wheel uses the short-cut bar instead of zooming; the mouse step reads and clears
    // the mark the wheel sets then.
    std::int32_t m_optQuickSpell2 = 0;
    // "/quake": the camera shakes on request while it is on (the option files set it).
    std::int32_t m_optQuake = 1;
    // "/stateinfo": the status balloon follows the mouse over the status icons.
    std::int32_t m_optStateInfo = 0;
    // Status 373's counter and the time it was last set (a packet handler sets both).
    std::int32_t m_status373Count = 0;
    DWORD m_status373Time = 0;
    // Set while items may not be dropped from the inventory.
    BYTE m_inventoryDropBlocked = 0;
    // The title of the last own shop opened.
    std::string m_myShopTitle;
    // Set by the login mode when a character was chosen; the first map entry clears it.
    BYTE m_isFirstMapAfterLogin = 0;
    std::int32_t m_wheelTakenMark = 0;

    // --- Parameters, experience and status values the packet handlers write -------------
    // The 64-bit experience from its two halves (low half in the low 32 bits); the windows
    // that show changing values redraw every time.
    void SetBaseExp(std::uint32_t low, std::uint32_t high);
    void SetJobExp(std::uint32_t low, std::uint32_t high);
    // The stored value of a parameter number of the parameter notice: the named member
    // where one exists (9, 11, 24, 25, 41 to 54, 55), else its place in m_params; null
    // for a number past the table.
    std::int32_t* FindParam(int number);
    static constexpr int kParamCount = 61;
    std::int32_t m_params[kParamCount] = {};
    // The weight percentage at which the weight notices warn.
    std::int32_t m_overweightPercent = 50;
    // The player's body and health states as the actor-state notices leave them.
    std::int32_t m_bodyState = 0;
    std::int32_t m_healthState = 0;
    // Skill cool-downs in progress (statuses 46 and 684 add theirs).
    std::vector<SSkillDelayInfo> m_skillDelays;
    // The bar slots that hold a skill (the short-cut and quick-slot bars rebuild them).
    std::vector<SSkillSlotPlacement> m_shortCutSkillSlots;
    std::vector<SSkillSlotPlacement> m_quickSlotSkillSlots;
    // Set once skill 336 has been added.
    std::int32_t m_skill336Learned = 0;

    // --- Values a replay snapshot carries that nothing else here reads -----------------
    // The character: the member after the status scale, long parameters 0 and 21 (64-bit)
    // and 19, the guild's skill points (packet 0x162), an option value of the registry and
    // option files, a value the player reset clears.
    std::int32_t m_charRecordValue = 0;
    std::int64_t m_longParam0 = 0;
    std::int64_t m_longParam21 = 0;
    std::int32_t m_longParam19 = 0;
    std::int32_t m_guildSkillPoints = 0;
    std::int32_t m_optionValue = 0;
    std::int32_t m_resetValue = 0;
    // The player whose equipment the second equipment window shows, as the equipment-window
    // lists give it: nine look values in the lists' order (job, hair style, four appearance
    // values kept as sent, hair colour, clothes colour, sex), the 24-byte name field, and the
    // body style that only the newest list carries.
    static constexpr int kViewedLookCount = 9;
    static constexpr int kViewedJob = 0;
    static constexpr int kViewedHairStyle = 1;
    static constexpr int kViewedFirstLook = 2;
    static constexpr int kViewedHairColor = 6;
    static constexpr int kViewedClothesColor = 7;
    static constexpr int kViewedSex = 8;
    static constexpr std::size_t kViewedNameSize = 24;
    std::int32_t m_viewedLook[kViewedLookCount] = {};
    char m_viewedName[kViewedNameSize] = {};
    std::int32_t m_viewedBodyStyle = 0;
    std::string GetViewedName() const;
    // Five values beside the player values: one game-state operation's, the message boxes'
    // and the window procedure's, the slash commands', and the member after them.
    std::int32_t m_playerExtraValues[5] = {};
    // The party: the value the map-property handler reads and the party's first text.
    std::int32_t m_partyMapValue = 0;
    std::string m_partyText;
    // The memorial dungeon: the value kept after its state.
    std::int32_t m_memorialValue = 0;
    // The values of this group back to their start (part of Reset).
    void ResetSnapshotValues();
    // The values of this group back to their start (part of Reset).
    void ResetHandlerValues();

private:
    int GetMapProperty(int key) const;
    // Empties every item list, slot set and short-cut slot (tests).
    void ClearItemLists();
    // Empties the tables the data files and scripts fill (tests).
    void ClearLoadedTables();
    void ResetCompanions();

    // The script's icon answers by (status, group), for the host they came from.
    mutable std::map<std::pair<int, int>, std::string> m_statusIconCache;
    mutable const CLuaHost* m_statusIconCacheHost = nullptr;

    // Sizes the four use-level tables, keeping what they hold.
    void SizeSkillUseLevelTables();

    // The script's size of a hot-key list, hidden positions included.
    int GetRawHotKeyListSize(int list) const;
    bool m_managersCreated = false;
    bool m_fontsCreated = false;
    // Closes and deletes the script host LoadLuaFiles made, when there is one.
    void CloseOwnLuaState();
    CLuaHost* m_ownLuaState = nullptr;
};

extern CGameState g_gameState;

// Whisper answers the friend greetings wait for; at most 40.
extern int g_greetingsAwaited;
