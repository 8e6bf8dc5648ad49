// The memorial-dungeon window: the queue, the dungeon's times, the window rule and its end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_window.h"
#include "modes/game/game_mode_msg_ids.h"
#include "npc_notice_fixture.h"
#include "packets/notices/memorial_notice_packets.h"
#include "ui/windows/general/ui_message_box.h"

namespace {

using namespace npcnoticetest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

constexpr DWORD kMemorialColour = 0x0064FFFF;

// Packets fill the memorial values in the global game state, and the window is told to update
// itself from them. The tests therefore check three things together: the stored values, whether
// the window exists and how many updates it got. The recording window set up here stands in for
// the real one so that updates can be counted.
class MemorialNoticePackets : public NpcNoticeTest {
protected:
    void SetUp() override {
        NpcNoticeTest::SetUp();
        NPCTEST_RECORD("UIMemorialDunWnd");
        ResetMemorial();
        LoadMessages({{1345, "m1345"}, {1346, "m1346"}, {1347, "m1347"}, {1348, "m1348"}, {1349, "closed"}});
    }
    void TearDown() override {
        ResetMemorial();
        NpcNoticeTest::TearDown();
    }
    // The game state outlives a mode, so this runs around each test and again inside the loops
    // over cases. The name and the open flag are reset separately from the call that clears the
    // values.
    static void ResetMemorial() {
        g_gameState.ClearMemorialValues();
        g_gameState.m_memorialDunName.clear();
        g_gameState.m_isMemorialDunWndOpen = 0;
    }
    // Counts the updates since the last call and removes them from the log. A bare call with an
    // unused result therefore serves to discard earlier updates.
    static int Updates() { return static_cast<int>(TakeWindowMsgs("UIMemorialDunWnd", {UIM_UPDATE}).size()); }
    static bool WindowOpen() { return g_windowMgr.GetWindow(WID_MEMORIALDUNWND) != nullptr; }
};

// The name field is 61 bytes wide; Fixed cuts a longer name to that width.
std::vector<BYTE> Queue(const std::string& name, std::int16_t position) {
    return PacketBuilder(0x2CB).Fixed(name, 61).I16(position).Build();
}
std::vector<BYTE> Info(const std::string& name, std::uint32_t first, std::uint32_t second) {
    return PacketBuilder(0x2CD).Fixed(name, 61).U32(first).U32(second).Build();
}
std::vector<BYTE> State(std::uint32_t kind, std::uint32_t second) {
    return PacketBuilder(0x2CE).U32(kind).U32(second).Build();
}

TEST_F(MemorialNoticePackets, QueueOpensTheWindowAtItsPosition) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The 70 letters are cut to 61, which leaves no terminating zero in the field. The stored
        // name must be exactly those 61 letters and must not run on into the position.
        Feed(mode, Queue(std::string(70, 'd'), 4));
        EXPECT_EQ(g_gameState.m_memorialDunName, std::string(61, 'd'));
        EXPECT_EQ(g_gameState.m_memorialQueuePos, 4);
        EXPECT_EQ(g_gameState.m_memorialState, 0);
        EXPECT_TRUE(WindowOpen());
        EXPECT_EQ(Updates(), 1);
        // This shorter packet carries only a position. It changes the queue place and updates the
        // open window once.
        Feed(mode, PacketBuilder(0x2CC).I16(2).Build());
        EXPECT_EQ(g_gameState.m_memorialQueuePos, 2);
        EXPECT_EQ(Updates(), 1);
    });
}

TEST_F(MemorialNoticePackets, ANegativePositionClosesTheWindowWithALine) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Queue("Tower", 4));
        // Drops any lines from opening the window, so the comparison sees only the closing line.
        TakeLines();
        Feed(mode, PacketBuilder(0x2CC).I16(-1).Build());
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"m1345", kMemorialColour, 0}}));
        EXPECT_EQ(g_gameState.m_memorialDunName, "");
        EXPECT_EQ(g_gameState.m_memorialQueuePos, 0);
    });
}

