// The system message windows, the drop-down list windows and the ground text box, made
// through the window factory and driven by their buttons, their owners and the modes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "graphics/dc.h"
#include "locale/client_info.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "support/fake_mode.h"
#include "support/golden_image.h"
#include "support/window_picture.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/windows/general/ui_auto_message_wnd.h"
#include "ui/windows/general/ui_combo_box_wnd.h"
#include "ui/windows/general/ui_email_address_wnd.h"
#include "ui/windows/general/ui_graffi_strbox_wnd.h"
#include "ui/windows/general/ui_loading_wnd.h"
#include "ui/windows/general/ui_notice_confirm_wnd.h"
#include "ui/windows/general/ui_quit_wnd.h"
#include "ui/windows/general/ui_restart_wnd.h"
#include "ui/windows/general/ui_tool_tip_wnd.h"
#include "ui/windows/general/ui_wait_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using windowtest::LoginSideTest;

// Keeps the loading screen list and the turn counter, which outlive a single test, from leaking:
// both are reset before and after. The helpers find a window's bitmap buttons among its direct
// children, so a test can press a button by its command id.
class SystemWindowsTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        // The windows show these texts by message number, so they are loaded before a test makes
        // any window.
        LoadMessages({{0, "Read the notice."}, {121, "Please wait."}, {942, "Away reply stored."}});
        UILoadingWnd::ResetNextScreen();
        g_clientInfo.LoadingScreens.clear();
    }
    void TearDown() override {
        g_clientInfo.LoadingScreens.clear();
        UILoadingWnd::ResetNextScreen();
        LoginSideTest::TearDown();
    }

    // A command as a click on the window's button of that id gives it.
    static void Click(UIWindow* window, int id) {
        // The search runs through all children without stopping, so the last button with a
        // matching id would be used.
        UIWindow* button = nullptr;
        for (UIWindow* child : window->GetChildren()) {
            if (dynamic_cast<UIBitmapButton*>(child) != nullptr && child->GetId() == id) {
                button = child;
            }
        }
        // A failed ASSERT returns from this helper alone, and the calling test carries on without
        // the click.
        ASSERT_NE(button, nullptr) << "button " << id;
        window->SendMsg(button, UIM_COMMAND, id, 0, 0, 0);
    }
    // The ids come in child order, so a comparison checks the order of the buttons as well as
    // which ones exist.
    static std::vector<int> ButtonIds(UIWindow* window) {
        std::vector<int> ids;
        for (UIWindow* child : window->GetChildren()) {
            if (dynamic_cast<UIBitmapButton*>(child) != nullptr) {
                ids.push_back(child->GetId());
            }
        }
        return ids;
    }
};

