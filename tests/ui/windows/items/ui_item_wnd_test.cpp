// The inventory through the real framework: the tab filter, the saved rectangle, drops
// by source kind through the manager's drop, double clicks by item type with real Ctrl and
// Shift state, the Alt, Ctrl and plain right clicks, Shift + click links, and the count line.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/mode_mgr.h"
#include "item_windows_fixture.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/fake_mode.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "support/test_chat_window.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_item_collection_wnd.h"
#include "ui/windows/general/ui_message_box.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::Request;
using testsupport::FakeMode;

constexpr int kTitleMsg = 106;

// The helpers fix where an item lies, so a test can click a known cell: OnlyItem puts a single
// record in the first cell of the fourth tab, and kCellX and kCellY point at its centre.
class ItemWndTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // Tests compare against some of these texts: 183 forms the hover balloon's count, 2735 is
        // the line of the identify click, and 1465, 2050, 1471 and 2051 are the tab captions in
        // that order.
        LoadMessages({{kTitleMsg, "Items"},
                      {183, "%s: %d ea"},
                      {1226, "Use %s?"},
                      {1465, "I"},
                      {1471, "E"},
                      {2050, "W"},
                      {2051, "F"},
                      {2551, "%s [%d]: %d ea"},
                      {2735, "no magnifier"},
                      {2843, "lock"},
                      {2860, "count"}});
    }

    // The list indexes the inventory shows on a tab.
    static std::set<int> Shown(UIItemWnd& inventory, int tab) {
        // Sends the tab change straight to the window, so its list is rebuilt for that tab. The
        // result is a set: it tells which items are listed, not their order.
        inventory.SendMsg(nullptr, UIM_TAB_CHANGED, tab, 0, 0, 0);
        std::set<int> indexes;
        for (const SItemRecord& item : inventory.GetItemList()) {
            indexes.insert(item.index);
        }
        return indexes;
    }
    // The inventory holding just this item, shown on the fourth tab; the centre of its cell.
    UIItemWnd* OnlyItem(SItemRecord item) {
        // Looping tests call this once per case, so the item of the case before has to go first.
        g_gameState.ClearInventory();
        // The flag puts the item on the fourth tab whatever its type, so one helper serves all
        // item types. The record is a copy and the caller's stays unflagged.
        item.placedInTab = 1;
        g_gameState.AddInventoryItem(item, false);
        UIItemWnd* inventory = OpenInventory();
        inventory->SendMsg(nullptr, UIM_TAB_CHANGED, 3, 0, 0, 0);
        return inventory;
    }
    // The grid starts at 40, 17 with cells of 32, so the first cell's centre is 40 + 16 = 56 and
    // 17 + 16 = 33.
    static constexpr int kCellX = 56;
    static constexpr int kCellY = 33;
};

// Checks what a freshly opened inventory is made of, as built by the window manager's factory.
TEST_F(ItemWndTest, TheFactoryMakesTheInventoryWithItsTabsControlsAndTitle) {
    UIItemWnd* inventory = OpenInventory();
    ASSERT_NE(inventory, nullptr) << "the placeholder of window 8 is gone";
    ASSERT_NE(inventory->GetTabControl(), nullptr);
    EXPECT_EQ(inventory->GetTabControl()->GetCaptions(), (std::vector<std::string>{"I", "W", "E", "F"}));
    EXPECT_EQ(inventory->GetTabControl()->m_tabColors[3], 0xFFDECE);
    EXPECT_EQ(inventory->GetTabControl()->GetX(), 3);
    EXPECT_EQ(inventory->GetTabControl()->GetY(), 18);
    EXPECT_EQ(inventory->GetDropLockCheck()->GetId(), CMD_CHECKBOX);
    // The box sits in the bottom strip of 16 pixels, so its place follows the window's height.
    EXPECT_EQ(inventory->GetDropLockCheck()->GetY(), inventory->GetHeight() - 16);
    // The window is bound to the manager's own record, not to a copy; the saved rectangle test
    // relies on this to read back what a closing window stored.
    EXPECT_EQ(inventory->GetBoundRect(), &g_windowMgr.GetRectInfo()[RECT_ITEM]);
    EXPECT_TRUE(inventory->NeedsFrameRefresh());
    // The default width of 280 gives (280 - 40) / 32 = 7 whole columns.
    EXPECT_EQ(inventory->GetColumnCount(), 7);
}

