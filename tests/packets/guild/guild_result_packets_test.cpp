// The newer guild information packet, the guild skill list and the guild result.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild_packet_fixture.h"

namespace {

using namespace guildtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Checks how three guild packets fill the global stores and reach their windows: the 114-byte
// information packet, the skill list and the one-byte information result. Skill lists are put
// together from the 37-byte entries built here, whose 24-byte name is not checked afterwards. The
// guild details land in g_guildInfoStore but the skills and points in g_gameState, so the fixture
// clears the latter itself. Window checks need the window made first and its earlier messages or
// redraw mark cleared before the packet is fed.
std::vector<BYTE> SkillEntry(std::uint16_t id, std::uint32_t kind, std::int16_t level, std::int16_t cost,
                             std::int16_t range, BYTE upgradable) {
    return PacketBuilder::Entry()
        .U16(id)
        .U32(kind)
        .I16(level)
        .I16(cost)
        .I16(range)
        .Fixed("ignored", 24)
        .U8(upgradable)
        .Build();
}

// The base fixture resets the guild store but not the skill list and points in the game state, so
// they are cleared here on both sides of a test. The three messages serve results 2, 3 and 4 of
// the information result.
class GuildResultPackets : public GuildPacketTest {
protected:
    void SetUp() override {
        GuildPacketTest::SetUp();
        g_gameState.m_guildSkills.clear();
        g_gameState.m_guildSkillPoints = 0;
        LoadMessages({{685, "m685"}, {686, "m686"}, {694, "m694"}});
    }
    void TearDown() override {
        g_gameState.m_guildSkills.clear();
        g_gameState.m_guildSkillPoints = 0;
        GuildPacketTest::TearDown();
    }
};

TEST_F(GuildResultPackets, NewerInfoStoresTheMemberCountAsOnlineCountAndTheLastValue) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
        const std::vector<BYTE> packet = PacketBuilder(0x1B6)
                                             .U32(77)
                                             .U32(49)
                                             .U32(16)
                                             .U32(56)
                                             .Zeros(28)
                                             .Fixed("Lanterns", 24)
                                             .Fixed("Aldric", 24)
                                             .Fixed("Keep", 16)
                                             .U32(4242)
                                             .Build();
        // The id takes 2 bytes, the four numbers 16, the gap 28, the names 24, 24 and 16, and the
        // last value 4, which makes 114. A field of the wrong width is caught here rather than as
        // shifted values below.
        ASSERT_EQ(packet.size(), 114u);
        Feed(mode, packet);
        const CGuildInfoStore& store = g_guildInfoStore;
        EXPECT_EQ(store.m_guildId, 77);
        EXPECT_EQ(store.m_memberCount, 16);
        // The online count repeats the member count, 16; the 49 sent just before it is not used
        // for this.
        EXPECT_EQ(store.m_onlineCount, 16);
        EXPECT_EQ(store.m_maxMembers, 56);
        // The packet's second name is Aldric, the player's own, and the store marks the player as
        // master.
        EXPECT_EQ(store.m_isMaster, 1);
        EXPECT_EQ(store.m_guildName, "Lanterns");
        EXPECT_EQ(store.m_thirdName, "Keep");
    });
}

// A new list replaces the old one and keeps only ids in the guild range: 10000 and 10019 stay and
// 9999 is dropped.
TEST_F(GuildResultPackets, SkillListKeepsOnlyGuildSkillsAndStoresThePoints) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        SSkillRecord old;
        old.valid = 1;
        // This id is itself a guild skill, so it would survive if the handler merged the lists
        // instead of replacing them.
        old.skillId = 10005;
        g_gameState.m_guildSkills.push_back(old);
        g_windowMgr.MakeWindow(WID_GUILDSKILLWND);
        itemtest::TakeWindowMsgs("UIGuildSkillWnd");
        Feed(mode, PacketBuilder(0x162, true)
                       .I16(-2)
                       .Bytes(SkillEntry(10000, 4, 3, 10, 1, 1))
                       .Bytes(SkillEntry(9999, 4, 1, 1, 1, 0))
                       .Bytes(SkillEntry(10019, 0, 1, 0, 2, 0))
                       .U8(7) // a remainder shorter than an entry
                       .Build());
        // Three entries arrived and one was filtered out. The single byte left at the end is too
        // short for an entry and must not create a third record.
        ASSERT_EQ(g_gameState.m_guildSkills.size(), 2u);
        const SSkillRecord& first = g_gameState.m_guildSkills.front();
        EXPECT_EQ(first.skillId, 10000);
        EXPECT_EQ(first.kind, 4);
        EXPECT_EQ(first.level, 3);
        EXPECT_EQ(first.cost, 10);
        EXPECT_EQ(first.range, 1);
        EXPECT_EQ(first.upgradable, 1);
        EXPECT_EQ(g_gameState.m_guildSkills.back().skillId, 10019);
        // The points are signed: -2 must not come back as 65534.
        EXPECT_EQ(g_gameState.m_guildSkillPoints, -2);
        EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UIGuildSkillWnd"), UIM_REFRESHITEMS), 1);

        // A list without a guild skill still stores the points.
        Feed(mode, PacketBuilder(0x162, true).I16(5).Bytes(SkillEntry(9999, 4, 1, 1, 1, 0)).Build());
        // Filtering out the only entry still clears the two skills stored before.
        EXPECT_TRUE(g_gameState.m_guildSkills.empty());
        EXPECT_EQ(g_gameState.m_guildSkillPoints, 5);
    });
}

// Result 1 redraws the open tab without a line, 2 to 4 show a line without redrawing, and 5 does
// neither.
TEST_F(GuildResultPackets, InfoResultRedrawsTheTabOrShowsALine) {
    struct Case {
        BYTE result;
        std::vector<Line> lines;
        bool redrawn;
    };
    const Case cases[] = {{1, {}, true},
                          {2, {{"m685", 0x002323FA, 0}}, false},
                          {3, {{"m686", 0x002323FA, 0}}, false},
                          {4, {{"m694", 0x002323FA, 0}}, false},
                          {5, {}, false}};
    for (const Case& c : cases) {
        // The cast makes the trace print a number, since a BYTE would be printed as a character.
        SCOPED_TRACE(int(c.result));
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            UIWindow* info = g_windowMgr.MakeWindow(WID_GUILDINFOMANAGEWND);
            ASSERT_NE(info, nullptr);
            // A window may already be marked for redrawing once it is made, which would make the
            // check below pass without the packet.
            info->ClearInvalidated();
            Feed(mode, PacketBuilder(0x1B8).U8(c.result).Build());
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(info->IsInvalidated(), c.redrawn);
        });
    }
    RunInGameMode([&](CGameMode& mode) { // no tab: nothing to redraw
        PrepareNamedPlayer(mode, "Aldric");
        // Result 1 is the one that redraws, so it is the one to send while the window does not
        // exist.
        Feed(mode, PacketBuilder(0x1B8).U8(1).Build());
        EXPECT_TRUE(TakeLines().empty());
    });
}

} // namespace
