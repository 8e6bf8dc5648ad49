// Vending and buying stores: set-up permissions with their slot counts, the signs above
// store owners, browsed and own store lists, purchase failures and opening results.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "store_packet_fixture.h"

namespace {

using namespace storetest;
using gamemodetest::RunInGameMode;
using noticetest::kOwnId;
using noticetest::Line;

// Red sits in the low byte, so 0x006464FF on the next line reads as red 255, green 100 and blue
// 100. The tests compare colours exactly, which separates failures printed in plain red from those
// in the purchase colour.
constexpr DWORD kRed = 0x000000FF;
constexpr DWORD kPurchaseColour = 0x006464FF;

// Every test here runs with the short message texts below, so expected lines and boxes can be
// written out literally. A message id that a test expects to be printed has to be added to this
// table first.
class VendingPackets : public StorePacketTest {
protected:
    void SetUp() override {
        StorePacketTest::SetUp();
        // Texts with placeholders are filled in by the code under test: "%s only %d" with an item
        // name and 3 becomes the name followed by " only 3". Texts such as "m1695" repeat their
        // own id, so a failed comparison shows at once which message was printed.
        LoadMessages({{55, "no zell"},
                      {56, "too heavy"},
                      {229, "%s: %s"},
                      {240, "%s only %d"},
                      {281, "%s over %d"},
                      {587, "chat room open"},
                      {1695, "m1695"},
                      {1797, "m1797"},
                      {1878, "closed"},
                      {1954, "m1954"},
                      {2639, "cannot open"},
                      {2983, "m2983"},
                      {3229, "m3229"},
                      {3701, "m3701"}});
    }
};

// Counts the recorded mode messages by id alone. Their parameters are ignored, so a test that
// cares about a parameter needs another check.
int CountMode(int message) {
    int count = 0;
    for (const gamemodetest::ModeMsg& msg : gamemodetest::ModeMessages()) {
        count += msg.message == message ? 1 : 0;
    }
    return count;
}

// A set-up notice of each kind with a slot count.
std::vector<BYTE> SetupNotice(WORD id, int slots) {
    // The slot count is 16 bits wide in 0x12D and a single byte in the other forms, so the count
    // has to be cast to the width that belongs to the id.
    switch (id) {
    case 0x12D: return PacketBuilder(0x12D).I16(static_cast<std::int16_t>(slots)).Build();
    // Two 16-bit item indexes, 4 and 9, follow the count. The test of the newer vending set-up
    // depends on exactly these two values.
    case 0xA7E: return PacketBuilder(0xA7E, true).U8(static_cast<BYTE>(slots)).U16(4).U16(9).Build();
    default: return PacketBuilder(id).U8(static_cast<BYTE>(slots)).Build();
    }
}

// Vending slots are held between 3 and 13 and buying slots between 2 and 5. A request for 1
// vending slot is stored as 3 and one for 20 as 13, while 0 and 9 buying slots become 2 and 5.
TEST_F(VendingPackets, SetUpNoticesClampTheSlotCountAndMakeTheSetUpWindow) {
    struct Case {
        WORD id;
        int slots;
        int stored;
        int window;
    };
    // Both limits and a value between them are covered: 8 vending slots and 4 buying slots pass
    // through unchanged. The window column also decides which of the two slot counters is checked.
    const Case cases[] = {
        {0x12D, 1, 3, WID_MERCHANTSHOPMAKEWND},  {0x12D, 20, 13, WID_MERCHANTSHOPMAKEWND},
        {0x12D, 8, 8, WID_MERCHANTSHOPMAKEWND},  {0xA7E, 20, 13, WID_MERCHANTSHOPMAKEWND},
        {0x810, 0, 2, WID_MERCHANTSHOPMAKEWND2}, {0x810, 9, 5, WID_MERCHANTSHOPMAKEWND2},
        {0xA93, 0, 2, WID_MERCHANTSHOPMAKEWND2}, {0xA93, 4, 4, WID_MERCHANTSHOPMAKEWND2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id << std::dec << " slots " << c.slots);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // An item left over from an earlier selection. The count of 0 expected further down
            // shows that the notice empties this list before the new set-up begins.
            g_gameState.AddMyVendingItem(Item(4, 501, 0, 1), false);
            Feed(mode, SetupNotice(c.id, c.slots));
            const bool vending = c.window == WID_MERCHANTSHOPMAKEWND;
            EXPECT_EQ(vending ? g_gameState.m_vendingSlotCount : g_gameState.m_buyingStoreSlotCount, c.stored);
            EXPECT_EQ(g_gameState.GetMyVendingCount(), 0);
            EXPECT_NE(g_windowMgr.GetWindow(c.window), nullptr);
            // The window manager is global, so the window is removed before the next row;
            // otherwise the check that a window was made could be met by this one.
            g_windowMgr.DeleteWindow(c.window);
        });
    }
}

