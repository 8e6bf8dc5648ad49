// Guild notices, results and chat, and the clan packets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild_packet_fixture.h"

namespace {

using namespace guildtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Feeds hand-built guild and clan packets through the running game mode and checks what each
// leaves behind: chat lines, the global guild store and clan singleton, window messages and calls
// on the player. A test first names the player with PrepareNamedPlayer, which also empties the
// chat, because several handlers behave differently when the packet's name is the player's own.
// Then it feeds a packet and collects the results with TakeLines or TakeWindowMsgs, which hand
// over what gathered since the last call. The stores are globals, so state set for one packet
// stays until a test or the fixture resets it.
constexpr DWORD kRed = 0x000000FF;
// Colours hold red in the lowest byte, then green, then blue: 0x0000FFFF is red plus green, which
// gives yellow.
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kCyan = 0x00FFFF00;

// Adds a known message table to the guild fixture, so that an expected chat line shows both which
// message number a handler chose and how it filled in the text.
class GuildNoticePackets : public GuildPacketTest {
protected:
    void SetUp() override {
        GuildPacketTest::SetUp();
        // Each text is unique, so a wrong message number shows up as a wrong line. A letter with a
        // digit names a result code in ResultTable: "j2" belongs to result 2 of 0x169. The numbers
        // don't run in step with the codes: "a0" and "a2" are 394 and 396, but "a5" is 1717.
        LoadMessages({{364, "%s left"},
                      {365, "because %s"},
                      {367, "notice: %s"},
                      {370, "%s expelled"},
                      {371, "for %s"},
                      {374, "made"},
                      {375, "name taken"},
                      {378, "j0"},
                      {394, "a0"},
                      {396, "a2"},
                      {1717, "a5"},
                      {380, "j2"},
                      {400, "dissolved"},
                      {401, "not master"},
                      {402, "members left"},
                      {489, "you left"},
                      {490, "you were expelled"},
                      {495, "o0"},
                      {497, "o2"},
                      {1718, "o3"},
                      {2090, "j4"},
                      {2687, "c4"}});
    }

    // The guild the player is in: a member list that was requested, with the player and Bea.
    static void JoinGuild() {
        // Starts from an empty store, since members added for an earlier case would upset the size
        // checks.
        g_guildInfoStore = CGuildInfoStore();
        g_guildInfoStore.m_guildId = 77;
        // The guild id is kept in two places, the store and the game state, and losing the guild
        // has to zero both.
        g_gameState.m_guildId = 77;
        g_guildInfoStore.SetGuildName("Lanterns");
        // Marks the member list as requested. Without this mark, another member's departure leaves
        // m_members untouched.
        g_guildInfoStore.m_requested[GUILD_TAB_MEMBERS] = 1;
        for (const char* name : {"Aldric", "Bea"}) {
            SGuildMemberInfo member;
            member.characterName = name;
            g_guildInfoStore.AddMember(member);
        }
        // The window has to exist beforehand, so that a null lookup later proves that the packet
        // closed it.
        g_windowMgr.MakeWindow(WID_GUILDWND);
    }
    // Builds the leave packet: a 24-byte name, then a 40-byte reason. The name alone decides
    // whether the handler treats it as the player's own departure.
    static std::vector<BYTE> Left(const std::string& name) {
        return PacketBuilder(0x15A).Fixed(name, 24).Fixed("tired", 40).Build();
    }
    // Builds the expulsion packet, which has a third field after the reason. That field ends up as
    // secondName in the banished list.
    static std::vector<BYTE> Expelled(const std::string& name) {
        return PacketBuilder(0x15C).Fixed(name, 24).Fixed("rude", 40).Fixed("acct", 24).Build();
    }
};

// The three ways of losing the guild share the closed window and the zeroed ids but differ in the
// rest. Leaving and dissolution also empty the guild name and members, while expulsion keeps them.
// Only leaving sets the emblem to 0, 0, and dissolution sends no MM_CLEAR_MARK_DOTS.
TEST_F(GuildNoticePackets, ThePlayerLeavesIsExpelledOrDissolves) {
    struct Case {
        const char* what;
        std::vector<BYTE> packet;
        Line line;
        bool storeReset;
        bool emblemCleared;
        int markClears;
    };
    const std::vector<Case> cases = {
        {"left", Left("Aldric"), {"you left", kRed, 4}, true, true, 1},
        {"expelled", Expelled("Aldric"), {"you were expelled", kRed, 4}, false, false, 1},
        {"dissolved", PacketBuilder(0x15E).U32(0).Build(), {"dissolved", kYellow, 4}, true, false, 0},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            EmblemPlayer* player = PrepareNamedPlayer(mode, "Aldric");
            JoinGuild();
            // Messages recorded before the packet would otherwise be counted in markClears.
            gamemodetest::ModeMessages().clear();
            Feed(mode, c.packet);
            // The whole list is compared, so the reason "tired" or "rude" must not appear when the
            // player is the one who goes.
            EXPECT_EQ(TakeLines(), (std::vector<Line>{c.line})) << c.what;
            EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDWND), nullptr) << c.what;
            EXPECT_EQ(g_guildInfoStore.m_guildId, 0) << c.what;
            EXPECT_EQ(g_gameState.m_guildId, 0) << c.what;
            EXPECT_EQ(g_guildInfoStore.m_guildName.empty(), c.storeReset) << c.what;
            EXPECT_EQ(g_guildInfoStore.m_members.empty(), c.storeReset) << c.what;
            // The player is new in each case, so its emblem list starts empty, and a match means
            // exactly one call with 0, 0.
            EXPECT_EQ(player->emblems == (std::vector<std::pair<int, int>>{{0, 0}}), c.emblemCleared) << c.what;
            EXPECT_EQ(static_cast<int>(ModeMsgs(gamemsg::MM_CLEAR_MARK_DOTS).size()), c.markClears) << c.what;
        });
    }
}

