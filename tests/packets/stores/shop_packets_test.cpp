// Non-player shops, the cash shop, the special sell list, the cash category lists and the
// store search.
#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

#include "foundation/lua_host.h"
#include "net/tes_connection.h"
#include "store_packet_fixture.h"

namespace {

using namespace storetest;
using gamemodetest::RunInGameMode;
using noticetest::Line;

constexpr DWORD kRed = 0x000000FF;
// Green and blue are full and the low byte, red, is 0. The deal lines use this colour for success
// and kRed for refusals.
constexpr DWORD kCyan = 0x00FFFF00;

// Where a text is only an "m" and a number, the number is the message id, so a wrong choice shows
// up by itself in a failed comparison. The four worded texts are shared by several packets.
class ShopPackets : public StorePacketTest {
protected:
    void SetUp() override {
        StorePacketTest::SetUp();
        LoadMessages({{54, "deal"},
                      {55, "no zell"},
                      {56, "too heavy"},
                      {57, "failed"},
                      {221, "m221"},
                      {1227, "m1227"},
                      {1228, "m1228"},
                      {1229, "m1229"},
                      {1230, "m1230"},
                      {1254, "m1254"},
                      {1572, "m1572"},
                      {1813, "m1813"},
                      {1814, "m1814"},
                      {1940, "m1940"},
                      {1944, "m1944"},
                      {1945, "m1945"},
                      {1946, "m1946"},
                      {1947, "m1947"},
                      {2917, "m2917"}});
    }
};

// One entry of the buy lists 0xC6 and 0x287: two prices, the type byte and the item id. There is
// no index, as these goods are not in the player's inventory.
std::vector<BYTE> BuyEntry(std::int32_t price, std::int32_t discounted, BYTE type, std::uint32_t itemId) {
    return PacketBuilder::Entry().I32(price).I32(discounted).U8(type).U32(itemId).Build();
}
// A sell entry has an index and two prices but no item id or type. Both must be looked up in the
// inventory, so an index that is not there cannot be offered.
std::vector<BYTE> SellEntry(std::int16_t index, std::int32_t price, std::int32_t raised) {
    return PacketBuilder::Entry().I16(index).I32(price).I32(raised).Build();
}

TEST_F(ShopPackets, TheChoiceWindowGetsTheNpcAndTheBuyListFillsTheOffer) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The sell window is opened first, so its absence after 0xC4 proves that the choice packet
        // closes what was left of an earlier deal.
        g_windowMgr.MakeWindow(WID_ITEMSELLWND);
        Feed(mode, PacketBuilder(0xC4).U32(110).Build());
        EXPECT_EQ(mode.m_clickBlocked, 1);
        EXPECT_EQ(TakeMsgs(WID_CHOOSESELLBUYWND), (std::vector<WndMsg>{{28, 110, 0, 0}}));
        EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSELLWND), nullptr);

        Feed(mode, itemtest::List(0xC6, {BuyEntry(50, 40, 0, 501), BuyEntry(70, 60, 4, 1201)}));
        ASSERT_EQ(g_gameState.GetShopOfferCount(), 2);
        EXPECT_EQ(g_gameState.GetShopOfferItemAt(1).GetItemId(), 1201);
        // -1 marks an offer without an inventory place. The sell list below keeps the real indexes
        // instead.
        EXPECT_EQ(g_gameState.GetShopOfferItemAt(1).index, -1);
        // The second field of message 36 tells the item window the direction: 0 for this buy list,
        // 1 for the sell list. The refresh follows it, once the mode is set.
        EXPECT_EQ(TakeMsgs(WID_ITEMSHOPWND), (std::vector<WndMsg>{{36, 0, 0, 0}, {UIM_REFRESHITEMS, 0, 0, 0}}));
        EXPECT_EQ(TakeMsgs(WID_ITEMPURCHASEWND), (std::vector<WndMsg>{{36, 0, 0, 0}, {UIM_REFRESHITEMS, 0, 0, 0}}));
    });
}

