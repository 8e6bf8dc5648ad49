// Modal boxes: the nested frame loop, its answers, refused second boxes, and what happens
// to windows that are closed or deleted while a box waits.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/main_window.h"
#include "app/mode_mgr.h"
#include "app/mouse.h"
#include "support/fake_mode.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/ui_email_address_wnd.h"
#include "ui/windows/general/ui_message_box.h"
#include "window_mgr_fixture.h"

namespace {

using testsupport::FakeMode;

// The destructor counts into an int owned by the test, so a deletion can be seen without touching
// the freed window. That int has to outlive the window.
class CountingWindow : public UIWindow {
public:
    explicit CountingWindow(int* deletes) : m_deletes(deletes) {}
    ~CountingWindow() override { ++*m_deletes; }

private:
    int* m_deletes;
};

class ModalTest : public windowtest::WindowMgrTest {
protected:
    // g_sysQuit has to be cleared because a box answers at once while it is set, which would spoil
    // later tests. The mouse is reset because the click test leaves its button held.
    void TearDown() override {
        g_sysQuit = 0;
        g_mouse.Reset();
        WindowMgrTest::TearDown();
    }

    // Runs `body` in a game mode whose frames run `frame` with the frame number; a box
    // left unanswered for 100 frames ends the program's loop.
    void RunWithFrames(const std::function<void()>& body, const std::function<void(int)>& frame) {
        int frames = 0;
        testsupport::FakeModeScript script;
        script.body = [&](FakeMode&) { body(); };
        script.update = [&](FakeMode&) {
            // The callback gets numbers from 0 and runs before the input pass, so whatever it
            // closes or clicks meets an input pass in the same frame, while the box may still be
            // waiting.
            frame(frames++);
            g_windowMgr.ProcessInput(); // the input pass of the frame
            // The counter has already moved on here, so the limit trips after callback number 100.
            // The box then answers CMD_OK through the quit flag, and the test's own checks have to
            // notice it.
            if (frames > 100) {
                g_sysQuit = 1;
            }
        };
        // The mode manager is reset and the script installed before Run, which returns only when
        // the body has finished. The lambdas hold references to locals of this method, so the
        // script is removed again before it returns.
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, "test.rsw");
        testsupport::ClearFakeModes();
    }

    // The cast gives null when there is no last message box or when it is of another class. A box
    // that has closed can still be found here until it is freed.
    static UIMessageBox* Box() { return dynamic_cast<UIMessageBox*>(g_windowMgr.GetLastMessageBox()); }
    static int Ask(const char* text, int kind = 0, int countDownMs = 0, BYTE exclusive = 0) {
        return g_windowMgr.ShowMessageBox(text, kind, 1, 0, countDownMs, "message", 280, 120, exclusive);
    }
};

int g_unscriptedAnswer = 0;

// A box in a mode whose frames nobody scripts.
void AskWithNobodyToAnswer() {
    // Resetting the answer keeps a value left by an earlier call from passing for this one.
    g_unscriptedAnswer = 0;
    testsupport::RunInFakeMode(MODE_GAME, [](FakeMode&) {
        g_unscriptedAnswer = g_windowMgr.ShowMessageBox("Anyone there?", 0, 1, 0, 0, "message", 280, 120, 0);
    });
}

// The test's mode watches its modal boxes: one nobody answers fails the test and is
// cancelled after the watch's frames instead of waiting forever.
TEST_F(ModalTest, ABoxNobodyAnswersFailsTheTestAndIsCancelled) {
    // The macro turns the watch's failure into a pass: it wants exactly one non-fatal failure
    // whose message contains this text, and fails if the box is cancelled silently.
    EXPECT_NONFATAL_FAILURE(AskWithNobodyToAnswer(), "nobody to answer it: \"Anyone there?\"");
    EXPECT_EQ(g_unscriptedAnswer, CMD_CANCEL);
    EXPECT_EQ(g_windowMgr.GetModalWindow(), nullptr);
}

