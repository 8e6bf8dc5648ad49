// The stock sources, another player's shop with the selection, and the own open shop with
// its sale log, through the real framework, the real game mode and the store handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "merchant_windows_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "packets/services/effect_notice_services.h"
#include "packets/stores/store_packets.h"
#include "support/packet_builder.h"
#include "support/window_picture.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/items/ui_merchant_item_log_wnd.h"
#include "ui/windows/items/ui_merchant_item_my_shop_wnd.h"
#include "ui/windows/items/ui_merchant_item_purchase_wnd.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"
#include "ui/windows/items/ui_merchant_mirror_item_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;
using merchanttest::MerchantWindowTest;
using namespace merchantwnd;

// Drives the merchant windows inside a running game mode and checks what they do to the shared
// lists in g_gameState, to the chat, to the message boxes and to the requests sent. A test fills
// those lists inside the Run body, because Run empties them and deletes the shop windows before
// the body starts, and then makes the windows that work on them. Drags are played with Give, which
// takes an amount at once, or with DropOn, which goes through the drop itself. Results are mostly
// copied into locals in the body and compared after Run has left the game mode.
constexpr int kPotion = 501;
constexpr int kRing = 2601;

// The list is static and so outlives a single test; SetUp has to empty it. RecordSound captures
// nothing and reaches the list through this function.
std::vector<std::string>& Sounds() {
    static std::vector<std::string> sounds;
    return sounds;
}
void RecordSound(const char* name, float, float, float) { Sounds().emplace_back(name); }

// Adds fixed message texts, a recorder for notice sounds and a known state of the sale sound
// switch to the shared shop fixture.
class MerchantShopWindowsTest : public MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        // The expected strings in the tests are built from these texts, so a change here must be
        // made there too: 1706 with a stock of 3 gives "only 3 there", 1735 with 12000 gives
        // "limit 12,000".
        LoadMessages({{55, "not enough zell"},
                      {119, "one piece only"},
                      {227, "Shop"},
                      {231, "sold %s x %d"},
                      {311, "sold out"},
                      {1704, "at most %d"},
                      {1706, "only %d there"},
                      {1735, "limit %s"},
                      {1740, "over the limit"},
                      {2927, "%d:%02d:%02d:%02d"}});
        Sounds().clear();
        SetNoticeSoundObserver(RecordSound);
        g_storeSaleSound = 0;
    }
    void TearDown() override {
        // The observer goes first, so that nothing the base tear-down does can still reach the
        // recorder.
        SetNoticeSoundObserver(nullptr);
        g_storeSaleSound = 0;
        MerchantWindowTest::TearDown();
    }
    // A viewed shop entry as the list packets make it.
    static SItemRecord Offered(int index, int itemId, int type, int count, int price) {
        SItemRecord item = Carried(index, itemId, type, count);
        // Both price fields get the same value, so a test's sums hold whichever of the two a
        // window reads.
        item.price = item.salePrice = price;
        return item;
    }
    // Windows 43 and 44 as the vending list handler opens them.
    static UIMerchantItemPurchaseWnd* OpenVendingShop(std::initializer_list<SItemRecord> items) {
        // The entries must be in the list before the shop window is told to refresh. The returned
        // selection window is the one that drags are given to.
        for (const SItemRecord& item : items) {
            g_gameState.AddVendingItem(item);
        }
        g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND)->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        auto* selection = dynamic_cast<UIMerchantItemPurchaseWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMPURCHASEWND));
        selection->SendMsg(nullptr, UIM_SETSHOPOWNER, 4242, 77, 0, 0);
        return selection;
    }
};

// ---- stock sources ----

