// The equipment window through the window manager and the real game mode: its slot hit
// points, taking items off, drops by source and type, the release and cart buttons by
// cart and option bits, the swap panel kept open across windows, the title packet, its
// layout entry, and the other player's window that ignores clicks.
#include <gtest/gtest.h>

#include <functional>

#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "gamedata/achievement_mgr.h"
#include "graphics/dc_bitmap.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/controls/ui_list_box_variants.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/ui_equip_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"
#include "ui/windows/items/ui_swap_equipment_wnd.h"

namespace {

using itemtest::Carried;
using itemtest::ItemWindowTest;
using itemtest::Request;

// Top of the slot area inside the window. The tests write y as kT plus an offset, so the points
// stay right if the title part changes height.
constexpr int kT = UIEquipWnd::kTopOffset;

// An identified item worn in the slot (its equip location is the slot's bit).
SItemRecord Worn(int index, int itemId, int slot) {
    SItemRecord item = Carried(index, itemId, 4, 1);
    // Both masks hold the slot's own bit: slot 4 gives 1 << 4 = 0x10, the same value the drop test
    // gives its armour by hand.
    item.location = 1u << slot;
    item.wearLocation = 1u << slot;
    return item;
}

class EquipWndTest : public ItemWindowTest {
protected:
    // The cast gives null both when the manager makes nothing and when it makes another class, so
    // callers assert the result before using it.
    UIEquipWnd* Open(int id = WID_EQUIPWND) { return dynamic_cast<UIEquipWnd*>(g_windowMgr.MakeWindow(id)); }

    // What the body asks of the running game mode with window `id` opened in it.
    std::vector<Request> WithWindow(const std::function<void(UIEquipWnd&)>& body, int id = WID_EQUIPWND) {
        // The assertion sits in the inner lambda because a fatal gtest assertion returns from the
        // function it stands in, which must return void. When it fails the body is skipped, and
        // the requests gathered so far are still returned.
        return InGameMode([&](CGameMode&) {
            UIEquipWnd* window = Open(id);
            ASSERT_NE(window, nullptr);
            body(*window);
        });
    }
    // A drop on the window at a point of its slot area, in the running game mode.
    std::vector<Request> DropOn(SDragInfo drag, bool tradeOpen = false) {
        return WithWindow([&](UIEquipWnd& window) {
            if (tradeOpen) {
                g_windowMgr.MakeWindow(WID_EXCHANGEWND);
            }
            ASSERT_TRUE(g_windowMgr.DropAt(window.GetX() + 15, window.GetY() + kT + 60, &drag));
        });
    }
};

TEST_F(EquipWndTest, SlotsAreHitByTheirColumnsAndRows) {
    UIEquipWnd* window = Open();
    ASSERT_NE(window, nullptr);
    const int w = window->GetWidth();
    // The points sit on the edges. The left column takes x from 6 to 29 and 30 is outside; the
    // right one takes 251 to 274 and 250 is outside. Rows start at kT + 17 and step by 26, so the
    // fifth starts at kT + 121, and kT + 146 is already below it. Slot numbers do not follow the
    // rows: the top pair is 8 and 9, the second 0 and 4, the fifth 3 and 7, while 15 lies in the
    // middle.
    const struct {
        int x, y, slot;
    } cases[] = {
        {6, kT + 17, 8},           {29, kT + 17 + 26, 0},  {10, kT + 17 + 26 * 4, 3},  {30, kT + 50, -1},
        {251, kT + 17, 9},         {274, kT + 17 + 26, 4}, {260, kT + 17 + 26 * 4, 7}, {250, kT + 50, -1},
        {w / 2 - 10, kT + 50, 15}, {10, kT + 16, -1},      {10, kT + 146, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(window->SlotAt(c.x, c.y), c.slot) << c.x << ", " << c.y;
    }
}

TEST_F(EquipWndTest, TheOwnWindowGrowsByItsCheckBoxAndBindsItsEntryAtItsFullHeight) {
    // A reference into the manager's own table, so the later checks on rect see whatever the
    // window writes back. It is filled before Open because the window takes its position from it
    // while opening.
    UIWindowRect& rect = g_windowMgr.GetRectInfo().rects[RECT_EQUIP];
    rect = UIWindowRect{12, 34, 280, 187, 1, 187};
    UIEquipWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetHeight(), 187);
    EXPECT_EQ(window->GetX(), 12);
    EXPECT_EQ(window->GetY(), 34);
    EXPECT_EQ(rect.h, 187);
    EXPECT_EQ(rect.orgHeight, 187) << "the entry stays valid for the next opening";
    // The deletion is followed by an input pass before the window is opened again, so the second
    // Open has to place a new window from the stored entry.
    g_windowMgr.DeleteWindow(WID_EQUIPWND);
    g_windowMgr.ProcessInput();
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetX(), 12) << "the stored entry is accepted again";
}

