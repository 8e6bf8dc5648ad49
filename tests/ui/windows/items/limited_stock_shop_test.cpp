// The limited-stock shop through the real framework: stock moving between the offer list
// and the purchase list, the caps, the zell and weight refusals, Buy and Enter, the
// restored purchase list and the result window's size, place and drops; then a shop run
// from its packets through the real dispatch to the buy request, drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode.h"
#include "item_windows_fixture.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "state/market_offers.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_para_item_shop_wnd.h"
#include "ui/windows/items/ui_para_result_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;

constexpr int kHerb = 507;   // a stackable piece (type 0)
constexpr int kBlade = 1102; // a weapon (type 4): one piece per line

// Fixture for the limited-stock shop. The helpers work on the global game state and window
// manager, and a typical test calls Rich, Offer and OpenPair in that order, then moves pieces with
// Buy and Return. Limits that a test is about are set after Rich, which would overwrite them.
class LimitedStockShopTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // These texts are what the tests compare the chat lines with. Message 1704 keeps its %d,
        // so the cap shows up as "at most 30000".
        LoadMessages({{55, "not enough zell"},
                      {119, "one piece only"},
                      {1704, "at most %d"},
                      {2530, "Bought"},
                      {2531, "not that many in stock"},
                      {2536, "too heavy"}});
    }

    // Adds one offer to the game state; call it before OpenPair, whose refresh fills the windows.
    // Both prices are the same, a stock of -1 means unlimited, and the weight must fit 16 bits
    // because of the cast below.
    static void Offer(int itemId, int type, int price, int stock, int pieceWeight) {
        ShopOfferEntry entry;
        entry.index = -1;
        entry.price = price;
        entry.secondPrice = price;
        entry.type = type;
        entry.identified = 1;
        entry.itemIdText = std::to_string(itemId);
        AddMarketOfferItem(g_gameState, entry, stock, static_cast<std::uint16_t>(pieceWeight));
    }
    // The pair as the shop-open packet makes it.
    static void OpenPair() {
        for (int id : {WID_PARAITEMSHOPWND, WID_PARAITEMPURCHASEWND}) {
            UIWindow* window = g_windowMgr.MakeWindow(id);
            window->SendMsg(nullptr, shopwnd::UIM_SETSHOPMODE, 0, 0, 0, 0);
            window->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
    }
    // Null when the window does not exist or is of another class, which the tests use to see that
    // the shop has closed.
    static UIParaItemShopWnd* Shop() {
        return dynamic_cast<UIParaItemShopWnd*>(g_windowMgr.GetWindow(WID_PARAITEMSHOPWND));
    }
    static UIParaItemPurchaseWnd* List() {
        return dynamic_cast<UIParaItemPurchaseWnd*>(g_windowMgr.GetWindow(WID_PARAITEMPURCHASEWND));
    }
    // Looks in the game state and not in the window, so it also finds an offer whose stock is down
    // to 0 and which the window no longer shows. An unknown id gives a default record. The result
    // is a copy, so fetch it again after a move.
    static SItemRecord OfferOf(int itemId) {
        for (int i = 0; i < g_gameState.GetShopOfferCount(); ++i) {
            const SItemRecord offer = g_gameState.GetShopOfferItemAt(i);
            if (offer.GetItemId() == itemId) {
                return offer;
            }
        }
        return SItemRecord();
    }
    // The ids in the order the window lists them. Compared with OfferOf, this tells whether an
    // offer is on show and not merely known.
    static std::vector<int> ShownIds(const UIItemBaseWnd* window) {
        std::vector<int> ids;
        for (const SItemRecord& item : window->GetItemList()) {
            ids.push_back(item.GetItemId());
        }
        return ids;
    }
    // Drops by screen position through the window manager, so the target is found as it is for a
    // real drop. The point lies 120 right and 30 down from the window's corner, and the result
    // tells whether the drop was taken.
    static bool DropOn(UIWindow* window, CGameMode& mode) {
        return g_windowMgr.DropAt(window->GetX() + 120, window->GetY() + 30, &mode.m_drag);
    }
    // Picks the offer up from window 254 and drops it on the purchase list; a prompt is
    // answered with `amount`.
    static void Buy(CGameMode& mode, int itemId, const char* amount) {
        mode.BeginItemDrag(shopwnd::kFromShopList, OfferOf(itemId), 1, -1);
        DropOn(List(), mode);
        // The prompt may be missing or hidden, so both are checked. A weapon moves without a
        // prompt and `amount` is then unused; for a stackable item the move happens at the
        // prompt's OK.
        UIItemDropCntWnd* prompt = Prompt();
        if (prompt != nullptr && prompt->GetShow() != 0) {
            prompt->GetAmountEdit()->SetText(amount);
            prompt->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        }
    }
    // Hands `count` pieces of the purchase line back to window 254.
    static void Return(CGameMode& mode, int itemId, const char* amount) {
        // The drag holds the whole line and the prompt decides how much of it goes back: with 5 in
        // the line and an amount of "2", 3 remain.
        const SItemRecord line = g_gameState.GetPurchaseItemByText(std::to_string(itemId));
        mode.BeginItemDrag(shopwnd::kFromPurchaseList, line, line.count, -1);
        DropOn(Shop(), mode);
        UIItemDropCntWnd* prompt = Prompt();
        if (prompt != nullptr && prompt->GetShow() != 0) {
            prompt->GetAmountEdit()->SetText(amount);
            prompt->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        }
    }
    // Takes the chat lines gathered so far, so a later call returns just the newer ones; several
    // tests call it once to drop the lines from their setup.
    std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        for (const auto& line : TakeChatLines()) {
            // rfind with position 0 can match at the very start only, so this skips the lines that
            // begin with "Settings" and keeps those that merely contain the word.
            if (line.first.rfind("Settings", 0) != 0) {
                texts.push_back(line.first);
            }
        }
        return texts;
    }
    // Keeps the three requests that concern buying and closing, in the order they were sent, so
    // other requests of the mode do not disturb the comparison.
    static std::vector<Request> ShopRequests(const std::vector<Request>& requests) {
        std::vector<Request> shop;
        for (const Request& r : requests) {
            if (r.message == MM_SPECIAL_BUY || r.message == gamemsg::MM_SPECIAL_RESULT_CLOSED ||
                r.message == MM_CLOSE_GAME_WINDOWS) {
                shop.push_back(r);
            }
        }
        return shop;
    }
    // Sets zell and weight limits high enough that neither refuses a purchase in tests about
    // something else.
    static void Rich() {
        g_gameState.m_zell = 1000000;
        g_gameState.m_weight = 0;
        g_gameState.m_maxWeight = 100000;
    }
};

