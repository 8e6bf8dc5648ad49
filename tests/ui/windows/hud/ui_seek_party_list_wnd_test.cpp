// The party booking search window: the filters it sends, the same search twice, the level
// texts, the "more" page, whispers to a leader, the new-recruitment alarm through the
// booking list, the rows with scrolling and hits, folding, and its picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mouse.h"
#include "party_booking_fixture.h"
#include "support/dispatch_harness.h"
#include "support/golden_image.h"
#include "support/packet_builder.h"
#include "support/recording_placeholder_wnd.h"
#include "support/window_picture.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_class_registry.h"
#include "ui/windows/hud/ui_seek_party_list_wnd.h"

namespace {

using bookingtest::Dword;
using bookingtest::Words;
using List = UISeekPartyListWnd;

class SeekPartyListTest : public bookingtest::BookingTest {
protected:
    List* Open() { return dynamic_cast<List*>(g_windowMgr.MakeWindow(WID_SEEKPARTYLISTWND)); }
    static void Select(List& list, UIComboBoxDefWnd* box, int row) {
        list.SendMsg(box, UIM_COMBO_SELCHANGE, row, 0, 0, 0);
    }
    // Runs the command in the game mode; the boxes shown come back.
    std::vector<std::string> Press(List& list, int command) {
        ClearBoxTexts();
        RunInMode([&] { list.SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0); }, MODE_GAME);
        return BoxTexts();
    }
    static std::string Search(int level, int map, int job, std::uint32_t start) {
        return Words({0x804, level, map, job}) + Dword(start) + Words({10});
    }
};

TEST_F(SeekPartyListTest, FiltersBecomeTheSearchRequest) {
    const struct {
        const char* what;
        int regionRow, mapRow, group, jobRow;
        int map, job;
    } cases[] = {
        {"group 0 and region row 0", 0, 0, 0, 0, 0, -1},
        {"group 3, job row 2", 0, 0, 3, 1, 0, 12},
        {"region North, its third map", 1, 2, 0, 0, 0x0102, -1},
        {"group 8, its first job", 2, 0, 8, 0, 0x0200, 56},
    };
    for (const auto& c : cases) {
        List* list = Open();
        ASSERT_NE(list, nullptr);
        list->GetLevelEdit()->SetText("30");
        Select(*list, list->GetRegionBox(), c.regionRow);
        Select(*list, list->GetMapBox(), c.mapRow);
        Select(*list, list->GetGroupBox(), c.group);
        Select(*list, list->GetJobBox(), c.jobRow);
        EXPECT_TRUE(Press(*list, List::kFind).empty()) << c.what;
        EXPECT_EQ(Sent(), Search(30, c.map, c.job, 0)) << c.what;
        EXPECT_EQ(g_gameState.m_partyBooking.m_filterMap, c.map) << c.what;
        EXPECT_EQ(g_gameState.m_partyBooking.m_filterJob, c.job) << c.what;
        g_windowMgr.DeleteWindow(WID_SEEKPARTYLISTWND);
    }
}

TEST_F(SeekPartyListTest, TheSameSearchTwiceGoesOnceAndTheStatusNamesIt) {
    List* list = Open();
    ASSERT_NE(list, nullptr);
    list->GetLevelEdit()->SetText("40");
    Select(*list, list->GetRegionBox(), 1);
    Select(*list, list->GetMapBox(), 1);
    Select(*list, list->GetGroupBox(), 2);
    Press(*list, List::kFind);
    Press(*list, List::kFind);
    EXPECT_EQ(Sent(), Search(40, 0x0101, 5, 0)) << "one request";
    EXPECT_EQ(list->GetStatusText(), "Found: Level: 40 Map: North Hill Job: Job5");
}

