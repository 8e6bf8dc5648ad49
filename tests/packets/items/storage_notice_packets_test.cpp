// Cart, storage and guild storage notices, the storage count and the market lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "item_packet_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/items/item_packets.h"
#include "state/market_offers.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/items/item_windows.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/items/ui_para_item_shop_wnd.h"
#include "ui/windows/items/ui_para_result_wnd.h"

namespace {

using namespace itemtest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

// Loads the notice texts the tests expect, each under its own number, so a wrong message choice
// gives a different line.
class StorageNoticePackets : public ItemPacketTest {
protected:
    void SetUp() override {
        ItemPacketTest::SetUp();
        LoadMessages({{1816, "log failed"},
                      {2496, "no guild"},
                      {2497, "no storage"},
                      {2498, "in use"},
                      {2501, "no right"},
                      {2534, "not all bought"},
                      {2543, "no log"},
                      {2549, "storage closed"}});
    }
};

// Builds one guild storage log entry of 93 bytes, with name and time in fixed fields of 24. Only
// the parameters vary; the constants 77, 4 and 9 are read back by the two-page test.
std::vector<BYTE> LogEntry(std::uint32_t itemId, std::uint32_t amount, BYTE action, const std::string& name,
                           const std::string& time) {
    return PacketBuilder::Entry()
        .U32(77)
        .U32(itemId)
        .U32(amount)
        .U8(action)
        .U32(4)
        .Zeros(8)
        .U8(1)
        .I16(4)
        .Zeros(16)
        .Fixed(name, 24)
        .Fixed(time, 24)
        .U8(9)
        .Build();
}
// Builds a log page. The stated entry count is passed separately from the entries, so a test can
// make the two disagree.
std::vector<BYTE> Log(std::int16_t result, std::int16_t stated, const std::vector<std::vector<BYTE>>& entries) {
    PacketBuilder packet(0x9DA, true);
    packet.I16(result).I16(stated);
    for (const std::vector<BYTE>& entry : entries) {
        packet.Bytes(entry);
    }
    return packet.Build();
}

// Adds single items to storage and cart through the older and newer packet layouts. An item whose
// index is already present raises that stack instead of making a second entry.
TEST_F(StorageNoticePackets, OneItemAddsStackByIndex) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddStorageItem(Item(4, 501, 0, 5), false);
        // Index 4 already holds 5, so adding 3 gives one entry of 8.
        Feed(mode, PacketBuilder(0x1C4).I16(4).U32(3).U32(501).U8(0).U8(1).U8(0).U8(0).Zeros(16).Build());
        EXPECT_EQ(g_gameState.GetStorageCount(), 1);
        EXPECT_EQ(g_gameState.GetStorageItemCount(4), 8);
        Feed(mode, PacketBuilder(0xA0A).I16(5).U32(1).U32(1201).U8(4).U8(1).U8(0).U8(3).Zeros(16).Zeros(25).Build());
        EXPECT_EQ(g_gameState.GetStorageItem(5).refine, 3);

        // 0x124 has three single bytes after the item id where 0x1C5 has four. Both target index
        // 2, so reading either layout wrongly spoils the sum 2 + 3 = 5.
        Feed(mode, PacketBuilder(0x124).I16(2).U32(2).U32(501).U8(1).U8(0).U8(0).Zeros(16).Build());
        Feed(mode, PacketBuilder(0x1C5).I16(2).U32(3).U32(501).U8(0).U8(1).U8(0).U8(0).Zeros(16).Build());
        Feed(mode, PacketBuilder(0xA0B).I16(6).U32(1).U32(1201).U8(4).U8(1).U8(0).U8(0).Zeros(16).Zeros(25).Build());
        EXPECT_EQ(g_gameState.GetCartItemCount(2), 5);
        EXPECT_EQ(g_gameState.GetCartItemCount(6), 1);
    });
}