TEST_F(LimitedStockShopTest, AskingForMoreThanTheStockTakesTheStockAndAReturnRestocksTheEmptyOffer) {
    InGameMode([&](CGameMode& mode) {
        Rich();
        Offer(kHerb, 0, 10, 5, 1);
        OpenPair();
        ChatTexts();
        // Eight are asked for and five are in stock, so five move, the stock message is shown and
        // the total becomes 5 * 10 = 50.
        Buy(mode, kHerb, "8");
        EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kHerb)), 5);
        EXPECT_EQ(ChatTexts(), std::vector<std::string>{"not that many in stock"});
        EXPECT_EQ(OfferOf(kHerb).count, 0) << "the emptied offer stays known";
        EXPECT_EQ(ShownIds(Shop()), std::vector<int>{}) << "but is not offered";
        EXPECT_STREQ(List()->GetTotalLabel()->GetText(), "Total : 50 Zell");

        // Two of the five go back: the line drops to 3 and the offer rises from 0 to 2, which
        // brings its row back into the shop window.
        Return(mode, kHerb, "2");
        EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kHerb)), 3);
        EXPECT_EQ(OfferOf(kHerb).count, 2);
        EXPECT_EQ(ShownIds(Shop()), std::vector<int>{kHerb});
        EXPECT_EQ(mode.m_drag.source, 0) << "the move ended the drag";
    });
}

