// The answers to the player's own party, invitation and friend requests, a party member's
// data and the short result notices.
#include <gtest/gtest.h>

#include "packets/world/world_packets.h"
#include "social_packet_fixture.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using namespace socialtest;
using gamemodetest::RunInGameMode;
using noticetest::ChatLine;
using noticetest::ChatLines;
using noticetest::kMemberId;
using noticetest::kOwnId;
using noticetest::Shows;

// Raw packets are fed to a running game mode, and the tests check what comes out: chat lines,
// messages sent to the mode, a window, or the stored party and friend data. The short texts here
// stand in for the game's message table, so an expected line shows which message number was picked
// and how the name was joined to it. Most tests walk a case table inside one game mode, so state
// carries over from case to case and the order of rows can matter. The recorded output is taken as
// the cases go, which keeps one packet's result apart from the next.
const std::map<int, std::string> kTexts = {
    {56, "r56"},        {71, "r71"},       {77, "made"},     {78, "taken"},        {80, "r80"},
    {83, "r83"},        {151, "on"},       {152, "off"},     {214, "r214"},        {217, "r217"},
    {608, "r608"},      {819, "r819"},     {820, "%s r820"}, {821, "%s added"},    {822, "%s r822"},
    {899, "r899"},      {1324, "r1324"},   {1387, "r1387"},  {1388, "%s is busy"}, {1871, "r1871"},
    {2060, " refused"}, {2061, " joined"}, {3027, "r3027"},  {3226, "r3226"},      {3634, "r3634"},
};

// After the two id bytes and the 24 name bytes the result sits at offset 26, where the failure
// message of the invite test reads it.
std::vector<BYTE> InviteFD(const std::string& name, BYTE result) {
    return PacketBuilder(0xFD).Fixed(name, 24).U8(result).Build();
}
// The same answer with a 32-bit result. That width lets a case send 256, whose low byte is 0: a
// handler that kept one byte would take it for result 0 and show "r80".
std::vector<BYTE> Invite2C5(const std::string& name, std::uint32_t result) {
    return PacketBuilder(0x2C5).Fixed(name, 24).U32(result).Build();
}
// State 0 stands for a member who is online and 1 for one who is offline. The party name is fixed
// to "Crew", which the map test later looks for in the game state.
std::vector<BYTE> MemberInfo(std::uint32_t id, std::uint32_t role, BYTE state, const std::string& name,
                             const std::string& map) {
    return PacketBuilder(0x104)
        .U32(id)
        .U32(role)
        .Zeros(4)
        .U8(state)
        .Fixed("Crew", 24)
        .Fixed(name, 24)
        .Fixed(map, 16)
        .Build();
}

class SocialResults : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        LoadMessages(kTexts);
    }
};

TEST_F(SocialResults, InviteResultsOfBothIds) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<Line> lines;
    };
    // 24 characters fill the name field and leave no room for a closing zero. The expected line
    // holds all 24, so the handler must stop at the end of the field and must not drop the last
    // character.
    const std::string longName(24, 'n');
    // The results differ in how the line is made: 0 shows text 80 alone, 1 and 2 put the name
    // before texts 2060 and 2061, and 8 formats the name into text 1388. An empty list means that
    // the code has no line. Result 18 is tried with both ids because they must agree.
    const std::vector<Case> cases = {
        {InviteFD("Ann", 0), {{"r80", 0x000000FF, 0}}},
        {InviteFD("Ann", 1), {{"Ann refused", 0x000000FF, 0}}},
        {Invite2C5("Ann", 2), {{"Ann joined", 0x00FFFF00, 0}}},
        {Invite2C5("Ann", 6), {}},
        {InviteFD("Ann", 8), {{"Ann is busy", 0x000000FF, 0}}},
        {InviteFD(longName, 8), {{longName + " is busy", 0x000000FF, 0}}},
        {Invite2C5("Ann", 11), {{"r3226", 0x000000FF, 0}}},
        {InviteFD("Ann", 12), {}},
        {Invite2C5("Ann", 17), {}},
        {InviteFD("Ann", 18), {{"r3634", 0x000000FF, 0}}},
        {Invite2C5("Ann", 18), {{"r3634", 0x000000FF, 0}}},
        {Invite2C5("Ann", 19), {}},
        {Invite2C5("Ann", 256), {}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, c.packet);
            const auto messages = TakeMessages();
            EXPECT_EQ(Shows(messages), 1) << "the chat comes up for every result";
            std::vector<Line> lines;
            // The comparison leaves out the window message and the speaker name, which a ChatLine
            // also holds.
            for (const ChatLine& line : ChatLines(messages)) {
                lines.push_back({line.text, line.colour, line.kind});
            }
            // The id is put together low byte first, for example 0xC5 + 0x02 * 256 = 0x2C5. Only
            // the low byte of the result is printed, so the case with 256 reports 0.
            EXPECT_EQ(lines, c.lines) << std::hex << c.packet[0] + c.packet[1] * 256 << std::dec << " "
                                      << int(c.packet[26]);
        }
    });
}

