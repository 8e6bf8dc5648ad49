// The shop, trade, storage and cart requests: the packets as a scripted server receives
// them, the 2,048-byte list limit, the trade and shop-visit guards and the own shops.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "packets/services/storage_window_state.h"
#include "request_wire.h"
#include "state/game_state.h"
#include "support/scripted_server.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using gamemodetest::Bytes;
using gamemodetest::Ptr;
using gamemodetest::RequestWireTest;

// The scripted server's Received() is compared as hex text, so expected bytes pass through here
// before a comparison. A mismatch then prints readable digits instead of raw bytes.
std::string Hex(const std::string& bytes) { return testsupport::ToHex(bytes); }

// Builds an identified item record. The price stays 0 unless a test needs one, as only the own
// shop lists put a price on the wire here.
SItemRecord Item(int index, int itemId, int count, int price = 0) {
    SItemRecord r;
    r.index = index;
    r.SetItemId(itemId);
    r.count = count;
    r.price = price;
    r.identified = 1;
    return r;
}

// Gives the text as a fixed-size packet field: shorter text is filled up with zeros, longer text
// is cut. "tove" in 80 bytes becomes 4 letters and 76 zeros. Text that fills the whole size gets
// no closing zero, so callers that expect one pass at most size - 1 characters.
std::string Field(const std::string& text, std::size_t size) {
    std::string f = text;
    f.resize(size, '\0');
    return f;
}

class ShopMsgTest : public RequestWireTest {
protected:
    void SetUp() override {
        RequestWireTest::SetUp();
        // The refusals are recognised by these texts, so the ids must be loaded before a test
        // compares lines.
        LoadMessages({{51, "already offered"}, {72, "offer open"}, {297, "trade full"}});
    }
    void TearDown() override {
        // The storage flag is a global that one case sets to 1. Resetting it here keeps a test
        // that ends early from switching the storage packets of the tests after it.
        g_isGuildStorage = 0;
        RequestWireTest::TearDown();
    }
};

