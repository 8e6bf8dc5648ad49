// The skill failure notice through the dispatch: the cause table, the detail switch, the
// formatted causes and the message id the server names.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../notices/chat_line_records.h"
#include "../notices/notice_fixture.h"
#include "gamedata/item_record.h"
#include "gamedata/skill_queries.h"
#include "modes/game/game_mode_msg_ids.h"
#include "support/packet_builder.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

constexpr DWORD kRed = 0x000000FF;

// The wire order differs from the parameter order: the item id travels before the success flag and
// the cause. With the defaults the packet is a plain failure without an item.
std::vector<BYTE> Fail(int skill, std::uint32_t value, int cause, int success = 0, std::uint32_t item = 0) {
    return PacketBuilder(0x110)
        .U16(static_cast<std::uint16_t>(skill))
        .U32(value)
        .U32(item)
        .U8(static_cast<std::uint8_t>(success))
        .U8(static_cast<std::uint8_t>(cause))
        .Build();
}

// Every message up to the last id of the table reads "m<id>"; the formatted ones have
// their own formats.
std::map<int, std::string> Texts() {
    std::map<int, std::string> texts;
    // The upper bound matters to TheServerNamedMessageMustBeInTheTable: 3885 is the last id with a
    // text and 3886 the first without one. Plain texts spell out their id, so a wrong message
    // shows up by number.
    for (int id = 0; id <= 3885; ++id) {
        texts[id] = "m" + std::to_string(id);
    }
    texts[1460] = "cannot use %s";
    texts[1536] = "needs %s x%d";
    texts[1538] = "needs %s";
    texts[1559] = "learn %s first";
    texts[1561] = "%d more";
    texts[2553] = "wait %d";
    texts[2997] = "a%d";
    texts[3006] = "b%d";
    texts[3458] = "c%d";
    // These conversions do not match the one number that cause 98 carries.
    // FormattedCausesTakeTypedArguments expects "d7" for the value 7: the number fills the first
    // %s and the rest prints nothing.
    texts[3584] = "d%s%s%n";
    return texts;
}

// Expected lines share the colour and the last field, so a comparison also fails when a line has
// the right text but other attributes.
Line Red(const std::string& text) { return Line{text, kRed, 10}; }
Line Msg(int id) { return Red("m" + std::to_string(id)); }

// Each test feeds 0x110 packets and compares the chat lines they leave with an exact list. The
// message table is loaded afresh and the detail switch starts at 0; tests that want the optional
// lines turn it on themselves, and TearDown turns it off again because the game state is global.
class SkillFailPackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        LoadMessages(Texts());
        g_gameState.m_optSkillFail = 0;
    }
    void TearDown() override {
        g_gameState.m_optSkillFail = 0;
        NoticeTest::TearDown();
    }
};

// Causes 73, 74 and 85 have a plain line for the value 0 and a formatted one for other values,
// which FormattedCausesTakeTypedArguments covers. Causes 71, 72, 90 to 92 and 98 are left to the
// tests of formatted lines.
TEST_F(SkillFailPackets, TheCauseTableGivesOneLineOrNone) {
    // Cause to message (-1: no line), for skill 2 with value 0 and the detail switch off.
    const std::map<int, int> table = {
        {0, -1},    {1, 202},   {2, 203},   {3, 808},   {4, -1},    {5, 233},   {6, 239},   {7, 246},   {8, 247},
        {9, 580},   {10, -1},   {11, 1396}, {12, 1397}, {13, 1398}, {14, 1399}, {15, 1400}, {16, 1401}, {17, 1411},
        {18, 1412}, {19, 1413}, {20, 1414}, {21, 1415}, {22, 1416}, {23, 1417}, {24, 1425}, {25, 1864}, {26, 1427},
        {27, 1428}, {28, 1929}, {29, 1932}, {30, 1937}, {31, 1433}, {32, 1434}, {33, 1435}, {34, 1948}, {35, 1952},
        {36, 1951}, {37, 1439}, {38, -1},   {39, -1},   {40, 1450}, {41, -1},   {42, -1},   {43, 1453}, {44, -1},
        {45, -1},   {46, -1},   {47, -1},   {48, -1},   {49, -1},   {50, 1462}, {51, 1474}, {52, 1475}, {53, 1476},
        {54, 1477}, {55, -1},   {56, -1},   {57, 1519}, {58, -1},   {59, -1},   {60, 1522}, {61, -1},   {62, -1},
        {63, -1},   {64, -1},   {65, -1},   {66, -1},   {67, -1},   {68, -1},   {69, -1},   {70, -1},   {73, 1560},
        {74, 1562}, {75, -1},   {76, -1},   {77, -1},   {78, -1},   {79, 1748}, {80, 1823}, {81, 1824}, {82, 1825},
        {83, 1954}, {84, 2466}, {85, 2552}, {86, 0},    {87, 2563}, {88, 2626}, {89, 2982}, {93, 3482}, {94, 3483},
        {95, 3529}, {96, 3530}, {97, 3533}, {99, -1},   {120, -1},  {255, -1},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const auto& [cause, message] : table) {
            Feed(mode, Fail(2, 0, cause));
            // Message 0 is a real message, which cause 86 gives for the value 0, so the test for
            // "no line" has to be negative and not zero.
            const std::vector<Line> expected = message >= 0 ? std::vector<Line>{Msg(message)} : std::vector<Line>{};
            EXPECT_EQ(TakeLines(), expected) << "cause " << cause;
        }
    });
}