TEST_F(MerchantShopWindowsTest, ItemsGoBackToTheSourceOnlyWhereTheListStillHoldsThem) {
    struct Seen {
        int shopCount, sourceCount;
    };
    std::vector<Seen> seen;
    Run([&](CGameMode& mode) {
        // Ten pieces in the cart: 3 go to the set-up and 1 comes back, which leaves 2 in the shop
        // list and 10 - 3 + 1 = 8 in the source.
        g_gameState.AddCartItem(Carried(2, kPotion, 0, 10));
        OpenSetup(UIMerchantShopMakeWnd::kVending, 5);
        // The test makes only the set-up; its source window is expected to be there along with it.
        UIWindow* source = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND);
        Give(mode, g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND), kFromVendingSource, g_gameState.GetCartMirrorItem(2),
             3);
        Give(mode, source, kFromVendingSetup, g_gameState.GetMyVendingItem(2), 1);
        seen.push_back({g_gameState.GetMyVendingItemCount(2), g_gameState.GetCartMirrorItemCount(2)});
        // Empties the shop list behind the windows' back, as if the row had gone while it was
        // being dragged.
        g_gameState.ClearMyVendingList();
        // The row can no longer be fetched from the list, so the drag carries a record built by
        // hand with the same index and a count of 2. If the source trusted that record it would
        // rise from 8 to 10.
        Give(mode, source, kFromVendingSetup, Carried(2, kPotion, 0, 2), 2);
        seen.push_back({g_gameState.GetMyVendingItemCount(2), g_gameState.GetCartMirrorItemCount(2)});
    });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].shopCount, 2);
    EXPECT_EQ(seen[0].sourceCount, 8);
    EXPECT_EQ(seen[1].sourceCount, 8) << "a row the shop no longer holds moves nothing";
}

// For a buying store the source entry only names a ware and stays in the source while the ware is
// listed. Dropping the row on a source that still has the entry therefore doesn't remove the row,
// not even with its full count of 4.
TEST_F(MerchantShopWindowsTest, ABuyingRowStaysWhileTheSourceStillHasItsEntry) {
    int rows = -1;
    Run([&](CGameMode& mode) {
        g_gameState.AddInventoryItem(Carried(2, kPotion, 0, 4), false);
        g_gameState.m_buyingStoreItemIds = {kPotion};
        OpenSetup(UIMerchantShopMakeWnd::kBuyingStore, 3);
        UIWindow* source = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND2);
        // The row is put into the list directly and not dragged there, so the source still shows
        // its own entry for index 2.
        g_gameState.AddMyVendingItem(Carried(2, kPotion, 0, 4), true);
        Give(mode, source, kFromBuyingSetup, g_gameState.GetMyVendingItem(2), 4);
        rows = g_gameState.GetMyVendingCount();
    });
    EXPECT_EQ(rows, 1);
}

// Of 9 pieces 5 go to the sell list, leaving 4, and 3 return: 2 stay listed and the source is back
// at 7.
TEST_F(MerchantShopWindowsTest, ReturningPartOfASellListRowSplitsIt) {
    int sellList = 0;
    int source = 0;
    Run([&](CGameMode& mode) {
        g_gameState.AddInventoryItem(Carried(2, kPotion, 0, 9), false);
        g_gameState.m_buyingStoreItemIds = {kPotion};
        g_gameState.AddVendingItem(Offered(1, kPotion, 0, 10, 50));
        g_windowMgr.MakeWindow(WID_MERCHANTITEMPURCHASEWND2);
        UIWindow* mirror = g_windowMgr.MakeWindow(WID_MERCHANTMIRRORITEMWND3);
        Give(mode, g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND2), kFromSellListSource,
             g_gameState.GetCartMirrorItem(2), 5);
        // The row is fetched by its position, 0, but counted by index 2, the inventory index it
        // kept. The store's own entry for the same ware has index 1.
        Give(mode, mirror, kFromBuyingSellList, g_gameState.GetVendingPurchaseItemAt(0), 3);
        sellList = g_gameState.GetVendingPurchaseItemCount(2);
        source = g_gameState.GetCartMirrorItemCount(2);
    });
    EXPECT_EQ(sellList, 2);
    EXPECT_EQ(source, 7);
}

