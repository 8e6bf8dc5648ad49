/*
 * Runs the game state against the real window manager and checks which windows hear about a
 * change. A change to items, worn slots or job goes from the state to the manager, which sends a
 * message to the open windows concerned or marks them for redrawing. The tests open the windows
 * first, change the state and then count messages or look at the layout. State, window manager and
 * renderer pointer are globals, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "graphics/renderer.h"
#include "state/item_fixtures.h"
#include "state/recording_links.h"
#include "support/recording_placeholder_wnd.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"

namespace {

using statetest::Item;

// A window that shows values which change with the slots.
class ValueWindow : public UIWindow {
public:
    // Answering true is what makes the manager redraw this window when slots change; the plain
    // UIWindow in the same test is passed over.
    bool NeedsFrameRefresh() override { return true; }
};

// Every level cap of the service settings.
void SetBaseLevelCaps(int cap) {
    SExternalSettings& limits = g_gameState.m_externalSettings;
    limits.baseLevel = limits.baseLevel3rd = limits.baseLevelExtend2 = limits.baseLevelUpperJob =
        limits.baseLevelFelid = cap;
}

// Without any stand-in the game state talks to the window manager itself; the windows
// the manager makes for these ids record what they are sent.
class GameStateWindowManager : public testsupport::UITest {
protected:
    // Clearing the window classes comes before any window is made: an id without a registered
    // class gets the recording placeholder that Make expects.
    void SetUp() override {
        UITest::SetUp();
        g_gameState.Reset();
        g_statusIconList.clear();
        ClearWindowClasses();
        m_renderer.SetScreenSize(640, 480);
        g_renderer = &m_renderer;
        g_windowMgr.SetScreenSize(640, 480);
    }
    // The windows go first, while renderer and game state are still in place. The renderer is a
    // member of the fixture, so the global pointer must be cleared before the fixture is
    // destroyed.
    void TearDown() override {
        g_windowMgr.Reset();
        g_renderer = nullptr;
        g_gameState.Reset();
        UITest::TearDown();
    }

    static UIRecordingPlaceholderWnd* Make(int id) {
        // The cast gives null when the manager made another kind of window, so tests assert the
        // result before using it.
        return dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(id));
    }

    CGameState& State() { return g_gameState; }

    CRenderer m_renderer;
};

TEST_F(GameStateWindowManager, ItemChangesReachTheItemShortCutQuickSlotAndStorageWindows) {
    UIRecordingPlaceholderWnd* items = Make(WID_ITEMWND);
    UIRecordingPlaceholderWnd* shortCuts = Make(WID_SHORTCUTWND);
    UIRecordingPlaceholderWnd* store = Make(WID_ITEMSTOREWND);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(shortCuts, nullptr);
    ASSERT_NE(store, nullptr);
    State().AddInventoryItem(Item(1, 501, 1), true);
    State().RemoveInventoryCount(1, 1);
    State().AddStorageItem(Item(2, 502, 1), true);
    // One refresh for adding the item and one for removing it. The storage change reaches only the
    // storage window, or this count would be 3.
    EXPECT_EQ(items->CountMessages(UIM_REFRESHITEMS), 2);
    EXPECT_EQ(shortCuts->CountMessages(UIM_REFRESHITEMS), 2);
    EXPECT_EQ(store->CountMessages(UIM_REFRESHITEMS), 1);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTITEMWND), nullptr);
    State().AddCartItem(Item(3, 503, 1)); // the cart window is not open: nothing to tell
}

TEST_F(GameStateWindowManager, SlotChangesRedrawTheValueWindowsOncePerFrame) {
    // The test hands both windows to the manager and does not delete them.
    auto* values = new ValueWindow();
    auto* plain = new UIWindow();
    g_windowMgr.AddWindow(values);
    g_windowMgr.AddWindow(plain);
    // Adding a window may already have marked it, so the marks are cleared to leave only those the
    // slot change sets.
    values->ClearInvalidated();
    plain->ClearInvalidated();

    State().SetEquipSlots(Item(1, 2301, 1, 4, 0x10));
    EXPECT_TRUE(values->IsInvalidated());
    EXPECT_FALSE(plain->IsInvalidated()) << "a window without changing values is left alone";
    values->ClearInvalidated();
    State().ClearEquipSlots();
    EXPECT_FALSE(values->IsInvalidated()) << "once between two frames";
    // Ending the frame arms the redraw again. Without this call the ammunition change below would
    // count as another change in the same frame and mark nothing.
    g_windowMgr.EndFrame();
    State().SetAmmoIndex(3);
    EXPECT_TRUE(values->IsInvalidated());
}

TEST_F(GameStateWindowManager, ATakenOffItemIsNamedInTheChatAndTheParameterWindowUpdates) {
    UIRecordingPlaceholderWnd* params = Make(WID_ITEMPARAMCHANGEDISPLAYWND);
    ASSERT_NE(params, nullptr);
    // The item has to be worn before it can be taken off. The single update expected below covers
    // both calls together.
    State().SetCostumeEquipSlots(Item(5, 2301, 1, 4, 0x400));
    const std::size_t lines = g_windowMgr.m_chatLines.size();
    State().TakeOffCostumeItem(Item(5, 2301, 1, 4, 0x400));
    ASSERT_EQ(g_windowMgr.m_chatLines.size(), lines + 1);
    EXPECT_EQ(g_windowMgr.m_chatLines.back().colour, 0xFFu);
    EXPECT_EQ(params->CountMessages(UIM_UPDATE), 1);
    // The item taken off is back in the inventory under its own index, 5.
    EXPECT_EQ(State().GetInventoryItem(5).count, 1);
}

TEST_F(GameStateWindowManager, AJobChangeLaysTheSkillListAndBasicInfoWindowsOutAgain) {
    UIRecordingPlaceholderWnd* skills = Make(WID_NEWSKILLLISTWND);
    ASSERT_NE(skills, nullptr);
    State().SetJob(7); // no basic information window: nothing to lay out
    // Registered only now, so the first job change ran without this window; from here on the id
    // makes the real class instead of a placeholder, which the layout checks need.
    RegisterWindowClass("UIBasicInfoWnd", [](int) -> UIWindow* { return new UIBasicInfoWnd(); });
    g_gameState.m_baseLevel = 50;
    // Level 50 is below the cap of 99, so the window first lays itself out with the base
    // experience bar visible at x 92.
    SetBaseLevelCaps(99);
    auto* basic = dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(WID_BASICINFOWND));
    ASSERT_NE(basic, nullptr);
    ASSERT_EQ(basic->GetHeight(), 134);
    ASSERT_EQ(basic->GetBaseExpBar()->GetX(), 92);
    // The new job's cap is the player's level: the base experience bar steps aside.
    SetBaseLevelCaps(50);
    State().SetJob(4008);
    // Both job changes count, since the skill list was already open for the first one.
    EXPECT_EQ(skills->CountMessages(UIM_UPDATE), 2);
    // The bar is moved to a negative x outside the window instead of being removed, so the pointer
    // to it stays usable.
    EXPECT_EQ(basic->GetBaseExpBar()->GetX(), -200);
    EXPECT_EQ(basic->GetHeight(), 134) << "at its own height";
}

} // namespace