TEST_F(ShopPackets, ASellListSkipsAnIndexTheInventoryLacks) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_gameState.AddInventoryItem(Item(4, 501, 0, 5), false);
        g_gameState.AddInventoryItem(Item(8, 502, 3, 1), false);
        // Index 6 is missing from the inventory. Its entry is dropped without leaving a gap, so
        // index 8 moves up to offer position 1.
        Feed(mode, itemtest::List(0xC7, {SellEntry(4, 10, 12), SellEntry(6, 20, 24), SellEntry(8, 30, 36)}));
        ASSERT_EQ(g_gameState.GetShopOfferCount(), 2);
        EXPECT_EQ(g_gameState.GetShopOfferItemAt(0).index, 4);
        EXPECT_EQ(g_gameState.GetShopOfferItemAt(1).index, 8);
        // Type 3 can only come from the inventory record, since the sell entry does not carry a
        // type.
        EXPECT_EQ(g_gameState.GetShopOfferItemAt(1).type, 3);
        EXPECT_EQ(TakeMsgs(WID_ITEMSHOPWND), (std::vector<WndMsg>{{36, 1, 0, 0}, {UIM_REFRESHITEMS, 0, 0, 0}}));
        EXPECT_EQ(TakeMsgs(WID_ITEMSELLWND), (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}}));
    });
}

// The map server moves the player within the map while the storage, a shop and the own
// store are open: the map entry empties their lists, so the storage opened again on the new
// spot shows its items once instead of adding them to the old list.
TEST_F(ShopPackets, AWarpEmptiesTheStorageAndStoreListsSoTheStorageOpensAgainWithItsOwnCounts) {
    // The current map must be the one the later 0x91 names, so that the packet is a move within
    // the map and not a change to another one. The packet spells it with ".gat", the game state
    // without.
    g_gameState.SetCurrentMap("velmora", 7);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        const std::vector<BYTE> storage = itemtest::List(0xA5, {itemtest::NormalV1(2, 501, 0, 5)});
        Feed(mode, storage);
        Feed(mode, itemtest::List(0xC6, {BuyEntry(50, 40, 0, 501)}));
        // The own store list starts with a 32-bit id ahead of its entries, here that of the
        // player.
        Feed(mode, itemtest::List(0x136, {OwnStoreEntry(100, 3, 4, 501)},
                                  PacketBuilder::Entry().U32(noticetest::kOwnId).Build()));
        ASSERT_EQ(g_gameState.GetStorageItemCount(2), 5);
        ASSERT_EQ(g_gameState.GetShopOfferCount(), 1);
        ASSERT_EQ(g_gameState.GetMyShopCount(), 1);

        Feed(mode, PacketBuilder(0x91).Fixed("velmora.gat", 16).I16(31).I16(12).Build());
        EXPECT_EQ(g_gameState.GetStorageCount(), 0);
        EXPECT_EQ(g_gameState.GetShopOfferCount(), 0);
        EXPECT_EQ(g_gameState.GetMyShopCount(), 0);
        Feed(mode, storage);
        // The same storage packet is fed twice. Without the emptying in between, item 2 would be
        // counted as 5 + 5 = 10.
        EXPECT_EQ(g_gameState.GetStorageItemCount(2), 5) << "the storage list is not added to the old one";
    });
}

TEST_F(ShopPackets, DealResultsShowTheirLineAndCloseTheShopWindows) {
    struct Case {
        WORD id;
        int result;
        std::vector<Line> lines;
    };
    // 0xCA answers a purchase and 0xCB a sale, and the same number can mean different things:
    // result 1 is "no zell" for the first and "failed" for the second. Result 4 of 0xCA and result
    // 2 of 0xCB show no line.
    const Case cases[] = {
        {0xCA, 0, {{"deal", kCyan, 0}}},
        {0xCA, 1, {{"no zell", kRed, 0}}},
        {0xCA, 2, {{"too heavy", kRed, 0}}},
        {0xCA, 3, {{"m221", kRed, 0}}},
        {0xCA, 4, {}},
        {0xCA, 9, {{"m1940", kRed, 0}}},
        {0xCA, 10, {{"m2917", kCyan, 0}}},
        {0xCB, 0, {{"deal", kCyan, 0}}},
        {0xCB, 1, {{"failed", kRed, 0}}},
        {0xCB, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " result " << c.result);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // All three windows are open before the packet, so the checks can tell those it closes
            // from those it leaves alone.
            for (int id : {WID_ITEMSHOPWND, WID_ITEMPURCHASEWND, WID_ITEMSELLWND}) {
                g_windowMgr.MakeWindow(id);
            }
            g_gameState.ClearShopLists();
            g_gameState.AddShopOfferItem(ShopOfferEntry{-1, 1, 1, 0, 1, "501"}, false);
            Feed(mode, PacketBuilder(c.id).U8(static_cast<BYTE>(c.result)).Build());
            EXPECT_EQ(TakeLines(), c.lines);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSHOPWND), nullptr);
            // For all the results listed, refusals included, the item window closes. 0xCA also
            // closes the purchase window and keeps the offer; 0xCB also closes the sell window and
            // empties the offer.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMPURCHASEWND) == nullptr, c.id == 0xCA);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSELLWND) == nullptr, c.id == 0xCB);
            EXPECT_EQ(g_gameState.GetShopOfferCount(), c.id == 0xCB ? 0 : 1);
            // One of these two windows outlives each case. The window manager is a global, so both
            // are removed before the next case runs.
            g_windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
            g_windowMgr.DeleteWindow(WID_ITEMSELLWND);
        });
    }
}

