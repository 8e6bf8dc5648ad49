// The player's status reset at start-up, the emptying of the running game's lists, the
// window refreshes of changed values, the server-clock correction and a few setters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/mode_mgr.h"
#include "locale/msg_str.h"
#include "packets/dispatch/server_message.h"
#include "platform/win32/win_memory.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Sets and resets the player's share of the game state, from start-up values and emptied lists to
// the server clock, the ping average and skill levels in transition. Setters whose value a window
// shows store it first and then message that window. The server clock is an offset against
// timeGetTime(): SetServerTick sets it, AdjustServerTick corrects it, and both use the same strike
// counter. The skill-level methods share m_skillLevelChanges, which holds a level before and a
// level after for a skill, and queue ids in m_skillLevelForget once a change is done.
constexpr std::size_t kLowMemoryBytes = 163000000;
constexpr std::int64_t kNextExpStart = 999999;
constexpr int kStatCostStart = 2;
constexpr int kFirstStatCostParam = 32; // the costs of raising the six base stats: 32 to 37
constexpr int kStatCount = 6;
// Milliseconds by which the estimated server time may run ahead before it counts as a strike; also
// the size of one correction step.
constexpr std::uint32_t kTickTolerance = 144;
// The strike that reaches this number triggers the correction, so three in a row are tolerated.
constexpr int kTickStrikeLimit = 4;
constexpr std::size_t kPingSampleCount = 3;
constexpr int kFriendOnlineMessage = 1042;
constexpr int kFriendOfflineMessage = 1041;
constexpr DWORD kFriendNoticeColour = 0xFFFF00;
constexpr std::size_t kFriendNoticeBytes = 255;
// What the name store shows until the name setter runs.
constexpr char kUnnamed[15] = {'<', 'n', 'o', ' ', 'n', 'a', 'm', 'e', ' ', 'y', 'e', 't', '>', 0, 0};

void Send(int windowId, int message) { GetGameStateWindows().SendToWindow(windowId, message, 0); }

void InvalidateWhileInGame(int windowId) {
    // Outside the game mode nothing is redrawn, even if the window exists.
    if (g_modeMgr.GetGameMode() == nullptr) {
        return;
    }
    if (UIWindow* window = g_windowMgr.GetWindow(windowId)) {
        window->Invalidate();
        window->InvalidateAll();
    }
}

} // namespace

void CGameState::ResetPlayerState() {
    m_statusScale = std::sqrt(50.0f);
    // One random number from 1 to 1024 fills hit points, their maximum, money, base level and job
    // level alike.
    const std::int32_t start = std::rand() % 1024 + 1;
    m_zell = 0;
    m_weight = 0;
    m_maxWeight = 0;
    SetMaxHp(start);
    SetHp(start);
    m_zell = start;
    m_baseLevel = start;
    m_jobLevel = start;
    StorePlayerName(kUnnamed); // kept masked, as every name is
    std::fill(std::begin(m_statBonuses), std::end(m_statBonuses), 0);
    // Writes 2 to m_params[32] through m_params[37], leaving the other parameters alone.
    std::fill_n(m_params + kFirstStatCostParam, kStatCount, kStatCostStart);
    m_statusPoints = 0;
    std::fill(std::begin(m_combatValues), std::end(m_combatValues), 0);
    m_exp = 0;
    m_nextExp = kNextExpStart;
    m_jobExp = 0;
    m_nextJobExp = kNextExpStart;
    m_side = 0;
    TeamScoreA = -1;
    TeamScoreB = -1;
    m_ownBalloonStyle = 0;
    m_cartCount = 0;
    m_cartMaxCount = 0;
    m_cartWeight = 0;
    m_cartMaxWeight = 0;
    m_vendingSlotCount = 13;
    m_buyingStoreSlotCount = 5;
    m_value20 = 20;
    m_shortCutBarCode = 0;
    m_ammoIndex = 0;
    m_partyExpShare = 0;
    m_partyItemShare[0] = 0;
    m_partyItemShare[1] = 0;
    m_isItemSnap = 0;
    m_isMonsterSnap = 1;
    m_monsterSnapOn_Skill = 1;
    m_monsterSnapOn_NoSkill = 0;
    m_bMakeMissEffect = 1;
    m_isNoCtrl = 0;
    m_friendStateNotice = 1;
    m_bShowBattleFieldIcon = 1;
    MEMORYSTATUS memory{};
    GlobalMemoryStatus(&memory);
    // Stored as 0 or 1; exactly 163000000 bytes does not count as low.
    m_isLowMemory = memory.dwTotalPhys < kLowMemoryBytes ? 1 : 0;
    m_equipWndValue = 0;
}