// Result 1 opens the guild storage and stores the right; a right of 0 still opens it but prints a
// line. Results 0, 2 and 3 print a refusal, and 3 also sets the lock. The unlisted result 7
// changes nothing, so its right of 5 is not stored.
TEST_F(StorageNoticePackets, GuildStorageOpenResults) {
    struct Case {
        std::int16_t result, right;
        std::vector<Line> lines;
        int isGuild, storedRight, locked;
    };
    const Case cases[] = {
        {0, 0, {{"no guild", 0x000000FF, 0}}, 0, 0, 0}, {2, 0, {{"no storage", 0x000000FF, 0}}, 0, 0, 0},
        {3, 0, {{"in use", 0x000000FF, 0}}, 0, 0, 1},   {1, 5, {}, 1, 5, 0},
        {1, 0, {{"no right", 0x000000FF, 0}}, 1, 0, 0}, {7, 5, {}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // The three guild storage values are globals that outlive a case, so each case must
            // start from the reset state.
            ResetStorageWindowState();
            Feed(mode, PacketBuilder(0x9BB).I16(c.result).I16(c.right).Build());
            EXPECT_EQ(TakeLines(), c.lines) << c.result;
            EXPECT_EQ(g_isGuildStorage, c.isGuild) << c.result;
            EXPECT_EQ(g_guildStorageRight, c.storedRight) << c.result;
            EXPECT_EQ(g_guildStorageLocked, c.locked) << c.result;
        });
    }
}

// Both reasons must close the window, empty the storage and reset the guild values; only reason 2
// shows a message box first.
TEST_F(StorageNoticePackets, StorageClosedWithAndWithoutItsBox) {
    for (const std::uint16_t reason : {1, 2}) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_OPENMAILBOXWND); // answers the box
            BoxAnswer() = CMD_OK;
            g_gameState.AddStorageItem(Item(4, 501, 0, 5), false);
            g_windowMgr.MakeWindow(WID_ITEMSTOREWND);
            // Set all three guild values above zero, so the sum checked at the end, now 5, reaches
            // 0 only if they are really reset.
            g_isGuildStorage = 1;
            g_guildStorageRight = 3;
            g_guildStorageLocked = 1;
            Feed(mode, PacketBuilder(0x9BF).U16(reason).Build());
            EXPECT_EQ(BoxTexts(),
                      reason == 2 ? std::vector<std::string>{"storage closed"} : std::vector<std::string>{});
            int closeRequests = 0;
            // Counts the close requests sent to the mode: exactly one is wanted, so neither a
            // missing nor a repeated request passes.
            for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
                closeRequests += m.message == MM_STORE_CLOSE ? 1 : 0;
            }
            EXPECT_EQ(closeRequests, 1) << "the window was told to close";
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSTOREWND), nullptr);
            EXPECT_EQ(g_gameState.GetStorageCount(), 0);
            EXPECT_EQ(g_isGuildStorage + g_guildStorageRight + g_guildStorageLocked, 0);
            // Boxes are recorded across cases; clear them so the next reason does not see this
            // one's text.
            ClearBoxes();
        });
    }
}

