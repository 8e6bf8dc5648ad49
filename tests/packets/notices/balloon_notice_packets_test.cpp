// Balloon and chat notices, quest hunting counts, NPC quest marks, the screen timer and the
// progress gauge.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "app/mode.h"
#include "gamedata/item_text_tables.h"
#include "gamedata/quest_mgr.h"
#include "npc_notice_fixture.h"
#include "state/game_state_windows.h"
#include "state/quest_hunt_slots.h"
#include "ui/controls/ui_trans_balloon_text.h"

namespace {

using namespace npcnoticetest;
using gamemodetest::RunInGameMode;
using noticetest::ChatLine;

// Feeds notice, quest and timer packets to a game mode and compares the balloon, chat lines,
// sounds, effects and window messages that result. The fixture saves the global tables it lets
// tests change and puts them back afterwards. It also installs a counting window sink, which the
// hunt tests read to see how often the quest windows are refreshed. Most table-driven tests start
// a new game mode per case, so a balloon from one case does not carry into the next. Tests that
// keep one mode do so to check what a second packet changes.
constexpr int L1 = UIM_ADDCHATLINE;
// The escapes fix the exact bytes whatever the source encoding. The last one ends at the dot,
// because a dot is not a hex digit.
constexpr const char* kChime = "effect\\T_\xC7\xC7\xB8\xB5.wav";

// The player: the effects it is asked to start are kept as well.
class EffectPlayer : public noticetest::RecordingPlayer {
public:
    // Records the id alone and returns null, so no effect object is created; the four floats are
    // ignored.
    CTesEffect* LaunchEffect(int effectId, float, float, float, float) override {
        effects.push_back(effectId);
        return nullptr;
    }
    std::vector<int> effects;
};

// Counts the refreshes sent to the quest list and the quest detail window. A message counts when
// both the window id and the message match, and it is still passed on to the base class.
class QuestRefreshes : public CGameStateWindows {
public:
    void SendToWindow(int id, int message, std::intptr_t a) override {
        list += id == WID_QUESTWND && message == UIM_REFRESHITEMS ? 1 : 0;
        detail += id == WID_QUESTDETAILWND && message == UIM_REFRESHITEMS ? 1 : 0;
        CGameStateWindows::SendToWindow(id, message, a);
    }
    int list = 0;
    int detail = 0;
};

class BalloonNoticePackets : public NpcNoticeTest {
protected:
    void SetUp() override {
        NpcNoticeTest::SetUp();
        // Tests write into these global tables, so copies are taken before the first change and
        // TearDown restores them.
        m_items = g_itemDescTable;
        m_quests = g_questDisplayTable;
        m_jobNames = g_gameState.m_jobNames;
        LoadMessages({{147, "fixed notice"},
                      {837, "0a %s %s"},
                      {838, "0b %s %s"},
                      {839, "0c %s %s"},
                      {840, "1a %s %s"},
                      {841, "1b %s %s"},
                      {842, "1c %s %s"},
                      {843, "10a %s %s"},
                      {844, "10b %s %s"},
                      {845, "10c %s %s"},
                      {846, "11a %s %s"},
                      {847, "11b %s %s"},
                      {848, "11c %s %s"},
                      {889, "n21"},
                      {893, "n25"},
                      {894, "n28"},
                      {898, "n32"},
                      {915, "n40"},
                      {927, "%s took place %d"},
                      {1033, "target marked"},
                      {1125, "short time"},
                      {1190, "%s won"},
                      {1265, "%s dropped"},
                      {1271, "%d:%d:%d"},
                      {1610, "%s: %s %d/%d"},
                      {2030, "done"}});
        // The buffer has the full name size, and the language fills the rest after Tove with
        // zeros.
        char name[CGameState::kNameBufferSize] = "Tove";
        g_gameState.SetPlayerName(name);
        SetGameStateWindows(&m_refreshes);
    }
    void TearDown() override {
        // m_refreshes belongs to the fixture, which ends with the test, so the global must let go
        // of it first.
        SetGameStateWindows(nullptr);
        g_itemDescTable = m_items;
        g_questDisplayTable = m_quests;
        g_gameState.m_jobNames = m_jobNames;
        g_gameState.m_questList.clear();
        g_gameState.m_progressAnswerPending = 0;
        // The timer test leaves these globals set, and a later test would otherwise start with a
        // running countdown.
        g_countdownOn = g_countdownValue = g_countdownKind = 0;
        NpcNoticeTest::TearDown();
    }

