// The own buying store's notices (refusal, contents, closing, sales) and the end of an
// exchange.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_object.h"
#include "app/mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "packets/stores/store_notice_packets.h"
#include "store_packet_fixture.h"
#include "support/dispatch_harness.h"

namespace {

using namespace storetest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// The refusal and failure lines expected in this file share this colour; a Line also holds the
// text and a third number, so comparing Lines checks all three at once.
constexpr DWORD kRed = 0x000000FF;

// Each test feeds raw packet bytes through Feed inside RunInGameMode and then reads the effects
// back: chat lines from TakeLines, boxes from BoxTexts, windows from g_windowMgr and lists from
// g_gameState. The message table is replaced by short texts that show which number the handler
// looked up.
class StoreNoticePackets : public StorePacketTest {
protected:
    void SetUp() override {
        StorePacketTest::SetUp();
        // Plain entries spell their own number, so a wrong lookup shows in the failure output.
        // Entries with %s or %d must keep the order of the handler's arguments: 1746 takes the
        // item name, the count and the total.
        LoadMessages({{57, "m57"},
                      {75, "m75"},
                      {76, "m76"},
                      {1741, "m1741"},
                      {1742, "over by %d"},
                      {1743, "m1743"},
                      {1744, "m1744"},
                      {1745, "m1745"},
                      {1746, "sold %s x%d for %d"},
                      {1747, "cannot sell %s"},
                      {1797, "m1797"},
                      {3229, "m3229"}});
    }
};

// Reads the recorded mode messages without emptying the log, so a test that expects exactly 1
// depends on the log holding nothing from an earlier case.
int CountMode(int message) {
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == message ? 1 : 0;
    }
    return count;
}

bool Open(int windowId) { return g_windowMgr.GetWindow(windowId) != nullptr; }

// Results 1 and 10 print a line, close both set-up windows and empty the vending list. Result 9
// prints its line but leaves the set-up alone, and 11, which has no line, changes nothing.
TEST_F(StoreNoticePackets, OpenFailResultsShowTheirLinesAndCloseTheSetUpWhenTheySay) {
    struct Case {
        std::int16_t result;
        std::vector<Line> lines;
        bool closes;
    };
    const Case cases[] = {
        {1, {{"m1741", kRed, 0}}, true},
        {9, {{"m1797", kRed, 0}}, false},
        {10, {{"m3229", kRed, 0}}, true},
        {11, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND2);
            g_windowMgr.MakeWindow(WID_MERCHANTMIRRORITEMWND2);
            // One listed item makes the clearing visible: the count is 1 before the packet, so it
            // is 0 afterwards only if the handler emptied the list. Without it the cases that keep
            // the set-up would fail.
            g_gameState.AddMyVendingItem(Item(4, 501, 0, 1), true);
            Feed(mode, PacketBuilder(0x812).I16(c.result).I32(0).Build());
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(Open(WID_MERCHANTSHOPMAKEWND2), !c.closes);
            EXPECT_EQ(Open(WID_MERCHANTMIRRORITEMWND2), !c.closes);
            EXPECT_EQ(g_gameState.GetMyVendingCount() == 0, c.closes);
            EXPECT_TRUE(BoxTexts().empty());
        });
    }
}

// The excess is a tenth of the packet's value plus the carried weight minus 90 percent of the
// maximum. For the first case that is 2000 / 10 + 1000 - 1080 = 120.
TEST_F(StoreNoticePackets, OpenFailOverWeightBoxGivesTheExcessWeight) {
    struct Case {
        std::int32_t value, weight, maxWeight;
        std::string box;
    };
    const Case cases[] = {
        {2000, 1000, 1200, "over by 120"},
        {-2009, 100, 100, "over by -190"}, // tenths truncate toward zero: -200 + 100 - 90
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND2); // answers the box
            g_gameState.m_weight = c.weight;
            g_gameState.m_maxWeight = c.maxWeight;
            // The answer has to be in place before Feed, because the box has already been raised
            // and recorded when Feed returns. It is put back to 0 afterwards so that it does not
            // carry over into later boxes.
            BoxAnswer() = CMD_OK;
            Feed(mode, PacketBuilder(0x812).I16(2).I32(c.value).Build());
            BoxAnswer() = 0;
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{c.box});
            // Being over weight is reported in the box alone: the set-up window stays open for
            // another try and the chat stays empty.
            EXPECT_TRUE(Open(WID_MERCHANTSHOPMAKEWND2));
            EXPECT_TRUE(TakeLines().empty());
            // Box texts pile up across cases; left in place, the first text would make the second
            // comparison see two entries instead of one.
            ClearBoxes();
        });
    }
}

