// The replay windows against a recording mode and recordings written by the replay
// manager: the facts of a selected file, playback or a normal login, the play and pause
// button, seeking, and the recording window's modes, options and file name.
#include <gtest/gtest.h>

#include <filesystem>

#include "modes/game/game_mode.h"
#include "modes/replay/replay_file_list.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "support/child_windows.h"
#include "support/replay_fields.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_static_text.h"
#include "ui/windows/hud/replay_controls.h"
#include "ui/windows/hud/ui_replay_control_wnd.h"
#include "ui/windows/hud/ui_replay_rec_control_wnd.h"
#include "ui/windows/hud/ui_select_replay_data_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

// The text of the window's label i, in the order the window adds its labels.
std::string LabelText(const UIWindow& window, int i) {
    // The index depends on the order in which the window adds its labels. at() throws for a label
    // that is not there, so a changed layout fails the test instead of reading past the list.
    const std::vector<UIStaticText*> labels = testsupport::ChildrenOfType<UIStaticText>(window);
    return labels.at(static_cast<std::size_t>(i))->GetText();
}

// The record window's check boxes: the options first, then the two file flags.
UICheckBox* OptionBox(const UIReplayRECControlWnd& window, int i) {
    // Options and file flags share one control id, so a box is told apart only by its place among
    // them.
    return testsupport::ChildrenWithId<UICheckBox>(window, CMD_CHECKBOX).at(static_cast<std::size_t>(i));
}

UICheckBox* FileBox(const UIReplayRECControlWnd& window, int i) {
    // The file flags follow the options: with ten options, flag 1 is check box 11.
    return OptionBox(window, UIReplayRECControlWnd::kOptions + i);
}

// The record window's time markers, one per quarter second.
UIStaticBitmap* Marker(const UIReplayRECControlWnd& window, int i) {
    return testsupport::ChildrenOfType<UIStaticBitmap>(window).at(static_cast<std::size_t>(i));
}

using windowtest::LoginSideTest;

// Gives each test a fresh replay manager and file list, writes real recordings for them to read,
// and opens the selection window filled the way the login mode fills it.
class ReplayWindowTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        // Manager and list are global and keep their state, speed, header and options, so they are
        // dropped before a test as well as after it.
        DestroyReplayMgr();
        DestroyReplayFileList();
        std::filesystem::create_directories("Replay");
        // The formats give each label its own wording, so a value that lands in the wrong label
        // shows up. Message 1963 is the text for a speed without a label of its own.
        LoadMessages({{1956, "x0.25"},
                      {1960, "x4"},
                      {1963, "x?"},
                      {1955, "%02d:%02d:%02d / %02d:%02d:%02d"},
                      {1964, "Server: %s"},
                      {1965, "Player: %s"},
                      {1966, "Map: %s"},
                      {1967, "%04d-%02d-%02d %02d:%02d:%02d"},
                      {1968, "Length %d:%02d:%02d"},
                      {1969, "unreadable"},
                      {1970, "another server"},
                      {1972, "Name the replay"},
                      {2812, "tagged"}});
    }
    void TearDown() override {
        DestroyReplayMgr();
        DestroyReplayFileList();
        LoginSideTest::TearDown();
    }

    // A recording of 1:02:03 made on a server type by the replay manager itself.
    void Record(const std::string& name, DWORD serverType) {
        // A separate recorder leaves the global manager, which the windows read, untouched.
        CReplayMgr recorder;
        // Date and time are packed fields. The date has the year in the low 16 bits, then month
        // and day in a byte each; the time has hour, minute and second in its upper three bytes.
        // Together they read 2026-12-14 10:20:30.
        ASSERT_TRUE(recorder.SetSessionInfo(
            2026 | 12 << 16 | 14u << 24, 10 << 8 | 20 << 16 | 30u << 24, testsupport::ReplayNameField("Walker"),
            testsupport::ReplayMapField("lakeside.gat"), 7, 150, 180, 3, 0, serverType, 1));
        ASSERT_TRUE(recorder.Open("Replay\\" + name, REPLAY_OPEN_WRITE));
        ASSERT_TRUE(recorder.WriteHeader(REPLAY_HEADER_START));
        recorder.BeginRecords();
        recorder.StartClock();
        // The test clock is moved instead of waiting: 3,723,000 ms is 1:02:03. The stamp must come
        // after this step and before the file is closed, or the recording would not carry that
        // length.
        Advance(3723000);
        recorder.StampTotalTime();
        recorder.Close();
    }

    // The selection window with the listed files, filled by the message the login mode sends;
    // the row of a name.
    UISelectReplayDataWnd* OpenSelection() {
        auto* window = dynamic_cast<UISelectReplayDataWnd*>(g_windowMgr.MakeWindow(WID_SELECTREPLAYDATAWND));
        GetReplayFileList()->Refresh();
        // Rows are added in the order of the file list, and RowOf relies on row and entry having
        // the same index. The message carries a bare pointer, so the loop takes the entries by
        // reference and the text belongs to the list.
        for (const auto& entry : GetReplayFileList()->GetEntries()) {
            window->SendMsg(nullptr, UIM_ADDITEM, reinterpret_cast<std::intptr_t>(entry.name.c_str()), 0, 0, 0);
        }
        return window;
    }
    static int RowOf(const std::string& name) {
        // The order of the files is not assumed, so a recording is looked up by name. The result
        // is -1 when it is not listed.
        const auto& entries = GetReplayFileList()->GetEntries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].name == name) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Replay-button images, so that the buttons have a size to be clicked in.
    void WriteButtonImages(const std::vector<std::string>& bases) {
        // Each button gets two pictures of 20 by 20 pixels, hence the 400 grey pixels.
        for (const std::string& base : bases) {
            for (const char* look : {"a.bmp", "b.bmp"}) {
                WriteBitmap(std::string(kUIFolder) + "replay_interface\\" + base + look, 20, 20,
                            std::vector<DWORD>(400, 0xFF808080));
            }
        }
    }
    static void Click(UIWindow* button) {
        // A release counts as a click only for the control that holds the capture, so it is set
        // first as a press would do. The point (2, 2) lies inside the 20 by 20 picture.
        g_windowMgr.SetCapture(button);
        button->OnLBtnUp(2, 2);
    }
};