TEST_F(EquipWndTest, DoubleClicksTakeOffTheItemUnderThePointOrMinimise) {
    // Both sets are filled at the same slot with different items, so only the last value of the
    // request tells them apart: 0 for the equipment, 1 for the costume. The request names the
    // slot, 4, and not the inventory index 7 or 9.
    g_gameState.SetEquipSlots(Worn(7, 2301, 4));
    g_gameState.SetCostumeEquipSlots(Worn(9, 19500, 4));
    // The point is in the right column, and (50 - 17) / 26 = 1 makes it the second row, which is
    // slot 4. Later tests use the same point for the same slot.
    EXPECT_EQ(WithWindow([](UIEquipWnd& w) { w.OnLBtnDblClk(255, kT + 50); }),
              (std::vector<Request>{{MM_TAKE_OFF_ITEM, 4, 0}}));
    // Same row but in the left column, so slot 0, where neither set has an item.
    EXPECT_TRUE(WithWindow([](UIEquipWnd& w) { w.OnLBtnDblClk(10, kT + 50); }).empty()) << "an empty slot";
    EXPECT_EQ(WithWindow([](UIEquipWnd& w) {
                  w.SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
                  w.OnLBtnDblClk(255, kT + 50);
              }),
              (std::vector<Request>{{MM_TAKE_OFF_ITEM, 4, 1}}))
        << "the costume tab takes off the costume";
    WithWindow([](UIEquipWnd& w) {
        // y = 5 lies in the title bar, so the double click folds the window to its title height
        // and a second one restores the full 187.
        w.OnLBtnDblClk(100, 5);
        EXPECT_EQ(w.GetHeight(), UIEquipWnd::kTitleHeight);
        w.OnLBtnDblClk(100, 5);
        EXPECT_EQ(w.GetHeight(), 187);
    });
}

