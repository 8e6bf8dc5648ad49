// The registration, waiting, job list and help windows of party booking: the jobs ticked
// and the boxes they raise, the registration request, a standing recruitment in the way,
// the group switch, the waiting window's clock and pictures, cancelling, the job list's
// request, folding and the help text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "party_booking_fixture.h"
#include "platform/win32/win_time.h"
#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/ui_job_list_wnd.h"
#include "ui/windows/hud/ui_party_booking_help_wnd.h"
#include "ui/windows/hud/ui_seek_party_mb_wnd.h"
#include "ui/windows/hud/ui_seek_party_wnd.h"

namespace {

using bookingtest::Words;
using Register = UISeekPartyMBWnd;
using Waiting = UISeekPartyWnd;

// Opens the booking windows through the window manager, drives them with the messages their
// controls would send, and judges them by the boxes raised and the bytes that reach the scripted
// server.
class PartyBookingWndsTest : public bookingtest::BookingTest {
protected:
    // The job list is static and outlives its window, so it is emptied here to keep one test's
    // ticks out of the next.
    void TearDown() override {
        UIJobListWnd::JobList().clear();
        BookingTest::TearDown();
    }
    // Gives null when the factory makes no registration window, as it does while a recruitment
    // stands, so callers check the result before using it.
    Register* OpenRegister() { return dynamic_cast<Register*>(g_windowMgr.MakeWindow(WID_SEEKPARTYMBWND)); }
    // Runs the command in the game mode; the boxes shown come back.
    std::vector<std::string> Press(UIWindow& window, int command) {
        // Clearing first makes the result hold the boxes of this command alone.
        ClearBoxTexts();
        RunInMode([&] { window.SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0); }, MODE_GAME);
        return BoxTexts();
    }
    // Sets the boxes directly, including those of groups not shown. Each job must have a box,
    // since the null of JobBox is not handled here.
    static void Tick(Register& window, std::initializer_list<int> jobs) {
        for (int job : jobs) {
            JobBox(window, job)->SetCheckQuiet(1);
        }
    }
    // The check box of a job, null for a job without one.
    static UICheckBox* JobBox(const Register& window, int job) {
        // All groups are searched, because the boxes of a hidden group still exist and keep their
        // ticks.
        for (int group = 0; group < partybooking::kGroupCount; ++group) {
            for (const auto& [number, box] : window.GetJobBoxes()[group]) {
                if (number == job) {
                    return box;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(PartyBookingWndsTest, RegisteringChecksTheJobsAndTheLevel) {
    // Each case breaks one rule and expects exactly one box. The 7 in the second text is the
    // number of ticked jobs, and 175 is the highest level the fixture sets in baseLevel3rd.
    const struct {
        const char* what;
        std::vector<int> jobs;
        const char* level;
        std::vector<std::string> boxes;
    } cases[] = {
        {"no job", {}, "20", {"Tick a job"}},
        {"seven jobs", {1, 2, 3, 5, 6, 7, 11}, "20", {"Six at most, not 7"}},
        {"a letter in the level", {1}, "2x", {"Digits only"}},
        {"an empty level", {1}, "", {"Levels 1 to 175"}},
        {"above the levels", {1}, "176", {"Levels 1 to 175"}},
    };
    // The window is made anew and deleted for each case, so that no ticks or level carry over.
    for (const auto& c : cases) {
        Register* window = OpenRegister();
        ASSERT_NE(window, nullptr);
        for (int job : c.jobs) {
            JobBox(*window, job)->SetCheckQuiet(1);
        }
        window->GetLevelEdit()->SetText(c.level);
        EXPECT_EQ(Press(*window, CMD_OK), c.boxes) << c.what;
        // A refused registration must send nothing at all, not even a part of the record.
        EXPECT_EQ(Sent(), "") << c.what;
        g_windowMgr.DeleteWindow(WID_SEEKPARTYMBWND);
    }
}

TEST_F(PartyBookingWndsTest, RegisteringSendsTheRecordWithTheMapWord) {
    Register* window = OpenRegister();
    ASSERT_NE(window, nullptr);
    // The message carries the chosen row as its value and the combo box as its sender, which tells
    // the window that the region and not the map or group changed.
    window->SendMsg(window->GetRegionBox(), UIM_COMBO_SELCHANGE, 1, 0, 0, 0);
    EXPECT_STREQ(testsupport::ChildrenOfType<UIStaticText>(*window->GetMapBox()).at(0)->GetText(), "Cave")
        << "row 1 is region 3";
    window->SendMsg(window->GetMapBox(), UIM_COMBO_SELCHANGE, 0, 0, 0, 0);
    // Ticked out of order on purpose: the request must list the jobs as 2, 12, 56 whatever order
    // they were ticked in.
    Tick(*window, {56, 2, 12});
    window->GetLevelEdit()->SetText("40");
    EXPECT_TRUE(Press(*window, CMD_OK).empty());
    // Group by group in job order: 2, 12, 56; map word (1 + 1) << 8 | 0.
    EXPECT_EQ(Sent(), Words({0x802, 40, 0x0200, 2, 12, 56, -1, -1, -1}));
    // The level is also kept on the client, where the waiting window reads it for its title.
    EXPECT_EQ(g_gameState.m_partyBooking.m_recruitLevel, 40);
}

TEST_F(PartyBookingWndsTest, AStandingRecruitmentGoesInsteadOfANewRegistration) {
    ASSERT_NE(g_windowMgr.MakeWindow(WID_SEEKPARTYWND), nullptr);
    EXPECT_EQ(g_windowMgr.MakeWindow(WID_SEEKPARTYMBWND), nullptr) << "the factory makes none beside it";
    g_windowMgr.DeleteWindow(WID_SEEKPARTYWND);
    Register* window = OpenRegister();
    ASSERT_NE(window, nullptr);
    // A recruitment that stands up while the window is open.
    ASSERT_NE(g_windowMgr.MakeWindow(WID_SEEKPARTYWND), nullptr);
    Tick(*window, {1});
    window->GetLevelEdit()->SetText("20");
    // The input is valid, so the standing recruitment is the only reason for OK to send no
    // request. The waiting window is closed instead.
    Press(*window, CMD_OK);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SEEKPARTYWND), nullptr);
}

TEST_F(PartyBookingWndsTest, TheGroupBoxShowsOneGroupsJobs) {
    Register* window = OpenRegister();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetShownGroup(), 0);
    EXPECT_FALSE(JobBox(*window, 1)->IsHidden());
    EXPECT_TRUE(JobBox(*window, 11)->IsHidden());
    // The value is the group's row, counted from 0. Row 2 holds the jobs 11 to 23, and switching
    // only hides and shows boxes.
    window->SendMsg(window->GetGroupBox(), UIM_COMBO_SELCHANGE, 2, 0, 0, 0);
    EXPECT_EQ(window->GetShownGroup(), 2);
    EXPECT_TRUE(JobBox(*window, 1)->IsHidden());
    for (int job = 11; job < 24; ++job) {
        EXPECT_FALSE(JobBox(*window, job)->IsHidden()) << job;
    }
    // The boxes end at job 63, so this is the null case of JobBox.
    EXPECT_EQ(JobBox(*window, 64), nullptr);
}

TEST_F(PartyBookingWndsTest, TheWaitingClockAndFrames) {
    EXPECT_EQ(Waiting::ClockText(3600 * 1000), "01:00:00");
    // Sixty hours come out as zero, so the hour field wraps instead of showing 60.
    EXPECT_EQ(Waiting::ClockText(60u * 3600 * 1000), "00:00:00");
    // Milliseconds are cut, not rounded: 61,999 ms is still 61 seconds.
    EXPECT_EQ(Waiting::ClockText(61 * 1000 + 999), "00:01:01");
    // The clock of the window counts from this time, so setting it to the current tick makes the
    // elapsed time start at zero.
    g_gameState.m_partyBooking.m_registeredTime = GetTickCount();
    g_gameState.m_partyBooking.m_recruitLevel = 170;
    auto* window = dynamic_cast<Waiting*>(g_windowMgr.MakeWindow(WID_SEEKPARTYWND));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetTitle(), "Wanted - 170~175");
    // No picture exists: nothing is drawn, the frames and the clock still run. The mascot
    // is chosen at random; each runs its own number of frames.
    const int last = Waiting::LastFrameOf(window->GetType());
    ASSERT_GE(last, 5);
    std::vector<int> frames;
    // Each step is just over a second, so that each OnProcess call moves on one frame. With a last
    // frame of 5 there are seven steps, and the first five give 2, 3, 4, 5, 0.
    for (int i = 0; i < last + 2; ++i) {
        Advance(1001);
        window->OnProcess();
        frames.push_back(window->GetFrame());
        window->InvalidateAll();
        window->UpdateSurface(1);
    }
    for (int i = 0; i + 2 <= last; ++i) {
        EXPECT_EQ(frames[static_cast<std::size_t>(i)], i + 2);
    }
    EXPECT_EQ(frames[static_cast<std::size_t>(last - 1)], 0) << "the last frame is followed by the first";
    // Elapsed time is kept in whole seconds: seven steps of 1001 ms make 7007 ms, which reads as
    // 7000.
    EXPECT_EQ(window->GetElapsed(), static_cast<DWORD>(last + 2) * 1000u);
    EXPECT_EQ(Waiting::LastFrameOf(0), 5);
    EXPECT_EQ(Waiting::LastFrameOf(2), 17) << "type 2 runs eighteen frames";
    // The type is padded to two digits in both the folder and the file name, the frame is not.
    EXPECT_EQ(Waiting::PicturePath(4, 3),
              std::string(kUIFolder) + "basic_interface\\seekparty\\type_04\\seekparty_mascot_c_04_3.bmp");
}

TEST_F(PartyBookingWndsTest, CancellingAndFoldingTheWaitingWindow) {
    auto* window = dynamic_cast<Waiting*>(g_windowMgr.MakeWindow(WID_SEEKPARTYWND));
    ASSERT_NE(window, nullptr);
    // Opened only so that cancelling can be seen to close it too.
    g_windowMgr.MakeWindow(WID_JOBLISTWND);
    // The same command folds and unfolds the window. The second one below brings the height back
    // to 199.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_EQ(window->GetHeight(), Waiting::kFoldedHeight);
    int placed = 0;
    for (UIWindow* child : window->GetChildren()) {
        // More than one child may carry the close id, so the test counts those at the folded
        // height's y of 20 and asks for at least one.
        if (child->GetId() == CMD_CLOSE && child->GetY() == 20) {
            ++placed;
        }
        if (child->GetId() == Waiting::kRewrite) {
            EXPECT_EQ(child->GetX(), 152 - 92);
            EXPECT_EQ(child->GetY(), 20);
        }
    }
    EXPECT_GE(placed, 1) << "the cancel button moved to the new bottom";
    window->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_EQ(window->GetHeight(), 199);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    // Cancelling sends the two-byte packet number and nothing after it.
    EXPECT_EQ(Sent(), Words({0x806}));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_JOBLISTWND), nullptr);
}

