// The minimap button strip through the real window framework: its five buttons, the zoom
// steps, the facility buttons the minimap places, the map window it toggles and the route
// guide a facility button starts in the real game mode.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/windows/general/ui_minimap_zoom_wnd.h"
#include "ui/windows/hud/mini_map_fixture.h"

namespace {

using minimaptest::MiniMapTest;

class StripTest : public MiniMapTest {
protected:
    // Asks the window factory by id and casts the result, so a window of another type comes back
    // as null; the tests assert on that before they use it.
    static UIMinimapZoomWnd* Strip() {
        return dynamic_cast<UIMinimapZoomWnd*>(g_windowMgr.MakeWindow(WID_MINIMAPZOOMWND));
    }
    // The command id goes in the first value of the message and b, c and d fill the other three.
    // Command 442, for instance, carries a facility index in b and a screen position in c and d.
    static void Command(UIWindow* window, int id, int b = 0, int c = 0, int d = 0) {
        window->SendMsg(nullptr, UIM_COMMAND, id, b, c, d);
    }
    // Looks through the direct children only and returns the first match, or null when no child
    // has the id.
    static const UIWindow* ChildById(const UIWindow& window, int id) {
        for (const UIWindow* child : window.GetChildren()) {
            if (child->GetId() == id) {
                return child;
            }
        }
        return nullptr;
    }
    // "shown" or "hidden" for each facility button, in index order.
    static std::vector<std::string> Shown(const UIMinimapZoomWnd& strip) {
        std::vector<std::string> out;
        for (const auto& [index, button] : strip.GetFacilityButtons()) {
            // A button counts as shown only when it is both visible and enabled, so "hidden" also
            // covers a visible button that is disabled.
            const bool on = button->GetShow() != 0 && !button->IsDisabled();
            out.push_back(std::to_string(index) + (on ? " shown" : " hidden"));
        }
        return out;
    }
};

TEST_F(StripTest, TheZoomStepsByAQuarterOfItsThirdMoreUpToFourAndByAQuarterDownToOne) {
    UIMinimapZoomWnd* strip = Strip();
    ASSERT_NE(strip, nullptr);
    // The zoom lives in the window manager, not in the strip, so it is set here to give the
    // expected steps a known start.
    g_windowMgr.m_minimapZoom = 1.0f;
    // Each press multiplies the zoom by 4/3: 1 gives 1.3333, then 1.7778, 2.3704 and 3.1605. The
    // fifth would give 4.214 and is held at 4, where the sixth leaves it.
    for (float expected : {1.3333333f, 1.7777778f, 2.3703704f, 3.1604939f, 4.0f, 4.0f}) {
        Command(strip, 205);
        EXPECT_NEAR(g_windowMgr.m_minimapZoom, expected, 1e-5f);
    }
    // Each press takes a quarter off, starting from the 4 reached above: 3, 2.25, 1.6875,
    // 1.265625. The fifth would give 0.949 and is held at 1, and the sixth changes nothing.
    for (float expected : {3.0f, 2.25f, 1.6875f, 1.265625f, 1.0f, 1.0f}) {
        Command(strip, 206);
        EXPECT_NEAR(g_windowMgr.m_minimapZoom, expected, 1e-5f);
    }
}

TEST_F(StripTest, AMapWithoutTownRecordsGetsTheFiveButtonsAndNoFacilityButton) {
    LoadTables(navitest::FourMaps());
    OnMap("beta", 10, 10, [&](CGameMode&) {
        UIMinimapZoomWnd* strip = Strip();
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->GetFacilityButtons().empty());
        struct Case {
            int id, x, toolTip;
        };
        // Each case is a button's command id, its x inside the strip and its tooltip message
        // number. The last four stand 14 pixels apart, from 73 to 115, and the expected tooltip is
        // an M followed by the number, as in M2855.
        for (const Case& c : {Case{441, 1, 2855}, Case{205, 73, 2856}, Case{206, 87, 2857}, Case{178, 101, 2858},
                              Case{443, 115, 2859}}) {
            const auto* button = dynamic_cast<const UIBitmapButton*>(ChildById(*strip, c.id));
            ASSERT_NE(button, nullptr) << c.id;
            EXPECT_EQ(button->GetX(), c.x) << c.id;
            EXPECT_EQ(button->GetY(), 128) << c.id;
            EXPECT_EQ(button->GetToolTip(), "M" + std::to_string(c.toolTip)) << c.id;
        }
        Command(strip, 205);
        EXPECT_GT(g_windowMgr.m_minimapZoom, 1.0f) << "the buttons still work";
        // Command 443 works as a toggle: the first press makes the map window and the second
        // removes it, so that the manager no longer finds it.
        Command(strip, 443);
        EXPECT_NE(g_windowMgr.GetWindow(WID_TSMAPWND), nullptr);
        Command(strip, 443);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_TSMAPWND), nullptr);
    });
}

