// The NPC shop pair through the real framework: the item list in buy, sell and cash-shop
// mode (sizes, pick-ups, drops through the manager, the whole-stack double click, texts),
// the purchase list (the 30,000 cap, single pieces, 64-bit totals, Buy and Cancel), the
// sell lists (the prompt, stacking, refused amounts, the exchange) and their snapshots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "item_windows_fixture.h"
#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/fake_mode.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_purchase_wnd.h"
#include "ui/windows/items/ui_item_sell_wnd.h"
#include "ui/windows/items/ui_item_shop_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;

// The shop lists identify a bought item by the text of its id, so the tests look purchases up with
// std::to_string of these constants. Sell rows are found by their inventory index instead.
constexpr int kPotion = 501;
constexpr int kSword = 1101;

// Runs each test on the shared game state and window manager. The helpers fill the offer, open the
// shop and list windows as a pair and drop items through the manager, so a test reads its results
// from g_gameState, the held item and the requests the mode received.
class ShopWindowsTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // Expected chat lines, boxes and balloon texts below are built from these entries. Message
        // 1704 keeps its %d so that a test can see the number filled in, as in "at most 30000".
        LoadMessages({{55, "not enough zell"},
                      {119, "one piece only"},
                      {588, "ea"},
                      {1216, "replaced"},
                      {1254, "not enough cash"},
                      {1704, "at most %d"},
                      {1307, "Cash"}});
        // The accessor returns a reference to a setting that outlives the windows, and some tests
        // set it to 1 or tick the box. It is cleared before and after each test, so a left-over 1
        // cannot suppress the amount prompt in the next one.
        shopwnd::WholeStackFlag() = 0;
        g_clientInfo.ServiceType = 0;
    }
    void TearDown() override {
        shopwnd::WholeStackFlag() = 0;
        g_clientInfo.ServiceType = 0;
        ItemWindowTest::TearDown();
    }

    static void OfferToBuy(int itemId, int type, int price, int salePrice) {
        ShopOfferEntry entry;
        // A bought item has no place in the inventory yet, so its index is -1. Items offered for
        // sale carry their real index.
        entry.index = -1;
        entry.price = price;
        entry.secondPrice = salePrice;
        entry.type = type;
        entry.identified = 1;
        entry.itemIdText = std::to_string(itemId);
        g_gameState.AddShopOfferItem(entry, false);
    }
    static void OfferToSell(int index, int itemId, int type, int count, int price) {
        // The offer entry filled in below has no count, only the inventory index. The carried
        // stack goes in first; with 7 carried pieces the tests then find 7 pieces offered.
        g_gameState.AddInventoryItem(Carried(index, itemId, type, count), false);
        ShopOfferEntry entry;
        entry.index = index;
        entry.price = price;
        entry.secondPrice = price;
        entry.type = type;
        entry.identified = 1;
        entry.itemIdText = std::to_string(itemId);
        g_gameState.AddShopOfferItem(entry, true);
    }
    // The pair as the shop packets open it.
    static UIItemShopWnd* OpenShop(int sellMode, int cashShop) {
        auto* shop = dynamic_cast<UIItemShopWnd*>(g_windowMgr.MakeWindow(WID_ITEMSHOPWND));
        // The mode is set before the refresh, so the list is filled under the mode it will show.
        shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, sellMode, cashShop, 0, 0);
        shop->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        UIWindow* list = g_windowMgr.MakeWindow(sellMode != 0 ? WID_ITEMSELLWND : WID_ITEMPURCHASEWND);
        if (sellMode == 0) {
            // The purchase list takes the cash-shop flag as its first parameter, while the shop
            // list takes it second, after the sell mode. The sell list is sent no mode at all.
            list->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, cashShop, 0, 0, 0);
        }
        list->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        return shop;
    }
    static UIItemPurchaseWnd* Purchase() {
        return dynamic_cast<UIItemPurchaseWnd*>(g_windowMgr.GetWindow(WID_ITEMPURCHASEWND));
    }
    static UIItemSellWnd* Sell(int id = WID_ITEMSELLWND) {
        return dynamic_cast<UIItemSellWnd*>(g_windowMgr.GetWindow(id));
    }
    // Drops the held item on the window's first row.
    static bool DropOnFirstRow(UIWindow* window, CGameMode& mode) {
        // DropAt takes screen coordinates, hence the window position is added; the direct
        // OnLBtnDown calls further down use window coordinates. The mode's own drag record is
        // passed, so an accepted drop shows up afterwards as a cleared m_drag.source.
        return g_windowMgr.DropAt(window->GetX() + 120, window->GetY() + 30, &mode.m_drag);
    }
    // The amount prompt's OK with the typed amount.
    static void Answer(const char* amount) {
        UIItemDropCntWnd* prompt = Prompt();
        // A fatal assertion leaves only this helper, not the calling test, which goes on with its
        // own checks after the failure is recorded.
        ASSERT_NE(prompt, nullptr);
        prompt->GetAmountEdit()->SetText(amount);
        prompt->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    }
    static int PromptPurpose() {
        UIItemDropCntWnd* prompt = Prompt();
        // The prompt window can exist while hidden, so it counts as asking only when it is shown.
        // The result -1 stands for no question, which the tables below use as an expected value.
        return prompt != nullptr && prompt->GetShow() != 0 ? prompt->GetPurpose() : -1;
    }
    // The shop's own chat lines (the fixture's texts) since the last call.
    std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        for (const auto& line : TakeChatLines()) {
            // rfind with position 0 can match only at the start of the line, so this drops lines
            // that begin with "Settings" and keeps those that merely contain the word.
            if (line.first.rfind("Settings", 0) != 0) {
                texts.push_back(line.first);
            }
        }
        return texts;
    }
    // The shop's requests among what the game mode was sent.
    static std::vector<Request> ShopRequests(const std::vector<Request>& requests) {
        // The relative order is kept, so comparing the whole vector also checks that a buy request
        // comes before the request to close the windows.
        std::vector<Request> shop;
        for (const Request& r : requests) {
            if (r.message == MM_BUY_ITEMS || r.message == MM_SELL_ITEMS || r.message == MM_CLOSE_GAME_WINDOWS ||
                r.message == MM_CASH_BUY_ONE || r.message == MM_SPECIAL_SELL || r.message == MM_SPECIAL_SELL_NONE) {
                shop.push_back(r);
            }
        }
        return shop;
    }
};

