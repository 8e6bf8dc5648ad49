// The world map window headless through the window framework: its controls, the party
// marks, the pointed map with its preview, the dungeon pop-up list, the search bar and the
// searches it starts in the real route guide, and the marks the guide sends it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "graphics/tex_mgr.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_fixture.h"
#include "support/child_windows.h"
#include "support/fake_mode.h"
#include "support/navi_tables.h"
#include "support/recording_placeholder_wnd.h"
#include "support/sdl_events.h"
#include "support/ui_harness.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/general/ui_combo_box_wnd.h"
#include "ui/windows/hud/ui_ts_map_wnd.h"
#include "world_map_fixture.h"

namespace worldmaptest {
namespace {

using Rect = SWorldViewRect;

TEST_F(TsMapTest, ItFillsTheScreenWithItsControlsAndSelectsTheWorldOfTheCurrentMap) {
    // Extends the shared script with a second world whose only map is the current one. World 0
    // would be a likely default, so finding world 1 shows that it was really looked up.
    WorldScript script = Tessara();
    script.worlds += ", {'Underworld', 'under_maps', '', 'worldview_interface\\\\world2.bmp'}";
    script.maps += ", under_maps = {{120, 'ice_01.rsw', 10, 30, 50, 60, 'Ice', ''}}";
    LoadWorlds(script);
    InMap("ice_01.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetWidth(), 640);
        EXPECT_EQ(map->GetHeight(), 480);
        EXPECT_EQ(g_worldViewData.m_curWorld, 1) << "the world holding the current map";
        // The selector shows its choice in a static text child; at(0) throws if there is none,
        // rather than reading past the end.
        EXPECT_STREQ(testsupport::ChildrenOfType<UIStaticText>(*map->GetSelector()).at(0)->GetText(), "Underworld");
        EXPECT_EQ(map->GetDetailsBox()->GetX(), 540);
        EXPECT_EQ(map->GetDetailsBox()->GetLabel(), "Details");
        EXPECT_EQ(map->GetSearchEdit()->m_maxLength, 60);
        EXPECT_EQ(map->GetSearchEdit()->GetText(), "map name");

        // Sent as the selector would send it, with row 0 as the first value, so the list itself
        // need not be opened.
        map->SendMsg(map->GetSelector(), UIM_COMBO_SELCHANGE, 0, 0, 0, 0);
        EXPECT_EQ(g_worldViewData.m_curWorld, 0) << "the selector picks the world";
        // The window is looked up only after ProcessInput, which gives the manager the chance to
        // finish the close.
        map->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSMAPWND), nullptr);
        EXPECT_EQ(g_worldViewData.m_curWorld, 0) << "the chosen world stays after closing";
    });
}

TEST_F(TsMapTest, WithoutAPartyThePlayerIsMarkedOnTheCurrentMapInTheOwnColour) {
    LoadWorlds(Tessara());
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        ASSERT_EQ(map->GetPartyMarks().size(), 1u);
        const SWorldViewMark& mark = map->GetPartyMarks().front();
        EXPECT_EQ(mark.mapName, "sorel.rsw");
        EXPECT_EQ(mark.names, (std::list<std::string>{"Brannhold"}));
        // Pixels are read from the window's own surface, so it has to be drawn before any of them
        // can be checked.
        Redraw(*map);
        const Rect& r = Map("sorel.rsw")->rect;
        // The two numbers are the same colour in opposite byte order: 0x23AEE8 keeps red in its
        // lowest byte, so as red, green, blue it reads E8 AE 23. The sample is taken on the bottom
        // row of the box, halfway across.
        EXPECT_EQ(Rgb(*map, (r.x1 + r.x2) / 2, r.y2 - 1), 0xE8AE23u) << "the box in 0x23AEE8";
    });
}

