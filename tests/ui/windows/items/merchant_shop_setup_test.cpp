// The shop set-up through the real framework and game mode: the vending price entry and
// its large-price confirmation, rows filled from the stock source, the layout by entries,
// OK's checks and Cancel of both kinds, the buying store's zell limit and weight line,
// the summary reports and the cell mode with the game mode's cell hook.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "locale/client_info.h"
#include "merchant_windows_fixture.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_shop_cell.h"
#include "modes/game/game_mode_social_ids.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/windows/items/ui_merchant_mirror_item_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;
using merchanttest::MerchantWindowTest;
using namespace merchantwnd;

// The tests add the item's index to this id, so that indexes give distinct items: index 2 becomes
// item 503, index 3 becomes 504. One test uses 501 itself, for a single large stack.
constexpr int kPotion = 501;
// Base id for the buying store tests. The same id must also go into m_buyingStoreItemIds, as the
// tests do before they open that set-up.
constexpr int kHerb = 507;
constexpr int kSword = 1101;

// Fixture for the set-up window. It loads short message texts, so that a box or chat line is
// recognised by its text alone, and it keeps the global service type at 0 around a test.
class ShopSetupTest : public MerchantWindowTest {
protected:
    void SetUp() override {
        MerchantWindowTest::SetUp();
        // Texts with %d or %s are filled in by the code under test and compared filled: 1705 with
        // the cap gives "at most 30000", and 1725 with an item gives its name followed by " has no
        // price".
        LoadMessages({{14, "bad title"},          {224, "Vending"},          {225, "no title"},
                      {587, "chat room open"},    {602, "digits only"},      {603, "unidentified"},
                      {604, "sell for nothing?"}, {1705, "at most %d"},      {1720, "Buying"},
                      {1724, "empty store"},      {1725, "%s has no price"}, {1726, "%s costs too much"},
                      {1727, "%s has no count"},  {1728, "%s too many"},     {1729, "listed already"},
                      {1732, "%s at %s x %s"},    {1870, "limit too high"},  {2467, "above a billion?"},
                      {2494, "empty shop"},       {2915, "open here?"},      {2930, "pick a cell"},
                      {3683, "limit over zell"}});
        // The client info is global and the OK test sets this to 2, so it is reset here as well as
        // in TearDown and one test's value cannot reach the next.
        g_clientInfo.ServiceType = 0;
    }
    void TearDown() override {
        g_clientInfo.ServiceType = 0;
        MerchantWindowTest::TearDown();
    }
    // A vending set-up with the cart items of the indexes (100 each).
    static UIMerchantShopMakeWnd* VendingWith(int slots, std::initializer_list<int> indexes) {
        // The cart is filled before the window opens. Afterwards the tests look the items up in
        // the cart mirror by these same indexes.
        for (int index : indexes) {
            g_gameState.AddCartItem(Carried(index, kPotion + index, 0, 100));
        }
        return OpenSetup(UIMerchantShopMakeWnd::kVending, slots);
    }
    // Moves count pieces of an item from the source to the set-up, as a drop from the source
    // window would. The index is the item's index in the mirror, not a row number, and the item is
    // looked up afresh at the call.
    static void FromSource(CGameMode& mode, UIMerchantShopMakeWnd* setup, int index, int count) {
        Give(mode, setup, kFromVendingSource, g_gameState.GetCartMirrorItem(index), count);
    }
};

// ---- price entry ----