TEST_F(StoreNoticePackets, OwnItemsFillTheOwnStoreAndOpenItsWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND2);
        g_windowMgr.MakeWindow(WID_MERCHANTMIRRORITEMWND2);
        // An old entry that the packet must replace. If the handler only appended, the count
        // checked below would be 4 instead of 3.
        g_gameState.AddMyShopItem(Item(9, 999, 0, 1));
        std::vector<BYTE> entries;
        // Amounts and ids rise by one per entry so that the loop below can derive them: for i = 2
        // it expects id 503 and count 5.
        for (const auto& entry : {BuyingEntry(100, 3, 501), BuyingEntry(200, 4, 502), BuyingEntry(300, 5, 503)}) {
            entries.insert(entries.end(), entry.begin(), entry.end());
        }
        entries.push_back(0); // a remainder shorter than an entry
        // Drops lines printed before the packet. TakeReport only looks at the front of the list,
        // so an earlier line of another colour would hide the report.
        TakeLines();
        Feed(mode, PacketBuilder(0x813, true).U32(7).U32(50000).Bytes(entries).Build());
        std::vector<Line> lines = TakeLines();
        const std::vector<Line> report = TakeReport(lines);
        ASSERT_FALSE(report.empty());
        EXPECT_EQ(report.front().text, "======================  BUY LIST  ======================");
        EXPECT_FALSE(Open(WID_MERCHANTSHOPMAKEWND2));
        EXPECT_FALSE(Open(WID_MERCHANTMIRRORITEMWND2));
        ASSERT_EQ(g_gameState.GetMyShopCount(), 3);
        for (int i = 0; i < 3; ++i) {
            const SItemRecord item = g_gameState.GetMyShopItemAt(i);
            // A buying entry carries no index on the wire; the handler numbers the items by
            // position, starting at 1.
            EXPECT_EQ(item.index, i + 1);
            EXPECT_EQ(item.GetItemId(), 501 + i);
            EXPECT_EQ(item.count, 3 + i);
        }
        // TakeMsgs keeps the order of arrival, so this also checks the sequence: the refresh, then
        // 119 with the packet's second number, 50000, then 36.
        EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMMYSHOPWND2, {UIM_REFRESHITEMS, 119, 36}),
                  (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {119, 50000, 0, 0}, {36, 0, 0, 0}}));
        EXPECT_EQ(mode.m_clickBlocked, 1);
    });
}

// The same bytes go in by two routes. Both must close the set-up window and fill the store with
// one item, but only the live route may print the report.
TEST_F(StoreNoticePackets, OwnItemsPrintNoBuyListDuringReplayPlayback) {
    for (int playback : {1, 0}) {
        SCOPED_TRACE(playback);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND2);
            // Live, the packet comes from the connection; during playback from the replay file.
            const std::vector<BYTE> bytes =
                PacketBuilder(0x813, true).U32(0).U32(10).Bytes(BuyingEntry(5, 1, 501)).Build();
            TakeLines();
            if (playback != 0) {
                // The lambda lets the playback move the fixture's clock forward. A failed ASSERT
                // here leaves only the enclosing lambda, so the loop would still go on to its next
                // pass.
                ASSERT_TRUE(testsupport::PlayBackThrough(mode, {bytes}, [this](DWORD ms) { m_clock.Advance(ms); }));
            } else {
                Feed(mode, bytes);
            }
            std::vector<Line> lines = TakeLines();
            EXPECT_EQ(TakeReport(lines).empty(), playback != 0);
            EXPECT_FALSE(Open(WID_MERCHANTSHOPMAKEWND2));
            EXPECT_EQ(g_gameState.GetMyShopCount(), 1);
        });
    }
}

TEST_F(StoreNoticePackets, TitleHideTellsTheOwnerInView) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<worldpackets::ActorMsg> messages;
        worldpackets::AddRecordingActor(mode, 77, 0, &messages);
        // Id 78 belongs to no actor made here, so the packet must reach nobody, and in particular
        // not actor 77.
        Feed(mode, PacketBuilder(0x816).U32(78).Build());
        EXPECT_TRUE(messages.empty());
        Feed(mode, PacketBuilder(0x816).U32(77).Build());
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message, AM_HIDE_BUYING_TITLE);
    });
}

// The result only selects the chat line, and 5 prints none. Whatever the result, the game windows
// are told to close once and the own store window goes away.
TEST_F(StoreNoticePackets, CloseAlwaysClosesTheGameWindowsAndTheOwnStore) {
    struct Case {
        std::int16_t result;
        std::vector<Line> lines;
    };
    const Case cases[] = {{3, {{"m1743", kRed, 0}}}, {4, {{"m1744", kRed, 0}}}, {5, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND2);
            Feed(mode, PacketBuilder(0x81A).I16(c.result).Build());
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(CountMode(MM_CLOSE_GAME_WINDOWS), 1);
            EXPECT_FALSE(Open(WID_MERCHANTITEMMYSHOPWND2));
        });
    }
}