// Gives every type from 0 to 20 one item and asks each tab what it lists, so a type on the wrong
// tab or on two tabs shows up.
TEST_F(ItemWndTest, EachTabListsItsItemTypesAndTheFourthTabOnlyFlaggedItems) {
    // One item per type 0-20 at index type + 1, and a flagged item of type 0 at index 50.
    for (int type = 0; type <= 20; ++type) {
        g_gameState.AddInventoryItem(Carried(type + 1, 501 + type, type, 1), false);
    }
    SItemRecord flagged = Carried(50, 601, 0, 1);
    // Type 0 belongs to the first tab, yet index 50 is expected on the fourth alone: the flag
    // takes an item off its type's tab.
    flagged.placedInTab = 1;
    g_gameState.AddInventoryItem(flagged, false);
    UIItemWnd* inventory = OpenInventory();
    ASSERT_NE(inventory, nullptr);
    struct Case {
        int tab;
        std::vector<int> types;
    };
    // Type 20 is in no row, so an item of that type is listed on no tab.
    for (const Case& c : {Case{0, {0, 1, 2, 18}}, Case{1, {4, 5, 8, 9, 11, 12, 13, 14, 15}},
                          Case{2, {3, 6, 7, 10, 16, 17, 19}}, Case{3, {}}}) {
        std::set<int> expected;
        for (int type : c.types) {
            // The items were added at index type + 1, so type 18 is looked for as index 19.
            expected.insert(type + 1);
        }
        if (c.tab == 3) {
            expected.insert(50);
        }
        EXPECT_EQ(Shown(*inventory, c.tab), expected) << "tab " << c.tab;
        EXPECT_EQ(inventory->GetTab(), c.tab);
    }
}

// Each case fills the saved record, opens the inventory, compares what it shows, then closes it
// and compares what was written back.
TEST_F(ItemWndTest, ASavedRectangleIsKeptOrResetAndAMinimisedOneRestoresItsHeight) {
    // The height the rule keeps for a request of 166, read from a window dragged to it.
    UIItemWnd* probe = OpenInventory();
    // Taken from a real window and not written as a number, so the cases hold whatever height the
    // resize rule settles on.
    probe->SendMsg(nullptr, UIM_RESIZE_DRAG, 7, 280, 166, 0);
    const int kept = probe->GetHeight();
    // The probe has to be gone before the first case, or OpenInventory would not build a window
    // from the record that case fills in. The rectangle it leaves behind does not matter, as the
    // cases set the fields they use.
    g_windowMgr.DeleteWindow(WID_ITEMWND);
    g_windowMgr.ProcessInput();

    struct Case {
        const char* name;
        // org is the height to return to from the minimised state, and radio3 goes into
        // curRadio[2].
        int x, y, w, h, org, tab, radio3;
        // What the window shows.
        int wantX, wantY, wantW, wantTab;
        bool minimised;
    };
    // The rectangle is kept when curRadio[2] is 4 and the place is on the screen. A 5 there, an X
    // too far right or a Y of -1 resets it to 0, 120 with width 280 and the first tab. The
    // minimised row has height 17 and keeps the full height in org.
    const Case cases[] = {
        {"kept", 30, 40, 312, kept, kept, 2, 4, 30, 40, 312, 2, false},
        {"CURRADIO3 5", 30, 40, 312, kept, kept, 2, 5, 0, 120, 280, 0, false},
        {"X beyond the screen", 600, 40, 280, kept, kept, 1, 4, 0, 120, 280, 0, false},
        {"negative Y", 10, -1, 280, kept, kept, 1, 4, 0, 120, 280, 0, false},
        {"minimised", 30, 40, 280, 17, kept, 1, 4, 30, 40, 280, 1, true},
    };
    for (const Case& c : cases) {
        // A reference into the manager's table. It stays usable after the window is deleted, which
        // the checks at the end of the loop need.
        UIWindowRect& rect = g_windowMgr.GetRectInfo()[RECT_ITEM];
        rect.x = c.x;
        rect.y = c.y;
        rect.w = c.w;
        rect.h = c.h;
        rect.orgHeight = c.org;
        rect.curTab = c.tab;
        rect.curRadio[0] = 3;
        rect.curRadio[1] = 3;
        rect.curRadio[2] = c.radio3;
        UIItemWnd* inventory = OpenInventory();
        ASSERT_NE(inventory, nullptr) << c.name;
        EXPECT_EQ(inventory->GetX(), c.wantX) << c.name;
        EXPECT_EQ(inventory->GetY(), c.wantY) << c.name;
        EXPECT_EQ(inventory->GetWidth(), c.wantW) << c.name;
        EXPECT_EQ(inventory->GetTab(), c.wantTab) << c.name;
        EXPECT_EQ(inventory->GetTabControl()->GetSelected(), c.wantTab) << c.name;
        // The window opens at the title bar's height of 17, and the minimise command then works as
        // a toggle back to the saved height.
        if (c.minimised) {
            EXPECT_EQ(inventory->GetHeight(), 17) << c.name;
            inventory->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
            // Only the reset rows expect X 0, so this picks them out. The record itself must
            // already hold the reset values while the window is open, not just after it closes.
            EXPECT_EQ(inventory->GetHeight(), kept) << "the toggle restores the saved height";
        } else if (c.wantX == 0) {
            EXPECT_EQ(rect.orgHeight, 120) << c.name;
            EXPECT_EQ(rect.curRadio[2], 4) << c.name;
            EXPECT_EQ(rect.curTab, 0) << c.name;
        } else {
            EXPECT_EQ(inventory->GetHeight(), kept) << c.name;
        }
        // Closing makes the window store its rectangle and tab; the record is read after the
        // manager's next pass.
        g_windowMgr.DeleteWindow(WID_ITEMWND);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(rect.curTab, c.wantTab) << "StoreInfo writes the tab back: " << c.name;
        EXPECT_EQ(rect.x, c.wantX) << c.name;
        EXPECT_EQ(rect.w, c.wantW) << c.name;
        // This window was restored before it closed, so the record must hold the full height again
        // and not 17.
        if (c.minimised) {
            EXPECT_EQ(rect.h, kept) << c.name;
            EXPECT_EQ(rect.orgHeight, kept) << c.name;
        }
    }
}

