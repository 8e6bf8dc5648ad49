// The map window and the minimap strip in the real game mode on a generated map: the hot
// keys make them, the game mode's own frame steps place the marks, a click on a facility
// button starts a guide in the real route guide, and the manager draws both windows.
#include <gtest/gtest.h>

#include "app/mouse.h"
#include "graphics/render_prim.h"
#include "graphics/renderer.h"
#include "mini_map_fixture.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/windows/general/ui_minimap_zoom_wnd.h"

namespace {

using minimaptest::MiniMapTest;

class MiniMapRoadTest : public MiniMapTest {
protected:
    void SetUp() override {
        MiniMapTest::SetUp();
        LoadTables(navitest::FourMaps());
        g_lastArrowMarkCell[0] = g_lastArrowMarkCell[1] = -1;
    }
    void TearDown() override {
        g_mouse.Reset();
        MiniMapTest::TearDown();
    }
    // A hot key of the behaviour, through the manager's key routing.
    void Press(int behaviour) {
        UseScript("function GetBehaviorOfHotKey(key, modifier) return " + std::to_string(behaviour) + " end");
        g_windowMgr.ProcessHotKey(4);
    }
    static void ClickAt(int x, int y) {
        g_mouse.SetRawPosition(x, y);
        g_mouse.Update();
        g_windowMgr.ProcessInput();
        for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP}) {
            g_mouse.OnMessage(nullptr, message, 0, 0);
            g_mouse.Update();
            g_windowMgr.ProcessInput();
        }
    }
    // Whether the renderer's screen list holds a textured quad starting at the point.
    static bool QuadAt(int x, int y) {
        for (const CRenderer::Entry& entry : g_renderer->GetLists()[CRenderer::ListForFlags(0x201)]) {
            const CRenderPrim* prim = entry.prim;
            if (prim->texture != nullptr && prim->vertices != nullptr && prim->vertices[0].x == static_cast<float>(x) &&
                prim->vertices[0].y == static_cast<float>(y)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(MiniMapRoadTest, HotKeysWaitWhileTheGameModeWaitsForTheServer) {
    OnMap("alpha", 20, 20, [&](CGameMode& mode) {
        mode.m_walkHoldFlag = 1; // as the quit prompt, a portal click or a server move leaves it
        Press(113);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MINIMAPZOOMWND), nullptr);
        mode.m_walkHoldFlag = 0; // as 0x93 or a later click does
        Press(113);
        EXPECT_NE(g_windowMgr.GetWindow(WID_MINIMAPZOOMWND), nullptr);
    });
}

TEST_F(MiniMapRoadTest, HotKeysMakeBothWindowsTheFrameFeedsThemAndAFacilityClickStartsAGuide) {
    OnMap("alpha", 20, 20, [&](CGameMode& mode) {
        SQuestIcon& quest = mode.m_npcQuestIcons[7];
        quest.x = 10;
        quest.y = 12;
        quest.value = 1;
        quest.icon = 2;

        Press(113);
        auto* strip = dynamic_cast<UIMinimapZoomWnd*>(g_windowMgr.GetWindow(WID_MINIMAPZOOMWND));
        ASSERT_NE(strip, nullptr) << "hot key 113 makes the strip";
        Press(150);
        UIMiniMapWnd* map = Map();
        ASSERT_NE(map, nullptr) << "hot key 150 opens the map window";
        EXPECT_FLOAT_EQ(map->GetScale(), 512.0f / 40.0f) << "from the map's 40 x 40 cells";
        ASSERT_EQ(map->GetQuestButtons().count(2001), 1u) << "the game mode posts its quest marks";
        EXPECT_EQ(map->GetQuestButtons().at(2001)->GetX(), 124); // 12.8 x 10 - 6 + 2
        EXPECT_EQ(map->GetQuestButtons().at(2001)->GetY(), 371); // 531 - (12.8 x 12 + 6)

        g_windowMgr.m_townInfoShown = 1;
        mode.DrawMinimap();
        // The player's cell, offset 13: 12.8 x 20 - 13 + 2 and 531 - (12.8 x 20 + 13).
        EXPECT_EQ(map->GetHeadButton()->GetX(), 245);
        EXPECT_EQ(map->GetHeadButton()->GetY(), 262);
        EXPECT_EQ(strip->GetFacilityButtons().at(0)->GetShow(), 1) << "the minimap places the strip's facilities";

        const UIBitmapButton* shop = map->GetFacilityButtons().at(0);
        ClickAt(map->GetX() + shop->GetX() + 3, map->GetY() + shop->GetY() + 3);
        ASSERT_NE(g_naviMgr.GetGoalMap(), nullptr) << "the click started a guide";
        EXPECT_EQ(g_naviMgr.GetGoalMap()->GetName(), "alpha");
        EXPECT_EQ(g_naviMgr.GetDestinationCell(), (std::pair<int, int>(15, 12)));
        EXPECT_EQ(g_naviMgr.guideStarted, 1);
        EXPECT_TRUE(g_naviMgr.noWindow);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr) << "no navigation window";

        g_naviMgr.Reset(true);
        ClickAt(map->GetX() + 124 + 3, map->GetY() + 371 + 3);
        ASSERT_NE(g_naviMgr.GetGoalMap(), nullptr) << "the quest mark started a guide";
        EXPECT_EQ(g_naviMgr.GetDestinationCell(), (std::pair<int, int>(10, 12)));
        EXPECT_EQ(g_naviMgr.GetTarget().kind, 0);
        EXPECT_TRUE(g_naviMgr.permitLinks202to204 && g_naviMgr.permitLinks205 && !g_naviMgr.useScrolls) << "options 5";

        g_renderer->ClearLists();
        g_windowMgr.RenderWindows();
        EXPECT_TRUE(QuadAt(strip->GetX(), strip->GetY())) << "the strip is drawn";
        EXPECT_TRUE(QuadAt(map->GetX(), map->GetY())) << "the map window is drawn";
        g_renderer->ClearLists();

        Press(150);
        EXPECT_EQ(Map(), nullptr) << "the hot key closes it again";
    });
}

} // namespace