TEST_F(SocialResults, TheCreateResultShowsItsLine) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0xFA).U8(4).Build());
        const auto messages = TakeMessages();
        EXPECT_EQ(Shows(messages), 1);
        EXPECT_TRUE(ChatLines(messages).empty()) << "result 4 adds no line";

        Feed(mode, PacketBuilder(0xFA).U8(0).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"made", 0x00FFFF00, 0}}));
        // Success also opens the group window, beside adding the line.
        EXPECT_NE(g_windowMgr.GetWindow(WID_MESSENGERGROUPWND), nullptr);
    });
}

TEST_F(SocialResults, MemberInfoComparesMapStems) {
    struct Case {
        const char* why;
        std::uint32_t id;
        BYTE state;
        std::string map;
        bool removed;
    };
    // The current map is "plain.rsw": its stem is "plain.".
    const std::vector<Case> cases = {
        {"same map", kMemberId, 0, "plain.rsw", false},
        {"same stem, other ending", kMemberId, 0, "plain.gat", false},
        {"another map", kMemberId, 0, "prt.rsw", true},
        {"offline", kMemberId, 1, "plain.rsw", true},
        {"four characters compare whole", kMemberId, 0, "plai", true},
        {"the player sends nothing", static_cast<std::uint32_t>(kOwnId), 1, "prt.rsw", false},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // The name follows the id, so the player's packet updates Tove's record and leaves
            // Bob's alone.
            Feed(mode, MemberInfo(c.id, 1, c.state, c.id == kMemberId ? "Bob" : "Tove", c.map));
            // Taking the messages erases them from the record, so each count belongs to the packet
            // just fed.
            EXPECT_EQ(TakeModeMsgs(MM_REMOVE_MEMBER_MARK).size(), c.removed ? 1u : 0u) << c.why;
        }
        EXPECT_EQ(g_gameState.m_partyName, "Crew");
        // "plai" comes from the last packet sent for Bob; the row after it is the player's own. A
        // new row for Bob at the end of the table would change this value.
        EXPECT_EQ(g_gameState.GetPartyMemberByName("Bob").mapName, "plai");
    });
}

TEST_F(SocialResults, MemberInfoOfThePlayerOnlySetsTheLeaderFlag) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Role 0 has to come first: it raises the flag, and only then can the second packet show
        // that role 1 does not clear it.
        Feed(mode, MemberInfo(kOwnId, 0, 0, "Tove", "plain.rsw"));
        EXPECT_EQ(g_gameState.m_partyFlags, 1);
        Feed(mode, MemberInfo(kOwnId, 1, 0, "Tove", "plain.rsw"));
        EXPECT_EQ(g_gameState.m_partyFlags, 1) << "role 1 leaves the flag as it was";
        EXPECT_EQ(g_gameState.GetPartyMemberByName("Tove").role, 1);
    });
}