// Where off and on differ, the line is optional. For cause 0, skills 27, 50 and 52 have lines of
// their own that ignore the switch, and skill 1 chooses by value: 7 gives two lines, 8 only the
// second, 9 none even with the switch on.
TEST_F(SkillFailPackets, TheDetailSwitchShowsTheOptionalLines) {
    const struct {
        int skill;
        std::uint32_t value;
        int cause;
        std::vector<Line> off;
        std::vector<Line> on;
    } cases[] = {
        {2, 0, 0, {}, {Msg(204)}},
        {27, 0, 0, {Msg(214)}, {Msg(214)}},
        {50, 0, 0, {Msg(205)}, {Msg(205)}},
        {52, 0, 0, {Msg(207)}, {Msg(207)}},
        {1, 7, 0, {Msg(383), Msg(1304)}, {Msg(383), Msg(1304)}},
        {1, 8, 0, {Msg(1304)}, {Msg(1304)}},
        {1, 9, 0, {}, {}},
        {5, 0, 4, {}, {Red("cannot use " + QuerySkillName(5))}},
        {5, 0, 10, {}, {Msg(285)}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const auto& c : cases) {
            for (int on : {0, 1}) {
                g_gameState.m_optSkillFail = on;
                Feed(mode, Fail(c.skill, c.value, c.cause));
                // Taking the lines also empties the record, so each pass compares only what its
                // own packet wrote.
                EXPECT_EQ(TakeLines(), on != 0 ? c.on : c.off)
                    << "skill " << c.skill << " value " << c.value << " cause " << c.cause << " switch " << on;
            }
        }
    });
}

TEST_F(SkillFailPackets, CauseZeroRaisesTheChatAndTheBasicSkillClearsTheEmotionWait) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // A little after entering the map the player shows an emotion; its request waits
        // for the server.
        m_clock.Advance(2501);
        mode.SendMsg(MM_EMOTION, 2, 0, 0, 0);
        ASSERT_EQ(mode.m_emotionPending, 1);
        Feed(mode, Fail(1, 1, 0));
        // The messages are taken once and examined twice; a second take would find nothing left.
        const auto messages = TakeMessages();
        EXPECT_EQ(Shows(messages), 1);
        EXPECT_EQ(ChatLines(messages).size(), 1u);
        EXPECT_EQ(mode.m_emotionPending, 0);
        Feed(mode, Fail(1, 2, 1));
        EXPECT_EQ(Shows(TakeMessages()), 0) << "only cause 0 raises the chat";
    });
}

TEST_F(SkillFailPackets, TheSuccessFlagOnlyEndsTheCast) {
    RunInGameMode([&](CGameMode& mode) {
        RecordingPlayer* player = PreparePlayer(mode);
        player->m_isCasting = 1;
        // Without the flag, skill 1 with value 7 and cause 0 writes two lines, so the empty record
        // shows that success stops the notice before any text.
        Feed(mode, Fail(1, 7, 0, 1));
        EXPECT_EQ(player->m_isCasting, 0);
        EXPECT_TRUE(TakeMessages().empty());
        player->m_isCasting = 1;
        // A real failure ends the cast as well, so the flag decides only about the rest of the
        // notice.
        Feed(mode, Fail(2, 0, 1));
        EXPECT_EQ(player->m_isCasting, 0);
    });
}