// Watches the cell background as well as the height, because a minimised window must also stop
// drawing its grid.
TEST_F(ItemWndTest, ADoubleClickOnTheTitleMinimisesToTheTitleBarAndBack) {
    // A plain red cell picture, written before the window opens, lets the test recognise drawn
    // cells by counting pixels of that colour.
    WriteBitmap(std::string(kUIFolder) + "basic_interface\\itemwin_mid.bmp", 32, 32,
                std::vector<DWORD>(32 * 32, 0xFFFF0000u));
    UIItemWnd* inventory = OpenInventory();
    const int height = inventory->GetHeight();
    // Forces a full redraw first, so the count reflects the present state and not an earlier
    // drawing. The mask leaves out the alpha byte.
    auto cellPixels = [&] {
        inventory->InvalidateAll();
        inventory->UpdateSurface(1);
        int red = 0;
        for (int y = 0; y < inventory->GetHeight(); ++y) {
            for (int x = 0; x < inventory->GetWidth(); ++x) {
                red += (PixelAt(*inventory, x, y) & 0xFFFFFF) == 0xFF0000u ? 1 : 0;
            }
        }
        return red;
    };
    EXPECT_GT(cellPixels(), 0) << "the open window draws its empty cells";
    // Y 5 is inside the title bar, which is 17 high, so the click is on no item.
    inventory->OnLBtnDblClk(100, 5);
    EXPECT_EQ(inventory->GetHeight(), 17);
    EXPECT_EQ(cellPixels(), 0);
    // The full height is remembered while minimised, which is what the second double click returns
    // to.
    EXPECT_EQ(inventory->GetRestoreHeight(), height);
    inventory->OnLBtnDblClk(100, 5);
    EXPECT_EQ(inventory->GetHeight(), height);
}