// Of the offered indexes 4 and 9, only 4 survives, because index 9 is missing from the inventory.
// Index 5 is in both inventory and cart but was not offered, so it must stay out too.
TEST_F(VendingPackets, TheNewerVendingSetUpHandsTheWindowItsIndexes) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // The notice offers indexes 4 and 9: the inventory lacks 9, the cart holds both.
        for (int index : {4, 5}) {
            // Inventory ids start at 600 and cart ids at 500, so the id shows where an item came
            // from: index 4 is item 604 in the inventory and 504 in the cart.
            g_gameState.AddInventoryItem(Item(index, 600 + index, 0, 2), false);
        }
        for (int index : {4, 5, 9}) {
            g_gameState.AddCartItem(Item(index, 500 + index, 0, 3));
        }
        Feed(mode, SetupNotice(0xA7E, 5));
        auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND));
        ASSERT_NE(setup, nullptr);
        EXPECT_TRUE(setup->IsCellMode());
        std::vector<std::pair<int, int>> offered;
        // The set-up window reads its choices through the cart mirror list, yet what the notice
        // put there are inventory items. Comparing index and id together proves both the selection
        // and the source.
        for (int i = 0; i < g_gameState.GetCartMirrorCount(); ++i) {
            const SItemRecord item = g_gameState.GetCartMirrorItemAt(i);
            offered.emplace_back(item.index, item.GetItemId());
        }
        EXPECT_EQ(offered, (std::vector<std::pair<int, int>>{{4, 604}})) << "the inventory items of the indexes";
        // The vending window is still open, so the next notice raises the refusal box, and that
        // box needs an answer prepared beforehand. The answer and the recorded boxes are put back
        // afterwards because they are shared between tests.
        BoxAnswer() = CMD_OK;
        Feed(mode, SetupNotice(0xA93, 3));
        BoxAnswer() = 0;
        ClearBoxes();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2), nullptr)
            << "the vending set-up window refuses the buying store";
    });
}

// Each refusal has three effects: one box with message 587, one closing request whose id depends
// on the notice, and no set-up window of the requested kind.
TEST_F(VendingPackets, AnOpenChatRoomRefusesTheSetUp) {
    struct Case {
        WORD id;
        int openWindow;
        int modeMessage;
        int setupWindow;
    };
    // The last row shows that a chat room is not the only obstacle: an open vending set-up window
    // blocks the buying store with the same box text.
    const Case cases[] = {
        {0x12D, WID_CHATROOMWND, MM_CLOSE_VENDING, WID_MERCHANTSHOPMAKEWND},
        {0x810, WID_CHATROOMMAKEWND, MM_CLOSE_BUYING_STORE, WID_MERCHANTSHOPMAKEWND2},
        {0xA7E, WID_CHATROOMWND, gamemsg::MM_SHOP_MAKE_REQ_A8C, WID_MERCHANTSHOPMAKEWND},
        {0xA93, WID_MERCHANTSHOPMAKEWND, gamemsg::MM_SHOP_MAKE_REQ_A94, WID_MERCHANTSHOPMAKEWND2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.id);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(c.openWindow);
            BoxAnswer() = CMD_OK;
            Feed(mode, SetupNotice(c.id, 5));
            EXPECT_EQ(BoxTexts(), std::vector<std::string>{"chat room open"});
            EXPECT_EQ(CountMode(c.modeMessage), 1);
            // No row opens the very window it asks for, so the right side is false and the set-up
            // window has to be absent.
            EXPECT_EQ(g_windowMgr.GetWindow(c.setupWindow) != nullptr, c.setupWindow == c.openWindow);
            // Boxes, the prepared answer and the open window are global state and would otherwise
            // carry over into the next row.
            ClearBoxes();
            BoxAnswer() = 0;
            g_windowMgr.DeleteWindow(c.openWindow);
        });
    }
}