TEST_F(SkillFailPackets, Cause10SignalsTheEffectsOf2217To2221WithTheSwitchOff) {
    // The ids sit on both sides of each end of the range: 2216 and 2222 lie just outside, 2217 and
    // 2221 just inside. Each id gets its own game mode and player, so signals do not pile up
    // between rounds.
    for (int skill : {2216, 2217, 2219, 2221, 2222}) {
        RunInGameMode([&](CGameMode& mode) {
            RecordingPlayer* player = PreparePlayer(mode);
            Feed(mode, Fail(skill, 0, 10));
            std::vector<std::int64_t> signalled;
            for (const auto& msg : player->messages) {
                // The player gets other messages too; only the effect signals are compared, in
                // order.
                if (msg.message == AM_TO_EFFECT) {
                    signalled.push_back(msg.a1);
                }
            }
            const bool signals = skill >= 2217 && skill <= 2221;
            EXPECT_EQ(signalled,
                      signals ? (std::vector<std::int64_t>{735, 736, 737, 738}) : std::vector<std::int64_t>{})
                << skill;
            // With the switch on, this cause writes message 285 instead of staying silent, as
            // TheDetailSwitchShowsTheOptionalLines shows for skill 5.
            EXPECT_TRUE(TakeLines().empty()) << skill;
        });
    }
}

TEST_F(SkillFailPackets, TheServerNamedMessageMustBeInTheTable) {
    // The values cover both ends of the table, the first id past it, the largest signed number,
    // and one that reads as -1 when signed. Those outside the table must give no line at all.
    const struct {
        std::uint32_t value;
        std::vector<Line> lines;
    } cases[] = {{1234, {Msg(1234)}}, {0, {Msg(0)}},    {3885, {Msg(3885)}},
                 {3886, {}},          {0x7FFFFFFF, {}}, {0xFFFFFFFF, {}}};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const auto& c : cases) {
            Feed(mode, Fail(2, c.value, 86));
            EXPECT_EQ(TakeLines(), c.lines) << c.value;
        }
    });
}

// Values print as signed numbers, so 0xFFFFFFFF becomes -1. For cause 85 a value that is negative
// when signed, 0xFFFFFFF0 or -16, falls back to the plain message 2552. Cause 78 uses the value to
// choose a message: 13 and 22 have one, 5 has none.
TEST_F(SkillFailPackets, FormattedCausesTakeTypedArguments) {
    const struct {
        int cause;
        std::uint32_t value;
        std::vector<Line> lines;
    } cases[] = {
        {73, 28, {Red("learn " + QuerySkillName(28) + " first")}},
        {74, 12, {Red("12 more")}},
        {74, 0xFFFFFFFF, {Red("-1 more")}},
        {85, 30, {Red("wait 30")}},
        {85, 0xFFFFFFF0, {Msg(2552)}},
        {90, 4, {Red("a4")}},
        {91, 5, {Red("b5")}},
        {92, 6, {Red("c6")}},
        {98, 7, {Red("d7")}},
        {78, 13, {Msg(1692)}},
        {78, 22, {Msg(1994)}},
        {78, 5, {}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const auto& c : cases) {
            Feed(mode, Fail(2, c.value, c.cause));
            EXPECT_EQ(TakeLines(), c.lines) << "cause " << c.cause << " value " << c.value;
        }
    });
}

TEST_F(SkillFailPackets, ItemCausesNameTheItem) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        SItemRecord unknown;
        unknown.SetItemId(501);
        // The two records differ only in the identified mark. Cause 71 must use the name of the
        // unidentified item and cause 72 that of the identified one.
        SItemRecord known = unknown;
        known.identified = 1;
        // Here the value is the count, 3, and the item id travels in its own field.
        Feed(mode, Fail(2, 3, 71, 0, 501));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{Red("needs " + unknown.GetDisplayName() + " x3")}));
        Feed(mode, Fail(2, 0, 72, 0, 501));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{Red("needs " + known.GetDisplayName())}));
    });
}

TEST_F(SkillFailPackets, LongLinesAreCutOnAWholeCharacter) {
    std::map<int, std::string> texts = Texts();
    std::string wide;
    for (int i = 0; i < 140; ++i) {
        wide += "\xB0\xA1"; // a double-byte character of the service code page
    }
    // The single leading byte puts every double-byte character at an odd offset. One byte plus 127
    // characters makes 255 bytes; a 256th would be the first half of the next character, so the
    // line must stop at 255.
    texts[1460] = "x" + wide + "%s";
    LoadMessages(texts);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Cause 4 writes its line only with the detail switch on.
        g_gameState.m_optSkillFail = 1;
        Feed(mode, Fail(5, 0, 4));
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "x" + wide.substr(0, 254)) << "255 bytes would split a character";
    });
}

} // namespace