// Each case makes the window inside a running game mode, gives it one command and compares the
// requests that reached the mode. Cancel has to close the window without a request, and Enter has
// to do the same as one of the buttons.
TEST_F(SystemWindowsTest, QuitAndRestartButtonsAndEnterSendTheirRequests) {
    struct Case {
        int window;
        int command; // 0: Enter
        std::vector<int> requests;
        std::intptr_t firstValue;
    };
    // Two buttons share MM_RESTART and differ in its first value: 1 for the character selection
    // and 0 for the save point. Enter quits in the quit window but goes to the character selection
    // in the restart window.
    const Case cases[] = {
        {WID_QUITWND, UIQuitWnd::kCharSelectCmd, {MM_RESTART}, 1},
        {WID_QUITWND, UIQuitWnd::kQuitCmd, {MM_REQ_QUIT}, 0},
        {WID_QUITWND, CMD_CANCEL, {}, 0},
        {WID_QUITWND, 0, {MM_REQ_QUIT}, 0},
        {WID_RESTARTWND, UIRestartWnd::kSavePointCmd, {MM_RESTART}, 0},
        {WID_RESTARTWND, UIRestartWnd::kCharSelectCmd, {MM_RESTART}, 1},
        {WID_RESTARTWND, UIRestartWnd::kQuitCmd, {MM_REQ_QUIT}, 0},
        {WID_RESTARTWND, CMD_CANCEL, {}, 0},
        {WID_RESTARTWND, 0, {MM_RESTART}, 1},
    };
    for (const Case& c : cases) {
        UIWindow* window = nullptr;
        bool closedFirst = false;
        const auto requests = RunInMode(
            [&] {
                window = g_windowMgr.MakeWindow(c.window);
                ASSERT_NE(window, nullptr);
                if (c.command == 0) {
                    window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
                } else {
                    Click(window, c.command);
                }
                // Looked up while the mode is still running, so the closing is seen as the work of
                // the command and not of the mode's end.
                closedFirst = g_windowMgr.GetWindow(c.window) == nullptr;
            },
            MODE_GAME);
        EXPECT_TRUE(closedFirst) << c.window << " " << c.command << ": every button closes the window";
        EXPECT_EQ(MessagesOf(requests), c.requests) << c.window << " " << c.command;
        // The cancel cases have an empty list, where reading the first request would go out of
        // range.
        if (!requests.empty()) {
            EXPECT_EQ(requests[0].a, c.firstValue) << c.window << " " << c.command;
        }
        g_windowMgr.Reset();
    }
    // The ids are written as numbers on purpose here: the lists pin down both the values and the
    // order from first to last button.
    UIWindow* quit = g_windowMgr.MakeWindow(WID_QUITWND);
    EXPECT_EQ(ButtonIds(quit), (std::vector<int>{209, 210, 174}));
    UIWindow* restart = g_windowMgr.MakeWindow(WID_RESTARTWND);
    EXPECT_EQ(ButtonIds(restart), (std::vector<int>{209, 241, 240, 174}));
}

// The turn is kept between windows and moves on by one with each loading window. Three screens
// give a round of four, because the default picture follows the last screen, and the fifth window
// starts again with the first.
TEST_F(SystemWindowsTest, LoadingScreensComeInTurnThenTheDefaultAndRandomlyWhenAsked) {
    const std::string ui = kUIFolder;
    for (int i = 0; i < 3; ++i) {
        g_clientInfo.LoadingScreens.push_back(ui + "screen" + std::to_string(i) + ".bmp");
        // The product wraps around in unsigned arithmetic, which does no harm: the pictures just
        // need different colours.
        WriteBitmap(ui + "screen" + std::to_string(i) + ".bmp", 4, 4, std::vector<DWORD>(16, 0xFF102030u * (i + 1)));
    }
    const std::string expected[] = {ui + "screen0.bmp", ui + "screen1.bmp", ui + "screen2.bmp", ui + "loading00.jpg",
                                    ui + "screen0.bmp"};
    for (const std::string& path : expected) {
        auto* loading = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(WID_LOADINGWND));
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->GetScreenPath(), path);
        // The three screens were written as files and loading00.jpg was not, so a centre image is
        // expected just for paths with "screen" in their name.
        const bool exists = path.find("screen") != std::string::npos;
        EXPECT_EQ(g_windowMgr.GetCenterImage() != nullptr, exists) << path;
        g_windowMgr.DeleteWindow(WID_LOADINGWND);
        g_windowMgr.ProcessInput();
    }

    // The random flag picks rand() % count and leaves the turn where it was.
    g_gameState.m_fixedLoadingScreen = 1;
    // Seeding with 7, drawing once and seeding again lets the test know the number the window will
    // draw. Another rand() call between the second seeding and the window's pick would break the
    // prediction.
    std::srand(7);
    const int first = std::rand() % 3;
    std::srand(7);
    auto* loading = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(WID_LOADINGWND));
    EXPECT_EQ(loading->GetScreenPath(), ui + "screen" + std::to_string(first) + ".bmp");
    g_windowMgr.DeleteWindow(WID_LOADINGWND);
    g_windowMgr.ProcessInput();
    g_gameState.m_fixedLoadingScreen = 0;
    // Five windows in turn have been made, the last with screen0, so the next in turn is screen1.
    // Had the random pick moved the turn, another picture would come here.
    loading = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(WID_LOADINGWND));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->GetScreenPath(), ui + "screen1.bmp") << "the random pick left the turn where it was";
    g_windowMgr.DeleteWindow(WID_LOADINGWND);
    g_windowMgr.ProcessInput();
    g_gameState.m_fixedLoadingScreen = 1;

    // No screens: the default picture, with or without the flag.
    g_clientInfo.LoadingScreens.clear();
    // With the flag set and no screens there is no valid rand() % count, so the default has to be
    // taken without a random pick. Ending with 0 also leaves the flag off for what follows.
    for (int flag : {1, 0}) {
        g_gameState.m_fixedLoadingScreen = static_cast<std::uint8_t>(flag);
        loading = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(WID_LOADINGWND));
        EXPECT_EQ(loading->GetScreenPath(), ui + "loading00.jpg") << flag;
        g_windowMgr.DeleteWindow(WID_LOADINGWND);
        g_windowMgr.ProcessInput();
    }
}