    // Sets up an EffectPlayer as the world's own player, under the own id, for tests that look at
    // launched effects. The chat window is made here too, because the notices write to it.
    static EffectPlayer* PrepareEffectPlayer(CGameMode& mode) {
        auto* player = new EffectPlayer;
        mode.GetWorld()->player = player;
        mode.GetWorld()->objects.push_back(player);
        player->m_id = noticetest::kOwnId;
        // If Chat() finds no chat window, whatever stands under that id is deleted, so that
        // MakeWindow starts afresh.
        if (Chat() == nullptr) {
            g_windowMgr.DeleteWindow(WID_NEWCHATWND);
        }
        g_windowMgr.MakeWindow(WID_NEWCHATWND);
        // Empties the recorded lines, so that a test sees what its own packet wrote.
        TakeLines();
        return player;
    }

    // Centres the balloon in a 640-wide area that is itself centred on the screen. With a 1024
    // screen and a 200-wide balloon this gives 192 - 100 + 320 = 412, so the balloon's middle is
    // at 512.
    static int CentredX(const UITransBalloonText& balloon) {
        return (ModeScreenWidth() - 640) / 2 - balloon.GetWidth() / 2 + 320;
    }

    QuestRefreshes m_refreshes;
    ItemDescTable m_items;
    QuestDisplayTable m_quests;
    std::vector<std::string> m_jobNames;
};

TEST_F(BalloonNoticePackets, TheTimeNoticeByService) {
    struct Case {
        DWORD service;
        const char* text;
        bool chat;
    };
    // Service 0 shows the time in balloon and chat, service 4 in the balloon alone. Service 12
    // uses the fixed text of message 1125, which has no place for the numbers.
    const Case cases[] = {{0, "-3:20:7", true}, {4, "-3:20:7", false}, {12, "short time", false}};
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The first field is signed, so -3 must come out as -3 and not as a huge number.
            Feed(mode, PacketBuilder(0x27B).I32(-3).U32(20).U32(7).Build());
            UITransBalloonText* balloon = mode.m_timedWindowA;
            ASSERT_NE(balloon, nullptr);
            EXPECT_EQ(balloon->GetLine(0), c.text);
            EXPECT_EQ(balloon->GetY(), 51);
            EXPECT_EQ(balloon->GetX(), CentredX(*balloon));
            EXPECT_EQ(balloon->m_fontColor, 0x0062B0FFu);
            EXPECT_EQ(mode.m_timedWindowATime, m_clock.Now());
            // Without chat the expected list is empty, which also catches a stray line.
            const std::vector<ChatLine> expected =
                c.chat ? std::vector<ChatLine>{{L1, c.text, 0x0062B0FF, 0, ""}} : std::vector<ChatLine>{};
            EXPECT_EQ(noticetest::ChatLines(TakeMessages()), expected) << c.service;
        });
    }
}

TEST_F(BalloonNoticePackets, AnEmptyTimeTextStillMakesTheBalloon) {
    // Replaces the text from SetUp, so that the notice has nothing to show.
    LoadMessages({{1125, ""}});
    g_clientInfo.ServiceType = 12;
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Twelve zero bytes stand for the three 32-bit time fields.
        Feed(mode, PacketBuilder(0x27B).Zeros(12).Build());
        ASSERT_NE(mode.m_timedWindowA, nullptr);
        EXPECT_TRUE(mode.m_timedWindowA->GetLines().empty());
        EXPECT_EQ(mode.m_timedWindowATime, m_clock.Now());
    });
}

