// The storage window with its category sub windows and its search window through the real
// framework: tabs, sizes, the saved mask of open sub windows, sorting and searching by the
// composed names, the footer, the waiting notice, deposits with their refusals, Alt with
// the right button, and the storage opened and filled by its packets and drawn.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedata/item_text_tables.h"
#include "item_windows_fixture.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/services/storage_window_state.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_store_sub_wnd.h"
#include "ui/windows/items/ui_item_store_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;

// The check box of category i, the one that opens sub window i.
UICheckBox* CategoryBox(const UIItemStoreWnd& storage, int i) {
    // SetCheck on this box is enough to open or close its sub window, so the tests need no click.
    // The index runs from 0 to 6.
    return testsupport::ChildWithId<UICheckBox>(storage, UIItemStoreWnd::CMD_FIRST_CATEGORY + i);
}

// The tests feed the windows through globals: g_gameState for the stored items, g_itemDescTable
// for the names and the manager's rectangle info for saved places and the mask of open sub
// windows. A test must therefore prepare these before it opens the storage, or send a refresh
// afterwards.
class StorageWindowsTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        LoadMessages({{169, "Storage"},
                      {1095, "Found"},
                      {1465, "Use"},
                      {1466, "Cash"},
                      {2498, "storage in use"},
                      {2500, "Guild storage"},
                      {2501, "no right to deposit"}});
        Name(501, "Red Potion");
        Name(502, "Orange Potion");
        Name(909, "Jellopy");
        Name(1201, "Knife");
        Name(2101, "Guard");
        ResetStorageWindowState();
    }
    void TearDown() override {
        ResetItemTextTables();
        ResetStorageWindowState();
        ItemWindowTest::TearDown();
    }
    static void Name(int itemId, const char* name) {
        ITEM_DESC desc;
        desc.identifiedDisplayName = name;
        desc.unidentifiedDisplayName = name;
        desc.identifiedResourceName = "red_potion";
        desc.unidentifiedResourceName = "red_potion";
        g_itemDescTable[itemId] = desc;
    }
    // The item goes into the game state only; an open window shows it after a refresh. The index
    // is the item's number in the storage, which a move request names: Store(3, 501, 0, 5) is
    // taken out as {MM_STORE_TAKE, 3, 5}.
    static void Store(int index, int itemId, int type, int count, int refine = 0) {
        SItemRecord item = Carried(index, itemId, type, count);
        item.refine = refine;
        g_gameState.AddStorageItem(item, false);
    }
    // SetContentsReady ends the waiting notice that a new storage shows until its list is
    // complete. The test about that notice makes its window without this helper.
    static UIItemStoreWnd* Open() {
        auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.MakeWindow(WID_ITEMSTOREWND));
        if (storage != nullptr) {
            storage->SetContentsReady();
        }
        return storage;
    }
    static std::vector<int> Ids(const UIItemBaseWnd* window) {
        std::vector<int> ids;
        for (const SItemRecord& item : window->GetItemList()) {
            ids.push_back(item.GetItemId());
        }
        return ids;
    }
    static UIItemStoreSubWnd* Sub(int category) {
        return dynamic_cast<UIItemStoreSubWnd*>(g_windowMgr.GetWindow(WID_ITEMSTORESUBWND + category));
    }
    static UIItemStoreFindWnd* FindWindow() {
        return dynamic_cast<UIItemStoreFindWnd*>(g_windowMgr.GetWindow(WID_ITEMSTOREFINDWND));
    }
    // A reference, so that a test can both set the mask before opening and read what the windows
    // made of it. Bit i stands for category i: 0x05 is categories 0 and 2.
    static BYTE& Mask() { return g_windowMgr.GetRectInfo().storeSubWnd; }
    static void Search(UIItemStoreWnd* storage, const char* text) {
        storage->GetSearchField()->SetText(text);
        storage->SendMsg(nullptr, UIM_COMMAND, UIItemStoreWnd::CMD_STORE_FIND, 0, 0, 0);
    }
    // The manager picks the target from the screen point, 20 right of and 30 below the window's
    // corner, so that point must not be covered by another window.
    static bool DropOn(UIWindow* window, CGameMode& mode) {
        return g_windowMgr.DropAt(window->GetX() + 20, window->GetY() + 30, &mode.m_drag);
    }
    static std::vector<Request> Moves(const std::vector<Request>& requests) {
        std::vector<Request> moves;
        for (const Request& r : requests) {
            if (r.message == MM_STORE_PUT || r.message == MM_STORE_TAKE || r.message == MM_STORE_CLOSE ||
                r.message == MM_CART_TO_STORE || r.message == MM_STORE_TO_CART) {
                moves.push_back(r);
            }
        }
        return moves;
    }
    // Taking the lines also empties the log, so a call whose result is ignored serves to drop what
    // was said before.
    std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        for (const auto& line : TakeChatLines()) {
            texts.push_back(line.first);
        }
        return texts;
    }
};