void CGameState::ClearInventoryAndEquipment() {
    m_inventory.clear();
    // m_averagePing is not reset here and keeps its last value until the next sample arrives.
    m_pingSamples.clear();
    // The slots are emptied one by one, so the array keeps its size and slot numbers stay valid.
    for (SItemRecord& slot : m_equipSlots) {
        slot.Clear();
    }
}

// Empties shop, trade, storage, skill, friend and party data in one go. The inventory and the
// equipment are not included; ClearInventoryAndEquipment handles those.
void CGameState::ClearGameLists() {
    m_purchaseList.clear();
    m_sellList.clear();
    m_shopOfferList.clear();
    ClearMyTrade();
    ClearPartnerTrade();
    m_storage.clear();
    m_playerSkills.clear();
    m_friendList.clear();
    // These three lines do the same as ClearParty, so a field added to one belongs in the other
    // too.
    m_partyList.clear();
    m_partyFlags = 0;
    m_partyName.clear();
    ClearPendingItems();
}

void CGameState::ClearBuyingStoreState() {
    m_storeSearchResults.clear();
    m_minimapMarkCell[0] = -1;
    m_minimapMarkCell[1] = -1;
}

void CGameState::ClearMercenaryCommand() {
    // Read before the command is replaced and written back afterwards, so this setting outlives
    // the clearing.
    const std::int32_t userAi = m_onMerUserAI;
    m_mercCommand = SCompanionCommand();
    m_onMerUserAI = userAi;
}

void CGameState::RefreshHomunInfoWnd() const { InvalidateWhileInGame(WID_HOMUNINFOWND); }

void CGameState::RefreshMerInfoWnd() const { InvalidateWhileInGame(WID_MERINFOWND); }

void CGameState::RefreshFriendWnd() const { Send(WID_MESSENGERGROUPWND, UIM_REFRESHITEMS); }

void CGameState::RefreshFriendAndLists() const {
    RefreshFriendWnd();
    g_windowMgr.RestoreMiniPartyWindows();
}

void CGameState::RefreshCartWnd() const { Send(WID_MERCHANTITEMWND, UIM_REFRESHITEMS); }

void CGameState::RefreshStorageWnd() const { Send(WID_ITEMSTOREWND, UIM_REFRESHITEMS); }

void CGameState::SetMyTradeZell(std::int32_t zell) {
    // Stored before the message goes out, so the window finds the new amount when it refreshes.
    m_myTradeZell = zell;
    Send(WID_EXCHANGEWND, UIM_REFRESHITEMS);
}

void CGameState::SetPartnerTradeZell(std::int32_t zell) {
    m_partnerTradeZell = zell;
    Send(WID_EXCHANGEWND, UIM_REFRESHITEMS);
}

void CGameState::SetEquipWndValue(std::int32_t value) {
    m_equipWndValue = value;
    Send(WID_EQUIPWND, UIM_UPDATE);
}

// Picks one of two stored options by skillMode and reduces it to 0 or 1. With the values from
// ResetPlayerState, any nonzero skillMode turns snapping on and 0 turns it off.
void CGameState::SetMonsterSnap(int skillMode) {
    m_isMonsterSnap = 0;
    if (skillMode != 0) {
        m_isMonsterSnap = m_monsterSnapOn_Skill != 0 ? 1 : 0;
    } else {
        m_isMonsterSnap = m_monsterSnapOn_NoSkill != 0 ? 1 : 0;
    }
}

void CGameState::SetTriple(int a, int b, int c) {
    // The next map is entered on this cell, facing this way.
    m_startCellX = a;
    m_startCellY = b;
    m_startDir = c;
}

// Puts a text into a slot after removing it from the current page, so that page does not show it
// twice. On page 2 the slots searched are 18 to 26. Unused slots hold the word "nothing", which an
// empty text is also stored as.
void CGameState::SetShortCutText(const std::string& text, int index) {
    const int first = m_shortCutPage * 9;
    // The second bound keeps a page that reaches past the name table from running over its end.
    for (int i = first; i < first + 9 && i < kShortCutNameCount; ++i) {
        if (m_shortCutSlotNames[i] == text) {
            m_shortCutSlotNames[i] = "nothing";
        }
    }
    // Comes after the removal on purpose of order: an index out of range still clears the text
    // from the page and then stores nothing.
    if (index < 0 || index >= kShortCutNameCount) {
        return;
    }
    m_shortCutSlotNames[index] = text.empty() ? "nothing" : text;
}

void CGameState::SetHomunSkillUseLevel(int skillId, int level) {
    const int index = skillId - kHomunSkillBase;
    // The sign is tested before the cast, since a skill id below the base would become a huge
    // unsigned index.
    if (index >= 0 && static_cast<std::size_t>(index) < m_homunSkillUseLevel.size()) {
        m_homunSkillUseLevel[static_cast<std::size_t>(index)] = level;
    }
}

