// Message-table lines named by the server, short notices, the hunting list, the billing
// time and the quest hunting counts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat_line_records.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/skill_queries.h"
#include "locale/client_info.h"
#include "notice_fixture.h"
#include "state/game_state.h"
#include "state/game_state_windows.h"
#include "support/packet_builder.h"

namespace {

using namespace noticetest;
using gamemodetest::RunInGameMode;
using testsupport::PacketBuilder;

// A notice meant for both chat lists is expected as one L1 line and one L2 line with the same text
// and colour.
constexpr int L1 = UIM_ADDCHATLINE;
constexpr int L2 = UIM_ADDCHATLINE2;

// Counts the refreshes sent to the quest window and passes every call on to the base class, so the
// rest of the game still sees the messages it would normally get.
class CountingWindows : public CGameStateWindows {
public:
    void SendToWindow(int id, int message, std::intptr_t a) override {
        // The comparison and the && bind tighter than ?:, so the whole condition picks the 1 or 0
        // that is added. The id must match as well as the message, because other windows may be
        // sent UIM_REFRESHITEMS too.
        questRefreshes += id == WID_QUESTWND && message == UIM_REFRESHITEMS ? 1 : 0;
        CGameStateWindows::SendToWindow(id, message, a);
    }
    int questRefreshes = 0;
};

// Gives each test a message table with known texts, a counting window sink and its own changes to
// the global item and quest tables. SetUp saves those tables and TearDown puts them back, so a
// test may add entries freely.
class MessageNoticePackets : public NoticeTest {
protected:
    void SetUp() override {
        NoticeTest::SetUp();
        m_items = g_itemDescTable;
        m_quests = g_questDisplayTable;
        // The highest id here is 3278, so that is where the table ends. Ids such as 3886 or 60000
        // lie outside it and must show nothing, while an unlisted id below 3278 reads as "-" and
        // would show up as a wrong line.
        LoadMessages({{100, "plain"},
                      {143, "Found "},
                      {144, "!"},
                      {145, "Got "},
                      {146, " zell"},
                      {200, "value %s"},
                      {201, ""},
                      {202, std::string(600, 'v') + "%d"},
                      {300, "no args"},
                      {301, "one %s"},
                      {302, "%s and %s"},
                      {303, "%s, %s, %s"},
                      {304, "%s%s%s%s"},
                      {305, "%d %s %x"},
                      {306, "100%% sure %s"},
                      {307, std::string(300, 'w') + "%s"},
                      {836, "%s hugs %s, says hello to everyone around"},
                      {855, "arena"},
                      {1221, "red"},
                      {1611, "quest %s removed"},
                      {1879, "also red"},
                      {1930, "%d by %s the %s"},
                      {2087, "items: %s"},
                      {2182, "red too"},
                      {3278, "you got %s"}});
        SetGameStateWindows(&m_windows);
    }
    void TearDown() override {
        // The global pointer refers to a member of this fixture, so it has to be cleared before
        // the fixture is destroyed.
        SetGameStateWindows(nullptr);
        g_itemDescTable = m_items;
        g_questDisplayTable = m_quests;
        // The billing and chat switch tests change these globals. Resetting them here keeps a
        // later test from inheriting a service type or a muted chat.
        g_clientInfo.ServiceType = 0;
        g_gameState.m_optNoTalkMsg = 0;
        NoticeTest::TearDown();
    }
    // Gives the two names different texts, so that an expected line reveals which one the handler
    // chose: item 607 shows as "unknown Berry" from 0x10A, item 501 as "Red Potion" from 0x7E2.
    static void NameItem(std::int32_t id, const std::string& name) {
        g_itemDescTable[id].identifiedDisplayName = name;
        g_itemDescTable[id].unidentifiedDisplayName = "unknown " + name;
    }
    CountingWindows m_windows;
    ItemDescTable m_items;
    QuestDisplayTable m_quests;
};

TEST_F(MessageNoticePackets, MessageLinesInAndOutOfTheTable) {
    struct Case {
        std::vector<BYTE> packet;
        std::vector<ChatLine> lines;
    };
    // 0x291 takes its colour from the message id: 100 is white, 1879 is red. 0x9CD carries a
    // colour, yet 2182 stays red although the packet says 0x00FF0000. 0x7E6 puts the skill name in
    // brackets before the text and writes to the first list alone. 0x7E2 puts its signed value
    // into the text: an empty text gives no line, and the 600 letters of message 202 are cut to
    // 499, so its number is never reached.
    const std::vector<Case> cases = {
        {PacketBuilder(0x291).U16(100).Build(), {{L1, "plain", 0x00FFFFFF, 0, ""}, {L2, "plain", 0x00FFFFFF, 0, ""}}},
        {PacketBuilder(0x291).U16(1879).Build(),
         {{L1, "also red", 0x000000FF, 0, ""}, {L2, "also red", 0x000000FF, 0, ""}}},
        {PacketBuilder(0x291).U16(3886).Build(), {}},
        {PacketBuilder(0x9CD).U16(100).U32(0x00123456).Build(),
         {{L1, "plain", 0x00123456, 0, ""}, {L2, "plain", 0x00123456, 0, ""}}},
        {PacketBuilder(0x9CD).U16(2182).U32(0x00FF0000).Build(),
         {{L1, "red too", 0x000000FF, 0, ""}, {L2, "red too", 0x000000FF, 0, ""}}},
        {PacketBuilder(0x9CD).U16(60000).U32(0x00FF0000).Build(), {}},
        {PacketBuilder(0x7E6).U16(28).U32(100).Build(),
         {{L1, "[" + QuerySkillName(28) + "] plain", 0x00FFCDCD, 10, ""}}},
        {PacketBuilder(0x7E6).U16(28).U32(70000).Build(), {}},
        {PacketBuilder(0x7E2).U16(200).I32(-12345).Build(), {{L1, "value -12345", 0x0000FFFF, 0, ""}}},
        {PacketBuilder(0x7E2).U16(201).I32(5).Build(), {}},
        {PacketBuilder(0x7E2).U16(202).I32(5).Build(), {{L1, std::string(499, 'v'), 0x0000FFFF, 0, ""}}},
        {PacketBuilder(0x7E2).U16(4000).I32(5).Build(), {}},
    };
    // One mode serves all the cases, so each turn empties the recorded messages before the next
    // packet is fed.
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, c.packet);
            const auto messages = TakeMessages();
            EXPECT_EQ(ChatLines(messages), c.lines) << std::hex << c.packet[0] << " " << c.packet[2];
            // The packet id is stored low byte first, so 0xE6 and 0xE2 here mean 0x7E6 and 0x7E2.
            // Those two add their line without asking for the chat window, whereas 0x291 and 0x9CD
            // ask for it once, and only when they have a line to show.
            const bool shows = c.packet[0] != 0xE6 && c.packet[0] != 0xE2 && !c.lines.empty();
            EXPECT_EQ(Shows(messages), shows ? 1 : 0) << std::hex << c.packet[0] << " " << c.packet[2];
        }
    });
}

