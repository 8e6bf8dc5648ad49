// Broadcasts, coloured notices, the status report and the disconnect notice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode.h"
#include "chat_line_records.h"
#include "gamedata/item_record.h"
#include "locale/client_info.h"
#include "modes/game/game_mode_msg_ids.h"
#include "notice_fixture.h"
#include "packets/dispatch/game_packet_routes.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/windows/general/ui_message_box.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// Sends broadcast and notice packets to a game mode and checks the chat lines, the two balloons
// and the message box they produce. Plain broadcasts use the first balloon, m_timedWindowB, and
// prefixed or named ones may use the second, m_timedWindowA, which stands below the first when
// both are up. Several cases use lengths that do not fit the packet, to pin down how much text is
// still shown. TearDown resets the service type and the no-talk options, as these globals outlive
// a test.
constexpr int L1 = UIM_ADDCHATLINE;
// Most broadcasts go to both chat lists; the ssss form goes to the first one alone.
constexpr int L2 = UIM_ADDCHATLINE2;

std::vector<BYTE> Broadcast(const std::string& text) { return PacketBuilder(0x9A, true).Text(text).Build(); }

// Builds the named form: the prefix, a 24-byte name field padded with zeros, six colour digits and
// the text. The text thus begins at byte 34. A longer name is cut by resize.
std::string Micc(const std::string& name, const std::string& digits, const std::string& text) {
    std::string field = name;
    field.resize(24, '\0');
    return "micc" + field + digits + text;
}

// Centres the balloon in a 640-wide area in the middle of the screen. For an 800 screen and a
// 100-wide balloon that is 80 - 50 + 320 = 350.
int CentredX(const UITransBalloonText& balloon) { return (ModeScreenWidth() - 640) / 2 - balloon.GetWidth() / 2 + 320; }

class BroadcastPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        // The two formats join their arguments with bars, so an expected line shows where each
        // part went, empty ones included.
        LoadMessages({{3, "cut off"},
                      {4, "server down"},
                      {5, "logged in elsewhere"},
                      {241, "speed"},
                      {579, "forced out"},
                      {1589, "reason 110"},
                      {1628, "%s|%s|%s"},
                      {1868, "%s|%s"},
                      {2021, "reason 113"}});
    }
    void TearDown() override {
        g_clientInfo.ServiceType = 0;
        g_gameState.m_optNoTalkMsg = 0;
        g_gameState.m_optNoTalkMsg2 = 0;
        NoticeTest::TearDown();
    }
};