TEST_F(PartyBookingWndsTest, TheJobListSendsTheTickedJobs) {
    // The -1 in the fourth slot ends the list, so 40 and 41 behind it are never offered.
    const std::int16_t advertised[6] = {5, 12, 30, -1, 40, 41};
    UIJobListWnd::SetJobList(advertised);
    ASSERT_EQ(UIJobListWnd::JobList().size(), 3u) << "the list ends at the first empty slot";
    auto* waiting = dynamic_cast<Waiting*>(g_windowMgr.MakeWindow(WID_SEEKPARTYWND));
    ASSERT_NE(waiting, nullptr);
    // This command of the waiting window opens the job list, which takes its boxes from the static
    // list set above.
    waiting->SendMsg(nullptr, UIM_COMMAND, Waiting::kRewrite, 0, 0, 0);
    auto* jobs = dynamic_cast<UIJobListWnd*>(g_windowMgr.GetWindow(WID_JOBLISTWND));
    ASSERT_NE(jobs, nullptr);
    ASSERT_EQ(jobs->GetBoxes().size(), 3u);
    EXPECT_EQ(jobs->GetBoxes()[1]->GetLabel(), "Job12");
    EXPECT_EQ(jobs->GetBoxes()[2]->GetY(), 75);
    for (UICheckBox* box : jobs->GetBoxes()) {
        box->SetCheckQuiet(0);
    }
    // With every box cleared OK raises a box and sends nothing. The window stays open, since the
    // test goes on with the same boxes.
    EXPECT_EQ(Press(*jobs, CMD_OK), std::vector<std::string>{"No job left"});
    EXPECT_EQ(Sent(), "");
    jobs->GetBoxes()[0]->SetCheckQuiet(1);
    jobs->GetBoxes()[2]->SetCheckQuiet(1);
    Press(*jobs, CMD_OK);
    // The ticked jobs close up at the front: 5 and 30 take the first two slots although 12 stood
    // between them, and -1 fills the other four.
    EXPECT_EQ(Sent(), Words({0x808, 5, 30, -1, -1, -1, -1}));
    EXPECT_EQ(g_windowMgr.GetWindow(WID_JOBLISTWND), nullptr);
    // The ticks are written back to the static list, so they are still known after the window has
    // closed.
    EXPECT_TRUE(UIJobListWnd::JobList().at(5));
    EXPECT_FALSE(UIJobListWnd::JobList().at(12));
}

TEST_F(PartyBookingWndsTest, TheHelpShowsTheScriptsTextOrNothing) {
    auto* help = dynamic_cast<UIPartyBookingHelpWnd*>(g_windowMgr.MakeWindow(WID_PARTYBOOKINGHELPWND));
    ASSERT_NE(help, nullptr);
    EXPECT_GT(help->GetViewer()->GetTextLength(), 0);
    help->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_PARTYBOOKINGHELPWND), nullptr);
    // An empty text must still give a window, only with nothing in its viewer.
    UseScript("helpText = ''");
    help = dynamic_cast<UIPartyBookingHelpWnd*>(g_windowMgr.MakeWindow(WID_PARTYBOOKINGHELPWND));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->GetViewer()->GetTextLength(), 0);
}

} // namespace