// ---- the shop item list ----

TEST_F(ShopWindowsTest, ResizeRequestsSnapToTheShopSizes) {
    // Expected sizes lie on a 32-pixel grid starting at 248 x 120, and rounding goes down: a width
    // of 300 gives 280, although 312 is nearer. A request below the smallest size, such as 240 x
    // 100, is raised to it.
    struct Case {
        int w, h, snappedW, snappedH;
    };
    OpenShop(0, 0);
    UIWindow* shop = g_windowMgr.GetWindow(WID_ITEMSHOPWND);
    UIWindow* purchase = Purchase();
    for (const Case& c : {Case{240, 100, 248, 120}, Case{300, 340, 280, 312}, Case{330, 200, 312, 184}}) {
        // The two windows answer to different grip modes, 7 for the shop list and 3 for the
        // purchase list, yet must snap to the same sizes.
        shop->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, c.w, c.h, 0);
        purchase->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, c.w, c.h, 0);
        for (UIWindow* window : {shop, purchase}) {
            EXPECT_EQ(window->GetWidth(), c.snappedW) << c.w << " x " << c.h;
            EXPECT_EQ(window->GetHeight(), c.snappedH) << c.w << " x " << c.h;
        }
    }
    // Another grip mode does nothing.
    shop->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 240, 100, 0);
    // The last case left the width at 312. Had the 240 request been obeyed, the width would now be
    // 248.
    EXPECT_EQ(shop->GetWidth(), 312);
}

TEST_F(ShopWindowsTest, CashShopModeGivesTheBalanceStripAndBuyModeHidesTheCheckBox) {
    UIItemShopWnd* shop = OpenShop(0, 0);
    shop->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 280, 312, 0);
    // Of the 312 pixels, 29 and 17 are not available to rows: 266 / 32 gives 8 whole rows. With
    // the 20-pixel balance strip 246 pixels remain, which is 7 rows.
    EXPECT_EQ(shop->GetRowCount(), (312 - 29 - 17) / 32);
    EXPECT_TRUE(shop->GetWholeStackBox()->IsHidden());
    shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 0, 1, 0, 0);
    EXPECT_EQ(shop->GetBalanceHeight(), 20);
    EXPECT_EQ(shop->GetRowCount(), (312 - 29 - 20 - 17) / 32);
    // Going from the cash shop straight to sell mode has to undo the strip as well as bring the
    // check box back; both are checked because one message changes both.
    shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 1, 0, 0, 0);
    EXPECT_FALSE(shop->GetWholeStackBox()->IsHidden());
    EXPECT_EQ(shop->GetBalanceHeight(), 0);
}

TEST_F(ShopWindowsTest, APickUpCarriesOneInBuyModeAndTheStackInSellMode) {
    struct Result {
        int source, count;
        bool infoShown;
    };
    std::vector<Result> results;
    InGameMode([&](CGameMode& mode) {
        OfferToBuy(kPotion, 0, 50, 50);
        UIItemShopWnd* shop = OpenShop(0, 0);
        for (int x : {50, 120}) { // on the icon, then beside it
            // The item window is removed before each click, so finding it afterwards can only be
            // the work of that click. ProcessInput lets the manager carry out the deletion first.
            g_windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
            g_windowMgr.ProcessInput();
            shop->OnLBtnDown(x, 30);
            results.push_back(
                {mode.m_drag.source, mode.m_drag.count, g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND) != nullptr});
        }
        // The same shop window is reused for the sell half. Its lists are emptied, then the mode
        // is switched and a refresh loads the new offer; without the refresh the click would meet
        // the old rows.
        g_gameState.ClearShopLists();
        OfferToSell(7, kPotion, 0, 7, 20);
        shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 1, 0, 0, 0);
        shop->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        shop->OnLBtnDown(50, 30);
        // The item window is not examined in sell mode; false only fills the field.
        results.push_back({mode.m_drag.source, mode.m_drag.count, false});
    });
    // The results are read by position below, so a missing entry must stop the test here.
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].source, 3);
    EXPECT_EQ(results[0].count, 1);
    EXPECT_FALSE(results[0].infoShown) << "a click on the icon only picks up";
    EXPECT_EQ(results[1].count, 1);
    EXPECT_TRUE(results[1].infoShown) << "a click beside the icon also shows the item";
    EXPECT_EQ(results[2].count, 7) << "sell mode carries the whole entry";
}

