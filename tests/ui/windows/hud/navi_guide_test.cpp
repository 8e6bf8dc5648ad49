#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/tes_connection.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "support/packet_builder.h"
#include "ui/windows/hud/navi_fixture.h"

namespace navitest {
namespace {

TEST_F(NaviTest, ACellOnThePlayersMapIsWalkedToWithoutARouteSearch) {
    LoadTables(FourMaps());
    OnMap("alpha", 10, 10, [&](CGameMode&) {
        ASSERT_TRUE(g_naviMgr.StartGuide("alpha", 0, 0, true, 25, 12, 0));
        EXPECT_TRUE(g_naviMgr.route.empty());
        EXPECT_TRUE(g_naviMgr.startSet.empty());
        EXPECT_EQ(g_naviMgr.guideMode, 2);
        EXPECT_TRUE(g_naviMgr.onFinalLeg);
        EXPECT_EQ(g_naviMgr.GetDestinationCell(), std::make_pair(25, 12));
        EXPECT_EQ(g_naviMgr.cellPath.GetCells().back().x, 25);
    });
    EXPECT_EQ(TakeChat(), std::vector<std::string>{"[M2313]"});
}

TEST_F(NaviTest, TheFirstLevelToArriveWinsOverACheaperLaterOne) {
    LoadTables(FourMaps());
    OnMap("alpha", 27, 20, [&](CGameMode&) {
        // The east gate is 3 cells away and its warp on beta arrives too, but a level later.
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, true, -1, -1, 0));
        EXPECT_EQ(RouteNames(), std::vector<std::string>{"south gate"});
        int southDistance = 0;
        for (const auto& [link, distance] : g_naviMgr.startSet) {
            southDistance = link->GetName() == "south gate" ? distance : southDistance;
        }
        EXPECT_EQ(g_naviMgr.GetRouteCost(), southDistance);
        EXPECT_EQ(g_naviMgr.GetCurrentStep(), 0);
    });
    EXPECT_EQ(FirstChat(), "[M2308]");
}

TEST_F(NaviTest, AScrollArrivesInTheFirstLevelAndLeadsTheRoute) {
    testsupport::NaviTables tables = FourMaps();
    tables.scrolls = "{'Gamma Scroll', 40, 602, 'gamma', 10, 10, {}}";
    LoadTables(tables);
    OnMap("alpha", 21, 21, [&](CGameMode&) {
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 2, true, -1, -1, 0));
        EXPECT_EQ(RouteNames(), std::vector<std::string>{"Gamma Scroll"});
        EXPECT_EQ(g_naviMgr.GetRouteCost(), 1);
        // No cell of the map leads to a scroll, yet the guide stands on it.
        EXPECT_EQ(g_naviMgr.GetCurrentStep(), 0);
        EXPECT_FALSE(g_naviMgr.pathShown);
    });
    EXPECT_EQ(FirstChat(), "[M2307]");
}

TEST_F(NaviTest, ALinkIsQueuedOncePerLevelByTheFirstThatReachesIt) {
    testsupport::NaviTables tables = FourMaps();
    // Both gates lead on to the beta warp; the east gate is listed first.
    tables.links = "{'alpha', 1, 200, 45, 'east gate', '', 30, 20, 'beta', 5, 20},"
                   "{'alpha', 3, 200, 45, 'west gate', '', 10, 20, 'beta', 35, 20},"
                   "{'beta', 2, 201, 45, 'beta warp', '', 30, 20, 'gamma', 5, 20}";
    tables.dist = "{'alpha', {{1, {{'E', 2, 25}}}, {3, {{'E', 2, 5}}}}}";
    LoadTables(tables);
    OnMap("alpha", 20, 20, [&](CGameMode&) {
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, true, -1, -1, 0));
        EXPECT_EQ(RouteNames(), (std::vector<std::string>{"east gate", "beta warp"}));
    });
}

