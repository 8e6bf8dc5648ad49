/*
 * Drives the item lists behind the shop, vending, cart mirror, cash shop and trade screens through
 * the game state. Each test fills one or more lists with records built by Item, whose arguments
 * start with index, id and count, then checks counts, lookups and totals. A lookup that finds
 * nothing is expected to give a default SItemRecord. Where a list also informs a window,
 * RecordingWindows notes the messages in order, and Take hands them over and starts afresh.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "state/item_fixtures.h"
#include "state/recording_links.h"
#include "state/recording_windows.h"

namespace {

using statetest::Item;
using statetest::RecordingWindows;
using statetest::Told;

class ShopListsTest : public statetest::GameStateTest {
protected:
    RecordingWindows m_windows;
};

// An add is judged on the amount already listed plus the new one, and a refused add leaves the
// list as it was. With 5 owned and 3 listed, 3 more is refused whole rather than cut to 2, while 2
// more is taken.
TEST_F(ShopListsTest, TheSellListIsBoundedByTheInventory) {
    State().AddInventoryItem(Item(4, 909, 5), false);
    State().AddSellItem(Item(4, 909, 3));
    EXPECT_EQ(State().GetSellItemCount(4), 3);
    State().AddSellItem(Item(4, 909, 3));
    EXPECT_EQ(State().GetSellItemCount(4), 3) << "6 would exceed the 5 owned";
    State().AddSellItem(Item(4, 909, 2));
    EXPECT_EQ(State().GetSellItemCount(4), 5);
    State().AddSellItem(Item(5, 909, 1));
    EXPECT_EQ(State().GetSellCount(), 1) << "not in the inventory";
    // A negative amount must not lower the listed count; taking items off goes through
    // RemoveSellCount.
    State().AddSellItem(Item(4, 909, -2));
    EXPECT_EQ(State().GetSellItemCount(4), 5);

    // Empties the list directly so that the next add meets no existing entry; the limit has to
    // hold there as well as when stacking.
    State().m_sellList.clear();
    State().AddSellItem(Item(4, 909, 6));
    EXPECT_EQ(State().GetSellCount(), 0) << "a first amount above the owned one";
    State().AddSellItem(Item(4, 909, 5));
    State().RemoveSellCount(Item(4, 909, 4));
    EXPECT_EQ(State().GetSellItem(4).count, 1);
    State().RemoveSellCount(Item(4, 909, 1));
    // The count went 5, 1, 0, and an entry that reaches 0 is removed rather than kept empty.
    EXPECT_EQ(State().GetSellItemAt(0), SItemRecord());
}

// A count of -1 stands for no limit and must stay out of the arithmetic: adding 4 must not make it
// 3, and removing 2 must not make it -3.
TEST_F(ShopListsTest, AnUnlimitedOfferStaysUnlimited) {
    State().AddShopOfferByIndex(Item(1, 501, -1));
    State().AddShopOfferByIndex(Item(1, 501, 4));
    State().RemoveShopOfferCount(Item(1, 0, 2));
    EXPECT_EQ(State().GetShopOfferCount(), 1);
    EXPECT_EQ(State().GetShopOfferItemCount(1), -1);

    State().AddShopOfferByIndex(Item(2, 502, 3));
    State().RemoveShopOfferCount(Item(2, 0, 3));
    EXPECT_EQ(State().GetShopOfferCount(), 1) << "taken to 0, the entry goes";
    State().AddShopOfferByIndex(Item(6, 503, 0));
    State().AddShopOfferByIndex(Item(6, 503, -2));
    EXPECT_EQ(State().GetShopOfferCount(), 1) << "counts of 0, and below other than -1, are refused";
}

// The flag picks the source of the offer. With true it is a copy of the inventory item at the
// entry's index, and nothing is added if there is none; with false it is built from the entry
// alone, so count and refine stay 0. Both take the prices from the entry and store the id text
// without its leading zero.
TEST_F(ShopListsTest, ShopOffersAreMadeFromTheShopListEntry) {
    ShopOfferEntry entry;
    entry.index = 3;
    entry.price = 120;
    entry.secondPrice = 100;
    entry.type = 4;
    entry.identified = 1;
    entry.itemIdText = "01201";
    State().AddShopOfferItem(entry, true);
    EXPECT_EQ(State().GetShopOfferCount(), 0) << "the inventory has no entry 3";

    SItemRecord owned = Item(3, 1201, 2, 4);
    owned.refine = 7;
    State().AddInventoryItem(owned, false);
    State().AddShopOfferItem(entry, true);
    SItemRecord made = State().GetShopOfferItemAt(0);
    EXPECT_EQ(made.count, 2);
    EXPECT_EQ(made.refine, 7) << "the inventory item as it is";
    EXPECT_EQ(made.price, 120);
    EXPECT_EQ(made.salePrice, 100);
    EXPECT_EQ(made.itemIdText, "1201");

    State().AddShopOfferItem(entry, false);
    made = State().GetShopOfferItemAt(1);
    EXPECT_EQ(made.refine, 0);
    EXPECT_EQ(made.count, 0);
    EXPECT_EQ(made.itemIdText, "1201");
    EXPECT_EQ(State().GetShopOfferCount(), 2) << "offers are never stacked here";

    // Three offers now share id 1201. The lookup by id answers from the first of them, so the
    // 40000 given here does not show in the next check but one.
    State().AddShopOfferEntry(entry, 7, 40000);
    EXPECT_EQ(State().GetShopOfferItemAt(2).count, 7);
    EXPECT_EQ(State().GetShopOfferPriceById(Item(0, 1201, 0)), 0) << "the first entry of the id has no special price";
    State().ClearShopLists();
    // Counts cannot be negative, so a sum of 0 means that all three lists are empty.
    EXPECT_EQ(State().GetShopOfferCount() + State().GetPurchaseCount() + State().GetSellCount(), 0);
}

// The stacked record keeps the first price, giving 4 x 1000000000 = 4000000000, which is past the
// signed 32-bit limit of 2147483647. The vending total, 3 x 1000000000 + 2 x 2000000000 =
// 7000000000, is past the unsigned limit too.
TEST_F(ShopListsTest, TotalsAreNotCutTo16Or32Bits) {
    SItemRecord costly = Item(0, 7002, 3);
    costly.price = 1000000000;
    State().AddPurchaseItem(costly);
    State().AddPurchaseItem(Item(0, 7002, 1)); // stacks on the same id text
    EXPECT_EQ(State().GetPurchaseItemCount("7002"), 4);
    EXPECT_EQ(State().GetPurchaseTotal(), 4000000000LL);
    State().RemovePurchaseItem(Item(0, 7002, 1));
    EXPECT_EQ(State().GetPurchaseItemByText("7002").count, 3);

    State().AddVendingPurchaseItem(costly);
    SItemRecord more = Item(9, 7003, 2);
    more.price = 2000000000;
    State().AddVendingPurchaseItem(more);
    EXPECT_EQ(State().GetVendingPurchaseTotal(), 7000000000LL);
}

TEST_F(ShopListsTest, AVendingPurchaseIsKeptAsSent) {
    State().AddVendingItem(Item(1, 501, 10));
    State().AddVendingItem(Item(1, 501, 5));
    EXPECT_EQ(State().GetVendingItemAt(0).count, 15);
    State().AddVendingPurchaseItem(Item(1, 501, 2));
    State().AddVendingPurchaseItem(Item(2, 502, 1));
    // Has to come before the removal: the snapshot is a separate copy, and the next line takes
    // entry 1 out of the live list.
    State().SnapshotVendingPurchase();
    State().RemoveVendingPurchaseCount(Item(1, 501, 2));
    EXPECT_EQ(State().GetVendingPurchaseCount(), 1);
    EXPECT_EQ(State().GetVendingPurchaseSentItem(1).count, 2) << "the snapshot keeps what was sent";
    EXPECT_EQ(State().FindVendingPurchaseItemByText("502").index, 2);
    EXPECT_EQ(State().GetVendingPurchaseCountByText("501"), 0);
    EXPECT_EQ(State().GetVendingPurchaseItemCount(2), 1);
    EXPECT_EQ(State().GetVendingPurchaseItemAt(0).index, 2);
    State().ClearVendingLists();
    EXPECT_EQ(State().GetVendingCount() + State().GetVendingPurchaseCount(), 0);
}

// The flag belongs to the call, not to the entry: false reports to window 41 and true to window
// 174. With false, counts stack and are taken off one by one; with true, an existing entry gains
// nothing and is removed whole.
TEST_F(ShopListsTest, TheOwnVendingSetUpTellsItsWindowWhichRowWent) {
    EXPECT_TRUE(State().AddMyVendingItem(Item(1, 501, 1), false));
    EXPECT_TRUE(State().AddMyVendingItem(Item(2, 502, 1), true));
    EXPECT_TRUE(State().AddMyVendingItem(Item(3, 503, 2), false));
    EXPECT_FALSE(State().AddMyVendingItem(Item(3, 503, 1), false));
    // The entry already exists, so this call changes nothing and sends no message, which is why
    // five calls leave four lines.
    EXPECT_FALSE(State().AddMyVendingItem(Item(3, 503, 5), true));
    EXPECT_EQ(State().GetMyVendingItemCount(3), 3) << "the second kind adds nothing to an entry";
    EXPECT_EQ(m_windows.Take(), (Told{"window 41 23 0", "window 174 23 0", "window 41 23 0", "window 41 23 0"}));

    EXPECT_TRUE(State().RemoveMyVendingItem(Item(3, 503, 1), false));
    // Takes the last 2 of 3, so the entry goes and the message carries its row, 3; the partial
    // removal before it sent 0.
    EXPECT_TRUE(State().RemoveMyVendingItem(Item(3, 503, 2), false));
    EXPECT_EQ(m_windows.Take(), (Told{"window 41 23 0", "window 41 23 3"})) << "the third row went";
    // Entry 1 was added with false and goes entirely here although the amount is 0. The two calls
    // after it find no entry and return false, yet still send a message.
    EXPECT_TRUE(State().RemoveMyVendingItem(Item(1, 501, 0), true));
    EXPECT_FALSE(State().RemoveMyVendingItem(Item(7, 0, 1), true));
    EXPECT_FALSE(State().RemoveMyVendingItem(Item(7, 0, 1), false));
    EXPECT_EQ(m_windows.Take(), (Told{"window 174 23 0", "window 174 23 0", "window 41 23 0"}));
    EXPECT_EQ(State().GetMyVendingCount(), 1);
    EXPECT_EQ(State().GetMyVendingItemAt(0).index, 2);
}

TEST_F(ShopListsTest, TheCartMirrorTellsTheWindowOfItsKind) {
    State().AddCartItem(Item(1, 501, 4));
    State().AddCartItem(Item(2, 502, 1));
    State().CopyCartToMirror();
    EXPECT_EQ(State().GetCartMirrorCount(), 2);
    // Drops whatever was recorded while the lists were filled, so the next comparison sees only
    // the mirror's own messages.
    m_windows.Take();

    // Kind 1 on an existing entry sends nothing, so the four recorded lines belong to the calls
    // after this one: kind 2 to window 179, kind 0 to 42, a new entry of kind 1 to 175 and kind 7
    // to 42. The return value tells whether a new entry was made.
    EXPECT_FALSE(State().AddCartMirrorItem(Item(1, 501, 1), 1));
    EXPECT_EQ(State().GetCartMirrorItemCount(1), 4) << "kind 1 adds nothing to an entry";
    EXPECT_FALSE(State().AddCartMirrorItem(Item(1, 501, 1), 2));
    EXPECT_FALSE(State().AddCartMirrorItem(Item(1, 501, 1), 0));
    EXPECT_EQ(State().GetCartMirrorItemCount(1), 6);
    EXPECT_TRUE(State().AddCartMirrorItem(Item(3, 503, 1), 1));
    EXPECT_TRUE(State().AddCartMirrorItem(Item(4, 504, 1), 7));
    EXPECT_EQ(m_windows.Take(), (Told{"window 179 23 0", "window 42 23 0", "window 175 23 0", "window 42 23 0"}));

    EXPECT_TRUE(State().RemoveCartMirrorItem(Item(1, 501, 1), 1));
    EXPECT_EQ(State().GetCartMirrorItem(1), SItemRecord()) << "kind 1 takes the whole entry";
    EXPECT_TRUE(State().RemoveCartMirrorItem(Item(2, 502, 1), 2));
    EXPECT_EQ(State().GetCartMirrorItem(2), SItemRecord());
    EXPECT_FALSE(State().RemoveCartMirrorItem(Item(2, 502, 1), 2));
    EXPECT_EQ(m_windows.Take(), (Told{"window 175 23 0", "window 42 23 0", "window 179 23 0"}));
    EXPECT_EQ(State().GetCartMirrorItemAt(0).index, 3);
}

// The record passed in is also an output: the removal writes the id text of the matching shop item
// into it. One removal searches by index, the other by numeric id, so 1202 finds the item stored
// as "01202" and receives that padded text.
TEST_F(ShopListsTest, ASoldItemIsNamedAndTakenFromTheOpenShop) {
    State().AddMyShopItem(Item(5, 1201, 3));
    SItemRecord padded = Item(6, 0, 2);
    padded.itemIdText = "01202";
    State().AddMyShopItem(padded);
    SItemRecord sold = Item(5, 0, 1);
    State().RemoveMyShopItemCount(sold);
    EXPECT_EQ(sold.itemIdText, "1201");
    EXPECT_EQ(State().GetMyShopItem(5).count, 2);
    SItemRecord byId = Item(0, 1202, 2);
    State().RemoveMyShopItemById(byId);
    EXPECT_EQ(byId.itemIdText, "01202");
    EXPECT_EQ(State().FindMyShopItemById(1202), SItemRecord());
    EXPECT_EQ(State().GetMyShopCount(), 1);
    // With no match the text is left alone; "0" is what Item made from id 0.
    SItemRecord unknown = Item(9, 0, 1);
    State().RemoveMyShopItemCount(unknown);
    EXPECT_EQ(unknown.itemIdText, "0");
}

TEST_F(ShopListsTest, CashShopTabsOutsideZeroToEightAreEmpty) {
    State().m_cashShopTabLists[8].push_back(Item(1, 12000, 1));
    EXPECT_EQ(State().GetCashShopItem(8, 0).index, 1);
    EXPECT_EQ(State().GetCashShopItem(8, 1), SItemRecord());
    EXPECT_EQ(State().GetCashShopItem(9, 0), SItemRecord());
    EXPECT_EQ(State().GetCashShopItem(-1, 0), SItemRecord());
    EXPECT_EQ(State().GetCashShopTabCount(9), 0);
    EXPECT_EQ(State().GetCashShopTabCount(8), 1);
    // This call has no check of its own; it covers only that clearing a tab out of range returns.
    State().ClearCashShopTab(9);
    State().ClearCashShopTab(8);
    EXPECT_EQ(State().GetCashShopTabCount(8), 0);
    State().m_cashShopTabLists[0].push_back(Item(1, 12000, 1));
    State().ClearCashShopTabs();
    EXPECT_EQ(State().GetCashShopTabCount(0), 0);
}

TEST_F(ShopListsTest, TheOwnTradeSideHoldsTenItemsAndIsEmptiedWithoutTouchingTheInventory) {
    State().AddInventoryItem(Item(1, 501, 5), false);
    State().m_zell = 777;
    for (std::int32_t index = 1; index <= 10; ++index) {
        State().AddMyTradeItem(Item(index, 500 + index, 1));
    }
    // Index 1 is already on the table, so this stacks to 1 + 2 = 3 even though all ten slots are
    // taken.
    State().AddMyTradeItem(Item(1, 501, 2));
    State().AddMyTradeItem(Item(11, 511, 1)); // no free slot
    EXPECT_EQ(State().CountMyTradeItems(), 10);
    EXPECT_EQ(State().GetMyTradeSlot(0).count, 3);
    // Twelve adds give twelve messages: the window is told even for the item that found no free
    // slot.
    EXPECT_EQ(m_windows.Take(), Told(12, "window 31 23 0"));
    for (int slot : {10, -1, 15}) {
        EXPECT_EQ(State().GetMyTradeSlot(slot), SItemRecord()) << slot;
        EXPECT_EQ(State().GetPartnerTradeSlot(slot), SItemRecord()) << slot;
    }

    State().m_myTradeZell = 500;
    State().ClearMyTrade();
    EXPECT_EQ(State().CountMyTradeItems(), 0);
    EXPECT_EQ(State().m_myTradeZell, 0);
    EXPECT_EQ(State().GetInventoryItem(1).count, 5);
    EXPECT_EQ(State().m_zell, 777);

    // Filled at slot 3 with the slots before it empty, so the count has to look at every slot
    // rather than stop at the first gap.
    State().m_partnerTradeSlots[3] = Item(3, 503, 1);
    State().m_partnerTradeZell = 90;
    EXPECT_EQ(State().CountPartnerTradeItems(), 1);
    State().ClearPartnerTrade();
    EXPECT_EQ(State().CountPartnerTradeItems(), 0);
    EXPECT_EQ(State().m_partnerTradeZell, 0);
}

} // namespace
