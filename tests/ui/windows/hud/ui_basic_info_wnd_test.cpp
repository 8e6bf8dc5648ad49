// The basic information window made by the factory: its two layouts and the saved one,
// the level caps, the level and vitals lines, docked windows following a layout switch,
// the command hub reached by the manager's hot keys, the weight balloon, the windows below
// it following it, and the game state's refresh after a job change.
#include <gtest/gtest.h>

#include <string>

#include "app/mode_mgr.h"
#include "locale/client_info.h"
#include "state/game_state_windows.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/hud/ui_basic_info_wnd.h"

namespace {

using testsupport::FakeMode;

// SetUp writes both caps into the external settings. A player whose level equals a cap counts as
// capped, and the matching experience bar is then parked at x -200.
constexpr int kCap = 99;
constexpr int kJobCap = 50;

// Fixture for a player of base level 10 and job level 5, well under both caps, with the messages
// and script functions the window asks for. Tests change the game state or the saved rectangle
// first and then call Open, because the window picks its layout and bar places while it is being
// made.
class BasicInfoTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        LoadMessages({{238, "Basic Info"},
                      {1992, "Weight: %d / %d"},
                      {1995, "Base Lv. %d"},
                      {1996, "Job Lv. %d"},
                      {1997, "Zell: %s"},
                      {3068, "HP"},
                      {3069, "SP"},
                      {3070, "Lv"},
                      {3071, "Job"},
                      {3072, "Exp"}});
        // GetWindowInfo answers width, height, x and y. GetBehaviorOfHotKey gives back the script
        // global nextBehaviour whatever key it is asked about, so Press can choose a behaviour
        // without a real key table.
        UseScript("function GetWindowInfo(id) return 220, 20, 0, 0 end\n"
                  "function GetBehaviorOfHotKey(key, modifier) return nextBehaviour end");
        g_gameState.m_externalSettings.baseLevel = kCap;
        g_gameState.m_externalSettings.jobLevelNovice = kJobCap;
        g_gameState.StorePlayerName("Tester");
        g_gameState.m_baseLevel = 10;
        g_gameState.m_jobLevel = 5;
        // 1234 of 10000 is 12.34 percent, which the level line shows as 12.3 %.
        g_gameState.m_exp = 1234;
        g_gameState.m_nextExp = 10000;
        g_gameState.SetMaxHp(100);
        g_gameState.SetHp(80);
        g_gameState.SetMaxSp(50);
        g_gameState.SetSp(40);
        // The service type is a process-wide global and one test below sets it to 12, so it is put
        // to 0 here and again in TearDown.
        g_clientInfo.ServiceType = 0;
    }
    void TearDown() override {
        g_clientInfo.ServiceType = 0;
        WindowMgrTest::TearDown();
    }
    // The window the factory makes with the saved rectangle as it stands.
    static UIBasicInfoWnd* Open() { return dynamic_cast<UIBasicInfoWnd*>(g_windowMgr.MakeWindow(WID_BASICINFOWND)); }
    // Returns a reference into the manager's own table, so what Save writes is what the next Open
    // reads, and what StoreInfo writes can be checked here.
    static UIWindowRect& Saved() { return g_windowMgr.GetRectInfo()[RECT_BASICINFO]; }
    static void Save(int x, int y, int h, int show) {
        UIWindowRect& rect = Saved();
        // The entry is cleared first, so fields not set below hold their defaults and nothing
        // stays from an earlier save.
        rect = UIWindowRect();
        rect.x = x;
        rect.y = y;
        rect.w = 220;
        rect.h = h;
        rect.show = show;
    }
    // A hot key of the behaviour, through the manager's key routing.
    void Press(int behaviour) {
        // The script global has to be set before the key is processed. The script ignores the key,
        // so the 4 passed next does not select anything.
        UseScript("nextBehaviour = " + std::to_string(behaviour));
        g_windowMgr.ProcessHotKey(4);
    }
    static POINT At(const UIWindow* window) { return POINT{window->GetX(), window->GetY()}; }
};