TEST_F(BroadcastPackets, PrefixesChooseColourKindListsAndBalloon) {
    struct Case {
        std::string text;
        std::vector<ChatLine> lines;
        // Says which balloon takes the text: true for m_timedWindowA, false for m_timedWindowB.
        bool secondBalloon;
    };
    // Prefixes match in either case. The six digits are red, green, blue, but the stored colour
    // has red lowest: ff0000 becomes 0x000000FF and 0000ff becomes 0x00FF0000. Text from a hash up
    // to the next colon is dropped, or up to the end if there is no colon; a hash at the very
    // start stays. The crying phrase forces green even over the colour of a tool prefix, whose
    // digits are still removed.
    const std::vector<Case> cases = {
        {"TOOLff0000Listen", {{L1, "Listen", 0x000000FF, 22, ""}, {L2, "Listen", 0x000000FF, 22, ""}}, false},
        {"tool00FF00Listen", {{L1, "Listen", 0x0000FF00, 22, ""}, {L2, "Listen", 0x0000FF00, 22, ""}}, false},
        {Micc("Kira", "00ff00", "Hi all"),
         {{L1, "Hi all", 0x0000FF00, 0, "Kira"}, {L2, "Hi all", 0x0000FF00, 0, "Kira"}},
         true},
        {Micc("Kira", "0000ff", "x").replace(0, 4, "MiCc"),
         {{L1, "x", 0x00FF0000, 0, "Kira"}, {L2, "x", 0x00FF0000, 0, "Kira"}},
         true},
        {"ssssShout", {{L1, "Shout", 0x0000FFFF, 13, ""}}, true},
        {"SSSSShout", {{L1, "Shout", 0x0000FFFF, 13, ""}}, true},
        {"Event#hidden part:open now",
         {{L1, "Event:open now", 0x0000FFFF, 22, ""}, {L2, "Event:open now", 0x0000FFFF, 22, ""}},
         true},
        {"Event#no colon", {{L1, "Event", 0x0000FFFF, 22, ""}, {L2, "Event", 0x0000FFFF, 22, ""}}, true},
        {"#top:x", {{L1, "#top:x", 0x0000FFFF, 22, ""}, {L2, "#top:x", 0x0000FFFF, 22, ""}}, false},
        {"Bob is crying like a baby",
         {{L1, "Bob is crying like a baby", 0x0000FF00, 22, ""}, {L2, "Bob is crying like a baby", 0x0000FF00, 22, ""}},
         false},
        {"tool0000ffhe is crying like",
         {{L1, "he is crying like", 0x0000FF00, 22, ""}, {L2, "he is crying like", 0x0000FF00, 22, ""}},
         false},
        // A layout the text cannot hold, or colour digits that are not hexadecimal: a plain broadcast.
        {"toolzz0000x", {{L1, "toolzz0000x", 0x0000FFFF, 22, ""}, {L2, "toolzz0000x", 0x0000FFFF, 22, ""}}, false},
        {"tool12", {{L1, "tool12", 0x0000FFFF, 22, ""}, {L2, "tool12", 0x0000FFFF, 22, ""}}, false},
        {"miccshort", {{L1, "miccshort", 0x0000FFFF, 22, ""}, {L2, "miccshort", 0x0000FFFF, 22, ""}}, false},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, Broadcast(c.text));
            // The messages are taken once and kept, because both checks below need them.
            const auto messages = TakeMessages();
            EXPECT_EQ(ChatLines(messages), c.lines) << c.text;
            EXPECT_EQ(Shows(messages), 1) << c.text;
            UITransBalloonText* balloon = c.secondBalloon ? mode.m_timedWindowA : mode.m_timedWindowB;
            ASSERT_NE(balloon, nullptr) << c.text;
            EXPECT_EQ(balloon->GetLine(0), c.lines.front().text) << c.text;
            // front() on an empty vector is undefined, so the test has to stop here if no colour
            // was stored.
            ASSERT_FALSE(balloon->GetLineColors().empty());
            EXPECT_EQ(balloon->GetLineColors().front(), c.lines.front().colour) << c.text;
            // The other balloon must not have been made, so a text shown in both would fail.
            EXPECT_EQ(c.secondBalloon ? mode.m_timedWindowB : mode.m_timedWindowA, nullptr) << c.text;
            EXPECT_EQ(balloon->GetY(), 51) << c.text;
            EXPECT_EQ(balloon->GetX(), CentredX(*balloon)) << c.text;
        });
    }
}

TEST_F(BroadcastPackets, TheSecondBalloonStandsBelowTheFirst) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Broadcast("ssssalone"));
        ASSERT_NE(mode.m_timedWindowA, nullptr);
        EXPECT_EQ(mode.m_timedWindowA->GetY(), 51) << "no first balloon: at the top";
        // Moves the clock on, so that the first balloon's start time differs from the time the
        // second one was made.
        m_clock.Advance(100);
        // 200 bytes without a space have to be broken by length alone: 72 in the first line and
        // the rest below.
        Feed(mode, Broadcast(std::string(200, 'w')));
        UITransBalloonText* first = mode.m_timedWindowB;
        ASSERT_NE(first, nullptr);
        EXPECT_GE(first->GetLine(1).size(), 1u) << "wrapped at 72 bytes";
        EXPECT_EQ(first->GetLine(0).size(), 72u);
        EXPECT_EQ(mode.m_timedWindowA->GetY(), first->GetY() + first->GetHeight() + 17)
            << "a plain broadcast moves the second balloon below the first";
        EXPECT_EQ(mode.m_timedWindowBTime, m_clock.Now());
        // The same place must result when the second balloon is updated while the first is already
        // up, and not just when the first arrives later.
        Feed(mode, Broadcast("ssssagain"));
        EXPECT_EQ(mode.m_timedWindowA->GetY(), first->GetY() + first->GetHeight() + 17);
        EXPECT_EQ(mode.m_timedWindowA->GetX(), CentredX(*mode.m_timedWindowA));
    });
}

TEST_F(BroadcastPackets, ALongBroadcastIsCutTo1023Bytes) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Without a prefix the text goes to both chat lists, hence the two lines below. The last
        // 477 bytes are lost.
        Feed(mode, Broadcast(std::string(1500, 'a')));
        const auto lines = ChatLines(TakeMessages());
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].text, std::string(1023, 'a'));
    });
}