TEST_F(LimitedStockShopTest, AnUnlimitedStockStaysUnlimited) {
    InGameMode([&](CGameMode& mode) {
        Rich();
        // Here -1 is a marker and not a number to count with. Plain arithmetic would give -1 - 40
        // + 15 = -26, while the test expects -1 after both moves and 40 - 15 = 25 pieces in the
        // list.
        Offer(kHerb, 0, 10, -1, 1);
        OpenPair();
        Buy(mode, kHerb, "40");
        Return(mode, kHerb, "15");
        EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kHerb)), 25);
        EXPECT_EQ(OfferOf(kHerb).count, -1);
        EXPECT_EQ(ChatTexts(), std::vector<std::string>{});
    });
}

TEST_F(LimitedStockShopTest, AWeaponIsTakenOnceWithoutThePromptAndNeverPastItsStock) {
    InGameMode([&](CGameMode& mode) {
        Rich();
        Offer(kBlade, 4, 300, 1, 50);
        OpenPair();
        ChatTexts();
        // The amount is empty because no prompt opens for a weapon, so the text is not read.
        Buy(mode, kBlade, "");
        EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kBlade)), 1);
        // Its offer is gone from the list; a copy of the row dropped again is refused.
        mode.BeginItemDrag(shopwnd::kFromShopList, List()->GetItemList()[0], 1, -1);
        // The drag names the shop list as its source although the record comes from the purchase
        // list. The stock is used up as well by now, yet the expected answer is the one-piece
        // message and not the stock message.
        DropOn(List(), mode);
        EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kBlade)), 1);
        EXPECT_EQ(ChatTexts(), std::vector<std::string>{"one piece only"});
        EXPECT_EQ(mode.m_drag.source, 0);
    });
}

TEST_F(LimitedStockShopTest, WeightIsSummedInFullWidthPastTheSixteenBitBoundary) {
    struct Case {
        const char* more;
        int listed; // pieces in the list afterwards
        bool refused;
    };
    // 60 pieces of 1,000 weigh 60,000; five more reach the limit of 65,000, six pass it
    // (66,000, which a 16-bit sum would take for 464).
    const Case cases[] = {{"5", 65, false}, {"6", 60, true}};
    for (const Case& c : cases) {
        InGameMode([&](CGameMode& mode) {
            // The game state outlives one pass of the loop, so without this the second case would
            // start with the 65 pieces of the first.
            g_gameState.ClearShopLists();
            Rich();
            // Set after Rich, which puts the limit at 100000.
            g_gameState.m_maxWeight = 65000;
            // A stock of 100 at a price of 1 leaves weight as the one limit that the 65 or 66
            // pieces can reach.
            Offer(kHerb, 0, 1, 100, 1000);
            OpenPair();
            Buy(mode, kHerb, "60");
            // Throws away the lines so far, so that the check below sees the answer to the second
            // purchase alone.
            ChatTexts();
            Buy(mode, kHerb, c.more);
            EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kHerb)), c.listed) << c.more;
            // A purchase that is too heavy is refused whole: of the six pieces none is taken,
            // although five would fit.
            EXPECT_EQ(ChatTexts(), c.refused ? std::vector<std::string>{"too heavy"} : std::vector<std::string>{})
                << c.more;
            // The stock must agree with the list, 35 left after 65 pieces and 40 left after the
            // refusal at 60.
            EXPECT_EQ(OfferOf(kHerb).count, 100 - c.listed) << c.more;
        });
    }
}

TEST_F(LimitedStockShopTest, TheZellTestUsesTheWholeListAndTheCapStopsAt30000) {
    InGameMode([&](CGameMode& mode) {
        g_gameState.m_zell = 100;
        g_gameState.m_maxWeight = 100000;
        // Unlimited stock and no weight leave zell and the cap as the limits under test.
        Offer(kHerb, 0, 30, -1, 0);
        OpenPair();
        ChatTexts();
        Buy(mode, kHerb, "3");
        // One more piece costs 30, which 100 zell would cover, but the whole list would cost 4 *
        // 30 = 120. It is refused, so the sum over the list is what counts.
        Buy(mode, kHerb, "1");
        EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kHerb)), 3);
        EXPECT_EQ(ChatTexts(), std::vector<std::string>{"not enough zell"});

        g_gameState.m_zell = 10000000;
        // 3 + 29999 = 30002 passes the cap, so the line is filled up to 30000 and the message
        // tells the cap. The price of 900,000 is within the new 10,000,000 zell, so money does not
        // interfere.
        Buy(mode, kHerb, "29999");
        EXPECT_EQ(g_gameState.GetPurchaseItemCount(std::to_string(kHerb)), 30000);
        EXPECT_EQ(ChatTexts(), std::vector<std::string>{"at most 30000"});
    });
}