// Runs the requests without a variable list through one game mode and compares whole packets. The
// cases share that mode and its globals, so their order is part of the test: the alternate storage
// cases need the flag that an earlier case sets.
TEST_F(ShopMsgTest, EachFixedRequestGoesOutFieldByField) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 0x99;
        // Empties what the server has received so far; otherwise the first case would be compared
        // with leftovers as well as its own packet.
        Received();
        // Numbers go out low byte first, after a two-byte packet id: 0x0A0B0C0D becomes 0D 0C 0B
        // 0A behind C5 00. Selling and buying share that packet and differ in the last byte, 1 or
        // 0. For the cart type, a second argument of 0x11 selects the longer packet, where the
        // type 3 moves to the last byte.
        const struct {
            const char* what;
            std::function<void()> send;
            std::string bytes;
        } cases[] = {
            {"NPC sell", [&] { mode.SendMsg(MM_NPC_SELL, 0x0A0B0C0D, 0, 0, 0); },
             Bytes({0xC5, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 1})},
            {"NPC buy", [&] { mode.SendMsg(MM_NPC_BUY, 0x0A0B0C0D, 0, 0, 0); },
             Bytes({0xC5, 0x00, 0x0D, 0x0C, 0x0B, 0x0A, 0})},
            {"trade answer", [&] { mode.SendMsg(MM_EXCHANGE_REPLY, 3, 0, 0, 0); }, Bytes({0xE6, 0x00, 3})},
            {"trade lock", [&] { mode.SendMsg(MM_EXCHANGE_LOCK, 0, 0, 0, 0); }, Bytes({0xEB, 0x00})},
            {"trade cancel", [&] { mode.SendMsg(MM_EXCHANGE_CANCEL, 0, 0, 0, 0); }, Bytes({0xED, 0x00})},
            {"trade commit", [&] { mode.SendMsg(MM_EXCHANGE_COMMIT, 0, 0, 0, 0); }, Bytes({0xEF, 0x00})},
            {"storage put", [&] { mode.SendMsg(MM_STORE_PUT, 5, 0x01020304, 0, 0); },
             Bytes({0x64, 0x03, 5, 0, 4, 3, 2, 1})},
            {"storage put, alternate storage open",
             [&] {
                 // From here on the same storage messages leave with other packet ids, for example
                 // 0x09E1 instead of 0x0364 for a put. The flag stays set for the four cases that
                 // follow.
                 g_isGuildStorage = 1;
                 mode.SendMsg(MM_STORE_PUT, 5, 2, 0, 0);
             },
             Bytes({0xE1, 0x09, 5, 0, 2, 0, 0, 0})},
            {"storage take, alternate", [&] { mode.SendMsg(MM_STORE_TAKE, 6, 2, 0, 0); },
             Bytes({0xE2, 0x09, 6, 0, 2, 0, 0, 0})},
            {"storage close, alternate", [&] { mode.SendMsg(MM_STORE_CLOSE, 0, 0, 0, 0); }, Bytes({0xBE, 0x09})},
            {"storage to cart, alternate", [&] { mode.SendMsg(MM_STORE_TO_CART, 6, 1, 0, 0); },
             Bytes({0xE4, 0x09, 6, 0, 1, 0, 0, 0})},
            {"cart to storage, alternate", [&] { mode.SendMsg(MM_CART_TO_STORE, 7, 1, 0, 0); },
             Bytes({0xE3, 0x09, 7, 0, 1, 0, 0, 0})},
            {"storage take",
             [&] {
                 // Back to the ordinary storage; the remaining storage cases rely on this 0.
                 g_isGuildStorage = 0;
                 mode.SendMsg(MM_STORE_TAKE, 6, 2, 0, 0);
             },
             Bytes({0x65, 0x03, 6, 0, 2, 0, 0, 0})},
            {"storage close", [&] { mode.SendMsg(MM_STORE_CLOSE, 0, 0, 0, 0); }, Bytes({0xF7, 0x00})},
            {"cart put", [&] { mode.SendMsg(MM_CART_PUT, 5, 3, 0, 0); }, Bytes({0x26, 0x01, 5, 0, 3, 0, 0, 0})},
            {"cart take", [&] { mode.SendMsg(MM_CART_TAKE, 7, 3, 0, 0); }, Bytes({0x27, 0x01, 7, 0, 3, 0, 0, 0})},
            {"storage to cart", [&] { mode.SendMsg(MM_STORE_TO_CART, 6, 1, 0, 0); },
             Bytes({0x28, 0x01, 6, 0, 1, 0, 0, 0})},
            {"cart to storage", [&] { mode.SendMsg(MM_CART_TO_STORE, 7, 1, 0, 0); },
             Bytes({0x29, 0x01, 7, 0, 1, 0, 0, 0})},
            {"cart off", [&] { mode.SendMsg(MM_REMOVE_OPTION_B, 0, 0, 0, 0); }, Bytes({0x2A, 0x01})},
            {"cart type", [&] { mode.SendMsg(MM_CHANGE_CART, 3, 0, 0, 0); }, Bytes({0xAF, 0x01, 3, 0})},
            {"cart type, second form", [&] { mode.SendMsg(MM_CHANGE_CART, 3, 0x11, 0, 0); },
             Bytes({0x80, 0x09, 0x11, 0, 0, 0, 3})},
            {"close own shop", [&] { mode.SendMsg(MM_CLOSE_VENDING, 0, 0, 0, 0); }, Bytes({0x2E, 0x01})},
            {"close buying store", [&] { mode.SendMsg(MM_CLOSE_BUYING_STORE, 0, 0, 0, 0); }, Bytes({0x15, 0x08})},
            {"special sale, none", [&] { mode.SendMsg(MM_SPECIAL_SELL_NONE, 0x44, 0, 0, 0); },
             Bytes({0xE4, 0x07, 12, 0, 0x44, 0, 0, 0, 0, 0, 0, 0})},
        };
        // Received() is read once after each send and compared in full, so a missing packet fails
        // and so does an additional one.
        for (const auto& c : cases) {
            c.send();
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
        }
    });
}

