// The route list and the road-icon picker beside the navigation window: made by id
// through the window manager, filled from the real route guide on generated tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "graphics/dc_bitmap.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_list_box_navi_search.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/windows/hud/navi_fixture.h"
#include "ui/windows/hud/ui_navigation_ruide_wnd.h"
#include "ui/windows/hud/ui_navigation_v4_wnd.h"
#include "ui/windows/hud/ui_navigationroadicon_wnd.h"

namespace navitest {
namespace {

using Row = std::pair<std::string, int>;

// Three maps in a chain: alpha -> beta -> gamma, the warps 10 cells apart on beta.
testsupport::NaviTables ChainMaps() {
    // Alpha's warp at (30, 20) leads to (5, 20) on beta, and beta's warp stands at (15, 20), which
    // gives the 10 in the distance table from link 1 to link 2. The route to gamma therefore has
    // two steps, one for each warp.
    testsupport::NaviTables t;
    t.maps = "{'alpha', 'Alpha Field', 5001, 40, 40}, {'beta', 'Beta Field', 5001, 40, 40},"
             "{'gamma', 'Gamma Hall', 1, 40, 40}";
    t.links = "{'alpha', 1, 200, 45, 'east gate', '', 30, 20, 'beta', 5, 20},"
              "{'beta', 2, 201, 45, 'beta warp', '', 15, 20, 'gamma', 5, 20}";
    t.dist = "{'alpha', {{1, {{'E', 2, 10}}}}}";
    return t;
}

// Tests make the windows by id and drive the global route guide. The route list is read back as
// rows of text and kind, and the picker through its hit test, its highlight and the guide's
// arrowSet.
class NaviWndsTest : public NaviTest {
protected:
    // The pictures are written before a window is made. Each row icon has its own colour, so a
    // single pixel tells later which icon was drawn.
    void SetUp() override {
        NaviTest::SetUp();
        const std::string folder = std::string(kUIFolder) + "navigation_interface3\\";
        const struct {
            const char* name;
            int width, height;
            DWORD colour;
        } pictures[] = {
            {"icon_list_Start.bmp", 9, 9, 0xFF30A030},       {"icon_list_Riute.bmp", 9, 9, 0xFF3060C0},
            {"icon_list_Target.bmp", 9, 9, 0xFFC03030},      {"Navi_scroll_up.bmp", 7, 7, 0xFF707070},
            {"Navi_scroll_mid.bmp", 7, 7, 0xFFB0B0B0},       {"Navi_scroll_down.bmp", 7, 7, 0xFF707070},
            {"Navi_bar_up.bmp", 7, 3, 0xFF405080},           {"Navi_bar_down.bmp", 7, 3, 0xFF6070A0},
            {"Navi_bar_mid.bmp", 7, 3, 0xFF405080},          {"img_roadIocn_bg_select.bmp", 32, 32, 0xFFE0C040},
            {"bg_roadIocn_select.bmp", 158, 85, 0xFF506070},
        };
        for (const auto& p : pictures) {
            WriteBitmap(folder + p.name, p.width, p.height,
                        std::vector<DWORD>(static_cast<std::size_t>(p.width * p.height), p.colour));
        }
    }

    // Gives null when the window was not made or has another type, so callers check it before use.
    static UINavigationRuideWnd* RouteList() {
        return dynamic_cast<UINavigationRuideWnd*>(g_windowMgr.MakeWindow(WID_NAVIGATIONRUIDEWND));
    }
    static UINavigationroadiconWnd* Picker() {
        return dynamic_cast<UINavigationroadiconWnd*>(g_windowMgr.MakeWindow(WID_NAVIGATIONROADICONWND));
    }

    // Pairs the text with the row's kind, which goes with its icon: 100 for the first step, 200
    // for a later step and 300 for the destination.
    static std::vector<Row> Rows(const UINavigationRuideWnd& window) {
        std::vector<Row> rows;
        const UIListBox_NaviSearch* list = window.GetList();
        for (std::size_t i = 0; i < list->GetRows().size(); ++i) {
            rows.emplace_back(list->GetRows()[i], list->GetRowKind(static_cast<int>(i)));
        }
        return rows;
    }