TEST_F(EquipWndTest, DropsWearByTheirSourceAndTypeAndAlwaysEndTheDrag) {
    SItemRecord armour = Carried(5, 2301, 4, 1);
    armour.location = 0x10;
    SItemRecord card = Carried(6, 4001, 6, 1);
    SItemRecord arrow = Carried(8, 1750, 10, 30);
    // 0x8000 is 1 << 15, the bit of slot 15 in the middle of the window.
    arrow.location = 0x8000;
    // A copy of the armour that differs only in being worn, so a refusal can only come from
    // wearLocation. It needs its own index because the drags name items by index.
    SItemRecord worn = armour;
    worn.index = 9;
    worn.wearLocation = 0x10;
    // Again the armour with one change, the cleared identified flag, under its own index.
    SItemRecord unknown = armour;
    unknown.index = 11;
    unknown.identified = 0;
    auto drag = [](int source, int id, int slot) {
        SDragInfo d;
        d.source = source;
        d.id = id;
        d.slot = slot;
        return d;
    };
    // Messages are listed in the order they must arrive: a wear request comes before the end of
    // the drag, and a refused drop still ends the drag. Source 1 names an inventory item by its
    // index, 17 and 18 are the two swap sets, and 2 is the equipment itself.
    const struct {
        const char* what;
        SDragInfo drag;
        std::vector<int> messages;
    } cases[] = {
        {"armour", drag(1, 5, -1), {MM_EQUIP_ITEM, MM_CANCEL_DRAG}},
        {"card", drag(1, 6, -1), {MM_CANCEL_DRAG}},
        {"arrows", drag(1, 8, -1), {MM_EQUIP_PLAIN, MM_CANCEL_DRAG}},
        {"worn already", drag(1, 9, -1), {MM_CANCEL_DRAG}},
        {"unidentified", drag(1, 11, -1), {MM_CANCEL_DRAG}},
        {"first swap set", drag(17, 12, 4), {MM_ITEM_REQ_ACE, MM_CANCEL_DRAG}},
        {"second swap set, empty", drag(18, 12, 4), {MM_CANCEL_DRAG}},
        {"from the equipment", drag(2, 5, 4), {MM_CANCEL_DRAG}},
    };
    // Called inside each body, once the game mode runs and the window is open. Only the first swap
    // set gets an item, which is why the same drag from source 18 finds nothing to wear.
    auto fill = [&] {
        for (const SItemRecord& item : {armour, card, arrow, worn, unknown}) {
            g_gameState.AddInventoryItem(item, false);
        }
        g_gameState.PutSwapEquipSet1Item(Worn(12, 2302, 4));
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        const std::vector<Request> requests = WithWindow([&](UIEquipWnd& window) {
            fill();
            // The table entry is const, so the drop works on a copy.
            SDragInfo d = c.drag;
            // The point is in the left column at row (60 - 17) / 26 = 1, which is slot 0, yet the
            // armour belongs to slot 4. The drop point therefore does not choose the slot; the
            // item's own location does.
            ASSERT_TRUE(g_windowMgr.DropAt(window.GetX() + 15, window.GetY() + kT + 60, &d));
        });
        for (const Request& r : requests) {
            got.push_back(r.message);
        }
        EXPECT_EQ(got, c.messages) << c.what;
    }
    // The table compares message numbers only; this checks the values too. The wear request is the
    // front one because the drag ends after it, and it carries the index 5 and the location 0x10.
    EXPECT_EQ(WithWindow([&](UIEquipWnd& window) {
                  fill();
                  SDragInfo d = drag(1, 5, -1);
                  g_windowMgr.DropAt(window.GetX() + 15, window.GetY() + kT + 60, &d);
              }).front(),
              (Request{MM_EQUIP_ITEM, 5, 0x10}));
    EXPECT_EQ(WithWindow([&](UIEquipWnd& window) {
                  fill();
                  // The trade window stands clear of the drop point.
                  UIWindow* trade = g_windowMgr.MakeWindow(WID_EXCHANGEWND);
                  ASSERT_NE(trade, nullptr);
                  trade->Move(window.GetX() + window.GetWidth() + 10, window.GetY());
                  SDragInfo d = drag(1, 5, -1);
                  g_windowMgr.DropAt(window.GetX() + 15, window.GetY() + kT + 60, &d);
              }),
              (std::vector<Request>{{MM_CANCEL_DRAG, 0, 0}}))
        << "nothing is worn while a trade is open";
}

TEST_F(EquipWndTest, TheOtherPlayersWindowIgnoresClicksAndDrops) {
    const std::vector<Request> requests = WithWindow(
        [](UIEquipWnd& window) {
            // Set after the window was opened and still found by the hit test below, so the window
            // looks the set up when asked and does not keep a copy from its opening.
            g_gameState.SetViewedEquipSlots(Worn(7, 2301, 4));
            EXPECT_EQ(window.GetMode(), 1);
            EXPECT_EQ(window.GetHeight(), 167) << "no check box row";
            EXPECT_EQ(window.GetReleaseButton(), nullptr);
            EXPECT_EQ(window.GetSwapButton(), nullptr);
            // This shows that the point used below really hits an item, so the empty request list
            // cannot come from a miss.
            EXPECT_EQ(window.HitTestSlot(255, kT + 50).GetItemId(), 2301) << "it shows the viewed set";
            SDragInfo drag;
            drag.source = 1;
            drag.id = 7;
            // The handlers are called directly, without the manager in between. Even the end of
            // the drag, which the own window sends for a refused drop, must not be sent here.
            window.OnLBtnDblClk(255, kT + 50);
            window.OnLBtnDown(255, kT + 50);
            window.OnDrop(255, kT + 50, &drag);
        },
        WID_EQUIPWND2);
    EXPECT_TRUE(requests.empty());
}