// Each row drops one held item on a grid cell or a tab and checks every way the inventory can
// answer: a request to the mode, the amount prompt, a packet, or a message to another window.
TEST_F(ItemWndTest, DropsAreAnsweredBySourceKind) {
    ConnectServer();
    SItemRecord one = Carried(7, 501, 0, 1);
    SItemRecord five = Carried(8, 502, 0, 5);
    g_gameState.AddStorageItem(one, false);
    g_gameState.AddStorageItem(five, false);
    SItemRecord carried = Carried(3, 503, 0, 4);
    g_gameState.AddInventoryItem(carried, false);
    // The numbers in the tab names count from 0, so kTab3 is the fourth tab, whose items are
    // flagged.
    enum Where { kGrid, kTab3, kTab1 };
    struct Case {
        const char* name;
        int source;
        SItemRecord item;
        // slot matters for worn and swap set items, which are named by slot in their requests;
        // other sources pass -1.
        int count, slot;
        Where where;
        bool trading;
        std::vector<Request> requests;
        bool prompt;
        // Hex text to be found in the sent bytes. Empty means that no tab packet may open what was
        // sent.
        std::string packet;
        int windowId, windowMessage; // a placeholder that hears of the drop; 0 none
    };
    // From storage or cart a stack of 1 is requested at once, while a larger one opens the prompt
    // and stays held. Worn items and swap sets send their slot, with 0 or 1 telling the first set
    // from the second. The tab packet is 07 09, then the index low byte first, so 3 is 03 00, then
    // 00 for the fourth tab and 01 for the other. While trading, a drop just ends the drag.
    const std::vector<Case> cases = {
        {"storage stack of 1", 6, one, 1, -1, kGrid, false, {{MM_STORE_TAKE, 7, 1}}, false, "", 0, 0},
        {"storage stack of 5", 6, five, 5, -1, kGrid, false, {}, true, "", 0, 0},
        {"cart stack of 1", 9, Carried(9, 504, 0, 1), 1, -1, kGrid, false, {{MM_CART_TAKE, 9, 1}}, false, "", 0, 0},
        {"cart stack of 3", 9, Carried(9, 504, 0, 3), 3, -1, kGrid, false, {}, true, "", 0, 0},
        // The compose window takes the attachment back through the server.
        {"mail",
         15,
         Carried(3, 503, 0, 1),
         1,
         -1,
         kGrid,
         false,
         {{gamemsg::MM_MAIL_DETACH_ITEM, 3, 1}},
         false,
         "",
         WID_TSDEXCOMPOSEWND,
         104},
        {"equipment", 2, Carried(11, 1201, 4, 1), 1, 5, kGrid, false, {{MM_TAKE_OFF_ITEM, 5, 0}}, false, "", 0, 0},
        {"first swap set",
         17,
         Carried(12, 1202, 4, 1),
         1,
         3,
         kGrid,
         false,
         {{MM_SWAP_SET_REMOVE, 3, 0}},
         false,
         "",
         0,
         0},
        {"second swap set",
         18,
         Carried(12, 1202, 4, 1),
         1,
         3,
         kGrid,
         false,
         {{MM_SWAP_SET_REMOVE, 3, 1}},
         false,
         "",
         0,
         0},
        {"a make material",
         14,
         Carried(13, 994, 3, 1),
         1,
         -1,
         kGrid,
         false,
         {},
         false,
         "",
         WID_MAKETARGETPROCESSWND,
         75},
        {"refining", 28, Carried(14, 1203, 4, 1), 1, -1, kGrid, false, {}, false, "", 0, 0},
        {"inventory on the grid", 1, carried, 4, -1, kGrid, false, {}, false, "", 0, 0},
        {"inventory on tab 3",
         1,
         carried,
         4,
         -1,
         kTab3,
         false,
         {},
         false,
         "07090300"
         "00",
         0,
         0},
        {"inventory on tab 1",
         1,
         carried,
         4,
         -1,
         kTab1,
         false,
         {},
         false,
         "07090300"
         "01",
         0,
         0},
        {"storage while trading", 6, one, 1, -1, kGrid, true, {}, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        UIRecordingPlaceholderWnd* heard = nullptr;
        const auto requests = InGameMode(
            [&](CGameMode& mode) {
                // Throws away what the mode's start sent, so the packet check sees the drop's
                // bytes alone.
                Received();
                UIItemWnd* inventory = OpenInventory();
                ASSERT_NE(inventory, nullptr);
                // An open exchange window is what counts as trading here.
                if (c.trading) {
                    g_windowMgr.MakeWindow(WID_EXCHANGEWND);
                }
                if (c.windowId != 0) {
                    heard = Placeholder(g_windowMgr.MakeWindow(c.windowId));
                }
                // Done after the other windows are made, since one of them could otherwise lie
                // over the drop point and take the drop.
                g_windowMgr.BringToFront(inventory);
                mode.BeginItemDrag(c.source, c.item, c.count, c.slot);
                int x = inventory->GetX() + kCellX;
                int y = inventory->GetY() + kCellY;
                // GetGlobalCoor turns the tab control's own 0, 0 into a screen point through its
                // reference arguments. The tabs run downwards, so the offset goes into y, and the
                // 3 added to both lands the point inside the tab.
                if (c.where != kGrid) {
                    UITabControl* tabs = inventory->GetTabControl();
                    x = 0;
                    y = 0;
                    tabs->GetGlobalCoor(x, y);
                    x += 3;
                    y += tabs->TabOffset(c.where == kTab3 ? 3 : 1) + 3;
                }
                // True is expected in all rows, even where the drop changes nothing.
                EXPECT_TRUE(g_windowMgr.DropAt(x, y, &mode.m_drag)) << c.name;
                UIItemDropCntWnd* prompt = Prompt();
                // The prompt may exist but be hidden, so existing is not enough to count as asked.
                EXPECT_EQ(prompt != nullptr && prompt->GetShow() != 0, c.prompt) << c.name;
                if (c.prompt) {
                    EXPECT_EQ(prompt->GetPurpose(), 6) << c.name;
                    // The prompt still needs the record to know what to move, so the drag must not
                    // end until it is answered.
                    EXPECT_EQ(mode.m_drag.source, c.source) << "the drag stays held: " << c.name;
                } else {
                    EXPECT_EQ(mode.m_drag.source, 0) << "the drag ended: " << c.name;
                }
                if (heard != nullptr) {
                    EXPECT_EQ(heard->CountMessages(c.windowMessage), 1) << c.name;
                }
                const std::string sent = Received();
                if (c.packet.empty()) {
                    // rfind from position 0 is a test for the start of the text; other bytes may
                    // have been sent.
                    EXPECT_NE(sent.rfind("0709", 0), 0u) << c.name << ": " << sent;
                } else {
                    EXPECT_NE(sent.find(c.packet), std::string::npos) << c.name << ": " << sent;
                }
                // A leftover exchange window would make the next row a trade, and a prompt still
                // shown would look like that row's own.
                g_windowMgr.DeleteWindow(WID_EXCHANGEWND);
                g_windowMgr.DeleteWindow(WID_ITEMWND);
                g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 0);
            },
            false);
        EXPECT_EQ(requests, c.requests) << c.name;
    }
}

