/*
 * These tests drive a button through press, move, release and hover, and check three results: its
 * state number (0 plain, 1 hover, 2 pressed), who holds the mouse capture, and which messages
 * reach the parent or the current mode. Most tests call the button's handlers directly with points
 * in its own coordinates, while one goes through the mouse object and the window manager's input
 * pass. The parent's message list, the capture and the mouse are shared, so loops over cases clear
 * what they use before each round. A press has to come before the release that is meant to click,
 * because the release is judged by the capture the press took.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mouse.h"
#include "button_fixture.h"
#include "ui/controls/ui_button.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"

namespace {

using buttontest::Balloon;
using buttontest::ButtonFixture;
using testsupport::FakeMode;
using testsupport::RecordingParentWindow;

class ButtonTest : public ButtonFixture {
protected:
    // A 40 x 20 button at (10, 20) of the parent, id 300, user value 7.
    UIButton* MakeButton() {
        auto* button = AddControl<UIButton>(10, 20, 40, 20);
        button->SetId(300);
        button->m_userValue = 7;
        return button;
    }

    // Runs the steps: 'd' press, 'c' double click, 'm' move, 'u' release, 'g' global
    // move; the state after each step, space-separated.
    static std::string Run(UIButton& button, const std::string& steps, const std::vector<POINT>& points) {
        // Each step takes the point of the same index, so points needs at least as many entries as
        // steps has letters. Points are in the button's own coordinates, except for 'g', which
        // takes them in the space the button's position is given in.
        std::string states;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const int x = points[i].x;
            const int y = points[i].y;
            switch (steps[i]) {
            case 'd': button.OnLBtnDown(x, y); break;
            case 'c': button.OnLBtnDblClk(x, y); break;
            case 'm': button.OnMouseMove(x, y); break;
            case 'u': button.OnLBtnUp(x, y); break;
            case 'g': button.OnGlobalMouseMove(x, y); break;
            default: break;
            }
            // The separator goes before each state but the first, so "du" inside the button gives
            // "2 1" with no blank at either end.
            states += (i == 0 ? "" : " ") + std::to_string(button.GetState());
        }
        return states;
    }
};

// One row of the table: the steps and points for Run, the string Run must return, and whether
// exactly one command must reach the parent.
struct PressCase {
    const char* name;
    const char* steps;
    std::vector<POINT> points;
    const char* states;
    bool clicked;
};

TEST_F(ButtonTest, PressMoveAndReleaseFollowThePointerAndClickOnlyWhenReleasedInside) {
    // The button is 40 x 20, so its own pixels run from 0 to 39 across and 0 to 19 down. That
    // makes (39, 19) the last point inside and (40, 19) the first one outside.
    const POINT in{5, 5}, out{45, 5}, edge{39, 19}, justOut{40, 19};
    const PressCase cases[] = {
        {"click", "du", {in, in}, "2 1", true},
        {"double click presses", "cu", {in, in}, "2 1", true},
        {"leave and release outside", "dmu", {in, out, out}, "2 0 0", false},
        {"leave, return, release", "dmmu", {in, out, in, in}, "2 0 2 1", true},
        {"last pixel is inside", "dmu", {in, edge, edge}, "2 2 1", true},
        {"one past is outside", "dmu", {in, justOut, justOut}, "2 0 0", false},
        {"hover without press", "mmm", {in, out, in}, "1 0 1", false},
    };
    for (const PressCase& c : cases) {
        m_parent.ClearMessages();
        // A capture left by an earlier case would change how this case's moves and release are
        // taken, so every case starts without one.
        g_windowMgr.SetCapture(nullptr);
        UIButton* button = MakeButton();
        // For "dmmu" the press gives 2, leaving gives 0, coming back gives 2 again because the
        // press is still held, and the release inside gives 1. Without a press the same return
        // gives only 1, as "mmm" shows.
        EXPECT_EQ(Run(*button, c.steps, c.points), c.states) << c.name;
        const auto commands = MessagesOf(UIM_COMMAND);
        if (c.clicked) {
            ASSERT_EQ(commands.size(), 1u) << c.name;
            EXPECT_EQ(commands[0].sender, button);
            // The command carries the button's id in a and its user value in b, which is how a
            // parent tells its buttons apart.
            EXPECT_EQ(commands[0].a, 300);
            EXPECT_EQ(commands[0].b, 7);
            EXPECT_EQ(commands[0].c + commands[0].d, 0);
        } else {
            EXPECT_TRUE(commands.empty()) << c.name;
        }
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << c.name << ": a release always lets the capture go";
        m_parent.RemoveChild(button, true);
    }
}

// The mouse at (x, y) for the next input pass, after the given button message.
void Mouse(int x, int y, UINT message = 0) {
    // Position and button message both go in before Update, and ProcessInput runs last, so one
    // input pass sees them together. With message 0 only the position changes and the button keeps
    // the state of the previous call.
    g_mouse.SetRawPosition(x, y);
    if (message != 0) {
        g_mouse.OnMessage(nullptr, message, 0, 0);
    }
    g_mouse.Update();
    g_windowMgr.ProcessInput();
}

TEST_F(ButtonTest, TheManagersInputPassPressesAndClicksAButtonInAListedWindow) {
    auto* window = new RecordingParentWindow();
    window->Create(200, 120);
    window->Move(100, 50);
    window->SetId(5);
    auto* button = new UIButton();
    button->Create(40, 20);
    button->Move(10, 20);
    button->SetId(300);
    window->AddChild(button);
    g_windowMgr.AddWindow(window);
    // Screen point of the button's (5, 5): (100 + 10 + 5, 50 + 20 + 5).
    Mouse(115, 75);
    EXPECT_EQ(button->GetState(), 1);
    Mouse(115, 75, WM_LBUTTONDOWN);
    EXPECT_EQ(g_windowMgr.GetCapture(), button);
    // Screen x 250 is 250 - 110 = 140 in the button, far past its width of 40. Only the capture
    // can bring this move to the button, which then drops to state 0 while the press stays alive.
    Mouse(250, 75);
    EXPECT_EQ(button->GetState(), 0) << "the capture sends the move outside";
    Mouse(115, 75);
    EXPECT_EQ(button->GetState(), 2);
    Mouse(115, 75, WM_LBUTTONUP);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
    ASSERT_EQ(window->Messages().size(), 1u);
    EXPECT_EQ(window->Messages()[0].message, UIM_COMMAND);
    EXPECT_EQ(window->Messages()[0].a, 300);
    // The mouse is a global object, so its position and button state would otherwise carry over
    // into the next test.
    g_mouse.Reset();
}

TEST_F(ButtonTest, ThePressTakesTheCaptureAndAReleaseWithoutItIsIgnored) {
    UIButton* button = MakeButton();
    button->OnLBtnDown(5, 5);
    EXPECT_EQ(g_windowMgr.GetCapture(), button);
    UIWindow other;
    g_windowMgr.SetCapture(&other);
    button->OnLBtnUp(5, 5);
    EXPECT_TRUE(m_parent.Messages().empty());
    EXPECT_EQ(g_windowMgr.GetCapture(), &other) << "another window's capture is left alone";
    EXPECT_EQ(button->GetState(), UIButton::STATE_PRESSED);
    // The button still looks pressed here, yet the second release sends nothing either: what
    // counts is holding the capture, not the state. Clearing the capture also keeps the manager
    // from pointing at the local window once the test ends.
    g_windowMgr.SetCapture(nullptr);
    button->OnLBtnUp(5, 5);
    EXPECT_TRUE(m_parent.Messages().empty()) << "a release without a press sends nothing";
}

TEST_F(ButtonTest, TheGlobalMoveDropsTheHoverLookOutsideItsRectangleEdgesIncluded) {
    UIButton* button = MakeButton(); // at (10, 20), 40 x 20
    // Here the right and bottom edges count as inside: the rectangle runs from (10, 20) to (50,
    // 40), so (50, 40) keeps the hover and (51, 40) loses it. OnMouseMove is stricter by a pixel,
    // since its x 40 is already outside.
    const struct { int x, y, state; } cases[] = {{10, 20, 1}, {50, 40, 1}, {51, 40, 0}, {30, 19, 0}, {9, 30, 0}};
    for (const auto& c : cases) {
        button->SetState(UIButton::STATE_HOVER);
        button->OnGlobalMouseMove(c.x, c.y);
        EXPECT_EQ(button->GetState(), c.state) << c.x << "," << c.y;
    }
    button->SetEnabled(false);
    // The state is set after disabling because disabling itself puts it back to 0, and the check
    // below would then prove nothing.
    button->SetState(UIButton::STATE_PRESSED);
    button->OnGlobalMouseMove(100, 100);
    EXPECT_EQ(button->GetState(), 0) << "also while disabled";
}

TEST_F(ButtonTest, AButtonWithoutParentSendsItsClickToTheCurrentMode) {
    const auto messages = InMode([](FakeMode&) {
        UIButton button;
        button.Create(40, 20);
        button.SetId(301);
        button.m_userValue = 9;
        button.OnLBtnDown(1, 1);
        button.OnLBtnUp(1, 1);
    });
    ASSERT_EQ(messages.size(), 1u);
    // The mode gets message number 0 rather than UIM_COMMAND, with the id and the user value in
    // the same places, a and b, as a parent would get them.
    EXPECT_EQ(messages[0].message, 0);
    EXPECT_EQ(messages[0].a, 301);
    EXPECT_EQ(messages[0].b, 9);
}

TEST_F(ButtonTest, DuringReplayPlaybackTheClickReachesOnlyParentsThatTakeCommands) {
    testsupport::ReplayRecorder playback(kReplayStatePlaybackFirst);
    const struct {
        int parentId;
        bool delivered;
    } cases[] = {{15, false}, {203, false}, {1, true}};
    // Parents 15 and 203 do not take commands during playback and parent 1 does. Only the delivery
    // differs: in all three cases the release still ends in the hover state and lets the capture
    // go.
    for (const auto& c : cases) {
        m_parent.ClearMessages();
        m_parent.SetId(c.parentId);
        UIButton* button = MakeButton();
        button->OnLBtnDown(5, 5);
        button->OnLBtnUp(5, 5);
        EXPECT_EQ(MessagesOf(UIM_COMMAND).size(), c.delivered ? 1u : 0u) << c.parentId;
        EXPECT_EQ(button->GetState(), UIButton::STATE_HOVER);
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
        m_parent.RemoveChild(button, true);
    }
    // State 1 is not a playback state, so parent 15, refused in the loop above, now gets its
    // command.
    playback.SetState(1);
    m_parent.SetId(15);
    m_parent.ClearMessages();
    UIButton* button = MakeButton();
    button->OnLBtnDown(5, 5);
    button->OnLBtnUp(5, 5);
    EXPECT_EQ(MessagesOf(UIM_COMMAND).size(), 1u) << "outside playback every window takes commands";
}

// An edit control as the replay recorder sees one.
class FakeEdit : public UIWindow, public UIEditTextAccess {
public:
    int GetWindowKind() override { return 2; }
    const char* GetEditText() override { return "secret"; }
    int GetEditTextLength() override { return 6; }
    void SetEditText(const char*) override {}
};

// Notes how many replay records existed when each command arrived.
class RecordsAtCommand : public RecordingParentWindow {
public:
    // Only a reference to the recorder is kept, so the recorder has to outlive this window.
    explicit RecordsAtCommand(const testsupport::ReplayRecorder& recorder) : m_recorder(recorder) {}
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override {
        // The count is taken on arrival, before the base class handles the command, so it shows
        // what had been recorded by then and not what the command itself may cause.
        if (message == UIM_COMMAND) {
            recordsAtCommand.push_back(m_recorder.Records().size());
        }
        return RecordingParentWindow::SendMsg(sender, message, a, b, c, d);
    }
    std::vector<std::size_t> recordsAtCommand;

private:
    const testsupport::ReplayRecorder& m_recorder;
};

TEST_F(ButtonTest, OkAndSearchButtonsMakeTheParentRecordItsEditTextsBeforeTheCommand) {
    testsupport::ReplayRecorder recorder(kReplayStateRecording);
    const struct {
        int id;
        std::size_t records;
    } cases[] = {{CMD_OK, 1}, {CMD_SEARCH, 1}, {CMD_CANCEL, 0}};
    for (const auto& c : cases) {
        RecordsAtCommand dialog(recorder);
        dialog.SetId(1); // a window whose edit texts a replay keeps
        dialog.Create(100, 100);
        dialog.AddChild(new FakeEdit());
        auto* button = new UIButton();
        button->Create(40, 20);
        button->SetId(c.id);
        dialog.AddChild(button);
        // The recorder lives across the cases and its records add up, so each case counts from its
        // own start: one that begins with 1 record and sees 2 at the command has added 1.
        const std::size_t before = recorder.Records().size();
        button->OnLBtnDown(1, 1);
        button->OnLBtnUp(1, 1);
        ASSERT_EQ(dialog.recordsAtCommand.size(), 1u) << c.id;
        EXPECT_EQ(dialog.recordsAtCommand[0] - before, c.records) << c.id;
        if (c.records == 1) {
            EXPECT_NE(recorder.Records().back().bytes.find("secret"), std::string::npos);
        }
    }
}

TEST_F(ButtonTest, TheHoverShowsTheTooltipTwentyPixelsAboveTheButtonInWhite) {
    InMode([&](FakeMode& mode) {
        UIButton* button = MakeButton();
        button->OnMouseHover(3, 3);
        EXPECT_FALSE(BalloonOf(mode).shown) << "no tooltip, no balloon";
        button->SetToolTip("Open the bag");
        // A null tooltip leaves the earlier text in place, which is why the balloon below still
        // reads "Open the bag".
        button->SetToolTip(nullptr);
        button->OnMouseHover(3, 3);
        const Balloon balloon = BalloonOf(mode);
        EXPECT_TRUE(balloon.shown);
        EXPECT_EQ(balloon.text, "Open the bag");
        // The balloon is placed in screen coordinates: the parent stands at (100, 50) and the
        // button at (10, 20) in it, so the balloon is at x 110 and y 50, which is 70 less the 20
        // pixels.
        EXPECT_EQ(balloon.x, 100 + 10);
        EXPECT_EQ(balloon.y, 50 + 20 - 20);
        EXPECT_EQ(balloon.colour, 0xFFFFFFu);
        EXPECT_EQ(button->GetState(), UIButton::STATE_HOVER) << "the hover runs the move step";
    });
}

TEST_F(ButtonTest, CloseAndMinimiseButtonsAskTheWindowScriptForTheirTooltip) {
    // The script gets the parent's id and fails on purpose for 7, so that case shows that a script
    // error leaves the given tooltip alone.
    UseScript("function GetBeHaviorOfWindow(id) if id == 7 then error('no') end return 'key ' .. id end");
    const struct {
        // The parent's id decides together with the button's. Parent 5 gives the close button "key
        // 5" but empties the minimise button's tooltip, parent 0 gives the minimise button "key
        // 0", and parent 203 leaves both as given. An OK button never asks, and a disabled close
        // button still does.
        int id, parentId;
        bool disabled;
        const char* expected;
    } cases[] = {
        {CMD_CLOSE, 5, false, "key 5"}, {CMD_CLOSE, 203, false, "given"},  {CMD_CLOSE, 7, false, "given"},
        {CMD_MINIMIZE, 5, false, ""},   {CMD_MINIMIZE, 0, false, "key 0"}, {CMD_MINIMIZE, 203, false, "given"},
        {CMD_CLOSE, 5, true, "key 5"},  {CMD_OK, 5, false, "given"},
    };
    for (const auto& c : cases) {
        m_parent.SetId(c.parentId);
        UIButton* button = MakeButton();
        button->SetId(c.id);
        button->SetToolTip("given");
        button->SetEnabled(!c.disabled);
        button->OnMouseHover(1, 1);
        EXPECT_EQ(button->GetToolTip(), c.expected) << c.id << " in " << c.parentId;
        m_parent.RemoveChild(button, true);
    }
    UIButton orphan;
    orphan.SetId(CMD_CLOSE);
    orphan.SetToolTip("given");
    orphan.OnMouseHover(1, 1);
    EXPECT_EQ(orphan.GetToolTip(), "given") << "a button without a parent keeps its tooltip";
}

TEST_F(ButtonTest, ButtonsOfTheBasicInformationWindowReportEveryMove) {
    m_parent.SetId(WID_BASICINFOWND);
    UIButton* button = MakeButton();
    button->OnMouseMove(5, 5);
    button->OnMouseMove(6, 5);
    // x 60 lies past the width of 40, so this third move reports 0 in b, where the two moves
    // inside report 1.
    button->OnMouseMove(60, 5);
    const auto notes = MessagesOf(UIM_COMMAND);
    ASSERT_EQ(notes.size(), 3u) << "also when nothing changed";
    EXPECT_EQ(notes[0].a, CMD_HOVER);
    EXPECT_EQ(notes[0].b, 1);
    EXPECT_EQ(notes[1].b, 1);
    EXPECT_EQ(notes[2].b, 0);

    m_parent.SetId(5);
    m_parent.ClearMessages();
    button->OnMouseMove(5, 5);
    EXPECT_TRUE(m_parent.Messages().empty());

    UseScript("function GetWindowInfo(id) return 280, 34, 512, 384 end");
    // The strip as a recording stand-in.
    RegisterWindowClass("UIButtonsOfBasicWnd",
                        [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("UIButtonsOfBasicWnd", 0); });
    auto* strip = Placeholder(g_windowMgr.MakeWindow(WID_BUTTONSOFBASICWND));
    ASSERT_NE(strip, nullptr);
    auto* stripButton = new UIButton();
    stripButton->Create(20, 20);
    strip->AddChild(stripButton);
    stripButton->OnMouseMove(3, 3);
    EXPECT_EQ(strip->CountMessages(UIM_COMMAND), 1);
}

TEST_F(ButtonTest, ADisabledButtonIsHiddenIgnoresTheMouseAndShowsTheArrow) {
    InMode([&](FakeMode& mode) {
        UIButton* button = MakeButton();
        button->SetToolTip("tip");
        button->OnSetCursor(1, 1);
        EXPECT_EQ(mode.m_cursorType, 2) << "the pointing cursor over an enabled button";
        button->SetEnabled(false);
        EXPECT_TRUE(button->IsDisabled());
        EXPECT_EQ(button->GetShow(), 0) << "disabling hides";
        // The handlers are called directly, so it is the button itself that turns the mouse away
        // here, not the manager passing over a hidden window.
        button->OnLBtnDown(5, 5);
        EXPECT_EQ(g_windowMgr.GetCapture(), nullptr);
        EXPECT_EQ(button->GetState(), 0);
        button->OnMouseMove(5, 5);
        button->OnMouseHover(5, 5);
        EXPECT_EQ(button->GetState(), 0);
        EXPECT_FALSE(BalloonOf(mode).shown);
        button->OnSetCursor(1, 1);
        EXPECT_EQ(mode.m_cursorType, 0);
        button->SetEnabled(true);
        EXPECT_EQ(button->GetShow(), 1);
    });
}

TEST_F(ButtonTest, DisablingAPressedButtonLetsTheCaptureGo) {
    UIButton* button = MakeButton();
    button->OnLBtnDown(5, 5);
    ASSERT_EQ(g_windowMgr.GetCapture(), button);
    button->SetEnabled(false);
    EXPECT_EQ(g_windowMgr.GetCapture(), nullptr) << "else every later mouse event would go to a button that ignores it";
    EXPECT_EQ(button->GetState(), 0);
    // Enabling the button again does not bring the press back: the capture went when it was
    // disabled, so this release counts as one without a press and sends no command.
    button->SetEnabled(true);
    button->OnLBtnUp(5, 5);
    EXPECT_TRUE(m_parent.Messages().empty());
}

TEST_F(ButtonTest, TheDefaultLookDrawsTheSmallButtonBitmapOfTheStateOnlyWhenAsked) {
    WriteUIBitmap("sml_button_up.bmp", 40, 20, 0x0000FF);
    WriteUIBitmap("sml_button_act.bmp", 40, 20, 0x00FF00);
    WriteUIBitmap("sml_button_down.bmp", 40, 20, 0xFF0000);
    UIButton* button = MakeButton();
    button->UpdateSurface(0);
    EXPECT_EQ(CountDrawn(*button), 0) << "no default look: nothing drawn";
    button->m_drawsDefaultLook = true;
    // The states 0, 1 and 2 pick the up, act and down bitmaps. The expected values are the written
    // colours with a full alpha byte on top, so 0x0000FF reads back as 0xFF0000FF.
    const DWORD expected[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000};
    for (int state = 0; state < 3; ++state) {
        button->SetState(state);
        button->UpdateSurface(0);
        // The last pixel of the 40 x 20 button is read, so a bitmap drawn shifted or too small
        // would fail the test.
        EXPECT_EQ(PixelAt(*button, 39, 19), expected[state]) << state;
    }
}

} // namespace
