#include <gtest/gtest.h>

#include <string>

#include "state/item_fixtures.h"
#include "state/recording_links.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

using statetest::Item;

// A window that shows values which change with the slots.
class ValueWindow : public UIWindow {
public:
    bool NeedsFrameRefresh() override { return true; }
};

// Without any stand-in the game state talks to the window manager itself.
class GameStateWindowManager : public statetest::GameStateTest {
protected:
    void SetUp() override {
        GameStateTest::SetUp();
        g_windowMgr.Reset();
        m_values = new ValueWindow();
        m_plain = new UIWindow();
        g_windowMgr.AddWindow(m_values);
        g_windowMgr.AddWindow(m_plain);
        m_values->ClearInvalidated();
        m_plain->ClearInvalidated();
    }
    void TearDown() override {
        g_windowMgr.Reset();
        GameStateTest::TearDown();
    }

    ValueWindow* m_values = nullptr;
    UIWindow* m_plain = nullptr;
};

TEST_F(GameStateWindowManager, SlotChangesRedrawTheValueWindowsOncePerFrame) {
    State().SetEquipSlots(Item(1, 2301, 1, 4, 0x10));
    EXPECT_TRUE(m_values->IsInvalidated());
    EXPECT_FALSE(m_plain->IsInvalidated()) << "a window without changing values is left alone";

    m_values->ClearInvalidated();
    State().ClearEquipSlots();
    EXPECT_FALSE(m_values->IsInvalidated()) << "once between two frames";
    g_windowMgr.EndFrame();
    State().SetAmmoIndex(3);
    EXPECT_TRUE(m_values->IsInvalidated());
}

TEST_F(GameStateWindowManager, ATakenOffItemIsNamedInTheChat) {
    State().SetCostumeEquipSlots(Item(5, 2301, 1, 4, 0x400));
    State().TakeOffCostumeItem(Item(5, 2301, 1, 4, 0x400));
    ASSERT_EQ(g_windowMgr.m_chatLines.size(), 1u);
    EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 0xFFu);
    EXPECT_EQ(State().GetInventoryItem(5).count, 1);
}

} // namespace