TEST_F(SeekPartyListTest, LevelTextsMustBeDigitsWithinTheLevels) {
    const struct {
        const char* text;
        std::vector<std::string> boxes;
        std::string sent;
    } cases[] = {
        {"12a", {"Digits only"}, ""},
        {"", {}, Search(0, 0, -1, 0)},
        {"176", {"Levels 1 to 175"}, ""},
        {"175", {}, Search(175, 0, -1, 0)},
    };
    for (const auto& c : cases) {
        List* list = Open();
        ASSERT_NE(list, nullptr);
        list->GetLevelEdit()->SetText(c.text);
        EXPECT_EQ(Press(*list, List::kFind), c.boxes) << c.text;
        EXPECT_EQ(Sent(), c.sent) << c.text;
        g_windowMgr.DeleteWindow(WID_SEEKPARTYLISTWND);
    }
}

TEST_F(SeekPartyListTest, MoreAsksFromTheLastIdOrShowsTheKeptRows) {
    List* list = Open();
    ASSERT_NE(list, nullptr);
    CPartyBookingList& board = g_gameState.m_partyBooking;
    const std::vector<SPartyBookingEntry> page = {Entry(76, "Ann", 20), Entry(77, "Bo", 20)};
    board.AddEntries(page, true);
    ASSERT_EQ(board.m_entries.size(), 3u) << "two rows and the more row";
    // The more row (the third) chosen: the next page is asked for and the row goes.
    list->SendMsg(nullptr, UIM_COMMAND, List::kFind, 0, 0, 0);
    Sent();
    board.AddEntries(page, true);
    list->OnLBtnDown(30, List::kListTop + 2 * List::kRowHeight + 5);
    ASSERT_EQ(list->GetSelected(), 2);
    Press(*list, List::kWhisper);
    EXPECT_EQ(Sent(), Search(0, 0, -1, 77));
    EXPECT_EQ(board.m_entries.size(), 2u) << "the more row left the list";
    // Without further pages the kept rows come in and nothing is sent.
    board.m_hasMore = 0;
    board.m_pendingEntries[90] = SPartyBookingInfo{" 01 : 02 ", "Cy", "10~25", "North Port", "Job1", "Cy", 0};
    Press(*list, List::kMore);
    EXPECT_EQ(Sent(), "");
    EXPECT_EQ(board.m_entries.count(90), 1u);
}

TEST_F(SeekPartyListTest, ADoubleClickWhispersToTheLeaderButNotToThePlayer) {
    g_gameState.StorePlayerName("Zed");
    const std::string self = g_gameState.GetPlayerName();
    ASSERT_EQ(self, "Zed");
    List* list = Open();
    ASSERT_NE(list, nullptr);
    const std::vector<SPartyBookingEntry> page = {Entry(1, "Ann", 20), Entry(2, self, 20)};
    g_gameState.m_partyBooking.AddEntries(page, false);
    list->OnLBtnDblClk(30, List::kListTop + 5);
    EXPECT_NE(g_windowMgr.GetWhisperWindow("Ann"), nullptr);
    const std::size_t whispers = g_windowMgr.GetWhisperWindowCount();
    list->OnLBtnDblClk(30, List::kListTop + List::kRowHeight + 5);
    EXPECT_EQ(list->GetSelected(), 1);
    EXPECT_EQ(g_windowMgr.GetWhisperWindowCount(), whispers) << "no whisper to the player";
}

