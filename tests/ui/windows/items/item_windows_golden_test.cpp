// The inventory with a full tab and a stack count, the amount prompt, the NPC shop pair in
// buy mode, the limited-stock result list, the storage on a full tab and the cart, over
// pictures of our own, held against the images of the same names in tests/fixtures/ui/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "item_windows_fixture.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/window_picture.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"
#include "ui/windows/items/ui_merchant_item_wnd.h"
#include "ui/windows/items/ui_para_result_wnd.h"
#include "world/map_property_mgr.h"

namespace {

using itemtest::Carried;

// Fixture for the picture tests. It puts known messages, item descriptions and small generated
// bitmaps in place, so that the windows draw from content the test controls. A test then fills the
// game state, makes its window, redraws it in full and compares the pixels with a stored image.
class ItemWindowsGoldenTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{106, "Inventory"},
                      {166, "Purchase"},
                      {169, "Storage"},
                      {186, "Buy"},
                      {222, "Cart"},
                      {1465, "I"},
                      {1471, "E"},
                      {2050, "W"},
                      {2051, "F"},
                      {2530, "Bought"}});
        // The identified and unidentified names are given the same values, so the name and the
        // picture do not depend on an item's identified flag.
        ITEM_DESC potion;
        potion.identifiedDisplayName = std::string("Red Potion");
        potion.identifiedResourceName = std::string("red_potion");
        potion.unidentifiedResourceName = std::string("red_potion");
        potion.unidentifiedDisplayName = std::string("Red Potion");
        g_itemDescTable[501] = potion;
        const std::string ui = kUIFolder;
        // The darker one-pixel edge shows where a picture begins and ends, so a cell or button
        // drawn one pixel off changes the golden image.
        WriteBitmap(ui + "basic_interface\\itemwin_mid.bmp", 32, 32, Framed(32, 32, 0xFFD8D0C0u, 0xFFA09880u));
        // The pixel vector must hold width times height entries, here 20 * 8 = 160; a new size has
        // to be changed in both places.
        WriteBitmap(ui + "basic_interface\\itemwin_left.bmp", 20, 8, std::vector<DWORD>(20 * 8, 0xFF8890A8u));
        WriteBitmap(ui + "basic_interface\\itemwin_right.bmp", 4, 8, std::vector<DWORD>(4 * 8, 0xFF8890A8u));
        WriteBitmap(ui + "item\\red_potion.bmp", 24, 24, Framed(24, 24, 0xFFC03030u, 0xFF601818u));
        WriteBitmap(ui + "btn_ok.bmp", 42, 20, Framed(42, 20, 0xFF3050C0u, 0xFF102060u));
        WriteBitmap(ui + "btn_buy.bmp", 42, 20, Framed(42, 20, 0xFF30A050u, 0xFF106020u));
        WriteBitmap(ui + "btn_cancel.bmp", 42, 20, Framed(42, 20, 0xFFC05030u, 0xFF602010u));
        // The copy keeps the potion's resource names, so items 501 and 510 share one bitmap and
        // differ in their display names.
        ITEM_DESC herb = potion;
        herb.identifiedDisplayName = std::string("Blue Herb");
        herb.unidentifiedDisplayName = std::string("Blue Herb");
        g_itemDescTable[510] = herb;
    }
    // Builds an offer with its two prices apart, so a test can show a plain price (50 and 50) or a
    // reduced one (3000 and 2400). The entry carries the item id as text, hence the conversion.
    static ShopOfferEntry Offer(int itemId, int price, int salePrice) {
        ShopOfferEntry entry;
        entry.index = -1;
        entry.price = price;
        entry.secondPrice = salePrice;
        entry.identified = 1;
        entry.itemIdText = std::to_string(itemId);
        return entry;
    }
    // The footer icons of the storage and the cart.
    void WriteFooterIcons() {
        const std::string ui = kUIFolder;
        WriteBitmap(ui + "inventory\\icon_num.bmp", 10, 10, Framed(10, 10, 0xFFE0C060u, 0xFF806020u));
        WriteBitmap(ui + "inventory\\icon_weight.bmp", 12, 10, Framed(12, 10, 0xFF60A0E0u, 0xFF204080u));
    }
    // Invalidating first makes the update redraw the whole window, so the picture does not depend
    // on what was drawn before. Call it after the last message that changes the window.
    static void Snap(UIWindow& window) {
        window.InvalidateAll();
        window.UpdateSurface(1);
    }
    // The description table is global, so the entries written in SetUp would otherwise still be
    // there for later tests.
    void TearDown() override {
        ResetItemTextTables();
        ItemWindowTest::TearDown();
    }
    // A w x h picture of one colour with a one-pixel edge of another.
    static std::vector<DWORD> Framed(int w, int h, DWORD fill, DWORD edge) {
        // The whole picture starts in the fill colour and the loop below overwrites the border. A
        // 10 x 10 picture ends with 36 edge pixels and 64 fill pixels.
        std::vector<DWORD> pixels(static_cast<std::size_t>(w * h), fill);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                if (x == 0 || y == 0 || x == w - 1 || y == h - 1) {
                    // Rows are stored one after another from y = 0: with w = 24 the pixel (23, 1)
                    // is at 1 * 24 + 23 = 47, the last of the second row.
                    pixels[static_cast<std::size_t>(y * w + x)] = edge;
                }
            }
        }
        return pixels;
    }
};