// The first two cases pair a set-up with its source and expect one listed row. In the third only
// the sell source is open, and the same click must leave the set-up list empty.
TEST_F(MerchantShopWindowsTest, AltWithTheRightButtonMovesASourceRowIntoTheSetUp) {
    struct Case {
        int setupWindow;
        int sourceWindow;
        int listed;
    };
    for (const Case& c : {Case{WID_MERCHANTSHOPMAKEWND, WID_MERCHANTMIRRORITEMWND, 1},
                          Case{WID_MERCHANTSHOPMAKEWND2, WID_MERCHANTMIRRORITEMWND2, 1}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.setupWindow);
        // Starts at -1, so a body that never gets to the count can't pass for the case that
        // expects 0.
        int listed = -1;
        Run([&](CGameMode&) {
            g_gameState.AddCartItem(Carried(2, kPotion, 0, 6));
            g_gameState.AddInventoryItem(Carried(2, kPotion, 0, 6), false);
            g_gameState.m_buyingStoreItemIds = {kPotion};
            UIWindow* source = nullptr;
            if (c.setupWindow != 0) {
                g_windowMgr.MakeWindow(c.setupWindow);
                source = g_windowMgr.GetWindow(c.sourceWindow);
            } else {
                g_gameState.AddVendingItem(Offered(1, kPotion, 0, 10, 50));
                source = g_windowMgr.MakeWindow(WID_MERCHANTMIRRORITEMWND3);
            }
            // Alt must be down before the click is delivered, and it is let go inside the body so
            // that the next case starts with no key held.
            HoldKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
            source->OnRBtnDown(50, 30);
            ReleaseKeys();
            listed = g_gameState.GetMyVendingCount();
        });
        EXPECT_EQ(listed, c.listed);
    }
}

// Both sides are 56 plus 32 for each cell, rounded down and kept within 6 to 8 columns and 2 to 5
// rows. A drag to 290 x 170 gives 7 columns (56 + 224 = 280) and 3 rows (56 + 96 = 152).
TEST_F(MerchantShopWindowsTest, ASourceResizeSnapsToItsSizes) {
    struct Case {
        int w, h, snappedW, snappedH, columns, rows;
    };
    Run([&](CGameMode&) {
        auto* source = dynamic_cast<UIMerchantMirrorItemWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTMIRRORITEMWND3));
        // The three drags act on the same window, so it goes to its largest size, then to its
        // smallest, then to one in between.
        for (const Case& c :
             {Case{500, 500, 312, 216, 8, 5}, Case{100, 100, 248, 120, 6, 2}, Case{290, 170, 280, 152, 7, 3}}) {
            source->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, c.w, c.h, 0);
            EXPECT_EQ(source->GetWidth(), c.snappedW) << c.w;
            EXPECT_EQ(source->GetHeight(), c.snappedH) << c.h;
            EXPECT_EQ(source->GetColumnCount(), c.columns);
            EXPECT_EQ(source->GetRowCount(), c.rows);
        }
    });
}

// ---- another player's shop ----

TEST_F(MerchantShopWindowsTest, TheSelectionTakesWhatTheShopHasAndThePlayerCanPay) {
    struct Seen {
        int held;
        std::vector<std::string> lines;
    };
    std::vector<Seen> seen;
    Run([&](CGameMode& mode) {
        // The fixture gives a million zell; the purse is cut to 1000 so that the last drop can
        // fail on the price.
        g_gameState.m_zell = 1000;
        // The entries have shop indexes 3, 4 and 5 but positions 0, 1 and 2. GetVendingItemAt
        // takes the position, GetVendingPurchaseItemCount the index.
        auto* selection = OpenVendingShop(
            {Offered(3, kPotion, 0, 3, 100), Offered(4, kRing, 4, 1, 10), Offered(5, kPotion + 1, 0, 50, 500)});
        // Drops whatever was said while the shop opened, so the first lines compared come from the
        // drags alone.
        TakeChatLines();
        Give(mode, selection, kFromVendingShop, g_gameState.GetVendingItemAt(0), 1);
        // Five are asked for with 1 already held and 3 in the shop. The request is cut to the 2
        // that remain and not refused, and the chat names the stock of 3.
        Give(mode, selection, kFromVendingShop, g_gameState.GetVendingItemAt(0), 5);
        seen.push_back({g_gameState.GetVendingPurchaseItemCount(3), ChatTexts()});
        // The ring is a single piece, so the drop itself has to settle it; no amount is given
        // afterwards.
        DropOn(mode, selection, kFromVendingShop, g_gameState.GetVendingItemAt(1), 1);
        DropOn(mode, selection, kFromVendingShop, g_gameState.GetVendingItemAt(1), 1);
        seen.push_back({g_gameState.GetVendingPurchaseItemCount(4), ChatTexts()});
        // Two at 500 equal the whole purse of 1000. With 300 for the potions and 10 for the ring
        // already selected the total is 1310, so none is taken.
        Give(mode, selection, kFromVendingShop, g_gameState.GetVendingItemAt(2), 2);
        seen.push_back({g_gameState.GetVendingPurchaseItemCount(5), ChatTexts()});
    });
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].held, 3) << "1 held and 2 more of the 3 there";
    EXPECT_EQ(seen[0].lines, std::vector<std::string>{"only 3 there"});
    EXPECT_EQ(seen[1].held, 1) << "a second single piece is refused";
    EXPECT_EQ(seen[1].lines, std::vector<std::string>{"one piece only"});
    EXPECT_EQ(seen[2].held, 0) << "300 + 1000 is beyond 1000 zell";
    EXPECT_EQ(seen[2].lines, std::vector<std::string>{"not enough zell"});
}