void CGameState::SetMercSkillUseLevel(int skillId, int level) {
    const int index = skillId - kMercSkillBase;
    if (index >= 0 && static_cast<std::size_t>(index) < m_mercSkillUseLevel.size()) {
        m_mercSkillUseLevel[static_cast<std::size_t>(index)] = level;
    }
}

void CGameState::SetMyVendingItemCount(int position, std::int32_t count) {
    // std::next does no checking of its own, so the position must lie within the vending list.
    if (position < 0 || position >= GetMyVendingCount()) {
        return;
    }
    std::next(m_myVendingList.begin(), position)->count = count;
}

void CGameState::SetMyVendingItemPrice(int position, std::int32_t price) {
    if (position < 0 || position >= GetMyVendingCount()) {
        return;
    }
    SItemRecord& entry = *std::next(m_myVendingList.begin(), position);
    entry.price = price;
    // Both prices are set together, so a sale price held before is lost.
    entry.salePrice = price;
}

// A friend must match in both accountId and charId. Returns 1 once the state is stored, whether or
// not a chat notice is shown, and 0 if no such friend exists.
int CGameState::SetFriendOnlineState(std::int32_t accountId, std::int32_t charId, std::uint8_t state) {
    auto found = std::find_if(m_friendList.begin(), m_friendList.end(), [&](const SPartyMemberRecord& record) {
        return record.accountId == accountId && record.charId == charId;
    });
    if (found == m_friendList.end()) {
        return 0;
    }
    found->state = state;
    if (m_friendStateNotice == 1) {
        // The message text is data: formatted with typed arguments, cut on a whole character.
        const std::string text = FormatServerMessage(state != 0 ? kFriendOnlineMessage : kFriendOfflineMessage,
                                                     {found->name}, kFriendNoticeBytes);
        GetGameStateWindows().AddChatLine(text.c_str(), kFriendNoticeColour, 0);
    }
    return 1;
}

void CGameState::SetServerTick(DWORD serverTick) {
    // The base is local time minus server time. With 10000 local and 4000 from the server it is
    // 6000, so at local time 10500 the estimate is 4500. Unsigned subtraction keeps this right
    // when timeGetTime() wraps.
    m_serverTickBase = static_cast<std::int32_t>(timeGetTime() - serverTick);
    m_serverTickStrikes = 0;
}

// Compares the estimated server time with a reported one. An estimate that lags is corrected at
// once, while one that leads by more than the tolerance must do so four times in a row before it
// is moved back. A report within the tolerance resets the count.
void CGameState::AdjustServerTick(DWORD serverTick) {
    const DWORD estimate = timeGetTime() - static_cast<DWORD>(m_serverTickBase);
    if (estimate < serverTick) {
        m_serverTickBase = static_cast<std::int32_t>(timeGetTime() - serverTick);
        m_serverTickStrikes = 0;
    } else if (estimate > serverTick + kTickTolerance) {
        m_serverTickStrikes += 1;
        if (m_serverTickStrikes < kTickStrikeLimit) {
            return;
        }
        // The sum in brackets is the local time read at the top, so this is the time spent in this
        // method since then.
        const DWORD elapsed = timeGetTime() - (estimate + static_cast<DWORD>(m_serverTickBase));
        // Raising the base lowers the estimate by 144. If it led by 300, it now leads by 156, so a
        // large lead shrinks over several rounds of strikes. Adding elapsed cancels the time
        // passed since the first reading.
        m_serverTickBase = static_cast<std::int32_t>(static_cast<DWORD>(m_serverTickBase) + kTickTolerance + elapsed);
        m_serverTickStrikes = 0;
    } else {
        m_serverTickStrikes = 0;
    }
}

void CGameState::AddPingSample(DWORD milliseconds) {
    m_pingSamples.push_back(milliseconds);
    // Drops the oldest samples from the front, leaving the last three.
    while (m_pingSamples.size() > kPingSampleCount) {
        m_pingSamples.erase(m_pingSamples.begin());
    }
    std::uint32_t sum = 0;
    for (const std::uint32_t sample : m_pingSamples) {
        sum += sample;
    }
    // The sample just added keeps the divisor above zero. The division truncates: 30, 40 and 51
    // average to 40.
    m_averagePing = sum / static_cast<std::uint32_t>(m_pingSamples.size());
}