TEST_F(ModalTest, TheBoxRunsFramesUntilItIsAnsweredAndThenGoes) {
    int result = 0;
    UIMessageBox* box = nullptr;
    auto* focus = new UIWindow();
    g_windowMgr.AddWindow(focus);
    g_windowMgr.SetFocus(focus);
    RunWithFrames([&] { result = Ask("Leave the party?", 2); },
                  [&](int frame) {
                      box = Box();
                      // An ASSERT inside the lambda leaves only the lambda, not the test. The loop
                      // would go on until the frame limit, but the null box is not used in this
                      // frame.
                      ASSERT_NE(box, nullptr);
                      EXPECT_EQ(g_windowMgr.GetModalWindow(), box);
                      EXPECT_EQ(g_windowMgr.GetFocus(), nullptr) << "the box takes the keyboard";
                      EXPECT_EQ(box->GetX(), 185);
                      EXPECT_EQ(box->GetY(), 180);
                      EXPECT_EQ(g_windowMgr.GetWindow(WID_NONE), nullptr) << "only during playback";
                      // Frames 0 and 1 pass without an answer, which shows that the box stays open
                      // by itself. The message in frame 2 then picks the default answer of a kind
                      // 2 box, CMD_YES.
                      if (frame == 2) {
                          box->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0); // Enter: the default answer
                      }
                  });
    EXPECT_EQ(result, CMD_YES);
    EXPECT_EQ(g_windowMgr.GetModalWindow(), nullptr);
    // An answered box is only marked for deletion, so box can still be looked up here. The input
    // pass below frees it, and after that the test uses its address only for the lookup.
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(box));
    g_windowMgr.ProcessInput();
    EXPECT_FALSE(g_windowMgr.HoldsReference(box));
}

TEST_F(ModalTest, ASecondBoxIsRefusedAndAddsItsTextOnlyToABoxThatTakesIt) {
    UIWindow* items = g_windowMgr.MakeWindow(WID_ITEMWND);
    int nested = 0;
    int email = 0;
    std::string text;
    RunWithFrames([&] { Ask("first"); },
                  [&](int) {
                      const std::size_t listed = g_windowMgr.GetZList().size();
                      // This call comes from a frame of the first box, so it is nested inside the
                      // first Ask. It has to return at once without opening a window, or the two
                      // loops would wait for each other.
                      nested = g_windowMgr.ShowMessageBox("second", 0, 0, 1, 0, "message", 280, 120, 0);
                      text = Box()->GetShownText();
                      email = g_windowMgr.ShowEmailAddressBox();
                      EXPECT_EQ(g_windowMgr.GetZList().size(), listed) << "nothing opened";
                      EXPECT_FALSE(g_windowMgr.DeleteWindow(WID_ITEMWND)) << "no deletes while a box is open";
                      EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), items);
                      g_windowMgr.SetModalResult(CMD_OK);
                  });
    EXPECT_EQ(nested, CMD_CANCEL);
    EXPECT_EQ(email, CMD_CANCEL);
    EXPECT_EQ(text, "second");
    // The delete inside the loop returned false and left the window in place, yet the window's
    // position was still recorded.
    EXPECT_EQ(g_windowMgr.GetClosedWindowPositions().count(WID_ITEMWND), 1u) << "the place is noted all the same";

    RunWithFrames([&] { Ask("locked", 0, 0, 1); },
                  [&](int) {
                      g_windowMgr.ShowMessageBox("ignored", 0, 0, 1, 0, "message", 280, 120, 0);
                      text = Box()->GetShownText();
                      g_windowMgr.SetModalResult(CMD_OK);
                  });
    EXPECT_EQ(text, "locked") << "an exclusive box refuses added texts";
}

TEST_F(ModalTest, DeletingAllWindowsUnderABoxAnswersNoAndEmptiesTheScreenAtOnce) {
    int deletes = 0;
    auto* caller = new CountingWindow(&deletes);
    g_windowMgr.AddWindow(caller);
    auto* closedInside = new CountingWindow(&deletes);
    g_windowMgr.AddWindow(closedInside);
    UIWindow* madeAfter = nullptr;
    int result = 0;
    RunWithFrames(
        [&] {
            result = Ask("Trade?", 2);
            // The caller's window is still there to read, but no longer open.
            EXPECT_EQ(deletes, 0);
            EXPECT_FALSE(g_windowMgr.IsWindowOpen(caller));
        },
        [&](int frame) {
            if (frame == 0) {
                // Frame 0 ends with an input pass, so the count of 0 checked in frame 1 shows that
                // a pass under a waiting box frees nothing, not even a window already marked.
                g_windowMgr.DestroyWindowLater(closedInside);
            }
            if (frame == 1) {
                EXPECT_EQ(deletes, 0) << "nothing is deleted while the box waits";
                // The request takes effect in two steps: the windows leave the list and the box
                // gets CMD_NO now, while the objects stay alive because code further up the call
                // stack may still use them.
                g_windowMgr.DeleteAllWindows();
                EXPECT_TRUE(g_windowMgr.GetZList().empty()) << "the windows leave the screen at once";
                EXPECT_EQ(g_windowMgr.GetModalWindow(), nullptr);
                EXPECT_EQ(g_windowMgr.GetLastMessageBox(), nullptr);
                EXPECT_FALSE(g_windowMgr.IsWindowOpen(caller));
                // This window is made while the old ones still wait to be freed. The later
                // clean-up must touch only windows that existed at the request, or this one would
                // vanish too.
                madeAfter = g_windowMgr.MakeWindow(WID_ITEMWND);
            }
        });
    EXPECT_EQ(result, CMD_NO);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(deletes, 2) << "freed by the first input pass after the loop";
    ASSERT_NE(madeAfter, nullptr);
    EXPECT_EQ(g_windowMgr.GetZList(), (std::vector<UIWindow*>{madeAfter}))
        << "a window made after the request is not removed";
    EXPECT_EQ(g_windowMgr.GetWindow(WID_ITEMWND), madeAfter);
}