// The list packet has 4 bytes of header and 6 bytes for an entry. 341 entries make 4 + 2,046 =
// 2,050 bytes and are refused, 340 make 2,044 and go out. No number of entries gives exactly
// 2,048, so these two are the closest sizes on either side of the limit.
TEST_F(ShopMsgTest, AnNpcPurchaseListStopsAt2048Bytes) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        Received();
        for (const int entries : {341, 340}) {
            // The refused first round leaves its 341 entries selected, so the second round has to
            // start from cleared lists to hold 340.
            g_gameState.ClearShopLists();
            for (int i = 0; i < entries; ++i) {
                g_gameState.AddPurchaseItem(Item(0, 1000 + i, 2));
            }
            // The shop window is opened in both rounds because its fate is part of the result: it
            // stays open after a refusal and is closed once the list is sent.
            g_windowMgr.MakeWindow(WID_ITEMSHOPWND);
            mode.SendMsg(MM_BUY_ITEMS, 0, 0, 0, 0);
            const std::string got = Received();
            if (entries == 341) {
                EXPECT_EQ(got, "") << "2,050 bytes";
                EXPECT_EQ(g_gameState.GetPurchaseCount(), 341) << "the selection stays";
                EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMSHOPWND), nullptr);
            } else {
                // Measures the expected length through Hex as well, so the check does not depend
                // on how many characters ToHex writes for a byte.
                ASSERT_EQ(got.size(), Hex(std::string(2044, '\0')).size()) << "2,044 bytes";
                // The start of the packet: id 0x00C8, length 0x07FC = 2,044, then the first entry
                // with its count 2 before the item id 1000 = 0x03E8.
                EXPECT_EQ(got.substr(0, Hex(Bytes({0xC8, 0, 0xFC, 0x07, 2, 0, 0xE8, 0x03, 0, 0})).size()),
                          Hex(Bytes({0xC8, 0, 0xFC, 0x07, 2, 0, 0xE8, 0x03, 0, 0})));
                EXPECT_EQ(g_gameState.GetPurchaseCount(), 0);
                EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSHOPWND), nullptr);
            }
        }
    });
}

// Fills the trade completely and then tries a duplicate, a new item, money twice and a new trade
// request. Only the first money offer may reach the server.
TEST_F(ShopMsgTest, TradeOffersKeepTheirRules) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        // Index 5 is in the inventory but not in the trade, so the full trade is what stops it.
        // The offered items take the indexes from 20 upwards.
        g_gameState.AddInventoryItem(Item(5, 1201, 3), false);
        for (int i = 0; i < CGameState::kSlotCount; ++i) {
            g_gameState.AddMyTradeItem(Item(20 + i, 1300 + i, 1));
        }
        ASSERT_TRUE(g_gameState.IsMyTradeFull());
        Received();
        TakeLines();
        // The trade is full for this call too, yet the line is "already offered": the duplicate
        // check wins over the full check.
        mode.SendMsg(MM_EXCHANGE_ADD, 21, 1, 0, 0);
        mode.SendMsg(MM_EXCHANGE_ADD, 5, 1, 0, 0);
        EXPECT_EQ(Received(), "");
        auto lines = TakeLines();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].first, "already offered");
        EXPECT_EQ(lines[1].first, "trade full");

        // Index 0 means money and takes no slot, so the full trade does not stop it. The amount
        // 5000 is 0x1388 and goes out as 88 13 00 00.
        mode.SendMsg(MM_EXCHANGE_ADD, 0, 5000, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0xE8, 0x00, 0, 0, 0x88, 0x13, 0, 0}))) << "money still goes";
        // The offered amount is remembered while the answer is outstanding. No answer arrives in
        // this test, so the 6000 that follows is held back.
        EXPECT_EQ(mode.m_exchangeAddAmount, 5000);
        mode.SendMsg(MM_EXCHANGE_ADD, 0, 6000, 0, 0);
        EXPECT_EQ(Received(), "") << "one until its answer";

        // Puts something in the shop lists so that their clearing by the trade request can be
        // seen, even though no packet leaves.
        g_gameState.AddPurchaseItem(Item(0, 1201, 1));
        mode.SendMsg(MM_REQ_EXCHANGE, 0x4242, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "an actor without a name";
        EXPECT_EQ(g_gameState.GetPurchaseCount(), 0) << "the shop lists are cleared anyway";
        EXPECT_TRUE(std::any_of(gamemodetest::ModeMessages().begin(), gamemodetest::ModeMessages().end(),
                                [](const gamemodetest::ModeMsg& m) { return m.message == 40; }));
    });
}

