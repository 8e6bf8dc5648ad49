// The cash shop: the stored tab, pages, the cart and its scroll bar through real drags and
// drops, buying (points, confirmation, the packet), closing, the name search.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/shell_info.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/drop_pass_through.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/general/ui_ncash_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

namespace {

using itemtest::Request;

// Answers every message box the shop opens (yes or no) from the window manager's frame
// processing, noting its text.
class BoxAnswerer : public UIWindow {
public:
    // The texts go into the caller's vector by reference, so that vector must outlive this window.
    BoxAnswerer(bool yes, std::vector<std::string>& texts) : m_yes(yes), m_texts(texts) {}
    // The box's default (Yes, OK) or its No; asked again each frame until the box goes.
    void OnProcess() override {
        // The cast gives null both when no window is modal and when the modal one is not a message
        // box; either way there is nothing to answer in this frame.
        auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetModalWindow());
        if (box == nullptr) {
            return;
        }
        // The same box can be met in several frames. Its text is noted the first time only, while
        // the answer below is sent again each time.
        if (box != m_answered) {
            m_answered = box;
            m_texts.push_back(box->GetShownText());
        }
        // The condition groups as "yes, or no cancel command". A box that only has OK therefore
        // gets its default command even when the answer is to be no.
        const int command = m_yes || box->GetCancelCommand() <= 0 ? box->GetDefaultCommand() : box->GetCancelCommand();
        box->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
    }

private:
    bool m_yes;
    std::vector<std::string>& m_texts;
    // Kept only to compare addresses and never dereferenced, because the box may be gone by the
    // next frame.
    const UIWindow* m_answered = nullptr;
};

// A shop offer as the tests need it: the tab is carried in bindState, and both prices are equal so
// that the total is the same whichever one is read.
SItemRecord Offer(int itemId, int price, int tab, const char* name) {
    SItemRecord item;
    item.Clear();
    item.type = 4;
    item.index = -1;
    item.identified = 1;
    item.price = price;
    item.salePrice = price;
    item.bindState = static_cast<std::int16_t>(tab);
    item.SetItemId(itemId);
    item.name = name;
    return item;
}

class CashShopTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{1069, "no hits"}, {1253, "buy for %d?"}, {1254, "not enough points"}, {1858, "%s points"}});
    }
    void TearDown() override {
        // The pass-through setting is not part of the shop window, so it is cleared here to keep
        // it from reaching the next test.
        SetDropPassThrough(false);
        ItemWindowTest::TearDown();
    }
    // Ids and prices both rise by one with each offer: Stock(0, 3) lists 1000, 1001 and 1002 in
    // tab 0 at 100, 101 and 102 points.
    static void Stock(int tab, int count, int firstId = 1000) {
        for (int k = 0; k < count; ++k) {
            g_gameState.m_cashShopTabLists[tab].push_back(Offer(firstId + k, 100 + k, tab, "Thing"));
        }
    }
    // Writes the tab number where the shop looks for it, so it has to run before Open. A failed
    // assertion leaves only this helper; the calling test goes on.
    static void StoreTab(DWORD value) {
        HKEY key = nullptr;
        const std::string path = std::string(ShellRegistryRoot()) + "\\AuraCash";
        ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                                  nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key, "CASH_CATEGORY", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
        RegCloseKey(key);
    }
    // The shop made by the factory and opened with the points.
    static UInCashWnd* Open(int points) {
        auto* shop = dynamic_cast<UInCashWnd*>(g_windowMgr.MakeWindow(WID_NCASHWND));
        if (shop != nullptr) {
            // The tests use fixed mouse positions, so the shop's corner is put at 0, 0 to make
            // screen and window coordinates agree.
            shop->Move(0, 0);
            shop->SendMsg(nullptr, UInCashWnd::kMsgOpen, points, 0, 0, 0);
        }
        return shop;
    }
    // The answerer is handed to the window manager, which calls its OnProcess and clears it with
    // the other windows; the test does not delete it.
    static void AddAnswerer(bool yes, std::vector<std::string>& texts) {
        auto* answerer = new BoxAnswerer(yes, texts);
        answerer->Create(1, 1);
        g_windowMgr.AddWindow(answerer);
    }
    static void Command(UInCashWnd* shop, int command) { shop->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0); }
    // Drags page slot `slot` and drops it on the cart with the count the prompt would give.
    static void PutInCart(CGameMode& mode, UInCashWnd* shop, int slot, int count) {
        // A page shows eight slots in two columns of four, with rows 106 pixels apart. Slot 5 is
        // in the right column, second row, and is pressed at 300, 166.
        shop->OnLBtnDown(slot < 4 ? 100 : 300, 60 + 106 * (slot % 4));
        ASSERT_EQ(mode.m_drag.source, UInCashWnd::kDragFromPage);
        // The drop comes before the count is set, because it is what starts the count prompt.
        // UIM_DROPITEM then finishes the move, as the prompt would after its answer.
        shop->OnDrop(500, 100, &mode.m_drag);
        mode.m_drag.count = count;
        shop->SendMsg(nullptr, UInCashWnd::UIM_DROPITEM, 0, 0, 0, 0);
    }
};