TEST_F(LimitedStockShopTest, OnlyOffersAreTakenAndOnlyListLinesGoBack) {
    InGameMode([&](CGameMode& mode) {
        Rich();
        Offer(kHerb, 0, 10, 5, 1);
        // The inventory piece has the same id as the offer, so a match by id is not enough to let
        // it in: the source of the drag has to decide.
        g_gameState.AddInventoryItem(Carried(3, kHerb, 0, 9), false);
        OpenPair();
        // The casts give both pointers one type, which the braced list needs. Either window ends
        // the drag although it takes nothing, unlike the result window further down.
        for (UIWindow* target : {static_cast<UIWindow*>(List()), static_cast<UIWindow*>(Shop())}) {
            mode.BeginItemDrag(1, Carried(3, kHerb, 0, 9), 9, -1); // from the inventory
            DropOn(target, mode);
            EXPECT_EQ(mode.m_drag.source, 0);
        }
        EXPECT_EQ(g_gameState.GetPurchaseCount(), 0);
        EXPECT_EQ(OfferOf(kHerb).count, 5);
    });
}

TEST_F(LimitedStockShopTest, BuyAndEnterSendTheListAndCancelClosesTheShop) {
    // `sent` is the exact order of the shop requests, and `listGone` tells whether the purchase
    // window itself is closed by the command.
    struct Case {
        int command;
        std::vector<Request> sent;
        bool listGone;
    };
    // Closing the game windows deletes the purchase list, whose deletion closes the shop
    // once more.
    const Case cases[] = {
        {CMD_OK, {{MM_SPECIAL_BUY, 0, 0}}, false},
        {UIItemPurchaseWnd::CMD_ENTER, {{MM_SPECIAL_BUY, 0, 0}}, false},
        {CMD_CANCEL,
         {{gamemsg::MM_SPECIAL_RESULT_CLOSED, 0, 0},
          {MM_CLOSE_GAME_WINDOWS, 0, 0},
          {gamemsg::MM_SPECIAL_RESULT_CLOSED, 0, 0}},
         true},
    };
    for (const Case& c : cases) {
        bool listGone = false;
        bool shopGone = false;
        const auto requests = InGameMode(
            [&](CGameMode& mode) {
                Rich();
                Offer(kHerb, 0, 10, 5, 1);
                OpenPair();
                Buy(mode, kHerb, "2");
                List()->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
                // Lets the window manager carry out what the command left pending before the
                // windows are looked up.
                g_windowMgr.ProcessInput();
                listGone = List() == nullptr;
                shopGone = Shop() == nullptr;
                // Both lists in the game state are empty after each of the three commands, also
                // after OK and Enter, where the purchase window itself stays open.
                EXPECT_EQ(g_gameState.GetPurchaseCount(), 0);
                EXPECT_EQ(g_gameState.GetShopOfferCount(), 0);
            },
            false);
        EXPECT_EQ(ShopRequests(requests), c.sent) << c.command;
        // OK and Enter leave the purchase window open and Cancel removes it, while the shop window
        // goes in all three cases.
        EXPECT_EQ(listGone, c.listGone) << c.command;
        EXPECT_TRUE(shopGone) << c.command;
    }
}