// The percentage goes to the window manager, which has to pass it on to the open loading window;
// the test never speaks to the bar itself.
TEST_F(SystemWindowsTest, TheLoadingBarTakesThePercentageAndDrawsNothingOfItsOwn) {
    auto* loading = dynamic_cast<UILoadingWnd*>(g_windowMgr.MakeWindow(WID_LOADINGWND));
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->GetBar(), nullptr);
    EXPECT_EQ(loading->GetBar()->GetWidth(), 240);
    EXPECT_EQ(loading->GetBar()->GetHeight(), 15);
    EXPECT_EQ(loading->GetBar()->m_value, 0);
    g_windowMgr.SendMsg(UIMGR_LOADINGMSG, 64, 0, 0, 0);
    EXPECT_EQ(loading->GetBar()->m_value, 64);
}

// The box first shows the stored message, then takes new texts by pointer, where null counts as
// empty text. Its Cancel button works from the start and moves down when UIM_SHOWCANCEL arrives.
TEST_F(SystemWindowsTest, TheWaitBoxShowsItsTextAndItsCancelStopsTheLogin) {
    auto* wait = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(WID_WAITWND));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->GetTextViewer()->GetRows(), (std::vector<std::string>{"Please wait."}));
    UIBitmapButton* cancel = wait->GetCancelButton();
    // Centred in a width of 280: a button 42 wide would stand at (280 - 42) / 2 = 119.
    EXPECT_EQ(cancel->GetX(), (280 - cancel->GetWidth()) / 2);
    EXPECT_EQ(cancel->GetY(), 50);
    wait->SendMsg(nullptr, UIM_REPLACETEXT, reinterpret_cast<std::intptr_t>("Connecting to the server."), 0, 0, 0);
    EXPECT_EQ(wait->GetTextViewer()->GetRows(), (std::vector<std::string>{"Connecting to the server."}));
    wait->SendMsg(nullptr, UIM_REPLACETEXT, 0, 0, 0, 0);
    EXPECT_TRUE(wait->GetTextViewer()->GetRows().empty()) << "a null text empties the box";
    wait->SendMsg(nullptr, UIM_SHOWCANCEL, 0, 0, 0, 0);
    // Five pixels are left below the button in a height of 120; a button 20 high would move from
    // 50 to 95.
    EXPECT_EQ(cancel->GetY(), 120 - cancel->GetHeight() - 5);
    const auto requests = RunInMode([&] { Click(wait, CMD_CANCEL); });
    EXPECT_EQ(MessagesOf(requests), (std::vector<int>{LM_CANCEL_ACCOUNT_LOGIN}));
}