TEST_F(TsMapTest, PartyMembersOnOneMapShareAMarkAndThePopUpNamesThemInTheirColours) {
    LoadWorlds(Tessara());
    // Of the six members three must be left out: the one with the extra argument 1, the one with
    // the number 0, and the one on a map that no world holds. That leaves ferrum with two names
    // and saltmere with one.
    AddMember(1, "Brannhold", "ferrum.rsw");
    AddMember(2, "Ysolde", "ferrum.rsw");
    AddMember(3, "Away", "ferrum.rsw", 1);
    AddMember(0, "NoAccount", "saltmere.rsw");
    AddMember(4, "Lost", "nowhere.rsw");
    AddMember(5, "Sailor", "saltmere.rsw");
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        // No third mark appears for sorel, the current map: with a party, the player is marked
        // where the party list puts him, which is ferrum.
        ASSERT_EQ(map->GetPartyMarks().size(), 2u);
        EXPECT_EQ(map->GetPartyMarks().front().names, (std::list<std::string>{"Brannhold", "Ysolde"}));
        EXPECT_EQ(map->GetPartyMarks().back().names, (std::list<std::string>{"Sailor"}));

        const POINT p = Middle("ferrum.rsw");
        MouseTo(p.x, p.y);
        ASSERT_NE(map->GetHoveredParty(), nullptr);
        Redraw(*map);
        Redraw(*map); // the pop-up follows the preview drawn before it
        const SMapWndRect* popup = map->GetPopupRect();
        ASSERT_NE(popup, nullptr);
        // The player's name has a colour of its own and the other member's is white. The search
        // for white leaves out one pixel on each side, so the frame of the pop-up cannot satisfy
        // it.
        EXPECT_GT(CountColour(*map, popup->x, popup->y, popup->w, popup->h, 0xF08080), 0) << "the player";
        EXPECT_GT(CountColour(*map, popup->x + 1, popup->y + 1, popup->w - 2, popup->h - 2, 0xFFFFFF), 0);
        const Rect& r = Map("ferrum.rsw")->rect;
        EXPECT_EQ(Rgb(*map, (r.x1 + r.x2) / 2, r.y2 - 1) != 0xE8AE23u, true) << "not the current map";

        // The update rebuilds the marks from the list. The hovered mark and hovered party are
        // pointers, so they must be dropped at the same time; the map then counts as pointed at
        // again only after another mouse move.
        g_gameState.m_partyList.clear();
        map->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        ASSERT_EQ(map->GetPartyMarks().size(), 1u) << "rebuilt: the player alone";
        EXPECT_EQ(map->GetHoveredParty(), nullptr);
        EXPECT_EQ(map->GetHoverMark(), nullptr);
    });
}

TEST_F(TsMapTest, ThePreviewSitsBesideThePointedMapAndStaysOnScreen) {
    WorldScript script;
    script.worlds = "{'W', 'm', '', 'worldview_interface\\\\world1.bmp'}";
    // One map has room on both sides, one is near the right edge and one near the bottom. With the
    // numbers of the script, ferrum's preview would need 620 + 10 + 130 = 760 pixels across and
    // saltmere's 400 + 10 + 130 = 540 down.
    script.maps = "m = {{101, 'sorel.rsw', 20, 40, 60, 80, '', ''}, {101, 'ferrum.rsw', 580, 40, 620, 80, '', ''},"
                  "{101, 'saltmere.rsw', 20, 400, 60, 440, '', ''}}";
    LoadWorlds(script);
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        struct Case {
            const char* name;
            bool left;   // left of the map, the right edge being near
            bool raised; // moved up from the bottom
        };
        const Case cases[] = {{"sorel.rsw", false, false}, {"ferrum.rsw", true, false}, {"saltmere.rsw", false, true}};
        for (const Case& c : cases) {
            const POINT p = Middle(c.name);
            MouseTo(p.x, p.y);
            ASSERT_NE(map->GetHoverMark(), nullptr) << c.name;
            EXPECT_EQ(map->GetHoverMark()->mapName, c.name);
            Redraw(*map);
            const SMapWndRect* preview = map->GetPreviewRect();
            ASSERT_NE(preview, nullptr);
            const Rect& r = Map(c.name)->rect;
            // The preview is 130 pixels wide with a gap of 10. To the right it starts at the map's
            // right edge plus 10; on the left it starts 140 before the map's left edge, which
            // keeps the same gap.
            EXPECT_EQ(preview->x, c.left ? r.x1 - 140 : r.x2 + 10) << c.name;
            EXPECT_EQ(preview->y, c.raised ? 480 - 130 : r.y1 + 10) << c.name;
            // In the preview rectangle w holds the right edge and not a width, so the width is the
            // difference. The pop-up rectangle, in contrast, is used above with w and h as sizes.
            EXPECT_EQ(preview->w - preview->x, 130);
            // Magenta is the colour key of the window surface. This part has to stay unpainted,
            // because the preview picture is drawn beneath the window and shows through here.
            EXPECT_EQ(PixelAt(*map, preview->x + 60, preview->y + 60), 0xFFFF00FFu) << "kept see-through";
            ASSERT_NE(map->GetPreviewTexture(), nullptr);
            EXPECT_EQ(map->GetPreviewTexture(), &g_BlankTexture) << "no preview picture: the blank texture";
        }
    });
}