// ---- the storage window ----

TEST_F(StorageWindowsTest, EachTabShowsItsTypes) {
    // The id is 500 plus the type, so the expected lists read as types: tab 2 takes 4, 11 and 14.
    // The array is grouped by tab and the items are stored in that order, which is the order each
    // tab shows.
    const int types[] = {0, 1, 2, 18, 4, 11, 14, 5, 8, 15, 10, 16, 17, 19, 6, 3, 7};
    int index = 1;
    for (int type : types) {
        Store(index++, 500 + type, type, 1);
    }
    UIItemStoreWnd* storage = Open();
    ASSERT_NE(storage, nullptr);
    const std::vector<std::vector<int>> expected = {
        {500, 501, 502}, {518}, {504, 511, 514}, {505, 508, 515}, {510, 516, 517, 519}, {506}, {503, 507},
    };
    for (int tab = 0; tab < 7; ++tab) {
        storage->SendMsg(nullptr, UIM_TAB_CHANGED, tab, 0, 0, 0);
        EXPECT_EQ(Ids(storage), expected[static_cast<std::size_t>(tab)]) << "tab " << tab;
    }
    storage->SendMsg(nullptr, UIM_TAB_CHANGED, 12, 0, 0, 0);
    EXPECT_EQ(storage->GetTab(), 6) << "limited to the last tab";
}

// The final height is 74 plus 32 for each row: 330 for 8 rows, 394 for 10, 522 for 14. The same
// drag to 1000 stops at 522 on a screen 768 high and at 330 on one 400 high. The width is kept
// between 232 and 320.
TEST_F(StorageWindowsTest, ResizeFollowsTheScreenHeight) {
    struct Case {
        int screenHeight, w, h, wantW, wantH;
    };
    const Case cases[] = {
        {768, 250, 1000, 250, 522}, {400, 250, 1000, 250, 330}, {768, 100, 340, 232, 330}, {768, 400, 400, 320, 394}};
    for (const Case& c : cases) {
        SetScreen(1024, c.screenHeight);
        g_windowMgr.DeleteWindow(WID_ITEMSTOREWND);
        g_windowMgr.ProcessInput();
        UIItemStoreWnd* storage = Open();
        ASSERT_NE(storage, nullptr);
        storage->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, c.w, c.h, 0);
        EXPECT_EQ(storage->GetWidth(), c.wantW) << c.screenHeight << ": " << c.w << " x " << c.h;
        EXPECT_EQ(storage->GetHeight(), c.wantH) << c.screenHeight << ": " << c.w << " x " << c.h;
        EXPECT_EQ(storage->GetRowCount(), (c.wantH - 74) / 32);
    }
}

// The first entry is usable, so its mask 0x05 opens categories 0 and 2 and the storage stands at
// 100, 50. The second is not: the storage falls back to 360, 200, and although 0x7F has the bits
// of all seven categories set, none opens. The mask counts only together with a usable rectangle.
TEST_F(StorageWindowsTest, TheSavedMaskReopensSubWindowsAndAGarbageEntryOpensNone) {
    struct Case {
        UIWindowRect rect;
        BYTE mask;
        std::vector<int> open;
        int x, y;
    };
    const Case cases[] = {
        {{100, 50, 280, 330}, 0x05, {0, 2}, 100, 50},
        {{-5, 99999, 7, 7}, 0x7F, {}, 360, 200},
    };
    SetScreen(1024, 768);
    for (const Case& c : cases) {
        g_windowMgr.GetRectInfo()[RECT_ITEMSTORE] = c.rect;
        Mask() = c.mask;
        UIItemStoreWnd* storage = Open();
        ASSERT_NE(storage, nullptr);
        std::vector<int> open;
        for (int i = 0; i < 7; ++i) {
            if (Sub(i) != nullptr) {
                open.push_back(i);
                EXPECT_EQ(CategoryBox(*storage, i)->GetCheck(), 1);
                EXPECT_EQ(Sub(i)->GetCategory(), i);
            }
        }
        EXPECT_EQ(open, c.open);
        EXPECT_EQ(storage->GetX(), c.x);
        EXPECT_EQ(storage->GetY(), c.y);
        storage->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        g_windowMgr.DeleteWindow(WID_ITEMSTOREWND);
        g_windowMgr.ProcessInput();
    }
}

