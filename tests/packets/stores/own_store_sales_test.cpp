// Own store sales: the own-store list, the log windows, the chat lines, the closing of the
// store window and the sale sound.
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "store_packet_fixture.h"

namespace {

using namespace storetest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

constexpr const char* kSaleSound = "effect\\ef_steal.wav";

// Message 231 takes the item name and the count sold, in that order, and message 311 takes
// nothing. The two expected chat lines are built to match.
class OwnStoreSales : public StorePacketTest {
protected:
    void SetUp() override {
        StorePacketTest::SetUp();
        LoadMessages({{231, "sold %s x%d"}, {311, "all sold"}});
    }
    // The list price 100 differs from the prices the packets carry, so a logged price shows which
    // of the two was used.
    static SItemRecord Listed(std::int32_t index, std::int32_t itemId, std::int32_t count) {
        SItemRecord item = Item(index, itemId, 0, count);
        item.price = 100;
        return item;
    }
};

// One row holds the starting state, the sale and the expected outcome. The sound is expected with
// an open window, the switch on and an entry that was listed with enough items.
struct SaleCase {
    std::int32_t listed;
    std::int32_t sold;
    int soundSwitch;
    bool windowOpen;
    std::int32_t left; // -1: the entry is gone
    bool sound;
};

TEST_F(OwnStoreSales, AVendingSaleLowersTheListLogsItAndClosesTheStoreWhenNothingIsLeft) {
    const SaleCase cases[] = {
        {2, 2, 1, true, -1, true},   // the last item: message 311, the window closes, the sound plays
        {5, 2, 1, true, 3, true},    // part of an item: the window stays
        {2, 2, 1, false, -1, false}, // no window: no sound
        {5, 2, 0, true, 3, false},   // the switch off: no sound
        {2, 9, 0, true, -1, false},  // more than listed removes the entry
    };
    for (const SaleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.listed << " sold " << c.sold << " window " << c.windowOpen);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearMyShopList();
            g_gameState.AddMyShopItem(Listed(3, 501, c.listed));
            g_storeSaleSound = c.soundSwitch;
            if (c.windowOpen) {
                g_windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND);
            }
            // Making the window may leave entries of its own in the logs, so they are emptied here
            // and the checks below see what the packet alone caused.
            IdLog().clear();
            Sounds().clear();
            LoggedItems().clear();
            Feed(
                mode,
                PacketBuilder(0x9E5).U16(3).U16(static_cast<std::uint16_t>(c.sold)).U32(77).U32(1234).U32(500).Build());

            ASSERT_EQ(LoggedItems().size(), 1u);
            EXPECT_EQ(LoggedItems()[0].GetItemId(), 501);
            // The log keeps the count from the packet even when it is larger than the listed one:
            // 9 sold out of 2 listed is logged as 9, and the entry is removed instead of going to
            // -7.
            EXPECT_EQ(LoggedItems()[0].count, c.sold);
            EXPECT_EQ(LoggedItems()[0].price, 500);
            EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMLOGWND)[0].b, 77);
            // A lookup of an entry that is gone yields a record with count 0, which is why -1 in
            // the table is turned into 0 here.
            EXPECT_EQ(g_gameState.GetMyShopItem(3).count, c.left < 0 ? 0 : c.left);
            EXPECT_EQ(g_gameState.GetMyShopCount(), c.left < 0 ? 0 : 1);

            // The name comes from the logged item, so the check does not depend on what item 501
            // is called.
            const std::string soldLine = "sold " + LoggedItems()[0].GetDisplayName() + " x" + std::to_string(c.sold);
            std::vector<Line> expected{{soldLine, 0x00FFFF64, 0}};
            if (c.left < 0) {
                expected.push_back({"all sold", 0x0000FF00, 0});
            }
            EXPECT_EQ(TakeLines(), expected);
            if (c.windowOpen) {
                // The order matters to the comparison: the refresh reaches the window before the
                // close command, and the close is sent when the list has run empty.
                std::vector<WndMsg> store{{UIM_REFRESHITEMS, 0, 0, 0}};
                if (c.left < 0) {
                    store.push_back({UIM_COMMAND, CMD_CLOSE, 0, 0});
                }
                EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMMYSHOPWND), store);
            }
            EXPECT_EQ(Sounds(), c.sound ? std::vector<std::string>{kSaleSound} : std::vector<std::string>{});
        });
    }
}