TEST_F(TsMapTest, ARepeatedPointOrAHeldCaptureChangesNothing) {
    LoadWorlds(Tessara());
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        const POINT p = Middle("sorel.rsw");
        map->OnMouseMove(p.x, p.y);
        ASSERT_NE(map->GetHoverMark(), nullptr);
        // Clears the redraw flag left by the first move, so the check below sees the second move
        // alone.
        map->ClearInvalidated();
        map->OnMouseMove(p.x, p.y);
        EXPECT_FALSE(map->IsInvalidated()) << "no move";

        const POINT q = Middle("ferrum.rsw");
        // OnMouseMove is called directly here, so it is the window itself that has to ignore the
        // move while it holds the capture.
        g_windowMgr.SetCapture(map);
        map->OnMouseMove(q.x, q.y);
        EXPECT_EQ(map->GetHoverMark()->mapName, "sorel.rsw") << "while it holds the capture";
        g_windowMgr.ReleaseCapture();

        UIWindow* other = g_windowMgr.MakeWindow(WID_NAVIGATIONHELPWND);
        ASSERT_NE(other, nullptr);
        // Moved down to the lower edge, away from the point on ferrum, so that the capture is what
        // keeps the move from the map and not a window lying over it.
        other->Move(0, 420);
        g_windowMgr.SetCapture(other);
        MouseTo(q.x, q.y);
        EXPECT_EQ(map->GetHoverMark()->mapName, "sorel.rsw") << "while another window holds it";
        g_windowMgr.ReleaseCapture();
        g_windowMgr.DeleteWindow(WID_NAVIGATIONHELPWND);
        // One pixel lower than the last position. A repeated point is ignored, so using the same
        // one again could leave the old hover in place and prove nothing.
        MouseTo(q.x, q.y + 1);
        EXPECT_EQ(map->GetHoverMark()->mapName, "ferrum.rsw");
    });
}

TEST_F(TsMapTest, DetailsAreDrawnOnlyWithTheCheckBox) {
    WorldScript script = Tessara();
    // The script returns two colours of three values each. The first is pure green, which the
    // checks look for inside ferrum's box.
    script.extra = "function Get_Worldview_info_Mob_Color() return 0, 255, 0, 0, 0, 255 end\n";
    LoadWorlds(script);
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        const Rect& r = Map("ferrum.rsw")->rect;
        Redraw(*map);
        // The count without details must be zero first; otherwise green from elsewhere in the box
        // could pass for the monster text afterwards.
        EXPECT_EQ(CountColour(*map, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, 0x00FF00), 0);
        map->SendMsg(nullptr, UIM_COMMAND, UITsMapWnd::kDetailsCommand, 0, 0, 0);
        EXPECT_TRUE(map->GetDetails());
        EXPECT_EQ(map->GetDetailsBox()->GetCheck(), 1);
        Redraw(*map);
        EXPECT_GT(CountColour(*map, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, 0x00FF00), 0) << "the monster text";
        // The first switch came as a command to the map and this one comes as a click on the box
        // itself. Both ways must leave the map's setting and the tick of the box in agreement.
        map->GetDetailsBox()->OnLBtnDown(1, 1);
        EXPECT_FALSE(map->GetDetails()) << "a click on the box toggles back";
        EXPECT_EQ(map->GetDetailsBox()->GetCheck(), 0);
    });
}