TEST_F(BroadcastPackets, StyledBroadcastsTakeTheirColourAndFont) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        const auto styled = [](const std::string& text, std::int16_t size) {
            // The first colour byte ends up highest: 0x11, 0x22, 0x33 give 0x00112233. This is the
            // reverse of the digits in a tool prefix. The font size follows three filler bytes,
            // and four more stand before the text.
            return PacketBuilder(0x1C3, true).U8(0x11).U8(0x22).U8(0x33).Zeros(3).I16(size).Zeros(4).Text(text).Build();
        };
        // The part between hash and colon is dropped here too, as in a plain broadcast.
        Feed(mode, styled("Sale#secret: now", 14));
        const auto messages = TakeMessages();
        EXPECT_EQ(ChatLines(messages), (std::vector<ChatLine>{{L1, "Sale: now", 0x00112233, 22, ""},
                                                              {L2, "Sale: now", 0x00112233, 22, ""}}));
        EXPECT_EQ(Shows(messages), 1);
        // The pointer is used again after the later packets, so these checks expect the balloon to
        // be reused and not replaced.
        UITransBalloonText* second = mode.m_timedWindowA;
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(second->GetLine(0), "Sale: now");
        EXPECT_EQ(second->m_fontColor, 0x00112233u);
        EXPECT_EQ(second->m_fontSize, 14);
        EXPECT_EQ(second->GetY(), 51);
        EXPECT_EQ(mode.m_timedWindowB, nullptr);

        // This form keeps far less than the 1023 bytes of a plain broadcast. It also sets the font
        // size to 12, which the loop below expects to stay.
        Feed(mode, styled(std::string(300, 'b'), 12));
        EXPECT_EQ(ChatLines(TakeMessages()).front().text, std::string(255, 'b')) << "cut to 255 bytes";

        // A size no balloon can have keeps the last one; the line still shows.
        for (const std::int16_t size : {std::int16_t{29888}, std::int16_t{0}, std::int16_t{-3}}) {
            Feed(mode, styled("huge", size));
            EXPECT_EQ(ChatLines(TakeMessages()).size(), 2u) << size;
            EXPECT_EQ(second->GetLine(0), "huge") << size;
            EXPECT_EQ(second->m_fontSize, 12) << size;
            // A width below 640 shows that the refused size did not reach the layout either.
            EXPECT_LT(second->GetWidth(), 640) << size;
        }
    });
}

TEST_F(BroadcastPackets, ItemObtainedLinesReadOnlyWhatThePacketHolds) {
    // Expected names come from the same record code the client uses, so the test does not depend
    // on the item table's contents. The identified flag is set because the display name depends on
    // it.
    const auto itemName = [](std::uint32_t id) {
        SItemRecord record;
        record.Clear();
        record.SetItemId(static_cast<std::int32_t>(id));
        record.identified = 1;
        return record.GetDisplayName();
    };
    const std::string item = itemName(501);
    const std::string box = itemName(603);
    struct Case {
        const char* why;
        std::vector<BYTE> packet;
        std::string line;
    };
    // The first byte is the source: 2 for none, 0 for a box id, 1 for a name. Source 2 uses the
    // two-part format, the others the three-part one. 0xF0 is -16 as a signed byte and gives an
    // empty name. A length past the end takes the bytes that are left, so 100 still yields Tove,
    // and a part that is absent stays empty.
    const std::vector<Case> cases = {
        {"no source", PacketBuilder(0x7FD, true).U8(2).U32(501).U8(4).Text("Tove").Build(), "Tove|" + item},
        {"from a box", PacketBuilder(0x7FD, true).U8(0).U32(501).U8(4).Text("Tove").U8(0).U32(603).Build(),
         "Tove|" + box + "|" + item},
        {"from a named source",
         PacketBuilder(0x7FD, true).U8(1).U32(501).U8(4).Text("Tove").U8(5).Text("Quest").Build(),
         "Tove|Quest|" + item},
        {"a negative name length", PacketBuilder(0x7FD, true).U8(2).U32(501).U8(0xF0).Text("Tove").Build(), "|" + item},
        {"a name length past the end", PacketBuilder(0x7FD, true).U8(1).U32(501).U8(100).Text("Tove").Build(),
         "Tove||" + item},
        {"a source length past the end",
         PacketBuilder(0x7FD, true).U8(1).U32(501).U8(4).Text("Tove").U8(90).Text("Qu").Build(), "Tove|Qu|" + item},
        {"a box id missing", PacketBuilder(0x7FD, true).U8(0).U32(501).U8(4).Text("Tove").U8(0).Build(),
         "Tove||" + item},
        {"nothing after the item", PacketBuilder(0x7FD, true).U8(2).U32(501).Build(), "|" + item},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            // The counter is global and keeps growing, so the value before the packet is kept and
            // compared. A short packet must not count as a failed read.
            const std::uint64_t failed = g_gameDispatchCounters.failedReads;
            Feed(mode, c.packet);
            const auto messages = TakeMessages();
            EXPECT_EQ(ChatLines(messages), (std::vector<ChatLine>{{L1, c.line, 0x0000FFFF, 0, ""}})) << c.why;
            EXPECT_EQ(Shows(messages), 0) << c.why;
            EXPECT_EQ(g_gameDispatchCounters.failedReads, failed) << c.why;
            ASSERT_NE(mode.m_timedWindowA, nullptr);
            // The balloon wraps at 72 bytes, so a longer line would have its remainder in the next
            // row.
            EXPECT_EQ(mode.m_timedWindowA->GetLine(0), c.line.substr(0, 72)) << c.why;
            EXPECT_EQ(mode.m_timedWindowA->m_fontColor, 0x0062B0FFu);
        }
    });
}