// Boxes 1, 3 and 5 give 0x02 + 0x08 + 0x20 = 0x2A. Closing category 3 from outside must reach both
// the box and the mask, leaving 0x22; closing 5 through its box leaves 0x02.
TEST_F(StorageWindowsTest, ClosingASubWindowUnchecksItsBoxAndRebuildsTheMask) {
    UIItemStoreWnd* storage = Open();
    for (int i : {1, 3, 5}) {
        CategoryBox(*storage, i)->SetCheck(1);
    }
    ASSERT_NE(Sub(3), nullptr);
    EXPECT_EQ(Mask(), 0x2A);
    g_windowMgr.DeleteWindow(WID_ITEMSTORESUBWND + 3);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(CategoryBox(*storage, 3)->GetCheck(), 0);
    EXPECT_EQ(Mask(), 0x22);
    // The window forgot the closed one: ticking the box again opens a new one, and unticking
    // it closes that.
    CategoryBox(*storage, 3)->SetCheck(1);
    ASSERT_NE(Sub(3), nullptr);
    CategoryBox(*storage, 3)->SetCheck(0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(Sub(3), nullptr);
    // Unchecking a box closes its window the same way.
    CategoryBox(*storage, 5)->SetCheck(0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(Sub(5), nullptr);
    EXPECT_EQ(Mask(), 0x02);
}

// Names, not ids, decide: +7 Knife, Guard, Jellopy is 1201, 2101, 909. Type 4 puts the items in
// tab 2 and in sub window 2, so both lists can be compared after a command.
TEST_F(StorageWindowsTest, SortKeepsItsOrderForNewItemsAndBackRestoresTheListOrder) {
    // Weapons, so that the refine level is part of the name.
    Store(1, 909, 4, 1);
    Store(2, 2101, 4, 1);
    Store(3, 1201, 4, 1, 7); // "+7 Knife" sorts before the letters
    UIItemStoreWnd* storage = Open();
    storage->SendMsg(nullptr, UIM_TAB_CHANGED, 2, 0, 0, 0);
    CategoryBox(*storage, 2)->SetCheck(1);
    ASSERT_NE(Sub(2), nullptr);
    EXPECT_EQ(Ids(storage), (std::vector<int>{909, 2101, 1201}));

    storage->SendMsg(nullptr, UIM_COMMAND, UIItemStoreWnd::CMD_STORE_SORT, 0, 0, 0);
    EXPECT_EQ(Ids(storage), (std::vector<int>{1201, 2101, 909}));
    EXPECT_EQ(Ids(Sub(2)), (std::vector<int>{1201, 2101, 909})) << "the sub window sorts too";
    // Sort and Back share one place, 50 above the lower edge. The one not in use is parked below
    // the window's edge, which tells which command the storage offers.
    EXPECT_EQ(testsupport::ChildWithId(*storage, UIItemStoreWnd::CMD_STORE_BACK)->GetY(), storage->GetHeight() - 50)
        << "Back shows";
    EXPECT_GT(testsupport::ChildWithId(*storage, UIItemStoreWnd::CMD_STORE_SORT)->GetY(), storage->GetHeight())
        << "Sort is parked";

    // Orange Potion follows Jellopy by name, so it comes last. Had the refresh dropped the
    // sorting, the list would begin with 909 again.
    Store(4, 502, 4, 1);
    storage->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    EXPECT_EQ(Ids(storage), (std::vector<int>{1201, 2101, 909, 502}));

    storage->SendMsg(nullptr, UIM_COMMAND, UIItemStoreWnd::CMD_STORE_BACK, 0, 0, 0);
    EXPECT_EQ(Ids(storage), (std::vector<int>{909, 2101, 1201, 502}));
    EXPECT_EQ(Ids(Sub(2)), (std::vector<int>{909, 2101, 1201, 502}));
    EXPECT_EQ(testsupport::ChildWithId(*storage, UIItemStoreWnd::CMD_STORE_SORT)->GetY(), storage->GetHeight() - 50);
}

// Guard comes before Guard Plate because it is its prefix, Jellopy follows by its first letter,
// and the byte 0xB0 comes last with its unsigned value 176. Compared as a signed char it would be
// -80 and lead the list.
TEST_F(StorageWindowsTest, NamesCompareAsUnsignedBytesAndAPrefixComesFirst) {
    Name(7033, "Guard Plate");
    Name(7034, "\xB0\xA1 Stone"); // a code-page byte above the letters
    std::vector<SItemRecord> list = {Carried(1, 7034, 3, 1), Carried(2, 7033, 3, 1), Carried(3, 2101, 3, 1),
                                     Carried(4, 909, 3, 1)};
    UIItemStoreWnd::SortByName(list);
    std::vector<int> ids;
    for (const SItemRecord& item : list) {
        ids.push_back(item.GetItemId());
    }
    EXPECT_EQ(ids, (std::vector<int>{2101, 7033, 909, 7034}));
    std::vector<SItemRecord> empty;
    EXPECT_FALSE(UIItemStoreWnd::ComposeNames(empty));
}

// The search takes any part of the name and tells capitals from small letters: Potion finds 501
// and 502, potion finds nothing. It is not bound to one tab either: o finds the potions, type 0,
// and Jellopy, type 3, which belong to different tabs.
TEST_F(StorageWindowsTest, ASearchMatchesTheComposedNameInItsOwnCase) {
    Store(1, 501, 0, 3);
    Store(2, 502, 0, 1);
    Store(3, 909, 3, 9);
    UIItemStoreWnd* storage = Open();
    Search(storage, "Potion");
    ASSERT_NE(FindWindow(), nullptr);
    EXPECT_EQ(Ids(FindWindow()), (std::vector<int>{501, 502}));
    EXPECT_EQ(storage->GetSearchField()->GetText(), "") << "the field is emptied";
    Search(storage, "potion");
    EXPECT_EQ(Ids(FindWindow()), (std::vector<int>{}));
    // An empty field does nothing: the last search stays.
    Search(storage, "");
    EXPECT_EQ(FindWindow()->GetSearchText(), "potion");

    // Sort reaches the search window, Back does not.
    Search(storage, "o");
    storage->SendMsg(nullptr, UIM_COMMAND, UIItemStoreWnd::CMD_STORE_SORT, 0, 0, 0);
    EXPECT_EQ(Ids(FindWindow()), (std::vector<int>{909, 502, 501}));
    storage->SendMsg(nullptr, UIM_COMMAND, UIItemStoreWnd::CMD_STORE_BACK, 0, 0, 0);
    EXPECT_EQ(Ids(FindWindow()), (std::vector<int>{909, 502, 501}));
}

TEST_F(StorageWindowsTest, TheFooterTurnsRedAtCapacityAndTheNoticeWaitsForTheList) {
    // Made without Open, which would end the notice at once. The scroll bar changes while the
    // window is drawn, so UpdateSurface has to run before each check.
    auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.MakeWindow(WID_ITEMSTOREWND));
    ASSERT_NE(storage, nullptr);
    storage->InvalidateAll();
    storage->UpdateSurface(1);
    EXPECT_EQ(storage->GetScrollBar()->GetShow(), 0) << "the notice hides the scroll bar";
    storage->SetContentsReady();
    storage->UpdateSurface(1);
    EXPECT_NE(storage->GetScrollBar()->GetShow(), 0);

    struct Case {
        int count, capacity;
        COLORREF colour;
    };
    // The limit itself counts as full: 599 of 600 keeps the dark grey, 600 of 600 is red. A
    // COLORREF has red in its lowest byte, so 0x0000FF is red and not blue.
    for (const Case& c : {Case{599, 600, 0x232323}, Case{600, 600, 0x0000FF}}) {
        storage->SendMsg(nullptr, UIItemStoreWnd::UIM_SETSTORECOUNT, c.count, c.capacity, 0, 0);
        EXPECT_EQ(storage->CountColour(), c.colour) << c.count;
        EXPECT_EQ(storage->GetCountText(), std::to_string(c.count) + "/" + std::to_string(c.capacity));
    }
}

// Each case drops item 4 on the storage from a drag source: 1 is the inventory, 9 the cart, and 2
// a source the storage takes nothing from. A single piece goes at once, six bring up the prompt. A
// locked guild storage refuses even a player who has the right, and an unlocked one refuses a
// player without it.
TEST_F(StorageWindowsTest, DepositsFromTheInventoryAndTheCartAndTheirRefusals) {
    struct Case {
        int source, count;
        int guild, locked, right;
        std::vector<Request> sent;
        std::vector<std::string> lines;
        bool prompt;
    };
    const Case cases[] = {
        {1, 1, 0, 0, 0, {{MM_STORE_PUT, 4, 1}}, {}, false},
        {9, 1, 0, 0, 0, {{MM_CART_TO_STORE, 4, 1}}, {}, false},
        {1, 6, 0, 0, 0, {}, {}, true},
        {2, 1, 0, 0, 0, {}, {}, false},
        {1, 1, 1, 1, 1, {}, {"storage in use"}, false},
        {1, 1, 1, 0, 0, {}, {"no right to deposit"}, false},
        {1, 1, 1, 0, 1, {{MM_STORE_PUT, 4, 1}}, {}, false},
    };
    for (const Case& c : cases) {
        int held = -1;
        const auto requests = InGameMode([&](CGameMode& mode) {
            // The prompt can be left over from the case before. Hidden here, its show flag tells
            // only of this drop.
            if (Prompt() != nullptr) {
                Prompt()->SetShow(0);
            }
            g_gameState.ClearInventory();
            g_gameState.AddInventoryItem(Carried(4, 501, 0, 6), false);
            g_isGuildStorage = c.guild;
            g_guildStorageLocked = c.locked;
            g_guildStorageRight = c.right;
            UIItemStoreWnd* storage = Open();
            ChatTexts();
            mode.BeginItemDrag(c.source, Carried(4, 501, 0, c.count), c.count, -1);
            DropOn(storage, mode);
            held = mode.m_drag.source;
            EXPECT_EQ(Prompt() != nullptr && Prompt()->GetShow() != 0, c.prompt);
            EXPECT_EQ(ChatTexts(), c.lines);
        });
        EXPECT_EQ(Moves(requests), c.sent) << c.source << " " << c.guild << c.locked << c.right;
        // The extended storage's refusals keep the item held; a done move ends the drag.
        const bool kept = c.prompt || !c.lines.empty();
        // Three outcomes leave the item in hand: the prompt, the lock and the missing right. After
        // a sent move, and after source 2, the drag is over.
        EXPECT_EQ(held, kept ? c.source : 0) << c.source << " " << c.guild << c.locked << c.right;
    }
}

// The open windows choose the target: the inventory wins even with the cart open, the cart is
// taken when it is alone, and with neither nothing is sent. The request names the whole stack of 5
// with no prompt between.
TEST_F(StorageWindowsTest, AltWithTheRightButtonTakesTheStackOutWhileTheGateIsOpen) {
    struct Case {
        bool inventory, cart, gate;
        std::vector<Request> sent;
    };
    const Case cases[] = {
        {true, true, true, {{MM_STORE_TAKE, 3, 5}}},
        {false, true, true, {{MM_STORE_TO_CART, 3, 5}}},
        {true, false, false, {}},
        {false, false, true, {}},
    };
    for (const Case& c : cases) {
        int gateAfter = -1;
        const auto requests = InGameMode([&](CGameMode& mode) {
            g_windowMgr.DeleteWindow(WID_ITEMWND);
            g_windowMgr.DeleteWindow(WID_MERCHANTITEMWND);
            g_windowMgr.ProcessInput();
            g_gameState.ClearStorage();
            Store(3, 501, 0, 5);
            AllowCartWindow();
            if (c.inventory) {
                OpenInventory();
            }
            if (c.cart) {
                g_windowMgr.MakeWindow(WID_MERCHANTITEMWND);
            }
            mode.m_itemMoveReady = c.gate ? 1 : 0;
            UIItemStoreWnd* storage = Open();
            HoldKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
            storage->OnRBtnDown(50, 30);
            ReleaseKeys();
            gateAfter = mode.m_itemMoveReady;
        });
        EXPECT_EQ(Moves(requests), c.sent) << c.inventory << c.cart << c.gate;
        // A sent move closes the gate. Without one it keeps its value: 0 in the third case, which
        // began closed, and 1 in the fourth, which only lacked a target.
        EXPECT_EQ(gateAfter, c.sent.empty() ? (c.gate ? 1 : 0) : 0);
    }
}

TEST_F(StorageWindowsTest, AStoredItemIsPickedUpUnlessAMoveIsUnderWay) {
    InGameMode([&](CGameMode& mode) {
        Store(3, 501, 0, 5);
        Store(4, 502, 0, 2);
        g_gameState.MarkStorageItemBusy(4);
        UIItemStoreWnd* storage = Open();
        storage->OnLBtnDown(50, 30);
        EXPECT_EQ(mode.m_drag.source, 6);
        EXPECT_EQ(mode.m_drag.id, 3);
        EXPECT_EQ(mode.m_drag.count, 5);
        // Ends the first drag; otherwise the source would still be 6 and the next check would fail
        // for the wrong reason.
        mode.SendMsg(MM_CANCEL_DRAG, 0, 0, 0, 0);
        storage->OnLBtnDown(50, 62);
        EXPECT_EQ(mode.m_drag.source, 0) << "busy";
        storage->OnLBtnDown(80, 30);
        EXPECT_EQ(mode.m_drag.source, 0) << "beside the icon column";
    });
}

// ---- the sub and search windows ----

TEST_F(StorageWindowsTest, SubWindowSizesAndDefaultPlaces) {
    SetScreen(1024, 768);
    UIItemStoreWnd* storage = Open();
    const POINT places[] = {{210, 50}, {60, 50}, {210, 205}, {60, 205}, {210, 360}, {60, 360}, {360, 360}};
    // One at a time, so that no window snaps to another.
    storage->Move(600, 500);
    for (int i = 0; i < 7; ++i) {
        // A saved place of -1, -1 with no size makes the sub window take its default place,
        // whatever an earlier window wrote back.
        g_windowMgr.GetRectInfo()[static_cast<UIRectKind>(RECT_ITEMSTORE_SUB0 + i)] = UIWindowRect{-1, -1, 0, 0};
        CategoryBox(*storage, i)->SetCheck(1);
        ASSERT_NE(Sub(i), nullptr);
        EXPECT_EQ(Sub(i)->GetX(), places[i].x) << i;
        EXPECT_EQ(Sub(i)->GetY(), places[i].y) << i;
        EXPECT_EQ(Sub(i)->GetRowCount(), 3) << i;
        if (i < 2) {
            EXPECT_STREQ(Sub(i)->GetTitle()->GetText(), i == 0 ? "Use" : "Cash") << "the factory's title";
        }
        CategoryBox(*storage, i)->SetCheck(0);
        g_windowMgr.ProcessInput();
    }
    CategoryBox(*storage, 0)->SetCheck(1);
    struct Case {
        int w, h, wantW, wantH, rows;
    };
    // The final heights are 49 plus 32 for each row: 145, 177, 305. A drag to 200 gives four rows,
    // but 191 only three, although 191 is more than 177, so the step does not fall at the final
    // heights. The width 150 falls back to 140, and 320 to 300.
    for (const Case& c : {Case{150, 200, 140, 177, 4}, Case{320, 336, 300, 305, 8}, Case{100, 191, 140, 145, 3}}) {
        Sub(0)->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, c.w, c.h, 0);
        EXPECT_EQ(Sub(0)->GetWidth(), c.wantW) << c.w << " x " << c.h;
        EXPECT_EQ(Sub(0)->GetHeight(), c.wantH) << c.w << " x " << c.h;
        EXPECT_EQ(Sub(0)->GetRowCount(), c.rows) << c.w << " x " << c.h;
    }
}