TEST_F(NaviTest, ANewMapPicksTheStepThatStartsWhereThePlayerArrived) {
    testsupport::NaviTables tables = FourMaps();
    tables.links = "{'alpha', 1, 200, 45, 'east gate', '', 30, 20, 'beta', 5, 20},"
                   "{'beta', 2, 201, 45, 'beta warp', '', 30, 20, 'gamma', 5, 20}";
    tables.dist = "{'alpha', {{1, {{'E', 2, 25}}}}}";
    LoadTables(tables);
    OnMap("alpha", 20, 20, [&](CGameMode&) { ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, true, -1, -1, 0)); });
    struct Case {
        int x, y;
    };
    // On the east gate's arrival cell, and anywhere else on beta.
    for (const Case c : {Case{5, 20}, Case{12, 8}}) {
        TakeChat();
        OnMap("beta", c.x, c.y, [&](CGameMode&) {
            EXPECT_EQ(g_naviMgr.GetCurrentStep(), 1) << c.x;
            EXPECT_TRUE(g_naviMgr.pathShown);
            EXPECT_EQ(g_naviMgr.cellPath.GetCells().back().x, 30);
            EXPECT_EQ(g_naviMgr.GetSelected().kind, 6);
        });
        EXPECT_EQ(FirstChat(), "[M2308]");
    }
}

// The map server moves the player within the same map (0x91 naming the map it is on): the
// map entry deletes the windows of the old place, and the guide brings back its window and
// walks on from the new cell.
TEST_F(NaviTest, AWarpWithinTheMapKeepsTheGuideAndItsWindow) {
    LoadTables(FourMaps());
    g_gameState.SetCurrentMap("alpha", 5);
    OnMap("alpha", 10, 20, [&](CGameMode& mode) {
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, false, -1, -1, 0));
        ASSERT_NE(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr);
        const std::vector<std::string> route = RouteNames();
        ASSERT_FALSE(route.empty());
        TakeChat();
        std::vector<BYTE> warp = testsupport::PacketBuilder(0x91).Fixed("alpha.gat", 16).I16(25).I16(24).Build();
        GetConnection().Unreceive(static_cast<int>(warp.size()), warp.data());
        // The warp fades the old place out for a quarter second of the client's clock: the
        // clock runs while the packet is handled.
        platform::SetMillisecondClock([this] {
            m_clock.Advance(1);
            return m_clock.Now();
        });
        mode.DispatchPackets();
        platform::SetMillisecondClock([this] { return m_clock.Now(); });
        int x = 0;
        int y = 0;
        mode.GetPlayerCell(&x, &y);
        ASSERT_EQ(std::make_pair(x, y), std::make_pair(25, 24)) << "the player stands on the new cell";
        EXPECT_NE(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr) << "the navigation window is back";
        EXPECT_EQ(g_naviMgr.guideMode, 2);
        EXPECT_EQ(RouteNames(), route);
        EXPECT_TRUE(g_naviMgr.pathShown);
        ASSERT_FALSE(g_naviMgr.cellPath.GetCells().empty());
        EXPECT_EQ(g_naviMgr.cellPath.GetCells().front().x, 25) << "the path starts where the player now stands";
        EXPECT_EQ(g_naviMgr.cellPath.GetCells().front().y, 24);
    });
    EXPECT_EQ(FirstChat(), "[M2308]") << "the guide tells the step again";
}

TEST_F(NaviTest, TheGuideEndsWithinFiveCellsOfTheGoalCell) {
    LoadTables(FourMaps());
    OnMap("alpha", 10, 20, [&](CGameMode& mode) {
        ASSERT_TRUE(g_naviMgr.StartGuide("alpha", 0, 0, false, 30, 20, 0));
        TakeChat();
        StepTo(mode, 24, 20);
        EXPECT_EQ(g_naviMgr.guideMode, 2);
        StepTo(mode, 25, 20);
        EXPECT_EQ(g_naviMgr.guideMode, 1);
        EXPECT_EQ(g_naviMgr.guideStarted, 0);
        EXPECT_TRUE(g_naviMgr.route.empty());
    });
    EXPECT_EQ(TakeChat(), std::vector<std::string>{"M2309"});
}

TEST_F(NaviTest, AWholeMapOrMonsterGoalEndsOnEnteringItsMap) {
    LoadTables(FourMaps());
    struct Case {
        int kind;
        std::string map;
        int jobId;
        std::string report;
    };
    for (const Case& c : {Case{1, "beta", 0, "[M2309]"}, Case{3, "beta", 1040, "[M2311]"}}) {
        OnMap("alpha", 20, 20,
              [&](CGameMode&) { ASSERT_TRUE(g_naviMgr.StartGuide(c.map, c.kind, 0, true, 0, 0, c.jobId)); });
        TakeChat();
        OnMap("beta", 5, 20, [&](CGameMode&) { EXPECT_EQ(g_naviMgr.guideMode, 0) << c.kind; });
        EXPECT_EQ(TakeChat(), (std::vector<std::string>{"M2309", c.report})) << c.kind;
    }
}