// Result 0 means more pages follow and 1 marks the last, which opens the log window. The entries
// of both pages are then sorted together by time and split into action 1 and the others.
TEST_F(StorageNoticePackets, TwoLogPagesNewestFirstSplitByAction) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The dates are out of order and Cy's entry on the second page falls between these two, so
        // keeping arrival order or sorting each page alone would fail.
        Feed(
            mode,
            Log(0, 2, {LogEntry(501, 3, 1, "Ada", "2026-12-01 10:00"), LogEntry(502, 1, 2, "Bo", "2026-12-03 08:00")}));
        EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDSTORAGELOG), nullptr) << "more pages follow";
        // The last page states more entries than it holds: only the held one is read.
        Feed(mode, Log(1, 40, {LogEntry(503, 7, 1, "Cy", "2026-12-02 12:30")}));
        ASSERT_NE(g_windowMgr.GetWindow(WID_GUILDSTORAGELOG), nullptr);
        std::vector<std::string> times;
        for (const SGuildStorageLogEntry& line : g_guildStorageLog.all) {
            times.push_back(line.timeText);
        }
        EXPECT_EQ(times, (std::vector<std::string>{"2026-12-03 08:00", "2026-12-02 12:30", "2026-12-01 10:00"}));
        ASSERT_EQ(g_guildStorageLog.action1.size(), 2u);
        // The split lists keep the newest-first order: Cy on the 2nd comes before Ada on the 1st.
        // Bo's action 2 is the only one in the other list.
        EXPECT_EQ(g_guildStorageLog.action1[0].name, "Cy");
        EXPECT_EQ(g_guildStorageLog.action1[1].name, "Ada");
        ASSERT_EQ(g_guildStorageLog.others.size(), 1u);
        const SGuildStorageLogEntry& line = g_guildStorageLog.others[0];
        EXPECT_EQ(line.amount, 1u);
        EXPECT_EQ(line.first, 77u);
        EXPECT_EQ(line.last, 9);
        EXPECT_EQ(line.refine, 4);
        EXPECT_EQ(line.type, 4);
        // Build the expected name from a record with the same id, type, refine and identified
        // mark, so the test does not depend on how display names are put together.
        SItemRecord item;
        item.Clear();
        item.SetItemId(502);
        item.identified = 1;
        item.type = 4;
        item.refine = 4;
        EXPECT_EQ(line.itemName, item.GetDisplayName());

        // Result 2 prints its line and must also empty the three lists, which still hold the
        // entries of the earlier pages. Result 5 below prints a different line.
        Feed(mode, Log(2, 0, {}));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"no log", 0x000000FF, 0}}));
        EXPECT_TRUE(g_guildStorageLog.all.empty());
        EXPECT_TRUE(g_guildStorageLog.action1.empty());
        EXPECT_TRUE(g_guildStorageLog.others.empty());
        Feed(mode, Log(5, 0, {}));
        EXPECT_EQ(TakeLines(), (std::vector<Line>{{"log failed", 0x000000FF, 0}}));
    });
}

// A single page with result 1 is complete by itself. With both entries of action 1, the split has
// nothing to put in the other list, which must then be empty.
TEST_F(StorageNoticePackets, AllOfActionOneLeavesTheOtherListEmpty) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, Log(1, 2, {LogEntry(501, 3, 1, "Ada", "a"), LogEntry(502, 1, 1, "Bo", "b")}));
        EXPECT_EQ(g_guildStorageLog.action1.size(), 2u);
        EXPECT_TRUE(g_guildStorageLog.others.empty());
    });
}

// The test never makes the storage window, so the packet has to open it before handing over the
// numbers. The count of -3 shows that the field is read as signed.
TEST_F(StorageNoticePackets, StorageCountGoesToTheStorageWindow) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, PacketBuilder(0xF2).I16(-3).I16(600).Build());
        ASSERT_NE(g_windowMgr.GetWindow(WID_ITEMSTOREWND), nullptr);
        auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.GetWindow(WID_ITEMSTOREWND));
        ASSERT_NE(storage, nullptr);
        EXPECT_EQ(storage->GetStoredCount(), -3);
        EXPECT_EQ(storage->GetCapacity(), 600);
        EXPECT_EQ(storage->GetCountText(), "-3/600");
    });
}

