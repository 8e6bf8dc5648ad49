/*
 * Stores the player's guild as plain public fields and lists, with methods for the changes that
 * need a search, a length limit or a window refresh. Texts pass through CopyGuildText when they
 * come as packet fields and through Bound when they arrive inside an entry. Some changes end in
 * RefreshGuildWindows, which calls the one function set by SetGuildWindowRefresh; the others leave
 * the refresh to the caller. The member and online counters are not derived from the member list,
 * so adding or removing a member leaves them as they are.
 */
#include "gamedata/guild_info_store.h"

#include <algorithm>

CGuildInfoStore g_guildInfoStore;

namespace {

GuildWindowRefresh g_refresh = nullptr;

void RefreshGuildWindows() {
    if (g_refresh != nullptr) {
        g_refresh();
    }
}

// Cuts an owned text the way a packet field is read.
void Bound(std::string& text, std::size_t maxLength) {
    // The smallest of the three wins, and npos, the largest value, drops out when there is no zero
    // byte. Seven bytes "Bob", zero, "xyz" with a limit of 24 shrink to 3.
    text.resize(std::min({text.size(), maxLength, text.find('\0')}));
}

} // namespace

void SetGuildWindowRefresh(GuildWindowRefresh refresh) { g_refresh = refresh; }

void CopyGuildText(std::string& out, std::string_view field, std::size_t maxLength) {
    // The cut comes first, so the search for the zero byte stays within maxLength. When none is
    // found, end is npos and the whole cut field is taken.
    field = field.substr(0, std::min(field.size(), maxLength));
    const std::size_t end = field.find('\0');
    out.assign(field.substr(0, end));
}

CGuildInfoStore::CGuildInfoStore() { Reset(); }

void CGuildInfoStore::Reset() {
    m_tabMask = -1;
    m_guildId = 0;
    m_emblemVersion = 0;
    m_right1 = 0;
    m_right2 = 0;
    m_isMaster = 0;
    std::fill(std::begin(m_requested), std::end(m_requested), 0);

    m_guildName.clear();
    m_masterName.clear();
    m_noticeSubject.clear();
    m_noticeText.clear();
    m_thirdName.clear();
    m_guildValue1 = m_guildValue2 = m_guildValue3 = m_guildValue5 = 0;
    m_memberCount = 0;
    m_onlineCount = 0;
    m_maxMembers = 0;
    m_markX = 0;
    m_markY = 0;

    m_positions.clear();
    m_members.clear();
    m_relations.clear();
    m_banished.clear();
    m_totalInfo.clear();
    m_positionNames.clear();
    m_pendingMemberPositions.clear();
    m_pendingPositions.clear();
}

// Saves five values around a full Reset. Another value that should survive has to be saved and
// restored here too; the guild name, the tab mask and the requested flags do not survive.
void CGuildInfoStore::ResetKeepingIdentity() {
    const int guildId = m_guildId;
    const int emblemVersion = m_emblemVersion;
    const int right1 = m_right1;
    const int right2 = m_right2;
    const int isMaster = m_isMaster;
    Reset();
    m_guildId = guildId;
    m_emblemVersion = emblemVersion;
    m_right1 = right1;
    m_right2 = right2;
    m_isMaster = isMaster;
}

void CGuildInfoStore::SetGuildName(std::string_view text) { CopyGuildText(m_guildName, text, kGuildNameLength); }

void CGuildInfoStore::SetMasterName(std::string_view text) { CopyGuildText(m_masterName, text, kGuildNameLength); }

void CGuildInfoStore::SetNotice(std::string_view subject, std::string_view text) {
    CopyGuildText(m_noticeSubject, subject, kGuildNoticeSubjectLength);
    CopyGuildText(m_noticeText, text, kGuildNoticeTextLength);
}

// The entry is copied first and then cut inside the list, so the caller's object stays whole.
// Share and position name are taken as given until UpdateMemberShares runs.
void CGuildInfoStore::AddMember(const SGuildMemberInfo& member) {
    SGuildMemberInfo& added = m_members.emplace_back(member);
    Bound(added.characterName, kGuildNameLength);
    Bound(added.positionName, kGuildNameLength);
    Bound(added.memo, kGuildMemoLength);
}

void CGuildInfoStore::ClearMembers() { m_members.clear(); }

