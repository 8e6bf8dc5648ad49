// Name checks (friends, guild members, look-alikes, exclusions), item-index and service
// predicates, and the map-object light flags.
#include <algorithm>
#include <cstdlib>

#include "gamedata/guild_info_store.h"
#include "locale/client_info.h"
#include "modes/game/map_tables.h"
#include "state/game_state.h"
#include "state/game_state_links.h"

namespace {

// Compares the index alone and ignores the count, so a record with count 0 still matches. The slot
// checks below test the count as well.
template <class List> bool HoldsIndex(const List& list, std::int32_t index) {
    return std::any_of(list.begin(), list.end(), [index](const SItemRecord& record) { return record.index == index; });
}

} // namespace

// An empty text counts as having an edge blank, which also keeps front() and back() from being
// called on an empty string. Only the space character is tested, so a tab passes.
bool CGameState::HasEdgeBlank(const std::string& text) {
    return text.empty() || text.front() == ' ' || text.back() == ' ';
}

// The top bit marks a byte outside ASCII: 0xBE & 0x80 is 0x80, so that text fails. An empty text
// passes.
bool CGameState::IsAsciiText(const std::string& text) {
    return std::none_of(text.begin(), text.end(), [](char ch) { return (static_cast<unsigned char>(ch) & 0x80) != 0; });
}

// Sex 1 is wrong for the female list and sex 0 for the male list. Job 19 with sex 0 gives true,
// with sex 1 false; a job in neither list is never wrong.
bool CGameState::IsJobWrongSex(int job, int sex) {
    static constexpr int kMaleOnly[] = {19, 4020, 4042, 4068, 4075, 4104};
    static constexpr int kFemaleOnly[] = {20, 4021, 4043, 4069, 4076, 4105};
    const auto has = [job](const auto& jobs) {
        return std::find(std::begin(jobs), std::end(jobs), job) != std::end(jobs);
    };
    return (sex == 1 && has(kFemaleOnly)) || (sex == 0 && has(kMaleOnly));
}

// Mind the negation: one member for whom IsLookAlikeName returns false makes this true. An empty
// member list gives false.
bool CGameState::IsLookAlikeGuildMember(const std::string& text) const {
    // A copy, so that the search does not depend on the store staying unchanged.
    const std::list<SGuildMemberInfo> members = g_guildInfoStore.m_members;
    return std::any_of(members.begin(), members.end(), [&text](const SGuildMemberInfo& member) {
        return !IsLookAlikeName(text, member.characterName);
    });
}

bool CGameState::IsLookAlikeFriend(const std::string& text) const {
    return std::any_of(m_friendList.begin(), m_friendList.end(),
                       [&text](const SPartyMemberRecord& entry) { return !IsLookAlikeName(text, entry.name); });
}

// The master's name is kept apart from the member list and compared separately, so it matches even
// while the list is empty.
bool CGameState::IsGuildMemberName(const std::string& text) const {
    const auto& members = g_guildInfoStore.m_members;
    const bool member = std::any_of(members.begin(), members.end(),
                                    [&text](const SGuildMemberInfo& entry) { return entry.characterName == text; });
    return member || g_guildInfoStore.m_masterName == text;
}

bool CGameState::IsFriendName(const std::string& text) const { return FindFriend(text) != nullptr; }

bool CGameState::IsExcludedName(const std::string& text) const {
    return std::find(m_excludedNames.begin(), m_excludedNames.end(), text) != m_excludedNames.end();
}

// FindMemberByName returns a position, where 0 is a valid hit, hence the test for >= 0. A text
// containing "</MSG>" counts as known whatever name it holds.
bool CGameState::IsKnownName(const std::string& text) const {
    return text == GetPlayerName() || IsFriendName(text) || g_guildInfoStore.FindMemberByName(text) >= 0 ||
           text.find("</MSG>") != std::string::npos;
}

// The current map is normalised before the search, so the names in m_exceptionMinimapNames must
// have that same form to match.
bool CGameState::IsMinimapAllowed() const {
    const std::string map = GetNormalizedMapName(GetCurrentMap());
    return std::find(m_exceptionMinimapNames.begin(), m_exceptionMinimapNames.end(), map) ==
           m_exceptionMinimapNames.end();
}

bool CGameState::IsExcludedId(std::int32_t accountId) const {
    return std::find(m_excludedIds.begin(), m_excludedIds.end(), accountId) != m_excludedIds.end();
}

bool CGameState::HasInventoryIndex(std::int32_t index) const { return HoldsIndex(m_inventory, index); }

bool CGameState::IsInShopOfferList(std::int32_t index) const { return HoldsIndex(m_shopOfferList, index); }

// A slot with count 0 is empty, and an index still standing in it must not match.
bool CGameState::IsInMyTradeSlots(std::int32_t index) const {
    return std::any_of(m_myTradeSlots.begin(), m_myTradeSlots.end(),
                       [index](const SItemRecord& slot) { return slot.count != 0 && slot.index == index; });
}

// Ammunition is tracked by its own index, apart from the equipment slots. Index 0 is ruled out
// there, or it would match whenever m_ammoIndex is 0.
bool CGameState::IsEquippedIndex(std::int32_t index) const {
    if (index != 0 && index == m_ammoIndex) {
        return true;
    }
    return std::any_of(m_equipSlots.begin(), m_equipSlots.end(),
                       [index](const SItemRecord& slot) { return slot.count == 1 && slot.index == index; });
}

// The record keeps its id as text, which strtol turns into a decimal number; a text without
// leading digits yields 0.
bool CGameState::IsInLastCashShopTab(std::int32_t itemId) const {
    const ItemList& tab = m_cashShopTabLists[kCashShopTabCount - 1];
    return std::any_of(tab.begin(), tab.end(), [itemId](const SItemRecord& record) {
        return std::strtol(record.itemIdText.c_str(), nullptr, 10) == itemId;
    });
}

bool CGameState::IsBuyingStoreItem(std::int32_t itemId) const {
    return std::find(m_buyingStoreItemIds.begin(), m_buyingStoreItemIds.end(), itemId) != m_buyingStoreItemIds.end();
}

// With 5 pieces held, an entry of 3 passes and an entry of 6 fails. The test for held.count > 0
// also refuses an entry of 0 for an item no longer held. An empty list is valid.
bool CGameState::IsSellListValid() const {
    return std::all_of(m_sellList.begin(), m_sellList.end(), [this](const SItemRecord& entry) {
        const SItemRecord held = GetInventoryItem(entry.index);
        return held.count > 0 && held.count >= entry.count;
    });
}

bool CGameState::IsListedAccountKind7(int kind) const {
    return IsAdminAid(static_cast<DWORD>(m_accountId)) && kind == 7;
}

// Zero is ruled out first, otherwise a player whose own guild id is 0 would match it.
bool CGameState::IsOwnGuildId(int guildId) { return guildId != 0 && GetGameStateLinks().GetPlayerGuildId() == guildId; }
