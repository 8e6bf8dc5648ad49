// Player shops from the server's packets through the real dispatch and the real game mode:
// the own vending shop set up from the cart, opened and sold from, another player's shop
// bought from, another player's buying store sold to, the own buying store opened and
// bought for; the windows the handlers made are drawn at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "locale/msg_str.h"
#include "merchant_windows_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/items/ui_merchant_item_log_wnd.h"
#include "ui/windows/items/ui_merchant_item_my_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_purchase_wnd.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"

namespace {

using itemtest::Request;
using merchanttest::MerchantWindowTest;
using testsupport::PacketBuilder;
using namespace merchantwnd;

// Plays the server's side of four trades in one long test: a packet arrives, the dispatch hands it
// to the real handlers, and the windows they open are then worked as a player would. The stages
// share one game state and one window manager and build on each other, so their order matters; the
// own vending shop of the first stage must still be open when everything is drawn at the end.
// Observations are gathered in one struct and checked after Run, together with the requests the
// windows sent.
constexpr int kPotion = 501;
constexpr int kHerb = 507;
constexpr std::uint32_t kBuyer = 2000003;
constexpr std::uint32_t kVendor = 4242;
constexpr std::uint32_t kVendorShop = 77;
constexpr std::uint32_t kStoreOwner = 5151;
constexpr std::uint32_t kStore = 88;
constexpr std::uint32_t kSaleTime = 1797000000;

// The item fields of the store entries after their price, amount and index.
PacketBuilder& StoreItem(PacketBuilder& b, int itemId) {
    // The same block ends an entry in both vending lists, while the price, amount and index before
    // it come in different orders. The builder is returned so that a caller can append more
    // fields.
    return b.U8(0).U32(static_cast<std::uint32_t>(itemId)).U8(1).U8(0).U8(0).Zeros(16).Zeros(25);
}

// Here the index comes before the amount, the reverse of VendingList.
std::vector<BYTE> OwnVendingList(int index, int itemId, int amount, int price) {
    PacketBuilder b(0x136, true);
    b.U32(0).U32(static_cast<std::uint32_t>(price)).I16(static_cast<std::int16_t>(index));
    b.I16(static_cast<std::int16_t>(amount));
    StoreItem(b, itemId);
    return b.Build();
}

// The amount comes before the index. Swapped, three herbs under index 5 would be read as five
// under index 3. This entry also has six more bytes after the item block.
std::vector<BYTE> VendingList(int index, int itemId, int amount, int price) {
    PacketBuilder b(0x800, true);
    b.U32(kVendor).U32(kVendorShop).U32(static_cast<std::uint32_t>(price)).I16(static_cast<std::int16_t>(amount));
    b.I16(static_cast<std::int16_t>(index));
    StoreItem(b, itemId).U32(0).U16(0);
    return b.Build();
}

// One buying-store row: price, wanted amount, type, item.
PacketBuilder& BuyingRow(PacketBuilder& b, int itemId, int amount, int price) {
    return b.U32(static_cast<std::uint32_t>(price))
        .I16(static_cast<std::int16_t>(amount))
        .U8(0)
        .U32(static_cast<std::uint32_t>(itemId));
}

class MerchantShopsDispatchTest : public MerchantWindowTest {
protected:
    // A window that doesn't exist counts as not drawn. For one that does, the invalid mark must
    // have been cleared, so a call makes sense only after RenderWindows.
    static bool Drawn(int id) {
        const UIWindow* window = g_windowMgr.GetWindow(id);
        return window != nullptr && !window->IsInvalidated();
    }
};

TEST_F(MerchantShopsDispatchTest, AVendingShopAndABuyingStoreOpenAndTradeThroughTheDispatch) {
    // Each start value differs from the one expected below, so a body that stops early at an
    // assertion can't pass the later checks.
    struct Seen {
        bool setupGone = false;
        int ownRows = 0;
        std::size_t vendingLogRows = 0;
        bool vendingLogHidden = false;
        int ownLeft = 0;
        int selected = 0;
        bool browseDrawn = false;
        bool browseClosed = false;
        bool storeDrawn = false;
        bool storeClosed = false;
        int herbsLeft = 0;
        std::string storeLimit;
        std::size_t buyingLogRows = 0;
        bool drawn = false;
    } seen;
    const std::vector<Request> requests = Run([&](CGameMode& mode) {
        testsupport::DispatchHarness harness;
        // The harness's client folder comes with its own message table: ours goes there.
        std::vector<std::string> texts(1747);
        texts[227] = "Shop";
        texts[231] = "sold %s x %d";
        texts[1735] = "limit %s";
        texts[1746] = "sold %s x %d for %s";
        std::string table;
        for (const std::string& text : texts) {
            // A message's id is its position in the table, so the unused ones are written too, as
            // a bare "#" line. The table has 1747 entries because the highest id used is 1746.
            table += text + "#\r\n";
        }
        harness.Env().WriteData("msgStringTable.txt", table);
        // Must come after the file is written, since it replaces the table loaded before.
        LoadMsgStringTable();
        g_gameState.m_zell = 5000;

        // The own vending shop: the cart, the set-up invitation, two potions at 150.
        harness.Arrive(PacketBuilder(0x121).I16(1).I16(100).I32(50).I32(80000).Build());
        harness.Arrive(PacketBuilder(0x123, true).I16(2).U32(kPotion).U8(0).U8(1).I16(5).U16(0).Build());
        harness.Arrive(PacketBuilder(0x12D).I16(3).Build());
        // The cart's contents are queued ahead of the invitation, so the stock is known when the
        // set-up opens.
        harness.Dispatch();
        auto* setup = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND));
        ASSERT_NE(setup, nullptr) << "the invitation opens the set-up";
        Give(mode, setup, kFromVendingSource, g_gameState.GetCartMirrorItem(2), 2);
        // The price belongs to row 0, which exists only once the potions have been dropped in.
        setup->GetPriceEdit(0)->SetText("150");
        setup->GetTitleEdit()->SetText("potions");
        setup->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // OK only sends the request. The test answers it in the server's place with the list of
        // the opened shop and the result packet.
        harness.Arrive(OwnVendingList(2, kPotion, 2, 150));
        harness.Arrive(PacketBuilder(0xA28).U8(0).Build());
        harness.Dispatch();
        seen.setupGone = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND) == nullptr;
        ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND), nullptr) << "the opening shows the own shop";
        seen.ownRows = g_gameState.GetMyShopCount();
        // A buyer takes one.
        harness.Arrive(PacketBuilder(0x9E5).U16(2).U16(1).U32(kBuyer).U32(kSaleTime).U32(150).Build());
        harness.Dispatch();
        auto* vendingLog = dynamic_cast<UIMerchantItemLogWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMLOGWND));
        ASSERT_NE(vendingLog, nullptr);
        seen.vendingLogRows = vendingLog->GetRows().size();
        // One of the two potions is still for sale, so the shop stays open and its log must exist
        // without being shown.
        seen.vendingLogHidden = vendingLog->GetShow() == 0;
        seen.ownLeft = g_gameState.GetMyShopItem(2).count;

        // Another player's shop: three herbs at 40, two of them bought.
        harness.Arrive(VendingList(5, kHerb, 3, 40));
        harness.Dispatch();
        auto* selection = dynamic_cast<UIMerchantItemPurchaseWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND));
        ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND), nullptr);
        ASSERT_NE(selection, nullptr);
        Give(mode, selection, kFromVendingShop, g_gameState.GetVendingItemAt(0), 2);
        // Counted under the shop's index 5, although the herbs were fetched from position 0.
        seen.selected = g_gameState.GetVendingPurchaseItemCount(5);
        // The pair has to be drawn before OK is pressed, because OK closes both windows.
        g_windowMgr.RenderWindows();
        seen.browseDrawn = Drawn(WID_MERCHANTITEMSHOPWND) && Drawn(WID_MERCHANTITEMPURCHASEWND);
        selection->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        // Carries out deletions that are still waiting; without it a closed window could still be
        // found by the checks that follow.
        g_windowMgr.DeletePendingWindows();
        seen.browseClosed = g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND) == nullptr &&
                            g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND) == nullptr;

        // Another player's buying store wants four herbs at 30: three of ten are sold.
        g_gameState.AddInventoryItem(itemtest::Carried(7, kHerb, 0, 10), false);
        // One row, four herbs at 30, under a limit of 100000. The three sold come to 90, so
        // neither the wanted amount nor the limit stands in the way.
        PacketBuilder store(0x818, true);
        store.U32(kStoreOwner).U32(kStore).U32(100000);
        BuyingRow(store, kHerb, 4, 30);
        harness.Arrive(store.Build());
        harness.Dispatch();
        UIWindow* sellList = g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND2);
        ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND2), nullptr);
        ASSERT_NE(sellList, nullptr);
        ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND3), nullptr);
        Give(mode, sellList, kFromSellListSource, g_gameState.GetCartMirrorItem(7), 3);
        g_windowMgr.RenderWindows();
        seen.storeDrawn =
            Drawn(WID_MERCHANTITEMSHOPWND2) && Drawn(WID_MERCHANTITEMPURCHASEWND2) && Drawn(WID_MERCHANTMIRRORITEMWND3);
        sellList->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        g_windowMgr.DeletePendingWindows();
        seen.storeClosed = g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND2) == nullptr &&
                           g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND2) == nullptr;
        // The server confirms the sale of 3 herbs from inventory index 7, which leaves 10 - 3 = 7.
        harness.Arrive(PacketBuilder(0x81C).I16(7).I16(3).I32(30).Build());
        harness.Dispatch();
        seen.herbsLeft = g_gameState.GetInventoryItem(7).count;

        // The own buying store: potions wanted, opened with a limit, one bought.
        g_gameState.AddInventoryItem(itemtest::Carried(2, kPotion, 0, 1), false);
        g_gameState.m_buyingStoreItemIds = {kPotion};
        harness.Arrive(PacketBuilder(0x810).U8(2).Build());
        harness.Dispatch();
        auto* buying = dynamic_cast<UIMerchantShopMakeWnd*>(g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2));
        ASSERT_NE(buying, nullptr);
        // The mirror list is filled anew for each kind of trade: index 2 was the cart's potions in
        // the first stage and is the carried potion here.
        Give(mode, buying, kFromBuyingSource, g_gameState.GetCartMirrorItem(2), 1);
        buying->GetPriceEdit(0)->SetText("100");
        // Five are wanted though only one is carried; the carried piece only names the ware.
        buying->GetCountEdit(0)->SetText("5");
        // Gives the window a frame to take in the typed price and count before the title is set
        // and OK is pressed.
        buying->OnProcess();
        buying->GetTitleEdit()->SetText("wanted");
        buying->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        PacketBuilder own(0x813, true);
        // The store opens with a limit of 500, which is 5 potions at 100.
        own.U32(0).U32(500);
        BuyingRow(own, kPotion, 5, 100);
        harness.Arrive(own.Build());
        harness.Dispatch();
        ASSERT_NE(g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND2), nullptr);
        harness.Arrive(
            PacketBuilder(0x9E6).U32(kPotion).I16(2).U32(100).U32(300).U32(kBuyer).U32(kSaleTime + 60).Build());
        harness.Dispatch();
        auto* buyingLog = dynamic_cast<UIMerchantItemLogWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMLOGWND2));
        ASSERT_NE(buyingLog, nullptr);
        seen.buyingLogRows = buyingLog->GetRows().size();
        auto* ownStore = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND2));
        ASSERT_NE(ownStore, nullptr);
        // The sale packet carries the new limit of 300, and the text must follow it down from 500.
        // A missing text control gives an empty string, so the check fails instead of the test
        // crashing.
        seen.storeLimit = ownStore->GetZellLimitText() != nullptr ? ownStore->GetZellLimitText()->GetText() : "";

        // Neither own shop is sold out or filled, so both windows are still there to be drawn.
        g_windowMgr.RenderWindows();
        seen.drawn = Drawn(WID_MERCHANTITEMMYSHOPWND) && Drawn(WID_MERCHANTITEMMYSHOPWND2);
    });
    EXPECT_TRUE(seen.setupGone);
    EXPECT_EQ(seen.ownRows, 1);
    EXPECT_EQ(seen.vendingLogRows, 1u);
    EXPECT_TRUE(seen.vendingLogHidden) << "the log waits hidden until the shop closes";
    EXPECT_EQ(seen.ownLeft, 1);
    EXPECT_EQ(seen.selected, 2);
    EXPECT_TRUE(seen.browseDrawn);
    EXPECT_TRUE(seen.browseClosed) << "OK sends the selection and closes the pair";
    EXPECT_TRUE(seen.storeDrawn);
    EXPECT_TRUE(seen.storeClosed);
    EXPECT_EQ(seen.herbsLeft, 7);
    EXPECT_EQ(seen.storeLimit, "limit 300");
    EXPECT_EQ(seen.buyingLogRows, 1u);
    EXPECT_TRUE(seen.drawn);
    std::vector<Request> trades;
    // Opening and closing windows sends other requests as well. Only the four kinds of trade are
    // kept, in the order they were sent.
    std::copy_if(requests.begin(), requests.end(), std::back_inserter(trades), [](const Request& r) {
        return r.message == MM_OPEN_VENDING || r.message == MM_VENDING_BUY || r.message == MM_BUYING_STORE_SELL ||
               r.message == MM_OPEN_BUYING_STORE;
    });
    // Stops here if the number is wrong, because the lines below index the list.
    ASSERT_EQ(trades.size(), 4u) << testing::PrintToString(trades);
    EXPECT_EQ(trades[0].message, MM_OPEN_VENDING);
    // Compared whole: the owner and shop ids that came with the list packet must go back unchanged
    // with the purchase. The sale to the buying store is held to the same rule.
    EXPECT_EQ(trades[1], (Request{MM_VENDING_BUY, kVendor, kVendorShop}));
    EXPECT_EQ(trades[2], (Request{MM_BUYING_STORE_SELL, kStoreOwner, kStore}));
    EXPECT_EQ(trades[3].message, MM_OPEN_BUYING_STORE);
}

} // namespace