TEST_F(ShopWindowsTest, DropsOnTheShopListFollowTheKindAndTheMode) {
    // The kind says where the held item came from: 3 is the shop list, 4 the purchase list and 5
    // the sell list. A heldAfter of 0 means nothing is held any more, and the Left fields are the
    // counts remaining in the two lists.
    struct Case {
        int sellMode, kind, count, wholeStack;
        int heldAfter, purpose, purchaseLeft, sellLeft, offered;
    };
    // Offered: the count the offer entry of index 7 holds afterwards.
    const Case cases[] = {
        {0, 4, 1, 0, 0, -1, 4, 5, 3}, // one piece back from the purchase list at once
        {0, 4, 5, 0, 4, 3, 5, 5, 3},  // the prompt asks how many
        {0, 5, 1, 0, 5, -1, 5, 5, 3}, // a sell-list item in buy mode stays held
        {1, 5, 1, 0, 0, -1, 5, 4, 4}, // one piece back to the offer
        {1, 5, 5, 0, 5, 4, 5, 5, 3},  // the prompt
        {1, 5, 5, 1, 0, -1, 5, 0, 8}, // the whole stack without asking
        {1, 4, 1, 0, 4, -1, 5, 5, 3}, // a purchase item in sell mode stays held
        {0, 1, 1, 0, 0, -1, 5, 5, 3}, // any other kind is cancelled
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.sellMode << " kind " << c.kind << " count " << c.count);
        Case seen = c;
        InGameMode([&](CGameMode& mode) {
            g_gameState.ClearShopLists();
            g_gameState.ClearInventory();
            // The stack of 8 is split into 3 offered and 5 in the sell list. Drops must conserve
            // that sum: returning one piece gives 4 and 4, returning the whole stack gives 8 and
            // 0.
            OfferToSell(7, kPotion, 0, 8, 20);
            g_gameState.RemoveShopOfferCount(Carried(7, kPotion, 0, 5));
            g_gameState.AddSellItem(Carried(7, kPotion, 0, 5));
            SItemRecord bought = Carried(-1, kSword, 0, 5);
            bought.price = bought.salePrice = 10;
            g_gameState.AddPurchaseItem(bought);
            shopwnd::WholeStackFlag() = c.wholeStack;
            UIItemShopWnd* shop = OpenShop(c.sellMode, 0);
            // Only kind 4 uses the bought sword. The other kinds hold the potion from the sell
            // list, including kind 1, where the item itself does not matter because the drop is
            // cancelled.
            const SItemRecord held = c.kind == 4 ? bought : g_gameState.GetSellItem(7);
            mode.BeginItemDrag(c.kind, held, c.count, -1);
            // The window reports the drop as handled in each case, even when the item stays held.
            // A refusal is therefore visible only in the drag source and the unchanged counts.
            EXPECT_TRUE(DropOnFirstRow(shop, mode));
            seen.heldAfter = mode.m_drag.source;
            seen.purpose = PromptPurpose();
            seen.purchaseLeft = g_gameState.GetPurchaseItemCount(std::to_string(kSword));
            seen.sellLeft = g_gameState.GetSellItemCount(7);
            seen.offered = g_gameState.GetShopOfferItemCount(7);
            // The prompt is hidden and the windows are deleted before the next case, because
            // PromptPurpose would otherwise report a question left over from this one.
            g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 0);
            g_windowMgr.DeleteWindow(WID_ITEMSHOPWND);
            g_windowMgr.DeleteWindow(WID_ITEMPURCHASEWND);
            g_windowMgr.DeleteWindow(WID_ITEMSELLWND);
            g_windowMgr.ProcessInput();
        });
        EXPECT_EQ(seen.heldAfter, c.heldAfter);
        EXPECT_EQ(seen.purpose, c.purpose);
        EXPECT_EQ(seen.purchaseLeft, c.purchaseLeft);
        EXPECT_EQ(seen.sellLeft, c.sellLeft);
        EXPECT_EQ(seen.offered, c.offered);
    }
}

TEST_F(ShopWindowsTest, WithTheWholeStackFlagADoubleClickMovesASellRowAtOnce) {
    int sold = -1;
    int soldInBuyMode = -1;
    InGameMode([&](CGameMode&) {
        OfferToSell(7, kPotion, 0, 7, 20);
        UIItemShopWnd* shop = OpenShop(1, 0);
        // The flag is set here through the check box command rather than directly, so the path
        // from the box to the double click is covered too.
        shop->SendMsg(nullptr, UIM_COMMAND, CMD_CHECKBOX, 1, 0, 0);
        shop->OnLBtnDblClk(50, 30);
        sold = g_gameState.GetSellItemCount(7);
        EXPECT_EQ(g_gameState.GetShopOfferItemCount(7), 0);
        g_gameState.ClearShopLists();
        OfferToSell(8, kPotion, 0, 3, 20);
        // The flag is still set and a stack is still on offer; only the mode changes. That the
        // sell list stays empty afterwards shows that the double click moves rows in sell mode
        // alone.
        shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 0, 0, 0, 0);
        shop->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        shop->OnLBtnDblClk(50, 30);
        soldInBuyMode = g_gameState.GetSellItemCount(8);
    });
    EXPECT_EQ(sold, 7);
    EXPECT_EQ(soldInBuyMode, 0);
}

