// The store search window made by the script-placed factory: the price texts, the item
// and card ids of a search and the request's bytes, the answer codes, the pages, the row
// hits, the price text, opening a found shop of each kind and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "party_booking_fixture.h"
#include "support/child_windows.h"
#include "support/golden_image.h"
#include "support/window_picture.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_radio_btn.h"
#include "ui/controls/ui_text_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_serach_store_info_wnd.h"

namespace {

using bookingtest::Dword;
using bookingtest::Words;
using Search = UISerachStoreInfoWnd;

// Drives the store search window through the messages its controls and the manager send it, then
// checks the window's own state, the bytes from Sent() and the search fields of g_gameState. Found
// shops reach the window through g_gameState.m_storeSearchResults, so AddResults writes there
// directly, and a list UIM_UPDATE makes the window take them in. Sent() hands over the bytes
// gathered so far and starts empty again, so a stray call changes what the next check sees. The
// looped tests delete the window at the end of a round, so the next Open() starts fresh.
class StoreSearchTest : public bookingtest::BookingTest {
protected:
    void SetUp() override {
        BookingTest::SetUp();
        LoadMessages({{1102, "Nothing found"},
                      {1784, "Too many items"},
                      {1785, "Open this shop?"},
                      {1797, "No searches left"},
                      {1798, "Refused"},
                      {1799, "No such item"},
                      {1800, "Busy"},
                      {1802, "%d searches left"},
                      {1803, "Done"},
                      {1804, "Bad price"},
                      {1809, "Name an item"},
                      {1812, "No such card"},
                      {1801, "Card name"},
                      {1781, "Shop"},
                      {1060, "Item"},
                      {1782, "Qty"},
                      {1783, "Price"}});
        // Items 501-521 are all "Potion..." (21 of them); 600 is "Herb"; 4001 is a card.
        const std::string kSame = "idenitfied equal unidentified#\r\n";
        std::string items;
        // The id is part of the name, so the 21 names differ, yet a search for "Potion" matches
        // 501 to 521 and runs into the "Too many items" answer.
        for (int id = 501; id <= 521; ++id) {
            items += std::to_string(id) + "#\r\nPotion_" + std::to_string(id) + "#\r\nx#\r\n" + kSame;
        }
        items += "600#\r\nHerb#\r\nx#\r\n" + kSame + "4001#\r\nOrc_Card#\r\nx#\r\n" + kSame;
        m_env.WriteData("item.txt", items);
        m_env.WriteData("CardItemNameTable.txt", "4001#\r\n");
        // The tables are global and are filled from the two files just written, so the reset and
        // load must come after WriteData.
        ResetItemTextTables();
        LoadItemTextTables();
    }
    void TearDown() override {
        // Both cells go back to -1, the value ShopMarkCleared() looks for, so a shop marked by one
        // test is not carried into the next.
        g_gameState.m_minimapMarkCell[0] = g_gameState.m_minimapMarkCell[1] = -1;
        ResetItemTextTables();
        BookingTest::TearDown();
    }
    // The cast gives null when the manager makes no window or one of another class, which is why
    // callers assert on the result before using it.
    Search* Open() { return dynamic_cast<Search*>(g_windowMgr.MakeWindow(WID_SERACHSTOREINFOWND)); }
    // The minimap mark of the shop found last, as the server's 0x83D leaves it.
    static void MarkFoundShop() {
        g_gameState.m_minimapMarkCell[0] = 42;
        g_gameState.m_minimapMarkCell[1] = 44;
    }
    // Not the exact opposite of ShopMarkCleared(): a mark with one cell set and the other at -1,
    // such as 42 and -1, fails both checks.
    static bool ShopMarked() { return g_gameState.m_minimapMarkCell[0] >= 0 && g_gameState.m_minimapMarkCell[1] >= 0; }
    static bool ShopMarkCleared() {
        return g_gameState.m_minimapMarkCell[0] == -1 && g_gameState.m_minimapMarkCell[1] == -1;
    }
    // Appends without clearing, so a second call adds to the first. The ids tell the rows apart:
    // row 1 has store 101, seller 9001 and a count of 2.
    static void AddResults(int count) {
        for (int i = 0; i < count; ++i) {
            CGameState::SStoreSearchResult result;
            result.storeId = 100 + static_cast<std::uint32_t>(i);
            result.sellerId = 9000 + static_cast<std::uint32_t>(i);
            result.storeName = "Shop " + std::to_string(i);
            result.item.SetItemId(600);
            result.price = 1234567;
            result.count = static_cast<std::uint16_t>(i + 1);
            g_gameState.m_storeSearchResults.push_back(result);
        }
    }
};

TEST_F(StoreSearchTest, PriceTextsPrintBackAndStayInRange) {
    // A price is accepted when it would print back as typed, so "0100" and "+100" fail although
    // they are numbers, while an empty text counts as 0. 2147483647 is the largest signed 32-bit
    // value; one more must fail, and the 20-digit text does not fit 64 bits either.
    const struct {
        const char* text;
        bool ok;
        std::int32_t price;
    } cases[] = {
        {"", true, 0},
        {"100", true, 100},
        {"0100", false, 0},
        {"+100", false, 0},
        {"10a", false, 0},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows whether an accepted text really wrote its price, including the 0
        // of the empty text. What a refused text leaves here is not checked.
        std::int32_t price = -1;
        EXPECT_EQ(Search::ParsePrice(c.text, price), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(price, c.price) << c.text;
        }
    }
    EXPECT_EQ(Search::PriceText(1234567), "1,234,567 Z");
}

TEST_F(StoreSearchTest, SearchesFailWithTheirStatusOrSendTheRequest) {
    // 4294967296 is 2 to the power 32 and would wrap to 0 in 32 bits, so it has to be refused
    // before it is narrowed. The last row leaves the card edit untouched: its hint must not be
    // looked up as a card name.
    const struct {
        const char* what;
        const char* item;
        const char* low;
        const char* high;
        std::string status;
        bool sent;
    } cases[] = {
        {"no item name", "", "", "", "Name an item", false},
        {"no such item", "Sword", "", "", "No such item", false},
        {"21 matching ids", "Potion", "", "", "Too many items", false},
        {"a minimum of 0100", "Herb", "0100", "", "Bad price", false},
        {"a price past 32 bits", "Herb", "", "4294967296", "Bad price", false},
        {"a maximum below the minimum", "Herb", "500", "400", "Bad price", false},
        {"a plain minimum", "Herb", "100", "", "", true},
        {"the card edit's hint is no card", "Herb", "", "", "", true},
    };
    for (const auto& c : cases) {
        Search* window = Open();
        ASSERT_NE(window, nullptr) << c.what;
        window->GetItemEdit()->SetText(c.item);
        window->GetLowPriceEdit()->SetText(c.low);
        window->GetHighPriceEdit()->SetText(c.high);
        // The mark is set before the search so that both outcomes show: a refused search leaves 42
        // and 44 standing, a sent one puts both cells to -1.
        MarkFoundShop();
        window->SendMsg(nullptr, UIM_COMMAND, Search::kFind, 0, 0, 0);
        EXPECT_EQ(window->GetStatusText(), c.status) << c.what;
        EXPECT_EQ(window->IsBusy(), c.sent) << c.what;
        // This also empties the sent bytes, so the request of one row cannot pass for that of the
        // next.
        EXPECT_EQ(!Sent().empty(), c.sent) << c.what;
        EXPECT_EQ(ShopMarkCleared(), c.sent) << "a new search takes the old mark: " << c.what;
        g_windowMgr.DeleteWindow(WID_SERACHSTOREINFOWND);
    }
}

TEST_F(StoreSearchTest, TheRequestCarriesTypePricesAndIds) {
    Search* window = Open();
    ASSERT_NE(window, nullptr);
    window->SendMsg(testsupport::ChildrenWithId<UIRadioBtn>(*window, Search::kRadio).at(1), UIM_COMMAND, Search::kRadio,
                    1, 0, 0);
    EXPECT_EQ(window->GetStoreType(), 1);
    window->GetItemEdit()->SetText("Herb");
    EXPECT_NE(window->GetCardEdit()->m_disabled, 0);
    // Setting the text alone leaves the card edit disabled; the redraw is what enables it and the
    // price edits, so the window is invalidated and drawn before they are checked.
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_EQ(window->GetCardEdit()->m_disabled, 0) << "a named item opens the card and the prices";
    EXPECT_EQ(window->GetHighPriceEdit()->m_disabled, 0);
    window->GetCardEdit()->SetText("Orc");
    window->GetLowPriceEdit()->SetText("10");
    window->GetHighPriceEdit()->SetText("70000");
    window->SendMsg(nullptr, UIM_COMMAND, Search::kFind, 0, 0, 0);
    // The second word is the length of the whole packet: 2 + 2 + 1 + 4 + 4 + 1 + 1 + 4 + 4 = 23.
    // The maximum price stands before the minimum, and the two bytes of 1 count the item ids and
    // the card ids that follow.
    const std::string expected = Words({0x835, 23}) + std::string(1, '\x01') + Dword(70000) + Dword(10) +
                                 std::string("\x01\x01", 2) + Dword(600) + Dword(4001);
    EXPECT_EQ(Sent(), expected);
    EXPECT_TRUE(window->IsPending());
}

TEST_F(StoreSearchTest, AnswerCodes) {
    const struct {
        int code;
        std::string status;
        std::vector<std::string> boxes;
        bool stillPending;
    } cases[] = {
        {0, "Done", {}, false},  {1, "Too many items", {}, false},    {2, "Refused", {}, false},
        {3, "", {"Busy"}, true}, {4, "", {"No searches left"}, true}, {376, "", {}, false},
        {173, "", {}, false},
    };
    for (const auto& c : cases) {
        Search* window = Open();
        ASSERT_NE(window, nullptr);
        AddResults(3);
        window->GetItemEdit()->SetText("Herb");
        window->SendMsg(nullptr, UIM_COMMAND, Search::kFind, 0, 0, 0);
        // Drops the bytes of the request; this test looks at the answer alone.
        Sent();
        // Any owner other than 0xFFFFFFFF would do: code 4 resets it and the other codes must
        // leave the 5.
        g_gameState.m_storeSearchShopOwner = 5;
        MarkFoundShop();
        ClearBoxTexts();
        // A first parameter of 1 makes the update an answer with its code in the second; 0 reports
        // a changed list. It runs in a game mode because codes 3 and 4 put up message boxes.
        RunInMode([&] { window->SendMsg(nullptr, UIM_UPDATE, 1, c.code, 0, 0); }, MODE_GAME);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.code;
        EXPECT_EQ(window->GetStatusText(), c.status) << c.code;
        EXPECT_EQ(window->IsPending(), c.stillPending) << c.code;
        EXPECT_EQ(g_gameState.m_storeSearchResults.empty(), c.code == 0) << c.code;
        EXPECT_EQ(g_gameState.m_storeSearchShopOwner, c.code == 4 ? 0xFFFFFFFFu : 5u) << c.code;
        EXPECT_EQ(ShopMarked(), c.code != 4) << c.code;
        // Only code 0 empties the list, and AddResults appends, so without this the next round
        // would hold six results instead of three.
        g_gameState.m_storeSearchResults.clear();
        g_windowMgr.DeleteWindow(WID_SERACHSTOREINFOWND);
    }
    // No results while a search is pending.
    Search* window = Open();
    window->GetItemEdit()->SetText("Herb");
    window->SendMsg(nullptr, UIM_COMMAND, Search::kFind, 0, 0, 0);
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(window->GetStatusText(), "Nothing found");
}

TEST_F(StoreSearchTest, PagesTurnLocallyThenAskTheServer) {
    Search* window = Open();
    ASSERT_NE(window, nullptr);
    AddResults(12);
    g_gameState.m_storeSearchMorePages = 0;
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_TRUE(window->GetPrevButton()->IsDisabled());
    EXPECT_FALSE(window->GetNextButton()->IsDisabled());
    window->SendMsg(nullptr, UIM_LINKCLICK, Search::kNextPage, 0, 0, 0);
    EXPECT_EQ(window->GetPage(), 2);
    EXPECT_TRUE(window->GetNextButton()->IsDisabled()) << "the last page without further results";
    // The message goes straight to the window, past the disabled button, so the window itself has
    // to stay on page 2 and send nothing.
    window->SendMsg(nullptr, UIM_LINKCLICK, Search::kNextPage, 0, 0, 0);
    EXPECT_EQ(window->GetPage(), 2);
    EXPECT_EQ(Sent(), "");
    // The server holds more: the page moves on before the answer and 0x838 goes.
    g_gameState.m_storeSearchMorePages = 1;
    window->SendMsg(nullptr, UIM_LINKCLICK, Search::kNextPage, 0, 0, 0);
    EXPECT_EQ(window->GetPage(), 3);
    EXPECT_EQ(Sent(), Words({0x838}));
    window->SendMsg(nullptr, UIM_LINKCLICK, Search::kPrevPage, 0, 0, 0);
    EXPECT_EQ(window->GetPage(), 2);
}

TEST_F(StoreSearchTest, RowHitsStartInsideTheListFrame) {
    Search* window = Open();
    ASSERT_NE(window, nullptr);
    AddResults(3);
    // The hits fit rows 25 high counted from y 100: (149 - 100) / 25 gives row 1 and (180 - 100) /
    // 25 gives row 3. Row 3 is still reported as hovered though the three results end at row 2, so
    // there the item is null.
    const struct {
        int x, y;
        bool item;
        int row;
    } cases[] = {
        {6, 101, true, 0},  {5, 110, false, -1}, {30, 100, false, -1}, {30, 149, true, 1},
        {30, 160, true, 2}, {30, 180, false, 3}, {429, 110, true, 0},  {430, 110, false, -1},
    };
    for (const auto& c : cases) {
        // GetItemAt() comes first because it also stores the row that GetHoveredRow() returns.
        EXPECT_EQ(window->GetItemAt(c.x, c.y) != nullptr, c.item) << c.x << "," << c.y;
        EXPECT_EQ(window->GetHoveredRow(), c.row) << c.x << "," << c.y;
    }
}

TEST_F(StoreSearchTest, OpeningAFoundShopByItsKind) {
    AddResults(2);
    // Kind 0 asks for the shop at once; kind 1 first puts up a question, and No sends nothing.
    const struct {
        int kind;
        std::deque<int> answers;
        bool sent;
        std::vector<std::string> boxes;
    } cases[] = {
        {0, {}, true, {}},
        {1, {CMD_YES}, true, {"Open this shop?"}},
        {1, {CMD_NO}, false, {"Open this shop?"}},
    };
    for (const auto& c : cases) {
        g_gameState.m_storeSearchKind = c.kind;
        Search* window = Open();
        ASSERT_NE(window, nullptr);
        g_gameState.m_storeSearchShopOwner = 0;
        PlanAnswers(c.answers);
        ClearBoxTexts();
        // y 130 lies in the second row, so the request must name seller 9001, store 101 and item
        // 600.
        RunInMode([&] { window->OnLBtnDblClk(60, 100 + 25 + 5); }, MODE_GAME);
        EXPECT_EQ(BoxTexts(), c.boxes) << c.kind;
        if (c.sent) {
            EXPECT_EQ(Sent(), Words({0x83C}) + Dword(9001) + Dword(101) + Dword(600)) << c.kind;
            EXPECT_EQ(g_gameState.m_storeSearchShopOwner, 9001u);
        } else {
            EXPECT_EQ(Sent(), "");
        }
        // Outside the shop-title column nothing opens.
        window->OnLBtnDblClk(170, 110);
        EXPECT_EQ(Sent(), "");
        g_windowMgr.DeleteWindow(WID_SERACHSTOREINFOWND);
    }
}

TEST_F(StoreSearchTest, ClosingTellsTheServerAndForgetsTheResults) {
    Search* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(g_gameState.m_isStoreSearchOpen, 1);
    AddResults(4);
    g_gameState.m_storeSearchShopOwner = 7;
    MarkFoundShop();
    // The close command deletes the window, so the pointer must not be used after this; the checks
    // below read the game state and the manager.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_TRUE(ShopMarkCleared());
    EXPECT_EQ(Sent(), Words({0x83B}));
    EXPECT_TRUE(g_gameState.m_storeSearchResults.empty());
    EXPECT_EQ(g_gameState.m_storeSearchShopOwner, 0xFFFFFFFFu);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SERACHSTOREINFOWND), nullptr);
}

TEST_F(StoreSearchTest, AResultPageMatchesItsPicture) {
    g_gameState.m_storeSearchRemaining = 7;
    Search* window = Open();
    ASSERT_NE(window, nullptr);
    AddResults(11);
    // Called for its side effect: it makes row 1 the hovered one, as (130 - 100) / 25 = 1, before
    // the picture is drawn.
    window->GetItemAt(30, 130);
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    window->InvalidateAll();
    window->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*window),
                                           TESSARAN_FIXTURE_DIR "/ui/store_search.png", {3, 60, false}));
}

} // namespace