// gtest's EXPECT_EQ would not find this operator: it looks in POINT's own namespace, the global
// one, and not in this unnamed one. The tests therefore compare points inside EXPECT_TRUE.
bool operator==(const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; }

// With no saved rectangle the window takes the full layout, 134 high, although the script answers
// a height of 20.
TEST_F(BasicInfoTest, AFirstStartShowsTheFullLayoutAtTheOriginWithoutTheButtonBar) {
    UIBasicInfoWnd* basic = Open();
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(basic->IsFullLayout());
    EXPECT_EQ(basic->GetWidth(), 220);
    EXPECT_EQ(basic->GetHeight(), 134);
    EXPECT_TRUE(At(basic) == (POINT{0, 0}));
    EXPECT_FALSE(basic->IsButtonBarShown());
    EXPECT_TRUE(At(basic->GetHpGauge()) == (POINT{35, 53}));
    EXPECT_TRUE(At(basic->GetSpGauge()) == (POINT{35, 68}));
    EXPECT_TRUE(At(basic->GetNameLabel()) == (POINT{9, 22}));
    EXPECT_STREQ(basic->GetNameLabel()->GetText(), "Tester");
    UIWindow* menuIcons = g_windowMgr.GetWindow(WID_MENUICONWND);
    ASSERT_NE(menuIcons, nullptr) << "made below it";
    // The window ends at y 134, and 134 - 4 = 130.
    EXPECT_TRUE(At(menuIcons) == (POINT{0, 130})) << "4 pixels above the place it is moved to";
    basic->Move(100, 120);
    // StoreInfo writes the present place and height back to the saved entry. The show field
    // carries the button bar's state, which is 0 here because the bar was hidden.
    basic->StoreInfo();
    EXPECT_EQ(Saved().x, 100);
    EXPECT_EQ(Saved().h, 134);
    EXPECT_EQ(Saved().show, 0);
}

TEST_F(BasicInfoTest, ASavedSmallLayoutPutsTheNameInTheTitleRowAndParksTheGauges) {
    // The saved height picks the layout: 55 stands for the small one and 134 for the full one. The
    // last argument is the button bar's flag.
    Save(30, 40, 55, 1);
    UIBasicInfoWnd* basic = Open();
    ASSERT_NE(basic, nullptr);
    EXPECT_TRUE(basic->IsSmallLayout());
    EXPECT_TRUE(At(basic) == (POINT{30, 40}));
    EXPECT_TRUE(basic->IsButtonBarShown());
    EXPECT_TRUE(At(basic->GetNameLabel()) == (POINT{17, 3}));
    EXPECT_EQ(basic->GetNameLabel()->GetWidth(), 190);
    for (UIWindow* child :
         {static_cast<UIWindow*>(basic->GetHpGauge()), static_cast<UIWindow*>(basic->GetSpGauge()),
          static_cast<UIWindow*>(basic->GetBaseExpBar()), static_cast<UIWindow*>(basic->GetJobExpBar())}) {
        // The small layout keeps the gauges and bars as children but moves them out of the
        // window's area, so the getters still return them.
        EXPECT_TRUE(At(child) == (POINT{-100, -100}));
    }
    // An entry of another size is not taken.
    g_windowMgr.Reset();
    // 70 matches neither layout height, so the whole entry is dropped: the saved place (30, 40)
    // and the button bar flag are ignored along with the height.
    Save(30, 40, 70, 1);
    basic = Open();
    EXPECT_TRUE(basic->IsFullLayout());
    EXPECT_TRUE(At(basic) == (POINT{0, 0}));
    EXPECT_FALSE(basic->IsButtonBarShown());
}

