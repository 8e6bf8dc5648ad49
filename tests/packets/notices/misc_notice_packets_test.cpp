// Small notices shown as chat lines: the experience share, lines chosen by a code or kind,
// the quit answer, plain texts and the item announcement balloon.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../items/item_packet_fixture.h"
#include "app/mode.h"
#include "app/mode_mgr.h"
#include "chat_line_records.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/network.h"
#include "net/tes_connection.h"
#include "notice_fixture.h"
#include "packets/dispatch/game_packet_routes.h"
#include "packets/world/world_packets.h"
#include "support/game_connection.h"
#include "support/packet_builder.h"
#include "support/scripted_server.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using itemtest::RecordingWindow;
using testsupport::PacketBuilder;

constexpr int L1 = UIM_ADDCHATLINE;
constexpr int L2 = UIM_ADDCHATLINE2;
// The low byte of a colour is red, then come green and blue: 0x000000FF is red, 0x0000FFFF is red
// with green, and 0x00FFFF00 is green with blue.
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kYellow = 0x0000FFFF;
constexpr DWORD kCyan = 0x00FFFF00;
constexpr DWORD kLightBlue = 0x00FFFF64;

// Goes through the messages recorded for the game mode, which is how the quit tests tell whether
// MM_QUIT was sent and how often.
int CountModeMsgs(int message) {
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == message ? 1 : 0;
    }
    return count;
}

// Loads a short text for each message the notices may choose, so an expected line names the id
// that was picked. Ids in the gaps read "-", which makes a wrong choice visible as a wrong text.
class MiscNoticePackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        LoadMessages({{242, "m242"},
                      {243, "m243"},
                      {244, "m244"},
                      {245, "m245"},
                      {287, "off"},
                      {288, "on"},
                      {291, "party"},
                      {292, "share"},
                      {373, "%s: %s each"},
                      {387, "%s joined"},
                      {500, "m500"},
                      {501, "m501"},
                      {502, "m502"},
                      {830, "m830"},
                      {833, "m833"},
                      {854, "m854"},
                      {1040, "m1040"},
                      {1175, "m1175"},
                      {1334, "m1334"},
                      {1335, "m1335"},
                      {1950, "m1950"},
                      {3271, "%s drew %d x %s"},
                      {3272, "%s found %d x %s"}});
        // The item tables are global, so they are emptied before the one item is named, and again
        // in TearDown so that the name does not reach other tests.
        ResetItemTextTables();
        g_itemDescTable[7101].identifiedDisplayName = "Ostrand Charm";
    }
    void TearDown() override {
        ResetItemTextTables();
        NoticeTest::TearDown();
    }
};

TEST_F(MiscNoticePackets, ExperienceShareLinesByValue) {
    struct Case {
        std::uint32_t value;
        std::vector<ChatLine> lines;
    };
    // Values 0 and 1 join message 291, message 292 and the off or on text with fixed separators.
    // Value 2 fills message 373 instead, with 292 and the on text, giving "share: on each". Value
    // 3 has no line, yet it is stored and the chat window still comes up.
    const Case cases[] = {
        {0, {{L1, "party - share : off", kYellow, 11, ""}}},
        {1, {{L1, "party - share : on", kYellow, 11, ""}}},
        {2, {{L1, "share: on each", kYellow, 11, ""}}},
        {3, {}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, PacketBuilder(0x101).U32(c.value).Build());
            const auto messages = TakeMessages();
            EXPECT_EQ(ChatLines(messages), c.lines) << c.value;
            EXPECT_EQ(Shows(messages), 1) << c.value << ": the chat window comes up either way";
            EXPECT_EQ(g_gameState.m_partyExpShare, static_cast<std::int32_t>(c.value));
        }
    });
}