// While something is being dragged, the notice is answered with the closing request alone, without
// touching slot counts or windows. Note that 0x810 sends MM_CLOSE_VENDING here, whereas an open
// chat room makes it send MM_CLOSE_BUYING_STORE.
TEST_F(VendingPackets, ASetUpDuringADragSendsTheClosingRequestOnly) {
    const std::pair<WORD, int> cases[] = {{0x12D, MM_CLOSE_VENDING},
                                          {0x810, MM_CLOSE_VENDING},
                                          {0xA7E, gamemsg::MM_SHOP_MAKE_REQ_A8C},
                                          {0xA93, gamemsg::MM_SHOP_MAKE_REQ_A94}};
    for (const auto& [id, message] : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << id);
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // Neither 7 nor 4 is what the notice's 20 would be clamped to (13 or 5), so any write
            // to the counters would show.
            g_gameState.m_vendingSlotCount = 7;
            g_gameState.m_buyingStoreSlotCount = 4;
            // A source other than 0 counts as a drag in progress. It has to be set before the
            // notice is fed and is cleared again straight after.
            mode.m_drag.source = 1;
            Feed(mode, SetupNotice(id, 20));
            mode.m_drag.source = 0;
            EXPECT_EQ(CountMode(message), 1);
            EXPECT_EQ(g_gameState.m_vendingSlotCount, 7);
            EXPECT_EQ(g_gameState.m_buyingStoreSlotCount, 4);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND), nullptr);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2), nullptr);
        });
    }
}

// Entries that share an index are merged: counts 2 and 3 at index 5 become one item with count 5,
// and the price stays 100 instead of being added up. The item with index 6 remains separate.
TEST_F(VendingPackets, BrowsedEntriesWithOneIndexAddUpAndTheWindowsLearnTheOwner) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // This old item must disappear when the list arrives. On the second pass the list left by
        // 0x133 plays the same part for 0x800.
        g_gameState.AddVendingItem(Item(9, 900, 0, 1));
        for (WORD id : {0x133, 0x800}) {
            IdLog().clear();
            // Cleared for each id, so that the 1 checked at the end must come from this notice and
            // not from the one before.
            mode.m_clickBlocked = 0;
            Feed(mode,
                 itemtest::List(id, {StoreEntry(100, 2, 5, 501), StoreEntry(100, 3, 5, 501), StoreEntry(7, 1, 6, 502)},
                                PacketBuilder::Entry().U32(4242).U32(77).Build()));
            EXPECT_EQ(g_gameState.GetVendingCount(), 2);
            EXPECT_EQ(g_gameState.GetVendingItemAt(0).count, 5);
            EXPECT_EQ(g_gameState.GetVendingItemAt(0).price, 100);
            EXPECT_EQ(g_gameState.GetVendingItemAt(1).index, 6);
            // Message 28 tells a window whose store it shows. The shop window gets just the owner
            // 4242, while the purchase window below also gets 77, the second value of the header.
            EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMSHOPWND),
                      (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {28, 4242, 0, 0}}));
            EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMPURCHASEWND),
                      (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {28, 4242, 77, 0}}));
            EXPECT_EQ(mode.m_clickBlocked, 1);
        }
    });
}