// Each cap acts on its own bar alone. The base cap also forces the percentage to 100.0 although
// 1234 of 10000 is still stored, while the job cap leaves it at 12.3.
TEST_F(BasicInfoTest, TheExperienceBarsStepAsideAtTheLevelCaps) {
    struct Case {
        int baseLevel;
        int jobLevel;
        int baseBarX;
        int jobBarX;
        const char* percentage;
    };
    const Case cases[] = {
        {10, 5, 92, 92, "12.3 %"},
        {kCap, 5, -200, 92, "100.0 %"},
        {10, kJobCap, 92, -200, "12.3 %"},
    };
    for (const Case& c : cases) {
        // Without the reset the factory would hand back the window of the previous case, with its
        // bars placed for the previous levels.
        g_windowMgr.Reset();
        g_gameState.m_baseLevel = c.baseLevel;
        g_gameState.m_jobLevel = c.jobLevel;
        UIBasicInfoWnd* basic = Open();
        EXPECT_EQ(basic->GetBaseExpBar()->GetX(), c.baseBarX) << c.baseLevel;
        EXPECT_EQ(basic->GetJobExpBar()->GetX(), c.jobBarX) << c.jobLevel;
        // The level line is checked in the small layout, so the window is switched there before it
        // is drawn.
        basic->ApplyLayoutMode(basic->m_smallHeight);
        basic->OnDraw();
        EXPECT_NE(std::string(basic->GetLevelLine()).find(c.percentage), std::string::npos) << basic->GetLevelLine();
    }
    // There is no Reset before the next Open, so it returns the last case's window, still in the
    // small layout. The new service type and level are picked up by OnDraw, and the capped text
    // loses its decimal: 100 % in place of 100.0 %.
    g_clientInfo.ServiceType = 12;
    g_gameState.m_baseLevel = kCap;
    UIBasicInfoWnd* basic = Open();
    basic->OnDraw();
    EXPECT_NE(std::string(basic->GetLevelLine()).find("Exp. 100 %"), std::string::npos) << basic->GetLevelLine();
}

// The value is cut and not rounded: 9999 of 10000 is 99.99 percent and shows 99.9, so a player
// just short of a level never reads 100.0. A negative exp shows 0.0. A next value of 0 must not
// break the line; 7 then shows as 87.5.
TEST_F(BasicInfoTest, TheExperiencePercentageIsTruncatedToATenth) {
    struct Case {
        std::int64_t exp;
        std::int64_t next;
        const char* shown;
    };
    const Case cases[] = {
        {1234, 10000, "12.3"}, {9999, 10000, "99.9"}, {-5, 10000, "0.0"}, {7, 0, "87.5"}, {0, -1, "0.0"},
    };
    Save(0, 0, 55, 0);
    UIBasicInfoWnd* basic = Open();
    for (const Case& c : cases) {
        g_gameState.m_exp = c.exp;
        g_gameState.m_nextExp = c.next;
        // The line is built from the game state at each draw, so one window serves for all the
        // cases.
        basic->OnDraw();
        const std::string line = basic->GetLevelLine();
        EXPECT_NE(line.find(std::string("Exp. ") + c.shown + " %"), std::string::npos) << line;
    }
}

// The quarter itself is not red: 24 of 100 is, 25 of 100 is not. A COLORREF keeps red in its low
// byte, so 0x0000FF is red and 0 is black.
TEST_F(BasicInfoTest, VitalsBelowAQuarterAreRed) {
    struct Case {
        int value, maximum;
        COLORREF colour;
    };
    for (const Case& c : {Case{24, 100, 0x0000FF}, Case{25, 100, 0}, Case{1, 3, 0}, Case{0, 7, 0x0000FF}}) {
        EXPECT_EQ(UIBasicInfoWnd::VitalColour(c.value, c.maximum), c.colour) << c.value << "/" << c.maximum;
    }
}