// Twelve potions at 100 come to 1200 against a store limit of 1000. The drag is allowed to build
// that list; the check comes with OK.
TEST_F(MerchantShopWindowsTest, SellingBeyondTheStoresLimitIsRefusedOnOk) {
    std::vector<int> sent;
    Run([&](CGameMode& mode) {
        g_gameState.AddInventoryItem(Carried(2, kPotion, 0, 20), false);
        g_gameState.m_buyingStoreItemIds = {kPotion};
        g_gameState.AddVendingItem(Offered(1, kPotion, 0, 20, 100));
        g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND2)->SendMsg(nullptr, UIM_SETZELLLIMIT, 1000, 0, 0, 0);
        UIWindow* sellList = g_windowMgr.MakeWindow(WID_MERCHANTITEMPURCHASEWND2);
        g_windowMgr.MakeWindow(WID_MERCHANTMIRRORITEMWND3);
        Give(mode, sellList, kFromSellListSource, g_gameState.GetCartMirrorItem(2), 12);
        // Clears what opening and dragging sent, so that only the messages caused by OK are looked
        // at.
        gamemodetest::ModeMessages().clear();
        sellList->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        for (const auto& m : gamemodetest::ModeMessages()) {
            // Neither the sale nor the closing of the windows may go out: after a refusal the
            // player still has the list to correct.
            if (m.message == MM_BUYING_STORE_SELL || m.message == MM_CLOSE_GAME_WINDOWS) {
                sent.push_back(m.message);
            }
        }
    });
    EXPECT_EQ(Boxes(), std::vector<std::string>{"over the limit"});
    EXPECT_TRUE(sent.empty());
}

// The window is 56 high outside its rows, so 2 entries give the least of 4 rows at 184, and 7
// entries give 7 rows at 280.
TEST_F(MerchantShopWindowsTest, TheShopGrowsWithItsListFromFourRows) {
    struct Case {
        int entries, rows;
    };
    for (const Case& c : {Case{2, 4}, Case{7, 7}}) {
        int rows = 0;
        int height = 0;
        Run([&](CGameMode&) {
            for (int i = 0; i < c.entries; ++i) {
                // Index and item id both change with i, so the entries can't be taken for one
                // stack.
                g_gameState.AddVendingItem(Offered(2 + i, kPotion + i, 0, 1, 10));
            }
            auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND));
            shop->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
            rows = shop->GetRowCount();
            height = shop->GetHeight();
        });
        EXPECT_EQ(rows, c.rows);
        // The frame outside the rows is what the window had beside its two rows at 120 high.
        EXPECT_EQ(height, c.rows * 32 + 120 - 2 * 32);
    }
}