// The points stand ahead of the entries, and the entries have the same layout as in the normal buy
// list.
std::vector<BYTE> CashList(std::uint32_t cash, std::uint32_t free) {
    return itemtest::List(0x287, {BuyEntry(500, 450, 0, 501)}, PacketBuilder::Entry().U32(cash).U32(free).Build());
}

TEST_F(ShopPackets, TheCashItemListOpensTheShopUnlessTheCashWindowIsOpenOrThePortalLoginRefusesIt) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        g_cashPoints = 0;
        Feed(mode, CashList(1000, 20));
        EXPECT_EQ(g_gameState.GetShopOfferCount(), 1);
        EXPECT_EQ(g_cashPoints, 1000u);
        EXPECT_EQ(g_freePoints, 20u);
        EXPECT_EQ(mode.m_clickBlocked, 1);
        // The cash shop differs from a normal shop in message 36: the third field is 1 for the
        // item window, and the second field is 1 for the purchase window.
        EXPECT_EQ(TakeMsgs(WID_ITEMSHOPWND), (std::vector<WndMsg>{{36, 0, 1, 0}, {UIM_REFRESHITEMS, 0, 0, 0}}));
        EXPECT_EQ(TakeMsgs(WID_ITEMPURCHASEWND), (std::vector<WndMsg>{{36, 1, 0, 0}, {UIM_REFRESHITEMS, 0, 0, 0}}));

        // With the cash shop window open nothing at all changes.
        g_windowMgr.MakeWindow(WID_NCASHWND);
        // The points 5 and 5 differ from the stored ones, so a list that was wrongly accepted
        // would show up as 5 in place of 1000.
        Feed(mode, CashList(5, 5));
        EXPECT_EQ(g_cashPoints, 1000u);
        EXPECT_EQ(g_gameState.GetShopOfferCount(), 1);
        g_windowMgr.DeleteWindow(WID_NCASHWND);

        // Login kind 1 makes the client refuse the shop. The offer of the first list is emptied,
        // one red line appears, and the stored points stay at 1000.
        g_gameState.m_loginSession.loginKind = 1;
        // The first list set this flag to 1. It has to go back to 0, or the check below could not
        // show that a refused list leaves clicks unblocked.
        mode.m_clickBlocked = 0;
        Feed(mode, CashList(5, 5));
        EXPECT_EQ(g_gameState.GetShopOfferCount(), 0);
        EXPECT_EQ(g_cashPoints, 1000u);
        EXPECT_EQ(mode.m_clickBlocked, 0);
        const std::vector<Line> lines = TakeLines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].colour, kRed);
    });
}

TEST_F(ShopPackets, CashPointResultsStoreThePointsOrShowTheirLine) {
    struct Case {
        std::int16_t result;
        bool stored;
        std::vector<Line> lines;
    };
    // Results 0 and 8 store the points, and 8 does so although its line is red. The other results
    // leave the points alone, and result 10 does not even show a line.
    const Case cases[] = {
        {0, true, {{"deal", kCyan, 0}}},
        {8, true, {{"m1814", kRed, 0}}},
        {1, false, {{"m1227", kRed, 0}}},
        {2, false, {{"m1228", kRed, 0}}},
        {3, false, {{"too heavy", kRed, 0}}},
        {4, false, {{"m1229", kRed, 0}}},
        {5, false, {{"m1230", kRed, 0}}},
        {6, false, {{"m1254", kRed, 0}}},
        {7, false, {{"m1813", kRed, 0}}},
        {9, false, {{"m1572", kRed, 0}}},
        {10, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // 1 matches neither 300 nor 40 from the packet, so an untouched value and a stored one
            // cannot be mixed up.
            g_cashPoints = 1;
            g_freePoints = 1;
            Feed(mode, PacketBuilder(0x289).U32(300).U32(40).I16(c.result).Build());
            EXPECT_EQ(g_cashPoints, c.stored ? 300u : 1u);
            EXPECT_EQ(g_freePoints, c.stored ? 40u : 1u);
            EXPECT_EQ(TakeLines(), c.lines);
        });
    }
}