TEST_F(CashShopTest, TheStoredTabIsClampedIntoTheNineTabs) {
    struct Case {
        DWORD stored;
        int tab;
    };
    // A stored 12 is cut to the last tab, 8. 0xFFFFFFFF ends at 0 and not at 8, so it is treated
    // as -1 and not as a huge number.
    for (const Case c : {Case{12, 8}, Case{0xFFFFFFFF, 0}, Case{3, 3}}) {
        StoreTab(c.stored);
        UInCashWnd* shop = Open(10);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->GetTab(), c.tab) << c.stored;
        // Removes the shop, so that the next Open makes a new one that reads the newly stored
        // value.
        g_windowMgr.Reset();
    }
    UInCashWnd* shop = Open(10);
    Command(shop, UInCashWnd::kCmdFirstTab + 5);
    EXPECT_EQ(UInCashWnd::ReadStoredTab(), 5) << "a chosen tab is stored";
}

TEST_F(CashShopTest, PagesFollowTheTabAndThePageButtonsStayInside) {
    // Nine offers are one more than a page holds, which gives the second page.
    Stock(0, 9);
    StoreTab(0);
    UInCashWnd* shop = Open(10);
    EXPECT_EQ(shop->GetPages(), 2);
    EXPECT_EQ(shop->GetItemList().size(), 9u);
    struct Step {
        int command, page;
    };
    // The steps run on one shop, each from the page the last one left: back from page 1 stays at
    // 1, and forward from page 2 stays at 2.
    for (const Step s :
         {Step{UInCashWnd::kCmdPrevPage, 1}, Step{UInCashWnd::kCmdNextPage, 2}, Step{UInCashWnd::kCmdNextPage, 2},
          Step{UInCashWnd::kCmdFirstPage, 1}, Step{UInCashWnd::kCmdLastPage, 2}}) {
        Command(shop, s.command);
        EXPECT_EQ(shop->GetPage(), s.page) << s.command;
    }
    // A tab without offers still has one page, not zero, so the page number keeps its range of 1
    // up to the page count.
    Command(shop, UInCashWnd::kCmdFirstTab + 1);
    EXPECT_EQ(shop->GetPages(), 1) << "an empty tab";
    EXPECT_EQ(shop->GetPage(), 1);
    Command(shop, UInCashWnd::kCmdNextPage);
    EXPECT_EQ(shop->GetPage(), 1);
}