// The cart needs the player's actor of a world; these cases have none.
TEST_F(EquipWndTest, ReleaseAndCartButtonsFollowTheOptionBits) {
    // Bits 5, 22 and 26 share one request. Bit 3 is set in the last case but must behave like no
    // bits at all.
    const struct {
        std::uint32_t bits;
        int request; // 0: none
    } cases[] = {
        {0, 0},
        {1u << 4, MM_REMOVE_OPTION_B},
        {1u << 5, MM_REMOVE_OPTION_C},
        {1u << 22, MM_REMOVE_OPTION_C},
        {1u << 26, MM_REMOVE_OPTION_C},
        {1u << 3, 0},
    };
    for (const auto& c : cases) {
        // Set before the window is made, so its first layout already has to follow the bits.
        g_gameState.m_effectState = c.bits;
        const std::vector<Request> requests = WithWindow([&](UIEquipWnd& window) {
            const bool hidden = c.request == 0;
            // A hidden button is not removed but pushed down by 230: 127 + 230 = 357, which is
            // below the window even at its height of 345 with the swap panel.
            EXPECT_EQ(window.GetReleaseButton()->GetY(), 127 + (hidden ? 230 : 0)) << c.bits;
            EXPECT_EQ(window.GetCartButton()->GetY(), 107 + 230) << "no cart";
            // Sent in the hidden cases as well, where no request may follow, so the command has to
            // look at the bits itself and cannot rely on the button being out of reach.
            window.SendMsg(nullptr, UIM_COMMAND, UIEquipWnd::CMD_RELEASE, 0, 0, 0);
            window.SendMsg(nullptr, UIM_COMMAND, UIEquipWnd::CMD_SWAP, 0, 0, 0);
            // The update makes the window lay itself out again, and the button must keep its
            // place.
            window.SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
            EXPECT_EQ(window.GetReleaseButton()->GetY(), 127 + (hidden ? 230 : 0))
                << "the slot area's place, with the swap panel open too";
        });
        std::vector<int> got;
        for (const Request& r : requests) {
            got.push_back(r.message);
        }
        // The whole list is compared, so the swap command and the update must not ask anything of
        // the mode.
        EXPECT_EQ(got, c.request == 0 ? std::vector<int>{} : std::vector<int>{c.request}) << c.bits;
    }
    // The state is global; without this the last case's bits would reach the following tests.
    g_gameState.m_effectState = 0;
}

TEST_F(EquipWndTest, APressDragsTheWornItemAndShiftLinksItIntoTheFocusedInput) {
    // The link depends on both Shift and identification, while the drag starts in all three cases.
    const struct {
        const char* name;
        bool shift, identified, linked;
    } cases[] = {{"plain press", false, true, false},
                 {"Shift", true, true, true},
                 {"Shift on an unidentified item", true, false, false}};
    for (const auto& c : cases) {
        SItemRecord item = Worn(7, 2301, 4);
        item.identified = c.identified ? 1 : 0;
        g_gameState.SetEquipSlots(item);
        if (c.shift) {
            HoldKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true);
        }
        // Copied out because the mode is only at hand inside the callback. The -1 values make the
        // checks fail if the callback stops early.
        int source = -1;
        int slot = -1;
        std::string line;
        InGameMode([&](CGameMode& mode) {
            UIEquipWnd* window = Open();
            ASSERT_NE(window, nullptr);
            auto* host = new UIWindow();
            host->Create(200, 20);
            auto* input = new UIChatEditCtrl();
            input->Create(200, 20);
            input->SetId(CTRL_WHISPER_INPUT);
            host->AddChild(input);
            g_windowMgr.AddWindow(host);
            // The link goes into the input that has the focus, so the focus must be set before the
            // press. It is taken away again before the callback ends and the windows go.
            g_windowMgr.SetFocus(input);
            window->OnLBtnDown(255, kT + 50);
            source = mode.m_drag.source;
            slot = mode.m_drag.slot;
            line = input->GetText();
            g_windowMgr.SetFocus(nullptr);
        });
        EXPECT_EQ(source, 2) << c.name << ": dragged out of the equipment";
        EXPECT_EQ(slot, 4) << c.name;
        EXPECT_EQ(!line.empty(), c.linked) << c.name << ": " << line;
        // The last two cases hold Shift, so without the release it would stay down for the next
        // test.
        ReleaseKeys();
    }
}