TEST_F(ShopPackets, TheCashShopOpenNoticeClosesAnOpenShopAndOpensAClosedOne) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // Both packets work as a switch: the first feed opens the window and the second closes it.
        // The first id thus ends with the window closed, which is the state the second id needs.
        for (WORD id : {0x845, 0xA2B}) {
            PacketBuilder open(id);
            open.U32(300).U32(40);
            // 0xA2B has one more 32-bit field after the two amounts.
            if (id == 0xA2B) {
                open.U32(0);
            }
            Feed(mode, open.Build());
            ASSERT_NE(g_windowMgr.GetWindow(WID_NCASHWND), nullptr);
            EXPECT_EQ(TakeMsgs(WID_NCASHWND), (std::vector<WndMsg>{{120, 300, 40, 0}}));
            Feed(mode, open.Build());
            EXPECT_EQ(g_windowMgr.GetWindow(WID_NCASHWND), nullptr);
            EXPECT_TRUE(TakeMsgs(WID_NCASHWND).empty()) << "no message 120 to the closing window";
        }
    });
}

TEST_F(ShopPackets, CashBuyResultsAndPointsReachTheOpenCashWindow) {
    struct Case {
        std::int16_t result;
        bool points;
        std::vector<Line> lines;
    };
    // Result 0 updates the points without a line, and 8 does both. Results 13 and 1 have no
    // message of their own here and share "failed".
    const Case cases[] = {
        {0, true, {}},
        {8, true, {{"m1814", kRed, 0}}},
        {9, false, {{"m1944", kRed, 0}}},
        {12, false, {{"m1947", kRed, 0}}},
        {13, false, {{"failed", kRed, 0}}},
        {1, false, {{"failed", kRed, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_NCASHWND);
            // Drops what opening the window logged, so an empty expectation for a refused purchase
            // really means that the packet sent nothing.
            IdLog().clear();
            Feed(mode, PacketBuilder(0x849).U32(0).I16(c.result).U32(300).U32(40).Build());
            const std::vector<WndMsg> points =
                c.points ? std::vector<WndMsg>{{122, 300, 40, 0}} : std::vector<WndMsg>{};
            EXPECT_EQ(TakeMsgs(WID_NCASHWND), points);
            EXPECT_EQ(TakeLines(), c.lines);
            // Unlike the buy result, 0x8D3 carries nothing but points and passes them on in
            // message 122 whatever the purchase before it gave.
            Feed(mode, PacketBuilder(0x8D3).U32(7).U32(8).Build());
            EXPECT_EQ(TakeMsgs(WID_NCASHWND), (std::vector<WndMsg>{{122, 7, 8, 0}}));
            g_windowMgr.DeleteWindow(WID_NCASHWND);
            // With the window closed the same packet must not open it.
            Feed(mode, PacketBuilder(0x8D3).U32(7).U32(8).Build());
            EXPECT_EQ(g_windowMgr.GetWindow(WID_NCASHWND), nullptr);
        });
    }
}