// The request is the same MM_STORE_PUT as for a drop on the storage itself. One piece goes at
// once; of a stack of 5 the 2 typed into the prompt go, hence {4, 1} and then {4, 2}.
TEST_F(StorageWindowsTest, ASinglePieceDroppedOnTheSearchWindowIsDepositedThroughTheStorage) {
    const auto requests = InGameMode([&](CGameMode& mode) {
        Store(1, 501, 0, 3);
        g_gameState.AddInventoryItem(Carried(4, 502, 0, 5), false);
        UIItemStoreWnd* storage = Open();
        Search(storage, "Potion");
        ASSERT_NE(FindWindow(), nullptr);
        mode.BeginItemDrag(1, Carried(4, 502, 0, 1), 1, -1);
        DropOn(FindWindow(), mode);
        EXPECT_EQ(mode.m_drag.source, 0);
        // A stack asks first and goes the same way.
        mode.BeginItemDrag(1, Carried(4, 502, 0, 5), 5, -1);
        DropOn(FindWindow(), mode);
        ASSERT_NE(Prompt(), nullptr);
        Prompt()->GetAmountEdit()->SetText("2");
        Prompt()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    });
    EXPECT_EQ(Moves(requests), (std::vector<Request>{{MM_STORE_PUT, 4, 1}, {MM_STORE_PUT, 4, 2}}));
}

