// The achievement list and detail view: the rows a tab lists, its scrolling, the pins, the
// receive button's looks, the objective lines with their gauges and links, the reward
// slots and the reward request on the wire.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "achievement_fixture.h"
#include "net/network.h"
#include "net/packet_id_key.h"
#include "net/tes_connection.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "support/game_connection.h"
#include "support/recording_placeholder_wnd.h"
#include "support/scripted_server.h"
#include "support/test_chat_window.h"
#include "ui/controls/ui_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"
#include "ui/windows/social/ui_ach_list_wnd.h"
#include "ui/windows/social/ui_ach_view_wnd.h"
#include "ui/windows/social/ui_achievement_wnd.h"
#include "ui/windows/social/ui_custom_gage_bar.h"

namespace {

using achtest::AchievementTest;
using achtest::ViewGauge;
using achtest::ViewObjective;
using achtest::ViewSlot;
using Ids = std::vector<std::int32_t>;

// Opens the achievement window on a chosen tab. A sub of -1 means the main tab itself, with no sub
// tab chosen.
class AchListTest : public AchievementTest {
protected:
    // Passes a null window on, so that the calling test can stop with its own ASSERT.
    UIAchievementWnd* OpenAt(int main, int sub) {
        UIAchievementWnd* window = Open();
        if (window != nullptr) {
            window->SelectTab(main, sub);
        }
        return window;
    }
};

// The list has room for five rows, so five entries are the largest number that leaves the scroll
// range at 0. A page down then moves nothing and returns 0.
TEST_F(AchListTest, ExactlyFiveEntriesNeedNoScrolling) {
    UIAchievementWnd* window = OpenAt(4, 0);
    ASSERT_NE(window, nullptr);
    UIAchListWnd* list = window->GetList();
    EXPECT_EQ(list->GetShownIds().size(), 5u);
    EXPECT_FALSE(list->IsScrollEnabled());
    EXPECT_EQ(list->GetScrollBar()->GetRange(), 0);
    Draw(*list->GetScrollBar());
    EXPECT_EQ(CountDrawn(*list->GetScrollBar()), 0) << "only the cleared background";
    EXPECT_EQ(list->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 0);
    // The pin buttons have their row number as control id, so ids 0 to 4 find the pins of the five
    // rows.
    for (int row = 0; row < 5; ++row) {
        EXPECT_EQ(testsupport::ChildWithId<UIButton>(*list, row)->GetShow(), 1) << row;
    }
}

// Six entries in five rows give a scroll range of 6 - 5 = 1. Scroll messages return the signed
// number of rows really moved, so the page up from row 1 answers -1 although a page is longer.
TEST_F(AchListTest, SixEntriesScrollByOneAndPinsFollowTheRows) {
    UIAchievementWnd* window = OpenAt(1, -1);
    ASSERT_NE(window, nullptr);
    UIAchListWnd* list = window->GetList();
    EXPECT_TRUE(list->IsScrollEnabled());
    EXPECT_EQ(list->GetScrollBar()->GetRange(), 1);
    list->OnWheel(-120);
    EXPECT_EQ(list->GetFirstVisible(), 1) << "three rows asked, clamped to the range";
    EXPECT_EQ(list->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0), -1);
    // Row 2 of the list selects the third shown entry.
    list->OnLBtnDown(100, 2 * 81 + 40);
    // Rows are 81 pixels high, so y = 2 * 81 + 40 = 202 lies in the middle of row 2. The list is
    // back at its top by now, which makes the row number equal to the index in the shown ids.
    list->OnLBtnUp(100, 2 * 81 + 40);
    EXPECT_EQ(list->GetSelected(), 2);
    EXPECT_EQ(window->GetView()->GetShownId(), 103);
    list->OnLBtnDown(list->GetWidth() - 5, 10);
    EXPECT_EQ(list->GetSelected(), 2) << "a click on the scroll bar column selects nothing";
}