// The rows of the viewed shop and of the selection stand on the body colour across the
// window, not on the see-through surface: an empty row right of the icons, and the first row.
TEST_F(MerchantShopWindowsTest, TheShopAndSelectionRowsStandOnAnOpaqueBody) {
    constexpr DWORD kSeeThrough = 0xFFFF00FF;
    for (const int window : {WID_MERCHANTITEMSHOPWND, WID_MERCHANTITEMSHOPWND2, WID_MERCHANTITEMPURCHASEWND,
                             WID_MERCHANTITEMPURCHASEWND2}) {
        testsupport::Picture picture;
        Run([&](CGameMode&) {
            g_gameState.AddVendingItem(Offered(2, kPotion, 0, 1, 10));
            UIWindow* shop = g_windowMgr.MakeWindow(window);
            shop->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
            // The window is marked for redrawing and drawn by hand here, because the picture is
            // read straight from it within the body.
            shop->InvalidateAll();
            shop->UpdateSurface(1);
            picture = testsupport::WindowPicture(*shop);
        });
        // The size is checked first because the samples below reach x 150 and y 17 + 3 * 32 + 16 =
        // 129; a smaller picture would be read outside its edges.
        ASSERT_GE(picture.width, 200) << window;
        ASSERT_GE(picture.height, 17 + 4 * 32) << window;
        for (const int x : {80, 150, picture.width - 40}) {
            EXPECT_NE(picture.At(x, 17 + 3 * 32 + 16), kSeeThrough) << window << ": empty row at x " << x;
            EXPECT_NE(picture.At(x, 17 + 2), kSeeThrough) << window << ": first row at x " << x;
        }
    }
}

TEST_F(MerchantShopWindowsTest, TheCountdownTurnsRedInItsLastMinuteAndStopsAtZero) {
    struct Case {
        DWORD elapsed;
        std::int64_t left;
        DWORD colour;
    };
    // The colour changes at exactly 60000 left: with 61000 it is still 0, with 60000 it is already
    // red.
    const Case cases[] = {{0, 90000, 0}, {29000, 61000, 0}, {30000, 60000, 0x0000FF}, {90000, 0, 0x0000FF}};
    const DWORD start = 0xFFFFF000; // the clock wraps during the countdown
    for (const Case& c : cases) {
        // The sum is a DWORD and wraps: 29000 after the start the clock reads 24904. CountdownLeft
        // must subtract unsigned to get 29000 back and leave 61000.
        const std::int64_t left = CountdownLeft(start, 90000, start + c.elapsed);
        EXPECT_EQ(left, c.left) << c.elapsed;
        EXPECT_EQ(CountdownColour(left), c.colour) << c.elapsed;
    }
    EXPECT_EQ(CountdownLeft(start, 0, start + 5), 0) << "no duration, no countdown";
    // 90061000 ms are 90061 seconds, that is 86400 + 3600 + 60 + 1: one day, one hour, one minute
    // and one second.
    EXPECT_EQ(CountdownText(90061000), "1:01:01:01");
}

TEST_F(MerchantShopWindowsTest, TheTitleNamesTheOwnerOnceTheNameIsKnown) {
    std::vector<std::string> titles;
    Run([&](CGameMode& mode) {
        auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMSHOPWND));
        shop->SendMsg(nullptr, UIM_SETSHOPOWNER, 4242, 0, 0, 0);
        titles.push_back(shop->TitleText());
        mode.GetNameCardHolder().SetName(4242, "Velmora");
        // Nothing is sent to the window after the name is set, so the title has to pick the name
        // up from the holder by itself.
        titles.push_back(shop->TitleText());
    });
    EXPECT_EQ(titles, (std::vector<std::string>{"Shop", "Shop - Velmora"}));
}

// ---- the own shop and the sale log ----