TEST_F(TsMapTest, ADungeonWithTwelveMapsOpensAListOfAtMostOneHundredSixtyPixels) {
    WorldScript script;
    script.worlds = "{'W', 'm', '', 'worldview_interface\\\\world1.bmp'}";
    script.maps = "m = {";
    for (int i = 1; i <= 12; ++i) {
        // Each floor is a strip 10 pixels high: floor 1 runs from 30 to 40 and floor 12 from 140
        // to 150. They share one number and one map name, so only their titles differ.
        script.maps += "{7, 'cave_01.rsw', 200, " + std::to_string(20 + 10 * i) + ", 240, " +
                       std::to_string(30 + 10 * i) + ", 'Floor " + std::to_string(i) + "', ''},";
    }
    script.maps += "}";
    LoadWorlds(script);
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        // Taken by index because all twelve entries have the same map name, so a lookup by name
        // could not say which one is meant.
        const Rect& entrance = g_worldViewData.GetWorld(0)->fields[0]->maps[0]->rect;
        const int x = (entrance.x1 + entrance.x2) / 2;
        const int y = (entrance.y1 + entrance.y2) / 2;
        map->OnLBtnUp(x, y);
        ASSERT_EQ(map->GetPopupTexts().size(), 12u);
        auto* list = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
        ASSERT_NE(list, nullptr);
        // The height stops at 160 although the list has twelve rows. The width, in contrast,
        // follows the text, here the widest title at size 14, and the list opens slightly right of
        // and below the click.
        EXPECT_EQ(list->GetHeight(), 160);
        EXPECT_EQ(list->GetWidth(), UIWindow::GetTextWidth("Floor 12", 0, 0, 14));
        EXPECT_EQ(list->GetX(), x + 2);
        EXPECT_EQ(list->GetY(), y + 1);
        map->OnRBtnUp(x, y);
        g_windowMgr.ProcessInput();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr);
    });
}

TEST_F(TsMapTest, TheSearchBarShowsWhileTheNavigationWindowIsAbsentOrMinimised) {
    LoadWorlds(Tessara());
    // Puts a recording window in place of the real navigation window, so the test sees what the
    // map sends without the behaviour of the real one.
    RegisterWindowClass("UINavigationV4Wnd", [](int) -> UIWindow* { return new RecordingNaviWnd(); });
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        struct Case {
            const char* what;
            bool navi;
            bool minimised;
            bool shown;
        };
        // The order matters: the window made for the second case is still there in the third, so
        // "absent" has to come first.
        const Case cases[] = {
            {"absent", false, false, true}, {"minimised", true, true, true}, {"open", true, false, false}};
        for (const Case& c : cases) {
            if (c.navi) {
                g_windowMgr.MakeWindow(WID_NAVIGATIONV4WND);
            }
            g_naviMgr.windowFlag = c.minimised;
            // Preset to false, so where the bar is shown the expected true must have been written
            // by PlaceNaviControls.
            g_naviMgr.noWindow = false;
            map->PlaceNaviControls();
            // The bar counts as shown only when all three controls are in their places. Hiding is
            // done by moving them off the screen, which is why the edit is looked for at -100.
            const bool shown = map->GetSearchButton()->GetX() == 335 && map->GetNaviButton()->GetX() == 375 &&
                               map->GetSearchEdit()->GetX() == 131;
            EXPECT_EQ(shown, c.shown) << c.what;
            EXPECT_EQ(g_naviMgr.noWindow, c.shown) << c.what;
            if (!c.shown) {
                EXPECT_EQ(map->GetSearchEdit()->GetX(), -100);
            }
        }
        g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
        g_windowMgr.ProcessInput();
        // Starts again with no navigation window, so the command has to create one, and the window
        // must have received exactly one command from the map.
        map->SendMsg(nullptr, UIM_COMMAND, UITsMapWnd::kNaviCommand, 0, 0, 0);
        auto* navi = dynamic_cast<RecordingNaviWnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND));
        ASSERT_NE(navi, nullptr) << "the navigation button opens it";
        EXPECT_EQ(navi->CountMessages(UIM_COMMAND), 1);
        EXPECT_EQ(map->GetSearchEdit()->GetX(), -100) << "and the bar goes";
    });
}