// The wait box over a face and buttons of our own, held against
// tests/fixtures/ui/wait_window.png.
TEST_F(SystemWindowsTest, TheWaitBoxLooksAsItDid) {
    const std::string ui = kUIFolder;
    // The face is painted in layers: the base colour, two dark lines at the top and two at the
    // bottom, then a title band over rows 2 to 19 that leaves two pixels free at the left and
    // right.
    std::vector<DWORD> face(280 * 120, 0xFFE8E0D0u);
    for (int x = 0; x < 280; ++x) {
        for (int y : {0, 1, 118, 119}) {
            face[static_cast<std::size_t>(y) * 280 + x] = 0xFF405070u;
        }
    }
    for (int y = 0; y < 18; ++y) {
        for (int x = 2; x < 278; ++x) {
            face[static_cast<std::size_t>(y + 2) * 280 + x] = 0xFF6080A0u;
        }
    }
    WriteBitmap(ui + "win_msgbox.bmp", 280, 120, face);
    std::vector<DWORD> button(42 * 20, 0xFF3050C0u);
    // The white line in the middle of the button, from x = 4 to 37, makes its position easy to see
    // in the stored image.
    for (int x = 4; x < 38; ++x) {
        button[static_cast<std::size_t>(10) * 42 + x] = 0xFFFFFFFFu;
    }
    WriteBitmap(ui + "btn_cancel.bmp", 42, 20, button);
    // The other two button pictures have colours of their own, so showing the wrong one of the
    // three would change the image.
    WriteBitmap(ui + "btn_cancel_a.bmp", 42, 20, std::vector<DWORD>(42 * 20, 0xFF4060D0u));
    WriteBitmap(ui + "btn_cancel_b.bmp", 42, 20, std::vector<DWORD>(42 * 20, 0xFF203090u));
    auto* wait = dynamic_cast<UIWaitWnd*>(g_windowMgr.MakeWindow(WID_WAITWND));
    ASSERT_NE(wait, nullptr);
    wait->SetText("Connecting to the server.");
    wait->InvalidateAll();
    wait->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*wait),
                                           TESSARAN_FIXTURE_DIR "/ui/wait_window.png", {3, 40, false}));
}

// OK sends a message that the owner can replace through UIM_SETRESULTMSG; without that it is
// LM_BACK_TO_LOGIN. Enter counts as OK, and Cancel asks the mode to quit.
TEST_F(SystemWindowsTest, TheNoticeConfirmationGoesOnWithItsMessageOrQuits) {
    struct Case {
        int okMessage; // 0: as made
        int command;
        int request;
    };
    for (const Case& c : {Case{0, CMD_OK, LM_BACK_TO_LOGIN}, Case{LM_CANCEL_LOGIN, CMD_OK, LM_CANCEL_LOGIN},
                          Case{0, 0, LM_BACK_TO_LOGIN}, Case{0, CMD_CANCEL, MM_QUIT}}) {
        const auto requests = RunInMode([&] {
            UIWindow* notice = g_windowMgr.MakeWindow(WID_NOTICECONFIRMWND);
            ASSERT_NE(dynamic_cast<UINoticeConfirmWnd*>(notice), nullptr);
            EXPECT_EQ(dynamic_cast<UINoticeConfirmWnd*>(notice)->GetTextViewer()->GetRows(),
                      (std::vector<std::string>{"Read the notice."}));
            // A 0 in the table leaves the window as it was made, which tests its built-in message.
            if (c.okMessage != 0) {
                notice->SendMsg(nullptr, UIM_SETRESULTMSG, c.okMessage, 0, 0, 0);
            }
            if (c.command == 0) {
                notice->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            } else {
                Click(notice, c.command);
            }
        });
        EXPECT_EQ(MessagesOf(requests), (std::vector<int>{c.request})) << c.okMessage << " " << c.command;
        g_windowMgr.Reset();
    }
}