// Double clicks the item at index 20 under a fake mode and compares the complete list of messages
// it sends, so an extra request fails a row as surely as a missing one.
TEST_F(ItemWndTest, DoubleClicksUseOrEquipByItemTypeWithCtrlAndTheSwapPanel) {
    // The script decides which items are pet accessories, and here it says yes to 10013 alone.
    UseScript("function IsPetAccessory(id) return id == 10013 end");
    // The location is where an item can be worn and the wear location where it is worn now; 0 in
    // the second means not worn.
    auto item = [](int type, int itemId, std::uint32_t location, std::uint32_t worn, bool identified) {
        SItemRecord r = Carried(20, itemId, type, 1);
        r.location = location;
        r.wearLocation = worn;
        r.identified = identified ? 1 : 0;
        return r;
    };
    struct Case {
        const char* name;
        SItemRecord item;
        bool ctrl, panel;
        std::vector<Request> requests;
    };
    // Types 0 and 2 are used and type 6 asks for card targets. Ammunition and armour are equipped
    // with their location as the second value, by different requests. Ctrl adds to the swap set
    // only with the panel open; without it ammunition is equipped as usual. A worn item does
    // nothing unless it is a pet accessory, and so does armour that is unidentified or has no
    // location.
    const std::vector<Case> cases = {
        {"usable 0", item(0, 501, 0, 0, true), false, false, {{MM_USE_ITEM, 20, 0}}},
        {"usable 2", item(2, 501, 0, 0, true), false, false, {{MM_USE_ITEM, 20, 0}}},
        {"type 3", item(3, 909, 0, 0, true), false, false, {}},
        {"type 7", item(7, 9001, 0, 0, true), false, false, {}},
        {"card", item(6, 4001, 0, 0, true), false, false, {{MM_REQ_CARD_TARGETS, 20, 0}}},
        {"ammunition", item(10, 1750, 0x8000, 0, true), false, false, {{MM_EQUIP_PLAIN, 20, 0x8000}}},
        {"worn ammunition", item(10, 1750, 0x8000, 0x8000, true), false, false, {}},
        {"ammunition, Ctrl, panel", item(10, 1750, 0x8000, 0, true), true, true, {{MM_SWAP_SET_ADD, 20, 0x8000}}},
        {"ammunition, Ctrl only", item(10, 1750, 0x8000, 0, true), true, false, {{MM_EQUIP_PLAIN, 20, 0x8000}}},
        {"armour", item(5, 2301, 0x10, 0, true), false, false, {{MM_EQUIP_ITEM, 20, 0x10}}},
        {"unidentified armour", item(5, 2301, 0x10, 0, false), false, false, {}},
        {"worn armour", item(5, 2301, 0x10, 0x10, true), false, false, {}},
        {"worn pet accessory", item(5, 10013, 0x10, 0x10, true), false, false, {{MM_EQUIP_ITEM, 20, 0x10}}},
        {"armour without a location", item(5, 2301, 0, 0, true), false, false, {}},
        {"armour, Ctrl, panel", item(5, 2301, 0x10, 0, true), true, true, {{MM_SWAP_SET_ADD, 20, 0x10}}},
        {"type 20", item(20, 2301, 0x10, 0, true), false, false, {}},
    };
    for (const Case& c : cases) {
        UIItemWnd* inventory = OnlyItem(c.item);
        // A process-wide flag, so it is set in every row and not just where the panel is open.
        g_swapPanelOpen = c.panel ? 1 : 0;
        if (c.ctrl) {
            HoldKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        }
        const auto sent =
            testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) { inventory->OnLBtnDblClk(kCellX, kCellY); });
        std::vector<Request> requests;
        for (const auto& m : sent) {
            requests.push_back({m.message, m.a, m.b});
        }
        EXPECT_EQ(requests, c.requests) << c.name;
        // The key state is shared too: a Ctrl left down would turn the next row into a Ctrl click.
        ReleaseKeys();
    }
    // Shift held: nothing at all.
    UIItemWnd* inventory = OnlyItem(item(0, 501, 0, 0, true));
    // The same item is used by a plain double click in the first row, so the empty result is due
    // to Shift alone.
    HoldKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
    EXPECT_TRUE(
        testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) { inventory->OnLBtnDblClk(kCellX, kCellY); }).empty());
}