// For message 3278 the value is an item id and not a number to print: 501 becomes the identified
// name "Red Potion" instead of the digits.
TEST_F(MessageNoticePackets, AValueNamesItsItemForMessage3278) {
    NameItem(501, "Red Potion");
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x7E2).U16(3278).I32(501).Build());
        const auto lines = ChatLines(TakeMessages());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].text, "you got Red Potion");
    });
}

TEST_F(MessageNoticePackets, FormattedMessagesTakeTheirArgumentTexts) {
    // Builds the packet as the message id followed by the argument texts, each ended by a zero
    // byte. A packet without the last zero cannot be made this way, so that case is put together
    // by hand in the table.
    const auto format = [](int id, const std::vector<std::string>& args) {
        PacketBuilder packet(0x2C2, true);
        packet.U16(static_cast<std::uint16_t>(id));
        for (const std::string& arg : args) {
            packet.Text(arg).U8(0);
        }
        return packet.Build();
    };
    struct Case {
        const char* why;
        std::vector<BYTE> packet;
        std::vector<std::string> lines;
    };
    // The number of placeholders decides how many arguments are used: up to three are filled, four
    // show nothing. Every conversion takes text, so "%d %s %x" with the single argument "A" gives
    // "A", a space, an empty text, a space and an empty text, which is "A  ". Message 307 has 300
    // letters before its placeholder, so the cut at 260 also removes the argument.
    const std::vector<Case> cases = {
        {"no placeholder", format(300, {"unused"}), {"no args"}},
        {"one", format(301, {"A"}), {"one A"}},
        {"two", format(302, {"A", "B"}), {"A and B"}},
        {"three", format(303, {"A", "B", "C"}), {"A, B, C"}},
        {"four show nothing", format(304, {"A", "B", "C", "D"}), {}},
        {"missing arguments are empty", format(303, {"A"}), {"A, , "}},
        {"a last argument without its zero",
         PacketBuilder(0x2C2, true).U16(302).Text("A").U8(0).Text("B").Build(),
         {"A and B"}},
        {"other conversions stay safe", format(305, {"A"}), {"A  "}},
        {"%% is no placeholder", format(306, {"x"}), {"100% sure x"}},
        {"cut to 260", format(307, {"tail"}), {std::string(260, 'w')}},
        {"no message", format(3900, {"A"}), {}},
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        for (const Case& c : cases) {
            Feed(mode, c.packet);
            // Texts are gathered apart from the colour check, so a case that expects no line
            // simply compares two empty lists.
            std::vector<std::string> texts;
            for (const ChatLine& line : ChatLines(TakeMessages())) {
                texts.push_back(line.text);
                EXPECT_EQ(line.colour, 0x00FFFFFFu) << c.why;
            }
            EXPECT_EQ(texts, c.lines) << c.why;
        }
    });
}