// An empty reply is a valid one: it must replace the old text and give the same confirmation, not
// be treated as a cancelled edit. That is why each pass starts again from "old reply".
TEST_F(SystemWindowsTest, TheAwayReplyEditorStoresTheTextEvenEmpty) {
    for (const char* typed : {"Back in five minutes", ""}) {
        g_gameState.m_awayMessageText = "old reply";
        auto* editor = dynamic_cast<UIAutoMessageWnd*>(g_windowMgr.MakeWindow(WID_AUTOMESSAGEWND));
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->GetEdit()->GetText(), "old reply") << "the editor starts from the current reply";
        EXPECT_EQ(editor->GetEdit()->m_maxLength, 100);
        editor->GetEdit()->SetText(typed);
        // Lines from the earlier pass would spoil the count of exactly one confirmation below.
        g_windowMgr.m_chatLines.clear();
        editor->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        EXPECT_EQ(g_gameState.m_awayMessageText, typed);
        ASSERT_EQ(g_windowMgr.m_chatLines.size(), 1u);
        EXPECT_EQ(g_windowMgr.m_chatLines[0].text, "Away reply stored.");
        EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 0x64FFFFu);
        EXPECT_EQ(g_windowMgr.GetWindow(WID_AUTOMESSAGEWND), nullptr);
        g_windowMgr.ProcessInput();
    }
}

// Closing is checked through the pending state, since the object itself stays until ProcessInput
// and can still be compared by pointer.
TEST_F(SystemWindowsTest, TheTestListClosesOnEitherButton) {
    for (int command : {CMD_OK, CMD_CANCEL}) {
        auto* list = dynamic_cast<UIToolTipWnd*>(g_windowMgr.MakeWindow(WID_TOOLTIPWND));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->GetList()->GetRows(), (std::vector<std::string>{"__________", "**********"}));
        // 999 belongs to neither button, so the window has to stay open.
        list->SendMsg(nullptr, UIM_COMMAND, 999, 0, 0, 0);
        EXPECT_FALSE(g_windowMgr.IsPendingDelete(list)) << "other commands do nothing";
        Click(list, command);
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(list)) << command;
        g_windowMgr.ProcessInput();
    }
}

// The e-mail prompt inside the mode's frames, as the character selection runs it.
class EmailPromptTest : public SystemWindowsTest {
protected:
    // What one prompt leaves behind: the value it returned, the messages the mode received and the
    // text sent with them.
    struct Run {
        int result = 0;
        std::vector<int> messages;
        std::string deleteText;
    };
    // The body opens a modal box and does not return until the box has an answer. Meanwhile the
    // fake mode's update runs frame by frame, and there the frame callback plays the user, with
    // frames counted from 0.
    Run RunPrompt(const std::function<void(int frame)>& frame, const std::function<int()>& body) {
        Run run;
        int frames = 0;
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { run.result = body(); };
        script.update = [&](testsupport::FakeMode&) {
            frame(frames++);
            g_windowMgr.ProcessInput();
            // A prompt that is never answered would keep the test running for ever. After more
            // than 50 frames it is ended with -1, which the callers' result checks then report.
            if (frames > 50) {
                g_windowMgr.SetModalResult(-1);
            }
        };
        script.onMessage = [&](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
            // Every message is noted, but the text is copied right away inside the handler, while
            // its pointer is being delivered, and just for a non-null one.
            run.messages.push_back(m.message);
            if (m.message == LM_SET_DELETE_TEXT && m.a != 0) {
                run.deleteText = reinterpret_cast<const char*>(m.a);
            }
        };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_LOGIN, "login.rsw");
        // The script's lambdas refer to run, frames and the caller's functions, so the fake modes
        // are taken down before this function returns.
        testsupport::ClearFakeModes();
        return run;
    }
};