TEST_F(ModalTest, AMapChangeUnderABoxKeepsTheChatWindowAndWhatTheNewMapOpens) {
    UIWindow* chat = g_windowMgr.MakeWindow(WID_NEWCHATWND);
    g_windowMgr.MakeWindow(WID_ITEMWND);
    UIWindow* reopened = nullptr;
    int result = 0;
    RunWithFrames([&] { result = Ask("Warp?", 2); },
                  [&](int) {
                      // The chat window keeps both its place in the list and its id, while the
                      // item window goes. The item window made next is therefore a new object
                      // under the same id.
                      g_windowMgr.DeleteAllWindowsKeepChat();
                      EXPECT_EQ(g_windowMgr.GetZList(), (std::vector<UIWindow*>{chat}));
                      EXPECT_EQ(g_windowMgr.GetWindow(WID_NEWCHATWND), chat);
                      reopened = g_windowMgr.MakeWindow(WID_ITEMWND);
                  });
    EXPECT_EQ(result, CMD_NO);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(g_windowMgr.GetZList(), (std::vector<UIWindow*>{chat, reopened}));
}

// A window whose click opens a box and which reads and writes itself once the box answered.
class AskingWindow : public UIFrameWnd {
public:
    explicit AskingWindow(int* deletes) : m_deletes(deletes) {}
    ~AskingWindow() override { ++*m_deletes; }
    // The handler is still on the stack while the nested loop runs, and it uses its own members
    // after the box returns. The window must therefore not be freed before the handler ends,
    // whatever a frame does.
    void OnLBtnDown(int, int) override {
        m_answer = g_windowMgr.ShowMessageBox("Sell it?", 2, 1, 0, 0, "message", 280, 120, 0);
        // Appending writes to a string owned by this window, so it works only if the object
        // outlived the loop.
        m_question += " answered";
        m_stillOpen = g_windowMgr.IsWindowOpen(this);
    }
    int m_answer = 0;
    std::string m_question = "Sell it?";
    bool m_stillOpen = true;

private:
    int* m_deletes;
};

// The player clicks a window that asks; while the box waits the map changes (every window
// but the chat goes) and the new map opens a window. The asking window is still alive when
// its handler goes on, and goes with the next input pass.
TEST_F(ModalTest, AWindowWhoseBoxOutlivesItsWindowsFinishesItsHandlerSafely) {
    int deletes = 0;
    UIWindow* chat = g_windowMgr.MakeWindow(WID_NEWCHATWND);
    auto* asking = new AskingWindow(&deletes);
    asking->Create(100, 60);
    asking->Move(50, 50);
    g_windowMgr.AddWindow(asking);
    // The window covers x 50 to 149 and y 50 to 109, so the point 60, 60 hits it. Checking this
    // first separates a missed click from a failure in the box handling.
    ASSERT_EQ(g_windowMgr.HitTest(60, 60), asking);
    UIWindow* opened = nullptr;
    RunWithFrames(
        [&] {
            // The order matters: position, button message and Update set up the mouse state, and
            // ProcessInput then delivers the click. That last call returns only after the box
            // inside the handler has been answered.
            g_mouse.SetRawPosition(60, 60);
            g_mouse.OnMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
            g_mouse.Update();
            g_windowMgr.ProcessInput(); // the click reaches the window, which asks
        },
        [&](int frame) {
            g_mouse.Update(); // the button is held from here on
            if (frame == 1) {
                g_windowMgr.DeleteAllWindowsKeepChat();
                opened = g_windowMgr.MakeWindow(WID_ITEMWND);
            }
        });
    // These members are read before the next input pass, which frees the window; the count of 0
    // confirms it is still alive. After the pass the pointer must not be used.
    EXPECT_EQ(asking->m_answer, CMD_NO);
    EXPECT_EQ(asking->m_question, "Sell it? answered");
    EXPECT_FALSE(asking->m_stillOpen);
    EXPECT_EQ(deletes, 0);
    g_windowMgr.ProcessInput();
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(g_windowMgr.GetZList(), (std::vector<UIWindow*>{chat, opened}));
}