TEST_F(NaviTest, AWholeMapGoalOnThePlayersOwnMapIsReached) {
    LoadTables(FourMaps());
    OnMap("beta", 20, 20, [&](CGameMode&) {
        EXPECT_TRUE(g_naviMgr.StartGuide("beta", 1, 0, true, -1, -1, 0));
        EXPECT_TRUE(g_naviMgr.route.empty());
    });
    EXPECT_EQ(TakeChat(), (std::vector<std::string>{"M2309", "[M2309]"}));
}

TEST_F(NaviTest, ACharacterIsReachedThroughItsLinkDistances) {
    LoadTables(FourMaps());
    OnMap("alpha", 20, 22, [&](CGameMode&) {
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 2, 0, true, 25, 25, 0));
        EXPECT_EQ(RouteNames(), std::vector<std::string>{"south gate"});
        EXPECT_EQ(g_naviMgr.GetDestinationCell(), std::make_pair(25, 25));
    });
    OnMap("gamma", 20, 5, [&](CGameMode&) {
        EXPECT_TRUE(g_naviMgr.IsOnFinalLeg());
        EXPECT_EQ(g_naviMgr.GetCurrentStep(), -1);
    });
    EXPECT_EQ(TakeChat().back(), "[M2310]");
}

TEST_F(NaviTest, FailuresAreReportedAndStartNothing) {
    LoadTables(FourMaps());
    OnMap("alpha", 20, 20, [&](CGameMode&) {
        EXPECT_FALSE(g_naviMgr.StartGuide("nowhere", 1, 0, true, 0, 0, 0));
        EXPECT_FALSE(g_naviMgr.StartGuide("alpha", 5, 0, true, 0, 0, 0));
        EXPECT_FALSE(g_naviMgr.StartGuide("beta", 2, 0, true, 1, 1, 0));
        // Delta has no link into it.
        EXPECT_FALSE(g_naviMgr.StartGuide("delta", 1, 0, true, -1, -1, 0));
        // The border of beta cannot be walked on.
        EXPECT_FALSE(g_naviMgr.StartGuide("beta", 0, 0, true, 0, 0, 0));
        EXPECT_EQ(g_naviMgr.guideStarted, 0);
    });
    EXPECT_EQ(TakeChat(), (std::vector<std::string>{"[M2300]", "[M2297]", "[M2297]"}));
}

TEST_F(NaviTest, ResultCodesShowTheirMessages) {
    struct Case {
        int code;
        int mode;
        std::vector<std::string> chat;
        bool box;
    };
    const Case cases[] = {
        {11, 1, {"[M2314]"}, false},  {-100, 1, {"[M2294]"}, false},
        {-92, 0, {"[M2302]"}, true},  {3, 2, {}, true},
        {42, 1, {"[NoMsg.]"}, false}, {6, 4, {}, false},
    };
    for (const Case& c : cases) {
        TakeChat();
        UIWindow* before = g_windowMgr.GetLastMessageBox();
        g_naviMgr.ReportGuideResult(c.code, c.mode);
        EXPECT_EQ(TakeChat(), c.chat) << c.code;
        EXPECT_EQ(g_windowMgr.GetLastMessageBox() != before, c.box) << c.code;
    }
}

TEST_F(NaviTest, AStartedGuideOpensTheNavigationWindowAndMarksTheWorldMap) {
    LoadTables(FourMaps());
    // A recording stand-in for the world map shows what the guide asks of it.
    RegisterWindowClass("UITsMapWnd", [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UITsMapWnd", 0); });
    OnMap("alpha", 20, 20, [&](CGameMode&) {
        UIWindow* worldMap = g_windowMgr.MakeWindow(WID_TSMAPWND);
        ASSERT_NE(worldMap, nullptr);
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, false, -1, -1, 0));
        EXPECT_NE(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr);
        EXPECT_EQ(Placeholder(WID_TSMAPWND)->Events(),
                  (std::vector<std::string>{"selected map", "search marks", "navi route"}));
        EXPECT_EQ(g_naviMgr.guideStarted, 1);
    });
}

} // namespace
} // namespace navitest