TEST_F(EquipWndTest, TheBalloonRowCountsRowsOf24PixelsInStepsOf26) {
    g_gameState.SetEquipSlots(Worn(7, 2301, 3));
    InGameMode([&](CGameMode& mode) {
        UIEquipWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The item is found with rows of 26: 120 / 26 = 4, the fifth row, which is slot 3. The
        // balloon counts with rows of 24: 120 / 24 = 5, and its place of 127 is 5 * 26 - 3. The
        // point is chosen so that the two counts differ.
        window->OnMouseHover(10, kT + 17 + 120);
        ASSERT_NE(mode.m_balloon, nullptr);
        EXPECT_EQ(mode.m_balloon->GetX(), window->GetX() + 6);
        EXPECT_EQ(mode.m_balloon->GetY(), window->GetY() + kT + 127) << "row 5, placed at t + 127";
    });
}

TEST_F(EquipWndTest, TheSwapPanelOpenedByItsButtonReopensInTheNextWindow) {
    UIEquipWnd* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->GetSwapButton(), nullptr);
    EXPECT_EQ(window->GetSwapWindow(), nullptr) << "made on first use";
    window->SendMsg(window->GetSwapButton(), UIM_COMMAND, UIEquipWnd::CMD_SWAP, 0, 0, 0);
    ASSERT_NE(window->GetSwapWindow(), nullptr);
    EXPECT_TRUE(window->GetSwapWindow()->IsShown());
    // The panel starts at 167, the height of a window without the check box row, and the window
    // grows from 187 to 345 to hold it.
    EXPECT_EQ(window->GetSwapWindow()->GetY(), 167);
    EXPECT_EQ(window->GetSwapWindow()->GetSetKind(), 1);
    EXPECT_EQ(window->GetHeight(), 345);
    // A global and not a member of the window, which is how the choice can survive the deletion
    // below.
    EXPECT_EQ(g_swapPanelOpen, 1);

    g_windowMgr.DeleteWindow(WID_EQUIPWND);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_swapPanelOpen, 1) << "it outlives the window";
    window = Open();
    ASSERT_NE(window, nullptr);
    // No swap command was sent to this window, so it must have made and shown the panel by itself
    // while opening.
    ASSERT_NE(window->GetSwapWindow(), nullptr);
    EXPECT_TRUE(window->GetSwapWindow()->IsShown());
    EXPECT_EQ(window->GetHeight(), 345);

    window->SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
    EXPECT_EQ(window->GetSwapWindow()->GetSetKind(), 2) << "the costume tab shows the second set";
    window->SendMsg(nullptr, UIM_TAB_CHANGED, 2, 0, 0, 0);
    // Hiding the panel for the title tab must not count as closing it: the button moves off to x =
    // -1000 and the height drops to 187, but going back to tab 0 shows the panel again without a
    // command.
    EXPECT_FALSE(window->GetSwapWindow()->IsShown()) << "the title tab closes the panel";
    EXPECT_EQ(window->GetSwapButton()->GetX(), -1000);
    EXPECT_EQ(window->GetHeight(), 187);
    window->SendMsg(nullptr, UIM_TAB_CHANGED, 0, 0, 0, 0);
    EXPECT_TRUE(window->GetSwapWindow()->IsShown()) << "and the equipment tab opens it again";
    UISwapEquipmentWnd* panel = window->GetSwapWindow();
    // Both marks are cleared first, so that only the change to the swap set can set them again.
    panel->ClearInvalidated();
    panel->GetSwapButton()->ClearInvalidated();
    g_gameState.PutSwapEquipSet2Item(Worn(13, 2303, 5));
    EXPECT_TRUE(panel->IsInvalidated()) << "the game state's refresh reaches it";
    EXPECT_TRUE(panel->GetSwapButton()->IsInvalidated()) << "and its children";

    // The command that opened the panel also closes it, and only this way of closing clears the
    // global.
    window->SendMsg(window->GetSwapButton(), UIM_COMMAND, UIEquipWnd::CMD_SWAP, 0, 0, 0);
    EXPECT_FALSE(window->GetSwapWindow()->IsShown());
    EXPECT_EQ(window->GetHeight(), 187);
    EXPECT_EQ(g_swapPanelOpen, 0) << "closed by its button, the next window opens without it";
}