// The window stays shut in just one combination: the state was already 2, the new second time is 0
// and the window is closed. In the other cases it is opened or kept and updated once. The new
// state depends on the second time alone: 90 gives 1, and 0 gives 2.
TEST_F(MemorialNoticePackets, InfoFollowsTheWindowRuleAcrossStates) {
    struct Case {
        int stateBefore;
        bool windowBefore;
        std::uint32_t second;
        bool windowAfter;
        int updates;
    };
    const Case cases[] = {
        {2, false, 0, false, 0}, // still no second time and the player closed the window
        {2, true, 0, true, 1},   {0, false, 0, true, 1}, {2, false, 90, true, 1}, {1, false, 0, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stateBefore << " " << c.windowBefore << " " << c.second);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            ResetMemorial();
            g_gameState.m_memorialDunName = "Tower";
            if (c.windowBefore) {
                g_windowMgr.MakeWindow(WID_MEMORIALDUNWND);
            }
            g_gameState.m_memorialState = c.stateBefore;
            // Discards updates logged while the case was being set up.
            Updates();
            Feed(mode, Info("Tower", 1000, c.second));
            EXPECT_EQ(g_gameState.m_memorialState, c.second != 0 ? 1 : 2);
            EXPECT_EQ(g_gameState.m_memorialTime1, 1000u);
            EXPECT_EQ(g_gameState.m_memorialTime2, c.second);
            EXPECT_EQ(WindowOpen(), c.windowAfter);
            EXPECT_EQ(Updates(), c.updates);
        });
    }
}

// Kinds 1 to 3 differ only in their line, 1346 to 1348 in order, and kind 4 closes without one.
// All four clear the name, the state and both times.
TEST_F(MemorialNoticePackets, StateKindsCloseTheWindowWithTheirLines) {
    struct Case {
        std::uint32_t kind;
        std::vector<Line> lines;
    };
    const Case cases[] = {{1, {{"m1346", kMemorialColour, 0}}},
                          {2, {{"m1347", kMemorialColour, 0}}},
                          {3, {{"m1348", kMemorialColour, 0}}},
                          {4, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            ResetMemorial();
            Feed(mode, Info("Tower", 1000, 500));
            ASSERT_TRUE(WindowOpen());
            TakeLines();
            // The 700 sent here must not be stored, since the second time is expected to be 0
            // afterwards.
            Feed(mode, State(c.kind, 700));
            EXPECT_FALSE(WindowOpen());
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(g_gameState.m_memorialDunName, "");
            EXPECT_EQ(g_gameState.m_memorialState, 0);
            EXPECT_EQ(g_gameState.m_memorialTime1, 0u);
            EXPECT_EQ(g_gameState.m_memorialTime2, 0u);
        });
    }
}

TEST_F(MemorialNoticePackets, StateKindZeroStoresTheTimeAndUpdates) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // With a second time of 0 this opens the window in state 2. The state packet of kind 0
        // must then move it to 1 and supply the time.
        Feed(mode, Info("Tower", 1000, 0));
        Updates();
        Feed(mode, State(0, 800));
        EXPECT_EQ(g_gameState.m_memorialState, 1);
        EXPECT_EQ(g_gameState.m_memorialTime2, 800u);
        EXPECT_EQ(Updates(), 1);
    });
}

TEST_F(MemorialNoticePackets, CloseWithoutTheWindowDoesNothing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The earlier box is remembered and compared, because one may exist already; a check for
        // null would be too strict.
        UIWindow* before = g_windowMgr.GetLastMessageBox();
        Feed(mode, PacketBuilder(0x2D5).Build());
        EXPECT_EQ(g_windowMgr.GetLastMessageBox(), before);
        EXPECT_EQ(worldpackets::CountModeMsgs(MM_RETURN_TO_LOGIN, 0), 0);
    });
}

TEST_F(MemorialNoticePackets, CloseWithTheWindowShowsTheBoxAndReturnsToTheLogin) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Queue("Tower", 1));
        ASSERT_TRUE(WindowOpen());
        // The flag is global and has to be set back right after the packet, or later message boxes
        // would answer themselves as well.
        g_sysQuit = 1; // the box answers at once
        Feed(mode, PacketBuilder(0x2D5).Build());
        g_sysQuit = 0;
        EXPECT_FALSE(WindowOpen());
        // The box can still be reached after it has answered, which allows its text to be checked.
        // The cast also confirms that it is a message box.
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->GetTextFormat(), "closed");
        EXPECT_EQ(worldpackets::CountModeMsgs(MM_RETURN_TO_LOGIN, 0), 1);
    });
}

} // namespace