TEST_F(MiscNoticePackets, ExperienceShareRefreshesThePartySetting) {
    // The recording has to be in place before MakeWindow, so that the window made below is the one
    // whose messages are kept.
    ITEMTEST_RECORD("UIPartySettingWnd");
    itemtest::WindowLog().clear();
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_PARTYSETTINGWND);
        // Drops whatever the window received while it was being made. Without this the comparison
        // below would also see those messages and not just the one update from the packet.
        itemtest::TakeWindowMsgs("UIPartySettingWnd");
        Feed(mode, PacketBuilder(0x101).U32(1).Build());
        EXPECT_EQ(itemtest::TakeWindowMsgs("UIPartySettingWnd"),
                  (std::vector<itemtest::WndMsg>{{UIM_UPDATE, 0, 0, 0}}));
    });
}

TEST_F(MiscNoticePackets, ExperienceShareLineIsCutToItsBuffer) {
    // Replaces the fixture's table with texts that are too long for the line. Both ways of
    // building it are covered: value 0 joins texts and starts with 200 letters, value 2 fills a
    // format that starts with 150. Each must end after 127 characters, before any other part is
    // reached.
    LoadMessages({{287, "off"}, {291, std::string(200, 'p')}, {292, "share"}, {373, std::string(150, 'q') + "%s"}});
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x101).U32(0).Build());
        Feed(mode, PacketBuilder(0x101).U32(2).Build());
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, std::string(127, 'p'));
        EXPECT_EQ(lines[1].text, std::string(127, 'q'));
    });
}

TEST_F(MiscNoticePackets, JobMessageLinesByCodeAndDisplayedJob) {
    struct Case {
        std::int16_t code;
        std::int32_t job;
        std::vector<ChatLine> lines;
        int shows;
    };
    // Codes 0 to 2 ignore the job and ask for the chat window. Code 3 picks its text by job and
    // does not ask: 1 gets message 245, 12 and 4101 get 1040, 24 gets 1175, while 25 and 4222 get
    // no line. Codes outside 0 to 3, including a negative one, do nothing.
    const Case cases[] = {
        {0, 1, {{L1, "m242", kRed, 0, ""}}, 1},
        {1, 1, {{L1, "m243", kLightBlue, 0, ""}}, 1},
        {2, 1, {{L1, "m244", kLightBlue, 0, ""}}, 1},
        {3, 1, {{L1, "m245", kLightBlue, 0, ""}}, 0},
        {3, 12, {{L1, "m1040", kLightBlue, 0, ""}}, 0},
        {3, 4101, {{L1, "m1040", kLightBlue, 0, ""}}, 0},
        {3, 24, {{L1, "m1175", kLightBlue, 0, ""}}, 0},
        {3, 25, {}, 0},
        {3, 4222, {}, 0},
        {4, 1, {}, 0},
        {-1, 1, {}, 0},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // The job is changed within one running mode, so the handler has to read it when the
            // packet arrives.
            g_gameState.m_job = c.job;
            Feed(mode, PacketBuilder(0x13B).I16(c.code).Build());
            const auto messages = TakeMessages();
            EXPECT_EQ(ChatLines(messages), c.lines) << c.code << " job " << c.job;
            EXPECT_EQ(Shows(messages), c.shows) << c.code << " job " << c.job;
        }
    });
}

TEST_F(MiscNoticePackets, ResultAndFixedNotices) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Five codes go in and three lines come out, so two of them must stay silent. The last
        // code has only its top bit set and checks that large values are not mistaken for a listed
        // one. The fourth line, m1950, belongs to the 0x8CE packet.
        for (const std::uint32_t code : {0u, 1u, 3u, 4u, 0x80000000u}) {
            Feed(mode, PacketBuilder(0x14A).U32(code).Build());
        }
        Feed(mode, PacketBuilder(0x8CE).Build());
        EXPECT_EQ(
            TakeLines(),
            (std::vector<Line>{{"m854", kCyan, 0}, {"m830", kYellow, 0}, {"m833", kYellow, 0}, {"m1950", kRed, 0}}));
    });
}