TEST_F(BasicInfoTest, ALevelLineTooWideTakesTheCompactFormCentred) {
    Save(0, 0, 55, 0);
    UIBasicInfoWnd* basic = Open();
    basic->OnDraw();
    // A line that fits starts at the left margin of 9.
    EXPECT_EQ(basic->GetLevelLineX(), 9);
    // The list is given one entry, which becomes the name shown for the player's job.
    g_gameState.m_jobNames.assign(1, "An Exceedingly Long Job Titles");
    basic->OnDraw();
    const std::string line = basic->GetLevelLine();
    // Guards the premise of the test: with this font the full form plus the margin of 9 must
    // exceed the window's 220, otherwise the compact form would rightly not appear.
    ASSERT_GT(UIWindow::GetTextWidth("Lv.10 / An Exceedingly Long Job Titles / Job. 5 / Exp. 12.3 %", 0, 0, 11) + 9,
              220);
    EXPECT_EQ(line.find("Lv."), std::string::npos) << line;
    EXPECT_NE(line.find("Lv10 / An Exceedingly Long Job Titles / Job 5 / Exp12.3%"), std::string::npos) << line;
    // The compact form gives up the left margin and splits the free width evenly on both sides.
    EXPECT_EQ(basic->GetLevelLineX(), (220 - UIWindow::GetTextWidth(line.c_str(), 0, 0, 11)) / 2);
    // A line that cannot fit is bounded and starts at x 3.
    g_gameState.m_jobNames.assign(1, std::string(400, 'W'));
    // Centring 400 wide letters would give a negative x, so 3 is the lower limit. The text itself
    // is cut to at most 255 characters.
    basic->OnDraw();
    EXPECT_EQ(basic->GetLevelLineX(), 3);
    EXPECT_LE(std::string(basic->GetLevelLine()).size(), 255u);
}

// 79 is the difference of the two layout heights, 134 - 55. A window docked under the bottom edge
// has to move by exactly that to stay attached, and by the same amount back again.
TEST_F(BasicInfoTest, SwitchingTheLayoutMovesTheDockedWindowsBy79BothWays) {
    UIBasicInfoWnd* basic = Open();
    ASSERT_TRUE(basic->IsFullLayout());
    auto* below = new UIFrameWnd();
    below->Create(220, 60);
    // The window is put flush under the full layout's bottom edge at y 134 before UpdateDocking
    // runs, since docking is judged by where the windows stand.
    below->Move(0, 134);
    g_windowMgr.AddWindow(below);
    g_snapMgr.AddWindow(below);
    g_snapMgr.UpdateDocking(below);
    basic->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_TRUE(basic->IsSmallLayout());
    EXPECT_EQ(below->GetY(), 134 - 79);
    basic->OnLBtnDblClk(30, 5); // the title row: the same switch
    EXPECT_TRUE(basic->IsFullLayout());
    EXPECT_EQ(below->GetY(), 134);
    basic->OnLBtnDblClk(30, 40); // below the title row: nothing
    EXPECT_TRUE(basic->IsFullLayout());
}

// Each behaviour opens its window on the first press and closes it on the second, so every case
// starts and ends with the window absent.
TEST_F(BasicInfoTest, TheManagersHotKeysReachTheWindowsTheCommandsToggle) {
    struct Case {
        int behaviour;
        int window;
    };
    const Case cases[] = {{101, WID_EQUIPWND},        {102, WID_NEWSKILLLISTWND}, {103, WID_NEWQUESTWND},
                          {106, WID_CHATROOMMAKEWND}, {109, WID_ITEMWND},         {147, WID_STATUSWND}};
    Open();
    for (const Case& c : cases) {
        testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
            EXPECT_EQ(g_windowMgr.GetWindow(c.window), nullptr) << c.behaviour;
            Press(c.behaviour);
            EXPECT_NE(g_windowMgr.GetWindow(c.window), nullptr) << c.behaviour;
            Press(c.behaviour);
            // Closing can leave a window queued for deletion. The queue is emptied before the
            // lookup, so that the check sees the final state.
            g_windowMgr.DeletePendingWindows();
            EXPECT_EQ(g_windowMgr.GetWindow(c.window), nullptr) << c.behaviour << " toggles";
        });
    }
    // The cart window opens only with a cart.
    testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode&) {
        Press(107);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_MERCHANTITEMWND), nullptr);
    });
    // Layout: behaviour 100.
    UIBasicInfoWnd* basic = Open();
    // Open returned the window made at the start of the test, still in the full layout, so one
    // press leads to the small one.
    Press(100);
    EXPECT_TRUE(basic->IsSmallLayout());
}