TEST_F(BalloonNoticePackets, StarPlaceNoticesByKindAndPlace) {
    g_itemDescTable[7711].identifiedDisplayName = "Star Shard";
    // The list needs an entry 12 for the job lookup; the other entries stay empty, so a wrong
    // index would show as a missing name.
    g_gameState.m_jobNames.assign(40, "");
    g_gameState.m_jobNames[12] = "Ranger";
    struct Case {
        BYTE kind;
        BYTE place;
        const char* name;
        std::uint32_t value;
        const char* text; // null: the balloon keeps its text
        std::vector<int> effects;
        bool chime;
    };
    // For kinds 0, 1, 10 and 11 the place picks one of three texts: kind 11 with place 2 takes 846
    // + 2 = 848. A place of 3 or more has no text, yet kind 11 still plays its effect and chime.
    // The value is a job for kind 10, an item id for kind 22 and a plain number for kind 40. Kind
    // 11 shows the sent name even though a value is set.
    const Case cases[] = {
        {0, 1, "Velmora", 0, "0b Tove Velmora", {}, false},
        {1, 2, "Velmora", 0, "1c Tove Velmora", {543}, true},
        {10, 0, "", 12, "10a Tove Ranger", {}, false},
        {11, 2, "Aska", 12, "11c Tove Aska", {543}, true},
        {11, 3, "Aska", 12, nullptr, {543}, true},
        {0, 9, "Aska", 0, nullptr, {}, false},
        {20, 2, "Aska", 0, "Aska took place 2", {543}, false},
        {21, 0, "Aska", 0, "Aska won", {543}, false},
        {22, 0, "", 7711, "Star Shard dropped", {543}, false},
        {30, 0, "", 0, "target marked", {432}, false},
        {40, 0, "", 1234, "Target HP : 1234", {}, false},
        {41, 0, "Aska", 5, nullptr, {}, false},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            EffectPlayer* player = PrepareEffectPlayer(mode);
            // The sound record is shared by the cases, so a chime left from the case before would
            // spoil the comparison.
            Sounds().clear();
            // The packet holds name, value, place and kind, which is not the order of the fields
            // in Case.
            const std::vector<BYTE> packet =
                PacketBuilder(0x20E).Fixed(c.name, 24).U32(c.value).U8(c.place).U8(c.kind).Build();
            Feed(mode, packet);
            UITransBalloonText* balloon = mode.m_timedWindowA;
            ASSERT_NE(balloon, nullptr);
            // The mode is new in each case, so a balloon that got no text reads as an empty line.
            EXPECT_EQ(balloon->GetLine(0), c.text != nullptr ? c.text : "") << int(c.kind) << "/" << int(c.place);
            EXPECT_EQ(balloon->m_fontSize, 14);
            EXPECT_EQ(balloon->GetY(), 51);
            EXPECT_EQ(balloon->GetX(), CentredX(*balloon));
            EXPECT_EQ(balloon->m_fontColor, 0x00FFC8C8u);
            EXPECT_EQ(player->effects, c.effects) << int(c.kind);
            // Effect and chime are separate: kinds 20 to 22 launch the same effect 543 without a
            // sound.
            const std::vector<Sound> chime =
                c.chime ? std::vector<Sound>{{kChime, 0.0f, -250.0f, 0.0f}} : std::vector<Sound>{};
            EXPECT_EQ(Sounds(), chime) << int(c.kind);
        });
    }
}

TEST_F(BalloonNoticePackets, AKindWithoutTextKeepsTheBalloonsText) {
    RunInGameMode([&](CGameMode& mode) {
        PrepareEffectPlayer(mode);
        Feed(mode, PacketBuilder(0x20E).Fixed("", 24).U32(77).U8(0).U8(40).Build());
        // Kind 99 has no text. Sent in the same mode as the notice before it, it must leave Target
        // HP : 77 standing.
        Feed(mode, PacketBuilder(0x20E).Fixed("Aska", 24).U32(0).U8(0).U8(99).Build());
        ASSERT_NE(mode.m_timedWindowA, nullptr);
        EXPECT_EQ(mode.m_timedWindowA->GetLine(0), "Target HP : 77");
    });
}

