// The small HUD windows: the window toggle button, the collection slot machine (one
// request, its stop frame, closing two seconds after stopping, a stop frame beyond its
// motions) and the route guide's help window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/res_mgr.h"
#include "modes/game/game_mode_social_ids.h"
#include "platform/win32/path_map.h"
#include "sprite_writer.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/ui_collection_system_wnd.h"
#include "ui/windows/hud/ui_mini_btn_wnd.h"
#include "ui/windows/hud/ui_navigation_help_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using Machine = CUICollectionSystemWnd;

// Drives three small windows by direct clicks, messages, draws and a test clock, then reads back
// their state or looks them up in the window manager. The slot machine's tests first write an
// action file, then make the window, click it and hand it a stop frame through UIM_SETRESULTMSG.
// Its frames move on in OnDraw while OnProcess handles closing, so a test has to call both and
// advance the clock in between. The toggle button is checked through a recording target, and the
// help window through the rows of its text viewer.
class SmallHudTest : public windowtest::LoginSideTest {
protected:
    void SetUp() override { LoginSideTest::SetUp(); }
    void TearDown() override { LoginSideTest::TearDown(); }

    // The machine's action: actions 0 and 1 of `motions` motions each.
    void WriteMachine(int motions) {
        CActWriterFile act;
        for (int a = 0; a < 2; ++a) {
            // Builds one action as a list of `motions` default motions; their number limits the
            // frame the machine can stop on.
            act.actions.emplace_back(static_cast<std::size_t>(motions), CActWriterMotion{});
        }
        m_env.WriteData("sprite\\collection_slotmachine.act", WriteAct(act));
        // The path cache and the loaded resources are cleared so that the next window reads the
        // file just written, not an action kept from an earlier call. Call this before making the
        // window.
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadAll();
    }
    // Draws with the clock moving until the frame stops changing.
    void SpinUntilStopped(Machine& machine) {
        // The limit of 200 rounds, 50 seconds of test time, ends the loop for a machine that never
        // stops; callers must check IsStopped themselves.
        for (int i = 0; i < 200; ++i) {
            machine.OnProcess();
            // Returning before the clock advances leaves no time between the stop and the return,
            // which the exact two-second check depends on.
            if (machine.IsStopped()) {
                return;
            }
            Advance(250);
            machine.OnDraw();
        }
    }
};

TEST_F(SmallHudTest, TheToggleButtonShowsAndHidesItsTarget) {
    UIMiniBtnWnd button;
    button.SetId(5000);
    button.SetBitmaps("on.bmp", "off.bmp");
    button.Create(20, 20);
    button.OnDraw();
    EXPECT_EQ(button.GetDrawnBitmap(), "off.bmp") << "target -1 finds nothing";

    // Any window will do as the target: a recording one shows what it was told.
    RegisterWindowClass("UINavigationV4Wnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UINavigationV4Wnd", 0); });
    button.SetTarget(WID_NAVIGATIONV4WND);
    button.OnLBtnDown(3, 3);
    UIWindow* target = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND);
    ASSERT_NE(target, nullptr) << "a closed target is made";
    EXPECT_EQ(target->GetShow(), 1);
    button.OnDraw();
    EXPECT_EQ(button.GetDrawnBitmap(), "on.bmp");

    // The second click only hides the target; the window stays with the manager, so the pointer
    // remains usable.
    button.OnLBtnDown(3, 3);
    EXPECT_EQ(target->GetShow(), 0);
    button.OnDraw();
    EXPECT_EQ(button.GetDrawnBitmap(), "off.bmp");
    auto* placeholder = Placeholder(target);
    ASSERT_NE(placeholder, nullptr);
    std::vector<std::intptr_t> states;
    for (const auto& m : placeholder->Messages()) {
        // The recording window keeps other messages too; only the toggle notices count, and they
        // carry the new show state: 1 after the first click, 0 after the second.
        if (m.message == UIM_COMMAND && m.a == UIMiniBtnWnd::kToggledCommand) {
            states.push_back(m.b);
        }
    }
    EXPECT_EQ(states, (std::vector<std::intptr_t>{1, 0}));
    g_windowMgr.DeleteWindow(WID_NAVIGATIONV4WND);
}