TEST_F(MessageNoticePackets, ShortNoticesAndTheirCuts) {
    NameItem(607, "Berry");
    NameItem(1, "A");
    NameItem(2, "B");
    NameItem(3, "C");
    // The initializer fills the rest of the array with zeros, so the whole name buffer handed over
    // has defined content.
    char player[CGameState::kNameBufferSize] = "Tove";
    g_gameState.SetPlayerName(player);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // This line is joined from three parts without a format: message 143, the item name and
        // message 144. The next packet does the same with 145, the signed amount and 146, hence
        // "Got -30 zell".
        Feed(mode, PacketBuilder(0x10A).U32(607).Build());
        Feed(mode, PacketBuilder(0x10B).I32(-30).Build());
        Feed(mode, PacketBuilder(0x205).Fixed("Ann", 24).Build());
        // This name takes up all 24 bytes of its field and leaves no room for a terminator; all 24
        // letters must still appear in the line.
        Feed(mode, PacketBuilder(0x205).Fixed(std::string(24, 'n'), 24).Build());
        Feed(mode, PacketBuilder(0x8B1, true).U32(1).U32(2).U32(3).Build());
        Feed(mode, PacketBuilder(0x8B1, true).Build());
        // The messages are taken once, after all six packets, so the comparison also proves that
        // the lines keep the order of their packets.
        const auto messages = TakeMessages();
        EXPECT_EQ(ChatLines(messages),
                  (std::vector<ChatLine>{
                      {L1, "Found unknown Berry!", 0x00FFFF00, 0, ""},
                      {L1, "Got -30 zell", 0x00FFFF00, 0, ""},
                      {L1, "Tove hugs Ann, says hello to everyone around", 0x00FFFF00, 0, ""},
                      {L1, ("Tove hugs " + std::string(24, 'n') + ", says hello to everyone around").substr(0, 67),
                       0x00FFFF00, 0, ""},
                      {L1, "items: A, B, C", 0x000000FF, 0, ""}}))
            << "an item list without ids shows nothing";
        // Five of the six packets add a line and each of them asks for the chat window once. The
        // item list without ids must not ask for it either.
        EXPECT_EQ(Shows(messages), 5);
    });
}