TEST_F(LimitedStockShopTest, ARestoredPurchaseListOpensItsOwnOfferWindow) {
    Offer(kHerb, 0, 10, 5, 1);
    OpenPair();
    // Taken while both windows are open. The restore message below is handed a bare pointer and a
    // size, so this vector has to live until that call returns.
    const std::vector<BYTE> snapshot = List()->MakeSnapshot();
    // Only the shop window is removed; the purchase list stays and is given its own snapshot.
    g_windowMgr.DeleteWindow(WID_PARAITEMSHOPWND);
    g_windowMgr.ProcessInput();
    ASSERT_EQ(Shop(), nullptr);
    List()->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()),
                    static_cast<std::intptr_t>(snapshot.size()), 0, 0);
    ASSERT_NE(Shop(), nullptr);
    EXPECT_EQ(ShownIds(Shop()), std::vector<int>{kHerb});
    // The ordinary shop window must stay away: a limited-stock list has to bring up the
    // limited-stock offers.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMSHOPWND), nullptr);
}

TEST_F(LimitedStockShopTest, TheResultWindowGrowsWithItsRowsAndSitsInTheMiddle) {
    struct Case {
        int rows, height;
    };
    // One row keeps the least height of 120, and three give (3 - 2) * 32 + 120 = 152. Nine would
    // give 344, but the window stops at 312.
    for (const Case& c : {Case{1, 120}, Case{3, 152}, Case{9, 312}}) {
        // The old result window is removed first, so each case starts with no rows from the one
        // before.
        g_windowMgr.DeleteWindow(WID_PARARESULTWND);
        g_windowMgr.ProcessInput();
        auto* result = dynamic_cast<UIParaResultWnd*>(g_windowMgr.MakeWindow(WID_PARARESULTWND));
        ASSERT_NE(result, nullptr);
        for (int i = 0; i < c.rows; ++i) {
            ShopOfferEntry entry;
            entry.index = -1;
            // One price fits a 32-bit int, but three of them, 4,500,000,000, do not, so the total
            // shows whether the sum is kept in 64 bits.
            entry.price = 1500000000;
            entry.secondPrice = 1500000000;
            entry.identified = 1;
            entry.itemIdText = std::to_string(kHerb + i);
            result->AddResultItem(entry, 1);
        }
        result->SendMsg(nullptr, UIParaResultWnd::UIM_SETSHOPMODE, c.rows > 2 ? (c.rows - 2) * 32 + 120 : 120, 0, 0, 0);
        result->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        EXPECT_EQ(result->GetHeight(), c.height) << c.rows;
        // The window stands 140 left of the screen's middle in every case; just its vertical place
        // depends on the height, for example 76 above the middle at 152.
        EXPECT_EQ(result->GetX(), ModeScreenWidth() / 2 - 140) << c.rows;
        EXPECT_EQ(result->GetY(), ModeScreenHeight() / 2 - c.height / 2) << c.rows;
        // The rows share what is left after 29 and 17 pixels: 120 gives 2 rows, 152 gives 3 and
        // 312 gives 266 / 32 = 8, so nine items do not fit at once.
        EXPECT_EQ(result->GetRowCount(), (c.height - 29 - 17) / 32) << c.rows;
        const std::string total = c.rows == 3 ? "Total : 4,500,000,000 Zell" : "";
        if (!total.empty()) {
            EXPECT_STREQ(result->GetTotalLabel()->GetText(), total.c_str()) << "64-bit total";
        }
    }
}

TEST_F(LimitedStockShopTest, DropsOnTheResultWindowNeitherAddNorEndAnything) {
    const auto requests = InGameMode([&](CGameMode& mode) {
        auto* result = dynamic_cast<UIParaResultWnd*>(g_windowMgr.MakeWindow(WID_PARARESULTWND));
        ASSERT_NE(result, nullptr);
        mode.BeginItemDrag(1, Carried(3, kHerb, 0, 9), 9, -1);
        // Forgets the requests made so far, so that the comparison at the end covers the drop
        // alone.
        gamemodetest::ModeMessages().clear();
        // The window reports the drop as taken although it adds nothing, and the drag goes on.
        EXPECT_TRUE(DropOn(result, mode));
        EXPECT_EQ(result->GetItemList().size(), 0u);
        EXPECT_EQ(mode.m_drag.source, 1) << "still held";
    });
    EXPECT_EQ(requests, std::vector<Request>{});
}