// The empty text is sent as well. As deleteText also starts empty, it is the list of messages that
// proves the mode was told in that pass.
TEST_F(EmailPromptTest, TheTypedTextReachesTheLoginModeAndOkEndsThePrompt) {
    for (const char* typed : {"player@example.org", ""}) {
        UIEmailAddressWnd* shown = nullptr;
        const Run run = RunPrompt(
            [&](int) {
                shown = dynamic_cast<UIEmailAddressWnd*>(g_windowMgr.GetModalWindow());
                ASSERT_NE(shown, nullptr);
                // The edit box must have the focus as soon as the prompt opens, so that typing
                // needs no click first.
                EXPECT_EQ(g_windowMgr.GetFocus(), shown->GetEdit());
                shown->GetEdit()->SetText(typed);
                shown->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            },
            [] { return g_windowMgr.ShowEmailAddressBox(); });
        EXPECT_EQ(run.result, CMD_OK);
        EXPECT_EQ(run.messages, (std::vector<int>{LM_SET_DELETE_TEXT}));
        EXPECT_EQ(run.deleteText, typed);
        g_windowMgr.Reset();
    }
    // Cancel ends the modal loop with its own result, and the mode must not receive any text.
    const Run cancelled =
        RunPrompt([&](int) { g_windowMgr.GetModalWindow()->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0); },
                  [] { return g_windowMgr.ShowEmailAddressBox(); });
    EXPECT_EQ(cancelled.result, CMD_CANCEL);
    EXPECT_TRUE(cancelled.messages.empty()) << "only OK hands the text over";
}

// The message box is the outer modal box, and the e-mail prompt is asked for from within its
// frames. The second call has to come back at once with CMD_CANCEL and must not start a modal loop
// inside the first.
TEST_F(EmailPromptTest, WhileAnotherBoxIsModalThePromptAnswersCancelAndShowsNothing) {
    int inner = 0;
    bool made = false;
    RunPrompt(
        [&](int) {
            // The answer is not 0, so this also limits the attempt to the first frame. The z-list
            // is searched in the same frame, before a window made by mistake could be cleaned up.
            if (inner == 0) {
                inner = g_windowMgr.ShowEmailAddressBox();
                for (UIWindow* window : g_windowMgr.GetZList()) {
                    made = made || dynamic_cast<UIEmailAddressWnd*>(window) != nullptr;
                }
            }
            // Ends the outer message box, without which RunPrompt would go on to its frame limit.
            g_windowMgr.GetModalWindow()->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        },
        [] { return g_windowMgr.ShowMessageBox("Delete the character?", 0, 0, 0, 0, "message", 280, 120, 0); });
    EXPECT_EQ(inner, CMD_CANCEL);
    EXPECT_FALSE(made);
}

// Runs both kinds of drop-down window through the same checks: the list fills the window when that
// is resized, and a pixel not covered by the list keeps the colour key and so stays transparent.
TEST_F(SystemWindowsTest, TheDropDownWindowsShowOnlyTheirList) {
    for (int id : {WID_COMBOBOXWND, WID_COMBOBOXIDWND}) {
        UIWindow* popup = g_windowMgr.MakeWindow(id);
        ASSERT_NE(popup, nullptr);
        popup->SendMsg(nullptr, UIM_COMBO_ADDROW, reinterpret_cast<std::intptr_t>("one"), 5, 0, 0);
        popup->Resize(100, 60);
        UIWindow* list = popup->GetChildren().at(0);
        EXPECT_EQ(list->GetWidth(), 100) << id << ": the list follows the window's size";
        EXPECT_EQ(list->GetHeight(), 60) << id;
        // Where the list does not reach, the window shows nothing of its own.
        list->Resize(40, 20);
        popup->InvalidateAll();
        popup->UpdateSurface(1);
        // The list was cut down to 40 x 20, so (5, 5) lies on it and (70, 40) beyond it; (99, 59)
        // is the last pixel of the 100 x 60 window.
        EXPECT_NE(PixelAt(*popup, 5, 5), kDCColorKey) << id << ": the list shows";
        EXPECT_EQ(PixelAt(*popup, 70, 40), kDCColorKey) << id << ": the rest is see-through";
        EXPECT_EQ(PixelAt(*popup, 99, 59), kDCColorKey) << id;
        g_windowMgr.DeleteWindow(id);
        g_windowMgr.ProcessInput();
    }
}

