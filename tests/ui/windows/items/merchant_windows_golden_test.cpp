// The vending set-up with three priced rows and another player's shop beside a selection,
// over pictures of our own, held against the images of the same names in tests/fixtures/ui/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "locale/ui_path.h"
#include "merchant_windows_fixture.h"
#include "support/window_picture.h"
#include "ui/windows/items/ui_merchant_item_purchase_wnd.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"

namespace {

using itemtest::Carried;
using namespace merchantwnd;

// Sets up the item names and flat-coloured bitmaps both windows draw from, so the pictures depend
// on values fixed here. SetUp must run the base class first, because the messages and bitmaps go
// into the environment it prepares.
class MerchantWindowsGoldenTest : public merchanttest::MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        LoadMessages({{224, "Vending"},
                      {227, "Shop"},
                      {228, "Buying"},
                      {282, "Items"},
                      {369, "Price"},
                      {2479, "Ask on large prices"},
                      {3222, "You get "},
                      {3223, "Prices include no commission"}});
        // Ids 501 to 503 get the same text for the identified and unidentified forms, so the
        // pictures do not depend on that flag of the carried records.
        const char* names[] = {"Red Potion", "Blue Herb", "Iron Ore"};
        for (int i = 0; i < 3; ++i) {
            ITEM_DESC item;
            item.identifiedDisplayName = std::string(names[i]);
            item.unidentifiedDisplayName = std::string(names[i]);
            item.identifiedResourceName = std::string("item") + std::to_string(i);
            item.unidentifiedResourceName = std::string("item") + std::to_string(i);
            g_itemDescTable[501 + i] = item;
        }
        const std::string ui = kUIFolder;
        const DWORD fills[] = {0xFFC03030u, 0xFF3050C0u, 0xFF808080u};
        for (int i = 0; i < 3; ++i) {
            // The file names repeat the resource names stored above, which ties item 501 to
            // item0.bmp and so on. Each icon has its own solid fill, so rows in the wrong order
            // would change the picture.
            WriteBitmap(ui + "item\\item" + std::to_string(i) + ".bmp", 24, 24, std::vector<DWORD>(24 * 24, fills[i]));
        }
        WriteBitmap(ui + "basic_interface\\itemwin_left.bmp", 20, 8, std::vector<DWORD>(20 * 8, 0xFF8890A8u));
        WriteBitmap(ui + "basic_interface\\itemwin_right.bmp", 4, 8, std::vector<DWORD>(4 * 8, 0xFF8890A8u));
        WriteBitmap(ui + "btn_ok.bmp", 42, 20, std::vector<DWORD>(42 * 20, 0xFF3050C0u));
        WriteBitmap(ui + "btn_buy.bmp", 42, 20, std::vector<DWORD>(42 * 20, 0xFF30A050u));
        WriteBitmap(ui + "btn_cancel.bmp", 42, 20, std::vector<DWORD>(42 * 20, 0xFFC05030u));
    }
    // The item table is global and outlives the fixture, so the three names are cleared before the
    // base teardown.
    void TearDown() override {
        ResetItemTextTables();
        MerchantWindowTest::TearDown();
    }
    // Marks everything dirty and redraws before taking the picture, so the comparison sees the
    // current state and not a surface left from an earlier draw.
    static bool Matches(UIWindow& window, const char* name) {
        window.InvalidateAll();
        window.UpdateSurface(1);
        return testsupport::MatchesGolden(testsupport::WindowPicture(window),
                                          std::string(TESSARAN_FIXTURE_DIR "/ui/") + name, {3, 80, false});
    }
};

TEST_F(MerchantWindowsGoldenTest, TheVendingSetUpWithThreePricedRowsLooksAsItDid) {
    Run([&](CGameMode& mode) {
        for (int i = 0; i < 3; ++i) {
            // Cart slots 2, 3 and 4 hold 10, 20 and 30 pieces, enough for the five that are moved
            // out of each below.
            g_gameState.AddCartItem(Carried(2 + i, 501 + i, 0, 10 * (i + 1)));
        }
        UIMerchantShopMakeWnd* setup = OpenSetup(UIMerchantShopMakeWnd::kVending, 5);
        const char* prices[] = {"500", "12,000", "20,000,000"};
        for (int i = 0; i < 3; ++i) {
            // Row i exists only after its item has been given, so the price edit is fetched after
            // the move. The order of the moves also decides which price lands beside which item.
            Give(mode, setup, kFromVendingSource, g_gameState.GetCartMirrorItem(2 + i), 5);
            setup->GetPriceEdit(i)->SetText(prices[i]);
        }
        setup->GetTitleEdit()->SetText("Potions");
        // Taking the focus away keeps focus-dependent drawing in the edits out of the picture.
        g_windowMgr.SetFocus(nullptr);
        EXPECT_TRUE(Matches(*setup, "vending_setup_three_rows.png"));
    });
}

TEST_F(MerchantWindowsGoldenTest, AnotherPlayersShopWithASelectionLooksAsItDid) {
    Run([&](CGameMode& mode) {
        g_gameState.m_zell = 100000;
        for (int i = 0; i < 3; ++i) {
            SItemRecord item = Carried(2 + i, 501 + i, 0, 5);
            // Both price fields get the same value, 100, 200 and 300 for the three items, so no
            // difference between them can show.
            item.price = item.salePrice = 100 * (i + 1);
            g_gameState.AddVendingItem(item);
        }
        auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND));
        // The refresh comes after the items have been added, so that the shop lists them.
        shop->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        auto* selection = dynamic_cast<UIMerchantItemPurchaseWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMPURCHASEWND));
        // The argument 1 is a place in the shop's list and not an item index, since the items
        // carry indexes 2 to 4. Two of the five pieces go to the selection.
        Give(mode, selection, kFromVendingShop, g_gameState.GetVendingItemAt(1), 2);
        // Both windows are compared after the move, so the shop's picture also covers what the
        // selection leaves in its list.
        EXPECT_TRUE(Matches(*shop, "vending_shop_other_player.png"));
        EXPECT_TRUE(Matches(*selection, "vending_shop_selection.png"));
    });
}

} // namespace