// The map's navigation button opens the navigation window, which takes the map's search
// bar away; closing that window gives the bar back. The close is the one command the
// window records: it does not fold itself on the way out.
TEST_F(TsMapTest, ClosingTheNavigationWindowGivesTheMapItsSearchBarBack) {
    LoadWorlds(Tessara());
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        map->SendMsg(nullptr, UIM_COMMAND, UITsMapWnd::kNaviCommand, 0, 0, 0);
        UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
        ASSERT_NE(navi, nullptr);
        ASSERT_EQ(map->GetSearchEdit()->GetX(), -100) << "the open window takes the bar";
        // Created only after the navigation window is open, so the commands sent while opening it
        // are not among the records.
        testsupport::ReplayRecorder recorder;
        navi->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
        // Looked up without a ProcessInput in between: the window has to be gone, and the bar
        // back, as soon as the close returns.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr);
        EXPECT_EQ(map->GetSearchButton()->GetX(), 335);
        EXPECT_EQ(map->GetNaviButton()->GetX(), 375);
        EXPECT_EQ(map->GetSearchEdit()->GetX(), 131);
        EXPECT_FALSE(g_naviMgr.windowFlag);
        std::vector<int> commands;
        for (const auto& record : recorder.Records()) {
            // The size is checked before any byte is read. Window id and command are each read
            // from a single byte, so the match works only while both values are below 256; the
            // cast keeps bytes from 128 upwards from turning negative where char is signed.
            const std::string& b = record.bytes;
            // A command record: the event 900 head, then the window id and the command.
            if (b.size() >= 14 && b.substr(0, 4) == std::string("\xAE\x08\x84\x03", 4) &&
                static_cast<unsigned char>(b[6]) == WID_NAVIGATIONV4WND) {
                commands.push_back(static_cast<unsigned char>(b[10]));
            }
        }
        // The whole list is compared, so a second command such as a fold on closing fails the
        // test, as does a missing close.
        EXPECT_EQ(commands, std::vector<int>{CMD_CLOSE});
    });
}

TEST_F(TsMapTest, EnterSearchesOnlyWithTextAndQuietly) {
    LoadWorlds(Tessara());
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        UIEditCtrl* edit = map->GetSearchEdit();
        // The empty case runs first, while no search has been started yet; after the second one
        // the description would no longer be empty.
        edit->SetText("");
        edit->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); // Enter as the manager hands it to the focus
        EXPECT_EQ(testsupport::DescribeNaviStart(), "") << "an empty edit starts nothing";
        edit->SetText("ferrum");
        edit->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        EXPECT_EQ(testsupport::DescribeNaviStart(), "search ferrum 0");
        EXPECT_TRUE(g_naviMgr.noWindow);
        // The quiet search must leave the navigation window closed but still put its results on
        // the map, which is the difference from a click on a map.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr) << "no navigation window";
        EXPECT_NE(g_worldViewData.FindSearchMap("ferrum.rsw"), nullptr) << "its result marked";
    });
}

TEST_F(TsMapTest, ChoosingAMapOfTheDungeonListOpensTheNavigationSearchAtItsFirstResult) {
    LoadWorlds(Tessara());
    RegisterWindowClass("UINavigationV4Wnd", [](int) -> UIWindow* { return new RecordingNaviWnd(); });
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        // Starts as if the navigation window had been minimised, so the test can see that choosing
        // a map takes that state back.
        g_naviMgr.windowFlag = true;
        const POINT p = Middle("cave_01.rsw");
        MouseTo(p.x, p.y, true);
        // The click on the entrance offers both maps of the dungeon, the entrance itself included,
        // in the order of the script.
        ASSERT_EQ(map->GetPopupTexts(), (std::vector<std::string>{"Cave first", "Cave second"}));
        auto* list = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
        ASSERT_NE(list, nullptr);
        // Selecting a row only moves the selection; the default message that follows, the one
        // Enter sends, makes the choice. Row 1 is "Cave second", but the search uses its map name,
        // cave_02.
        list->GetList()->SendMsg(nullptr, UIM_SETSELECTION, 1, 0, 0, 0);
        list->GetList()->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        EXPECT_EQ(testsupport::DescribeNaviStart(), "search cave_02 0");
        EXPECT_FALSE(g_naviMgr.windowFlag) << "the minimised flag is cleared";
        auto* navi = dynamic_cast<RecordingNaviWnd*>(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND));
        ASSERT_NE(navi, nullptr);
        // The group has to be picked before the result inside it, so the order of the two requests
        // is checked as well.
        EXPECT_EQ(navi->asked, (std::vector<std::string>{"group 0", "result 0"}));
        // The list had two rows, 0 and 1. Row 5 must be refused before it is used as an index, and
        // the window must get no further request.
        map->SendMsg(nullptr, UIM_COMBO_SELCHANGE, 5, 0, 0, 0);
        EXPECT_EQ(navi->asked.size(), 2u) << "a row outside the list does nothing";
    });
}