TEST_F(ReplayWindowTest, TheSelectionShowsTheFactsOfTheSelectedRecording) {
    Record("walk.rrf", 1);
    // Type 9 is written without complaint. It is the selection window that turns it down when it
    // reads the file.
    Record("odd.rrf", 9);
    UISelectReplayDataWnd* window = OpenSelection();
    window->SendMsg(nullptr, UIM_SETSELECTION, RowOf("walk.rrf"), 0, 0, 0);
    EXPECT_EQ(LabelText(*window, 0), "Server: Vimbel");
    EXPECT_EQ(LabelText(*window, 1), "Player: Walker");
    EXPECT_EQ(LabelText(*window, 2), "Map: lakeside.gat");
    EXPECT_EQ(LabelText(*window, 3), "2026-12-14 10:20:30");
    EXPECT_EQ(LabelText(*window, 4), "Length 1:02:03");
    EXPECT_FALSE(GetReplayMgr()->Close()) << "read and closed again: nothing left to close";
    window->SendMsg(nullptr, UIM_SETSELECTION, RowOf("odd.rrf"), 0, 0, 0);
    // The facts of the recording chosen before must not stay beside the message.
    EXPECT_EQ(LabelText(*window, 0), "");
    EXPECT_EQ(LabelText(*window, 1), "unreadable") << "a server kind outside 0 to 5";
    EXPECT_EQ(LabelText(*window, 4), "");
}

TEST_F(ReplayWindowTest, OkPlaysARecordingOfTheSameServerTypeOnly) {
    Record("walk.rrf", 1);
    struct Case {
        DWORD clientServerType;
        std::vector<int> requests;
        std::vector<std::string> boxes;
    };
    // The recording has server type 1. A client of type 1 or 2 plays it and one of type 0 does
    // not, so the rule is wider than plain equality.
    for (const Case& c :
         {Case{1, {LM_PLAY_REPLAY}, {}}, Case{2, {LM_PLAY_REPLAY}, {}}, Case{0, {}, {"another server"}}}) {
        g_clientInfo.ServerType = c.clientServerType;
        // The box texts pile up over the cases, so only those added after this count belong to the
        // current one.
        const std::size_t boxesBefore = BoxTexts().size();
        UISelectReplayDataWnd* window = nullptr;
        const auto requests = RunInMode([&] {
            window = OpenSelection();
            window->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
            // The default message confirms the selected row just as the OK command does.
            window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
        });
        EXPECT_EQ(MessagesOf(requests), c.requests) << c.clientServerType;
        EXPECT_EQ(
            std::vector<std::string>(BoxTexts().begin() + static_cast<std::ptrdiff_t>(boxesBefore), BoxTexts().end()),
            c.boxes);
        EXPECT_EQ(g_windowMgr.IsPendingDelete(window), !c.requests.empty());
        // Close answers whether a file was open: the played one is, a refused one was closed again.
        EXPECT_EQ(GetReplayMgr()->Close(), !c.requests.empty()) << "a refused file is closed again";
        // Each case starts without the window of the one before.
        g_windowMgr.Reset();
    }
}