    // A chat line typed into the game mode, as the chat window hands it on.
    static void Type(CGameMode& mode, const std::string& line) {
        int code = 0;
        std::string parts[3];
        // -1 means there is no text to hand on; otherwise the rest of the line from that position
        // becomes the chat text before the message is sent.
        const int position = g_gameState.ParseChatCommand(line.c_str(), code, parts);
        if (position != -1) {
            g_windowMgr.SetChatText(line.substr(static_cast<std::size_t>(position)));
        }
        // The array travels as a plain integer and lives on this stack frame, so the receiver may
        // use it only until Type returns.
        mode.SendMsg(MM_CHAT_LINE, code, reinterpret_cast<std::intptr_t>(parts), 0, 0);
    }

    // A window with its children drawn over it where they stand (the colour key lets the
    // window show through).
    static testsupport::Picture Composed(const UIWindow& window) {
        // The window's own surface comes first and the children go over it in list order, so a
        // later child covers an earlier one.
        testsupport::Picture picture = testsupport::WindowPicture(window);
        for (const UIWindow* child : window.GetChildren()) {
            // Skipped before the recursion, so the children of a hidden window are left out with
            // it.
            if (child->GetShow() == 0) {
                continue;
            }
            const testsupport::Picture part = Composed(*child);
            for (int y = 0; y < part.height; ++y) {
                for (int x = 0; x < part.width; ++x) {
                    // A child's position is relative to its parent, and the recursion has already
                    // put the grandchildren into its part.
                    const int px = child->GetX() + x;
                    const int py = child->GetY() + y;
                    const DWORD pixel = part.At(x, y);
                    // Children may stick out, so pixels beyond the parent are dropped; without
                    // this the write below would leave the buffer. The colour key is compared
                    // without the alpha byte.
                    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height ||
                        (pixel & 0xFFFFFF) == 0xFF00FF) {
                        continue;
                    }
                    picture.pixels[static_cast<std::size_t>(py) * picture.width + px] = pixel;
                }
            }
        }
        return picture;
    }
};

TEST_F(NaviWndsTest, TheRouteListShowsEveryStepAndEndsWithTheDestination) {
    LoadTables(ChainMaps());
    OnMap("alpha", 20, 20, [&](CGameMode&) {
        // The second argument separates the two guides of this test: 0 goes to the cell (12, 13),
        // while 1 below goes to the map as a whole, with -1 for both coordinates.
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 0, 0, true, 12, 13, 0));
        ASSERT_EQ(g_naviMgr.GetRouteStepCount(), 2);
        UINavigationRuideWnd* list = RouteList();
        ASSERT_NE(list, nullptr);
        // Two steps give three rows: the list names the warp to take on each map and adds the
        // destination last.
        EXPECT_EQ(Rows(*list),
                  (std::vector<Row>{{"alpha (30 20)", 100}, {"beta (15 20)", 200}, {"gamma (12 13)", 300}}));
        // A whole map: its name alone; the list follows on an update.
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 1, 0, true, -1, -1, 0));
        list->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        EXPECT_EQ(Rows(*list), (std::vector<Row>{{"alpha (30 20)", 100}, {"beta (15 20)", 200}, {"gamma", 300}}));
        // No guide: nothing to show.
        g_naviMgr.Reset(true);
        // The window keeps its old rows until it is told to update, so the guide is cleared first
        // and the message sent after.
        g_naviMgr.ResetSearch();
        list->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        EXPECT_TRUE(Rows(*list).empty());
    });
}