TEST_F(StripTest, TheObjectButtonSetsEveryFacilityButtonWhateverTheMinimapDidBefore) {
    LoadTables(navitest::FourMaps());
    OnMap("alpha", 10, 10, [&](CGameMode&) {
        UIMinimapZoomWnd* strip = Strip();
        // This has to stop the test when it fails, because the lookups with at() below would throw
        // for a missing index.
        ASSERT_EQ(strip->GetFacilityButtons().size(), 3u) << "the strip keeps a button for every record";
        EXPECT_EQ(Shown(*strip), (std::vector<std::string>{"0 hidden", "1 hidden", "2 hidden"}));
        EXPECT_EQ(strip->GetFacilityButtons().at(2)->GetToolTip(), "Inn");

        // The position is given in screen coordinates, so the strip's own corner is added here.
        // The button must end at 30, 40 inside the strip, which holds only if the strip takes its
        // corner off again.
        Command(strip, 442, 0, strip->GetX() + 30, strip->GetY() + 40);
        // No button has index 7, so this message must leave the other three as they were.
        Command(strip, 442, 7, 0, 0);
        EXPECT_EQ(Shown(*strip), (std::vector<std::string>{"0 shown", "1 hidden", "2 hidden"}));
        EXPECT_EQ(strip->GetFacilityButtons().at(0)->GetX(), 30);
        EXPECT_EQ(strip->GetFacilityButtons().at(0)->GetY(), 40);

        // Buttons 1 and 2 were never placed by a 442 message, yet the object button shows them
        // along with button 0.
        Command(strip, 441);
        EXPECT_EQ(g_windowMgr.m_townInfoShown, 1);
        EXPECT_EQ(Shown(*strip), (std::vector<std::string>{"0 shown", "1 shown", "2 shown"}));
        // Command 444 hides the single button whose index it carries. That leaves a mixed state
        // for the next press of 441, which must set all three to hidden instead of flipping each
        // one.
        Command(strip, 444, 1);
        EXPECT_EQ(Shown(*strip), (std::vector<std::string>{"0 shown", "1 hidden", "2 shown"}));
        Command(strip, 441);
        EXPECT_EQ(g_windowMgr.m_townInfoShown, 0);
        EXPECT_EQ(Shown(*strip), (std::vector<std::string>{"0 hidden", "1 hidden", "2 hidden"}));
    });
}

TEST_F(StripTest, TheMiniButtonTogglesTheMapWindowUnlessTheMapIsAnException) {
    UIMinimapZoomWnd* strip = Strip();
    g_gameState.m_exceptionMinimapNames = {"alpha"};
    // The button must open a box and no map window while the current map is on the exception list.
    // The helper answers the box with OK and returns the texts it met.
    const std::vector<std::string> asked = AnsweringBoxes(CMD_OK, [&] { Command(strip, 178); });
    EXPECT_EQ(asked, std::vector<std::string>{"No map here"});
    EXPECT_EQ(Map(), nullptr);

    // With another map's name on the list the same button works again, opening the map window on
    // one press and closing it on the next.
    g_gameState.m_exceptionMinimapNames = {"beta"};
    Command(strip, 178);
    EXPECT_NE(Map(), nullptr);
    Command(strip, 178);
    EXPECT_EQ(Map(), nullptr);
}

TEST_F(StripTest, AFacilityButtonStartsTheGuideToItsCellOnTheWorldNameCutAtItsFirstDot) {
    LoadTables(navitest::FourMaps());
    OnMap("alpha", 10, 10, [&](CGameMode& mode) {
        // The world name carries an extension while the goal map below is plain "alpha", so the
        // name must be cut before the map is looked up.
        ASSERT_STREQ(mode.GetWorldName(), "alpha.rsw");
        UIMinimapZoomWnd* strip = Strip();
        Command(strip, 1002);
        // The goal map is dereferenced on the next line, so a missing one has to end the test
        // here.
        ASSERT_NE(g_naviMgr.GetGoalMap(), nullptr);
        EXPECT_EQ(g_naviMgr.GetGoalMap()->GetName(), "alpha");
        EXPECT_EQ(g_naviMgr.GetDestinationCell(), (std::pair<int, int>(25, 8)));
        EXPECT_EQ(g_naviMgr.GetTarget().kind, 0);
        EXPECT_EQ(g_naviMgr.guideStarted, 1);
        EXPECT_TRUE(g_naviMgr.noWindow);
        // Five is 101 in binary, which agrees with the three flags checked from here on: on, off,
        // on.
        EXPECT_TRUE(g_naviMgr.permitLinks202to204) << "options 5";
        EXPECT_FALSE(g_naviMgr.useScrolls) << "options 5";
        EXPECT_TRUE(g_naviMgr.permitLinks205) << "options 5";
        EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONV4WND), nullptr) << "no navigation window";
    });
}

} // namespace