TEST_F(BroadcastPackets, ColouredNotices) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0xADB, true).U32(0x00123456).Text("blue-ish").Build());
        // With no text after the colour, this packet still writes a line.
        Feed(mode, PacketBuilder(0xADB, true).U32(0x00123456).Build());
        // The byte before the colour becomes the kind of the chat line, 9 here.
        Feed(mode, PacketBuilder(0x81F, true).U8(9).U32(0x00654321).Text("kinded").Build());
        Feed(mode, PacketBuilder(0x81F, true).U8(9).U32(0x00654321).Build());
        EXPECT_EQ(ChatLines(TakeMessages()), (std::vector<ChatLine>{{L1, "blue-ish", 0x00123456, 0, ""},
                                                                    {L1, "", 0x00123456, 0, ""},
                                                                    {L1, "kinded", 0x00654321, 9, ""}}))
            << "an empty 0xADB text is an empty line, an empty 0x81F text nothing";
    });
}

TEST_F(BroadcastPackets, ActorColouredChatWithinItsBounds) {
    // Declared outside the mode because the recording actor writes through this pointer for as
    // long as it exists.
    std::vector<worldpackets::ActorMsg> said;
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        worldpackets::AddRecordingActor(mode, 3001, 1002, &said);
        const auto chat = [](std::uint32_t id, const std::string& text) {
            // The fixed part is 32 bytes: id 2, length 2, actor 4 and a field of 24. A text of 256
            // bytes thus gives a length of 288, the longest that is shown.
            return PacketBuilder(0x2DC, true).U32(id).Zeros(24).Text(text).Build();
        };
        struct Case {
            std::vector<BYTE> packet;
            bool shown;
        };
        const Case cases[] = {
            {chat(3001, "a"), true},
            {chat(3001, std::string(256, 'x')), true},  // L = 288
            {chat(3001, std::string(257, 'x')), false}, // L = 289
            {chat(3001, ""), false},                    // L = 32
        };
        for (const Case& c : cases) {
            said.clear();
            Feed(mode, c.packet);
            const auto lines = ChatLines(TakeMessages());
            // Stops the test before lines[0] is read from an empty list.
            ASSERT_EQ(lines.size(), c.shown ? 1u : 0u) << c.packet.size();
            EXPECT_EQ(said.size(), c.shown ? 1u : 0u) << c.packet.size();
            if (c.shown) {
                EXPECT_EQ(lines[0].colour, 0x009B00FFu);
                EXPECT_EQ(lines[0].kind, 1);
                EXPECT_EQ(said[0].message, AM_SAY);
            }
        }
        // The option hides the chat line but not the actor's speech.
        g_gameState.m_optNoTalkMsg2 = 1;
        said.clear();
        Feed(mode, chat(3001, "hidden"));
        EXPECT_TRUE(ChatLines(TakeMessages()).empty()) << "chat hidden";
        EXPECT_EQ(said.size(), 1u) << "the actor still says it";
        // The option is switched off again, so that the next result comes from the excluded id
        // alone.
        g_gameState.m_optNoTalkMsg2 = 0;
        // An excluded id silences both the chat line and the actor, unlike the option above.
        g_gameState.AddExcludedId(3001);
        said.clear();
        Feed(mode, chat(3001, "ignored"));
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());
        EXPECT_TRUE(said.empty());
    });
}