// A filled own list replaces the player's shop entries. An empty one acts as the end of the shop:
// both lists are emptied, the two browse windows go away and one request to close the game windows
// is sent.
TEST_F(VendingPackets, AnEmptyOwnListClosesTheBrowseWindowsAndEmptiesTheBrowsedList) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        // In these entries the index comes before the count, the reverse of StoreEntry. Both
        // entries have index 3, so their counts 4 and 1 add up to the 5 expected below.
        Feed(mode, itemtest::List(0x136, {OwnStoreEntry(100, 3, 4, 501), OwnStoreEntry(100, 3, 1, 501)},
                                  PacketBuilder::Entry().U32(kOwnId).Build()));
        EXPECT_EQ(g_gameState.GetMyShopCount(), 1);
        EXPECT_EQ(g_gameState.GetMyShopItem(3).count, 5);

        // The browsed list and both windows are filled in first, as the checks after the empty
        // list would prove nothing if they had been empty all along.
        g_gameState.AddVendingItem(Item(9, 900, 0, 1));
        g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND);
        g_windowMgr.MakeWindow(WID_MERCHANTITEMPURCHASEWND);
        Feed(mode, itemtest::List(0x136, {}, PacketBuilder::Entry().U32(kOwnId).Build()));
        EXPECT_EQ(g_gameState.GetMyShopCount(), 0);
        EXPECT_EQ(g_gameState.GetVendingCount(), 0);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND), nullptr);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND), nullptr);
        EXPECT_EQ(CountMode(MM_CLOSE_GAME_WINDOWS), 1);
    });
}

// 0xA91's header: owner, store, own flag, time value, zell limit, a spare value.
std::vector<BYTE> MyBuyingStore(BYTE own, const std::vector<std::vector<BYTE>>& entries) {
    return itemtest::List(0xA91, entries,
                          PacketBuilder::Entry().U32(4242).U32(77).U8(own).U32(3600).U32(50000).U32(0).Build());
}
// Shares the start of the buying store header but ends after the time value, without a limit or a
// spare value. An own flag of 1 fills the player's own list, as opposed to the browsed one.
std::vector<BYTE> MyVendingShop(BYTE own, const std::vector<std::vector<BYTE>>& entries) {
    return itemtest::List(0xA8D, entries, PacketBuilder::Entry().U32(4242).U32(77).U8(own).U32(3600).Build());
}

// Buying entries carry no index of their own, so each one is numbered by its position: items 501,
// 502 and 503 get indexes 1, 2 and 3. The numbering starts again with every new list.
TEST_F(VendingPackets, ABrowsedBuyingStoreIndexesItsEntriesFromOne) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, MyBuyingStore(0, {BuyingEntry(10, 5, 501), BuyingEntry(20, 6, 502), BuyingEntry(30, 7, 503)}));
        ASSERT_EQ(g_gameState.GetVendingCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g_gameState.GetVendingItemAt(i).index, i + 1);
            EXPECT_EQ(g_gameState.GetVendingItemAt(i).GetItemId(), 501 + i);
        }
        // Message 119 brings the zell limit of 50000 to the shop window, after the owner. The
        // purchase window is not told the limit but receives the store value 77.
        EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMSHOPWND2),
                  (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {28, 4242, 0, 0}, {119, 50000, 0, 0}}));
        EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMPURCHASEWND2),
                  (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {28, 4242, 77, 0}}));
        EXPECT_EQ(TakeMsgs(WID_MERCHANTMIRRORITEMWND3), (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}}));
        const auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND2));
        ASSERT_NE(shop, nullptr);
        // The duration is the header's time value of 3600, handed over unchanged.
        EXPECT_EQ(shop->GetDuration(), 3600);
        EXPECT_EQ(mode.m_clickBlocked, 1);

        // The older list: the same entries, with the length at offset 2 read unsigned.
        Feed(mode, itemtest::List(0x818, {BuyingEntry(10, 5, 601), BuyingEntry(20, 6, 602)},
                                  PacketBuilder::Entry().U32(4242).U32(77).U32(900).Build()));
        ASSERT_EQ(g_gameState.GetVendingCount(), 2);
        EXPECT_EQ(g_gameState.GetVendingItemAt(1).index, 2);
        EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMSHOPWND2),
                  (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {28, 4242, 0, 0}, {119, 900, 0, 0}}));
        // An empty list still counts as a valid answer here: it clears the browsed items but,
        // unlike an empty 0x136, does not close the windows.
        Feed(mode, itemtest::List(0x818, {}, PacketBuilder::Entry().U32(4242).U32(77).U32(900).Build()));
        EXPECT_EQ(g_gameState.GetVendingCount(), 0);
        // The mirror window's messages were last taken after the 0xA91 list. The two 0x818 lists
        // since then sent one refresh each, which makes 2.
        EXPECT_EQ(TakeMsgs(WID_MERCHANTMIRRORITEMWND3).size(), 2u) << "the windows are still made";
    });
}