TEST_F(ReplayWindowTest, OkWithoutARowDoesNothingAndAnUnreadableFileSaysSo) {
    auto requests = RunInMode([&] {
        UISelectReplayDataWnd* window = OpenSelection();
        // No row was selected, so OK must neither ask for playback nor raise a box, and the window
        // stays open.
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        EXPECT_TRUE(g_windowMgr.IsWindowOpen(window));
    });
    EXPECT_TRUE(requests.empty());
    EXPECT_TRUE(BoxTexts().empty());
    std::filesystem::create_directories("Replay");
    // The file has the right ending but no valid header, so it is listed as a row and fails only
    // when it is read.
    m_env.WriteFile("Replay/broken.rrf", "not a recording");
    requests = RunInMode([&] {
        UISelectReplayDataWnd* window = OpenSelection();
        window->SendMsg(nullptr, UIM_SETSELECTION, 0, 0, 0, 0);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    });
    EXPECT_TRUE(requests.empty());
    // The count covers both runs: the first raised no box, and the second raised one even though
    // the file was both selected and confirmed.
    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_EQ(BoxTexts()[0], "unreadable");
}

TEST_F(ReplayWindowTest, TheLoginButtonLeavesReplayModeForANormalLogin) {
    // Starts from a replay state, so that the return to REPLAY_IDLE below is a real change.
    GetReplayMgr()->SetState(REPLAY_PLAY_STOP);
    UISelectReplayDataWnd* window = nullptr;
    const auto requests = RunInMode([&] {
        window = OpenSelection();
        window->SendMsg(nullptr, UIM_COMMAND, CMD_REPLAY, 0, 0, 0);
    });
    EXPECT_EQ(MessagesOf(requests), std::vector<int>{LM_LEAVE_REPLAY});
    EXPECT_EQ(GetReplayMgr()->GetState(), REPLAY_IDLE);
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
}

TEST_F(ReplayWindowTest, ThePlayButtonStartsAndBecomesThePauseButtonInItsPlace) {
    // Both buttons need pictures, because each of them is clicked once.
    WriteButtonImages({"replay_start_", "replay_pause_"});
    UIReplayControlWnd* window = nullptr;
    const auto requests = RunInMode(
        [&] {
            window = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.MakeWindow(WID_REPLAYCONTROLWND));
            EXPECT_EQ(window->GetPlayButton()->GetX(), 5);
            Click(window->GetPlayButton());
            EXPECT_EQ(window->GetPauseButton()->GetX(), 5);
            EXPECT_EQ(window->GetPauseButton()->GetY(), 89);
            // Both buttons exist all the time. The one not in use is parked at x -100, outside the
            // window, and the other takes its place at x 5.
            EXPECT_EQ(window->GetPlayButton()->GetX(), -100);
            Click(window->GetPauseButton());
            EXPECT_EQ(window->GetPlayButton()->GetX(), 5);
        },
        MODE_GAME);
    EXPECT_EQ(MessagesOf(requests), (std::vector<int>{MM_REPLAY_PLAY, MM_REPLAY_PAUSE}));
}

TEST_F(ReplayWindowTest, TheLabelsShowTimeAndSpeedAndTheBarReadsTheManager) {
    CReplayMgr* replay = GetReplayMgr();
    // The fields are set before the window is made, so the first labels come from its creation and
    // not from an update. 100,000 ms is 1:40.
    replay->m_header.totalTime = 3723000;
    replay->m_playClock = 100000;
    replay->m_speed = 4.0f;
    auto* window = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.MakeWindow(WID_REPLAYCONTROLWND));
    EXPECT_EQ(LabelText(*window, 0), "00:01:40 / 01:02:03");
    EXPECT_EQ(LabelText(*window, 1), "x4");
    EXPECT_EQ(LabelText(*window, 3), "") << "no game mode, no location";
    EXPECT_EQ(window->GetPlayedValue(), 100000);
    EXPECT_EQ(window->GetTotalValue(), 3723000);
    // No label exists for a speed of 3, so the fallback text appears. The new values show only
    // after the update message.
    replay->m_speed = 3.0f;
    replay->m_playClock = 200000;
    window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(LabelText(*window, 1), "x?");
    EXPECT_EQ(window->GetPlayedValue(), 200000) << "the bar's value follows";
}