// Pins three achievements, tries a fourth and takes the first off again. The refusal must leave
// the tracked set alone and tell the player in the chat.
TEST_F(AchListTest, AFourthPinIsRefused) {
    // The recording chat class has to be registered before the chat window is made, or the manager
    // would not make the window that keeps the lines.
    testsupport::RegisterRecordingChatWindow();
    auto* chat = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    UIAchievementWnd* window = OpenAt(1, 0);
    ASSERT_NE(window, nullptr);
    UIAchListWnd* list = window->GetList();
    for (int row = 0; row < 3; ++row) {
        // The button is passed as sender and its row as command, as a real click on the pin would
        // do.
        list->SendMsg(testsupport::ChildWithId<UIButton>(*list, row), UIM_COMMAND, row, 0, 0, 0);
    }
    EXPECT_NE(g_windowMgr.GetWindow(WID_ACHTRACINGWND), nullptr) << "a pin makes the tracing window";
    EXPECT_TRUE(chat->TextsOf(UIM_ADDCHATLINE).empty()) << "three pins are allowed";
    list->SendMsg(testsupport::ChildWithId<UIButton>(*list, 3), UIM_COMMAND, 3, 0, 0, 0);
    EXPECT_EQ(g_gameState.m_trackedAchievements.size(), 3u);
    EXPECT_FALSE(g_gameState.IsTrackedAchievement(list->GetShownIds()[3]));
    // The refusal is told in the chat with message 2680.
    ASSERT_EQ(chat->TextsOf(UIM_ADDCHATLINE), (std::vector<std::string>{"Three at most"}));
    // A pin toggles off again.
    list->SendMsg(testsupport::ChildWithId<UIButton>(*list, 0), UIM_COMMAND, 0, 0, 0, 0);
    EXPECT_FALSE(g_gameState.IsTrackedAchievement(list->GetShownIds()[0]));
    EXPECT_EQ(g_gameState.m_trackedAchievements.size(), 2u);
}

// Runs the button through the states of achievement 101. Its visibility and its disabled look are
// separate: a reward still to be earned shows a disabled button, a reward already taken hides it.
TEST_F(AchListTest, TheReceiveButtonHasThreeLooks) {
    const struct {
        int completed;
        int rewardTaken;
        int shown;
        bool disabledLook;
    } cases[] = {
        {0, 0, 1, true},  // open with a reward to come: visible, not clickable
        {1, 0, 1, false}, // completed, reward waiting
        {1, 1, 0, true},  // reward taken: hidden
    };
    for (const auto& c : cases) {
        // The record is stored before the window opens, so the view is filled from this case's
        // state.
        Store(101, c.completed, 100, c.rewardTaken);
        UIAchievementWnd* window = OpenAt(1, 0);
        ASSERT_NE(window, nullptr);
        window->SendMsg(nullptr, UIM_SELCHANGED, 101, 0, 0, 0);
        UIAchReceiveButton* receive = window->GetView()->GetReceiveButton();
        EXPECT_EQ(receive->GetShow(), c.shown) << c.completed << c.rewardTaken;
        EXPECT_EQ(receive->IsDisabled(), c.disabledLook) << c.completed << c.rewardTaken;
        // Removes the window so that the next case opens a new one and inherits no tab, selection
        // or button state.
        g_windowMgr.DeleteWindow(WID_ACHIEVEMENTWND);
    }
}