TEST_F(StoreNoticePackets, ItemSoldNamesTheItemAndTakesItFromTheInventory) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
        // The name is read while the item is still held, because the second sale takes the last
        // three pieces.
        const std::string name = g_gameState.GetInventoryItem(4).GetDisplayName();
        // The fields are inventory index, count and price per piece. Two pieces at 300 give the
        // total of 600 and leave 5 - 2 = 3 in the inventory.
        Feed(mode, PacketBuilder(0x81C).I16(4).I16(2).I32(300).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"sold " + name + " x2 for 600", 0x00FFFF64, 0}}));
        EXPECT_EQ(g_gameState.GetInventoryItem(4).count, 3);
        // A large deal's total does not wrap.
        Feed(mode, PacketBuilder(0x81C).I16(4).I16(3).I32(1000000000).Build());
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"sold " + name + " x3 for 3000000000", 0x00FFFF64, 0}}));
    });
}

TEST_F(StoreNoticePackets, SellResultsShowTheirLinesAndAlwaysCloseTheBrowsedStore) {
    struct Case {
        std::int16_t result;
        std::vector<Line> lines;
    };
    // The table of cases is built inside the mode because one expected line needs the item's
    // display name. The number of passes must therefore be kept equal to the number of cases by
    // hand.
    for (int pass = 0; pass < 4; ++pass) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
            const std::string name = g_gameState.GetInventoryItem(4).GetDisplayName();
            const Case cases[] = {
                {5, {{"m57", kRed, 0}}}, {6, {{"cannot sell " + name, kRed, 0}}}, {7, {{"m1745", kRed, 0}}}, {8, {}}};
            const Case& c = cases[pass];
            SCOPED_TRACE(c.result);
            for (int id : {WID_MERCHANTITEMSHOPWND2, WID_MERCHANTITEMPURCHASEWND2, WID_MERCHANTMIRRORITEMWND3}) {
                g_windowMgr.MakeWindow(id);
            }
            // The packet names the item by id, not by inventory index. Result 6 turns 501 into the
            // name in its line; result 8 prints nothing but still closes all three windows.
            Feed(mode, PacketBuilder(0x824).I16(c.result).U32(501).Build());
            EXPECT_EQ(TakeLines(), c.lines);
            for (int id : {WID_MERCHANTITEMSHOPWND2, WID_MERCHANTITEMPURCHASEWND2, WID_MERCHANTMIRRORITEMWND3}) {
                EXPECT_FALSE(Open(id)) << id;
            }
        });
    }
}

TEST_F(StoreNoticePackets, ExchangeLockedTellsTheWindowWhichSide) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0xEC).U8(0).Build()); // no window: nothing
        g_windowMgr.MakeWindow(WID_EXCHANGEWND);
        // Discards what the window was sent while it was being made, so the check below sees only
        // the effect of the three packets.
        IdLog().clear();
        // Side 0 gives message 51 and side 1 gives 52. Side 2 matches neither, which is why three
        // packets lead to two messages.
        for (BYTE side : {0, 1, 2}) {
            Feed(mode, PacketBuilder(0xEC).U8(side).Build());
        }
        EXPECT_EQ(TakeMsgs(WID_EXCHANGEWND, {51, 52}), (std::vector<WndMsg>{{51, 0, 0, 0}, {52, 0, 0, 0}}));
    });
}

// Every result cancels a drag and closes the window. Results 0 and 1 also end the trade with a
// line, while the unknown result 2 leaves m_isTrading set and prints nothing.
TEST_F(StoreNoticePackets, ExchangeDoneClosesTheWindowEndsTheTradeAndFailureReturnsTheOwnItems) {
    struct Case {
        BYTE result;
        std::vector<Line> lines;
        int tradingAfter;
        int inventoryAfter;
    };
    const Case cases[] = {{0, {{"m75", 0x00FFFF00, 0}}, 0, 3}, {1, {{"m76", kRed, 0}}, 0, 5}, {2, {}, 1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.result));
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The game state is global and outlives one pass of the loop, so each case starts from
            // empty lists; pieces left by the case before would change the counts.
            g_gameState.ClearInventory();
            g_gameState.ClearMyTrade();
            g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
            // Two of the five pieces are on offer. Three remain in the inventory after success or
            // the unknown result, and failure brings the two back to make 5.
            g_gameState.AddItemToMyTrade(Item(4, 501, 0, 2));
            g_windowMgr.MakeWindow(WID_EXCHANGEWND);
            mode.m_isTrading = 1;
            Feed(mode, PacketBuilder(0xF0).U8(c.result).Build());
            EXPECT_EQ(CountMode(MM_CANCEL_DRAG), 1);
            EXPECT_FALSE(Open(WID_EXCHANGEWND));
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(mode.m_isTrading, c.tradingAfter);
            EXPECT_EQ(g_gameState.GetInventoryItem(4).count, c.inventoryAfter);
        });
    }
}

} // namespace