TEST_F(LimitedStockShopTest, OkOnTheResultClosesTheShopAndARowIconPicksTheItemUp) {
    int picked = 0;
    const auto requests = InGameMode(
        [&](CGameMode& mode) {
            auto* result = dynamic_cast<UIParaResultWnd*>(g_windowMgr.MakeWindow(WID_PARARESULTWND));
            ShopOfferEntry entry;
            entry.index = -1;
            entry.price = 10;
            entry.secondPrice = 10;
            entry.identified = 1;
            entry.itemIdText = std::to_string(kHerb);
            result->AddResultItem(entry, 4);
            result->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
            // The point (50, 30) hits the icon of the first row, which selects row 0 and begins a
            // drag.
            result->OnLBtnDown(50, 30);
            // Read before OK is sent, while the drag is still the one the click began.
            picked = mode.m_drag.source;
            EXPECT_EQ(result->GetSelected(), 0);
            result->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            g_windowMgr.ProcessInput();
            EXPECT_EQ(g_windowMgr.GetWindow(WID_PARARESULTWND), nullptr);
        },
        false);
    EXPECT_EQ(picked, shopwnd::kFromShopList);
    // The same three requests in the same order as for Cancel on the purchase list.
    EXPECT_EQ(ShopRequests(requests), (std::vector<Request>{{gamemsg::MM_SPECIAL_RESULT_CLOSED, 0, 0},
                                                            {MM_CLOSE_GAME_WINDOWS, 0, 0},
                                                            {gamemsg::MM_SPECIAL_RESULT_CLOSED, 0, 0}}));
}

TEST_F(LimitedStockShopTest, AShopFromThePacketsSellsThroughTheRealDispatchAndIsDrawn) {
    using testsupport::PacketBuilder;
    int listed = 0;
    const auto requests = InGameMode(
        [&](CGameMode& mode) {
            testsupport::DispatchHarness harness;
            Rich();
            // Each entry holds id, type, price, stock and piece weight. The blade's stock of
            // 0xFFFFFFFF is -1 as a signed 32-bit number, the mark for unlimited.
            harness.Arrive(
                PacketBuilder(0x9D5, true)
                    .Bytes(PacketBuilder::Entry().U32(kHerb).U8(0).U32(12).U32(5).U16(30).Build())
                    .Bytes(PacketBuilder::Entry().U32(kBlade).U8(4).U32(900).U32(0xFFFFFFFFu).U16(500).Build())
                    .Build());
            harness.Dispatch();
            // OpenPair is not called in this test: both windows have to come from the dispatched
            // packet.
            ASSERT_NE(Shop(), nullptr);
            ASSERT_NE(List(), nullptr);
            EXPECT_EQ(ShownIds(Shop()), (std::vector<int>{kHerb, kBlade}));
            Buy(mode, kHerb, "3");
            // Counted before OK is sent, because buying empties the purchase list.
            listed = g_gameState.GetPurchaseItemCount(std::to_string(kHerb));
            // Drawing clears the invalidated mark, so the two checks below show that both windows
            // really were drawn.
            g_windowMgr.RenderWindows();
            EXPECT_FALSE(Shop()->IsInvalidated()) << "drawn";
            EXPECT_FALSE(List()->IsInvalidated()) << "drawn";
            List()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);

            // The answer reports 3 pieces at 12 zell, from which the result window must form its
            // total of 36.
            harness.Arrive(PacketBuilder(0x9D7, true).U8(1).U32(kHerb).I16(3).U32(12).Build());
            harness.Dispatch();
            auto* result = dynamic_cast<UIParaResultWnd*>(g_windowMgr.GetWindow(WID_PARARESULTWND));
            ASSERT_NE(result, nullptr);
            EXPECT_STREQ(result->GetTotalLabel()->GetText(), "Total : 36 Zell");
            g_windowMgr.RenderWindows();
            EXPECT_FALSE(result->IsInvalidated()) << "drawn";
        },
        false);
    EXPECT_EQ(listed, 3);
    // One buy request and no closing request: the arrival of the result must not close the shop by
    // itself.
    EXPECT_EQ(ShopRequests(requests), (std::vector<Request>{{MM_SPECIAL_BUY, 0, 0}}));
}

} // namespace