// Counters of 5, 1 and 0 against targets of 5, 3 and 4 cover a finished, a started and an
// untouched objective. Reaching the target exactly already counts as done.
TEST_F(AchListTest, CountedObjectivesAtAndBelowTheirTargets) {
    Store(103, 0, 0, 0, {5, 1, 0});
    UIAchievementWnd* window = OpenAt(1, 0);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_SELCHANGED, 103, 0, 0, 0);
    UIAchViewWnd* view = window->GetView();
    const struct {
        const char* line;
        DWORD colour;
        int done;
        int value;
        int maximum;
    } expected[] = {
        {"Slimes ( 5 / 5 )", 0xC9977D, 1, 5, 5},
        {"Bats ( 1 / 3 )", 0x4189E6, 0, 1, 3},
        {"Wolves ( 0 / 4 )", 0x995736, 0, 0, 4},
    };
    for (int k = 0; k < 3; ++k) {
        UIAchTV* line = ViewObjective(*view, k);
        ASSERT_EQ(line->GetRows().size(), 1u) << k;
        EXPECT_EQ(line->GetRows()[0], expected[k].line);
        EXPECT_EQ(line->m_lineColor, expected[k].colour) << k;
        EXPECT_EQ(line->m_done, expected[k].done) << k;
        // Counted objectives take 36 pixels each, the text first and its gauge 18 pixels lower.
        // For k = 2 the text is at 177 and the gauge at 195.
        EXPECT_EQ(line->GetY(), 105 + 36 * k);
        EXPECT_EQ(ViewGauge(*view, k)->GetShow(), 1);
        EXPECT_EQ(ViewGauge(*view, k)->GetValue(), expected[k].value);
        EXPECT_EQ(ViewGauge(*view, k)->GetMaximum(), expected[k].maximum);
        EXPECT_EQ(ViewGauge(*view, k)->GetY(), 123 + 36 * k);
    }
    // The achievement has three objectives, so the fourth line must be hidden and not left with an
    // old text.
    EXPECT_EQ(ViewObjective(*view, 3)->GetShow(), 0);
    // The finished line is struck through in its colour.
    UIAchTV* done = ViewObjective(*view, 0);
    Draw(*done);
    const RECT bounds = DrawnBounds(*done);
    EXPECT_GT(bounds.right, bounds.left);
    // The line colour has red in its low byte, while the surface has blue there, so 0xC9977D is
    // drawn as 0x7D97C9 with full alpha. The point (2, 10) lies on the strike line.
    EXPECT_EQ(PixelAt(*done, 2, 10), 0xFF7D97C9u) << "0xC9977D, the text's colour word";
    Draw(*ViewObjective(*view, 1));
    EXPECT_NE(PixelAt(*ViewObjective(*view, 1), 2, 10), 0xFF4189E6u) << "an unfinished line is not struck";
}

// The line without a link is clicked first, while the view still shows 301. The linked line then
// changes tab and selection together, to achievement 101 under main tab 1, sub tab 0.
TEST_F(AchListTest, ALinkedObjectiveLineJumpsAndAnUnlinkedOneDoesNot) {
    UIAchievementWnd* window = OpenAt(3, 0);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_SELCHANGED, 301, 0, 0, 0);
    UIAchViewWnd* view = window->GetView();
    ViewObjective(*view, 1)->OnLBtnDown(5, 5);
    EXPECT_EQ(window->GetSelectedMain(), 3) << "an objective linked to -1";
    EXPECT_EQ(view->GetShownId(), 301);
    ViewObjective(*view, 0)->OnLBtnDown(5, 5);
    EXPECT_EQ(window->GetSelectedMain(), 1);
    EXPECT_EQ(window->GetSelectedSub(), 0);
    EXPECT_EQ(view->GetShownId(), 101);
}

// The view has a fixed number of objective lines, so an achievement with more must fill those and
// drop the rest. The ten counters of 1 mark the shown steps as done.
TEST_F(AchListTest, ElevenObjectivesShowTheFirstTen) {
    std::vector<int> counters(10, 1);
    Store(301, 0, 0, 0, counters);
    UIAchievementWnd* window = OpenAt(3, 0);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_SELCHANGED, 301, 0, 0, 0);
    UIAchViewWnd* view = window->GetView();
    for (int k = 0; k < UIAchViewWnd::kObjectiveRows; ++k) {
        EXPECT_EQ(ViewObjective(*view, k)->GetShow(), 1) << k;
        ASSERT_EQ(ViewObjective(*view, k)->GetRows().size(), 1u);
        EXPECT_EQ(ViewObjective(*view, k)->GetRows()[0], "Step " + std::to_string(k + 1));
        // Without gauges the lines stand 19 pixels apart, not 36, starting at 97; the tenth is at
        // 97 + 19 * 9 = 268.
        EXPECT_EQ(ViewObjective(*view, k)->GetY(), 97 + 19 * k);
        EXPECT_EQ(ViewObjective(*view, k)->m_done, 1);
    }
}