TEST_F(OwnStoreSales, TheOlderSaleNoticeLogsWithTheClientClockAndNoBuyer) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddMyShopItem(Listed(3, 501, 4));
        // The packet has no time field, so the logged time is held between two readings of the
        // clock. The bounds are inclusive because all three readings can fall within the same
        // second.
        const auto before = static_cast<std::intptr_t>(std::time(nullptr));
        Feed(mode, PacketBuilder(0x137).U16(3).U16(1).Build());
        const auto after = static_cast<std::intptr_t>(std::time(nullptr));
        const std::vector<WndMsg> log = TakeMsgs(WID_MERCHANTITEMLOGWND);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].b, 0) << "no buyer";
        EXPECT_GE(log[0].c, before);
        EXPECT_LE(log[0].c, after);
        // 0x137 carries an index and a count but no price. The log then shows 0 and does not fall
        // back on the list price 100.
        EXPECT_EQ(LoggedItems().at(0).price, 0);
        EXPECT_EQ(g_gameState.GetMyShopItem(3).count, 3);
    });
}

TEST_F(OwnStoreSales, AnIndexTheListLacksStillLogsAndLeavesTheListAlone) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddMyShopItem(Listed(3, 501, 4));
        // Index 9 is not listed. The sale is still logged with the packet's index and count, while
        // the entry at index 3 keeps its 4 items.
        Feed(mode, PacketBuilder(0x9E5).U16(9).U16(2).U32(77).U32(1234).U32(500).Build());
        ASSERT_EQ(LoggedItems().size(), 1u);
        EXPECT_EQ(LoggedItems()[0].index, 9);
        EXPECT_EQ(LoggedItems()[0].count, 2);
        EXPECT_EQ(g_gameState.GetMyShopItem(3).count, 4);
        EXPECT_EQ(TakeLines().size(), 1u) << "the sale line only";
    });
}

TEST_F(OwnStoreSales, ABuyingStorePurchaseUpdatesListAndLogAndTellsTheOpenWindowOnly) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddMyShopItem(Listed(1, 512, 10));
        g_storeSaleSound = 1;
        // A buying store entry is found by item id and not by index: 10 - 4 leaves 6 of item 512.
        // Of the later values, 30 is logged as the price, and 88 and 4321 go to the log window.
        Feed(mode, PacketBuilder(0x9E6).U32(512).I16(4).U32(30).U32(900).U32(88).U32(4321).Build());
        EXPECT_EQ(g_gameState.FindMyShopItemById(512).count, 6);
        const std::vector<WndMsg> log = TakeMsgs(WID_MERCHANTITEMLOGWND2);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0].b, 88);
        EXPECT_EQ(log[0].c, 4321);
        ASSERT_EQ(LoggedItems().size(), 1u);
        EXPECT_EQ(LoggedItems()[0].GetItemId(), 512);
        EXPECT_EQ(LoggedItems()[0].count, 4);
        EXPECT_EQ(LoggedItems()[0].price, 30);
        EXPECT_TRUE(Sounds().empty()) << "the buying store window is closed";
        EXPECT_TRUE(TakeLines().empty()) << "no chat line for the buying store";

        g_windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND2);
        IdLog().clear();
        // The shorter notice ends after the price. It takes the remaining 6, so the entry
        // disappears and the open window gets message 119, the refresh and the close, in that
        // order.
        Feed(mode, PacketBuilder(0x81B).U32(512).I16(6).U32(30).Build());
        EXPECT_EQ(g_gameState.GetMyShopCount(), 0);
        EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMMYSHOPWND2),
                  (std::vector<WndMsg>{{119, 0, 0, 0}, {UIM_REFRESHITEMS, 0, 0, 0}, {UIM_COMMAND, CMD_CLOSE, 0, 0}}));
        EXPECT_EQ(Sounds(), std::vector<std::string>{kSaleSound});
    });
}

} // namespace
