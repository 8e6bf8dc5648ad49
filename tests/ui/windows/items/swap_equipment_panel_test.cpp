// The swap-equipment panel inside the real equipment window: its slot hit points, drops
// by source kind and item type, double clicks with and without Ctrl, the swap button's
// refusals in their order, the grey button after a whole swap, a worn item standing in
// an empty set slot, and a swap-set packet through the real dispatch reaching the panel.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "actors/player.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "support/dispatch_harness.h"
#include "support/packet_builder.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_gage.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_equip_wnd.h"
#include "ui/windows/items/item_windows_fixture.h"
#include "ui/windows/items/ui_swap_equipment_wnd.h"
#include "world/world.h"

namespace {

using itemtest::Carried;
using itemtest::Request;

// An identified item of the type that goes to the slot's location.
SItemRecord ForSlot(int index, int itemId, int type, int slot) {
    // The location is a bit mask, one bit to a slot: slot 4 gives 0x10 and slot 6 gives 0x40. A
    // request to register the item carries this mask, so the slot passed here decides the number a
    // test has to expect.
    SItemRecord item = Carried(index, itemId, type, 1);
    item.location = 1u << slot;
    return item;
}

// The same item as worn there.
SItemRecord WornIn(int index, int itemId, int slot) {
    SItemRecord item = ForSlot(index, itemId, 4, slot);
    // Both masks name the same slot, so slot 8 gives 0x100 in the location and in the worn
    // location. An item whose masks do not follow its slot number has to overwrite both
    // afterwards, as the costume hat in the drop test does.
    item.wearLocation = 1u << slot;
    return item;
}

// Opens the panel by way of the equipment window instead of building it alone, so parent, tab and
// toggle state take part. Tests that care about requests go through SwapRequests; the others look
// at the panel, or at the chat and mode messages, directly.
class SwapPanelTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        // The short texts let a test tell the refusals apart by their chat line. The last one
        // starts with a space because the remaining seconds are put in front of it, as in "6
        // seconds to wait".
        LoadMessages({{2999, "dead"},
                      {3000, "busy"},
                      {3001, "trading"},
                      {3002, "vending"},
                      {3003, "talking"},
                      {3230, " seconds to wait"}});
    }

    // The equipment window with its panel opened by the panel's toggle button.
    static UISwapEquipmentWnd* OpenPanel(int tab = 0) {
        // Each run opens the panel with its button (the equipment window's own tests keep
        // the panel that comes back with the window).
        g_swapPanelOpen = 0;
        auto* equip = dynamic_cast<UIEquipWnd*>(g_windowMgr.MakeWindow(WID_EQUIPWND));
        if (equip == nullptr) {
            return nullptr;
        }
        // Room for the opened panel on the screen, above the windows the game mode made.
        equip->Move(0, 0);
        g_windowMgr.BringToFront(equip);
        // The tab is chosen before the panel is opened. Tab 0 works on the first set and tab 1,
        // the costume tab, on the second, which shows in the last number of a remove request.
        equip->SendMsg(nullptr, UIM_TAB_CHANGED, tab, 0, 0, 0);
        // A panel the player left open comes back with the window.
        if (equip->GetSwapWindow() == nullptr || !equip->GetSwapWindow()->IsShown()) {
            // The command toggles, so sending it to a panel that is already shown would close it;
            // hence the test for null or hidden first.
            equip->SendMsg(equip->GetSwapButton(), UIM_COMMAND, UIEquipWnd::CMD_SWAP, 0, 0, 0);
        }
        // Still null if the button made no panel, so callers assert on the result before using it.
        return equip->GetSwapWindow();
    }
    static POINT ScreenOf(UISwapEquipmentWnd& panel, int x, int y) {
        int gx = x;
        int gy = y;
        // GetGlobalCoor rewrites its arguments in place, from panel to screen coordinates, hence
        // the two local copies. DropAt needs screen coordinates, while OnLBtnDblClk and
        // GetSlotAtPoint are given the panel's own.
        panel.GetGlobalCoor(gx, gy);
        return POINT{gx, gy};
    }
    // The swap-set requests the body sent (303-306), in order.
    std::vector<Request> SwapRequests(const std::function<void(CGameMode&, UISwapEquipmentWnd&)>& body, int tab = 0) {
        // The body runs inside the game mode with the panel already open. A failed ASSERT in the
        // lambda leaves the lambda alone, so the outer function still returns a list, perhaps an
        // empty one, with the failure recorded.
        std::vector<Request> swaps;
        for (const Request& r : InGameMode([&](CGameMode& mode) {
                 UISwapEquipmentWnd* panel = OpenPanel(tab);
                 ASSERT_NE(panel, nullptr);
                 body(mode, *panel);
             })) {
            // The range test relies on the four ids being consecutive, with add the lowest and the
            // single swap the highest. Other traffic, such as the end of a drag, falls outside it
            // and is dropped.
            if (r.message >= MM_SWAP_SET_ADD && r.message <= MM_ITEM_REQ_ACE) {
                swaps.push_back(r);
            }
        }
        return swaps;
    }
    std::vector<std::string> ChatTexts() {
        std::vector<std::string> texts;
        for (const auto& line : TakeChatLines()) {
            texts.push_back(line.first);
        }
        return texts;
    }
};