// With the own flag set, the same packets fill the shop list and leave the browsed list empty.
// Message 36 comes last in both window sequences, once the items and the owner are in place.
TEST_F(VendingPackets, TheOwnStoreBranchFillsTheOwnListAndSwitchesItsWindowToViewing) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        Feed(mode, MyVendingShop(1, {StoreEntry(100, 2, 5, 501)}));
        EXPECT_EQ(g_gameState.GetMyShopItem(5).count, 2);
        EXPECT_EQ(g_gameState.GetVendingCount(), 0);
        UIWindow* store = g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND);
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMMYSHOPWND),
                  (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {28, 4242, 0, 0}, {36, 0, 0, 0}}));
        const auto* own = dynamic_cast<UIMerchantItemMyShopWnd*>(store);
        ASSERT_NE(own, nullptr);
        EXPECT_TRUE(own->IsServerListed());
        EXPECT_EQ(own->GetDuration(), 3600);

        Feed(mode, MyBuyingStore(1, {BuyingEntry(10, 5, 501)}));
        // Own buying entries are numbered from 1 as well, so the single entry is found by its item
        // id and has index 1.
        EXPECT_EQ(g_gameState.FindMyShopItemById(501).index, 1);
        // In the own buying window the limit (119) comes before the owner (28), the opposite of
        // the browsed window. The comparison is ordered, so swapping the two would fail.
        EXPECT_EQ(
            TakeMsgs(WID_MERCHANTITEMMYSHOPWND2),
            (std::vector<WndMsg>{{UIM_REFRESHITEMS, 0, 0, 0}, {119, 50000, 0, 0}, {28, 4242, 0, 0}, {36, 0, 0, 0}}));

        // A made window that is no own-store window gets nothing; the list is still filled.
        g_windowMgr.DeleteWindow(WID_MERCHANTITEMMYSHOPWND);
        STORETEST_RECORD("UIMerchantItemMyShopWnd");
        Feed(mode, MyVendingShop(1, {StoreEntry(100, 4, 6, 502)}));
        EXPECT_EQ(g_gameState.GetMyShopItem(6).count, 4);
        EXPECT_TRUE(TakeMsgs(WID_MERCHANTITEMMYSHOPWND).empty());
    });
}