TEST_F(ShopWindowsTest, ADoubleClickMoveIsWrittenIntoTheReplayBeingRecorded) {
    // The game mode's start makes the replay manager, which installs its own link: made first.
    GetReplayMgr();
    std::vector<std::string> records;
    ReplayUILink link;
    link.state = [] { return kReplayStateRecording; };
    link.writeRecord = [&records](int length, const BYTE* bytes, int stamp, int) {
        EXPECT_EQ(stamp, kReplayStampCounted);
        // A record is binary and contains zero bytes, so it is copied with its explicit length.
        // The copy also frees the test from relying on the sender's buffer after the call.
        records.emplace_back(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
        return true;
    };
    SetReplayUILink(link);
    InGameMode([&](CGameMode&) {
        OfferToSell(7, kPotion, 0, 7, 20);
        UIItemShopWnd* shop = OpenShop(1, 0);
        shop->SendMsg(nullptr, UIM_COMMAND, CMD_CHECKBOX, 1, 0, 0);
        // Opening the shop and ticking the box may record something as well. Clearing here leaves
        // just what the double click writes.
        records.clear();
        shop->OnLBtnDblClk(50, 30);
    });
    // The installed link refers to the local records vector, so it must be replaced before this
    // function returns.
    SetReplayUILink(ReplayUILink());
    ASSERT_EQ(records.size(), 1u);
    const std::string& r = records[0];
    ASSERT_EQ(r.size(), 401u);
    auto u16 = [&r](std::size_t at) {
        // Reads two bytes, low byte first. The casts to BYTE matter: 901 is stored as 0x85 0x03,
        // and where char is signed 0x85 would widen to a negative number and fill the upper bits.
        return static_cast<int>(static_cast<BYTE>(r[at]) | static_cast<BYTE>(r[at + 1]) << 8);
    };
    auto u32 = [&](std::size_t at) { return u16(at) | u16(at + 2) << 16; };
    EXPECT_EQ(u16(0), 0x8AE);
    EXPECT_EQ(u16(2), 901);
    // The record holds its own total length, equal to the size checked above. The asserted size
    // also keeps the fixed offsets below within the string.
    EXPECT_EQ(u16(4), 401);
    // Although the user clicked in the shop list, the move is recorded as a drop on the sell
    // window, together with the click position 50, 30.
    EXPECT_EQ(u32(6), WID_ITEMSELLWND);
    EXPECT_EQ(u32(10), 50);
    EXPECT_EQ(u32(14), 30);
    EXPECT_EQ(u32(18), 3) << "from the shop list";
    EXPECT_EQ(u32(22), 7) << "inventory index";
    EXPECT_EQ(u32(34), 7) << "the whole stack";
    // The explicit length of 4 takes the closing zero into the comparison, so a longer id that
    // merely starts with 501 would fail.
    EXPECT_EQ(r.substr(151, 4), std::string("501\0", 4)) << "the item-id text";
}

TEST_F(ShopWindowsTest, PriceLettersAndCurrencyWordsFollowTheServiceAndThePortal) {
    struct Case {
        DWORD service;
        int loginKind;
        bool cashShop;
        const char* letter;
        std::string word;
    };
    const Case cases[] = {
        {0, 0, false, "Z", "Zell"}, {6, 0, true, "K", "Kred"},
        {3, 0, true, "P", "Point"}, {0, 1, true, "H", "\xC4\xDA\xC0\xCE\xC6\xF7\xC0\xCE\xC6\xAE"},
        {0, 0, true, "C", "Cash"},
    };
    for (const Case& c : cases) {
        g_clientInfo.ServiceType = c.service;
        // TearDown above resets the service type but not this field. The last row of the table
        // sets it to 0, so a new row with another login kind belongs before it.
        g_gameState.m_loginSession.loginKind = c.loginKind;
        EXPECT_STREQ(shopwnd::PriceLetter(c.cashShop), c.letter) << c.service << " " << c.loginKind;
        EXPECT_EQ(shopwnd::CurrencyWord(c.cashShop), c.word) << c.service << " " << c.loginKind;
    }
}

TEST_F(ShopWindowsTest, BalloonFormsByModeAndPrice) {
    SItemRecord item = Carried(3, kPotion, 0, 4);
    item.name.clear();
    // The expected texts start from whatever name the item resolves to once its own name is empty,
    // so the cases test only the count and price parts.
    const std::string n = item.GetDisplayName();
    struct Case {
        bool sell;
        int price, adjusted;
        std::string text;
    };
    // Equal prices print once, with separators. When they differ, the listed price comes first
    // without separators, then an arrow and the adjusted price with them. Sell mode puts the count
    // before the price. For the last row, -1294967296 + 4294967296 = 3000000000.
    const Case cases[] = {
        {false, 1500, 1500, n + " 1,500 Zell"},
        {false, 1500, 1200, n + " 1500 -> 1,200 Zell"},
        {true, 1500, 1500, n + " 4 ea 1,500 Zell"},
        {true, 1500, 1800, n + " 4 ea 1500 -> 1,800 Zell"},
        // A listed price past the signed range prints unsigned.
        {false, -1294967296, 1, n + " 3000000000 -> 1 Zell"},
    };
    for (const Case& c : cases) {
        item.price = c.price;
        item.salePrice = c.adjusted;
        EXPECT_EQ(shopwnd::BalloonText(item, c.sell, true, "Zell"), c.text);
    }
}

// ---- from the server's packets to the request ----

TEST_F(ShopWindowsTest, AShopFromThePacketsOpensTheRealPairAndABuyLeavesAsTheRequest) {
    using testsupport::PacketBuilder;
    bool opened = false;
    int listed = 0;
    const auto requests = InGameMode(
        [&](CGameMode& mode) {
            testsupport::DispatchHarness harness;
            g_gameState.m_zell = 1000;
            // Both packets are queued before Dispatch handles them in order. The entries of the
            // second carry price, sale price, type and item id, the same values OfferToBuy sets by
            // hand.
            harness.Arrive(PacketBuilder(0xC4).U32(110).Build());
            harness.Arrive(PacketBuilder(0xC6, true)
                               .Bytes(PacketBuilder::Entry().I32(50).I32(40).U8(0).U32(kPotion).Build())
                               .Bytes(PacketBuilder::Entry().I32(70).I32(60).U8(4).U32(kSword).Build())
                               .Build());
            harness.Dispatch();
            auto* shop = dynamic_cast<UIItemShopWnd*>(g_windowMgr.GetWindow(WID_ITEMSHOPWND));
            opened = shop != nullptr && Purchase() != nullptr;
            ASSERT_TRUE(opened);
            ASSERT_EQ(shop->GetItemList().size(), 2u);
            // The sword, sent with type 4, enters the purchase list without an amount prompt, so
            // the count can be read right after the drop. A type 0 potion would ask first, even
            // when a single piece is held.
            mode.BeginItemDrag(3, shop->GetItemList()[1], 1, -1);
            DropOnFirstRow(Purchase(), mode);
            listed = g_gameState.GetPurchaseItemCount(std::to_string(kSword));
            // Drawing has to take place before Buy closes the pair. A cleared invalidation mark
            // shows that both windows went through the render pass.
            g_windowMgr.RenderWindows();
            EXPECT_FALSE(shop->IsInvalidated()) << "drawn";
            EXPECT_FALSE(Purchase()->IsInvalidated()) << "drawn";
            Purchase()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        },
        false);
    EXPECT_TRUE(opened);
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(ShopRequests(requests), (std::vector<Request>{{MM_BUY_ITEMS, 0, 0}, {MM_CLOSE_GAME_WINDOWS, 0, 0}}));
}

// ---- the purchase list ----

TEST_F(ShopWindowsTest, TwoDropsOf25000PotionsAreCappedAt30000AndJudgedOnTheRequestedCount) {
    struct Result {
        int count;
        std::vector<std::string> chat;
    };
    // 500,000 pays for 2 x 25,000 at 10; one zell less fails, though the capped 5,000 would fit.
    for (int zell : {500000, 499999}) {
        Result result{};
        InGameMode([&](CGameMode& mode) {
            g_gameState.ClearShopLists();
            // Throws away chat lines from before this pass, so the second amount of zell is judged
            // on its own messages.
            TakeChatLines();
            g_gameState.m_zell = zell;
            OfferToBuy(kPotion, 0, 10, 10);
            OpenShop(0, 0);
            for (int i = 0; i < 2; ++i) {
                mode.BeginItemDrag(3, g_gameState.GetShopOfferItemAt(0), 1, -1);
                ASSERT_TRUE(DropOnFirstRow(Purchase(), mode));
                // The held count is only 1, yet the prompt opens: for a stackable item from the
                // shop the amount comes from the answer, not from the drag.
                ASSERT_EQ(PromptPurpose(), 1);
                Answer("25000");
            }
            result.count = g_gameState.GetPurchaseItemCount(std::to_string(kPotion));
            result.chat = ChatTexts();
        });
        if (zell == 500000) {
            EXPECT_EQ(result.count, 30000);
            EXPECT_EQ(result.chat, std::vector<std::string>{"at most 30000"});
        } else {
            EXPECT_EQ(result.count, 25000);
            // The cap is announced before the money is checked, hence two lines. The refusal then
            // drops the second request as a whole: the list stays at 25,000 and is not filled up
            // to 30,000.
            EXPECT_EQ(result.chat, (std::vector<std::string>{"at most 30000", "not enough zell"}));
        }
    }
}

TEST_F(ShopWindowsTest, ASecondWeaponIsRefused) {
    int count = 0;
    std::vector<std::string> chat;
    InGameMode([&](CGameMode& mode) {
        // The zell would pay for 1,000 swords, so the second drop can be refused only because of
        // the item's type.
        g_gameState.m_zell = 100000;
        OfferToBuy(kSword, 5, 100, 100);
        OpenShop(0, 0);
        for (int i = 0; i < 2; ++i) {
            mode.BeginItemDrag(3, g_gameState.GetShopOfferItemAt(0), 1, -1);
            DropOnFirstRow(Purchase(), mode);
        }
        count = g_gameState.GetPurchaseItemCount(std::to_string(kSword));
        chat = ChatTexts();
    });
    EXPECT_EQ(count, 1);
    EXPECT_EQ(chat, std::vector<std::string>{"one piece only"});
}

TEST_F(ShopWindowsTest, TotalsPast2To31AreShownWhole) {
    SItemRecord item = Carried(-1, kPotion, 0, 30000);
    item.price = item.salePrice = 100000;
    // The item is put on the list directly, past the prompt and the money check, and before the
    // windows open, so their first refresh already works out the total. 30,000 x 100,000 is
    // 3,000,000,000, above the signed 32-bit limit of 2,147,483,647.
    g_gameState.AddPurchaseItem(item);
    OpenShop(0, 0);
    EXPECT_STREQ(Purchase()->GetTotalLabel()->GetText(), "Total : 3,000,000,000 Zell");
    EXPECT_EQ(Purchase()->GetListTotal(), 3000000000LL);
}

TEST_F(ShopWindowsTest, AResizedPurchaseListShowsOneRowLess) {
    OpenShop(0, 0);
    UIItemPurchaseWnd* purchase = Purchase();
    purchase->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 280, 120, 0);
    purchase->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, 280, 312, 0);
    // Outside the 58 pixels taken off for the scroll bar, 254 remain, which hold 7 whole rows of
    // 32. The shop list shows 8 rows at the same height.
    EXPECT_EQ(purchase->GetRowCount(), 7);
    EXPECT_EQ(purchase->GetScrollBar()->GetHeight(), 312 - 58);
}