TEST_F(MerchantShopWindowsTest, SellingTheLastItemClosesTheShopAndShowsTheLogInItsPlace) {
    std::vector<Request> requests;
    bool shopGone = false;
    bool logShown = false;
    // The two start values differ, so the comparison of the positions fails if the body ends
    // before both are read.
    int logX = -1;
    int shopX = -2;
    std::size_t rows = 0;
    std::vector<std::pair<std::string, DWORD>> lines;
    requests = Run([&](CGameMode& mode) {
        g_storeSaleSound = 1;
        // Two pieces in stock and two sales of one each: the first sale leaves the shop open, the
        // second empties it.
        g_gameState.AddMyShopItem(Offered(5, kPotion, 0, 2, 100));
        UIWindow* shop = g_windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND);
        shop->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
        // Moved away from where it was made, so that the log can match its x only by taking over
        // the shop's place.
        shop->Move(33, 44);
        shopX = shop->GetX();
        TakeChatLines();
        // Two sales of one piece each arrive from the server.
        for (std::uint32_t time : {1700000000u, 1700000100u}) {
            std::vector<BYTE> sold = testsupport::PacketBuilder(0x9E5).U16(5).U16(1).U32(0).U32(time).U32(100).Build();
            // Puts the packet into the connection's receive buffer, from which DispatchPackets
            // reads it as if the server had sent it.
            GetConnection().Unreceive(static_cast<int>(sold.size()), sold.data());
            mode.DispatchPackets();
        }
        lines = ShopLines();
        shopGone = g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND) == nullptr;
        auto* log = dynamic_cast<UIMerchantItemLogWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMLOGWND));
        // A failed assertion leaves only this lambda. The checks after Run still happen and fail
        // on the start values.
        ASSERT_NE(log, nullptr);
        logShown = log->GetShow() != 0;
        logX = log->GetX();
        rows = log->GetRows().size();
    });
    EXPECT_TRUE(shopGone);
    EXPECT_TRUE(logShown);
    EXPECT_EQ(logX, shopX);
    EXPECT_EQ(rows, 2u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), (std::pair<std::string, DWORD>{"sold out", 0x00FF00}));
    int closes = 0;
    for (const Request& r : requests) {
        // Two sales arrive but only one close request may go out, with the sale that empties the
        // shop.
        closes += r.message == MM_CLOSE_VENDING ? 1 : 0;
    }
    EXPECT_EQ(closes, 1);
    // One sound for each sale and none for the closing itself.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"effect\\ef_steal.wav", "effect\\ef_steal.wav"}));
}

TEST_F(MerchantShopWindowsTest, AServerListedShopClosesWithoutRequestOrLog) {
    std::vector<Request> requests;
    bool boxHidden = false;
    requests = Run([&](CGameMode&) {
        // Switched on before the window is made, so the 0 expected at the end can only come from
        // the shop starting without the sound.
        g_storeSaleSound = 1;
        auto* shop = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND));
        shop->AddCloseShopButton();
        // Read before the close command, while the window is certain to exist.
        boxHidden = shop->GetCheckBox()->IsHidden();
        shop->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    });
    EXPECT_TRUE(boxHidden);
    EXPECT_EQ(g_storeSaleSound, 0) << "a listed shop starts without the sale sound";
    for (const Request& r : requests) {
        EXPECT_NE(r.message, MM_CLOSE_VENDING);
    }
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTITEMLOGWND), nullptr);
}

TEST_F(MerchantShopWindowsTest, TheLogTakesHeightsFrom120To312AndCutsLongNames) {
    struct Case {
        int requested, height;
    };
    Run([&](CGameMode&) {
        UIWindow* log = g_windowMgr.MakeWindow(WID_MERCHANTITEMLOGWND2);
        // Heights are 56 plus 32 for each row, rounded down, then kept from 120 to 312: 200 holds
        // 4 rows and becomes 184, while 336 doesn't reach a further row and stays at 312.
        for (const Case& c : {Case{400, 312}, Case{100, 120}, Case{200, 184}, Case{336, 312}}) {
            log->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 450, c.requested, 0);
            EXPECT_EQ(log->GetHeight(), c.height) << c.requested;
        }
    });
    EXPECT_EQ(UIMerchantItemLogWnd::ShownName(std::string(30, 'a')), std::string(25, 'a'));
    // A double-byte character across the 25th byte is left out whole.
    EXPECT_EQ(UIMerchantItemLogWnd::ShownName(std::string(24, 'a') + "\xB0\xA1"), std::string(24, 'a'));
}

TEST_F(MerchantShopWindowsTest, ABuyingStoreShowsItsRemainingLimit) {
    std::string text;
    Run([&](CGameMode&) {
        auto* shop = dynamic_cast<UIMerchantItemMyShopWnd*>(g_windowMgr.MakeWindow(WID_MERCHANTITEMMYSHOPWND2));
        // The limit is sent as a plain number; the window adds the thousands separator before it
        // fills the message text.
        shop->SendMsg(nullptr, UIM_SETZELLLIMIT, 12000, 0, 0, 0);
        text = shop->GetZellLimitText()->GetText();
    });
    EXPECT_EQ(text, "limit 12,000");
}

} // namespace