// The cases sit at the edges of the sensitive area: x 99 still shows the balloon and 100 does not,
// y 120 and 133 do and 113 does not. The text is the carried share, 450 of 1000, so 45%.
TEST_F(BasicInfoTest, TheWeightBalloonShowsOverTheBottomRowOfTheFullLayout) {
    g_gameState.m_weight = 450;
    g_gameState.m_maxWeight = 1000;
    UIBasicInfoWnd* basic = Open();
    struct Case {
        int x, y;
        bool shown;
    };
    for (const Case& c : {Case{10, 120, true}, Case{99, 133, true}, Case{100, 120, false}, Case{10, 113, false}}) {
        std::string shown;
        testsupport::RunInFakeMode(MODE_GAME, [&](FakeMode& mode) {
            basic->OnMouseHover(c.x, c.y);
            // No balloon leaves the string empty, which is what the cases outside the area expect.
            // The lines are copied here because the mode is handed to this callback alone.
            if (mode.m_balloon != nullptr) {
                for (const std::string& line : mode.m_balloon->GetLines()) {
                    shown += line;
                }
            }
        });
        EXPECT_EQ(shown, c.shown ? "Weight 45%" : "") << c.x << "," << c.y;
    }
}

TEST_F(BasicInfoTest, TheWindowsBelowFollowItAndAJobChangePlacesTheBarsAgain) {
    UIBasicInfoWnd* basic = Open();
    UIWindow* menuIcons = g_windowMgr.GetWindow(WID_MENUICONWND);
    ASSERT_NE(menuIcons, nullptr);
    basic->Move(50, 60);
    basic->OnMouseMove(10, 5);
    // The icons follow under the window (a window edge nearby may snap them a few pixels).
    EXPECT_EQ(At(menuIcons).x, 50);
    // The bottom edge is at 60 + 134 = 194. The icons normally sit 4 pixels above it, at 190, so
    // the tolerance covers that offset as well as a snap.
    EXPECT_NEAR(At(menuIcons).y, 60 + 134, 10);
    ASSERT_EQ(basic->GetBaseExpBar()->GetX(), 92);
    // The new job's cap is the level the player has: the base bar goes.
    g_gameState.m_externalSettings.baseLevel = 10;
    // The job change is what makes the window look at the cap again: the player's level 10 now
    // equals the cap of 10, so the bar moves from 92 to -200.
    g_gameState.SetJob(0);
    EXPECT_EQ(basic->GetBaseExpBar()->GetX(), -200);
    EXPECT_TRUE(basic->IsFullLayout()) << "the layout stays";
    g_gameState.m_externalSettings.baseLevel = kCap;
    // The cap is written straight into the settings here, so the refresh is called by hand. Level
    // 10 is below 99 again and the bar returns.
    GetGameStateWindows().ReapplyBasicInfoLayout();
    EXPECT_EQ(basic->GetBaseExpBar()->GetX(), 92);
}

TEST_F(BasicInfoTest, AllCloseShrinksToTheSmallLayoutAndHidesTheShortCutBar) {
    UIBasicInfoWnd* basic = Open();
    g_windowMgr.MakeWindow(WID_ITEMWND);
    // The bar is shown first, so that the 0 found afterwards can be put down to the command.
    g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 1);
    basic->SendMsg(nullptr, UIM_COMMAND, UIBasicInfoWnd::kCmdAllClose, 0, 0, 0);
    g_windowMgr.DeletePendingWindows();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), nullptr);
    // The item window is deleted, but the short cut bar stays registered with the manager and
    // merely has its show flag cleared.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SHORTCUTWND)->GetShow(), 0);
    EXPECT_TRUE(basic->IsSmallLayout());
}

} // namespace