TEST_F(EquipWndTest, TheTitleTabListsTheOwnedTitlesAndAChoiceSendsItsId) {
    LoadMessages({{2686, "No title"}});
    // Set before the window opens. The list puts its "No title" row first, so the two titles make
    // three rows and title 8 is in row 2.
    g_gameState.m_ownedTitles = {3, 8};
    ConnectServer();
    UIEquipWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->GetTitleList()->GetShow());
    window->SendMsg(nullptr, UIM_TAB_CHANGED, 2, 0, 0, 0);
    EXPECT_TRUE(window->GetTitleList()->GetShow());
    ASSERT_EQ(window->GetTitleList()->GetRowCount(), 3);
    EXPECT_EQ(window->GetTitleList()->GetRows()[0], "No title");
    EXPECT_EQ(window->GetTitleList()->GetRowId(2), 8);
    // The command carries the title's id, 8, and not its row, 2.
    window->SendMsg(window->GetTitleList(), UIM_COMMAND, UIEquipWnd::CMD_TITLE, 8, 0, 0);
    // The bytes are little-endian: 2e 0a is the packet number 0x0A2E and 08 00 00 00 is the title
    // id in four bytes.
    EXPECT_EQ(Received(), "2e0a08000000");
}

// The mouse at a screen point, with a button message, through the manager's input pass.
void EquipMouse(int x, int y, UINT message = 0) {
    // The position comes first, so the button message and the input pass both work at the new
    // point. With message 0 the call only moves the mouse.
    g_mouse.SetRawPosition(x, y);
    if (message != 0) {
        g_mouse.OnMessage(nullptr, message, 0, 0);
    }
    g_mouse.Update();
    g_windowMgr.ProcessInput();
}

// A full click at a screen point. Press and release get an input pass each, since the manager
// would otherwise not see them as two steps, and a last pass runs with no new message. The reset
// drops what an earlier click left behind.
void EquipClick(int x, int y) {
    g_mouse.Reset();
    EquipMouse(x, y, WM_LBUTTONDOWN);
    EquipMouse(x, y, WM_LBUTTONUP);
    EquipMouse(x, y);
}

// Pixels of one 0xRRGGBB colour in a row band of a window's surface.
int TitleRowColour(const UIWindow& window, int top, int height, DWORD rgb) {
    const DWORD* pixels = window.GetSurface()->GetPixels();
    int count = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = 0; x < window.GetWidth(); ++x) {
            // The surface is read row by row with the window's width as the row length, and the
            // mask drops the top byte so that only the colour is compared. The band must lie
            // inside the surface.
            count += (pixels[y * window.GetWidth() + x] & 0xFFFFFF) == rgb ? 1 : 0;
        }
    }
    return count;
}

// The hot key opens the window, a click on the third tab shows the titles, and the
// manager draws them.
UIEquipWnd* OpenEquipTitles() {
    // This toggles the window, so it must be closed beforehand. It also needs the test's script,
    // which maps the key to a behaviour, and a running game mode.
    g_windowMgr.ProcessHotKey(4);
    auto* window = dynamic_cast<UIEquipWnd*>(g_windowMgr.GetWindow(WID_EQUIPWND));
    if (window == nullptr) {
        return nullptr;
    }
    UITabControl* tabs = window->GetTabControl();
    int x = 0;
    // Looks for the first x at which the control reports tab 2, so the click does not depend on
    // tab widths. The width bounds the search if no such tab is found.
    while (x < tabs->GetWidth() && tabs->TabAt(x, 2) != 2) {
        ++x;
    }
    int screenX = x + 1;
    int screenY = 5;
    // Turns the point from the control's coordinates into screen coordinates in place; the click
    // needs the latter.
    tabs->GetGlobalCoor(screenX, screenY);
    EquipClick(screenX, screenY);
    // Needed before any pixel check, because the colours are read from the surfaces that this
    // draws.
    g_windowMgr.RenderWindows();
    return window;
}