TEST_F(ReplayWindowTest, TheProgressBarSeeksOnlyForwardOnlyInLongRecordingsAndNotToTheEnd) {
    CReplayMgr* replay = GetReplayMgr();
    auto* window = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.MakeWindow(WID_REPLAYCONTROLWND));
    // The cases in order: half of 400,000 is 200,000, ahead of 40,000, so the clock jumps there;
    // the same spot lies behind 300,000, so nothing moves; a click at the far end is held at 990
    // per mille, which is 396,000; a total of 200,000 is too short for seeking, so the clock stays
    // at 0.
    struct Case {
        DWORD total;
        DWORD played;
        int clickX;
        DWORD clock;
    };
    // The bar is 188 wide: x 93 is 500 per mille.
    for (const Case& c : {Case{400000, 40000, 93, 200000}, Case{400000, 300000, 93, 300000},
                          Case{400000, 0, 186, 396000}, Case{200000, 0, 93, 0}}) {
        replay->m_header.totalTime = c.total;
        replay->m_playClock = c.played;
        window->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        window->GetProgressBar()->OnLBtnUp(c.clickX, 5);
        EXPECT_EQ(replay->m_playClock, c.clock) << c.total << " " << c.played << " " << c.clickX;
        // Ends the seek that a case may have started, so that the next one does not begin in the
        // middle of it.
        replay->EndSeek();
    }
}

TEST_F(ReplayWindowTest, SpeedStopAndLeaveGoToTheGameMode) {
    UIReplayControlWnd* window = nullptr;
    const auto requests = RunInMode(
        [&] {
            window = dynamic_cast<UIReplayControlWnd*>(g_windowMgr.MakeWindow(WID_REPLAYCONTROLWND));
            // Any speed other than 1 would do: the check after the restart command shows that the
            // speed went back to normal.
            GetReplayMgr()->m_speed = 4.0f;
            window->SendMsg(nullptr, UIM_COMMAND, 394, 0, 0, 0);
            window->SendMsg(nullptr, UIM_COMMAND, 395, 0, 0, 0);
            window->SendMsg(nullptr, UIM_COMMAND, 392, 0, 0, 0);
            EXPECT_EQ(GetReplayMgr()->m_speed, 1.0f);
            window->SendMsg(nullptr, UIM_COMMAND, 393, 0, 0, 0);
            EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
        },
        MODE_GAME);
    // The window only asks. Each of the four commands becomes one request to the game mode, in the
    // order sent.
    EXPECT_EQ(MessagesOf(requests),
              (std::vector<int>{MM_REPLAY_FASTER, MM_REPLAY_SLOWER, MM_REPLAY_RESTART, MM_REPLAY_EXIT}));
}

// Adds access to the recording window and its options to the replay fixture.
class RecordingWindowTest : public ReplayWindowTest {
protected:
    UIReplayRECControlWnd* Open() {
        return dynamic_cast<UIReplayRECControlWnd*>(g_windowMgr.MakeWindow(WID_REPLAYRECCONTROLWND));
    }
    // Uses SetCheck and not the quiet form, because the window has to hear of the change to adjust
    // the other options.
    static void Check(UIReplayRECControlWnd* window, int box, int state) { OptionBox(*window, box)->SetCheck(state); }
    // Gives the options as digits, option 0 first. On the way it checks that the window, the
    // header of the manager and the boxes agree on each one, so every comparison of the string
    // tests all three.
    static std::string Options(UIReplayRECControlWnd* window) {
        std::string bits;
        for (int i = 0; i < UIReplayRECControlWnd::kOptions; ++i) {
            bits += window->GetOptions()[i] != 0 ? '1' : '0';
            EXPECT_EQ(GetReplayMgr()->m_header.options[i], window->GetOptions()[i]) << "option " << i;
            EXPECT_EQ(OptionBox(*window, i)->GetCheck(), window->GetOptions()[i]) << "box " << i;
        }
        return bits;
    }
};

