/*
 * Checks the store of guild data: members, positions, relations, the banished list and the texts
 * around them. Tests fill it through its methods or directly through its public containers, then
 * look at the records and at how often the window refresh hook ran. Names of positions live in a
 * map of their own and are copied into the members, so a member's position name depends on when it
 * was last brought up to date. Resets and the cutting of packet texts are covered at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/guild_info_store.h"

namespace {

// Counts calls of the refresh hook. It is a global so that the hook's lambda needs no capture.
int g_refreshes = 0;

class GuildInfoStoreTest : public ::testing::Test {
protected:
    // The counter outlives a test, so it is zeroed before the hook that raises it is installed.
    void SetUp() override {
        g_refreshes = 0;
        SetGuildWindowRefresh([] { ++g_refreshes; });
    }
    // The hook is set outside the store, so it is taken out here to keep it from counting for
    // later tests.
    void TearDown() override { SetGuildWindowRefresh(nullptr); }

    // Goes through the store's own AddMember, which cuts the texts. Share and position name are
    // not passed; UpdateMemberShares fills them in.
    void AddMember(int accountId, int characterId, const std::string& name, int points = 0, int positionId = 0) {
        SGuildMemberInfo member;
        member.accountId = accountId;
        member.characterId = characterId;
        member.characterName = name;
        member.points = points;
        member.positionId = positionId;
        m_store.AddMember(member);
    }

    // Writes to the list directly, so adding a relation here causes no refresh and the counts in
    // the tests start from 0.
    void AddRelation(int guildId, int kind) { m_store.m_relations.push_back({guildId, kind, "guild"}); }

    std::vector<float> Shares() const {
        std::vector<float> shares;
        for (const SGuildMemberInfo& member : m_store.m_members) {
            shares.push_back(member.share);
        }
        return shares;
    }

    CGuildInfoStore m_store;
};

// A share is the member's points times 100 over the sum of all points: 1 and 3 add up to 4 and
// give 25 and 75. When the sum is 0 every share is 0, with no division by zero. These results are
// exact in a float, so comparing them with == is fine.
TEST_F(GuildInfoStoreTest, SharesArePercentOfAllPoints) {
    struct Case {
        std::vector<int> points;
        std::vector<float> shares;
    } cases[] = {
        {{0, 0, 0}, {0.0f, 0.0f, 0.0f}},
        {{1, 3}, {25.0f, 75.0f}},
        {{5}, {100.0f}},
    };
    for (const Case& c : cases) {
        // The cases share one store, and members left from the previous case would add to the sum.
        m_store.ClearMembers();
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            AddMember(static_cast<int>(i), static_cast<int>(i), "m" + std::to_string(i), c.points[i]);
        }
        m_store.UpdateMemberShares();
        EXPECT_EQ(Shares(), c.shares) << ::testing::PrintToString(c.points);
    }
    // Clearing, adding and computing shares leave the window alone; a caller that wants it redrawn
    // must ask for that itself.
    EXPECT_EQ(g_refreshes, 0);
}

TEST_F(GuildInfoStoreTest, MembersTakeTheirPositionsNameAndAnUnnamedPositionGetsAnEmptyEntry) {
    m_store.m_positionNames[3] = "Captain";
    AddMember(1, 10, "Ada", 0, 3);
    AddMember(2, 20, "Bo", 0, 7);
    // Besides the shares, this copies each member's position name out of the map. Looking up id 7,
    // which has no name, adds an empty entry for it.
    m_store.UpdateMemberShares();
    EXPECT_EQ(m_store.m_members.front().positionName, "Captain");
    EXPECT_EQ(m_store.m_members.back().positionName, "");
    ASSERT_EQ(m_store.m_positionNames.count(7), 1u);
    EXPECT_EQ(m_store.m_positionNames[7], "");

    // Both ids must match; the first such member changes.
    m_store.SetMemberPosition(2, 10, 3);
    EXPECT_EQ(m_store.m_members.front().positionId, 3);
    EXPECT_EQ(m_store.m_members.back().positionId, 7);
    // Here the name follows at once, without another UpdateMemberShares, and the unknown id 9 also
    // gets an empty entry in the map.
    m_store.SetMemberPosition(2, 20, 9);
    EXPECT_EQ(m_store.m_members.back().positionId, 9);
    EXPECT_EQ(m_store.m_members.back().positionName, "");
    EXPECT_EQ(m_store.m_positionNames.count(9), 1u);
}

TEST_F(GuildInfoStoreTest, MembersAreFoundAndRemovedByTheirWholeName) {
    // The same name is added twice on purpose, and "An" is a prefix of it, so both partial matches
    // and duplicates would show.
    AddMember(1, 10, "Ann");
    AddMember(2, 20, "An");
    AddMember(3, 30, "Ann");

    // The answer is the member's account id, not an index, and -1 when no name matches.
    EXPECT_EQ(m_store.FindMemberByName("Ann"), 1);
    EXPECT_EQ(m_store.FindMemberByName("An"), 2);
    EXPECT_EQ(m_store.FindMemberByName("A"), -1);
    EXPECT_EQ(m_store.FindMemberByName("Anna"), -1);

    EXPECT_FALSE(m_store.RemoveMemberByName("A"));
    EXPECT_EQ(g_refreshes, 0);
    // Removes the first "Ann" and leaves the second, which the search below then finds as account
    // 3.
    EXPECT_TRUE(m_store.RemoveMemberByName("Ann"));
    EXPECT_EQ(g_refreshes, 1);
    ASSERT_EQ(m_store.m_members.size(), 2u);
    EXPECT_EQ(m_store.m_members.front().accountId, 2);
    EXPECT_EQ(m_store.FindMemberByName("Ann"), 3);

    EXPECT_EQ(m_store.GetMemberByAccountId(3).characterName, "Ann");
    // An unknown account gives a default member, so a caller can tell it by the account id 0.
    const SGuildMemberInfo none = m_store.GetMemberByAccountId(99);
    EXPECT_EQ(none.accountId, 0);
    EXPECT_EQ(none.characterName, "");
}

TEST_F(GuildInfoStoreTest, StatusPacketsUpdateTheFirstMatchingMemberAndAlwaysRefresh) {
    AddMember(1, 10, "Ann");
    AddMember(1, 11, "Ann2");

    // Both members share account 1, so the character id picks the second. The head values are
    // taken as signed 16-bit numbers: 0xFFFF becomes -1 and 0x8000 becomes -32768. The update also
    // marks the member online.
    m_store.UpdateMemberLook(1, 11, 1, 0xFFFF, 0x8000);
    const SGuildMemberInfo& second = m_store.m_members.back();
    EXPECT_EQ(second.online, 1);
    EXPECT_EQ(second.sex, 1);
    EXPECT_EQ(second.headStyle, -1);
    EXPECT_EQ(second.headPalette, -32768);
    EXPECT_EQ(m_store.m_members.front().online, 0);

    // Here the account id alone decides, and the front member of the two is the one changed.
    m_store.SetMemberOnline(1, 1);
    EXPECT_EQ(m_store.m_members.front().online, 1);
    m_store.SetMemberOnline(5, 1);
    m_store.UpdateMemberLook(0, 99, 0, 0, 0);
    // Four calls, four refreshes: account 5 and the pair 0 and 99 match no member, yet the window
    // is still refreshed.
    EXPECT_EQ(g_refreshes, 4);
}

TEST_F(GuildInfoStoreTest, OnlyRelationsOfKindZeroAreAllies) {
    AddRelation(100, 1);
    AddRelation(200, 0);
    AddRelation(300, 1);
    // Guild 100 is in the list, but with kind 1, so being listed is not enough to be an ally.
    EXPECT_FALSE(m_store.IsAllyGuild(100));
    EXPECT_TRUE(m_store.IsAllyGuild(200));
    EXPECT_FALSE(m_store.IsAllyGuild(999));
    EXPECT_EQ(m_store.CountRelations(0), 1);
    EXPECT_EQ(m_store.CountRelations(1), 2);

    m_store.RemoveRelation(100, 0); // the kind must match too
    EXPECT_EQ(m_store.m_relations.size(), 3u);
    EXPECT_EQ(g_refreshes, 0);
    // With id and kind both matching, the entry goes and the window is refreshed once; the failed
    // attempt above caused no refresh.
    m_store.RemoveRelation(100, 1);
    EXPECT_EQ(m_store.CountRelations(1), 1);
    EXPECT_EQ(g_refreshes, 1);
}

TEST_F(GuildInfoStoreTest, APositionChangeReplacesTheEntryOfItsId) {
    m_store.m_positions.push_back({1, 5, "Old", 0, 0, 2, 0});
    m_store.m_positions.push_back({1, 6, "Other", 0, 0, 2, 0});
    // The second value, 5, is the id that selects the entry; all the other fields are overwritten,
    // the three rights included, which add up to 3.
    m_store.UpdatePosition({9, 5, "New", 1, 1, 8, 1});
    const SGuildPositionInfo& changed = m_store.m_positions.front();
    EXPECT_EQ(changed.numberA, 9);
    EXPECT_EQ(changed.positionName, "New");
    EXPECT_EQ(changed.right1 + changed.right2 + changed.right3, 3);
    EXPECT_EQ(changed.numberB, 8);
    EXPECT_EQ(m_store.m_positions.back().positionName, "Other");
    // An unknown id is ignored and adds no entry.
    m_store.UpdatePosition({9, 42, "None", 1, 1, 8, 1});
    EXPECT_EQ(m_store.m_positions.size(), 2u);
}

TEST_F(GuildInfoStoreTest, ResetForgetsTheGuild) {
    m_store.SetGuildName("Wolves");
    m_store.SetNotice("Raid", "Tonight");
    m_store.m_guildId = 77;
    m_store.m_emblemVersion = 3;
    m_store.m_right1 = 1;
    m_store.m_right2 = 1;
    m_store.m_isMaster = 1;
    m_store.m_tabMask = 0x91;
    m_store.m_memberCount = 12;
    m_store.m_requested[GUILD_TAB_BANISHED] = 1;
    AddMember(1, 10, "Ann");
    AddRelation(100, 0);
    m_store.AddEntry({0, "Cut", "Second", "Reason"});
    m_store.m_totalInfo.push_back("total");
    m_store.m_positionNames[1] = "One";
    m_store.m_pendingMemberPositions[10] = {1, 10, 2};
    m_store.m_pendingPositions[2] = {};

    // A copy, so that both kinds of reset start from the same filled store.
    CGuildInfoStore kept = m_store;
    kept.ResetKeepingIdentity();
    EXPECT_EQ(kept.m_guildId, 77);
    EXPECT_EQ(kept.m_emblemVersion, 3);
    EXPECT_EQ(kept.m_right1 + kept.m_right2 + kept.m_isMaster, 3);
    // The tab mask is not part of the identity: it goes back to -1 in this reset too.
    EXPECT_EQ(kept.m_tabMask, -1);
    EXPECT_TRUE(kept.m_members.empty());

    m_store.Reset();
    EXPECT_EQ(m_store.m_tabMask, -1);
    EXPECT_EQ(m_store.m_guildId, 0);
    EXPECT_EQ(m_store.m_emblemVersion + m_store.m_right1 + m_store.m_right2 + m_store.m_isMaster, 0);
    EXPECT_EQ(m_store.m_requested[GUILD_TAB_BANISHED], 0);
    // The joined text is empty only if all three strings are.
    EXPECT_EQ(m_store.m_guildName + m_store.m_noticeSubject + m_store.m_noticeText, "");
    EXPECT_EQ(m_store.m_memberCount, 0);
    EXPECT_TRUE(m_store.m_members.empty());
    EXPECT_TRUE(m_store.m_relations.empty());
    EXPECT_TRUE(m_store.m_banished.empty());
    EXPECT_TRUE(m_store.m_totalInfo.empty());
    EXPECT_TRUE(m_store.m_positionNames.empty());
    EXPECT_TRUE(m_store.m_pendingMemberPositions.empty());
    EXPECT_TRUE(m_store.m_pendingPositions.empty());

    // A new store starts with the same mask of -1 that a reset restores.
    const CGuildInfoStore fresh;
    EXPECT_EQ(fresh.m_tabMask, -1);
}

// Guild texts keep their full field length, so an unterminated 24-byte name stays 24 characters
// long. The notice is cut at 59 and 119, the memo at 50 and the reason at 40.
TEST_F(GuildInfoStoreTest, TextsFromPacketsAreCutAtTheirTerminatorOrTheirLongestLength) {
    // A 24-byte name field without a terminator, followed by other bytes of the packet.
    const std::string packet = std::string(24, 'N') + "after";
    m_store.SetGuildName(std::string_view(packet.data(), 24));
    EXPECT_EQ(m_store.m_guildName, std::string(24, 'N'));
    // The whole 29-byte packet is passed this time, and the limit of 24 keeps "after" out of the
    // name.
    m_store.SetMasterName(packet);
    EXPECT_EQ(m_store.m_masterName, std::string(24, 'N'));

    m_store.SetNotice(std::string(80, 's'), std::string(200, 't'));
    EXPECT_EQ(m_store.m_noticeSubject.size(), 59u);
    EXPECT_EQ(m_store.m_noticeText.size(), 119u);

    SGuildMemberInfo member;
    member.characterName = std::string(30, 'c');
    member.memo = std::string(64, 'm');
    // The length is explicit so that the zero byte and the s after it reach the store, which must
    // stop at "Po".
    member.positionName = std::string("Po\0s", 4);
    m_store.AddMember(member);
    EXPECT_EQ(m_store.m_members.back().characterName.size(), 24u);
    EXPECT_EQ(m_store.m_members.back().memo.size(), 50u);
    EXPECT_EQ(m_store.m_members.back().positionName, "Po");

    m_store.AddEntry({0, std::string(30, 'a'), std::string(30, 'b'), std::string(60, 'r')});
    EXPECT_EQ(m_store.m_banished.back().characterName.size(), 24u);
    EXPECT_EQ(m_store.m_banished.back().secondName.size(), 24u);
    EXPECT_EQ(m_store.m_banished.back().reason.size(), 40u);
    // Of the setters and additions so far just one asked for a refresh, and it was not AddMember,
    // which causes none in the shares test.
    EXPECT_EQ(g_refreshes, 1);

    m_store.m_positions.push_back({0, 4, "p", 0, 0, 0, 0});
    m_store.UpdatePosition({0, 4, std::string(40, 'q'), 0, 0, 0, 0});
    EXPECT_EQ(m_store.m_positions.back().positionName.size(), 24u);

    // A default string_view has a null data pointer and length 0. The target must still be
    // overwritten, so the old text may not remain.
    std::string out = "old";
    CopyGuildText(out, std::string_view(), 24);
    EXPECT_EQ(out, "");
}

} // namespace