// The amount prompt stays made between uses: after it asked for a deposit, a stack let go
// over the ground asks again for a drop on the ground, and OK sends the drop request.
TEST_F(StorageWindowsTest, AStackLetGoOnTheGroundAfterADepositIsDroppedThere) {
    ConnectServer();
    // The prompt's OK button takes its picture's size.
    WriteBitmap(std::string(kUIFolder) + "btn_ok.bmp", 42, 20, std::vector<DWORD>(42 * 20, 0xFF3050C0u));
    std::string dropSent;
    const auto requests = InGameMode([&](CGameMode& mode) {
        g_gameState.AddInventoryItem(Carried(4, 501, 0, 6), false);
        g_gameState.AddInventoryItem(Carried(5, 502, 0, 4), false);
        UIItemWnd* inventory = OpenInventory();
        ASSERT_NE(inventory, nullptr);
        // The two windows are moved apart, so that neither the pressed cells nor the drop points
        // lie under the other.
        inventory->Move(10, 100);
        UIItemStoreWnd* storage = Open();
        ASSERT_NE(storage, nullptr);
        storage->Move(330, 100);
        // The stacks in the inventory's first two cells (the first one waits for the
        // storage's answer once it is deposited), and the prompt's OK button on the screen.
        const auto cell = [&](int n) {
            return POINT{inventory->GetX() + UIItemBaseWnd::kGridLeft + UIItemBaseWnd::kCell * n + 16,
                         inventory->GetY() + UIItemBaseWnd::kGridTop + 16};
        };
        // An ASSERT that fails in here leaves only this lambda, not the test around it.
        const auto confirm = [&](const char* amount) {
            ASSERT_NE(Prompt(), nullptr);
            ASSERT_NE(Prompt()->GetShow(), 0) << "the prompt asks";
            Prompt()->GetAmountEdit()->SetText(amount);
            UIWindow* ok = testsupport::ChildWithId(*Prompt(), CMD_OK);
            ASSERT_NE(ok, nullptr);
            int x = ok->GetWidth() / 2;
            int y = ok->GetHeight() / 2;
            ok->GetGlobalCoor(x, y);
            ClickAt(x, y);
            EXPECT_EQ(Prompt()->GetShow(), 0) << "OK closes the prompt";
        };

        PressAt(cell(0).x, cell(0).y);
        ReleaseAt(mode, storage->GetX() + 20, storage->GetY() + 30);
        confirm("2");
        g_windowMgr.DeleteWindow(WID_ITEMSTOREWND);
        // Reads away what was sent so far, so that dropSent holds only what the second release and
        // its OK send.
        Received();

        PressAt(cell(1).x, cell(1).y);
        ReleaseAt(mode, 620, 450);
        confirm("3");
        dropSent = Received();
    });
    EXPECT_EQ(Moves(requests), (std::vector<Request>{{MM_STORE_PUT, 4, 2}}));
    // The length 6 is given because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(dropSent, testsupport::ToHex(std::string("\x63\x03\x05\x00\x03\x00", 6)))
        << "three of the stack dropped on the ground";
}