void CGuildInfoStore::UpdateMemberShares() {
    // A double holds the total, so the sum of many large int values does not overflow.
    double sum = 0.0;
    for (const SGuildMemberInfo& member : m_members) {
        sum += member.points;
    }
    for (SGuildMemberInfo& member : m_members) {
        // Points of 30 and 10 give shares of 75 and 25. A total of zero gives 0 for everyone
        // instead of a division by zero.
        member.share = sum != 0.0 ? static_cast<float>(member.points) * 100.0f / static_cast<float>(sum) : 0.0f;
    }
    for (SGuildMemberInfo& member : m_members) {
        // The names must be in m_positionNames before this runs: an id without a name gets an
        // empty entry in the map, and the member's position name becomes empty.
        member.positionName = m_positionNames[member.positionId];
    }
}

void CGuildInfoStore::SetMemberPosition(int accountId, int characterId, int positionId) {
    for (SGuildMemberInfo& member : m_members) {
        // Both ids must match; an unknown pair changes nothing.
        if (member.accountId == accountId && member.characterId == characterId) {
            member.positionId = positionId;
            member.positionName = m_positionNames[positionId];
            return;
        }
    }
}

void CGuildInfoStore::UpdateMemberLook(int online, int characterId, int sex, int headStyle, int headPalette) {
    for (SGuildMemberInfo& member : m_members) {
        if (member.characterId == characterId) {
            // The cast to 16 bits makes 65535 come out as -1 in the int field.
            member.sex = static_cast<std::int16_t>(sex);
            member.headStyle = static_cast<std::int16_t>(headStyle);
            member.headPalette = static_cast<std::int16_t>(headPalette);
            member.online = online;
            break;
        }
    }
    // Runs even when no member had the id, unlike RemoveMemberByName, which refreshes only after a
    // removal.
    RefreshGuildWindows();
}

void CGuildInfoStore::SetMemberOnline(int accountId, int online) {
    for (SGuildMemberInfo& member : m_members) {
        // Only the account id is compared, so the first entry of that account takes the value.
        if (member.accountId == accountId) {
            member.online = online;
            break;
        }
    }
    RefreshGuildWindows();
}

bool CGuildInfoStore::RemoveMemberByName(std::string_view name) {
    auto found = std::find_if(m_members.begin(), m_members.end(),
                              [name](const SGuildMemberInfo& member) { return member.characterName == name; });
    if (found == m_members.end()) {
        return false;
    }
    m_members.erase(found);
    RefreshGuildWindows();
    return true;
}

int CGuildInfoStore::FindMemberByName(std::string_view name) const {
    for (const SGuildMemberInfo& member : m_members) {
        if (member.characterName == name) {
            return member.accountId;
        }
    }
    return -1;
}

// The result is a copy, so changing it does not reach the store. A miss gives an entry whose
// account id is 0.
SGuildMemberInfo CGuildInfoStore::GetMemberByAccountId(int accountId) const {
    for (const SGuildMemberInfo& member : m_members) {
        if (member.accountId == accountId) {
            return member;
        }
    }
    return SGuildMemberInfo();
}

void CGuildInfoStore::AddEntry(const SGuildBanishInfo& entry) {
    SGuildBanishInfo& added = m_banished.emplace_back(entry);
    Bound(added.characterName, kGuildNameLength);
    Bound(added.secondName, kGuildNameLength);
    Bound(added.reason, kGuildBanishReasonLength);
    RefreshGuildWindows();
}

// Replaces a known position only: an unknown id is ignored, not added. The name map and the
// members' position names stay as they were, and no refresh is asked for.
void CGuildInfoStore::UpdatePosition(const SGuildPositionInfo& position) {
    for (SGuildPositionInfo& kept : m_positions) {
        if (kept.positionId == position.positionId) {
            kept = position;
            Bound(kept.positionName, kGuildNameLength);
            return;
        }
    }
}

void CGuildInfoStore::RemoveRelation(int guildId, int kind) {
    auto found = std::find_if(m_relations.begin(), m_relations.end(), [&](const SGuildRelationInfo& relation) {
        // Matching the kind as well leaves an entry of the same guild under another kind in place.
        return relation.guildId == guildId && relation.kind == kind;
    });
    if (found == m_relations.end()) {
        return;
    }
    m_relations.erase(found);
    RefreshGuildWindows();
}

int CGuildInfoStore::CountRelations(int kind) const {
    return static_cast<int>(
        std::count_if(m_relations.begin(), m_relations.end(),
                      [kind](const SGuildRelationInfo& relation) { return relation.kind == kind; }));
}

bool CGuildInfoStore::IsAllyGuild(int guildId) const {
    return std::any_of(m_relations.begin(), m_relations.end(), [guildId](const SGuildRelationInfo& relation) {
        return relation.guildId == guildId && relation.kind == 0;
    });
}