TEST_F(ShopWindowsTest, BuyAndCancelSendTheRequestsAndClose) {
    struct Command {
        int command;
        std::vector<Request> requests;
    };
    for (Command c : {Command{CMD_OK, {{MM_BUY_ITEMS, 0, 0}, {MM_CLOSE_GAME_WINDOWS, 0, 0}}},
                      Command{CMD_CANCEL, {{MM_CLOSE_GAME_WINDOWS, 0, 0}}}}) {
        // Starts as true, so the check after the run passes only if the body really found the shop
        // window gone.
        bool shopOpen = true;
        const auto requests = InGameMode(
            [&](CGameMode&) {
                OfferToBuy(kPotion, 0, 10, 10);
                OpenShop(0, 0);
                Purchase()->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
                g_windowMgr.ProcessInput();
                shopOpen = g_windowMgr.GetWindow(WID_ITEMSHOPWND) != nullptr;
                // Both commands must empty the offer too, not just close the windows.
                EXPECT_EQ(g_gameState.GetShopOfferCount(), 0) << c.command;
            },
            false);
        // The buy request itself closes the shop through the game mode.
        EXPECT_EQ(ShopRequests(requests), c.requests) << c.command;
        EXPECT_FALSE(shopOpen) << c.command;
    }
}

TEST_F(ShopWindowsTest, EnterInTheCashShopClampsThePointField) {
    g_freePoints = 50;
    OpenShop(0, 1);
    UIItemPurchaseWnd* purchase = Purchase();
    // The field is held between 0 and the available free points: 80 becomes 50, -4 becomes 0, and
    // 12 lies in range and stays.
    for (auto [typed, shown] : {std::pair{"80", "50"}, std::pair{"-4", "0"}, std::pair{"12", "12"}}) {
        purchase->GetPointField()->SetText(typed);
        purchase->SendMsg(nullptr, UIM_COMMAND, UIItemPurchaseWnd::CMD_ENTER, 0, 0, 0);
        EXPECT_EQ(purchase->GetPointField()->GetText(), shown) << typed;
    }
    // The fixture's TearDown does not touch this global, so the test puts it back itself.
    g_freePoints = 0;
}