TEST_F(SeekPartyListTest, NewRecruitmentsMatchTheLastSearchAndSoundTheAlarmWhenTicked) {
    RegisterWindowClass("UINewChatWnd", [](int) -> UIWindow* { return new UIRecordingPlaceholderWnd("chat", 0); });
    auto* chat = Placeholder(g_windowMgr.MakeWindow(WID_NEWCHATWND));
    ASSERT_NE(chat, nullptr);
    const struct {
        int level;
        bool alarm;
        bool shown;
    } cases[] = {{45, true, true}, {46, true, false}, {45, false, true}};
    for (const auto& c : cases) {
        g_gameState.m_partyBooking.Reset();
        List* list = Open();
        ASSERT_NE(list, nullptr);
        list->GetLevelEdit()->SetText("30");
        list->SendMsg(nullptr, UIM_COMMAND, List::kFind, 0, 0, 0);
        g_gameState.m_partyBooking.m_hasMore = 0;
        list->GetAlarmBox()->SetCheckQuiet(c.alarm ? 1 : 0);
        const int before = chat->CountMessages(UIM_ADDCHATLINE);
        g_gameState.m_partyBooking.OnNewEntry(Entry(300, "Dee", static_cast<std::int16_t>(c.level)));
        EXPECT_EQ(g_gameState.m_partyBooking.m_entries.count(300), c.shown ? 1u : 0u) << c.level;
        EXPECT_EQ(chat->CountMessages(UIM_ADDCHATLINE) - before, c.shown && c.alarm ? 1 : 0) << c.level;
        g_windowMgr.DeleteWindow(WID_SEEKPARTYLISTWND);
    }
    EXPECT_EQ(chat->TextsOf(UIM_ADDCHATLINE).back(), "A new party!");
}

TEST_F(SeekPartyListTest, SevenRowsScrollAndHitByRow) {
    List* list = Open();
    ASSERT_NE(list, nullptr);
    std::vector<SPartyBookingEntry> page;
    for (std::uint32_t i = 0; i < 7; ++i) {
        page.push_back(Entry(10 + i, "Lead" + std::to_string(i), 20));
    }
    g_gameState.m_partyBooking.AddEntries(page, false);
    list->UpdateScrollBar();
    EXPECT_TRUE(list->IsScrolling());
    EXPECT_EQ(list->GetScrollBar()->GetRange(), 2) << "two hidden rows";
    EXPECT_EQ(list->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 2) << "clamped to the end";
    EXPECT_EQ(list->GetFirstRow(), 2);
    const struct {
        int x, y, index;
    } hits[] = {
        {30, 125, 2},  {30, 285, 6},  {30, 160, 3} /* the gap under a box goes by (y - 120) / 40 */,
        {19, 130, -1}, {30, 119, -1}, {531, 130, -1},
    };
    for (const auto& h : hits) {
        EXPECT_EQ(list->HitTestEntry(h.x, h.y), h.index) << h.x << "," << h.y;
    }
    EXPECT_EQ(list->SendMsg(nullptr, UIM_VSCROLL, -5, 0, 0, 0), -2);
    EXPECT_EQ(list->GetFirstRow(), 0);
}

TEST_F(SeekPartyListTest, OnlyTheListsLastRowHasTheShorterFill) {
    List* list = Open();
    ASSERT_NE(list, nullptr);
    const std::vector<SPartyBookingEntry> page = {Entry(1, "Ann", 20), Entry(2, "Bo", 20), Entry(3, "Cy", 20)};
    g_gameState.m_partyBooking.AddEntries(page, false);
    list->InvalidateAll();
    list->UpdateSurface(1);
    // Row k's box spans y 124 + 40k to 163 + 40k; its fill starts a pixel lower (RGB words).
    EXPECT_EQ(PixelAt(*list, 300, 163), 0x00FFFFFFu) << "a row above the last: 39 high";
    EXPECT_EQ(PixelAt(*list, 300, 242), 0x00FFFFFFu);
    EXPECT_EQ(PixelAt(*list, 300, 243), 0x00CECECEu) << "the last row: 38 high";
}