TEST_F(ShopMsgTest, ShopVisitsWaitMoreThanOneSecond) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.m_accountId = 0x99;
        // Places the last visit 5 seconds back, so the first real visit is not held up by the
        // waiting time.
        mode.m_lastShopOpenTime = m_clock.Now() - 5000;
        Received();
        // Besides sending nothing, the refused visit to the own shop must not start the wait,
        // since the next visit follows at the same clock time and has to go out.
        mode.SendMsg(MM_VISIT_VENDING_SHOP, 0x99, 0, 0, 0);
        EXPECT_EQ(Received(), "") << "the own shop";
        mode.SendMsg(MM_VISIT_VENDING_SHOP, 0x31, 0, 0, 0);
        m_clock.Advance(1000);
        mode.SendMsg(MM_VISIT_VENDING_SHOP, 0x31, 0, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0x30, 0x01, 0x31, 0, 0, 0}))) << "1,000 ms apart: one";
        // The refused visit at 1,000 ms did not restart the wait either: one more millisecond is
        // enough, counted from the visit that was sent.
        m_clock.Advance(1);
        mode.SendMsg(MM_VISIT_BUYING_STORE, 0x31, 0, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0x17, 0x08, 0x31, 0, 0, 0}))) << "1,001 ms apart";
    });
}

