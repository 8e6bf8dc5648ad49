// The clan store: its lifecycle, the clan-information packet and the resets.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "gamedata/clan_info_mgr.h"

namespace {

using Relations = std::vector<CClanInfoMgr::lcRelation>;

// Gives each test a store of its own. The assertion in SetUp also stops a test body from running
// when no store could be made, so Clan() does not dereference null there.
class ClanInfoMgrTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CClanInfoMgr::CreateInstance()); }
    void TearDown() override { CClanInfoMgr::DestroyInstance(); }

    static CClanInfoMgr& Clan() { return *CClanInfoMgr::GetInstance(); }

    // The state shared by a new store and a reset one. IsOk() is true in it: an empty store is
    // still a valid one.
    static void ExpectEmpty() {
        const CClanInfoMgr& clan = Clan();
        EXPECT_TRUE(clan.IsOk());
        EXPECT_FALSE(clan.m_inClan);
        EXPECT_EQ(clan.m_clanId, 0);
        EXPECT_EQ(clan.m_onlineMembers, 0);
        EXPECT_EQ(clan.m_shownNumber, 0);
        EXPECT_EQ(clan.m_clanName, "");
        EXPECT_EQ(clan.m_secondName, "");
        EXPECT_EQ(clan.m_mapName, "");
        EXPECT_TRUE(clan.m_relations.empty());
    }
};

TEST_F(ClanInfoMgrTest, OneStoreAtATimeAndItStartsEmpty) {
    ExpectEmpty();
    CClanInfoMgr* first = CClanInfoMgr::GetInstance();
    // A second creation is refused and leaves the first store in place, as the unchanged pointer
    // shows.
    EXPECT_FALSE(CClanInfoMgr::CreateInstance());
    EXPECT_EQ(CClanInfoMgr::GetInstance(), first);
    CClanInfoMgr::DestroyInstance();
    EXPECT_EQ(CClanInfoMgr::GetInstance(), nullptr);
    CClanInfoMgr::DestroyInstance(); // nothing left to delete
    EXPECT_TRUE(CClanInfoMgr::CreateInstance());
}

TEST_F(ClanInfoMgrTest, TheClanPacketReplacesEverythingAndKeepsTheListsApart) {
    Clan().m_onlineMembers = 4;
    EXPECT_FALSE(Clan().m_inClan) << "counts may come before the clan itself";

    Clan().SetClanInfo(3, "Swords", "Master", "lakeside.gat", {"Ally1", "Ally2"}, {"Foe1"});
    // Set after the packet, because SetClanInfo resets this number; the second packet below must
    // bring it back to 0.
    Clan().m_shownNumber = 1;
    EXPECT_TRUE(Clan().m_inClan);
    EXPECT_EQ(Clan().m_clanId, 3);
    EXPECT_EQ(Clan().m_clanName, "Swords");
    EXPECT_EQ(Clan().m_secondName, "Master");
    EXPECT_EQ(Clan().m_mapName, "lakeside.gat");
    EXPECT_EQ(Clan().m_onlineMembers, 0) << "the packet starts from a reset";
    // Both lists end up in one vector, in packet order, with 0 marking names from the first list
    // and 1 those from the second.
    EXPECT_EQ(Clan().m_relations, (Relations{{0, "Ally1"}, {0, "Ally2"}, {1, "Foe1"}}));

    Clan().SetClanInfo(5, "Arrows", "", "pines.gat", {}, {"Foe2"});
    EXPECT_EQ(Clan().m_clanId, 5);
    EXPECT_EQ(Clan().m_clanName, "Arrows");
    EXPECT_EQ(Clan().m_shownNumber, 0);
    EXPECT_EQ(Clan().m_relations, (Relations{{1, "Foe2"}})) << "nothing of the first packet stays";

    Clan().SetClanInfo(6, "Empty", "", "", {}, {});
    EXPECT_TRUE(Clan().m_relations.empty());
}

TEST_F(ClanInfoMgrTest, PacketTextsStopAtTheirZeroByteAndTheirLength) {
    // Fields as the packet carries them: fixed size, and not always terminated.
    const std::string name24(24, 'N');
    const std::string map16(16, 'm');
    // The length is given explicitly, because building the view from the literal alone would stop
    // at the zero byte.
    const std::string_view withZero("Bow\0garbage", 11);
    // One byte of each field is kept for the terminator, so 24 bytes give 23 characters and 16
    // give 15. A relation whose text begins with a zero byte is still added, with an empty name.
    Clan().SetClanInfo(1, name24, withZero, map16, {name24, withZero}, {std::string_view("\0x", 2)});
    EXPECT_EQ(Clan().m_clanName, std::string(23, 'N'));
    EXPECT_EQ(Clan().m_secondName, "Bow");
    EXPECT_EQ(Clan().m_mapName, std::string(15, 'm'));
    EXPECT_EQ(Clan().m_relations, (Relations{{0, std::string(23, 'N')}, {0, "Bow"}, {1, ""}}));
}

// Every field is given a value other than its empty one first, so a field that Reset missed would
// fail ExpectEmpty.
TEST_F(ClanInfoMgrTest, ResetClearsEveryFieldButTheValidFlag) {
    Clan().SetClanInfo(3, "Swords", "Master", "lakeside.gat", {"Ally"}, {"Foe"});
    Clan().m_shownNumber = 1;
    Clan().m_onlineMembers = 4;
    Clan().Reset();
    ExpectEmpty();
}

} // namespace