TEST_F(SwapPanelTest, SlotsAreHitByColumnsAndRowsAndTheMiddleStripIsTheAmmunition) {
    UISwapEquipmentWnd* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->IsShown());
    // The points sit on both sides of the edges. The left column covers x 6 to 29 and the right
    // one 250 to 273; the top row covers y 22 to 47, the next starts at 48, and the last ends at
    // 151. The ammunition strip covers x 31 to 249 and y 28 to 52, so (30, 40) falls in the gap
    // between column and strip.
    const struct {
        int x, y, slot;
    } cases[] = {
        {6, 22, 8},    {29, 47, 8},  {30, 22, -1},   {250, 22, 9},  {250, 48, 4},   {273, 151, 7}, {6, 48, 0},
        {6, 151, 3},   {6, 152, -1}, {250, 152, -1}, {6, 21, -1},   {274, 60, -1},  {31, 28, 15},  {140, 52, 15},
        {249, 40, 15}, {30, 40, -1}, {140, 53, -1},  {140, 27, -1}, {140, 200, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(panel->GetSlotAtPoint(c.x, c.y), c.slot) << c.x << ", " << c.y;
    }
    // The ammunition of the first set answers on the costume tab too.
    SItemRecord arrows = Carried(8, 1750, 10, 40);
    // 0x8000 is bit 15, the same number the middle strip answers with as a slot.
    arrows.location = 0x8000;
    g_gameState.AddInventoryItem(arrows, false);
    // The set names its ammunition by inventory index, not by item id: 8 is the index of the
    // arrows just added, and the panel has to find item 1750 through it.
    g_gameState.SetSwapAmmoIndex(8);
    for (int kind : {1, 2}) {
        panel->SetSetKind(kind);
        // Starts as true so that the check for false proves the call wrote the flag.
        bool worn = true;
        EXPECT_EQ(panel->GetItemAtPoint(140, 40, worn).GetItemId(), 1750) << "tab " << kind;
        EXPECT_FALSE(worn);
    }
}