// Goes from the control's button to the pop-up and back: the rows are carried over, a click in the
// pop-up's list sets the control's selection and text, and the pop-up closes itself.
TEST_F(SystemWindowsTest, AComboControlOpensTheRealPopupAndGetsTheClickedRow) {
    auto* owner = new UIFrameWnd();
    owner->Create(300, 200);
    owner->Move(40, 30);
    // The owner belongs to the window manager from here on, and the control to the owner, so the
    // test does not delete either of them directly.
    g_windowMgr.AddWindow(owner);
    auto* combo = new UINewComboBoxCtrl();
    combo->Create(100, 18);
    combo->Move(10, 20);
    owner->AddChild(combo);
    for (const char* row : {"red", "green", "blue"}) {
        combo->AddRow(row);
    }
    // Sent straight to the control, this is the command its arrow button gives.
    combo->SendMsg(nullptr, UIM_COMMAND, UIComboBoxDefWnd::kButtonId, 0, 0, 0);
    auto* popup = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetList()->GetRows(), (std::vector<std::string>{"red", "green", "blue"}));
    // The pop-up opens right under the control: x is the owner's 40 plus 10, and y is 30 + 20 plus
    // the control's height of 18, which makes 68.
    EXPECT_EQ(popup->GetX(), 40 + 10);
    EXPECT_EQ(popup->GetY(), 30 + 20 + 18);
    // A click on the third row of the list.
    popup->GetList()->OnLBtnUp(5, popup->GetHeight() - 2);
    // Rows count from 0, so the click near the lower edge picks 2, the last of three.
    EXPECT_EQ(combo->GetSelected(), 2);
    EXPECT_EQ(combo->GetText(), "blue");
    EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr) << "the choice closes the pop-up";
    g_windowMgr.ProcessInput();

    // A control gone before its pop-up: the choice goes nowhere.
    combo->SendMsg(nullptr, UIM_COMMAND, UIComboBoxDefWnd::kButtonId, 0, 0, 0);
    popup = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
    ASSERT_NE(popup, nullptr);
    // Passing true destroys the control while the pop-up is still open for it. The combo pointer
    // is dead from here on, and the pop-up must notice this and not deliver the choice.
    owner->RemoveChild(combo, true);
    popup->GetList()->OnLBtnUp(5, 2);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_COMBOBOXWND), nullptr);
}

// The four numbers of the skill use go into one text, each followed by a comma, with the typed
// words at the end. Enter sends it, Esc is ignored and Cancel closes the box without sending.
TEST_F(SystemWindowsTest, TheGroundTextBoxSendsTheSkillWithItsOwnCopyOfTheTextEvenEmpty) {
    const int use[4] = {220, 51, 77, 1};
    for (const char* typed : {"Hello there", ""}) {
        const auto requests = RunInMode(
            [&] {
                // This window type is not reused: a second request while the first box is open
                // gives another box, and the later one has the focus.
                UIWindow* first = g_windowMgr.MakeWindow(WID_GRAFFISTRBOXWND);
                UIWindow* second = g_windowMgr.MakeWindow(WID_GRAFFISTRBOXWND);
                EXPECT_NE(first, second) << "every request makes a new box";
                auto* box = dynamic_cast<UIGraffiStrboxWnd*>(second);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(g_windowMgr.GetFocus(), box->GetEdit());
                // The message takes a pointer to four ints, which is why the array is declared
                // outside the loop and outlives both boxes.
                box->SendMsg(nullptr, UIM_SETSKILLUSE, reinterpret_cast<std::intptr_t>(use), 0, 0, 0);
                box->GetEdit()->SetText(typed);
                box->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0);
                EXPECT_FALSE(g_windowMgr.IsPendingDelete(box)) << "Esc does nothing";
                box->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
                EXPECT_TRUE(g_windowMgr.IsPendingDelete(box));
                // Cancel on the other box must add no request, since exactly one is expected after
                // the run.
                Click(first, CMD_CANCEL);
                EXPECT_TRUE(g_windowMgr.IsPendingDelete(first));
            },
            MODE_GAME);
        ASSERT_EQ(MessagesOf(requests), (std::vector<int>{MM_SEND_SKILL_TEXT}));
        // With nothing typed the text is "220,51,77,1,": the last comma stays, so the number of
        // fields does not change.
        EXPECT_EQ(requests[0].text, std::string("220,51,77,1,") + typed);
        g_windowMgr.Reset();
    }
}