TEST_F(MiscNoticePackets, NameNoticeShowsKindZeroOnlyAndKeepsTheNameAsText) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x14B).U8(0).Fixed("velmora", 24).Build());
        Feed(mode, PacketBuilder(0x14B).U8(1).Fixed("velmora", 24).Build());
        // The name is an argument of message 387 and must not be read as a format itself, so its
        // percent signs come out unchanged.
        Feed(mode, PacketBuilder(0x14B).U8(0).Fixed("%s%n%d", 24).Build());
        // A name that fills its field has no terminator: it stops at the field's end.
        Feed(mode, PacketBuilder(0x14B).U8(0).Text(std::string(24, 'T')).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"velmora joined", kCyan, 0},
                                                  {"%s%n%d joined", kCyan, 0},
                                                  {std::string(24, 'T') + " joined", kCyan, 0}}));
    });
}

TEST_F(MiscNoticePackets, UseNoticesGoToBothListsAndCodeThreeClearsTheUseMark) {
    struct Case {
        std::uint16_t code;
        const char* text; // null: no line
        DWORD colour;
        int pendingAfter;
    };
    // Code 3 is the only one here that clears the mark. Code 4 is unknown: it adds no line and
    // leaves the mark at 1.
    const Case cases[] = {
        {0, "m500", kRed, 1}, {1, "m501", kCyan, 1}, {2, "m1334", kCyan, 1}, {3, "m1335", kCyan, 0}, {4, nullptr, 0, 1},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // Sets the mark again for each case. After code 3 has cleared it, code 4 could not
            // otherwise show that it leaves the mark alone.
            mode.SendMsg(MM_USE_ITEM, 4, 0, 0, 0);
            ASSERT_EQ(mode.m_useItemPending, 1) << "the player used an item";
            Feed(mode, PacketBuilder(0x189).U16(c.code).Build());
            // Stays empty when the case has no text, which then means that neither list may get a
            // line.
            std::vector<ChatLine> expected;
            if (c.text != nullptr) {
                expected = {{L1, c.text, c.colour, 0, ""}, {L2, c.text, c.colour, 0, ""}};
            }
            EXPECT_EQ(ChatLines(TakeMessages()), expected) << c.code;
            EXPECT_EQ(mode.m_useItemPending, c.pendingAfter) << c.code;
        }
    });
}

// Answer 1 refuses with a line. The other two values, 2 and -1, do nothing, and none of the three
// may start the quit that answer 0 causes.
TEST_F(MiscNoticePackets, QuitAnswerOneOnlyShowsItsLine) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x18B).I16(1).Build());
        Feed(mode, PacketBuilder(0x18B).I16(2).Build());
        Feed(mode, PacketBuilder(0x18B).I16(-1).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"m502", kRed, 0}}));
        EXPECT_EQ(CountModeMsgs(MM_QUIT), 0);
    });
}

TEST_F(MiscNoticePackets, QuitAnswerZeroClosesTheConnectionAndEndsTheProgram) {
    // The network has to be up before the scripted server and the client connection can be made. A
    // real connection is needed because the answer is judged by whether it gets closed.
    ASSERT_TRUE(InitNetwork());
    testsupport::ScriptedServer server;
    ASSERT_TRUE(testsupport::ConnectToScriptedServer(server));
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Confirms the starting state, since the check after the packet would also pass if there
        // had never been a connection.
        ASSERT_TRUE(GetConnection().IsConnected());
        Feed(mode, PacketBuilder(0x18B).I16(0).Build());
        EXPECT_FALSE(GetConnection().IsConnected());
        EXPECT_EQ(CountModeMsgs(MM_QUIT), 1);
        EXPECT_EQ(g_modeMgr.IsRunning(), 0);
        EXPECT_TRUE(TakeLines().empty());
    });
    // A failed ASSERT inside the lambda leaves only the lambda, so this cleanup still runs and
    // closes a connection that the packet did not.
    GetConnection().Disconnect();
    ShutdownNetwork();
}