TEST_F(RecordingWindowTest, StartAndStopRecordWithoutANameAndTheLayoutFollowsTheMode) {
    // Without custom naming the start command goes straight to recording and the name mode is
    // skipped.
    GetReplayFileList()->m_customNaming = 0;
    UIReplayRECControlWnd* window = nullptr;
    const auto requests = RunInMode(
        [&] {
            window = Open();
            EXPECT_EQ(window->GetMode(), UIReplayRECControlWnd::MODE_READY);
            EXPECT_EQ(window->GetWidth(), 194);
            EXPECT_EQ(window->GetHeight(), 34);
            EXPECT_EQ(window->GetClock()->GetX(), 32);
            window->SendMsg(nullptr, UIM_COMMAND, 409, 0, 0, 0);
            EXPECT_EQ(window->GetMode(), UIReplayRECControlWnd::MODE_RECORDING);
            // Command 412 unfolds the option part, from height 34 to 200, and 413 folds it again.
            // Neither changes the recording mode.
            window->SendMsg(nullptr, UIM_COMMAND, 412, 0, 0, 0);
            EXPECT_EQ(window->GetHeight(), 200);
            EXPECT_EQ(OptionBox(*window, 9)->GetX(), 104);
            EXPECT_EQ(OptionBox(*window, 4)->GetX(), -100) << "option 4 is not shown";
            EXPECT_EQ(FileBox(*window, 1)->GetY(), 178);
            window->SendMsg(nullptr, UIM_COMMAND, 413, 0, 0, 0);
            EXPECT_EQ(window->GetHeight(), 34);
            window->SendMsg(nullptr, UIM_COMMAND, 410, 0, 0, 0);
            EXPECT_EQ(window->GetMode(), UIReplayRECControlWnd::MODE_READY);
            window->SendMsg(nullptr, UIM_COMMAND, 414, 0, 0, 0);
            EXPECT_EQ(g_windowMgr.GetWindow(WID_REPLAYRECCONTROLWND), nullptr);
        },
        MODE_GAME);
    // Unfolding, folding and closing stay inside the window. Only start and stop reach the game
    // mode.
    EXPECT_EQ(MessagesOf(requests), (std::vector<int>{MM_REPLAY_REC_START, MM_REPLAY_REC_STOP}));
}

TEST_F(RecordingWindowTest, WithNamingOnTheStartAsksForANameThatStaysInsideTheReplayFolder) {
    GetReplayFileList()->m_customNaming = 1;
    UIReplayRECControlWnd* window = nullptr;
    const auto requests = RunInMode(
        [&] {
            window = Open();
            // With naming on, the start command only opens the name field. The request to record
            // waits until command 411 confirms a usable name.
            window->SendMsg(nullptr, UIM_COMMAND, 409, 0, 0, 0);
            EXPECT_EQ(window->GetMode(), UIReplayRECControlWnd::MODE_FILE_NAME);
            EXPECT_EQ(window->GetNameInput()->GetX(), 7);
            // The two names are refused for different reasons and raise different boxes: an empty
            // one asks for a name, one with a tag in it says so.
            window->GetNameInput()->SetText("");
            window->SendMsg(nullptr, UIM_COMMAND, 411, 0, 0, 0);
            window->GetNameInput()->SetText("a<URL>b");
            window->SendMsg(nullptr, UIM_COMMAND, 411, 0, 0, 0);
            EXPECT_EQ(window->GetMode(), UIReplayRECControlWnd::MODE_FILE_NAME) << "refused names keep the mode";
            // Separators and a colon do not get the name refused. They must be gone from the name
            // the file list keeps, so that it cannot lead out of the folder.
            window->GetNameInput()->SetText("..\\..\\boss:fight");
            // No game mode answers the request in this test, so the state it would set is put in
            // by hand before the name is confirmed.
            GetReplayMgr()->SetState(REPLAY_REC); // the game mode started recording
            window->SendMsg(nullptr, UIM_COMMAND, 411, 0, 0, 0);
            EXPECT_EQ(window->GetMode(), UIReplayRECControlWnd::MODE_RECORDING);
            EXPECT_EQ(window->GetNameInput()->GetText(), "");
        },
        MODE_GAME);
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Name the replay", "tagged"}));
    // One request in all: neither the start command nor the refused names sent any.
    EXPECT_EQ(MessagesOf(requests), std::vector<int>{MM_REPLAY_REC_START});
    const std::string name = GetReplayFileList()->GetName();
    EXPECT_EQ(name.find_first_of("\\/:"), std::string::npos) << name;
    GetReplayMgr()->SetState(REPLAY_IDLE);
}