TEST_F(SmallHudTest, OneClickSendsTheCollectionRequestOnce) {
    WriteMachine(6);
    const auto requests = RunInMode(
        [&] {
            auto* machine = dynamic_cast<Machine*>(g_windowMgr.MakeWindow(WID_COLLECTIONSYSTEMWND));
            ASSERT_NE(machine, nullptr);
            // With 0 as its first value the message sets the number that the request will carry,
            // here 321; with 1 it delivers the stop frame.
            machine->SendMsg(nullptr, UIM_SETRESULTMSG, 0, 321, 0, 0);
            machine->OnLBtnDown(5, 5);
            // The second click must add no request, because the machine already counts as clicked.
            machine->OnLBtnDown(5, 5);
            EXPECT_TRUE(machine->IsClicked());
        },
        MODE_GAME);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, gamemsg::MM_COLLECTION_REQ);
    EXPECT_EQ(requests[0].a, 321);
}

TEST_F(SmallHudTest, TheMachineStopsOnTheServersFrameAndClosesTwoSecondsLater) {
    // A stop frame beyond the action is held to the last motion: with 6 motions, 6 and 40 both end
    // on frame 5, while 0 and 4 are shown as they are.
    const struct { int motions, stopFrame, shownFrame; } cases[] = {{6, 0, 0}, {6, 4, 4}, {6, 6, 5}, {6, 40, 5}};
    for (const auto& c : cases) {
        WriteMachine(c.motions);
        auto* machine = dynamic_cast<Machine*>(g_windowMgr.MakeWindow(WID_COLLECTIONSYSTEMWND));
        ASSERT_NE(machine, nullptr);
        machine->OnLBtnDown(5, 5);
        machine->SendMsg(nullptr, UIM_SETRESULTMSG, 1, c.stopFrame, 0, 0);
        // The answer slows the spin at once, before the machine has reached its stop frame.
        EXPECT_EQ(machine->GetFrameDelay(), Machine::kSlowDelay);
        SpinUntilStopped(*machine);
        ASSERT_TRUE(machine->IsStopped()) << c.stopFrame;
        EXPECT_EQ(machine->GetFrame(), c.shownFrame) << c.stopFrame;
        // The machine closes only when more than 2000 ms have passed: at exactly 2000 it is still
        // there, and one more millisecond removes it.
        Advance(2000);
        machine->OnProcess();
        EXPECT_EQ(g_windowMgr.GetWindow(WID_COLLECTIONSYSTEMWND), machine) << c.stopFrame;
        Advance(1);
        machine->OnProcess();
        // The machine is gone from the manager here, so the old pointer must not be used again;
        // the next case makes a new window.
        EXPECT_EQ(g_windowMgr.GetWindow(WID_COLLECTIONSYSTEMWND), nullptr) << c.stopFrame;
    }
}

TEST_F(SmallHudTest, WithoutAnAnswerTheMachineKeepsSpinning) {
    WriteMachine(6);
    auto* machine = dynamic_cast<Machine*>(g_windowMgr.MakeWindow(WID_COLLECTIONSYSTEMWND));
    ASSERT_NE(machine, nullptr);
    machine->OnLBtnDown(5, 5);
    std::vector<int> frames;
    for (int i = 0; i < 8; ++i) {
        // A step of 20 ms is enough for one frame at the starting speed, so eight draws give eight
        // frames, wrapping from 5 to 0 after the sixth motion.
        Advance(20);
        machine->OnDraw();
        machine->OnProcess();
        frames.push_back(machine->GetFrame());
    }
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 0, 1, 2}));
    // Even a minute without an answer neither stops nor closes the machine, since the closing time
    // counts from the stop.
    Advance(60000);
    machine->OnProcess();
    EXPECT_FALSE(machine->IsStopped());
    EXPECT_EQ(g_windowMgr.GetWindow(WID_COLLECTIONSYSTEMWND), machine);
}

TEST_F(SmallHudTest, TheHelpWindowListsItsLinesAndCloses) {
    LoadMessages({{2240, "Guide help"}, {2241, "first"}, {2242, "second"}, {3218, "last"}});
    auto* help = dynamic_cast<UINavigationHelpWnd*>(g_windowMgr.MakeWindow(WID_NAVIGATIONHELPWND));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetX(), 100);
    EXPECT_EQ(help->GetWidth(), 310);
    const std::vector<std::string>& rows = help->GetTextViewer()->GetRows();
    // Guards the fixed indexes below; the last line is checked through back(), so the number of
    // rows before it may vary.
    ASSERT_GE(rows.size(), 4u);
    EXPECT_EQ(rows[0], "first");
    // A row holding one space separates the first two messages.
    EXPECT_EQ(rows[1], " ");
    EXPECT_EQ(rows[2], "second");
    EXPECT_EQ(rows.back(), "last");
    // Closing removes the window from the manager, so neither `help` nor `rows` may be read
    // afterwards.
    help->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_NAVIGATIONHELPWND), nullptr);
}

} // namespace