TEST_F(ShopPackets, TheSpecialSellListOffersTheInventoryItemsOfItsKind) {
    struct Case {
        std::uint32_t kind;
        std::vector<std::int32_t> indexes;
    };
    // Inventory: 2 = item 995, 3 = item 991, 4 = item 501 (held), 5 = item 501.
    const Case cases[] = {{1, {2}}, {2, {3}}, {3, {2, 3, 5}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearInventory();
            for (const auto& [index, id] : std::vector<std::pair<int, int>>{{2, 995}, {3, 991}, {4, 501}, {5, 501}}) {
                g_gameState.AddInventoryItem(Item(index, id, 0, 1), false);
            }
            // Marks inventory index 4 as being dragged. The exclusion goes by index and not by
            // item id.
            mode.m_drag.source = 1;
            mode.m_drag.kind = 0;
            mode.m_drag.id = 4;
            Feed(mode, PacketBuilder(0x7E3).U32(c.kind).Build());
            // The drag is ended before the checks, so the mode does not finish its run with an
            // item still held.
            mode.m_drag.source = 0;
            std::vector<std::int32_t> offered;
            for (int i = 0; i < g_gameState.GetShopOfferCount(); ++i) {
                offered.push_back(g_gameState.GetShopOfferItemAt(i).index);
                EXPECT_EQ(g_gameState.GetShopOfferItemAt(i).price, 1);
            }
            EXPECT_EQ(offered, c.indexes);
            EXPECT_EQ(TakeMsgs(WID_ITEMSHOPWND2), (std::vector<WndMsg>{{36, 1, 0, 0}, {UIM_REFRESHITEMS, 0, 0, 0}}));
            // The sell window learns the kind from the second field of its refresh; for the normal
            // sell window that field is 0.
            EXPECT_EQ(TakeMsgs(WID_ITEMSELLWND2),
                      (std::vector<WndMsg>{{UIM_REFRESHITEMS, static_cast<std::intptr_t>(c.kind), 0, 0}}));
        });
    }
}

// The stated count and the number of entries written are separate parameters, so a test can make
// them disagree. Entry i has id 501 + i and price 100 * (i + 1): entry 1 is item 502 at 200.
std::vector<BYTE> CashCategory(std::int16_t count, std::int16_t category, int entries) {
    PacketBuilder packet(0x8CA, true);
    packet.I16(count).I16(category);
    for (int i = 0; i < entries; ++i) {
        packet.U32(501 + static_cast<std::uint32_t>(i)).U32(100 * static_cast<std::uint32_t>(i + 1));
    }
    return packet.Build();
}

TEST_F(ShopPackets, CashCategoryListsAppendWithinTheCategoriesAndThePacket) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, CashCategory(2, 2, 2));
        // A second packet for the same category adds to the first, 2 + 1 = 3 items, so a long list
        // may come in several packets.
        Feed(mode, CashCategory(1, 2, 1));
        ASSERT_EQ(g_gameState.GetCashShopTabCount(2), 3);
        const SItemRecord second = g_gameState.GetCashShopItem(2, 1);
        EXPECT_EQ(second.GetItemId(), 502);
        EXPECT_EQ(second.price, 200);
        // The packet has one price, which fills both price fields. The type, the index -1 and the
        // bind state 2 are not in it either; the client sets them.
        EXPECT_EQ(second.salePrice, 200);
        EXPECT_EQ(second.type, 4);
        EXPECT_EQ(second.index, -1);
        EXPECT_EQ(second.bindState, 2);

        // The category is a signed field used to choose a tab, so it has to be checked at both
        // ends: 9 lies past the last tab and -1 before the first.
        Feed(mode, CashCategory(1, 9, 1));
        Feed(mode, CashCategory(1, -1, 1));
        int total = 0;
        for (int tab = 0; tab < CGameState::kCashShopTabCount; ++tab) {
            total += g_gameState.GetCashShopTabCount(tab);
        }
        EXPECT_EQ(total, 3) << "categories 9 and -1 store nothing";

        // A count larger than the packet holds takes the entries there are.
        Feed(mode, CashCategory(40, 5, 2));
        EXPECT_EQ(g_gameState.GetCashShopTabCount(5), 2);
        // The opposite case: three entries with a stated count of 1 store one item. The number
        // taken is the smaller of the stated count and the entries present.
        Feed(mode, CashCategory(1, 6, 3));
        EXPECT_EQ(g_gameState.GetCashShopTabCount(6), 1);
    });
}

// After the four cards come five options of five bytes each, 25 in all. Their ids are 1, 0, 2, 0
// and 0, so the two used ones are not next to each other and the expected option count is 2.
std::vector<BYTE> SearchEntry(std::uint32_t store, std::uint32_t itemId, std::uint32_t price) {
    return PacketBuilder::Entry()
        .U32(store)
        .U32(4242)
        .Fixed("Best shop", 80)
        .U32(itemId)
        .U8(4)
        .U32(price)
        .U16(3)
        .U8(7)
        .U32(4001)
        .U32(0)
        .U32(0)
        .U32(4002)
        .U16(1)
        .U16(5)
        .U8(0)
        .Zeros(5)
        .U16(2)
        .U16(6)
        .U8(1)
        .Zeros(10)
        .Build();
}
// The header has three bytes: whether this is the first page, whether more follow, and how many
// searches remain.
std::vector<BYTE> SearchPage(BYTE first, BYTE more, BYTE remaining, const std::vector<std::vector<BYTE>>& entries) {
    return itemtest::List(0x836, entries, PacketBuilder::Entry().U8(first).U8(more).U8(remaining).Build());
}