// The slots are placed by the widths of their pictures, so both bitmaps are written with known and
// different widths before the view is drawn.
TEST_F(AchListTest, TwoRewardSlotsStandCentredSeventyApart) {
    WriteBitmap(AchBitmapName("reward_title.bmp"), 40, 30, std::vector<DWORD>(40 * 30, 0xFF806040));
    WriteBitmap(AchBitmapName("reward_item.bmp"), 50, 30, std::vector<DWORD>(50 * 30, 0xFF406080));
    UseScript("function GetTitleString(id) return 'Champion' end\n");
    UIAchievementWnd* window = OpenAt(3, 0);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_SELCHANGED, 302, 0, 0, 0);
    UIAchViewWnd* view = window->GetView();
    Draw(*view);
    UIToolTipBitmapWnd* title = ViewSlot(*view, UIAchViewWnd::kTitleSlot);
    UIToolTipBitmapWnd* item = ViewSlot(*view, UIAchViewWnd::kItemSlot);
    EXPECT_EQ(ViewSlot(*view, UIAchViewWnd::kBuffSlot)->GetShow(), 0);
    ASSERT_EQ(title->GetShow(), 1);
    ASSERT_EQ(item->GetShow(), 1);
    EXPECT_EQ(title->GetBalloonText(), "Champion");
    EXPECT_EQ(item->GetItemId(), 501);
    // With widths of 40 and 50 this is (328 - 16 - 90 + 8) / 2 = 115, which puts the title at x
    // 115 and the item at 185. The hidden buff slot takes no room.
    const int x = (328 - 8 * 2 - (40 + 50) + 8) / 2;
    EXPECT_EQ(title->GetX(), x);
    EXPECT_EQ(item->GetX(), x + 70);
    EXPECT_EQ(title->GetY(), 304);
    EXPECT_EQ(item->GetY(), 304);
}

// The script is replaced while the window is open. A refresh that gets nil from it must keep the
// balloon text it had, not empty it.
TEST_F(AchListTest, ABuffSlotKeepsItsTextWhenTheScriptGivesNone) {
    // The function returns a text for state 12 alone, so the balloon can be filled only if the
    // view asks for that state.
    UseScript("function GetStateIconDescript(id, line) if id == 12 then return 'Haste %d' end end\n");
    UIAchievementWnd* window = OpenAt(1, 0);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_SELCHANGED, 103, 0, 0, 0);
    UIToolTipBitmapWnd* buff = ViewSlot(*window->GetView(), UIAchViewWnd::kBuffSlot);
    EXPECT_EQ(buff->GetShow(), 1);
    EXPECT_EQ(buff->GetBalloonText(), "Haste %d") << "shown as it is, never formatted";
    UseScript("function GetStateIconDescript(id, line) return nil end\n");
    window->GetView()->Refresh();
    EXPECT_EQ(buff->GetBalloonText(), "Haste %d");
}

// Connects the client to a scripted server so a test can compare the bytes that really went out.
// The network must be up before the server and the connection are made, and is shut down after
// both are gone.
class RewardRequestTest : public AchListTest {
protected:
    void SetUp() override {
        AchListTest::SetUp();
        // Drops a packet id key that an earlier test may have left, so it cannot change the ids
        // compared here.
        CPacketIdKey::Destroy();
        ASSERT_TRUE(InitNetwork());
        m_server = std::make_unique<testsupport::ScriptedServer>();
        ASSERT_TRUE(testsupport::ConnectToScriptedServer(*m_server));
    }
    // Also runs when an ASSERT in SetUp failed, when m_server may still be null; resetting an
    // empty pointer does nothing.
    void TearDown() override {
        DestroyConnection();
        m_server.reset();
        ShutdownNetwork();
        AchListTest::TearDown();
    }
    // Pushes out what the client has queued and returns what the server received. Reading also
    // takes the bytes away, so a call whose result is ignored clears what was sent before.
    std::string Sent() {
        GetConnection().FlushSend();
        return m_server->ReceiveAvailable(50);
    }
    std::unique_ptr<testsupport::ScriptedServer> m_server;
};

TEST_F(RewardRequestTest, TheReceiveButtonAsksForTheShownAchievementsReward) {
    Store(101, 1, 100, 0);
    UIAchievementWnd* window = OpenAt(1, 0);
    ASSERT_NE(window, nullptr);
    window->SendMsg(nullptr, UIM_SELCHANGED, 101, 0, 0, 0);
    // Discards anything sent while the window was opening, so that the comparison below sees the
    // reward request alone.
    Sent();
    UIAchReceiveButton* receive = window->GetView()->GetReceiveButton();
    ASSERT_EQ(receive->GetShow(), 1);
    window->GetView()->SendMsg(receive, UIM_COMMAND, CMD_ACH_RECEIVE, 0, 0, 0);
    // The packet id 0x0A25 comes low byte first, then achievement 101 (0x65) as four bytes. The
    // length 6 is given because the text holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(Sent(), std::string("\x25\x0A\x65\x00\x00\x00", 6));
}

} // namespace