// The cash shop's Buy with a box-answering mode: the boxes shown and the requests sent.
struct CashBuy {
    std::vector<std::string> boxes;
    std::vector<Request> requests;
    std::string field;
};

// Runs one purchase in a scripted mode. The body presses Buy, the update callback answers each box
// while that call is still in progress, and the message callback collects the buy request; the
// field is therefore read after the purchase has finished.
CashBuy RunCashBuy(std::uint32_t cash, std::uint32_t points, int total, const char* typed) {
    CashBuy result;
    testsupport::FakeModeScript script;
    script.body = [&](testsupport::FakeMode&) {
        g_cashPoints = cash;
        g_freePoints = points;
        SItemRecord item = Carried(-1, kPotion, 0, 1);
        item.price = item.salePrice = total;
        g_gameState.AddPurchaseItem(item);
        auto* purchase = dynamic_cast<UIItemPurchaseWnd*>(g_windowMgr.MakeWindow(WID_ITEMPURCHASEWND));
        purchase->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 1, 0, 0, 0);
        purchase->GetPointField()->SetText(typed);
        purchase->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        result.field = purchase->GetPointField()->GetText();
    };
    script.update = [&](testsupport::FakeMode&) {
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
        // With no message box in front there is nothing to answer. Setting a cancel result lets a
        // modal wait end instead of running on.
        if (box == nullptr) {
            g_windowMgr.SetModalResult(CMD_CANCEL);
            return;
        }
        result.boxes.push_back(box->GetShownText());
        box->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
    };
    script.onMessage = [&](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
        if (m.message == MM_CASH_BUY_ONE) {
            result.requests.push_back({m.message, m.a, 0});
        }
    };
    g_modeMgr.Reset();
    testsupport::UseFakeModes(script);
    g_modeMgr.Run(MODE_GAME, "test.rsw");
    // The script's callbacks capture the local result by reference, so they are removed before it
    // is returned.
    testsupport::ClearFakeModes();
    g_cashPoints = 0;
    g_freePoints = 0;
    return result;
}

TEST_F(ShopWindowsTest, TheCashShopClampsThePointsAndAsksBeforeItBuys) {
    LoadMessages({{1253, "buy for %d?"}, {1312, "buy for %d and %d points?"}, {1329, "cash is short"}});
    // The typed 80 is cut to the 50 points available, which leaves 120 - 50 = 70 to pay in cash,
    // within the 100 there. The request then carries the 50 points.
    const CashBuy both = RunCashBuy(100, 50, 120, "80");
    EXPECT_EQ(both.field, "0") << "reset after the purchase";
    EXPECT_EQ(both.boxes, std::vector<std::string>{"buy for 70 and 50 points?"});
    EXPECT_EQ(both.requests, (std::vector<Request>{{MM_CASH_BUY_ONE, 50, 0}}));

    // The first item would otherwise still be on the purchase list and count towards the second
    // total.
    g_gameState.ClearShopLists();
    // The 500 points would cover the price, but none are typed in, so all 120 must come from the
    // 10 cash. The points are not drawn on by themselves.
    const CashBuy shortCash = RunCashBuy(10, 500, 120, "0");
    ASSERT_FALSE(shortCash.boxes.empty());
    EXPECT_EQ(shortCash.boxes[0], "cash is short") << "asked first";
    EXPECT_TRUE(shortCash.requests.empty());
}

// ---- the sell lists ----