TEST_F(MessageNoticePackets, PlayerNoticesFollowTheChatSwitches) {
    g_gameState.m_jobNames = {"Novice", "Lancer"};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The fields are the name, an index into m_jobNames, the number and twenty bytes the line
        // does not use. Index 1 is "Lancer", and message 1930 takes the number first, giving "12
        // by Kira the Lancer".
        const auto notice = PacketBuilder(0x7DD).Fixed("Kira", 24).U32(1).I32(12).Zeros(20).Build();
        Feed(mode, notice);
        EXPECT_EQ(ChatLines(TakeMessages()), (std::vector<ChatLine>{{L1, "12 by Kira the Lancer", 0x00FFFF00, 1, ""}}));
        // The same packet is fed again with only this switch changed, so the missing line can come
        // from nothing else.
        g_gameState.m_optNoTalkMsg = 1;
        Feed(mode, notice);
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());
    });
}

// Of the 6000 letters sent, the first 5000 arrive as one line between a heading and a closing
// rule, which have a colour of their own. The chat window is not asked to show itself.
TEST_F(MessageNoticePackets, TheHuntingListShowsAtMost5000Bytes) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x27A, true).Text(std::string(6000, 'h')).Build());
        const auto messages = TakeMessages();
        EXPECT_EQ(ChatLines(messages),
                  (std::vector<ChatLine>{{L1, "=========== HUNTING LIST =============", 0x009BCD9B, 0, ""},
                                         {L1, std::string(5000, 'h'), 0x00CDFFCD, 0, ""},
                                         {L1, "========================================", 0x009BCD9B, 0, ""}}));
        EXPECT_EQ(Shows(messages), 0);
    });
}

TEST_F(MessageNoticePackets, BillingLinesByServiceType) {
    struct Case {
        DWORD service;
        std::uint32_t kind;
        std::int32_t seconds;
        std::string line; // empty: none
    };
    // With service type 0, kinds 100, 200 and 300 each have their own text and kind 400 has none.
    // The time is split by 60: 125 seconds give 2 and 5, and -61 gives -1 and -1 because C++
    // division rounds toward zero. Type 6 shows whole minutes only, so 125 becomes 2, and it does
    // so for a kind that type 0 does not list. Type 3 shows nothing, even for kind 200.
    const std::vector<Case> cases = {
        {0, 200, 125,
         "\xB0\xB3\xC0\xCE \xC1\xA4\xB7\xAE\xC1\xA6 \xBD\xC3\xB0\xA3\xC0\xCC 2\xBA\xD0 5\xC3\xCA "
         "\xB3\xB2\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9."},
        {0, 100, 61,
         "\xB0\xB3\xC0\xCE \xC1\xA4\xBE\xD7\xC1\xA6 \xBD\xC3\xB0\xA3\xC0\xCC 1\xBA\xD0 1\xC3\xCA "
         "\xB3\xB2\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9."},
        {0, 300, -61,
         "PC\xB9\xE6 \xC1\xA4\xB7\xAE\xC1\xA6 \xBD\xC3\xB0\xA3\xC0\xCC -1\xBA\xD0 -1\xC3\xCA "
         "\xB3\xB2\xBE\xD2\xBD\xC0\xB4\xCF\xB4\xD9."},
        {0, 400, 125, ""},
        {6, 7, 125, "Sisa waktu voucher kamu adalah 2 menit."},
        {3, 200, 125, ""},
    };
    for (const Case& c : cases) {
        // Set before the mode starts, and every case gets a mode run of its own, so no state
        // passes from one service type to the next.
        g_clientInfo.ServiceType = c.service;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            Feed(mode, PacketBuilder(0x1C2).U32(c.kind).I32(c.seconds).Build());
            const auto lines = ChatLines(TakeMessages());
            if (c.line.empty()) {
                EXPECT_TRUE(lines.empty()) << c.service << " " << c.kind;
            } else {
                EXPECT_EQ(lines, (std::vector<ChatLine>{{L1, c.line, 0x00FFFFFF, 0, ""}}))
                    << c.service << " " << c.kind;
            }
        });
    }
}