// Reconciles an incoming skill level with a recorded change. For a change from 3 to 7, an incoming
// 3 or 7 ends the change and stays as it is. An incoming 5 becomes the new starting level, giving
// 5 to 7, and the record is raised to 7. A level below the starting one alters nothing.
void CGameState::ApplySkillLevelUpdate(SSkillRecord& record) {
    auto change = m_skillLevelChanges.find(record.skillId);
    if (change != m_skillLevelChanges.end()) {
        const int before = change->second.first;
        const int after = change->second.second;
        if (record.level == before || record.level >= after) {
            m_skillLevelForget.push_back(record.skillId);
        } else if (record.level > before) {
            change->second.first = record.level;
            record.level = after;
        }
    }
    // Runs on every path, even without a recorded change, so ids queued earlier by
    // TakeLevelBeforeChange are waiting when it is called.
    ApplySkillLevelForget();
}

// Gives shown the level from before the change, and queues the change for removal once current has
// reached the level after it. Both records should describe the same skill, since the lookup uses
// one id and the queue the other.
void CGameState::TakeLevelBeforeChange(const SSkillRecord& current, SSkillRecord& shown) {
    auto change = m_skillLevelChanges.find(shown.skillId);
    if (change == m_skillLevelChanges.end()) {
        return;
    }
    shown.level = change->second.first;
    if (current.level == change->second.second) {
        m_skillLevelForget.push_back(current.skillId);
    }
}

// Replaces level with the one before skillB's change, if there is one; otherwise level stays as
// passed in. For two different skills this happens on each call, but when both are the same it
// needs a mark, which is used up.
void CGameState::GetLevelBeforeChange(std::int32_t& level, int skillA, int skillB) {
    auto change = m_skillLevelChanges.find(skillB);
    if (change == m_skillLevelChanges.end()) {
        return;
    }
    if (skillA != skillB) {
        level = change->second.first;
        return;
    }
    std::uint8_t& mark = m_skillLevelMarks[skillA];
    if (mark != 0) {
        level = m_skillLevelChanges[skillA].first;
        // mark refers to the stored entry, so the next call with the same skill leaves level alone
        // until the mark is set again.
        mark = 0;
    }
}

void CGameState::ClearFirstLevelBefore() {
    if (!m_skillLevelChanges.empty()) {
        // Only the container's first entry is changed. With 0 as its starting level,
        // ApplySkillLevelUpdate treats an incoming level from 1 up to just below the target as
        // progress.
        m_skillLevelChanges.begin()->second.first = 0;
    }
}

// Puts options, counters and tables back to plain defaults. Several fields overlap with
// ResetPlayerState but get other values, such as 0 for the job level, the next experience goals
// and the status scale, so the order of the two calls decides which remain.
void CGameState::ResetOptionAndSwitchValues() {
    m_isMonsterSnap = 1;
    m_monsterSnapOn_Skill = 1;
    m_monsterSnapOn_NoSkill = 0;
    m_isItemSnap = 0;
    m_bAutoOpenDetailWindowIfLowMemory = 1;
    m_channelCopId = 0;
    m_bShowBattleFieldIcon = 1;
    m_bLockMouse = 0;
    m_isMouseExclusive = 0;
    m_averagePing = 0;
    m_pingSamples.clear();
    // Set to 0 without measuring; ResetPlayerState is the one that looks at the installed memory.
    m_isLowMemory = 0;
    m_friendStateNotice = 1;
    m_equipWndValue = 0;
    m_isNoCtrl = 0;
    m_startCellX = 0;
    m_startCellY = 0;
    m_startDir = 0;
    m_statusScale = 0.0f;
    m_weight = 0;
    m_maxWeight = 0;
    m_jobLevel = 0;
    m_statusPoints = 0;
    std::fill(std::begin(m_combatValues), std::end(m_combatValues), 0);
    m_exp = 0;
    m_nextExp = 0;
    m_jobExp = 0;
    m_nextJobExp = 0;
    m_mapPosTable.clear();
    m_mapPosGroups.clear();
    m_mapPosGroupCount = -1;
    m_mapPosGroupBoxes.clear();
    m_worldViewLoaded = 0;
    m_commandListEntries.clear();
    m_minEffect = 0;
    m_chatMode = 0;
    m_equipOpen = 0;
    m_configOption1 = 0;
    m_optGuildEmblem = 1;
    m_optNoShift = 0;
    m_optAura = 0;
    m_optAura2 = 0;
    m_optShowName = 0;
    m_optSkillFail = 0;
    m_optNoTalkMsg = 0;
    m_optQuickSpell = 0;
    m_optNoTrade = 0;
    m_optWindow = 1;
    m_fixedLoadingScreen = 0;
    m_optNoTalkMsg2 = 0;
    m_petAutoFeeding = 0;
    m_homunSelfFeeding = 0;
    // As a percentage, 100 falls into level 4, the fullest band of PercentToLevel.
    m_petHunger = 100;
    m_homunValue2 = 100;
    m_prohibitionLog.clear();
    m_accountNameRequests.clear();
    ClearBuyingStoreState();
}