TEST_F(TsMapTest, AClickOnAMapStartsItsSearch) {
    LoadWorlds(Tessara());
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        const POINT p = Middle("saltmere.rsw");
        MouseTo(p.x, p.y, true);
        EXPECT_EQ(testsupport::DescribeNaviStart(), "search saltmere 0");
        EXPECT_NE(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr) << "the search opens the navigation window";
        // A point outside the maps. The label of the previous search must remain, which shows that
        // no new search replaced it.
        MouseTo(3, 470, true);
        EXPECT_EQ(g_naviMgr.label, "saltmere") << "a click on nothing does nothing";
    });
}

TEST_F(TsMapTest, SearchResultsOfMapsCharactersAndMonstersBecomeGradedMarks) {
    LoadWorlds(Tessara());
    testsupport::NaviTables tables;
    tables.maps = "{'sorel', 'Sorel', 5001, 40, 40}, {'ferrum', 'Ferrum', 5001, 40, 40}";
    tables.npcs = "{'ferrum', 7, 100, 50, 'Smith', 'smith', 25, 25}";
    // The fourth value carries two numbers: the monster's id in the low 16 bits and how many there
    // are in the bits above. Multiplying by 65536 puts 30 and 3 there.
    tables.mobs = "{'ferrum', 9, 300, 1040 + 65536 * 30, 'Smithy Bat', 'BAT', 12, 0},"
                  "{'sorel', 10, 300, 1041 + 65536 * 3, 'Smith Rat', 'RAT', 12, 0}";
    ASSERT_TRUE(testsupport::LoadNaviTables(m_env, m_host, tables.Script()));
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        // "Smith" is found in the character's name and in both monster names, so a single search
        // yields results of two kinds on ferrum and one kind on sorel.
        ASSERT_TRUE(g_naviMgr.SetSearchTarget("Smith", 0, true));
        map->ShowSearchMarks();
        const SWorldViewMark* ferrum = g_worldViewData.FindSearchMap("ferrum.rsw");
        const SWorldViewMark* sorel = g_worldViewData.FindSearchMap("sorel.rsw");
        ASSERT_NE(ferrum, nullptr);
        ASSERT_NE(sorel, nullptr);
        // The character counts 10000 and the monsters are added to it: 10000 + 30. On sorel there
        // is no character, so the bare number 3 remains.
        EXPECT_EQ(ferrum->count, 10030) << "a character and thirty monsters";
        EXPECT_EQ(sorel->count, 3);
    });
}

TEST_F(TsMapTest, WithoutAGuideNoRouteIsMarked) {
    LoadWorlds(Tessara());
    InMap("sorel.rsw", [&] {
        // A route mark left from before, and a map link that only shows its map.
        g_worldViewData.AddRouteMap("ferrum.rsw");
        // Sets a goal for the guide without a route to follow; the mode checked next confirms that
        // state. Opening the map must then remove the old mark instead of showing it as a route.
        ASSERT_TRUE(g_naviMgr.StartGuideToPosition("ferrum", CNaviMgr::kWholeMap, 0));
        ASSERT_EQ(g_naviMgr.guideMode, 1);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(g_worldViewData.GetRouteMarkCount(), 0);
    });
}

TEST_F(TsMapTest, OverlappingMapsGiveTheHoverToTheFirst) {
    WorldScript script;
    script.worlds = "{'W', 'm', '', 'worldview_interface\\\\world1.bmp'}";
    // The two boxes share the square from 200 to 300, and its middle is where the pointer goes.
    // Since sorel is listed first, the expected winner is decided by the order in the script
    // alone.
    script.maps =
        "m = {{101, 'sorel.rsw', 100, 100, 300, 300, '', ''}, {101, 'ferrum.rsw', 200, 200, 400, 400, '', ''}}";
    LoadWorlds(script);
    InMap("sorel.rsw", [&] {
        UITsMapWnd* map = Open();
        ASSERT_NE(map, nullptr);
        const Rect& a = Map("sorel.rsw")->rect;
        const Rect& b = Map("ferrum.rsw")->rect;
        // Guards the setup: without a real overlap the point computed below would lie between the
        // maps and the test would mean nothing.
        ASSERT_LT(b.x1, a.x2);
        map->OnMouseMove((b.x1 + a.x2) / 2, (b.y1 + a.y2) / 2);
        ASSERT_NE(map->GetHoverMark(), nullptr);
        EXPECT_EQ(map->GetHoverMark()->mapName, "sorel.rsw");
        EXPECT_NE(map->GetHoveredParty(), nullptr) << "the player's mark on the first map";
    });
}

} // namespace
} // namespace worldmaptest