// A search page from the server, an entry clicked through the manager: the selected entry's
// whole box is filled in its colour, under its texts.
TEST_F(SeekPartyListTest, TheClickedEntryIsFilledInTheSelectionColour) {
    List* list = Open();
    ASSERT_NE(list, nullptr);
    testsupport::PacketBuilder page(0x805, true);
    page.U8(0);
    for (std::uint32_t id : {1u, 2u, 3u}) {
        page.U32(id).Fixed("Lead" + std::to_string(id), 24).U32(0).I16(20).U8(0).U8(1);
        for (int i = 0; i < 6; ++i) {
            page.I16(i == 0 ? 1 : -1);
        }
    }
    {
        testsupport::DispatchHarness harness;
        harness.Arrive(page.Build());
        harness.Dispatch();
    }
    ASSERT_EQ(g_gameState.m_partyBooking.m_entries.size(), 3u);
    const int x = list->GetX() + 300;
    const int y = list->GetY() + List::kListTop + List::kRowHeight + 20;
    g_mouse.Reset();
    for (UINT message : {0u, static_cast<UINT>(WM_LBUTTONDOWN), static_cast<UINT>(WM_LBUTTONUP)}) {
        g_mouse.SetRawPosition(x, y);
        if (message != 0) {
            g_mouse.OnMessage(nullptr, message, 0, 0);
        }
        g_mouse.Update();
        g_windowMgr.ProcessInput();
    }
    g_mouse.Reset();
    ASSERT_EQ(list->GetSelected(), 1);
    g_windowMgr.RenderWindows();
    // Row k's box spans y 124 + 40k to 163 + 40k (RGB pixels of the GDI words).
    const DWORD selected = PixelAt(*list, 300, 124 + 40 + 30);
    EXPECT_EQ(selected, PixelAt(*list, 20, 124 + 40)) << "the fill is the box's own colour";
    EXPECT_EQ(selected & 0xFFFFFF, 0x739CEFu) << "the GDI word 0xEF9C73";
    EXPECT_EQ(PixelAt(*list, 300, 124 + 30) & 0xFFFFFF, 0xFFFFFFu) << "another entry stays white";
    int text = 0;
    for (int row = 124 + 40; row < 124 + 80; ++row) {
        for (int column = 76; column < 200; ++column) {
            text += (PixelAt(*list, column, row) & 0xFFFFFF) == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(text, 0) << "the leader's name stays on the fill";
}

TEST_F(SeekPartyListTest, ALongLeaderNameEndsInDotsAndFoldingKeepsTheTitle) {
    EXPECT_EQ(List::LeaderText("Ann"), "Ann");
    const std::string cut = List::LeaderText(std::string(40, 'W'));
    ASSERT_GE(cut.size(), 3u);
    EXPECT_EQ(cut.substr(cut.size() - 3), "...");
    List* list = Open();
    ASSERT_NE(list, nullptr);
    list->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_EQ(list->GetHeight(), 17);
    list->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_EQ(list->GetHeight(), 350);
}

TEST_F(SeekPartyListTest, ClosingKeepsTheAlarmSwitchInTheList) {
    List* list = Open();
    ASSERT_NE(list, nullptr);
    list->GetAlarmBox()->SetCheckQuiet(1);
    list->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_gameState.m_partyBooking.m_alarmOn, 1);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SEEKPARTYLISTWND), nullptr);
    List* again = Open();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetAlarmBox()->GetCheck(), 1);
}

TEST_F(SeekPartyListTest, SevenRowsMatchTheirPicture) {
    List* list = Open();
    ASSERT_NE(list, nullptr);
    std::vector<SPartyBookingEntry> page;
    for (std::uint32_t i = 0; i < 7; ++i) {
        page.push_back(Entry(10 + i, "Leader" + std::to_string(i), static_cast<std::int16_t>(10 + i), {1, 5}));
    }
    g_gameState.m_partyBooking.AddEntries(page, false);
    // The time column follows the local zone: a fixed one keeps the picture steady.
    for (auto& [id, row] : g_gameState.m_partyBooking.m_entries) {
        row.time = " 12 : 30 ";
    }
    list->OnLBtnDown(30, List::kListTop + List::kRowHeight + 5);
    list->InvalidateAll();
    list->UpdateSurface(1);
    EXPECT_TRUE(testsupport::MatchesGolden(testsupport::WindowPicture(*list),
                                           TESSARAN_FIXTURE_DIR "/ui/seek_party_list.png", {3, 60, false}));
}

} // namespace