TEST_F(ShopSetupTest, TypedPricesAreGroupedRefusedOrCappedAsTheyAreTyped) {
    // The answers are the replies given to the boxes, in order, and boxes are the texts those
    // boxes must have. Where answers is empty, a box may still appear, as with "digits only", but
    // it is not a yes-or-no question.
    struct Case {
        const char* typed;
        std::vector<int> answers;
        const char* shown;
        std::vector<std::string> boxes;
    };
    // The row holds 1,234,567 before the typing starts, so a refused entry can be told from an
    // accepted one. A letter or a No brings that amount back, while a Yes to 1,500,000,000 keeps
    // the cap of 1,000,000,000 instead of what was typed.
    const Case cases[] = {
        {"1234567", {}, "1,234,567", {}},
        {"12a", {}, "1,234,567", {"digits only"}},
        {"1500000000", {CMD_YES}, "1,000,000,000", {"above a billion?"}},
        {"1500000000", {CMD_NO}, "1,234,567", {"above a billion?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::string shown;
        DWORD colour = 0;
        // The body copies its results into locals, so the checks after Run need neither the window
        // nor its edits.
        Run(
            [&](CGameMode& mode) {
                UIMerchantShopMakeWnd* setup = VendingWith(5, {2});
                FromSource(mode, setup, 2, 1);
                UIEditCtrl* price = setup->GetPriceEdit(0);
                Type(setup, price, "1234567");
                // Takes away the boxes of the first entry, so the final check sees those of the
                // second alone.
                Boxes();
                Type(setup, price, c.typed);
                shown = price->GetText();
                colour = price->GetTextColor();
            },
            c.answers);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(Boxes(), c.boxes);
        // The colour must belong to the amount left in the edit, not to the one typed: a refused
        // 1,500,000,000 has the colour of 1,234,567 again.
        EXPECT_EQ(colour, shown == "1,234,567" ? GetMoneyColor(1234567).first : GetMoneyColor(1000000000).first);
    }
}

TEST_F(ShopSetupTest, LeavingALargePriceAsksWithTheUnitsOfTheMessageTexts) {
    struct Case {
        const char* largeUnit; // message 2474
        const char* smallUnit; // message 2476
        const char* typed;
        int answer;
        const char* asked; // after "sell <base name>:"; null: no box
        const char* kept;
    };
    // The price is split by the two units: 123,450,000 / 100,000,000 is 1, and the remaining
    // 23,450,000 / 10,000 is 2345. With no large unit the whole price goes to the small one,
    // giving 12345. When neither part comes to at least 1, as for 9,999, or for 99,999,999 without
    // a small unit, there is no question.
    const Case cases[] = {
        {"100000000", "10000", "123450000", CMD_YES, "[1 big][2345 small] ok?", "123,450,000"},
        // Refused: the row is emptied (and shows 0 once it is left again).
        {"100000000", "10000", "123450000", CMD_NO, "[1 big][2345 small] ok?", "0"},
        {"100000000", "10000", "9999", CMD_YES, nullptr, "9,999"},
        // A unit text without a number leaves its part out instead of dividing by it.
        {"none", "10000", "123450000", CMD_YES, "[12345 small] ok?", "123,450,000"},
        {"100000000", "0", "123450000", CMD_YES, "[1 big] ok?", "123,450,000"},
        {"100000000", "0", "99999999", CMD_YES, nullptr, "99,999,999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.largeUnit) + " / " + c.smallUnit + " / " + c.typed);
        // The question is joined from these texts: 2473 with the item's base name, then the large
        // part, the small part and the tail. Messages 2474 and 2476 are read as numbers, which is
        // why the cases can switch a unit off by its text.
        LoadMessages({{2473, "sell %s:"},
                      {2474, c.largeUnit},
                      {2475, "[%d big]"},
                      {2476, c.smallUnit},
                      {2477, "[%d small]"},
                      {2478, " ok?"}});
        std::string kept;
        std::string baseName;
        Run(
            [&](CGameMode& mode) {
                // The call returns a reference to the setting. Writing it here keeps the cases
                // independent of the value it had before.
                UIMerchantShopMakeWnd::ConfirmLargePrices() = 1;
                UIMerchantShopMakeWnd* setup = VendingWith(5, {2, 3});
                FromSource(mode, setup, 2, 1);
                FromSource(mode, setup, 3, 1);
                // The question uses the base name, which is read from row 0 of the own list, the
                // row whose price is typed below.
                g_gameState.GetMyVendingItemAt(0).GetBaseName(baseName);
                Type(setup, setup->GetPriceEdit(0), c.typed);
                // Typing into the second row takes the focus from the first, and that leaving
                // raises the question. This is why the test needs two items. The 5 itself is below
                // both units.
                Type(setup, setup->GetPriceEdit(1), "5");
                kept = setup->GetPriceEdit(0)->GetText();
            },
            {c.answer});
        const std::vector<std::string> expected = c.asked != nullptr
                                                      ? std::vector<std::string>{"sell " + baseName + ":" + c.asked}
                                                      : std::vector<std::string>{};
        EXPECT_EQ(Boxes(), expected);
        EXPECT_EQ(kept, c.kept);
    }
}

// ---- rows ----

TEST_F(ShopSetupTest, OneItemStopsAtThirtyThousandAndTheRestStaysInTheSource) {
    int row = 0;
    int left = 0;
    Run([&](CGameMode& mode) {
        // The stack is larger than the 30,000 one row can hold, so the cap is what stops the
        // second move and not a lack of stock.
        g_gameState.AddCartItem(Carried(2, kPotion, 0, 40000));
        UIMerchantShopMakeWnd* setup = OpenSetup(UIMerchantShopMakeWnd::kVending, 5);
        // Drops the chat lines made while opening, so that the check sees just the line about the
        // cap.
        TakeChatLines();
        FromSource(mode, setup, 2, 20000);
        // 20,000 + 15,000 would be 35,000, so only 10,000 of this move is taken. The source is
        // left with 40,000 - 20,000 - 10,000 = 10,000.
        FromSource(mode, setup, 2, 15000);
        row = g_gameState.GetMyVendingItemCount(2);
        left = g_gameState.GetCartMirrorItemCount(2);
    });
    EXPECT_EQ(row, 30000);
    EXPECT_EQ(left, 10000) << "the other 5000 stay in the source";
    EXPECT_EQ(ShopLines(), (std::vector<std::pair<std::string, DWORD>>{{"at most 30000", 0x0000FF}}));
}

TEST_F(ShopSetupTest, AFullListTakesOnlyItemsItAlreadyLists) {
    std::vector<int> counts;
    Run([&](CGameMode& mode) {
        // Three slots for four items: index 5 finds the list full and keeps a count of 0.
        UIMerchantShopMakeWnd* setup = VendingWith(3, {2, 3, 4, 5});
        for (int index : {2, 3, 4, 5}) {
            FromSource(mode, setup, index, 1);
        }
        // Index 2 is listed already, so the full list still takes it and its count becomes 1 + 4 =
        // 5.
        FromSource(mode, setup, 2, 4);
        for (int index : {2, 3, 4, 5}) {
            counts.push_back(g_gameState.GetMyVendingItemCount(index));
        }
        // The window's own item list is checked beside the game state, since both must agree on
        // three rows.
        counts.push_back(static_cast<int>(setup->GetItemList().size()));
    });
    EXPECT_EQ(counts, (std::vector<int>{5, 1, 1, 0, 3}));
}

TEST_F(ShopSetupTest, RemovingTheSecondOfThreeRowsMovesTheThirdPriceUp) {
    std::vector<std::string> prices;
    bool thirdGrey = false;
    bool secondFocused = false;
    Run([&](CGameMode& mode) {
        UIMerchantShopMakeWnd* setup = VendingWith(5, {2, 3, 4});
        const char* typed[] = {"100", "200", "300"};
        for (int i = 0; i < 3; ++i) {
            FromSource(mode, setup, 2 + i, 1);
            Type(setup, setup->GetPriceEdit(i), typed[i]);
        }
        // The way back: the source window is the target and the set-up is where the item comes
        // from. Item 3 sits in the middle row, so the row below it has to move up together with
        // its price.
        auto* source = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND);
        Give(mode, source, kFromVendingSetup, g_gameState.GetMyVendingItem(3), 1);
        for (int i = 0; i < 3; ++i) {
            prices.push_back(setup->GetPriceEdit(i)->GetText());
        }
        thirdGrey = setup->GetPriceEdit(2)->m_disabled != 0;
        // The last price was typed into the third row. The focus is expected to follow that price
        // to the second row rather than stay on a row that is now free.
        secondFocused = g_windowMgr.GetFocus() == setup->GetPriceEdit(1);
    });
    // A free row shows "0,000", which tells it from a row whose price was set to 0.
    EXPECT_EQ(prices, (std::vector<std::string>{"100", "300", "0,000"}));
    EXPECT_TRUE(thirdGrey) << "the free row is read-only again";
    EXPECT_TRUE(secondFocused);
}

TEST_F(ShopSetupTest, AnItemJoiningAPricedRowKeepsItsPrice) {
    std::vector<std::string> prices;
    Run([&](CGameMode& mode) {
        // Joining changes a count and adds no row, so it must leave the price edits alone. Both
        // the last and the first row are joined, because a reset of the newest row or of the first
        // one would show in a different place.
        UIMerchantShopMakeWnd* setup = VendingWith(5, {2, 3});
        FromSource(mode, setup, 2, 1);
        Type(setup, setup->GetPriceEdit(0), "700");
        FromSource(mode, setup, 3, 1);
        Type(setup, setup->GetPriceEdit(1), "900");
        FromSource(mode, setup, 3, 2); // joins the last row
        FromSource(mode, setup, 2, 2); // joins the first row
        prices = {setup->GetPriceEdit(0)->GetText(), setup->GetPriceEdit(1)->GetText()};
    });
    EXPECT_EQ(prices, (std::vector<std::string>{"700", "900"}));
}

TEST_F(ShopSetupTest, TheWindowGrowsWithEntriesBeyondFour) {
    struct Case {
        int entries;
        int height;
    };
    // The height is 92 plus 42 for a shown row, with at least four rows shown. Three entries give
    // 92 + 4 * 42 = 260, and six give 92 + 6 * 42 = 344.
    for (const Case& c : {Case{3, 260}, Case{6, 92 + 6 * 42}}) {
        int height = 0;
        int shown = 0;
        Run([&](CGameMode& mode) {
            // With 13 slots the slot limit plays no part here: the rows shown follow the entries,
            // not the slots.
            UIMerchantShopMakeWnd* setup = VendingWith(13, {2, 3, 4, 5, 6, 7});
            for (int i = 0; i < c.entries; ++i) {
                FromSource(mode, setup, 2 + i, 1);
            }
            height = setup->GetHeight();
            shown = setup->GetShownRows();
        });
        EXPECT_EQ(height, c.height) << c.entries;
        EXPECT_EQ(shown, std::max(c.entries, 4)) << c.entries;
    }
}

// ---- OK and Cancel ----

TEST_F(ShopSetupTest, VendingOkChecksInOrderAndSendsTheOpenRequest) {
    struct Case {
        const char* what;
        bool chatRoom;
        int rows;
        bool unidentified;
        const char* price;
        const char* title;
        int serviceType;
        std::vector<int> answers;
        std::vector<std::string> boxes;
        bool sent;
    };
    // A refused case breaks one rule and meets the others, so its box names the check that stopped
    // it. The last case goes further: the empty price first counts as zero and is accepted with
    // Yes, but under service type 2 it is then refused as not being digits.
    const Case cases[] = {
        {"a chat room", true, 1, false, "10", "shop", 0, {}, {"chat room open"}, false},
        {"an empty list", false, 0, false, "10", "shop", 0, {}, {"empty shop"}, false},
        {"an unidentified item", false, 1, true, "10", "shop", 0, {}, {"unidentified"}, false},
        {"a zero price refused", false, 1, false, "0", "shop", 0, {CMD_NO}, {"sell for nothing?"}, false},
        {"a zero price accepted", false, 1, false, "0", "shop", 0, {CMD_YES}, {"sell for nothing?"}, true},
        {"an empty title", false, 1, false, "10", "", 0, {}, {"no title"}, false},
        {"a good shop", false, 2, false, "10", "shop", 0, {}, {}, true},
        {"service type 2 with an empty price",
         false,
         1,
         false,
         "",
         "shop",
         2,
         {CMD_YES},
         {"sell for nothing?", "digits only"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_clientInfo.ServiceType = static_cast<DWORD>(c.serviceType);
        bool closed = false;
        std::vector<int> prices;
        const auto requests = Run(
            [&](CGameMode& mode) {
                UIMerchantShopMakeWnd* setup = VendingWith(5, {2, 3});
                for (int i = 0; i < c.rows; ++i) {
                    // This is a copy of the mirror's record, so marking it unidentified changes
                    // what is given to the set-up and leaves the source as it was.
                    SItemRecord item = g_gameState.GetCartMirrorItem(2 + i);
                    item.identified = c.unidentified ? 0 : 1;
                    Give(mode, setup, kFromVendingSource, item, 1);
                    // SetText puts the text in without typing it, so the questions asked during
                    // entry do not mix with the boxes that OK raises.
                    setup->GetPriceEdit(i)->SetText(c.price);
                }
                setup->GetTitleEdit()->SetText(c.title);
                if (c.chatRoom) {
                    // The open chat room window is itself what OK looks for, so it has to exist
                    // before the command is sent.
                    g_windowMgr.MakeWindow(WID_CHATROOMMAKEWND);
                }
                setup->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
                // The window may be gone from here on, so the prices below are read from the game
                // state and not through setup.
                closed = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND) == nullptr;
                for (int i = 0; i < g_gameState.GetMyVendingCount(); ++i) {
                    prices.push_back(g_gameState.GetMyVendingItemAt(i).price);
                }
            },
            c.answers);
        EXPECT_EQ(Boxes(), c.boxes);
        int opens = 0;
        for (const Request& r : requests) {
            // The same message with b at 0 is the refusal that Cancel sends, so only b at 1 counts
            // as opening a shop.
            opens += r.message == MM_OPEN_VENDING && r.b == 1 ? 1 : 0;
        }
        EXPECT_EQ(opens, c.sent ? 1 : 0);
        EXPECT_EQ(closed, c.chatRoom) << "only the chat-room refusal closes the window";
        if (c.sent) {
            EXPECT_TRUE(prices.empty()) << "the open request sends the own list and empties it";
        } else if (c.rows > 0) {
            EXPECT_FALSE(prices.empty()) << "a refused OK keeps the list";
        }
    }
}

// While a replay is recorded, the OK that opens the shop records the title it opened with
// (event 907: window id, a value, the title in 100 bytes); a refused OK records none.
TEST_F(ShopSetupTest, AnAcceptedOkRecordsTheShopTitleForTheReplay) {
    constexpr int kTitleEvent = 907;
    const struct {
        const char* title;
        bool recorded;
    } cases[] = {{"shop", true}, {"", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::vector<std::string> titles;
        Run([&](CGameMode& mode) {
            // Recording has to be running before OK is pressed, so the recorder is made first and
            // its records are read while it still exists.
            testsupport::ReplayRecorder recorder;
            UIMerchantShopMakeWnd* setup = VendingWith(5, {2});
            FromSource(mode, setup, 2, 1);
            setup->GetPriceEdit(0)->SetText("10");
            setup->GetTitleEdit()->SetText(c.title);
            setup->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            for (const auto& record : recorder.Records()) {
                const std::string& b = record.bytes;
                // The event number is stored low byte first: 907 is 0x038B, so the bytes are 8B
                // 03. Without the casts, 8B could be read as a negative char and spoil the sum.
                const int event = static_cast<unsigned char>(b[2]) | static_cast<unsigned char>(b[3]) << 8;
                if (event != kTitleEvent) {
                    continue;
                }
                // The title field starts at byte 14 and is 100 bytes long, which makes 114. The
                // length is asserted first because the lines below index into the record.
                ASSERT_EQ(b.size(), 114u);
                EXPECT_EQ(static_cast<unsigned char>(b[6]), WID_MERCHANTSHOPMAKEWND);
                // Building the string from c_str() stops at the first zero byte, so the padding
                // after the title is left out.
                titles.push_back(std::string(b.c_str() + 14));
            }
        });
        EXPECT_EQ(titles, c.recorded ? std::vector<std::string>{c.title} : std::vector<std::string>{});
    }
}

TEST_F(ShopSetupTest, BuyingStoreOkChecksPricesCountsAndTheZellLimit) {
    struct Case {
        const char* what;
        const char* price;
        const char* count;
        int zell;
        std::vector<std::string> boxes;
        std::vector<std::string> lines;
        bool sent;
    };
    const std::string name = Carried(2, kHerb, 0, 1).GetDisplayName();
    // The numbers sit right at the limits: 99,990,001 is one too many, 9990 held + 10 wanted is
    // 10,000 and so past 9999, and 5 * 100 = 500 is refused with 499 zell but allowed with 500.
    // The expensive row would also exceed the zell, yet just its box appears, so rows are checked
    // before the limit. The limit is refused with a chat line, not a box.
    const Case cases[] = {
        {"a zero price", "0", "1", 100000, {name + " has no price"}, {}, false},
        {"a price above 99,990,000", "99990001", "1", 100000, {name + " costs too much"}, {}, false},
        {"a zero count", "100", "0", 100000, {name + " has no count"}, {}, false},
        {"a count past 9999 with what is held", "100", "10", 100000, {name + " too many"}, {}, false},
        {"a limit above the zell", "100", "5", 499, {}, {"limit over zell"}, false},
        {"a good store", "100", "5", 500, {}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::intptr_t limit = -1;
        const auto requests = Run([&](CGameMode& mode) {
            g_gameState.m_zell = c.zell;
            // The 9990 pieces held count towards the maximum of 9999, which leaves room to buy 9
            // more.
            g_gameState.AddInventoryItem(Carried(2, kHerb, 0, 9990), false);
            g_gameState.m_buyingStoreItemIds = {kHerb};
            UIMerchantShopMakeWnd* setup = OpenSetup(UIMerchantShopMakeWnd::kBuyingStore, 5);
            Give(mode, setup, kFromBuyingSource, g_gameState.GetCartMirrorItem(2), 9990);
            setup->GetPriceEdit(0)->SetText(c.price);
            setup->GetCountEdit(0)->SetText(c.count);
            // The limit is worked out from the rows in OnProcess, so it has to run after the price
            // and count are set and before OK reads the limit.
            setup->OnProcess();
            setup->GetTitleEdit()->SetText("store");
            TakeChatLines();
            setup->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        });
        EXPECT_EQ(Boxes(), c.boxes);
        EXPECT_EQ(ChatTexts(), c.lines);
        int opens = 0;
        // The mode messages are searched here because the limit travels in their c field.
        for (const auto& m : gamemodetest::ModeMessages()) {
            if (m.message == MM_OPEN_BUYING_STORE) {
                ++opens;
                limit = m.c;
            }
        }
        (void)requests;
        EXPECT_EQ(opens, c.sent ? 1 : 0);
        if (c.sent) {
            EXPECT_EQ(limit, 500);
        }
    }
}

TEST_F(ShopSetupTest, TheZellLimitFollowsTheRowsAndTheStoreTakesTwoRows) {
    std::string limit;
    int rows = 0;
    std::vector<std::string> boxes;
    Run([&](CGameMode& mode) {
        for (int index : {2, 3, 4}) {
            g_gameState.AddInventoryItem(Carried(index, kHerb + index, 0, 1), false);
        }
        g_gameState.m_buyingStoreItemIds = {kHerb + 2, kHerb + 3, kHerb + 4};
        UIMerchantShopMakeWnd* setup = OpenSetup(UIMerchantShopMakeWnd::kBuyingStore, 1);
        EXPECT_EQ(setup->GetRowCount(), 1) << "the handler clamps; the window takes what it is given";
        // The first window is closed before the set-up is opened again, so the second one starts
        // with its own slot count of 2.
        g_windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND2);
        setup = OpenSetup(UIMerchantShopMakeWnd::kBuyingStore, 2);
        // The third item finds both rows taken, so the list stays at two.
        for (int index : {2, 3, 4}) {
            Give(mode, setup, kFromBuyingSource, g_gameState.GetCartMirrorItem(index), 1);
        }
        rows = g_gameState.GetMyVendingCount();
        // The limit is the sum over the rows: 1000 * 3 + 250 * 4 = 4000. The comma in the price
        // must be skipped when it is read, and the limit itself is shown without grouping.
        setup->GetPriceEdit(0)->SetText("1,000");
        setup->GetCountEdit(0)->SetText("3");
        setup->GetPriceEdit(1)->SetText("250");
        setup->GetCountEdit(1)->SetText("4");
        setup->OnProcess();
        limit = setup->GetZellLimitEdit()->GetText();
        // This item is listed already. A full vending list would take it as a joining item, but
        // here the move must end without a box.
        Give(mode, setup, kFromBuyingSource, g_gameState.GetMyVendingItemAt(0), 1);
        boxes = Boxes();
    });
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(limit, "4000");
    EXPECT_TRUE(boxes.empty()) << "a full store takes nothing and says nothing";
}

TEST_F(ShopSetupTest, TheWeightLineTurnsRedAtHalfTheMaximum) {
    struct Case {
        int weight;
        COLORREF colour;
    };
    Run([&](CGameMode&) {
        UIMerchantShopMakeWnd* setup = OpenSetup(UIMerchantShopMakeWnd::kBuyingStore, 2);
        g_gameState.m_maxWeight = 1000;
        // Exactly half, 500 of 1000, is already red, while 490 keeps colour 0. The weight changes
        // while the window is open, so the colour has to be worked out from the current game state
        // at the call.
        for (const Case& c : {Case{490, 0}, Case{500, 0x0000FF}, Case{999, 0x0000FF}}) {
            g_gameState.m_weight = c.weight;
            EXPECT_EQ(setup->WeightColour(), c.colour) << c.weight;
        }
    });
}

TEST_F(ShopSetupTest, CancelRefusesTheSetUpOrLeavesTheCellMode) {
    struct Case {
        int kind;
        bool cellMode;
        bool waiting;
        std::vector<Request> requests;
        bool closed;
    };
    // Cancel does one of three things. An ordinary set-up sends the refusal and closes. In the
    // cell mode, a window waiting for a cell just stops waiting and sends nothing. One that is not
    // waiting sends the request of its kind and stays open.
    const Case cases[] = {
        {UIMerchantShopMakeWnd::kVending, false, false, {{MM_OPEN_VENDING, 0, 0}}, true},
        {UIMerchantShopMakeWnd::kBuyingStore, false, false, {{MM_OPEN_BUYING_STORE, 0, 0}}, true},
        {UIMerchantShopMakeWnd::kVending, true, true, {}, false},
        {UIMerchantShopMakeWnd::kVending, true, false, {{gamemsg::MM_SHOP_MAKE_REQ_A8C, 0, 0}}, false},
        {UIMerchantShopMakeWnd::kBuyingStore, true, false, {{gamemsg::MM_SHOP_MAKE_REQ_A94, 0, 0}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << c.cellMode << c.waiting);
        bool closed = false;
        // Starts as true so that the check fails if the body ends before it has read the state.
        bool waitingAfter = true;
        std::vector<Request> sent;
        Run([&](CGameMode&) {
            UIMerchantShopMakeWnd* setup = OpenSetup(c.kind, 3);
            if (c.cellMode) {
                setup->EnterCellMode(0, {});
            }
            if (c.waiting) {
                // Puts the window into the waiting state directly, without going through OK and
                // its checks.
                setup->SetShopOpen(1);
            }
            // Opening the set-up may have sent messages of its own; they are dropped so that the
            // list holds those of Cancel.
            gamemodetest::ModeMessages().clear();
            setup->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
            for (const auto& m : gamemodetest::ModeMessages()) {
                // The refusal's title pointer is not kept; only the message and its flag.
                sent.push_back({m.message, 0, m.message == MM_OPEN_VENDING ? m.b : 0});
            }
            // The two kinds live under separate window ids, so the lookup has to follow the kind.
            closed = g_windowMgr.GetWindow(c.kind == 0 ? WID_MERCHANTSHOPMAKEWND : WID_MERCHANTSHOPMAKEWND2) == nullptr;
            waitingAfter = setup->IsWaitingForCell();
        });
        EXPECT_EQ(sent, c.requests);
        EXPECT_EQ(closed, c.closed);
        EXPECT_FALSE(waitingAfter);
    }
}

// ---- the cell mode ----

TEST_F(ShopSetupTest, TheCellModeHidesTheSetUpUntilAClickedCellIsConfirmed) {
    struct Case {
        int answer;
        bool sent;
        bool shownAfter;
    };
    // The request is checked as sent bytes, so a connection must exist before the click.
    ConnectServer();
    // Yes sends the request and brings the set-up back. No sends nothing and leaves it hidden and
    // still waiting, so another cell can be picked.
    for (const Case& c : {Case{CMD_YES, true, true}, Case{CMD_NO, false, false}}) {
        SCOPED_TRACE(c.answer);
        std::string sent;
        bool hiddenWhileWaiting = false;
        bool sourceHidden = false;
        bool shownAfter = false;
        int opens = 0;
        std::vector<std::string> lines;
        Run(
            [&](CGameMode& mode) {
                UIMerchantShopMakeWnd* setup = VendingWith(3, {2, 3});
                g_gameState.AddInventoryItem(Carried(3, kPotion + 3, 0, 100), false);
                // The cart was opened with two items, but the cell mode narrows the source to the
                // entries it is given, here index 3 alone.
                setup->EnterCellMode(1, {3});
                EXPECT_EQ(g_gameState.GetCartMirrorCount(), 1) << "the source holds the offered entries only";
                FromSource(mode, setup, 3, 1);
                setup->GetPriceEdit(0)->SetText("500");
                setup->GetTitleEdit()->SetText("shop");
                TakeChatLines();
                // In the cell mode OK does not open the shop yet. It stores the prices, hides both
                // windows and asks for a cell in the chat.
                setup->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
                lines = ChatTexts();
                EXPECT_EQ(g_gameState.GetMyVendingItemAt(0).price, 500) << "OK writes the prices into the list";
                hiddenWhileWaiting = setup->GetShow() == 0 && setup->IsWaitingForCell();
                sourceHidden = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND)->GetShow() == 0;
                // Messages and bytes up to this point are dropped, so what is read below comes
                // from the click alone.
                gamemodetest::ModeMessages().clear();
                Received();
                // Takes the place of a click on the map. It raises the "open here?" box, which
                // gets the case's answer, and returns after the request has been sent or dropped.
                shopcell::PlaceShopAtCell(40, 41);
                sent = Received();
                shownAfter = setup->GetShow() != 0;
                for (const auto& m : gamemodetest::ModeMessages()) {
                    // The cell mode opens the shop with a message of its own, not the
                    // MM_OPEN_VENDING of the ordinary set-up.
                    opens += m.message == MM_OPEN_VENDING2 ? 1 : 0;
                }
                if (c.sent) {
                    EXPECT_EQ(setup->GetCellX(), 40);
                    EXPECT_EQ(setup->GetCellY(), 41);
                } else {
                    EXPECT_TRUE(setup->IsWaitingForCell());
                }
            },
            {c.answer});
        EXPECT_TRUE(hiddenWhileWaiting);
        EXPECT_TRUE(sourceHidden);
        EXPECT_EQ(lines, std::vector<std::string>{"pick a cell"});
        EXPECT_EQ(Boxes(), std::vector<std::string>{"open here?"});
        EXPECT_EQ(opens, c.sent ? 1 : 0);
        EXPECT_EQ(shownAfter, c.shownAfter);
        // The bytes come as hex text; lower case makes the comparison independent of how the
        // digits were written.
        for (char& ch : sent) {
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        }
        if (c.sent) {
            // The request carries the clicked cell after its 80-byte title.
            ASSERT_GE(sent.size(), 2u * 92u);
            EXPECT_EQ(sent.substr(0, 4), "7f0a");
            // Two hex digits stand for a byte, so the cell is at byte 84, right after the title in
            // bytes 4 to 83. Both coordinates are 16 bits, low byte first: 40 is 28 00 and 41 is
            // 29 00.
            EXPECT_EQ(sent.substr(2 * 84, 8), "28002900") << sent;
        } else {
            EXPECT_TRUE(sent.empty()) << sent;
        }
    }
}

// ---- the summary reports ----

TEST_F(ShopSetupTest, TheSaleListReportsPricesAndTheCommissionAsChatLines) {
    std::vector<std::pair<std::string, DWORD>> lines;
    std::string name;
    Run([&](CGameMode& mode) {
        g_gameState.m_zell = 1234567;
        UIMerchantShopMakeWnd* setup = VendingWith(5, {2, 3});
        FromSource(mode, setup, 2, 1);
        FromSource(mode, setup, 3, 1);
        setup->GetPriceEdit(0)->SetText("20,000,000");
        // This price is far past both the cap and 32 bits. It shows that the price line uses the
        // capped amount while the commission is taken from the full number.
        setup->GetPriceEdit(1)->SetText("99999999999999");
        name = g_gameState.GetMyVendingItemAt(0).GetDisplayName();
        TakeChatLines();
        setup->PrintSaleList();
        lines = ShopLines();
    });
    // The checks below index into the lines, so a wrong count has to stop the test here.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0].second, 0x96FFFFu);
    EXPECT_EQ(lines[1], (std::pair<std::string, DWORD>{"    " + name + "  :  20,000,000  Zell", 0x5AFFFF}));
    // The commission is 5 percent: 20,000,000 gives 1,000,000.
    EXPECT_EQ(lines[2].first, "Commission : 1 EA = 1,000,000 Zell");
    EXPECT_NE(lines[3].first.find("1,000,000,000"), std::string::npos) << "a price past the cap shows the cap";
    // 5 percent of 99,999,999,999,999 is 4,999,999,999,999.95, and the fraction is cut off rather
    // than rounded up.
    EXPECT_EQ(lines[4].first, "Commission : 1 EA = 4,999,999,999,999 Zell") << "read in 64 bits";
    EXPECT_NE(lines[5].first.find("Current Zell : 1,234,567 Z"), std::string::npos);
}

} // namespace