// The item has type 18. Its double click opens a yes or no box, and the use request may follow
// only after a yes.
TEST_F(ItemWndTest, ACashItemAsksFirstAndNotAtAllWhileItsUseValueIsNegative) {
    UIItemWnd* inventory = OnlyItem(Carried(20, 12202, 18, 1));
    struct Case {
        int useState;
        bool answerYes;
        bool asked;
        std::vector<Request> requests;
    };
    // With -1 no box appears, so the answer is not used. With 0 a yes sends the request. With 3
    // the box appears too, and the no leaves the request out.
    for (const Case& c :
         {Case{-1, true, false, {}}, Case{0, true, true, {{MM_USE_ITEM, 20, 0}}}, Case{3, false, true, {}}}) {
        // The server's manner notice (parameter 4) sets the value the window tests.
        std::vector<BYTE> manner = testsupport::PacketBuilder(0xB0).U16(4).I32(c.useState).Build();
        // Puts the packet into the connection's incoming bytes, so the real handler sets the
        // value. The CGameMode that reads it is a temporary, so the value has to live on outside
        // it for the click below.
        GetConnection().Unreceive(static_cast<int>(manner.size()), manner.data());
        CGameMode().DispatchPackets();
        bool asked = false;
        std::vector<Request> requests;
        testsupport::FakeModeScript script;
        script.body = [&](FakeMode&) { inventory->OnLBtnDblClk(kCellX, kCellY); };
        script.onMessage = [&](FakeMode&, const FakeMode::Message& m) { requests.push_back({m.message, m.a, m.b}); };
        // The box is answered from the mode's update hook. It must be the last message box and the
        // modal window at once, so a box left from before is not answered.
        script.update = [&](FakeMode&) {
            auto* box = dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox());
            if (box != nullptr && g_windowMgr.GetModalWindow() == box) {
                asked = true;
                box->SendMsg(nullptr, UIM_COMMAND, c.answerYes ? CMD_YES : CMD_NO, 0, 0, 0);
            }
            g_windowMgr.ProcessInput();
        };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, "test.rsw");
        // Takes the fake modes out again so they do not reach the next case or test.
        testsupport::ClearFakeModes();
        EXPECT_EQ(asked, c.asked) << c.useState;
        EXPECT_EQ(requests, c.requests) << c.useState;
    }
}

// Opens a set of windows, sets the move gate and right clicks with Alt down. The whole stack of 6
// must go to one window at most.
TEST_F(ItemWndTest, AltRightClickMovesTheStackToTheOpenWindowWhileTheMoveGateIsOpen) {
    struct Case {
        const char* name;
        std::vector<int> open;
        bool ready;
        std::vector<Request> requests;
    };
    // Storage comes before trade and trade before the cart, as the rows with two open windows
    // show. A closed gate or an open NPC dialog stops the move even with the storage open.
    const std::vector<Case> cases = {
        {"storage", {WID_ITEMSTOREWND, WID_EXCHANGEWND}, true, {{MM_STORE_PUT, 20, 6}}},
        {"trade", {WID_EXCHANGEWND, WID_MERCHANTITEMWND}, true, {{MM_EXCHANGE_ADD, 20, 6}}},
        {"cart", {WID_MERCHANTITEMWND}, true, {{MM_CART_PUT, 20, 6}}},
        {"gate closed", {WID_ITEMSTOREWND}, false, {}},
        {"NPC dialog", {WID_ITEMSTOREWND, WID_SAYDIALOGWND}, true, {}},
        {"nothing open", {}, true, {}},
    };
    for (const Case& c : cases) {
        g_gameState.ClearInventory();
        SItemRecord item = Carried(20, 501, 0, 6);
        item.placedInTab = 1;
        g_gameState.AddInventoryItem(item, false);
        HoldKey(SDL_SCANCODE_LALT, SDLK_LALT, true);
        // A value the gate does not take, so a body that did not run cannot pass the check.
        BYTE readyAfter = 9;
        const auto requests = InGameMode(
            [&](CGameMode& mode) {
                UIItemWnd* inventory = OpenInventory();
                inventory->SendMsg(nullptr, UIM_TAB_CHANGED, 3, 0, 0, 0);
                AllowCartWindow();
                for (int id : c.open) {
                    g_windowMgr.MakeWindow(id);
                }
                // Set last before the click, so nothing done while opening the windows can change
                // it.
                mode.m_itemMoveReady = c.ready ? 1 : 0;
                inventory->OnRBtnDown(kCellX, kCellY);
                readyAfter = mode.m_itemMoveReady;
                // The windows belong to this row; left open, a storage window would win over the
                // trade or cart of the next.
                for (int id : c.open) {
                    g_windowMgr.DeleteWindow(id);
                }
            },
            false);
        EXPECT_EQ(requests, c.requests) << c.name;
        // A move closes the gate. It stays open only if it was open and nothing was sent, as with
        // the NPC dialog, and a closed one stays closed.
        EXPECT_EQ(readyAfter, c.requests.empty() && c.ready ? 1 : 0) << c.name;
        ReleaseKeys();
    }
}