// When someone else goes, the player's guild stays and two lines appear, one for the name and one
// for the reason. The loop runs with and without a requested member list, as that decides whether
// Bea is removed.
TEST_F(GuildNoticePackets, AnotherMemberLeavesOrIsExpelled) {
    for (int requested : {1, 0}) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            JoinGuild();
            g_guildInfoStore.m_requested[GUILD_TAB_MEMBERS] = requested;
            Feed(mode, Left("Bea"));
            EXPECT_EQ(TakeLines(), (std::vector<Line>{{"Bea left", kYellow, 4}, {"because tired", kYellow, 4}}));
            // Two members joined: with the list requested Bea is removed and one is left,
            // otherwise both stay.
            EXPECT_EQ(g_guildInfoStore.m_members.size(), requested != 0 ? 1u : 2u);
            EXPECT_EQ(g_guildInfoStore.m_guildId, 77);

            // "Aldric2" begins with the player's name, so a comparison that stopped after "Aldric"
            // would take this for the player's own expulsion and close the window.
            Feed(mode, Expelled("Aldric2"));
            EXPECT_EQ(TakeLines(), (std::vector<Line>{{"Aldric2 expelled", kYellow, 4}, {"for rude", kYellow, 4}}));
            // An ASSERT, because front() on an empty vector is undefined; it leaves the lambda
            // before the next lines run.
            ASSERT_EQ(g_guildInfoStore.m_banished.size(), 1u) << "listed even when members were never requested";
            EXPECT_EQ(g_guildInfoStore.m_banished.front().secondName, "acct");
            EXPECT_EQ(g_guildInfoStore.m_banished.front().reason, "rude");
            EXPECT_NE(g_windowMgr.GetWindow(WID_GUILDWND), nullptr);
        });
    }
}

// A name or reason holding a format directive is shown as text.
TEST_F(GuildNoticePackets, NamesAndReasonsAreNoFormats) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        Feed(mode, PacketBuilder(0x15A).Fixed("%s%n", 24).Fixed("%x%s", 40).Build());
        // Forty percent signs with no zero after them, and all forty must be shown. A second
        // formatting pass would turn each pair into one sign and leave twenty.
        Feed(mode, PacketBuilder(0x15F).Bytes(std::string(40, '%')).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"%s%n left", kYellow, 4},
                                                  {"because %x%s", kYellow, 4},
                                                  {"notice: " + std::string(40, '%'), kYellow, 4}}));
    });
}