TEST_F(MessageNoticePackets, HuntingCountsUpdateTheMatchingSlots) {
    SQuestHuntEntry quest;
    quest.questId = 7000;
    // Slots 0 and 2 hold the same monster on purpose: an update that stopped at the first match
    // would leave slot 2 at zero.
    quest.slots[0].monsterId = 1002;
    quest.slots[1].monsterId = 1113;
    quest.slots[2].monsterId = 1002;
    // A copy with the same monsters under another quest id, so matching by monster alone would
    // wrongly change this quest too.
    SQuestHuntEntry other = quest;
    other.questId = 7001;
    g_gameState.m_questList = {quest, other};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // An entry takes 12 bytes: quest id, monster id, then count and goal with two bytes each.
        // Three entries make 36 bytes and the extra one must be ignored. Quest 9999 is not in the
        // list, so its entry changes nothing.
        Feed(mode, PacketBuilder(0x8FE, true)
                       .U32(7000)
                       .U32(1002)
                       .U16(3)
                       .U16(10)
                       .U32(7000)
                       .U32(1113)
                       .U16(1)
                       .U16(5)
                       .U32(9999)
                       .U32(1002)
                       .U16(4)
                       .U16(4)
                       .U8(1) // a remainder that is no entry
                       .Build());
        const SQuestHuntEntry& updated = g_gameState.m_questList.front();
        EXPECT_EQ(updated.slots[0].count, 3);
        EXPECT_EQ(updated.slots[0].goal, 10);
        EXPECT_EQ(updated.slots[1].count, 1);
        EXPECT_EQ(updated.slots[1].goal, 5);
        EXPECT_EQ(updated.slots[2].count, 3) << "every slot of the monster";
        EXPECT_EQ(g_gameState.m_questList.back().slots[0].count, 0) << "another quest stays";
        // The window is refreshed once for the packet and not once for each of its three entries.
        EXPECT_EQ(m_windows.questRefreshes, 1);
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());
        Feed(mode, PacketBuilder(0x8FE, true).Build());
        EXPECT_EQ(m_windows.questRefreshes, 2) << "refreshed even without entries";
    });
}

// The line takes its title from the display table, while the list of active quests decides whether
// there is anything to remove.
TEST_F(MessageNoticePackets, RemovingAQuestNamesIt) {
    g_questDisplayTable[7000].title = "Find the cat";
    SQuestHuntEntry quest;
    quest.questId = 7000;
    g_gameState.m_questList = {quest};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Quest 7001 is not in the list, so there must be no line and no refresh. Feeding it first
        // keeps the counter at 0 for the check of the real removal.
        Feed(mode, PacketBuilder(0x2B4).U32(7001).Build());
        EXPECT_TRUE(ChatLines(TakeMessages()).empty());
        EXPECT_EQ(m_windows.questRefreshes, 0);
        Feed(mode, PacketBuilder(0x2B4).U32(7000).Build());
        EXPECT_EQ(ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{L1, "quest Find the cat removed", 0x0000FFFF, 18, ""}}));
        EXPECT_TRUE(g_gameState.m_questList.empty());
        EXPECT_EQ(m_windows.questRefreshes, 1);
    });
}

} // namespace