// The chat line and the packet are checked apart, because one can come without the other.
TEST_F(ItemWndTest, CtrlRightClickAsksToIdentifyOnTheEquipmentTabOnly) {
    ConnectServer();
    struct Case {
        const char* name;
        int tab; // the item is of a type that tab lists
        bool identified;
        bool magnifier;
        int itemId;
        bool line;
        std::string packet;
    };
    // The line depends on the tab and on carrying a magnifier, the packet on the equipment tab and
    // an unidentified item. So an identified item still gets the line but no packet. The packet
    // ends in 14 00, which is index 20 with the low byte first.
    const std::vector<Case> cases = {
        {"equipment tab", 1, false, false, 2301, true, "350a1400"},
        {"with a magnifier", 1, false, true, 2301, false, "350a1400"},
        {"identified", 1, true, false, 2301, true, ""},
        {"usable tab", 0, false, false, 501, true, ""},
        {"pet egg", 2, false, false, 9001, false, ""},
    };
    for (const Case& c : cases) {
        g_gameState.ClearInventory();
        // One type that each of the first three tabs lists, looked up by the tab number: 0 for tab
        // 0, 5 for tab 1 and 7 for tab 2.
        const int types[] = {0, 5, 7};
        SItemRecord item = Carried(20, c.itemId, types[c.tab], 1);
        item.identified = c.identified ? 1 : 0;
        g_gameState.AddInventoryItem(item, false);
        if (c.magnifier) {
            // Type 2 is listed on the first tab, so the magnifier does not show up beside the item
            // on the equipment tab.
            g_gameState.AddInventoryItem(Carried(30, 611, 2, 1), false);
        }
        UIItemWnd* inventory = OpenInventory();
        inventory->SendMsg(nullptr, UIM_TAB_CHANGED, c.tab, 0, 0, 0);
        // The click goes to the first cell, so the item has to be there or the row would test
        // nothing.
        ASSERT_EQ(inventory->GetItemAt(0).index, 20) << c.name;
        HoldKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        // Empties the chat lines and sent bytes gathered so far, leaving only what the click
        // causes.
        TakeChatLines();
        Received();
        inventory->OnRBtnDown(kCellX, kCellY);
        const auto lines = TakeChatLines();
        ASSERT_EQ(lines.size(), c.line ? 1u : 0u) << c.name;
        if (c.line) {
            EXPECT_EQ(lines[0].first, "no magnifier");
        }
        EXPECT_EQ(Received(), c.packet) << c.name;
        ReleaseKeys();
        g_windowMgr.DeleteWindow(WID_ITEMWND);
        g_windowMgr.ProcessInput();
    }
}

// Without a modifier key the click opens the information window with the item under the mouse.
TEST_F(ItemWndTest, APlainRightClickShowsTheItemInTheInformationWindow) {
    UIItemWnd* inventory = OnlyItem(Carried(20, 501, 0, 3));
    inventory->OnRBtnDown(kCellX, kCellY);
    auto* info = dynamic_cast<UIItemCollectionWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->GetItem().index, 20);
    EXPECT_EQ(info->GetItem().GetItemId(), 501);
    // Closed again so that the second click can prove it opens nothing.
    g_windowMgr.DeleteWindow(WID_ITEMCOLLECTIONWND);
    // 10, 10 is left of the grid, which starts at 40, and above its first row at 17.
    inventory->OnRBtnDown(10, 10);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND), nullptr) << "no item under the mouse";
}