TEST_F(ShopWindowsTest, AStackOf7AsksHowManyUnlessTheWholeStackFlagIsSet) {
    for (int flag : {0, 1}) {
        int purpose = -1;
        InGameMode([&](CGameMode& mode) {
            g_gameState.ClearShopLists();
            g_gameState.ClearInventory();
            shopwnd::WholeStackFlag() = flag;
            OfferToSell(7, kPotion, 0, 7, 20);
            OpenShop(1, 0);
            mode.BeginItemDrag(3, g_gameState.GetShopOfferItemAt(0), 7, -1);
            DropOnFirstRow(Sell(), mode);
            purpose = PromptPurpose();
            if (flag == 0) {
                Answer("3");
            }
            // Answering 3 splits the stack into 3 to sell and 4 still offered. With the flag set
            // there is no question and all 7 move.
            EXPECT_EQ(g_gameState.GetSellItemCount(7), flag == 0 ? 3 : 7);
            EXPECT_EQ(g_gameState.GetShopOfferItemCount(7), flag == 0 ? 4 : 0);
        });
        EXPECT_EQ(purpose, flag == 0 ? 2 : -1);
    }
}

TEST_F(ShopWindowsTest, TwoDropsOfOneStackMakeOneRowWithItsTotal) {
    InGameMode([&](CGameMode& mode) {
        OfferToSell(7, kPotion, 0, 7, 1500);
        OfferToSell(9, kSword, 0, 2, 250000);
        OpenShop(1, 0);
        for (const char* amount : {"2", "1"}) {
            mode.BeginItemDrag(3, g_gameState.GetShopOfferItemAt(0), 7, -1);
            DropOnFirstRow(Sell(), mode);
            Answer(amount);
        }
        // The potion row still has 4 of its 7 pieces on offer, so it keeps position 0 and the
        // sword remains at 1. The total is 3 x 1,500 + 2 x 250,000 = 504,500.
        mode.BeginItemDrag(3, g_gameState.GetShopOfferItemAt(1), 2, -1);
        DropOnFirstRow(Sell(), mode);
        Answer("2");
        EXPECT_EQ(g_gameState.GetSellCount(), 2);
        EXPECT_EQ(g_gameState.GetSellItemCount(7), 3);
        EXPECT_STREQ(Sell()->GetTotalLabel()->GetText(), "Total : 504,500 Zell");
    });
}

TEST_F(ShopWindowsTest, PiecesTheSellListRefusesStayOffered) {
    InGameMode([&](CGameMode& mode) {
        // The flag skips the prompt, so the drop tries to move all 7 pieces at once. Only 3 are
        // still carried, and the request is refused as a whole rather than cut to 3.
        shopwnd::WholeStackFlag() = 1;
        OfferToSell(7, kPotion, 0, 7, 20);
        OpenShop(1, 0);
        // The inventory lost pieces after the list was made.
        g_gameState.RemoveInventoryCount(7, 4);
        ASSERT_EQ(g_gameState.GetInventoryItem(7).count, 3);
        mode.BeginItemDrag(3, g_gameState.GetShopOfferItemAt(0), 7, -1);
        DropOnFirstRow(Sell(), mode);
        EXPECT_EQ(g_gameState.GetSellItemCount(7), 0);
        EXPECT_EQ(g_gameState.GetShopOfferItemCount(7), 7) << "nothing left the offer";
    });
}

TEST_F(ShopWindowsTest, SellingAfterTheInventoryChangedSendsNothingAndCloses) {
    const auto requests = InGameMode(
        [&](CGameMode&) {
            OfferToSell(7, kPotion, 0, 7, 20);
            g_gameState.AddSellItem(Carried(7, kPotion, 0, 5));
            OpenShop(1, 0);
            // Leaves 3 carried pieces against 5 on the sell list. The sale can no longer be met,
            // so OK sends no sell request and only closes the windows.
            g_gameState.RemoveInventoryCount(7, 4);
            Sell()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            g_windowMgr.ProcessInput();
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSELLWND), nullptr);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSHOPWND), nullptr);
        },
        false);
    EXPECT_EQ(ShopRequests(requests), (std::vector<Request>{{MM_CLOSE_GAME_WINDOWS, 0, 0}}));
}

TEST_F(ShopWindowsTest, TheExchangeKeepsItsDealKindAndAnEmptyListDoesNothing) {
    const auto requests = InGameMode(
        [&](CGameMode&) {
            UIWindow* shop = g_windowMgr.MakeWindow(WID_ITEMSHOPWND2);
            shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 1, 0, 0, 0);
            auto* list = dynamic_cast<UIItemSellWnd2*>(g_windowMgr.MakeWindow(WID_ITEMSELLWND2));
            // For the exchange list the first refresh parameter is the deal kind. Zero means no
            // new kind, so a plain refresh does not wipe the one already set.
            list->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 4242, 0, 0, 0);
            list->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
            EXPECT_EQ(list->GetDealKind(), 4242) << "0 keeps the kind";
            list->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            g_windowMgr.ProcessInput();
            EXPECT_NE(g_windowMgr.GetWindow(WID_ITEMSELLWND2), nullptr) << "an empty list stays open";
            list->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
            g_windowMgr.ProcessInput();
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSELLWND2), nullptr);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSHOPWND2), nullptr);
        },
        false);
    // OK on the empty list sent nothing. Cancel reports the kind in its own request and closes
    // both windows without the general close request of the ordinary shop.
    EXPECT_EQ(ShopRequests(requests), (std::vector<Request>{{MM_SPECIAL_SELL_NONE, 4242, 0}}));
}