// The number of offers follows from the packet length: an entry takes 4 + 1 + 4 + 4 + 2 = 15
// bytes. With 14 bytes after the first entry the incomplete second one is ignored; with 15 it
// counts.
TEST_F(StorageNoticePackets, MarketOffersByLength) {
    const std::vector<BYTE> entry = PacketBuilder::Entry().U32(601).U8(2).U32(1500).U32(40).U16(25).Build();
    struct Case {
        std::size_t extra; // bytes after the first entry
        int offers;
    };
    const Case cases[] = {{0, 1}, {14, 1}, {15, 2}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Must come before the packet, because the casts below need the concrete window
            // classes.
            RegisterItemWindowClasses();
            // An old offer left in the list. The packet has to replace it, or the count would be
            // one too high.
            g_gameState.AddShopOfferEntry(ShopOfferEntry{}, 1, 0);
            std::vector<BYTE> second = entry;
            // Cuts the copied entry to 0, 14 or 15 bytes, which gives the cases without, with part
            // of, and with a whole second entry.
            second.resize(c.extra);
            const std::vector<BYTE> packet = PacketBuilder(0x9D5, true).Bytes(entry).Bytes(second).Build();
            Feed(mode, packet);
            ASSERT_EQ(g_gameState.GetShopOfferCount(), c.offers) << packet.size();
            const SItemRecord offer = g_gameState.GetShopOfferItemAt(0);
            EXPECT_EQ(offer.GetItemId(), 601);
            EXPECT_EQ(offer.index, -1);
            EXPECT_EQ(offer.price, 1500);
            EXPECT_EQ(offer.count, 40);
            EXPECT_EQ(GetShopOfferWeightById(g_gameState, offer), 2) << "weight in tenths: 25 gives 2";
            auto* shop = dynamic_cast<UIParaItemShopWnd*>(g_windowMgr.GetWindow(WID_PARAITEMSHOPWND));
            auto* list = dynamic_cast<UIParaItemPurchaseWnd*>(g_windowMgr.GetWindow(WID_PARAITEMPURCHASEWND));
            ASSERT_NE(shop, nullptr);
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(shop->GetItemList().size(), static_cast<std::size_t>(c.offers));
            EXPECT_EQ(shop->GetSellMode(), 0);
            // Nothing has been picked for purchase yet, so the total starts at 0 although offers
            // are listed.
            EXPECT_STREQ(list->GetTotalLabel()->GetText(), "Total : 0 Zell");
        });
    }
}

// The window is 120 high for up to two rows and grows by 32 for each further one: 3 rows give 152,
// 5 rows give 120 + 3 * 32 = 216. Five rows cost 100 * (1 + 2 + 3 + 4 + 5) = 1,500, which also
// covers the thousands comma.
TEST_F(StorageNoticePackets, MarketResultHeightsAndTheShortfallLine) {
    struct Case {
        int entries;
        BYTE result;
        int height;
        const char* total; // rows of 100 Zell each, i pieces on row i
    };
    const Case cases[] = {{0, 0, 120, "Total : 0 Zell"},
                          {1, 1, 120, "Total : 100 Zell"},
                          {2, 1, 120, "Total : 300 Zell"},
                          {3, 1, 152, "Total : 600 Zell"},
                          {5, 0, 216, "Total : 1,500 Zell"}};
    for (const Case& c : cases) {
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            RegisterItemWindowClasses();
            // Remove the window of the previous case, so its rows and height cannot be mistaken
            // for this packet's.
            g_windowMgr.DeleteWindow(WID_PARARESULTWND);
            PacketBuilder packet(0x9D7, true);
            packet.U8(c.result);
            for (int i = 0; i < c.entries; ++i) {
                packet.U32(601 + static_cast<std::uint32_t>(i)).I16(static_cast<std::int16_t>(i + 1)).U32(100);
            }
            // A row takes 4 + 2 + 4 = 10 bytes, so these nine are one short of another row and
            // must not be read as one.
            Feed(mode, packet.Zeros(9).Build());
            auto* result = dynamic_cast<UIParaResultWnd*>(g_windowMgr.GetWindow(WID_PARARESULTWND));
            ASSERT_NE(result, nullptr);
            EXPECT_EQ(result->GetHeight(), c.height) << c.entries;
            const auto& rows = result->GetItemList();
            ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.entries));
            if (c.entries > 0) {
                // Ids count up from 601, so the last of n rows has 600 + n and n pieces; for 5
                // rows that is 605 and 5.
                EXPECT_EQ(rows.back().itemIdText, std::to_string(600 + c.entries));
                EXPECT_EQ(rows.back().count, c.entries);
                EXPECT_EQ(rows.back().index, -1);
            }
            EXPECT_STREQ(result->GetTotalLabel()->GetText(), c.total);
            // Result 0 brings the shortfall line, even with no rows at all; result 1 prints
            // nothing.
            const std::vector<Line> lines =
                c.result == 0 ? std::vector<Line>{{"not all bought", 0x000000FF, 0}} : std::vector<Line>{};
            EXPECT_EQ(TakeLines(), lines);
        });
    }
}

} // namespace