// Maps result codes to chat lines for five packets. A code without a message, such as 5 for 0x167
// or 9 for 0x169, has to give no line at all.
TEST_F(GuildNoticePackets, ResultTable) {
    struct Case {
        WORD id;
        BYTE result;
        std::vector<Line> lines;
    };
    const std::vector<Case> cases = {
        {0x167, 0, {{"made", kCyan, 4}}},
        {0x167, 1, {{"name taken", kYellow, 4}}},
        {0x167, 4, {{"c4", kYellow, 4}}},
        {0x167, 5, {}},
        {0x169, 0, {{"j0", kRed, 4}}},
        {0x169, 2, {{"j2", kCyan, 4}}},
        {0x169, 4, {{"j4", kRed, 4}}},
        {0x169, 9, {}},
        {0x173, 0, {{"a0", kYellow, 4}}},
        {0x173, 2, {{"a2", kCyan, 4}}},
        {0x173, 5, {{"a5", kYellow, 4}}},
        {0x173, 6, {}},
        {0x181, 0, {{"o0", kCyan, 4}}},
        {0x181, 2, {{"o2", kRed, 4}}},
        {0x181, 3, {{"o3", kRed, 4}}},
        {0x181, 4, {}},
        {0x15E, 1, {{"not master", kYellow, 0}}},
        {0x15E, 2, {{"members left", kYellow, 4}}},
        {0x15E, 3, {}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        for (const Case& c : cases) {
            PacketBuilder packet(c.id);
            // 0x15E carries its result as 32 bits where the others use one byte, so the shared
            // table needs two ways of writing it.
            if (c.id == 0x15E) {
                packet.U32(c.result);
            } else {
                packet.U8(c.result);
            }
            Feed(mode, packet.Build());
            // TakeLines empties the record, so each case sees only its own lines. The hex setting
            // also applies to the result printed after it.
            EXPECT_EQ(TakeLines(), c.lines) << std::hex << c.id << " result " << int(c.result);
        }
        // Only the guild id matters here: result 0 would zero it, while result 1 must leave the 5
        // in place.
        g_guildInfoStore.m_guildId = 5;
        Feed(mode, PacketBuilder(0x15E).U32(1).Build());
        EXPECT_EQ(g_guildInfoStore.m_guildId, 5) << "a refused dissolution keeps the guild";
    });
}

TEST_F(GuildNoticePackets, InviteAndAllyRequestsOpenTheirWindows) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        Feed(mode, PacketBuilder(0x16A).U32(41).Fixed("Lanterns", 24).Build());
        // The name fills all 24 bytes, leaving no room for a terminating zero.
        Feed(mode, PacketBuilder(0x171).U32(42).Bytes(std::string(24, 'A')).Build());
        const auto invite = itemtest::TakeWindowMsgs("UIJoinGuildAcceptWnd");
        const auto ally = itemtest::TakeWindowMsgs("UIAllyGuildAcceptWnd");
        EXPECT_EQ(Count(invite, 73), 1);
        EXPECT_EQ(Count(ally, 74), 1);
        // Other messages may reach the window too, so they are skipped. The count of 1 above
        // ensures that this check really runs once.
        for (const itemtest::WndMsg& msg : invite) {
            if (msg.message == 73) {
                EXPECT_EQ(msg.a, 41);
            }
        }
        for (const itemtest::WndMsg& msg : ally) {
            if (msg.message == 74) {
                EXPECT_EQ(msg.a, 42);
            }
        }
    });
}

// Checks both ends of the accepted length. The header takes 4 bytes, so 5 is a single character
// and 365 is 361 characters; an empty text and one of 362 characters show nothing.
TEST_F(GuildNoticePackets, GuildChatLengths) {
    struct Case {
        std::size_t length; // the total length
        bool shown;
    };
    for (const Case& c : {Case{4, false}, Case{5, true}, Case{365, true}, Case{366, false}}) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            const std::string text(c.length - 4, 'g');
            Feed(mode, PacketBuilder(0x17F, true).Text(text).Build());
            const std::vector<Line> lines = TakeLines();
            ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.length;
            if (c.shown) {
                EXPECT_EQ(lines.front(), (Line{text, 0x00B4FFB4, 4})) << c.length;
            }
            g_gameState.m_hideGuildChat = 1;
            Feed(mode, PacketBuilder(0x17F, true).Text("hi").Build());
            EXPECT_TRUE(TakeLines().empty()) << "hidden guild chat";
            // The game state is global, so a flag left on would hide the next case's chat.
            g_gameState.m_hideGuildChat = 0;
        });
    }
}