// A title the server grants is marked in the title list until the window closes; the
// selection shows over the mark.
TEST_F(EquipWndTest, AGainedTitleIsMarkedUntilTheEquipmentWindowCloses) {
    // GDI keeps red in the lowest byte, so 0x92C0FA means red FA, green C0, blue 92, which is
    // 0xFAC092 in the surface's order.
    constexpr DWORD kMarked = 0xFAC092; // GDI 0x92C0FA
    LoadMessages({{2686, "No title"}});
    // Starts from an empty manager. Achievement 5 is then given title 77, and this link is what
    // turns the reward packet below into a new title.
    CAchievementMgr::DestroyInstance();
    CAchievementMgr::CreateInstance();
    CAchievementMgr::GetInstance()->InsertAchieveInfo(5, "First Steps", "", "", 10);
    CAchievementMgr::GetInstance()->InsertAchieveRewardTitle(5, 77);
    // Answers 101 for whatever key is asked, so hot key 4 works without stored key settings.
    UseScript("function GetBehaviorOfHotKey(key, modifier) return 101 end");
    g_mouse.Reset();
    InGameMode([&](CGameMode& mode) {
        ASSERT_NE(g_windowMgr.MakeWindow(WID_BASICINFOWND), nullptr);
        std::vector<BYTE> reward = testsupport::PacketBuilder(0xA26).U8(0).U32(5).Build();
        // Puts the bytes into the connection as if the server had sent them, so the mode's normal
        // dispatch handles them: achievement 5 goes in and title 77 comes out as new.
        GetConnection().Unreceive(static_cast<int>(reward.size()), reward.data());
        mode.DispatchPackets();
        ASSERT_EQ(g_gameState.m_newTitles, std::vector<std::int32_t>{77});

        UIEquipWnd* window = OpenEquipTitles();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetTab(), 2);
        UIListBoxTitle* titles = window->GetTitleList();
        ASSERT_EQ(titles->GetRowCount(), 2);
        EXPECT_EQ(titles->GetRowId(1), 77);
        // The second row starts at y = 15. More than 100 pixels of the colour means a filled
        // background, while leaving room for the text drawn over it.
        EXPECT_GT(TitleRowColour(*titles, 15, 14, kMarked), 100) << "the gained title's row";
        EXPECT_EQ(TitleRowColour(*titles, 0, 14, kMarked), 0) << "the other row";
        // Selected, the row shows the selection instead.
        int rowX = 10;
        int rowY = 15 + 5;
        titles->GetGlobalCoor(rowX, rowY);
        EquipClick(rowX, rowY);
        ASSERT_EQ(titles->GetSelected(), 1);
        // The surface still holds the marked row until it is drawn again.
        g_windowMgr.RenderWindows();
        EXPECT_EQ(TitleRowColour(*titles, 15, 14, kMarked), 0) << "the selection colour";

        // Closed by the hot key and opened again: nothing is new any more.
        g_windowMgr.ProcessHotKey(4);
        g_windowMgr.ProcessInput();
        ASSERT_EQ(g_windowMgr.GetWindow(WID_EQUIPWND), nullptr);
        window = OpenEquipTitles();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetTitleList()->GetRowCount(), 2);
        // The title is still owned, as the two rows show; only its mark is gone.
        EXPECT_EQ(TitleRowColour(*window->GetTitleList(), 15, 14, kMarked), 0);
    });
    // The mouse and the achievement manager are global, so both are reset for the tests that
    // follow.
    g_mouse.Reset();
    CAchievementMgr::DestroyInstance();
}

} // namespace