TEST_F(RecordingWindowTest, TheOptionBoxesKeepTheMasterAndAllSwitchesConsistent) {
    UIReplayRECControlWnd* window = Open();
    // Option 0 is the master and option 9 means all. The steps build on each other: clearing 0
    // gives ten zeros, setting 3 brings back 0 as well, setting 9 fills every place, and clearing
    // 5 takes 9 with it but leaves the master on.
    Check(window, 0, 0);
    EXPECT_EQ(Options(window), "0000000000") << "clearing the master clears all";
    Check(window, 3, 1);
    EXPECT_EQ(Options(window), "1001000000") << "an option sets the master";
    Check(window, 9, 1);
    EXPECT_EQ(Options(window), "1111111111") << "all sets every option";
    Check(window, 5, 0);
    EXPECT_EQ(Options(window), "1111101110") << "clearing one clears all";
    FileBox(*window, 1)->SetCheck(0);
    // A file flag is written both to the file list and to the window's own copy.
    EXPECT_EQ(GetReplayFileList()->m_refuseDuplicates, 0);
    EXPECT_EQ(window->GetFileFlags()[1], 0);
}

TEST_F(RecordingWindowTest, TheClockCountsFromTheRecordingsStartAndTheMarkerRuns) {
    UIReplayRECControlWnd* window = Open();
    // The time is set well above 3,723,000, so that the start of the recording worked out from it
    // does not fall below zero. The difference is 1:02:03.
    SetNow(5000000);
    GetReplayMgr()->m_baseTime = Now() - 3723000;
    window->SendMsg(nullptr, 116, 0, 0, 0, 0);
    EXPECT_STREQ(window->GetClock()->GetText(), "001:02:03");
    EXPECT_EQ(Marker(*window, 0)->GetX(), 6) << "the marker of 0 to 249 ms";
    // 3,723,300 ms is 300 ms into the second, so marker 1 takes over from marker 0 while the clock
    // text stays the same.
    Advance(300);
    window->SendMsg(nullptr, 116, 0, 0, 0, 0);
    EXPECT_EQ(Marker(*window, 0)->GetX(), -100);
    EXPECT_EQ(Marker(*window, 1)->GetX(), 6);
    EXPECT_STREQ(window->GetClock()->GetText(), "001:02:03");
    // Now 3,724,200 ms: the seconds move on to 04.
    Advance(900);
    window->SendMsg(nullptr, 116, 0, 0, 0, 0);
    EXPECT_STREQ(window->GetClock()->GetText(), "001:02:04");
    // 360,000,000 ms is a hundred hours, which fills the three digits of the hour field.
    EXPECT_EQ(ReplayClockText(360000000), "100:00:00");
}

TEST_F(RecordingWindowTest, AnUnusableSavedPlaceBecomesTheDefaultAndMapChangesStoreThePlace) {
    UIReplayRECControlWnd* window = Open();
    // A reference to the manager's own entry, so what the window writes into it can be read here
    // directly.
    UIWindowRect& rect = g_windowMgr.GetRectInfo()[RECT_REPLAYRECCONTROL];
    rect = UIWindowRect();
    // An empty rectangle cannot be used as a place, so binding it writes the default position and
    // the size of the ready window into it. The window moves there too.
    window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&rect), 0, 0, 0);
    EXPECT_EQ(rect.x, 259);
    EXPECT_EQ(rect.y, 230);
    EXPECT_EQ(rect.w, 194);
    EXPECT_EQ(rect.h, 34);
    EXPECT_EQ(window->GetX(), 259);
    window->Move(40, 50);
    // Message 87 stores the place in the replay manager, while the bound rectangle is checked only
    // after StoreInfo.
    window->SendMsg(nullptr, 87, 0, 0, 0, 0);
    EXPECT_EQ(GetReplayMgr()->m_recWndX, 40);
    EXPECT_EQ(GetReplayMgr()->m_recWndY, 50);
    window->StoreInfo();
    EXPECT_EQ(rect.x, 40);
}

} // namespace