TEST_F(SwapPanelTest, DropsRegisterOrSwapByTheirSourceAndTypeAndAlwaysEndTheDrag) {
    SItemRecord armour = ForSlot(5, 2301, 4, 4);
    SItemRecord arrows = Carried(8, 1750, 10, 30);
    arrows.location = 0x8000;
    arrows.identified = 0;
    // A copy of the armour that differs in index and identification alone, so a refusal can have
    // no other cause. The arrows are unidentified too, yet they register because of their type.
    SItemRecord unknown = armour;
    unknown.index = 11;
    unknown.identified = 0;
    SItemRecord worn = WornIn(9, 2302, 4);
    // A costume top head gear.
    SItemRecord hat = WornIn(13, 5001, 8);
    // The costume bit does not follow the slot number: the mask is 0x400, bit 10, while the drag
    // below names slot 8. Both masks from WornIn are therefore replaced.
    hat.location = 0x400;
    hat.wearLocation = 0x400;
    auto fill = [&] {
        // A drag carries just a source, an id and a slot, so the records it refers to must be in
        // the game state before the drop. Hence each run fills the state itself.
        for (const SItemRecord& item : {armour, arrows, unknown}) {
            g_gameState.AddInventoryItem(item, false);
        }
        g_gameState.SetEquipSlots(worn);
        g_gameState.SetCostumeEquipSlots(hat);
    };
    // The id is the item's index, and the slot is -1 for anything not worn. Id 40 below belongs to
    // no item, which gives the empty record.
    auto drag = [](int source, int id, int slot) {
        SDragInfo d;
        d.source = source;
        d.id = id;
        d.slot = slot;
        return d;
    };
    // Each list is exact and in order, with the end of the drag last even when nothing is
    // registered. The storage case reuses id 5, the index of the valid armour, so the source
    // number alone makes it fail to register.
    const struct {
        const char* what;
        SDragInfo drag;
        std::vector<int> messages;
    } cases[] = {
        {"identified armour from the inventory", drag(1, 5, -1), {MM_SWAP_SET_ADD, MM_CANCEL_DRAG}},
        {"unidentified arrows still register", drag(1, 8, -1), {MM_SWAP_SET_ADD, MM_CANCEL_DRAG}},
        {"unidentified armour", drag(1, 11, -1), {MM_CANCEL_DRAG}},
        {"a worn item from the equipment window", drag(2, 9, 4), {MM_ITEM_REQ_ACE, MM_CANCEL_DRAG}},
        {"a costume item", drag(24, 13, 8), {MM_ITEM_REQ_ACE, MM_CANCEL_DRAG}},
        {"from storage", drag(6, 5, -1), {MM_CANCEL_DRAG}},
        {"an empty record", drag(1, 40, -1), {MM_CANCEL_DRAG}},
    };
    for (const auto& c : cases) {
        std::vector<int> got;
        for (const Request& r : InGameMode([&](CGameMode&) {
                 UISwapEquipmentWnd* panel = OpenPanel();
                 ASSERT_NE(panel, nullptr);
                 fill();
                 // DropAt writes the window that took the drop into the drag record, so it gets a
                 // copy of the constant table entry.
                 SDragInfo d = c.drag;
                 // The point (100, 100) lies between the columns and below the ammunition strip,
                 // so it hits no slot. A drop is taken by the panel as a whole, and the item's own
                 // location decides where it goes.
                 const POINT at = ScreenOf(*panel, 100, 100);
                 ASSERT_TRUE(g_windowMgr.DropAt(at.x, at.y, &d));
                 EXPECT_EQ(d.target, panel) << c.what;
             })) {
            if (r.message == MM_CANCEL_DRAG || (r.message >= MM_SWAP_SET_ADD && r.message <= MM_ITEM_REQ_ACE)) {
                got.push_back(r.message);
            }
        }
        EXPECT_EQ(got, c.messages) << c.what;
    }
    // The loop above compared message ids alone. This run checks the numbers too: index 5 and mask
    // 0x10, which is slot 4.
    EXPECT_EQ(SwapRequests([&](CGameMode&, UISwapEquipmentWnd& panel) {
                  fill();
                  SDragInfo d = drag(1, 5, -1);
                  const POINT at = ScreenOf(panel, 100, 100);
                  g_windowMgr.DropAt(at.x, at.y, &d);
              }),
              (std::vector<Request>{{MM_SWAP_SET_ADD, 5, 0x10}}));
    EXPECT_TRUE(SwapRequests([&](CGameMode&, UISwapEquipmentWnd& panel) {
                    fill();
                    UIWindow* trade = g_windowMgr.MakeWindow(WID_EXCHANGEWND);
                    ASSERT_NE(trade, nullptr);
                    // Moved aside so that the drop point still belongs to the panel; otherwise the
                    // empty result could come from the trade window taking the drop.
                    trade->Move(600, 0);
                    SDragInfo d = drag(1, 5, -1);
                    const POINT at = ScreenOf(panel, 100, 100);
                    g_windowMgr.DropAt(at.x, at.y, &d);
                }).empty())
        << "nothing registers while a trade is open";
}

TEST_F(SwapPanelTest, DoubleClicksTakeASetItemOutOrWithCtrlSwapItAlone) {
    // The two sets hold different items in the same slot, so one click position serves both tabs
    // and the request shows which set was meant.
    const SItemRecord inSet = WornIn(12, 2302, 4);
    const SItemRecord inCostumeSet = WornIn(14, 19500, 4);
    auto fill = [&] {
        g_gameState.PutSwapEquipSet1Item(inSet);
        g_gameState.PutSwapEquipSet2Item(inCostumeSet);
    };
    EXPECT_EQ(SwapRequests([&](CGameMode&, UISwapEquipmentWnd& panel) {
                  fill();
                  // (255, 50) is the second row of the right column, slot 4. The request names the
                  // slot and then the set, 0 for the first.
                  panel.OnLBtnDblClk(255, 50);
              }),
              (std::vector<Request>{{MM_SWAP_SET_REMOVE, 4, 0}}));
    EXPECT_EQ(SwapRequests(
                  [&](CGameMode&, UISwapEquipmentWnd& panel) {
                      fill();
                      panel.OnLBtnDblClk(255, 50);
                  },
                  1),
              (std::vector<Request>{{MM_SWAP_SET_REMOVE, 4, 1}}))
        << "the costume tab takes it out of the second set";
    const std::vector<Request> single = SwapRequests([&](CGameMode&, UISwapEquipmentWnd& panel) {
        fill();
        // Ctrl is held just for the click and released inside the same body, so the key state does
        // not leak into the runs that follow.
        HoldKey(SDL_SCANCODE_LCTRL, SDLK_LCTRL, true);
        panel.OnLBtnDblClk(255, 50);
        ReleaseKeys();
    });
    ASSERT_EQ(single.size(), 1u);
    // The message alone is compared, because its first parameter is the address of an item record
    // and not a number a test could know beforehand.
    EXPECT_EQ(single[0].message, MM_ITEM_REQ_ACE);
    EXPECT_TRUE(SwapRequests([&](CGameMode&, UISwapEquipmentWnd& panel) {
                    fill();
                    // (255, 76) is the row below the filled slot, and (140, 100) is under the
                    // strip, between the columns.
                    panel.OnLBtnDblClk(255, 76);
                    panel.OnLBtnDblClk(140, 100);
                }).empty())
        << "an empty slot with nothing worn and the doll answer nothing";
}