TEST_F(ItemWindowsGoldenTest, TheInventoryWithAFullTabAndAStackCountLooksAsItDid) {
    // Indexes 1 to 21 get one entry apiece. The first has a count of 250 and the others their own
    // index, so one-, two- and three-digit counts are all in the picture.
    for (int i = 1; i <= 21; ++i) {
        g_gameState.AddInventoryItem(Carried(i, 501, 0, i == 1 ? 250 : i), false);
    }
    UIItemWnd* inventory = OpenInventory();
    ASSERT_NE(inventory, nullptr);
    // The window is resized before it is drawn, because the grid follows from its size: the 21
    // entries have to meet exactly 21 cells.
    inventory->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 280, 166, 0);
    // A wrong grid stops the test here with a clear reason, before it would show up as a mere
    // picture difference.
    ASSERT_EQ(inventory->GetRowCount() * inventory->GetColumnCount(), 21) << "the tab fills the grid";
    inventory->InvalidateAll();
    inventory->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*inventory),
                                           TESSARAN_FIXTURE_DIR "/ui/inventory_full_tab.png", {3, 60, false}));
}

TEST_F(ItemWindowsGoldenTest, TheAmountPromptLooksAsItDid) {
    // Declared outside the lambda so that the check at the end can tell whether the lambda got as
    // far as finding the prompt.
    UIItemDropCntWnd* prompt = nullptr;
    InGameMode([&](CGameMode& mode) {
        // The drag is begun before the prompt is shown, so a drag of 7 pieces of item 501 is
        // already in place when the window appears.
        mode.BeginItemDrag(6, Carried(8, 501, 0, 7), 7, -1);
        g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
        prompt = Prompt();
        ASSERT_NE(prompt, nullptr);
        prompt->InvalidateAll();
        prompt->UpdateSurface(1);
        EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*prompt),
                                               TESSARAN_FIXTURE_DIR "/ui/amount_prompt.png", {3, 40, false}));
    });
    // A failed ASSERT inside the lambda leaves just the lambda, and a lambda that did not run
    // reports nothing. The pointer is compared with null here and not followed, as the window may
    // be gone by now.
    EXPECT_NE(prompt, nullptr);
}

TEST_F(ItemWindowsGoldenTest, TheShopPairInBuyModeWithAFilledPurchaseListLooksAsItDid) {
    // One offer has equal prices and the other a lower second price, so the picture covers both
    // ways of showing a price.
    g_gameState.AddShopOfferItem(Offer(501, 50, 50), false);
    g_gameState.AddShopOfferItem(Offer(510, 3000, 2400), false);
    SItemRecord line;
    line.Clear();
    line.SetFromBrief(Offer(501, 50, 50));
    // The count is set after SetFromBrief because the offer brings none of its own. The line
    // stands for 12 pieces at 50, which is 600.
    line.count = 12;
    g_gameState.AddPurchaseItem(line);
    // The offers and the purchase line are already in the game state, so the refresh at the end of
    // each pass finds them. The mode is set before the refresh; 0 is the buy mode.
    for (int id : {WID_ITEMSHOPWND, WID_ITEMPURCHASEWND}) {
        UIWindow* window = g_windowMgr.MakeWindow(id);
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 0, 0, 0, 0);
        window->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    UIWindow* shop = g_windowMgr.GetWindow(WID_ITEMSHOPWND);
    UIWindow* purchase = g_windowMgr.GetWindow(WID_ITEMPURCHASEWND);
    shop->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 280, 152, 0);
    Snap(*shop);
    Snap(*purchase);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*shop),
                                           TESSARAN_FIXTURE_DIR "/ui/shop_buy_list.png", {3, 60, false}));
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*purchase),
                                           TESSARAN_FIXTURE_DIR "/ui/shop_purchase_list.png", {3, 60, false}));
}