TEST_F(ShopPackets, StoreSearchPagesFillTheResultsAndTellTheOpenWindow) {
    // The store search window takes its place from the interface script.
    CLuaHost lua;
    lua.Open();
    // luaL_dostring returns 0 on success. Without this function the window could not get its place
    // when 0x83A opens it.
    ASSERT_EQ(luaL_dostring(lua.GetState(), "function GetWindowInfo(id) return 280, 34, 512, 384 end"), 0);
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The global keeps a pointer to a local object, which has to be cleared before lua goes
        // out of scope.
        g_gameState.m_luaState = &lua;
        Feed(mode, PacketBuilder(0x83A).U16(10).U8(1).Build());
        EXPECT_EQ(g_gameState.m_storeSearchRemaining, 10u);
        EXPECT_EQ(g_gameState.m_storeSearchKind, 1);
        ASSERT_NE(g_windowMgr.GetWindow(WID_SERACHSTOREINFOWND), nullptr);

        // An old result is put in by hand. The first page must throw it away, or the size below
        // would be 3 and not 2.
        g_gameState.m_storeSearchResults.push_back({});
        Feed(mode, SearchPage(1, 1, 9, {SearchEntry(11, 1201, 5000), SearchEntry(12, 1202, 6000)}));
        ASSERT_EQ(g_gameState.m_storeSearchResults.size(), 2u);
        const CGameState::SStoreSearchResult& first = g_gameState.m_storeSearchResults[0];
        EXPECT_EQ(first.storeId, 11u);
        EXPECT_EQ(first.sellerId, 4242u);
        EXPECT_EQ(first.storeName, "Best shop");
        EXPECT_EQ(first.price, 5000u);
        EXPECT_EQ(first.count, 3);
        EXPECT_EQ(first.item.GetItemId(), 1201);
        EXPECT_EQ(first.item.type, 4);
        EXPECT_EQ(first.item.refine, 7);
        EXPECT_EQ(first.item.cards, (std::array<std::int32_t, 4>{4001, 0, 0, 4002}));
        EXPECT_EQ(first.item.optionCount, 2) << "the options whose id is not 0";
        EXPECT_EQ(g_gameState.m_storeSearchMorePages, 1);
        EXPECT_EQ(g_gameState.m_storeSearchRemaining, 9u);
        // A first page sends two updates, 376 and then 173. A following page sends 173 alone,
        // which is how the window can tell a new result list from a longer one.
        EXPECT_EQ(TakeMsgs(WID_SERACHSTOREINFOWND),
                  (std::vector<WndMsg>{{UIM_UPDATE, 1, 376, 0}, {UIM_UPDATE, 1, 173, 0}}));

        // A next page appends.
        Feed(mode, SearchPage(0, 0, 8, {SearchEntry(13, 1203, 7000)}));
        EXPECT_EQ(g_gameState.m_storeSearchResults.size(), 3u);
        EXPECT_EQ(TakeMsgs(WID_SERACHSTOREINFOWND), (std::vector<WndMsg>{{UIM_UPDATE, 1, 173, 0}}));

        // 0x837 reports a failed search: its byte 4 goes to the window unchanged as the value of
        // the update.
        Feed(mode, PacketBuilder(0x837).U8(4).Build());
        EXPECT_EQ(TakeMsgs(WID_SERACHSTOREINFOWND), (std::vector<WndMsg>{{UIM_UPDATE, 1, 4, 0}}));

        // With the window closed the results still arrive.
        g_windowMgr.DeleteWindow(WID_SERACHSTOREINFOWND);
        // The first-page flag is set again, so the three stored results are replaced by this one,
        // and the closed window is not opened for it.
        Feed(mode, SearchPage(1, 0, 7, {SearchEntry(14, 1204, 1)}));
        EXPECT_EQ(g_gameState.m_storeSearchResults.size(), 1u);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_SERACHSTOREINFOWND), nullptr);
        g_gameState.m_luaState = nullptr;
    });
    // A failed ASSERT inside the lambda returns from the lambda alone and skips the reset there.
    // This second one still runs, so no later test finds a pointer to the destroyed host.
    g_gameState.m_luaState = nullptr;
}

} // namespace