// Unlike closing a sub window on its own, closing the storage takes its companions away without
// clearing their bits in the mask. The storage itself only sends its request and stays.
TEST_F(StorageWindowsTest, CloseRemovesTheCompanionsAndAsksTheServer) {
    bool gone = false;
    const auto requests = InGameMode([&](CGameMode&) {
        Mask() = 0;
        Store(1, 501, 0, 3);
        UIItemStoreWnd* storage = Open();
        CategoryBox(*storage, 0)->SetCheck(1);
        Search(storage, "Red");
        storage->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        g_windowMgr.ProcessInput();
        gone = Sub(0) == nullptr && FindWindow() == nullptr && g_windowMgr.GetWindow(WID_ITEMSTOREWND) != nullptr;
        EXPECT_EQ(Mask(), 0x01) << "the next storage reopens the sub window";
    });
    EXPECT_TRUE(gone) << "the storage itself waits for the server";
    EXPECT_EQ(Moves(requests), (std::vector<Request>{{MM_STORE_CLOSE, 0, 0}}));
}

TEST_F(StorageWindowsTest, TheSnapshotIsTwoEmptyChunksAndARestoreRefreshes) {
    UIItemStoreWnd* storage = Open();
    const std::vector<BYTE> snapshot = storage->MakeSnapshot();
    EXPECT_EQ(snapshot, (std::vector<BYTE>{0xA4, 0x51, 0, 0, 0, 0, 0xA5, 0x51, 0, 0, 0, 0}));
    Store(1, 501, 0, 3);
    // The bytes are passed by address and length. The chunks hold nothing, but reading them ends
    // in a refresh, which is how item 501, stored after Open, gets listed.
    storage->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()), 12, 0, 0);
    EXPECT_EQ(Ids(storage), std::vector<int>{501});
    Store(2, 502, 0, 3);
    // Three bytes do not make up the first chunk, so no refresh follows and 502 stays unlisted.
    storage->SendMsg(nullptr, UIM_RESTORESTATE, reinterpret_cast<std::intptr_t>(snapshot.data()), 3, 0, 0);
    EXPECT_EQ(Ids(storage), std::vector<int>{501}) << "a cut chunk list is not read";
}