TEST_F(ShopWindowsTest, TheExchangeListIgnoresDropsUntilItsModeIsSet) {
    int before = -1;
    int after = -1;
    InGameMode([&](CGameMode& mode) {
        OfferToSell(7, kPotion, 0, 7, 20);
        g_gameState.AddSellItem(Carried(7, kPotion, 0, 2));
        auto* shop = dynamic_cast<UIItemShopWnd*>(g_windowMgr.MakeWindow(WID_ITEMSHOPWND2));
        g_windowMgr.MakeWindow(WID_ITEMSELLWND2);
        mode.BeginItemDrag(5, g_gameState.GetSellItem(7), 1, -1);
        // The shop window has been sent no mode yet, so this drop changes nothing and the piece
        // stays held. That is why the second drop below needs no new BeginItemDrag.
        DropOnFirstRow(shop, mode);
        before = g_gameState.GetSellItemCount(7);
        shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 0, 0, 0, 0);
        EXPECT_EQ(shop->GetSellMode(), 1) << "the exchange list is always in sell mode";
        DropOnFirstRow(shop, mode);
        after = g_gameState.GetSellItemCount(7);
    });
    EXPECT_EQ(before, 2);
    // The second drop takes one of the 2 pieces back, now that a mode message has arrived, even
    // though that message asked for mode 0.
    EXPECT_EQ(after, 1);
}

// ---- snapshots ----

TEST_F(ShopWindowsTest, TheExchangeSnapshotCarriesTheDealKind) {
    auto* list = dynamic_cast<UIItemSellWnd2*>(g_windowMgr.MakeWindow(WID_ITEMSELLWND2));
    list->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 977, 0, 0, 0);
    const std::vector<BYTE> snapshot = list->MakeSnapshot();
    // The window is really gone before it is made again, so the 977 read later must come from the
    // snapshot and not from the old object.
    g_windowMgr.DeleteWindow(WID_ITEMSELLWND2);
    g_windowMgr.ProcessInput();

    list = dynamic_cast<UIItemSellWnd2*>(g_windowMgr.MakeWindow(WID_ITEMSELLWND2));
    // The message passes the snapshot as an address and a length, so the vector has to stay alive
    // for the duration of the call.
    list->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                  static_cast<std::intptr_t>(snapshot.size()), 0, 0);
    EXPECT_EQ(list->GetDealKind(), 977);
    // The test does not make this window itself. It has to exist after the restore, and in sell
    // mode.
    auto* shop = dynamic_cast<UIItemShopWnd*>(g_windowMgr.GetWindow(WID_ITEMSHOPWND2));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetSellMode(), 1);
}

TEST_F(ShopWindowsTest, ShortOrCutChunkListsLeaveTheDealKind) {
    const std::uint32_t kind = 5;
    std::vector<BYTE> shortKind;
    AppendWndStateChunk(shortKind, MakeWndStateChunk(20800, nullptr, 0));
    // This chunk stores 2 bytes of the 4-byte kind, in a list that is otherwise complete. The
    // second list has the full 4 bytes, but only its first 12 bytes are handed over.
    AppendWndStateChunk(shortKind, MakeWndStateChunk(20802, &kind, 2));
    AppendWndStateChunk(shortKind, MakeWndStateChunk(20801, nullptr, 0));
    std::vector<BYTE> whole;
    AppendWndStateChunk(whole, MakeWndStateChunk(20800, nullptr, 0));
    AppendWndStateChunk(whole, MakeWndStateChunk(20802, &kind, 4));
    for (const auto& [bytes, length] : {std::pair{shortKind, shortKind.size()}, std::pair{whole, std::size_t{12}}}) {
        auto* list = dynamic_cast<UIItemSellWnd2*>(g_windowMgr.MakeWindow(WID_ITEMSELLWND2));
        // The window starts with kind 3 while the chunks hold 5, so a value taken over from either
        // damaged list would be noticed.
        list->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 3, 0, 0, 0);
        list->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(bytes.data()),
                      static_cast<std::intptr_t>(length), 0, 0);
        EXPECT_EQ(list->GetDealKind(), 3) << length;
        g_windowMgr.DeleteWindow(WID_ITEMSELLWND2);
        g_windowMgr.ProcessInput();
    }
}

TEST_F(ShopWindowsTest, ThePurchaseAndSellSnapshotsResetTheShopMode) {
    UIItemShopWnd* shop = OpenShop(0, 1);
    const std::vector<BYTE> purchase = Purchase()->MakeSnapshot();
    // The snapshot was taken in the cash shop, yet restoring it turns the cash flag off in the
    // purchase list and in the shop window beside it.
    Purchase()->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(purchase.data()),
                        static_cast<std::intptr_t>(purchase.size()), 0, 0);
    EXPECT_EQ(shop->IsCashShop(), 0);
    EXPECT_EQ(Purchase()->IsCashShop(), 0);

    auto* sell = dynamic_cast<UIItemSellWnd*>(g_windowMgr.MakeWindow(WID_ITEMSELLWND));
    const std::vector<BYTE> snapshot = sell->MakeSnapshot();
    sell->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                  static_cast<std::intptr_t>(snapshot.size()), 0, 0);
    EXPECT_EQ(shop->GetSellMode(), 1);
    // A list cut before its end chunk changes nothing.
    shop->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 0, 0, 0, 0);
    // The mode was set back to 0 just before, so if the 6 bytes were accepted the shop would
    // switch to 1 again, as it did with the full snapshot.
    sell->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()), 6, 0, 0);
    EXPECT_EQ(shop->GetSellMode(), 0);
}

} // namespace