TEST_F(BalloonNoticePackets, NumberedAndFixedNotices) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Five of these numbers have a text and the rest must stay silent. 0x80000015 is 21 with
        // the top bit set, so a reader that dropped the high bits would print n21 a second time.
        for (const std::uint32_t number : {20u, 21u, 25u, 26u, 27u, 28u, 32u, 33u, 40u, 41u, 0x80000015u}) {
            Feed(mode, PacketBuilder(0x215).U32(number).Build());
        }
        EXPECT_EQ(noticetest::ChatLines(TakeMessages()), (std::vector<ChatLine>{{L1, "n21", 0x009B9BFF, 7, ""},
                                                                                {L1, "n25", 0x009B9BFF, 7, ""},
                                                                                {L1, "n28", 0x009B9BFF, 7, ""},
                                                                                {L1, "n32", 0x009B9BFF, 7, ""},
                                                                                {L1, "n40", 0x009B9BFF, 7, ""}}));
        // This packet has no fields. Its notice also makes the chat window show itself, which
        // Shows counts.
        Feed(mode, PacketBuilder(0x10D).Build());
        const auto messages = TakeMessages();
        EXPECT_EQ(noticetest::Shows(messages), 1);
        EXPECT_EQ(noticetest::ChatLines(messages), (std::vector<ChatLine>{{L1, "fixed notice", 0x000000FF, 0, ""}}));
    });
}

// A quest with three hunting slots: a named monster, another named one, and one known only
// by its condition (monster id 0).
SQuestHuntEntry HuntQuest() {
    SQuestHuntEntry quest;
    quest.questId = 7000;
    // The count must match the slots filled below; raise it when adding another slot.
    quest.huntCount = 3;
    std::strcpy(quest.slots[0].monsterName, "Tumbler");
    quest.slots[0].monsterId = 1002;
    quest.slots[0].huntId = 501;
    std::strcpy(quest.slots[1].monsterName, "Hopper");
    quest.slots[1].monsterId = 1063;
    quest.slots[1].huntId = 502;
    // This slot gets no monster name, so its line has to be built from the condition flags and the
    // level range 10 to 20.
    quest.slots[2].condFlags = 0x5;
    quest.slots[2].condMinLevel = 10;
    quest.slots[2].condMaxLevel = 20;
    quest.slots[2].huntId = 503;
    return quest;
}

// Writes the entry count and then 12 bytes per entry: quest id, a monster or hunt id, target and
// current count. Each inner list must have four values, since they are indexed without a check.
std::vector<BYTE> HuntCounts(WORD id, const std::vector<std::vector<std::int32_t>>& entries) {
    PacketBuilder packet(id, true);
    packet.U16(static_cast<std::uint16_t>(entries.size()));
    for (const auto& e : entries) {
        packet.I32(e[0])
            .U32(static_cast<std::uint32_t>(e[1]))
            .I16(static_cast<std::int16_t>(e[2]))
            .I16(static_cast<std::int16_t>(e[3]));
    }
    return packet.Build();
}

TEST_F(BalloonNoticePackets, HuntCountsShowEachMatchedSlot) {
    g_questDisplayTable[7000].title = "Pest control";
    // The global list holds a single quest, so front() below is the one the packets change.
    g_gameState.m_questList = {HuntQuest()};
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // quest id, monster id, target, current
        Feed(mode, HuntCounts(0x2B5, {{7000, 1063, 10, 5}}));
        UITransBalloonText* balloon = mode.m_timedWindowA;
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLine(0), "Hopper [ 5 / 10 ]");
        // The start time is set 15 s into the past. A balloon that goes 5 s from now therefore
        // lives 20 s in full.
        EXPECT_EQ(mode.m_timedWindowATime, m_clock.Now() - 15000) << "the balloon goes 5 s later";
        const SQuestHuntSlot& slot = g_gameState.m_questList.front().slots[1];
        EXPECT_EQ(slot.count, 5);
        EXPECT_EQ(slot.goal, 10);

        // The first entry names an unknown quest and the second an unknown monster; both are
        // passed over without stopping the third. At 10 of 10 the balloon says done, while the
        // chat keeps the numbers.
        Feed(mode, HuntCounts(0x2B5, {{7999, 1063, 3, 3}, {7000, 4040, 3, 3}, {7000, 1063, 10, 10}}));
        EXPECT_EQ(balloon->GetLine(0), "Hopper [ done ]");
        // The messages were not taken after the first packet, so both lines are expected here.
        EXPECT_EQ(noticetest::ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{L1, "Pest control: Hopper 5/10", 0x0000FFFF, 18, ""},
                                         {L1, "Pest control: Hopper 10/10", 0x0000FFFF, 18, ""}}));
        // Two packets with four entries in total gave two refreshes, so the refresh is per packet
        // and not per entry.
        EXPECT_EQ(m_refreshes.list, 2);
        EXPECT_EQ(m_refreshes.detail, 2);

        Feed(mode, HuntCounts(0x2B5, {{7001, 1063, 1, 1}}));
        EXPECT_TRUE(noticetest::ChatLines(TakeMessages()).empty());
        EXPECT_EQ(m_refreshes.list, 3) << "refreshed when nothing matched";
        EXPECT_EQ(m_refreshes.detail, 3);
    });
}