// The kind picks the window: 'd' acts on the vending set-up and 'e' on the buying one. A result
// either finishes that set-up, lets the player try again, or just prints a line.
TEST_F(VendingPackets, OpenResultsActOnTheSetUpWindowOfTheKind) {
    struct Case {
        char kind;
        BYTE result;
        bool vendingKept;   // window 41 still there
        bool buyingKept;    // window 174 still there
        bool companionKept; // window 175 still there
        // How many set-up windows must have stopped waiting for a cell, which is the sign that
        // they were offered again.
        int shopOpenCalls;
        bool listCleared;
        std::vector<Line> lines;
    };
    // The selection list is cleared in exactly those rows where a set-up window goes away. The
    // same code can differ by kind: result 8 prints "too heavy" for both but reopens just the
    // buying set-up. The unknown kind 'x' still prints its line but touches no window.
    const Case cases[] = {
        {'d', 0, false, true, true, 0, true, {}},
        {'e', 0, true, false, false, 0, true, {}}, // the manager takes the companion along
        {'d', 2, true, true, true, 1, false, {{"m2983", kRed, 0}}},
        {'e', 3, true, true, true, 1, false, {{"m1954", kRed, 0}}},
        {'d', 4, false, true, true, 0, true, {}},
        {'e', 6, true, false, false, 0, true, {}},
        {'d', 5, true, true, true, 0, false, {}},
        {'e', 8, true, true, true, 1, false, {{"too heavy", kRed, 0}}},
        {'d', 8, true, true, true, 0, false, {{"too heavy", kRed, 0}}},
        {'x', 3, true, true, true, 0, false, {{"m1954", kRed, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " result " << int(c.result));
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            // All windows are made for every row, so a result of one kind that closed the other
            // kind's window would be noticed.
            for (int id : {WID_MERCHANTSHOPMAKEWND, WID_MERCHANTSHOPMAKEWND2, WID_MERCHANTMIRRORITEMWND2}) {
                g_windowMgr.MakeWindow(id);
            }
            // Both set-ups wait for a cell; the one that may try again comes back.
            for (int id : {WID_MERCHANTSHOPMAKEWND, WID_MERCHANTSHOPMAKEWND2}) {
                dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(id))->SetShopOpen(1);
            }
            // Drops whatever was printed during the preparation, so that the later comparison sees
            // the lines of the result alone.
            TakeLines();
            g_gameState.AddMyVendingItem(Item(4, 501, 0, 1), false);
            Feed(mode, PacketBuilder(0xA81).U8(static_cast<BYTE>(c.kind)).U8(c.result).Build());
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND) != nullptr, c.vendingKept);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2) != nullptr, c.buyingKept);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND2) != nullptr, c.companionKept);
            int reopened = 0;
            for (int id : {WID_MERCHANTSHOPMAKEWND, WID_MERCHANTSHOPMAKEWND2}) {
                const auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(id));
                // A window that is gone is skipped, and one still waiting was left alone. Whatever
                // remains was reopened, and it must belong to the kind of the result and be
                // visible again.
                if (setup != nullptr && !setup->IsWaitingForCell()) {
                    ++reopened;
                    EXPECT_EQ(id, c.kind == 'd' ? WID_MERCHANTSHOPMAKEWND : WID_MERCHANTSHOPMAKEWND2);
                    EXPECT_NE(setup->GetShow(), 0);
                }
            }
            EXPECT_EQ(reopened, c.shopOpenCalls);
            EXPECT_EQ(g_gameState.GetMyVendingCount(), c.listCleared ? 0 : 1);
            EXPECT_EQ(TakeLines(), c.lines);
            for (int id : {WID_MERCHANTSHOPMAKEWND, WID_MERCHANTSHOPMAKEWND2, WID_MERCHANTMIRRORITEMWND2}) {
                g_windowMgr.DeleteWindow(id);
            }
        });
    }
}