// A press starts the drag in any case unless the item is moving. With Shift down it also writes a
// link into the focused input, but only for an identified item.
TEST_F(ItemWndTest, APressDragsTheItemAndShiftLinksItIntoTheFocusedInputUnlessItIsMoving) {
    struct Case {
        const char* name;
        bool shift, identified, moving;
        bool dragged, linked;
    };
    // Shift adds the link and does not replace the drag, so the second row expects both. A moving
    // item has dragLocked set and gives neither.
    for (const Case& c :
         {Case{"plain press", false, true, false, true, false}, Case{"Shift", true, true, false, true, true},
          Case{"Shift on an unidentified item", true, false, false, true, false},
          Case{"a moving item", true, true, true, false, false}}) {
        SItemRecord item = Carried(20, 501, 0, 3);
        item.identified = c.identified ? 1 : 0;
        item.dragLocked = c.moving ? 1 : 0;
        if (c.shift) {
            HoldKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
        }
        int source = -1;
        std::string line;
        InGameMode([&](CGameMode& mode) {
            UIItemWnd* inventory = OnlyItem(item);
            // The chat input needs a parent window known to the manager before it can take the
            // focus.
            auto* host = new UIWindow();
            host->Create(200, 20);
            auto* input = new UIChatEditCtrl();
            input->Create(200, 20);
            // The id makes it the whisper input, one the link may go to.
            input->SetId(CTRL_WHISPER_INPUT);
            host->AddChild(input);
            g_windowMgr.AddWindow(host);
            g_windowMgr.SetFocus(input);
            inventory->OnLBtnDown(kCellX, kCellY);
            source = mode.m_drag.source;
            // The drag takes the whole stack of 3; a count of 0 means that none began.
            EXPECT_EQ(mode.m_drag.count, c.dragged ? 3 : 0) << c.name;
            line = input->GetText();
            // The input must not stay focused once the test has read it, or the next case would
            // start with the focus on an old control.
            g_windowMgr.SetFocus(nullptr);
        });
        EXPECT_EQ(source, c.dragged ? 1 : 0) << c.name;
        // Checks that something was written, not the form of the link.
        EXPECT_EQ(!line.empty(), c.linked) << c.name << ": " << line;
        ReleaseKeys();
    }
}

// The text and place are copied out inside the mode's body, because the balloon belongs to the
// mode.
TEST_F(ItemWndTest, TheHoverBalloonNamesTheItemWithItsCount) {
    SItemRecord item = Carried(20, 501, 0, 3);
    UIItemWnd* inventory = OnlyItem(item);
    std::string shown;
    int x = -1;
    testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode& mode) {
        inventory->OnMouseHover(kCellX, kCellY);
        ASSERT_NE(mode.m_balloon, nullptr);
        // Joined without a separator, so the check does not depend on how the balloon breaks its
        // lines.
        for (const std::string& line : mode.m_balloon->GetLines()) {
            shown += line;
        }
        x = mode.m_balloon->GetX();
    });
    // Message 183 puts the name before the count, which gives the name followed by : 3 ea.
    EXPECT_EQ(shown, inventory->GetItemAt(0).GetDisplayName() + ": 3 ea");
    // 40 is the left edge of the grid inside the window.
    EXPECT_GE(x, inventory->GetX() + 40) << "at the cell, on the screen";
}

// Draws the inventory with 99 and with 100 items and looks for red in the part of the bottom strip
// where the count stands.
TEST_F(ItemWndTest, TheCountTurnsRedAtAHundredItems) {
    auto redPixels = [this](const UIWindow& window) {
        int red = 0;
        for (int y = window.GetHeight() - 16; y < window.GetHeight(); ++y) {
            for (int x = 35; x < 60; ++x) {
                const DWORD p = PixelAt(window, x, y) & 0xFFFFFF;
                // Accepts near red and not just the pure colour, since the edges of drawn letters
                // can be blended with the background.
                if ((p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40) {
                    ++red;
                }
            }
        }
        return red;
    };
    struct Case {
        int carried;
        bool red;
    };
    for (const Case& c : {Case{99, false}, Case{100, true}}) {
        g_gameState.ClearInventory();
        // Every item gets its own index, so they stay separate records and the count equals the
        // number added.
        for (int i = 1; i <= c.carried; ++i) {
            g_gameState.AddInventoryItem(Carried(i, 501, 0, 1), false);
        }
        EXPECT_EQ(UIItemWnd::CountItemsShown(), c.carried);
        UIItemWnd* inventory = OpenInventory();
        inventory->InvalidateAll();
        inventory->UpdateSurface(1);
        EXPECT_EQ(redPixels(*inventory) > 0, c.red) << c.carried;
        // The next case needs a new window for its own item count.
        g_windowMgr.DeleteWindow(WID_ITEMWND);
        g_windowMgr.ProcessInput();
    }
}

// The box changes a flag in the game state, not one of the window's own, so the state outlives the
// window.
TEST_F(ItemWndTest, TheDropLockBoxTogglesTheProcessWideFlagAndTheCloseButtonDeletes) {
    UIItemWnd* inventory = OpenInventory();
    EXPECT_EQ(g_gameState.m_inventoryDropBlocked, 0);
    // The point is relative to the box itself, so 2, 2 is just inside its corner.
    inventory->GetDropLockCheck()->OnLBtnDown(2, 2);
    EXPECT_EQ(g_gameState.m_inventoryDropBlocked, 1);
    inventory->GetDropLockCheck()->OnLBtnDown(2, 2);
    EXPECT_EQ(g_gameState.m_inventoryDropBlocked, 0);
    inventory->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    // Close removes the window from the manager; hiding it would leave it to be found here.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
}

} // namespace