TEST_F(NaviWndsTest, LongRowsAreCutOnAWholeCharacter) {
    testsupport::NaviTables tables = ChainMaps();
    std::string wide; // 25 two-byte characters: 50 bytes
    for (int i = 0; i < 25; ++i) {
        wide += "\xB0\xA1";
    }
    tables.maps += ", {'" + wide + "', 'Wide', 1, 10, 10}, {'" + std::string(46, 'n') + "', 'Narrow', 1, 10, 10}";
    LoadTables(tables);
    UINavigationRuideWnd* list = RouteList();
    ASSERT_NE(list, nullptr);
    // A row holds at most 49 bytes. The wide name has 50, and cutting at 49 would split its last
    // character, so 48 remain. The narrow name with " (3 4)" has 52 and keeps 46 + 3. In the last
    // case an x of 0 counts as no cell, so the name stands alone.
    const struct {
        std::string map;
        int x, y;
        std::string row;
    } cases[] = {
        {wide, -1, -1, wide.substr(0, 48)},
        {std::string(46, 'n'), 3, 4, std::string(46, 'n') + " (3"},
        {std::string(46, 'n'), 0, 4, std::string(46, 'n')},
    };
    for (const auto& c : cases) {
        // Sets a goal without a route, so the destination is the only row.
        ASSERT_TRUE(g_naviMgr.SetGoal(g_naviMgr.FindMap(c.map), c.x, c.y));
        list->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        EXPECT_EQ(Rows(*list), (std::vector<Row>{{c.row, 300}})) << c.x;
    }
}

TEST_F(NaviWndsTest, AClickOnARowRefillsTheListAndCloseDeletesTheWindow) {
    LoadTables(ChainMaps());
    OnMap("alpha", 20, 20, [&](CGameMode&) {
        ASSERT_TRUE(g_naviMgr.StartGuide("gamma", 0, 0, true, 12, 13, 0));
        UINavigationRuideWnd* window = RouteList();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->GetWidth(), 150);
        EXPECT_EQ(window->GetHeight(), 338);
        UIListBox_NaviSearch* list = window->GetList();
        // The list is 146 wide at x 2, which leaves 2 pixels on either side of the 150 wide
        // window.
        EXPECT_EQ(std::make_pair(list->GetX(), list->GetY()), std::make_pair(2, 20));
        EXPECT_EQ(list->GetWidth(), 146);
        // Rows are 16 high, so y 20 falls on the second row; without the refill the selection
        // would be 1.
        list->OnLBtnDown(20, 20);
        EXPECT_EQ(list->GetSelected(), -1) << "refilled at once";
        EXPECT_EQ(list->GetRows().size(), 3u);
        list->OnLBtnDblClk(20, 20);
        EXPECT_EQ(list->GetRows().size(), 3u);
        // Any other message leaves the window be.
        EXPECT_EQ(window->SendMsg(nullptr, UIM_SETSELECTION, 1, 0, 0, 0), 0);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        // Looked up by id, because the window and list pointers must not be used once the close
        // command has deleted the window.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONRUIDEWND), nullptr);
    });
}

TEST_F(NaviWndsTest, ThePickerHitsItsEightIcons) {
    // The points sit on both sides of the borders. Icon 1 takes x 11 to 41 and y 25 to 55, with
    // both ends included, and the next columns start at 47, 83 and 119. The lower row answers from
    // y 63 to 91. Gaps and margins give -1.
    const struct {
        int x, y, icon;
    } hits[] = {
        {11, 25, 1},  {10, 25, -1}, {45, 30, -1}, {30, 40, 1},   {41, 55, 1},   {47, 25, 2},  {77, 40, 2}, {83, 40, 3},
        {113, 40, 3}, {119, 40, 4}, {149, 55, 4}, {11, 24, -1},  {11, 56, -1},  {11, 62, -1}, {11, 63, 5}, {50, 70, 6},
        {100, 91, 7}, {120, 91, 8}, {149, 91, 8}, {150, 91, -1}, {149, 92, -1}, {78, 40, -1},
    };
    for (const auto& h : hits) {
        EXPECT_EQ(UINavigationroadiconWnd::HitTestIcon(h.x, h.y), h.icon) << h.x << "," << h.y;
    }
    // Columns are 36 apart from x 10, so icon 4 is at 10 + 3 x 36 = 118, and the lower row is 36
    // below the upper. Numbers outside 1 to 8 get x 0.
    const struct {
        int icon, x, y;
    } places[] = {{1, 10, 24}, {2, 46, 24}, {4, 118, 24}, {5, 10, 60}, {8, 118, 60}, {0, 0, 24}, {9, 0, 60}};
    for (const auto& p : places) {
        EXPECT_EQ(std::make_pair(UINavigationroadiconWnd::IconX(p.icon), UINavigationroadiconWnd::IconY(p.icon)),
                  std::make_pair(p.x, p.y))
            << p.icon;
    }
}