// The notice identifies the item by index only, so its name has to come from the snapshot of the
// last request. Results 1, 2, 4, 5 and 8 need that name and print nothing for an unknown index, as
// the row with index 7 and result 1 shows. Results 6, 7 and 15 print a fixed text whatever the
// index.
TEST_F(VendingPackets, PurchaseFailuresNameTheItemOfTheLastRequest) {
    struct Case {
        std::int16_t index;
        BYTE result;
        std::vector<Line> lines;
    };
    // A leading '@' marks the place of the item name, which is known only once the item exists.
    // Results 1, 2 and 8 join name and reason through "%s: %s"; results 4 and 5 have their own
    // format with the amount 3.
    const Case cases[] = {
        {6, 1, {{"@: no zell", kPurchaseColour, 0}}},
        {6, 2, {{"@: too heavy", kPurchaseColour, 0}}},
        {6, 4, {{"@ only 3", kPurchaseColour, 0}}},
        {6, 5, {{"@ over 3", kPurchaseColour, 0}}},
        {6, 8, {{"@: closed", kPurchaseColour, 0}}},
        {6, 3, {}},
        {6, 9, {}},
        {7, 1, {}}, // not in the last request
        {7, 6, {{"m1695", kPurchaseColour, 0}}},
        {7, 7, {{"m1797", kRed, 0}}},
        {7, 15, {{"m3701", kRed, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " result " << int(c.result));
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_gameState.ClearVendingPurchaseList();
            g_gameState.AddVendingPurchaseItem(Item(6, 501, 0, 3));
            // The snapshot has to follow the adding of the item, because the sent list read on the
            // next line is filled from it.
            g_gameState.SnapshotVendingPurchase();
            const std::string name = g_gameState.GetVendingPurchaseSentItem(6).GetDisplayName();
            Feed(mode, PacketBuilder(0x135).I16(c.index).I16(3).U8(c.result).Build());
            // The rows are const, so the marker is replaced in a copy: "@ only 3" turns into the
            // display name followed by " only 3".
            std::vector<Line> expected = c.lines;
            for (Line& line : expected) {
                if (line.text[0] == '@') {
                    line.text = name + line.text.substr(1);
                }
            }
            EXPECT_EQ(TakeLines(), expected);
        });
    }
}

// Result 0 opens the store and keeps both lists. Results 1 and 3 close the set-up, empty the lists
// and request the closing of the game windows, differing only in whether a box or a red line
// reports it. Result 2 changes nothing.
TEST_F(VendingPackets, TheOlderOpenResultOpensTheStoreOrClosesTheSetUp) {
    struct Case {
        BYTE result;
        bool opened;
        bool closed;
        std::vector<std::string> boxes;
        std::vector<Line> lines;
        // The default lets most rows leave this out; only the second row sets it to false.
        bool setUpOpen = true; // whether the set-up window is open when the answer comes
    };
    const Case cases[] = {
        {0, true, false, {}, {}},
        // Without an open set-up window one is made to print the list, then deleted.
        {0, true, false, {}, {}, false},
        {1, false, true, {"cannot open"}, {}},
        {3, false, true, {}, {{"m3229", kRed, 0}}},
        {2, false, false, {}, {}},
    };
    for (const Case& c : cases) {
        // Adds 100 for the row without a set-up window, so the two rows with result 0 appear as 0
        // and 100 in a failure message.
        SCOPED_TRACE(int(c.result) + (c.setUpOpen ? 0 : 100));
        RunInGameMode([&](CGameMode& mode) {
            PreparePlayer(mode);
            g_windowMgr.MakeWindow(WID_CHATROOMMAKEWND); // answers the box
            BoxAnswer() = CMD_OK;
            if (c.setUpOpen) {
                g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND);
            }
            // One item in each list makes the counts below readable as kept (1) or emptied (0).
            g_gameState.AddMyShopItem(Item(5, 501, 0, 1));
            g_gameState.AddVendingItem(Item(9, 900, 0, 1));
            mode.m_clickBlocked = 0;
            Feed(mode, PacketBuilder(0xA28).U8(c.result).Build());
            EXPECT_EQ(mode.m_clickBlocked, c.opened ? 1 : 0);
            std::vector<Line> lines = TakeLines();
            // Taking the report also removes it from the remaining lines, which is why the opened
            // rows can expect no further lines at the end.
            const std::vector<Line> report = TakeReport(lines);
            ASSERT_EQ(report.empty(), !c.opened) << "the set-up prints its sale list";
            if (c.opened) {
                EXPECT_EQ(report.front().text, "======================  SALE LIST  ======================");
            }
            std::vector<WndMsg> store;
            // Only an opened store brings up the own-store window, with a refresh followed by
            // message 36. In the other rows the expected sequence stays empty.
            if (c.opened) {
                store = {{UIM_REFRESHITEMS, 0, 0, 0}, {36, 0, 0, 0}};
            }
            EXPECT_EQ(TakeMsgs(WID_MERCHANTITEMMYSHOPWND), store);
            // Opening and closing both end the set-up, so the window survives result 2 alone.
            EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND) == nullptr, c.opened || c.closed);
            EXPECT_EQ(g_gameState.GetMyShopCount(), c.closed ? 0 : 1);
            EXPECT_EQ(g_gameState.GetVendingCount(), c.closed ? 0 : 1);
            EXPECT_EQ(CountMode(MM_CLOSE_GAME_WINDOWS), c.closed ? 1 : 0);
            EXPECT_EQ(BoxTexts(), c.boxes);
            EXPECT_EQ(lines, c.lines);
            // Windows, lists, boxes and the prepared answer are all global, so each row has to
            // leave them empty for the next one.
            BoxAnswer() = 0;
            ClearBoxes();
            g_windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND);
            g_windowMgr.DeleteWindow(WID_MERCHANTITEMMYSHOPWND);
            g_windowMgr.DeleteWindow(WID_CHATROOMMAKEWND);
            g_gameState.ClearMyShopList();
            g_gameState.ClearVendingLists();
        });
    }
}