TEST_F(SwapPanelTest, TheSwapButtonRefusesInItsOrderAndOtherwiseAsksForTheWholeSwap) {
    InGameMode([&](CGameMode& mode) {
        // The progress gauge that causes the "busy" refusal belongs to the player, so the world
        // needs one first.
        mode.GetWorld()->CreatePlayer();
        UISwapEquipmentWnd* panel = OpenPanel();
        ASSERT_NE(panel, nullptr);
        TakeChatLines();
        // Clears the recorded mode messages, presses the button and returns how many whole swaps
        // were asked for, so each call counts its own press: 0 when refused, 1 when let through.
        auto press = [&] {
            gamemodetest::ModeMessages().clear();
            panel->SendMsg(panel->GetSwapButton(), UIM_COMMAND, UISwapEquipmentWnd::CMD_SWAP_ALL, 0, 0, 0);
            int swaps = 0;
            for (const auto& m : gamemodetest::ModeMessages()) {
                swaps += m.message == MM_SWAP_SET_APPLY ? 1 : 0;
            }
            return swaps;
        };
        // Every reason at once; taking them away one by one shows the next.
        g_windowMgr.MakeWindow(WID_EXCHANGEWND);
        // Locked input is what the panel answers with the "dead" text.
        mode.m_inputLocked = 1;
        g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND);
        mode.GetPlayer()->SendMsg(nullptr, AM_SHOW_PROGRESS, 5000, 0, 0, 0);
        ASSERT_NE(mode.GetPlayer()->GetProgressGage(), nullptr);
        g_windowMgr.MakeWindow(WID_SAYDIALOGWND);
        // Entry i removes the reason whose text is entry i of the expected list, so the two arrays
        // must stay in step. With the trade window closed, for example, the next press has to say
        // "dead", although three later reasons still hold.
        const std::function<void()> lift[] = {
            [] { g_windowMgr.DeleteWindow(WID_EXCHANGEWND); },
            [&] { mode.m_inputLocked = 0; },
            [] { g_windowMgr.DeleteWindow(WID_MERCHANTSHOPMAKEWND); },
            [&] { mode.GetPlayer()->SendMsg(nullptr, AM_HIDE_PROGRESS, 0, 0, 0, 0); },
            [] { g_windowMgr.DeleteWindow(WID_SAYDIALOGWND); },
        };
        const char* expected[] = {"trading", "dead", "vending", "busy", "talking"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(press(), 0) << expected[i];
            const auto lines = TakeChatLines();
            // Exactly one line: the first reason that applies ends the check, and those behind it
            // stay silent.
            ASSERT_EQ(lines.size(), 1u) << expected[i];
            EXPECT_EQ(lines[0].first, expected[i]);
            EXPECT_EQ(lines[0].second, 0x0000FFu);
            lift[i]();
        }
        EXPECT_EQ(press(), 1) << "nothing in the way";
    });
}