TEST_F(CashShopTest, TheCartBarShowsAtTheFourthEntryAndScrollsWithinTheCart) {
    Stock(0, 8);
    StoreTab(0);
    InGameMode([&](CGameMode& mode) {
        UInCashWnd* shop = Open(100000);
        ASSERT_NE(shop, nullptr);
        PutInCart(mode, shop, 0, 2);
        PutInCart(mode, shop, 1, 1);
        PutInCart(mode, shop, 2, 1);
        EXPECT_EQ(shop->GetCart().size(), 3u);
        EXPECT_EQ(shop->GetScrollBar()->GetShow(), 0);
        // The cart shows three entries at a time. The fourth brings up the bar and moves the top
        // to 1, so that the newest entry is in view.
        PutInCart(mode, shop, 3, 1);
        EXPECT_EQ(shop->GetScrollBar()->GetShow(), 1);
        EXPECT_EQ(shop->GetCartTop(), 1);
        // The first entry holds two pieces at 100, so the total is 200 + 101 + 102 + 103 = 506.
        EXPECT_EQ(shop->GetTotal(), 2 * 100 + 101 + 102 + 103);

        // Back to three: drag the cart's first shown entry off the cart.
        shop->OnLBtnDown(500, 60);
        ASSERT_EQ(mode.m_drag.source, UInCashWnd::kDragFromCart);
        shop->OnDrop(100, 100, &mode.m_drag);
        EXPECT_EQ(shop->GetCart().size(), 3u) << "a single piece leaves at once";
        EXPECT_EQ(shop->GetScrollBar()->GetShow(), 0);
        // Three entries fit without scrolling, so the top must go back to 0; left at 1 it would
        // hide the first entry.
        EXPECT_EQ(shop->GetCartTop(), 0);

        for (int slot : {4, 5, 6, 7, 1}) {
            PutInCart(mode, shop, slot, 1);
        }
        ASSERT_EQ(shop->GetCart().size(), 8u);
        // With eight entries and three rows the top can reach 8 - 3 = 5 at most, and six steps
        // down must not pass it.
        for (int k = 0; k < 6; ++k) {
            shop->SendMsg(nullptr, UInCashWnd::kMsgScroll, 1, 0, 0, 0);
        }
        EXPECT_EQ(shop->GetCartTop(), 5);
        shop->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0);
        shop->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0);
        shop->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0);
        EXPECT_EQ(shop->GetCartTop(), 4);

        // A ninth entry is refused and the drag ends.
        Command(shop, UInCashWnd::kCmdNextPage);
        // The offer is added behind the shop's back, so the shop is told of the change before the
        // page button is pressed. Only then is there a second page, with the new offer in its slot
        // 0.
        g_gameState.m_cashShopTabLists[0].push_back(Offer(2000, 5, 0, "Extra"));
        shop->SendMsg(nullptr, UInCashWnd::kMsgTabChanged, 0, 0, 0, 0);
        Command(shop, UInCashWnd::kCmdNextPage);
        PutInCart(mode, shop, 0, 1);
        EXPECT_EQ(shop->GetCart().size(), 8u);
    });
}

TEST_F(CashShopTest, DropsAskTheCountPromptForStacks) {
    Stock(0, 2);
    StoreTab(0);
    InGameMode([&](CGameMode& mode) {
        UInCashWnd* shop = Open(100000);
        shop->OnLBtnDown(100, 60);
        shop->OnDrop(500, 100, &mode.m_drag);
        auto* prompt = dynamic_cast<UIItemDropCntWnd*>(g_windowMgr.GetWindow(WID_ITEMDROPCNTWND));
        ASSERT_NE(prompt, nullptr);
        // Purpose 19 is the prompt for putting pieces into the cart; 20, checked further down, is
        // the one for taking them out.
        EXPECT_EQ(prompt->GetPurpose(), 19);
        mode.m_drag.count = 5;
        shop->SendMsg(nullptr, UInCashWnd::UIM_DROPITEM, 0, 0, 0, 0);
        shop->OnLBtnDown(500, 60);
        shop->OnDrop(100, 100, &mode.m_drag);
        EXPECT_EQ(prompt->GetPurpose(), 20) << "five pieces: the prompt asks how many leave";
        // Dropping the stack outside the cart only asks. The entry stays until UIM_DROPITEM brings
        // the count.
        EXPECT_EQ(shop->GetCart().size(), 1u);
        // All five pieces leave, so the entry itself goes and the total returns to zero instead of
        // keeping an entry with no pieces.
        mode.m_drag.count = 5;
        shop->SendMsg(nullptr, UInCashWnd::UIM_DROPITEM, 0, 0, 0, 0);
        EXPECT_TRUE(shop->GetCart().empty());
        EXPECT_EQ(shop->GetTotal(), 0);
    });
}