// An actor that keeps the title texts it is shown.
class TitleActor : public CGameActor {
public:
    int SendMsg(CGameObject*, std::int64_t message, std::int64_t a1, std::int64_t, std::int64_t,
                std::int64_t) override {
        // For the two title messages the first argument is a text pointer passed as an integer.
        // The text is copied into a string at once, so the record does not depend on how long the
        // sender keeps its buffer. Any other message is kept with an empty text, since its
        // argument need not be a pointer.
        if (message == AM_SHOW_SHOP_TITLE || message == AM_SHOW_BUYING_TITLE) {
            titles->push_back({message, reinterpret_cast<const char*>(static_cast<std::intptr_t>(a1))});
        } else {
            titles->push_back({message, ""});
        }
        return 0;
    }
    // Borrowed from the test and written without a null check, so it must be set before the actor
    // can receive its first message.
    std::vector<std::pair<std::int64_t, std::string>>* titles = nullptr;
};

// A title may fill all 80 bytes without a terminator, but a two-byte character cut off at the end
// is dropped whole: 79 letters plus a lone lead byte are shown as the 79 letters.
TEST_F(VendingPackets, StoreTitlesAreTakenToEightyBytesOnAWholeCharacter) {
    RunInGameMode([&](CGameMode& mode) {
        PreparePlayer(mode);
        std::vector<std::pair<std::int64_t, std::string>> titles;
        auto* owner = new TitleActor;
        owner->titles = &titles;
        // The notices address the owner by this id. It stands in the world's lists before the
        // first notice is fed, so that it can be found.
        owner->m_id = 3000;
        mode.GetWorld()->objects.push_back(owner);
        mode.GetWorld()->actors.push_back(owner);

        const std::string whole(80, 'a');
        const std::string dangling = std::string(79, 'b') + "\xB0"; // a lead byte without its second byte
        Feed(mode, PacketBuilder(0x131).U32(3000).Bytes(whole).Build());
        Feed(mode, PacketBuilder(0x814).U32(3000).Bytes(dangling).Build());
        // No actor has the id 3001, so this title must leave no trace: four notices are fed, but
        // three records are expected.
        Feed(mode, PacketBuilder(0x131).U32(3001).Fixed("nobody", 80).Build());
        Feed(mode, PacketBuilder(0x132).U32(3000).Build());
        using Title = std::pair<std::int64_t, std::string>;
        EXPECT_EQ(titles, (std::vector<Title>{{AM_SHOW_SHOP_TITLE, whole},
                                              {AM_SHOW_BUYING_TITLE, std::string(79, 'b')},
                                              {AM_HIDE_SHOP_TITLE, ""}}));
    });
}

} // namespace