TEST_F(GuildNoticePackets, ClanInformationAndItsCounts) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareNamedPlayer(mode, "Aldric");
        g_windowMgr.MakeWindow(WID_CLANINFOMANAGEWND);
        // Discards what the window received while being made, so that the count below covers the
        // packet alone.
        itemtest::TakeWindowMsgs("UIClanInfoManageWnd");
        Feed(mode, PacketBuilder(0x98A, true)
                       .U32(9)
                       .Bytes(std::string(24, 'N'))
                       .Fixed("Second", 24)
                       .Fixed("harbor.gat", 16)
                       .U8(2)
                       .U8(1)
                       .Fixed("AllyOne", 24)
                       .Fixed("AllyTwo", 24)
                       .Fixed("Enemy", 24)
                       .Build());
        CClanInfoMgr& clan = *CClanInfoMgr::GetInstance();
        EXPECT_TRUE(clan.m_inClan);
        EXPECT_EQ(clan.m_clanId, 9);
        // Of the 24 letters sent, 23 are kept, as the field's last byte is not taken as text.
        EXPECT_EQ(clan.m_clanName, std::string(23, 'N'));
        EXPECT_EQ(clan.m_mapName, "harbor.gat");
        // The two counts split one run of names: the first 2 become relation 0 and the next 1
        // becomes relation 1.
        EXPECT_EQ(clan.m_relations,
                  (std::vector<CClanInfoMgr::lcRelation>{{0, "AllyOne"}, {0, "AllyTwo"}, {1, "Enemy"}}));
        EXPECT_EQ(Count(itemtest::TakeWindowMsgs("UIClanInfoManageWnd"), UIM_UPDATE), 1);

        // Counts larger than the names there are keep the names that arrived.
        Feed(mode, PacketBuilder(0x98A, true).U32(9).Zeros(64).U8(200).U8(200).Fixed("Only", 24).Zeros(10).Build());
        // The counts claim 400 names, or 9600 bytes, but only 34 bytes follow. One whole name is
        // read, the 10 bytes left over are dropped, and the three earlier relations are replaced.
        EXPECT_EQ(clan.m_relations, (std::vector<CClanInfoMgr::lcRelation>{{0, "Only"}}));
        itemtest::TakeWindowMsgs("UIClanInfoManageWnd");

        Feed(mode, PacketBuilder(0x988).U16(40000).U16(12).Build());
        // 40000 is above 32767, so reading the count as a signed 16-bit value would make it
        // negative.
        EXPECT_EQ(clan.m_onlineMembers, 40000);
        EXPECT_TRUE(itemtest::TakeWindowMsgs("UIClanInfoManageWnd").empty()) << "counts refresh no window";
    });
}

TEST_F(GuildNoticePackets, LeavingTheClan) {
    RunInGameMode([&](CGameMode& mode) {
        EmblemPlayer* player = PrepareNamedPlayer(mode, "Aldric");
        // Values other than zero come first, so the zeros checked below must come from the packet.
        player->SetClan(1, 9);
        CClanInfoMgr::GetInstance()->m_inClan = true;
        CClanInfoMgr::GetInstance()->m_clanName = "Old";
        Feed(mode, PacketBuilder(0x989).Build());
        EXPECT_FALSE(CClanInfoMgr::GetInstance()->m_inClan);
        EXPECT_EQ(CClanInfoMgr::GetInstance()->m_clanName, "");
        EXPECT_EQ(player->m_clanFlag, 0);
        EXPECT_EQ(player->m_clanId, 0);
    });
}

// The header and speaker name take 28 bytes. Unlike guild chat, an empty text still gives a line.
// A length of 248 carries 220 characters, of which 219 are shown, and 249 is dropped whole. The
// speaker field is not added to the line.
TEST_F(GuildNoticePackets, ClanChatLengths) {
    struct Case {
        std::size_t length;
        std::size_t shownChars;
        bool shown;
    };
    for (const Case& c : {Case{28, 0, true}, Case{248, 219, true}, Case{249, 0, false}}) {
        RunInGameMode([&](CGameMode& mode) {
            PrepareNamedPlayer(mode, "Aldric");
            Feed(mode, PacketBuilder(0x98E, true).Fixed("speaker", 24).Text(std::string(c.length - 28, 'c')).Build());
            const std::vector<Line> lines = TakeLines();
            ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.length;
            if (c.shown) {
                EXPECT_EQ(lines.front(), (Line{std::string(c.shownChars, 'c'), 0x00B4B4FF, 20})) << c.length;
            }
        });
    }
}

} // namespace