TEST_F(BroadcastPackets, TheStatusReportShowsFiveFormattedLines) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        PacketBuilder report(0x214);
        for (int i = 0; i < 12; ++i) {
            // Twelve bytes from 10 to 21, read in pairs: the even one is the stat and the odd one
            // its standard value, so STR is 10 and 11.
            report.U8(static_cast<std::uint8_t>(10 + i));
        }
        for (int i = 0; i < 14; ++i) {
            // The first value is negative to check the sign. The others are 101 to 113 by
            // position, so a number in the text names the field it came from.
            report.I16(static_cast<std::int16_t>(i == 0 ? -7 : 100 + i));
        }
        Feed(mode, report.Build());
        const auto lines = ChatLines(TakeMessages());
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[0], (ChatLine{L1,
                                      "             STR= 10      AGI= 12      VIT= 14      INT= 16      DEX= 18      "
                                      "LUK=20",
                                      0x0000FFFF, 0, ""}));
        EXPECT_EQ(lines[1].text, "standard STR= 11      AGI= 13      VIT= 15      INT= 17      DEX= 19      LUK=21");
        EXPECT_EQ(lines[1].colour, 0x0000FF37u);
        // The fields do not print in packet order: 112 and 113 move up to ASPD and plusASPD, and
        // 111 appears in none of the lines.
        EXPECT_EQ(lines[2].text,
                  "    attPower= -7    refiningPow=101    MAXmatPow=102    MINmatPower=103       ASPD=112");
        EXPECT_EQ(lines[3].text,
                  "itemdefPow=104     plusdefPow=105    mdefPower=106    plusmdefPow=107    plusASPD=113");
        EXPECT_EQ(lines[4].text, "hitSuccessVal=108    avoidSuccessVal=109    plusAvoidSuccessValue=110");
    });
}

TEST_F(BroadcastPackets, TheBanNoticeShowsItsReasonAndReturnsToTheLogin) {
    struct Case {
        DWORD service;
        std::int32_t account;
        BYTE reason;
        const char* box; // null: no box
    };
    // An unlisted reason such as 77 falls back to the text for 0. Reason 15 has a box on service 4
    // and none on service 0. Reason 3 is tried with account 348712, where the service decides
    // between a fixed text and message 241.
    const Case cases[] = {
        {0, kOwnId, 1, "server down"}, {0, kOwnId, 2, "logged in elsewhere"}, {0, kOwnId, 0, "cut off"},
        {0, kOwnId, 77, "cut off"},    {0, kOwnId, 110, "reason 110"},        {0, kOwnId, 113, "reason 113"},
        {0, kOwnId, 15, nullptr},      {4, kOwnId, 15, "forced out"},         {0, 348712, 3, "BAN_DETECTED_SPEEDHACK"},
        {4, 348712, 3, "speed"},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.m_accountId = c.account;
            // The last box may come from an earlier case, so a new one is recognised by a changed
            // pointer.
            UIWindow* before = g_windowMgr.GetLastMessageBox();
            g_sysQuit = 1; // the box answers at once
            Feed(mode, PacketBuilder(0x81).U8(c.reason).Build());
            // Reset before the checks, since a failing ASSERT would leave the lambda with the quit
            // flag still set.
            g_sysQuit = 0;
            auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
            if (c.box == nullptr) {
                EXPECT_EQ(g_windowMgr.GetLastMessageBox(), before) << int(c.reason);
            } else {
                ASSERT_NE(box, nullptr) << int(c.reason);
                EXPECT_NE(box, before);
                EXPECT_EQ(box->GetTextFormat(), c.box);
                EXPECT_EQ(box->GetCaption(), "message");
            }
            // The return to the login is posted once in each case, also where no box was shown.
            EXPECT_EQ(worldpackets::CountModeMsgs(MM_RETURN_TO_LOGIN, 0), 1) << int(c.reason);
        });
    }
}

} // namespace