TEST_F(BalloonNoticePackets, NewHuntCountsMatchByHuntIdAndShowTheirLinesTogether) {
    g_questDisplayTable[7000].title = "Pest control";
    g_gameState.m_questList = {HuntQuest()};
    const SQuestHuntSlot& third = HuntQuest().slots[2];
    // The expected condition text comes from CQuestMgr, so the test checks that it is shown and
    // does not depend on its wording.
    const std::string condition = CQuestMgr::GetQuestCondText(third.condFlags, third.condMinLevel, third.condMaxLevel);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // 1002 is Tumbler's monster id and no hunt id, so the first entry is ignored. 501 and 503
        // match slots 0 and 2, and their two lines share one balloon.
        Feed(mode, HuntCounts(0x9FA, {{7000, 1002, 4, 1}, {7000, 501, 4, 2}, {7000, 503, 6, 6}}));
        UITransBalloonText* balloon = mode.m_timedWindowA;
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->GetLines(), (std::vector<std::string>{"Tumbler [ 2 / 4 ]", condition + " [ done ]"}));
        EXPECT_EQ(noticetest::ChatLines(TakeMessages()),
                  (std::vector<ChatLine>{{L1, "Pest control: Tumbler 2/4", 0x0000FFFF, 18, ""},
                                         {L1, "Pest control: " + condition + " 6/6", 0x0000FFFF, 18, ""}}));
        EXPECT_EQ(g_gameState.m_questList.front().slots[0].count, 2) << "monster ids don't match new counts";
        EXPECT_EQ(m_refreshes.list, 1);

        // No slot has hunt id 999. The balloon stays as it was, but the quest windows are still
        // refreshed.
        Feed(mode, HuntCounts(0x9FA, {{7000, 999, 1, 1}}));
        EXPECT_EQ(balloon->GetLines().size(), 2u) << "no lines: the balloon keeps its own";
        EXPECT_EQ(m_refreshes.list, 2);
    });
}

TEST_F(BalloonNoticePackets, QuestMarksGoToTheMiniMapInNpcOrder) {
    const auto mark = [](std::uint32_t npc, std::int16_t x, std::int16_t y, std::int16_t effect, std::int16_t kind) {
        return PacketBuilder(0x446).U32(npc).I16(x).I16(y).I16(effect).I16(kind).Build();
    };
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, mark(300, 4, 5, 1, 2)); // no mini-map: kept only
        EXPECT_EQ(mode.m_npcQuestIcons.size(), 1u);
        g_windowMgr.DeleteWindow(WID_MINIMAPWND);
        ASSERT_NE(g_windowMgr.MakeWindow(WID_MINIMAPWND), nullptr);
        // Clears what making the window sent, so that the next comparison holds the new mark's
        // messages alone. The filter keeps message 474.
        TakeWindowMsgs("UIMiniMapWnd", {474});

        // A new mark sends the whole set again, lowest npc id first: 200 comes before 300 although
        // it arrived later. Effect 9999 goes out with position -1, -1 in place of 10, 20.
        Feed(mode, mark(200, 10, 20, 9999, 3));
        EXPECT_EQ(TakeWindowMsgs("UIMiniMapWnd", {474}),
                  (std::vector<WndMsg>{{474, 9999, 3, -1, -1, ""}, {474, 1, 2, 4, 5, ""}}));
        Feed(mode, mark(100, 7, 8, 4, 0));
        EXPECT_EQ(TakeWindowMsgs("UIMiniMapWnd", {474}),
                  (std::vector<WndMsg>{{474, 9999, 3, -1, -1, ""}, {474, 1, 2, 4, 5, ""}}))
            << "a mark of kind 0 is kept but not sent";
        // The messages cannot show a mark of kind 0, so the stored entry is looked up directly.
        ASSERT_NE(mode.FindNpcQuestIcon(100), nullptr);
        EXPECT_EQ(mode.FindNpcQuestIcon(100)->x, 7);

        // Npc 300 now has kind 0, so its mark drops out and npc 200 is left alone.
        Feed(mode, mark(300, 1, 1, -7, 0));
        EXPECT_EQ(TakeWindowMsgs("UIMiniMapWnd", {474}), (std::vector<WndMsg>{{474, 9999, 3, -1, -1, ""}}))
            << "an entry takes the new values";
    });
}