TEST_F(CashShopTest, WhileDropsPassThroughTheShopOnlyEndsTheDrag) {
    Stock(0, 2);
    StoreTab(0);
    const std::vector<Request> requests = InGameMode([&](CGameMode& mode) {
        UInCashWnd* shop = Open(100000);
        shop->OnLBtnDown(100, 60);
        // Set after the press, so that the drag starts in the normal way and only the drop meets
        // the setting.
        SetDropPassThrough(true);
        shop->OnDrop(500, 100, &mode.m_drag);
        const UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND);
        // The prompt window may be absent or may exist without being shown; both mean that it was
        // not asked.
        EXPECT_TRUE(prompt == nullptr || prompt->GetShow() == 0) << "the count prompt is not asked";
    });
    EXPECT_FALSE(requests.empty());
    // The last request the mode received must be the one that ends the drag; otherwise the item
    // would stay on the pointer.
    EXPECT_EQ(requests.back().message, MM_CANCEL_DRAG);
}

TEST_F(CashShopTest, BuyingChecksThePointsAsksAndSendsTheCart) {
    Stock(0, 3);
    // This offer never enters the cart. Its huge price would show in the total if the wrong slot
    // were picked.
    g_gameState.m_cashShopTabLists[0].front().price = 1 << 30;
    StoreTab(0);
    ConnectServer();
    struct Case {
        int points;
        bool yes;
        std::vector<std::string> boxes;
        std::string sent;
    };
    // Slots 1 and 2 cost 101 + 102 = 203. Five points give no box and no packet, and 300 points
    // with a no give the box alone. In the packet, 1e00 is its length of 30 bytes: a 10-byte head
    // and two entries of 10. The entries start with ids 1001 (e9030000) and 1002 (ea030000), each
    // followed by a count of 1.
    const Case cases[] = {
        {5, true, {}, ""},
        {300, false, {"buy for 203?"}, ""},
        {300,
         true,
         {"buy for 203?"},
         "4808"
         "1e00"
         "0200"
         "00000000"
         "e9030000"
         "01000000"
         "0000"
         "ea030000"
         "01000000"
         "0000"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> boxes;
        std::string received;
        InGameMode([&](CGameMode& mode) {
            AddAnswerer(c.yes, boxes);
            UInCashWnd* shop = Open(c.points);
            PutInCart(mode, shop, 1, 1);
            PutInCart(mode, shop, 2, 1);
            // Empties the chat lines and the received bytes gathered so far, so that what is read
            // after the buy command belongs to the purchase.
            TakeChatLines();
            Received();
            Command(shop, UInCashWnd::kCmdBuy);
            received = Received();
            const auto lines = TakeChatLines();
            // Both sides are true or false together: the refusal line must be there with 5 points
            // and must not be there with 300.
            EXPECT_EQ(!lines.empty() && lines.back().first == "not enough points", c.points < 203) << c.points;
            // Clears the shop and the answerer while the vector the answerer writes to still
            // exists, and lets the next case start without windows.
            g_windowMgr.Reset();
        });
        EXPECT_EQ(boxes, c.boxes) << c.points << " " << c.yes;
        // The mode's own packets (time checks) may come between.
        if (c.sent.empty()) {
            EXPECT_EQ(received.find("4808"), std::string::npos) << c.points << " " << c.yes << " " << received;
        } else {
            EXPECT_NE(received.find(c.sent), std::string::npos) << c.yes << " " << received;
        }
    }
}

TEST_F(CashShopTest, AHugeCountCannotWrapTheTotalBelowThePoints) {
    Stock(0, 1);
    g_gameState.m_cashShopTabLists[0].front().price = 1 << 30;
    StoreTab(0);
    InGameMode([&](CGameMode& mode) {
        UInCashWnd* shop = Open(1000);
        PutInCart(mode, shop, 0, 8);
        // Eight pieces at 2 to the power 30 make 8589934592. In 32 bits that would wrap to 0,
        // which 1000 points would cover, so the total has to be kept in 64 bits.
        EXPECT_EQ(shop->GetTotal(), std::int64_t{8} << 30);
        TakeChatLines();
        Command(shop, UInCashWnd::kCmdBuy);
        const auto lines = TakeChatLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back().first, "not enough points");
    });
}