TEST_F(NaviWndsTest, AChosenIconGoesToTheNavigationWindowAndTheHighlightFollows) {
    // Set before the picker is made, since the picker places its highlight by the guide's icon at
    // that moment; 6 is the second icon of the lower row.
    g_naviMgr.arrowSet = 6;
    UINavigationroadiconWnd* picker = Picker();
    ASSERT_NE(picker, nullptr);
    // The height is the 85 of the background picture plus 17 above it.
    EXPECT_EQ(std::make_pair(picker->GetWidth(), picker->GetHeight()), std::make_pair(158, 102));
    UIStaticBitmap* highlight = picker->GetHighlight();
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(std::make_pair(highlight->GetX(), highlight->GetY()), std::make_pair(46, 60)) << "the guide's icon";
    EXPECT_EQ(highlight->GetWidth(), 32);
    // Without the navigation window only the highlight moves.
    picker->OnLBtnUp(120, 30);
    EXPECT_EQ(std::make_pair(highlight->GetX(), highlight->GetY()), std::make_pair(118, 24));
    WriteBitmap(std::string(kUIFolder) + "navigation_interface3\\btn_roadIocn_select5_normal.bmp", 30, 20,
                std::vector<DWORD>(600, 0xFF20A040));
    auto* navi = dynamic_cast<UINavigationV4Wnd*>(g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND));
    ASSERT_NE(navi, nullptr);
    picker->OnLBtnUp(20, 70);
    // A miss must change nothing: the highlight and the guide's icon checked below are still those
    // of icon 5.
    picker->OnLBtnUp(45, 70); // between two icons
    EXPECT_EQ(std::make_pair(highlight->GetX(), highlight->GetY()), std::make_pair(10, 60));
    EXPECT_EQ(g_naviMgr.arrowSet, 5) << "the navigation window sets the guide's icon";
    // Searches for the file name alone, because the button's bitmap name may carry its folder in
    // front.
    EXPECT_NE(navi->GetRoadIconButton()->GetBitmapName(0).find("btn_roadIocn_select5_normal.bmp"), std::string::npos);
    picker->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONROADICONWND), nullptr);
}

