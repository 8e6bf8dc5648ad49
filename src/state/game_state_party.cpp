// The party and friend lists, the mini-party placements and the exclusion lists.
#include <algorithm>
#include <iterator>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "state/game_state.h"
#include "state/game_state_links.h"

// Keeps the party list and the friend list as two lists of the same record type, served by shared
// helpers that store, find and index members. Lookups hand out copies, with a default record when
// nothing matches, while the setters change the stored record in place and ignore an unknown id.
// Greeting the friends sends one whisper per friend through the current mode and raises
// g_greetingsAwaited, a global count that stops at a fixed ceiling.
int g_greetingsAwaited = 0;

namespace {

// Sixteen colours for positions 0 to 15. Positions 3 and 15 share 0xFF780000, so a colour does not
// identify a member.
constexpr std::uint32_t kPartyColours[] = {
    0xFF0A3278, 0xFF007878, 0xFF000000, 0xFF780000, 0xFF007800, 0xFF787800, 0xFF780078, 0xFF783200,
    0xFF787878, 0xFF000078, 0xFF003232, 0xFF320000, 0xFF003200, 0xFF323200, 0xFF320032, 0xFF780000,
};
constexpr std::uint32_t kLastPartyColour = 0xFF323232;

constexpr int kMsgWhisper = 11;
constexpr int kMaxGreetingsAwaited = 40;

// Replaces or appends the member of that name; the record takes the colour of its place.
SPartyMemberRecord& StoreMember(std::list<SPartyMemberRecord>& list, SPartyMemberRecord record) {
    // Counts the places passed, so it ends as the index of the match or, without one, as the old
    // list size. With three members stored, replacing the second uses colour 1 and a new name uses
    // colour 3.
    int position = 0;
    for (SPartyMemberRecord& member : list) {
        if (member.name == record.name) {
            record.colour = CGameState::GetPartyColour(position);
            // The whole record is overwritten, role and values included, but the member keeps its
            // place in the list.
            member = record;
            return member;
        }
        ++position;
    }
    record.colour = CGameState::GetPartyColour(position);
    list.push_back(record);
    return list.back();
}

// Returns a copy, so changing the result does not change the list. A caller recognises a miss only
// by the default field values.
template <class Match> SPartyMemberRecord FindMember(const std::list<SPartyMemberRecord>& list, Match match) {
    auto it = std::find_if(list.begin(), list.end(), match);
    return it != list.end() ? *it : SPartyMemberRecord();
}

// The pointer leads into the list itself and holds until that member is erased, which lets the
// setters below write through it.
SPartyMemberRecord* FindById(std::list<SPartyMemberRecord>& list, std::int32_t accountId) {
    auto it = std::find_if(list.begin(), list.end(),
                           [accountId](const SPartyMemberRecord& member) { return member.accountId == accountId; });
    return it != list.end() ? &*it : nullptr;
}

SPartyMemberRecord MemberAt(const std::list<SPartyMemberRecord>& list, int position) {
    // Checked first because advancing a list iterator past the end is undefined.
    if (position < 0 || position >= static_cast<int>(list.size())) {
        return SPartyMemberRecord();
    }
    return *std::next(list.begin(), position);
}

} // namespace

void CGameState::AddPartyMember(const SPartyMemberRecord& record) {
    SPartyMemberRecord stored = record;
    // Swaps the last three characters for "rsw", so "field.gat" is stored as "field.rsw". Names of
    // four characters or fewer stay as they came.
    if (stored.mapName.size() > 4) {
        stored.mapName.resize(stored.mapName.size() - 3);
        stored.mapName += "rsw";
    }
    StoreMember(m_partyList, std::move(stored));
}

void CGameState::RemovePartyMemberByName(const std::string& name) {
    auto it = std::find_if(m_partyList.begin(), m_partyList.end(),
                           [&name](const SPartyMemberRecord& member) { return member.name == name; });
    if (it != m_partyList.end()) {
        // Later members move up one place but keep their stored colour until StoreMember handles
        // them again.
        m_partyList.erase(it);
    }
}

std::int32_t CGameState::GetPartyMemberIdByName(const std::string& name) const {
    // An unknown name yields the accountId of a default record.
    return GetPartyMemberByName(name).accountId;
}

void CGameState::SetPartyMemberRole(std::int32_t accountId, std::int32_t role) {
    if (SPartyMemberRecord* member = FindById(m_partyList, accountId)) {
        member->role = role;
    }
}