TEST_F(SwapPanelTest, TheButtonIsGreyForTenSecondsAfterAWholeSwapButNotAfterASingleOne) {
    for (const char* name :
         {"btn_change2_normal.bmp", "btn_change2_over.bmp", "btn_change2_press.bmp", "btn_change2_disable.bmp"}) {
        // The pixel vector has to hold width times height entries, here 8 by 4, which is 32.
        WriteBitmap(std::string(kUIFolder) + "swap_equipment\\" + name, 8, 4, std::vector<DWORD>(32, 0xFF808080u));
    }
    InGameMode([&](CGameMode& mode) {
        UISwapEquipmentWnd* panel = OpenPanel();
        ASSERT_NE(panel, nullptr);
        UISwapBitmapButton* button = panel->GetSwapButton();
        const std::string ready = button->GetBitmapName(0);
        EXPECT_TRUE(button->UpdateReadyState());
        SItemRecord item = WornIn(12, 2302, 4);
        // Sent straight to the mode, without the button, with the record passed by address; the
        // local item outlives the call.
        mode.SendMsg(MM_ITEM_REQ_ACE, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        EXPECT_TRUE(button->UpdateReadyState()) << "a single swap does not start the wait";
        EXPECT_EQ(button->GetBitmapName(0), ready);

        TakeChatLines();
        panel->SendMsg(button, UIM_COMMAND, UISwapEquipmentWnd::CMD_SWAP_ALL, 0, 0, 0);
        // The button's state is brought up to date here before its bitmap names are read.
        EXPECT_FALSE(button->UpdateReadyState());
        EXPECT_NE(button->GetBitmapName(0).find("btn_change2_disable.bmp"), std::string::npos);
        EXPECT_EQ(button->GetBitmapName(0), button->GetBitmapName(2));
        // Four of the ten seconds pass, so the countdown has to name six.
        Advance(4000);
        panel->SendMsg(button, UIM_COMMAND, UISwapEquipmentWnd::CMD_SWAP_ALL, 0, 0, 0);
        const auto lines = TakeChatLines();
        ASSERT_EQ(lines.size(), 1u) << "a press while grey yields only the countdown";
        EXPECT_EQ(lines[0].first, "6 seconds to wait");
        // This reaches exactly ten seconds after the swap, so the button is ready at the limit
        // itself. It also shows that the press at four seconds did not start the wait again.
        Advance(6000);
        EXPECT_TRUE(button->UpdateReadyState());
        EXPECT_EQ(button->GetBitmapName(0), ready);
    });
}

TEST_F(SwapPanelTest, AWornItemStandsInAnEmptySetSlotWithItsOwnIconAndOnTheDoll) {
    UISwapEquipmentWnd* panel = OpenPanel();
    ASSERT_NE(panel, nullptr);
    SItemRecord hat = WornIn(13, 5001, 8);
    // The doll reports the look number and not the item id, so 17 is expected from it while the
    // slot gives 5001.
    hat.lookId = 17;
    g_gameState.SetEquipSlots(hat);
    bool worn = false;
    EXPECT_EQ(panel->GetSlotItem(8, worn).GetItemId(), 5001);
    EXPECT_TRUE(worn);
    panel->InvalidateAll();
    panel->UpdateSurface(1);
    EXPECT_EQ(panel->GetTopHeadView(), 17) << "the doll wears it";
    // The set's own item takes the slot over.
    SItemRecord other = WornIn(15, 5002, 8);
    other.lookId = 21;
    g_gameState.PutSwapEquipSet1Item(other);
    EXPECT_EQ(panel->GetSlotItem(8, worn).GetItemId(), 5002);
    EXPECT_FALSE(worn);
    // There is no InvalidateAll this time: an ordinary update has to pick up the look of the new
    // set item.
    panel->UpdateSurface(1);
    EXPECT_EQ(panel->GetTopHeadView(), 21);
}

TEST_F(SwapPanelTest, ASwapSetPacketThroughTheDispatchRedrawsThePanelInsideTheEquipmentWindow) {
    using testsupport::PacketBuilder;
    InGameMode([&](CGameMode&) {
        testsupport::DispatchHarness harness;
        UISwapEquipmentWnd* panel = OpenPanel();
        ASSERT_NE(panel, nullptr);
        // The packet names the item by index 21 alone, so the boots must already be in the
        // inventory for the panel to show item 2401.
        g_gameState.AddInventoryItem(ForSlot(21, 2401, 4, 6), false);
        g_windowMgr.RenderWindows();
        // Rendering first and then clearing the flag means that a set flag after the dispatch
        // comes from the packet and not from opening the panel.
        panel->ClearInvalidated();
        // The server puts the boots into the set.
        harness.Arrive(PacketBuilder(0x0A98).U16(21).U32(0x40).U16(0).Build());
        // The mask 0x40 in the packet is bit 6, which is why the boots are looked for in slot 6.
        harness.Dispatch();
        bool worn = true;
        EXPECT_EQ(panel->GetSlotItem(6, worn).GetItemId(), 2401);
        EXPECT_FALSE(worn);
        EXPECT_TRUE(panel->IsInvalidated()) << "the refresh reached the panel";
        // The panel is not drawn directly here, so the cleared flag shows that the manager's own
        // pass reaches a panel inside another window.
        g_windowMgr.RenderWindows();
        EXPECT_FALSE(panel->IsInvalidated()) << "drawn by the window manager";
    });
}

} // namespace