// The real path: a chat command in the game mode starts the guide, the window made by id
// shows its route beside the navigation window and the window manager draws it; the
// picker made by id is drawn beside it.
TEST_F(NaviWndsTest, AGuideStartedByAChatCommandFillsTheRouteListDrawnBesideThePicker) {
    LoadTables(ChainMaps());
    OnMap("alpha", 20, 20, [&](CGameMode& mode) {
        // The slash separates the coordinates of the cell, so the last row of the list reads (12
        // 13).
        Type(mode, "/navi gamma 12/13");
        ASSERT_EQ(g_naviMgr.GetRouteStepCount(), 2);
        // The chat command guides without the navigation window; its stand-in opens them.
        UIWindow* navi = g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
        // Must exist before the other two are made, because they take their places from it: the
        // list 272 to the right, the picker 113 to the right and 211 down.
        ASSERT_NE(navi, nullptr);
        UINavigationRuideWnd* list = RouteList();
        UINavigationroadiconWnd* picker = Picker();
        ASSERT_NE(list, nullptr);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(std::make_pair(list->GetX(), list->GetY()), std::make_pair(navi->GetX() + 272, navi->GetY()));
        // The picker may snap a pixel onto the navigation window's right edge.
        EXPECT_LE(std::abs(picker->GetX() - (navi->GetX() + 113)), 1);
        EXPECT_EQ(picker->GetY(), navi->GetY() + 211);
        EXPECT_EQ(Rows(*list),
                  (std::vector<Row>{{"alpha (30 20)", 100}, {"beta (15 20)", 200}, {"gamma (12 13)", 300}}));
        // Paints the surfaces that the pixel checks below read, so it has to come first.
        g_windowMgr.RenderWindows();
        // The list's rows carry their icons; the window its grey body.
        UIListBox_NaviSearch* rows = list->GetList();
        // The point (4, 2) lies inside the 9 x 9 icon of the first row; adding 16 and 32 reaches
        // the same spot in the next two. The mask drops the alpha byte.
        EXPECT_EQ(PixelAt(*rows, 4, 2) & 0xFFFFFF, 0x30A030u);
        EXPECT_EQ(PixelAt(*rows, 4, 16 + 2) & 0xFFFFFF, 0x3060C0u);
        EXPECT_EQ(PixelAt(*rows, 4, 32 + 2) & 0xFFFFFF, 0xC03030u);
        EXPECT_NE(PixelAt(*list, 1, 200) & 0xFFFFFF, 0u);
        // The picker: its icons' picture under the title bar.
        EXPECT_EQ(PixelAt(*picker, 5, 50) & 0xFFFFFF, 0x506070u);
    });
}

// A route long enough to scroll: the golden picture of the route list with its icons
// and its bar.
TEST_F(NaviWndsTest, TheRouteListGolden) {
    testsupport::NaviTables tables;
    tables.maps = "{'alpha', 'Alpha Field', 5001, 40, 40}";
    // Link i stands at (10 + i, 20) on the map before map i, so the chain alpha, map1 to map20 has
    // 20 links and the coordinates differ from row to row.
    for (int i = 1; i <= 20; ++i) {
        const std::string map = "map" + std::to_string(i);
        const std::string from = i == 1 ? "alpha" : "map" + std::to_string(i - 1);
        tables.maps += ", {'" + map + "', '" + map + "', 1, 40, 40}";
        tables.links += std::string(i == 1 ? "" : ", ") + "{'" + from + "', " + std::to_string(i) +
                        ", 200, 45, 'gate " + std::to_string(i) + "', '', " + std::to_string(10 + i) + ", 20, '" + map +
                        "', 5, 20}";
    }
    LoadTables(tables);
    // The steps of the chain, in order, and a cell on its last map.
    for (int i = 1; i <= 20; ++i) {
        const std::string from = i == 1 ? "alpha" : "map" + std::to_string(i - 1);
        // The route is filled by hand instead of searched, so no distance table is needed. Each of
        // these maps has exactly one link, which makes the front one the step to take.
        g_naviMgr.route.push_back(g_naviMgr.FindMap(from)->GetLinks().front());
    }
    ASSERT_TRUE(g_naviMgr.SetGoal(g_naviMgr.FindMap("map20"), 12, 13));
    // Made after the route and goal are set, so the list is full from the start and needs no
    // update message.
    UINavigationRuideWnd* window = RouteList();
    ASSERT_NE(window, nullptr);
    UIListBox_NaviSearch* list = window->GetList();
    ASSERT_EQ(list->GetRows().size(), 21u);
    // The range is the number of rows that do not fit: 21 - 18 = 3.
    EXPECT_EQ(list->GetVertBar()->GetRange(), 3) << "21 rows, 18 shown";
    g_windowMgr.RenderWindows();
    // Composed is needed here because the list and its bar are child windows with surfaces of
    // their own; the window's picture alone would lack them.
    EXPECT_TRUE(
        testsupport::MatchesGolden(Composed(*window), TESSARAN_FIXTURE_DIR "/ui/navi_route_list.png", {3, 40, false}));
}

} // namespace
} // namespace navitest