namespace worldmaptest {
namespace {

// The player's way: in the real game mode a hot key through the window procedure opens the
// map, a click on a map starts its search in the route guide, and the frame's window pass
// draws the map with its marks beneath the surface.
TEST_F(TsMapTest, InTheGameModeTheHotKeyOpensTheMapAndAClickSearchesTheGuidesTables) {
    WorldScript script = Tessara();
    // 0x4D is the key code of the letter M. It is the one key given a behaviour, and the others
    // return -1, so the map can be opened only by the key pushed below.
    script.extra = "function GetBehaviorOfHotKey(key, modifier) if key == 0x4D then return 108 end return -1 end\n";
    LoadWorlds(script);
    testsupport::NaviTables tables;
    tables.maps = "{'sorel', 'Sorel', 5001, 40, 40}, {'ferrum', 'Ferrum', 5001, 40, 40}";
    ASSERT_TRUE(testsupport::LoadNaviTables(m_env, m_host, tables.Script()));
    gamemodetest::FakeClock clock;
    // The keys reach the game through the window procedure, so a real main window has to exist
    // before the mode starts. It is destroyed after the mode has ended.
    ASSERT_EQ(CreateMainWindow(nullptr, SW_SHOW), 1);
    gamemodetest::RunInGameMode(
        [&](CGameMode&) {
            // A full key stroke: the messages are drained after the press and again after the
            // release, so that each is handled before the next one is pushed.
            for (const bool down : {true, false}) {
                testsupport::PushKey(g_hMainWnd, SDL_SCANCODE_M, SDLK_m, down);
                MSG msg;
                while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    DispatchMessageA(&msg);
                }
            }
            auto* map = dynamic_cast<UITsMapWnd*>(g_windowMgr.GetWindow(WID_TSMAPWND));
            ASSERT_NE(map, nullptr) << "the hot key opened the world map";
            EXPECT_EQ(map->GetPartyMarks().size(), 1u) << "the player on the game mode's map";
            EXPECT_EQ(map->GetPartyMarks().front().mapName, "sorel.rsw");

            const POINT p = Middle("ferrum.rsw");
            MouseTo(p.x, p.y, true);
            EXPECT_EQ(testsupport::DescribeNaviStart(), "search ferrum 0");
            EXPECT_GT(g_naviMgr.GetResultCount(), 0);
            UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
            ASSERT_NE(navi, nullptr) << "the search opened it";
            // The search has opened the navigation window over the map. At x 330 it lies to the
            // right of ferrum's box, which ends at about 300, so the next click reaches the map
            // again.
            navi->Move(330, 140);
            // The second click differs from the first in that the navigation window is already
            // open, and it is one pixel lower so that it does not count as a repeated point.
            MouseTo(p.x, p.y + 1, true);
            ASSERT_NE(g_worldViewData.FindSearchMap("ferrum.rsw"), nullptr)
                << "with the navigation window open the guide marks its results on the map";

            g_renderer->ClearLists();
            g_windowMgr.RenderWindows();
            const std::vector<std::string> lines = DescribeQueued(*g_renderer);
            // ferrum's box is 100 pixels wide here, and the mark lies one pixel inside each edge,
            // hence 98x98 at 201,101.
            EXPECT_NE(std::find(lines.begin(), lines.end(), "blank 201,101 98x98 EEFFFFFF"), lines.end())
                << "the search mark beneath the window";
            // Closed while the game mode is still running, so the map window does not outlive the
            // mode it was opened in.
            g_windowMgr.DeleteWindow(WID_TSMAPWND);
            g_windowMgr.ProcessInput();
        },
        "sorel.rsw");
    DestroyMainWindow();
}

} // namespace
} // namespace worldmaptest