// Every window of this family takes its messages with edge arguments, draws inside its
// surface and leaves nothing behind when deleted.
TEST_F(SystemWindowsTest, AStormOfEdgeArgumentsBreaksNoWindow) {
    // Zero, negative, one, the largest byte, the first value above 16 bits and the largest signed
    // 32-bit number.
    const std::intptr_t edges[] = {0, -1, 1, 255, 65536, 0x7FFFFFFF};
    const int ids[] = {WID_WAITWND, WID_LOADINGWND,     WID_TOOLTIPWND,  WID_RESTARTWND,    WID_NOTICECONFIRMWND,
                       WID_QUITWND, WID_AUTOMESSAGEWND, WID_COMBOBOXWND, WID_COMBOBOXIDWND, WID_GRAFFISTRBOXWND};
    // The messages these windows take, with their arguments as numbers (pointers only null).
    const int messages[] = {UIM_LOADINGTEXT,  UIM_REPLACETEXT,     UIM_SHOWCANCEL,  UIM_SETRESULTMSG, UIM_COMBO_ADDROW,
                            UIM_SETSELECTION, UIM_COMBO_SETTARGET, UIM_SETSKILLUSE, UIM_COMMAND};
    for (int id : ids) {
        RunInMode(
            [&] {
                UIWindow* window = g_windowMgr.MakeWindow(id);
                ASSERT_NE(window, nullptr) << id;
                // The serial is noted now because the window cannot be asked for it after it has
                // been destroyed.
                const int serial = window->GetSerial();
                for (int message : messages) {
                    // These messages read their first value as an address, so a number such as 255
                    // would be followed as a pointer. They get null alone.
                    const bool pointer =
                        message == UIM_REPLACETEXT || message == UIM_COMBO_ADDROW || message == UIM_SETSKILLUSE;
                    for (std::intptr_t a : edges) {
                        if (pointer && a != 0) {
                            continue;
                        }
                        // OK and Cancel close windows, and the remaining messages are meant for
                        // one that is still open.
                        if (message == UIM_COMMAND && (a == CMD_OK || a == CMD_CANCEL)) {
                            continue;
                        }
                        window->SendMsg(nullptr, message, a, 0, 0, 0);
                    }
                }
                // The drop-down windows are also shrunk to 0 x 0 and then to 1 x 1, so the drawing
                // below meets the smallest sizes; the other windows keep theirs.
                for (std::intptr_t size : {0, 1}) {
                    if (id == WID_COMBOBOXWND || id == WID_COMBOBOXIDWND) {
                        window->Resize(static_cast<int>(size), static_cast<int>(size));
                    }
                }
                window->InvalidateAll();
                window->UpdateSurface(1);
                // What was drawn has to lie within the window's own width and height, even after
                // all the odd values.
                const RECT drawn = DrawnBounds(*window);
                EXPECT_TRUE(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= window->GetWidth() &&
                            drawn.bottom <= window->GetHeight())
                    << id;
                // Deleting by id and then by pointer also reaches a window that its id does not
                // lead to. A window queued by both calls still has to be destroyed cleanly once.
                g_windowMgr.DeleteWindow(id);
                g_windowMgr.DestroyWindowLater(window);
                g_windowMgr.ProcessInput();
                EXPECT_EQ(g_windowMgr.FindWindowBySerial(serial), nullptr) << id;
                // The pointer is used here just as a value to search for; the window behind it is
                // gone since ProcessInput.
                EXPECT_FALSE(g_windowMgr.HoldsReference(window)) << id;
            },
            MODE_GAME);
        g_windowMgr.Reset();
    }
}

} // namespace