TEST_F(ItemWindowsGoldenTest, TheLimitedStockResultLooksAsItDid) {
    auto* result = dynamic_cast<UIParaResultWnd*>(g_windowMgr.MakeWindow(WID_PARARESULTWND));
    ASSERT_NE(result, nullptr);
    // The three rows come to 12 * 30 + 700 * 2 + 12 * 5 = 1820. Item 501 comes twice with
    // different amounts, so the picture also pins how a repeated id is listed.
    result->AddResultItem(Offer(501, 12, 12), 30);
    result->AddResultItem(Offer(510, 700, 700), 2);
    result->AddResultItem(Offer(501, 12, 12), 5);
    // The first parameter is the window height: 152 is the 120 of a two-row window plus 32 for the
    // third row.
    result->SendMsg(nullptr, UIParaResultWnd::UIM_SETSHOPMODE, 152, 0, 0, 0);
    result->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    Snap(*result);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*result),
                                           TESSARAN_FIXTURE_DIR "/ui/limited_stock_result.png", {3, 60, false}));
}

TEST_F(ItemWindowsGoldenTest, TheStorageOnAFullTabWithItsFooterLooksAsItDid) {
    // The icons are written before the window is made, so they are in place whenever the window
    // loads them.
    WriteFooterIcons();
    // Odd indexes are item 501 and even ones item 510, with counts from 10 to 80, so neighbouring
    // cells differ in item and in number.
    for (int i = 1; i <= 8; ++i) {
        g_gameState.AddStorageItem(Carried(i, i % 2 == 0 ? 510 : 501, 0, 10 * i), false);
    }
    auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.MakeWindow(WID_ITEMSTOREWND));
    ASSERT_NE(storage, nullptr);
    storage->SetContentsReady();
    // The 8 sent here matches the eight items added above; it is told to the window separately and
    // is not taken from the list.
    storage->SendMsg(nullptr, UIItemStoreWnd::UIM_SETSTORECOUNT, 8, 600, 0, 0);
    ASSERT_EQ(storage->GetItemList().size(), 8u);
    Snap(*storage);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*storage),
                                           TESSARAN_FIXTURE_DIR "/ui/storage_full_tab.png", {3, 60, false}));
}

TEST_F(ItemWindowsGoldenTest, TheCartWithItsCountAndWeightLooksAsItDid) {
    WriteFooterIcons();
    CMapPropertyMgr::CreateInstance();
    CMapPropertyMgr::GetInstance()->SetProperty(g_gameState.m_curMapId, 40, 1);
    // Four entries at indexes 2 to 5 with counts 6, 9, 12 and 15.
    for (int i = 2; i <= 5; ++i) {
        g_gameState.AddCartItem(Carried(i, i % 2 == 0 ? 510 : 501, 0, i * 3));
    }
    // The totals are set by hand to agree with the four entries, and the count equals its maximum.
    // They are set before the window is made, because this test sends it no refresh afterwards.
    g_gameState.m_cartCount = 4;
    g_gameState.m_cartMaxCount = 4;
    g_gameState.m_cartWeight = 120;
    g_gameState.m_cartMaxWeight = 8000;
    auto* cart = dynamic_cast<UIMerchantItemWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMWND));
    ASSERT_NE(cart, nullptr);
    Snap(*cart);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*cart),
                                           TESSARAN_FIXTURE_DIR "/ui/cart_window.png", {3, 60, false}));
}

} // namespace