TEST_F(BalloonNoticePackets, TheScreenTimerByMode) {
    struct Case {
        BYTE mode;
        std::uint32_t seconds;
        int kind;
        long long value; // relative to now for modes 1 and 2
    };
    // Mode 0 stores milliseconds, so 90 becomes 90000. Mode 3 converts differently: 12 gives 389.
    // Both stop at INT_MAX for the largest input instead of wrapping. Mode 7 leaves kind and value
    // alone.
    const Case cases[] = {
        {0, 90, 0, 90000},  {0, 0xFFFFFFFFu, 0, INT_MAX},                   // held below 2^31 ms
        {1, 90, 1, -90000},                                                 // counts up from 90 s
        {2, 90, 2, 90000},                                                  // counts down from 90 s
        {3, 12, 3, 389},    {3, 0xFFFFFFFFu, 3, INT_MAX}, {7, 90, 5, 4242}, // unchanged
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            g_countdownOn = 0;
            // 5 and 4242 match no result of modes 0 to 3, so they show whether a case wrote the
            // fields.
            g_countdownKind = 5;
            g_countdownValue = 4242;
            Feed(mode, PacketBuilder(0x1B1).U8(c.mode).U32(c.seconds).Build());
            // The countdown is switched on even for mode 7, which changes nothing else here.
            EXPECT_EQ(g_countdownOn, 1);
            EXPECT_EQ(g_countdownKind, c.kind) << int(c.mode);
            const long long now = m_clock.Now();
            const long long expected =
                c.mode == 1 || c.mode == 2 ? static_cast<int>(static_cast<DWORD>(now + c.value)) : c.value;
            EXPECT_EQ(g_countdownValue, expected) << int(c.mode) << " " << c.seconds;
        });
    }
}

TEST_F(BalloonNoticePackets, TheProgressGaugeAndItsCancel) {
    RunInGameMode([&](CGameMode& mode) {
        // Start and cancel are both sent before a player exists, so the gauge code must cope with
        // having none.
        Feed(mode, PacketBuilder(0x2F0).U32(1).U32(3).Build());
        EXPECT_EQ(g_gameState.m_progressAnswerPending, 0) << "no player: nothing";
        Feed(mode, PacketBuilder(0x2F2).Build());

        noticetest::RecordingPlayer* player = PreparePlayer(mode);
        Feed(mode, PacketBuilder(0x2F0).U32(1).U32(3).Build());
        // 5000000 s would be 5000000000 ms, more than an int can hold, so the actor gets INT_MAX.
        // The first request, 3 s, arrives as 3000.
        Feed(mode, PacketBuilder(0x2F0).U32(1).U32(5000000).Build());
        EXPECT_EQ(g_gameState.m_progressAnswerPending, 1);
        Feed(mode, PacketBuilder(0x2F2).Build());
        std::vector<std::vector<std::int64_t>> got;
        for (const worldpackets::ActorMsg& m : player->messages) {
            // Other messages to the player are left out, so the comparison covers the gauge
            // messages and their order.
            if (m.message == AM_SHOW_PROGRESS || m.message == AM_HIDE_PROGRESS) {
                got.push_back({m.message, m.a1});
            }
        }
        EXPECT_EQ(got, (std::vector<std::vector<std::int64_t>>{
                           {AM_SHOW_PROGRESS, 3000}, {AM_SHOW_PROGRESS, INT_MAX}, {AM_HIDE_PROGRESS, 0}}));
    });
}

} // namespace