TEST_F(CashShopTest, CloseTellsTheServer) {
    ConnectServer();
    UInCashWnd* shop = Open(10);
    Command(shop, CMD_CLOSE);
    // The close packet is just its two-byte id, 0x084A, low byte first.
    EXPECT_EQ(Received(), "4a08");
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NCASHWND), nullptr);
}

TEST_F(CashShopTest, TheSearchFillsTheLastTab) {
    g_gameState.m_cashShopTabLists[1].push_back(Offer(1201, 10, 1, "Red Potion"));
    g_gameState.m_cashShopTabLists[3].push_back(Offer(1202, 10, 3, "Blue POTION"));
    g_gameState.m_cashShopTabLists[3].push_back(Offer(1203, 10, 3, "Hat"));
    // A double-byte name whose trail byte is in the letter range: "\xB0\x41" is no "a".
    g_gameState.m_cashShopTabLists[4].push_back(Offer(1204, 10, 4, "\xB0\x41pple"));
    // Listed in two tabs: found once.
    g_gameState.m_cashShopTabLists[0].push_back(Offer(1205, 10, 0, "Wing Cape"));
    // Tabs 0 and 5 list the same item id, so a search that counted listings instead of items would
    // report two hits for "cape".
    g_gameState.m_cashShopTabLists[5].push_back(Offer(1205, 10, 5, "Wing Cape"));
    struct Case {
        const char* text;
        int hits;
        bool box;
    };
    // "potion" finds both "Red Potion" and "Blue POTION", since case is ignored. "apple" must find
    // nothing: lowering the trail byte 0x41 as if it were a letter would turn the double-byte name
    // into a hit.
    for (const Case c :
         {Case{"potion", 2, false}, Case{"apple", 0, true}, Case{"zzz", 0, true}, Case{"cape", 1, false}}) {
        std::vector<std::string> boxes;
        InGameMode([&](CGameMode&) {
            // A search without hits opens a box, which the answerer closes so that the search
            // command can finish.
            AddAnswerer(true, boxes);
            UInCashWnd* shop = Open(10);
            shop->GetSearchEdit()->SetText(c.text);
            Command(shop, UInCashWnd::kCmdFind);
            EXPECT_EQ(shop->GetTab(), 8) << c.text;
            // The hits of one search must not remain for the next: "apple" has to leave tab 8
            // empty although "potion" put two offers there.
            EXPECT_EQ(g_gameState.GetCashShopTabCount(8), c.hits) << c.text;
            EXPECT_EQ(shop->GetItemList().size(), static_cast<std::size_t>(c.hits)) << c.text;
            EXPECT_EQ(shop->GetSearchEdit()->GetText(), "");
            g_windowMgr.Reset();
        });
        // The box appears only when nothing was found; a search with hits just switches to the
        // last tab.
        EXPECT_EQ(boxes.size(), c.box ? 1u : 0u) << c.text;
    }
}

} // namespace
