// The client's copy of the player's guild: identity, names and notice, numbers, members,
// positions and their rights, related and banished guilds, and the edits the guild window
// has not sent yet. The guild packets write it, the guild windows and the game mode read
// it. It holds data only; some operations ask for the guild windows to be refreshed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>

// Longest texts kept, in bytes.
constexpr std::size_t kGuildNameLength = 24; // guild, master, third, character and position names
constexpr std::size_t kGuildNoticeSubjectLength = 59;
constexpr std::size_t kGuildNoticeTextLength = 119;
constexpr std::size_t kGuildMemoLength = 50;
constexpr std::size_t kGuildBanishReasonLength = 40;

// Copies a text field of a packet: up to its first zero byte and at most maxLength bytes,
// so that a field without a terminator is never read past its end.
void CopyGuildText(std::string& out, std::string_view field, std::size_t maxLength);

struct SGuildMemberInfo {
    int accountId = 0;
    int characterId = 0;
    std::string characterName;
    int headStyle = 0;
    int headPalette = 0;
    int job = 0;
    int sex = 0;
    int positionId = 0;
    std::string positionName;
    int listNumber = 0; // the 16-bit number the member list shows
    std::string memo;
    float share = 0.0f; // percent of the guild's points
    int points = 0;
    int online = 0; // 1 while the member is online
};

struct SGuildPositionInfo {
    int numberA = 0;
    int positionId = 0;
    std::string positionName;
    int right1 = 0; // bit 0 of the packet's mode word
    int right2 = 0; // bit 4
    int numberB = 0;
    int right3 = 0; // bit 8
};

struct SGuildRelationInfo {
    int guildId = 0;
    int kind = 0; // 0 allied
    std::string guildName;
};

struct SGuildBanishInfo {
    int number = 0;
    std::string characterName;
    std::string secondName;
    std::string reason;
};

struct SGuildMemberPositionChange {
    int accountId = 0;
    int characterId = 0;
    int positionId = 0;
};

// The guild-window tabs with a requested flag.
enum {
    GUILD_TAB_INFO,
    GUILD_TAB_MEMBERS,
    GUILD_TAB_POSITIONS,
    GUILD_TAB_SKILLS,
    GUILD_TAB_BANISHED,
    GUILD_TAB_COUNT,
};

class CGuildInfoStore {
public:
    CGuildInfoStore();

    // Forgets the guild: every text and list empty, numbers 0, the tab mask -1.
    void Reset();
    // Reset, keeping guild id, emblem version, rights and the master flag.
    void ResetKeepingIdentity();

    // Bounded copies of the packets' texts.
    void SetGuildName(std::string_view text);
    void SetMasterName(std::string_view text);
    void SetNotice(std::string_view subject, std::string_view text);

    // Members. The entry's texts are kept up to their longest lengths.
    void AddMember(const SGuildMemberInfo& member);
    void ClearMembers();
    // Each member's share of the points and the name of its position.
    void UpdateMemberShares();
    void SetMemberPosition(int accountId, int characterId, int positionId);
    // The 16-bit values are kept sign-extended.
    void UpdateMemberLook(int online, int characterId, int sex, int headStyle, int headPalette);
    void SetMemberOnline(int accountId, int online);
    // Removes the first member of exactly that name; false when there is none.
    bool RemoveMemberByName(std::string_view name);
    // The account id of the first member of exactly that name, or -1.
    int FindMemberByName(std::string_view name) const;
    // A copy of the member, or an empty entry.
    SGuildMemberInfo GetMemberByAccountId(int accountId) const;

    // Banished members.
    void AddEntry(const SGuildBanishInfo& entry);

    // Positions: the one with the entry's id takes all its fields.
    void UpdatePosition(const SGuildPositionInfo& position);

    // Related guilds.
    void RemoveRelation(int guildId, int kind);
    int CountRelations(int kind) const;
    bool IsAllyGuild(int guildId) const;

    std::string m_guildName;
    std::string m_masterName;
    std::string m_noticeSubject;
    std::string m_noticeText;
    int m_guildValue1 = 0; // below 50 the information tab shows value 3 in its place
    int m_memberCount = 0;
    int m_onlineCount = 0; // members online, shown by the information tab
    int m_maxMembers = 0;
    int m_guildValue2 = 0;
    std::string m_thirdName;
    int m_guildValue3 = 0;
    int m_guildValue5 = 0;
    int m_markX = 0;
    int m_markY = 0;
    int m_tabMask = -1; // tabs the player may open; -1 until the server says
    int m_guildId = 0;
    int m_emblemVersion = 0;
    int m_right1 = 0;
    int m_right2 = 0;
    int m_isMaster = 0;
    int m_requested[GUILD_TAB_COUNT] = {};

    std::list<SGuildPositionInfo> m_positions;
    std::list<SGuildMemberInfo> m_members;
    std::list<SGuildRelationInfo> m_relations;
    std::list<SGuildBanishInfo> m_banished;
    std::list<std::string> m_totalInfo;
    std::map<int, std::string> m_positionNames;
    // Edits of the guild window waiting to be sent, by character id and position id.
    std::map<int, SGuildMemberPositionChange> m_pendingMemberPositions;
    std::map<int, SGuildPositionInfo> m_pendingPositions;
};

// The one store. Tests start again from a fresh object: g_guildInfoStore = CGuildInfoStore().
extern CGuildInfoStore g_guildInfoStore;

// Refreshes the guild windows after a change (null: nothing to refresh).
using GuildWindowRefresh = void (*)();
void SetGuildWindowRefresh(GuildWindowRefresh refresh);