void CGameState::SetPartyMemberValues(std::int32_t accountId, std::int16_t first, std::int16_t second) {
    if (SPartyMemberRecord* member = FindById(m_partyList, accountId)) {
        member->values[0] = first;
        member->values[1] = second;
    }
}

void CGameState::SetPartyMemberLastValue(std::int32_t accountId, std::int32_t value) {
    if (SPartyMemberRecord* member = FindById(m_partyList, accountId)) {
        member->lastValue = value;
    }
}

SPartyMemberRecord CGameState::GetPartyMemberById(std::int32_t accountId) const {
    return FindMember(m_partyList, [accountId](const SPartyMemberRecord& m) { return m.accountId == accountId; });
}

SPartyMemberRecord CGameState::GetPartyMemberByName(const std::string& name) const {
    return FindMember(m_partyList, [&name](const SPartyMemberRecord& m) { return m.name == name; });
}

SPartyMemberRecord CGameState::GetPartyMemberAt(int position) const { return MemberAt(m_partyList, position); }

int CGameState::CountOnlinePartyMembers() const {
    // Only records with state 0 are counted; an empty list gives 0.
    return static_cast<int>(std::count_if(m_partyList.begin(), m_partyList.end(),
                                          [](const SPartyMemberRecord& member) { return member.state == 0; }));
}

void CGameState::ClearParty() {
    m_partyList.clear();
    m_partyFlags = 0;
    m_partyName.clear();
}

std::uint32_t CGameState::GetPartyColour(int position) {
    constexpr int count = static_cast<int>(std::size(kPartyColours));
    // Position 15 still reads the table, while 16 and up, or a negative position, get the fallback
    // colour.
    return position >= 0 && position < count ? kPartyColours[position] : kLastPartyColour;
}

const SPartyMemberRecord& CGameState::AddFriend(const SPartyMemberRecord& record) {
    // A friend of the same name is replaced, not doubled. The returned reference points into
    // m_friendList and ends with that entry.
    return StoreMember(m_friendList, record);
}

// Matches by charId, unlike the party removal, which goes by name. The result tells whether a
// friend was erased.
bool CGameState::RemoveFriend(std::int32_t charId) {
    auto it = std::find_if(m_friendList.begin(), m_friendList.end(),
                           [charId](const SPartyMemberRecord& member) { return member.charId == charId; });
    if (it == m_friendList.end()) {
        return false;
    }
    m_friendList.erase(it);
    return true;
}

SPartyMemberRecord CGameState::GetFriendAt(int position) const { return MemberAt(m_friendList, position); }

void CGameState::GreetFriends(const char* text) {
    const std::string greeting = std::string("(Hi) ") + (text != nullptr ? text : "*^_^*");
    CGameStateLinks& links = GetGameStateLinks();
    for (const SPartyMemberRecord& member : m_friendList) {
        // The whisper message below carries just the name, so the text has to be set before each
        // send.
        links.SetChatText(greeting);
        if (CMode* mode = g_modeMgr.GetCurMode()) {
            // Passes a pointer into the stored record as an integer; it is valid only while this
            // friend stays in the list.
            mode->SendMsg(kMsgWhisper, reinterpret_cast<std::intptr_t>(member.name.c_str()), 0, 0, 0);
        }
        // Counted for each friend even when there is no current mode, and held at 40 once reached.
        g_greetingsAwaited = std::min(g_greetingsAwaited + 1, kMaxGreetingsAwaited);
    }
}

SMiniPartyInfo CGameState::GetMiniPartyInfo(std::int32_t memberId) const {
    auto it = std::find_if(m_miniPartyInfo.begin(), m_miniPartyInfo.end(),
                           [memberId](const SMiniPartyInfo& info) { return info.memberId == memberId; });
    return it != m_miniPartyInfo.end() ? *it : SMiniPartyInfo();
}

void CGameState::RemoveExcludedId(std::int32_t accountId) {
    // Removes the first match only; a second copy of the same id would remain.
    auto it = std::find(m_excludedIds.begin(), m_excludedIds.end(), accountId);
    if (it != m_excludedIds.end()) {
        m_excludedIds.erase(it);
    }
}

void CGameState::RemoveExcludedName(const std::string& name) {
    auto it = std::find(m_excludedNames.begin(), m_excludedNames.end(), name);
    if (it != m_excludedNames.end()) {
        m_excludedNames.erase(it);
    }
}