TEST_F(SocialResults, FriendAddResults) {
    // The two numbers differ on purpose: the friend's charId must come from the second one, 6, and
    // not from the 5 before it.
    auto packet = [](std::int16_t result, const std::string& name) {
        return PacketBuilder(0x209).I16(result).U32(5).U32(6).Fixed(name, 24).Build();
    };
    struct Case {
        std::int16_t result;
        std::vector<Line> lines;
        int friends;
    };
    // Success stands last because the friend list lives through the whole loop. The four refusals
    // before it must each leave the count at 0.
    const std::vector<Case> cases = {
        {1, {{"Ann r822", 0x000000FF, 0}}, 0},  {2, {{"r819", 0x000000FF, 0}}, 0},
        {3, {{"Ann r820", 0x000000FF, 0}}, 0},  {4, {}, 0},
        {0, {{"Ann added", 0x00FFFF00, 0}}, 1},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, packet(c.result, "Ann"));
            EXPECT_EQ(TakeLines(), c.lines) << c.result;
            EXPECT_EQ(g_gameState.GetFriendCount(), c.friends) << c.result;
        }
        EXPECT_EQ(g_gameState.GetFriendAt(0).charId, 6);
        EXPECT_EQ(g_gameState.GetFriendAt(0).state, 0);
    });
}

TEST_F(SocialResults, FormattedFriendLinesAreCutOnAWholeCharacter) {
    // 120 bytes of text, then a double-byte character across the 127-byte limit.
    LoadMessages({{821, std::string(120, 'a') + "%s"}});
    // The six letters bring the text to 126 bytes, so the two bytes added next would be bytes 127
    // and 128. A plain cut at 127 would leave half a character; the expected line ends at 126
    // instead.
    std::string name = "bbbbbb";
    name += "\xB0\xA1";
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x209).I16(0).U32(5).U32(6).Fixed(name, 24).Build());
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, std::string(120, 'a') + "bbbbbb");
    });
}

TEST_F(SocialResults, ResultNotices) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<ChatLine> lines;
        int shows;
    };
    // These cases compare whole ChatLine records because the target matters: an answer by 0x11E
    // goes out as both UIM_ADDCHATLINE and UIM_ADDCHATLINE2, without bringing up the chat, while
    // 0xCD and 0x12C add one line and do bring it up. In 0xCD any tested value but 0 means on, as
    // with 3.
    const std::vector<Case> cases = {
        {PacketBuilder(0xCD).U8(3).Build(), {{UIM_ADDCHATLINE, "on", 0x000032FF, 0, ""}}, 1},
        {PacketBuilder(0xCD).U8(0).Build(), {{UIM_ADDCHATLINE, "off", 0x000032FF, 0, ""}}, 1},
        {PacketBuilder(0x11E).U8(0).Build(),
         {{UIM_ADDCHATLINE, "r217", 0x00FFFF00, 0, ""}, {UIM_ADDCHATLINE2, "r217", 0x00FFFF00, 0, ""}},
         0},
        {PacketBuilder(0x11E).U8(1).Build(),
         {{UIM_ADDCHATLINE, "r214", 0x000000FF, 0, ""}, {UIM_ADDCHATLINE2, "r214", 0x000000FF, 0, ""}},
         0},
        {PacketBuilder(0x11E).U8(4).Build(), {}, 0},
        {PacketBuilder(0x12C).U8(0).Build(), {{UIM_ADDCHATLINE, "r56", 0x000000FF, 0, ""}}, 1},
        {PacketBuilder(0x12C).U8(2).Build(), {}, 0},
        {PacketBuilder(0x216).U32(0).Build(), {{UIM_ADDCHATLINE, "r899", 0x009B9BFF, 0, ""}}, 0},
        {PacketBuilder(0x216).U32(3).Build(), {}, 0},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, c.packet);
            const auto messages = TakeMessages();
            EXPECT_EQ(ChatLines(messages), c.lines) << std::hex << c.packet[0] + c.packet[1] * 256;
            EXPECT_EQ(Shows(messages), c.shows) << std::hex << c.packet[0] + c.packet[1] * 256;
        }
    });
}

} // namespace