// The four packets open the storage under its name, bring one item, end the list and set the
// count. The end of the list takes the place of the SetContentsReady that Open calls in the other
// tests.
TEST_F(StorageWindowsTest, TheStoragePacketsOpenTheWindowFillItAndMovesGoThroughTheGameMode) {
    using testsupport::PacketBuilder;
    const auto requests = InGameMode([&](CGameMode& mode) {
        testsupport::DispatchHarness harness;
        g_gameState.AddInventoryItem(Carried(4, 502, 0, 5), false);
        harness.Arrive(PacketBuilder(0xB08, true).U8(2).Text("Vaultkeep").Build());
        // The 7, 501 and 5 are the index, the item id and the amount; the withdrawal at the end
        // must name the same index and amount.
        harness.Arrive(
            PacketBuilder(0xB09, true).U8(2).I16(7).U32(501).U8(0).I16(5).U32(0).Zeros(16).U32(0).U8(1).Build());
        harness.Arrive(PacketBuilder(0xB0B).U8(2).U8(0).Build());
        harness.Arrive(PacketBuilder(0xF2).I16(1).I16(600).Build());
        harness.Dispatch();
        auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.GetWindow(WID_ITEMSTOREWND));
        ASSERT_NE(storage, nullptr);
        EXPECT_STREQ(storage->GetTitle()->GetText(), "Vaultkeep");
        EXPECT_EQ(Ids(storage), std::vector<int>{501});
        EXPECT_EQ(storage->GetCountText(), "1/600");
        g_windowMgr.RenderWindows();
        EXPECT_FALSE(storage->IsInvalidated()) << "drawn";
        EXPECT_NE(storage->GetScrollBar()->GetShow(), 0) << "the ended list shows the contents, not the notice";

        // A withdrawal onto the inventory and a deposit from it.
        UIItemWnd* inventory = OpenInventory();
        storage->OnLBtnDown(50, 30);
        g_windowMgr.DropAt(inventory->GetX() + 60, inventory->GetY() + 40, &mode.m_drag);
        if (Prompt() != nullptr && Prompt()->GetShow() != 0) {
            Prompt()->GetAmountEdit()->SetText("5");
            Prompt()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        }
        mode.BeginItemDrag(1, Carried(4, 502, 0, 1), 1, -1);
        DropOn(storage, mode);
    });
    EXPECT_EQ(Moves(requests), (std::vector<Request>{{MM_STORE_TAKE, 7, 5}, {MM_STORE_PUT, 4, 1}}));
}

} // namespace