TEST_F(ModalTest, QuittingLeavesTheBoxAndAnswersOk) {
    int result = 0;
    RunWithFrames([&] { result = Ask("Still there?"); },
                  [&](int frame) {
                      if (frame == 3) {
                          g_sysQuit = 1;
                      }
                  });
    EXPECT_EQ(result, CMD_OK);
    EXPECT_TRUE(g_windowMgr.IsWindowOpen(Box())) << "the box stays";
    // No mode is running here, which would give CMD_CANCEL as in the next test. The quit flag is
    // checked ahead of that, so the answer is CMD_OK.
    EXPECT_EQ(Ask("again"), CMD_OK) << "with the program quitting a box answers at once";
}

TEST_F(ModalTest, WithoutAModeNothingCouldAnswerSoTheBoxCancels) {
    // Ask is called directly, without RunWithFrames, so there are no frames in which an answer
    // could arrive. The box is still created and then marked for deletion, which is why it can be
    // looked up afterwards.
    EXPECT_EQ(Ask("nobody"), CMD_CANCEL);
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(Box()));
}

TEST_F(ModalTest, ABoxDeletedInsideItsLoopEndsTheLoop) {
    int result = 0;
    RunWithFrames([&] { result = Ask("gone"); },
                  [&](int frame) {
                      if (frame == 1) {
                          // This deletes the box at once instead of marking it. The manager must
                          // forget the pointer when the box is destroyed, so that the loop ends
                          // with CMD_CANCEL without reading it again.
                          delete g_windowMgr.GetLastMessageBox();
                      }
                  });
    EXPECT_EQ(result, CMD_CANCEL);
    EXPECT_EQ(g_windowMgr.GetLastMessageBox(), nullptr);
}

TEST_F(ModalTest, ACountDownShowsTheSecondsLeftAndAnswersYesWhenItRunsOut) {
    std::vector<std::string> texts;
    int result = 0;
    RunWithFrames([&] { result = Ask("Closing in %d s (%d%%)", 0, 2500); },
                  [&](int) {
                      UIMessageBox* box = Box();
                      // The box is processed before its text is read, and the clock moves on
                      // afterwards. So the first text belongs to the full 2500 ms, which rounds up
                      // to 3; two steps later 500 ms are left and show as 1.
                      box->OnProcess();
                      texts.push_back(box->GetShownText());
                      Advance(1000);
                  });
    EXPECT_EQ(result, CMD_YES);
    EXPECT_EQ(texts.front(), "Closing in 3 s (%d%%)") << "only the first %d is filled";
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Closing in 1 s (%d%%)"), texts.end());
}

TEST_F(ModalTest, DuringPlaybackTheNoneIdFindsTheBox) {
    // The playback object must live through the frames, because outside playback the same lookup
    // gives null.
    testsupport::ReplayRecorder playback(7);
    UIWindow* found = nullptr;
    RunWithFrames([&] { Ask("replayed"); },
                  [&](int) {
                      found = g_windowMgr.GetWindow(WID_NONE);
                      g_windowMgr.SetModalResult(CMD_OK);
                  });
    // Without this check two null pointers would compare equal below and the test would pass with
    // nothing found.
    EXPECT_NE(found, nullptr);
    EXPECT_EQ(found, g_windowMgr.GetLastMessageBox());
}

TEST_F(ModalTest, TheEmailAddressBoxAnswersWithItsCommand) {
    int result = 0;
    UIEmailAddressWnd* box = nullptr;
    RunWithFrames([&] { result = g_windowMgr.ShowEmailAddressBox(); },
                  [&](int) {
                      box = dynamic_cast<UIEmailAddressWnd*>(g_windowMgr.GetModalWindow());
                      ASSERT_NE(box, nullptr);
                      // The command's first value becomes the answer of the box: CMD_OK goes in
                      // here and comes back as the result.
                      box->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
                  });
    EXPECT_EQ(result, CMD_OK);
    // The box has closed, but it is freed only by a later input pass, so its size and position can
    // still be read. The ASSERT stops the test before a null pointer is used.
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetWidth(), 280);
    EXPECT_EQ(box->GetHeight(), 48);
    EXPECT_EQ(box->GetX(), 185);
    EXPECT_EQ(box->GetY(), 180);
}

// The text is not treated as a printf format: only the first %d is replaced, and %s, %n and a
// second %d stay as they are. A text without %d comes back unchanged.
TEST(CountDownTextTest, FillsTheFirstNumberPlaceOnly) {
    EXPECT_EQ(FormatCountDownText("Wait %d s", 5), "Wait 5 s");
    EXPECT_EQ(FormatCountDownText("%s %n %d %d", 2), "%s %n 2 %d");
    EXPECT_EQ(FormatCountDownText("no number", 2), "no number");
}

} // namespace