TEST_F(MiscNoticePackets, PlainTextNoticeUpToItsFirstZero) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // A packet without text still adds a line, an empty one, and asks for the chat window like
        // the others; that is why three shows are expected below.
        Feed(mode, PacketBuilder(0xB55, true).Build());
        Feed(mode, PacketBuilder(0xB55, true).Text("Tove waves").U8(0).Text("hidden").Build());
        Feed(mode, PacketBuilder(0xB55, true).Text("%s%n").Build());
        const auto messages = TakeMessages();
        EXPECT_EQ(ChatLines(messages),
                  (std::vector<ChatLine>{
                      {L1, "", kYellow, 0, ""}, {L1, "Tove waves", kYellow, 0, ""}, {L1, "%s%n", kYellow, 0, ""}}));
        EXPECT_EQ(Shows(messages), 3);
    });
}

// Kind 1 uses message 3271 and kind 0 uses 3272. Both go to the same balloon and also leave a line
// in the chat, in the same colour.
TEST_F(MiscNoticePackets, ItemAnnouncementsShareTheFirstNoticeBalloon) {
    const auto announce = [](const std::string& name, std::uint32_t item, BYTE number, BYTE kind) {
        return PacketBuilder(0xADA).Fixed(name, 24).U32(item).U8(number).U8(kind).Build();
    };
    // The expected name is taken from a record with the same id that is marked as identified, so
    // the test follows whatever GetDisplayName builds and does not repeat its rules.
    SItemRecord charm;
    charm.Clear();
    charm.SetItemId(7101);
    charm.identified = 1;
    const std::string item = charm.GetDisplayName();
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, announce("Tove", 7101, 3, 1));
        UITransBalloonText* balloon = mode.m_timedWindowB;
        ASSERT_NE(balloon, nullptr);
        // Kept as a copy because the second announcement overwrites the mode's value; the
        // difference must be exactly the 5000 the clock moves.
        const DWORD firstTime = mode.m_timedWindowBTime;
        EXPECT_EQ(balloon->GetLine(0), "Tove drew 3 x " + item);
        EXPECT_EQ(balloon->m_fontColor, 0x0062B0FFu);
        EXPECT_EQ(balloon->GetY(), 51);

        m_clock.Advance(5000);
        // 200 does not fit a signed byte and would print as -56 there, so this also checks that
        // the number is read as unsigned.
        Feed(mode, announce("velmora", 7101, 200, 0));
        EXPECT_EQ(mode.m_timedWindowB, balloon) << "the balloon is reused within its 20 s";
        EXPECT_EQ(mode.m_timedWindowBTime, firstTime + 5000);
        EXPECT_EQ(balloon->GetLine(0), "velmora found 200 x " + item);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"Tove drew 3 x " + item, 0x0062B0FF, 0},
                                                  {"velmora found 200 x " + item, 0x0062B0FF, 0}}));
    });
}

TEST_F(MiscNoticePackets, UnreadNoticesAreConsumedQuietly) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The counter is global and may already hold counts from earlier packets, so only its
        // change during this test is compared.
        const std::uint64_t notBuilt = g_gameDispatchCounters.notBuilt;
        Feed(mode, PacketBuilder(0xAFD, true).U32(5).Build());
        Feed(mode, PacketBuilder(0xB1A).Zeros(27).Build());
        Feed(mode, PacketBuilder(0xB1B).Build());
        // This packet has a known line. Seeing it, and nothing else, shows that the three before
        // it were consumed without output and without upsetting what follows.
        Feed(mode, PacketBuilder(0x8CE).Build());
        EXPECT_EQ(g_gameDispatchCounters.notBuilt, notBuilt);
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"m1950", kRed, 0}})) << "the packet after them still arrives";
    });
}

} // namespace