// Checks the variable-length shop packets, whose third and fourth bytes hold the total length. For
// vending that is 4 + 80 title + 1 open byte + 2 entries of 8 = 101; the second form has 4 bytes
// in place of the open byte, hence 104.
TEST_F(ShopMsgTest, OwnShopsAndShopTrades) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        const std::string longTitle(90, 't');
        // Starts the vending cases from the same two entries. The buying store cases do not call
        // it and expect the entries left by the last vending case.
        const auto fillOwnShop = [] {
            g_gameState.ClearMyVendingList();
            g_gameState.AddMyVendingItem(Item(5, 1201, 2, 0x100), false);
            g_gameState.AddMyVendingItem(Item(6, 1202, 1, 0x200), false);
        };
        // A vending entry is index, count and price in 2 + 2 + 4 bytes, so the price 0x100 reads
        // 00 01 00 00.
        const auto vendingEntries = Bytes({5, 0, 2, 0, 0, 1, 0, 0, 6, 0, 1, 0, 0, 2, 0, 0});
        // A buying entry names the item by its id instead of its index: 4 bytes id (1201 =
        // 0x04B1), 2 bytes count, 4 bytes price.
        const auto buyingEntries = Bytes({0xB1, 0x04, 0, 0, 2, 0, 0, 1, 0, 0, 0xB2, 0x04, 0, 0, 1, 0, 0, 2, 0, 0});
        Received();
        const struct {
            const char* what;
            std::function<void()> send;
            std::string bytes;
        } cases[] = {
            {"vending with a long title",
             [&] {
                 // The title of 90 letters is longer than its field; 79 letters go out and the
                 // 80th byte stays zero.
                 fillOwnShop();
                 mode.SendMsg(MM_OPEN_VENDING, Ptr(longTitle.c_str()), 1, 0, 0);
             },
             Bytes({0xB2, 0x01, 101, 0}) + Field(std::string(79, 't'), 80) + Bytes({1}) + vendingEntries},
            {"vending closed: empty title, open byte 0, all entries",
             [&] {
                 fillOwnShop();
                 mode.SendMsg(MM_OPEN_VENDING, Ptr("tove"), 0, 0, 0);
             },
             Bytes({0xB2, 0x01, 101, 0}) + Field("", 80) + Bytes({0}) + vendingEntries},
            {"vending, second form",
             [&] {
                 // Unlike the first form, this one sends the title even when the second argument
                 // is 0.
                 fillOwnShop();
                 mode.SendMsg(MM_OPEN_VENDING2, Ptr("tove"), 0, 0, 0);
             },
             Bytes({0x7F, 0x0A, 104, 0}) + Field("tove", 80) + Bytes({0, 0, 0, 0}) + vendingEntries},
            {"buying store", [&] { mode.SendMsg(MM_OPEN_BUYING_STORE, Ptr("velmora"), 1, 0x01020304, 0); },
             Bytes({0x11, 0x08, 109, 0, 4, 3, 2, 1, 1}) + Field("velmora", 80) + buyingEntries},
            {"buying store, second form", [&] { mode.SendMsg(MM_OPEN_BUYING_STORE2, Ptr("velmora"), 9, 0, 0); },
             Bytes({0x92, 0x0A, 116, 0, 9, 0, 0, 0, 0, 0, 0, 0}) + Field("velmora", 80) + Bytes({0, 0, 0, 0}) +
                 buyingEntries},
            {"buy from a vending shop",
             [&] {
                 // This selected item also serves the next case: the sale to a buying store adds
                 // nothing itself and sends index 3, id 1201 and count 2 from here.
                 g_gameState.AddVendingPurchaseItem(Item(3, 1201, 2));
                 mode.SendMsg(MM_VENDING_BUY, 0x31, 0x32, 0, 0);
             },
             Bytes({0x01, 0x08, 16, 0, 0x31, 0, 0, 0, 0x32, 0, 0, 0, 2, 0, 3, 0})},
            {"sell to a buying store", [&] { mode.SendMsg(MM_BUYING_STORE_SELL, 0x31, 0x32, 0, 0); },
             Bytes({0x19, 0x08, 20, 0, 0x31, 0, 0, 0, 0x32, 0, 0, 0, 3, 0, 0xB1, 0x04, 0, 0, 2, 0})},
        };
        for (const auto& c : cases) {
            c.send();
            EXPECT_EQ(Received(), Hex(c.bytes)) << c.what;
        }
        EXPECT_EQ(g_gameState.m_myShopTitle, "velmora");
        EXPECT_EQ(g_gameState.GetVendingPurchaseSentItem(3).count, 2) << "the selection is kept for the answer";
    });
}

// An entry with index 0 is left out of its place, but its 8 bytes still count. The entry with
// index 6 moves to the front, zeros fill the end, and the length stays 101 as for two full
// entries.
TEST_F(ShopMsgTest, AnOwnShopEntryWithoutAnIndexGoesOutAsZeros) {
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        g_gameState.AddMyVendingItem(Item(0, 1201, 2, 0x100), false);
        g_gameState.AddMyVendingItem(Item(6, 1202, 1, 0x200), false);
        ASSERT_EQ(g_gameState.GetMyVendingCount(), 2);
        Received();
        mode.SendMsg(MM_OPEN_VENDING, Ptr("tove"), 1, 0, 0);
        EXPECT_EQ(Received(), Hex(Bytes({0xB2, 0x01, 101, 0}) + Field("tove", 80) + Bytes({1}) +
                                  Bytes({6, 0, 1, 0, 0, 2, 0, 0}) + std::string(8, '\0')));
    });
}

} // namespace
