// The prohibition list: which records it shows and where, names that fill their whole
// field, and the command rows by account kind, one of them through the real count window.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "locale/client_info.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "state/prohibition_log_entry.h"
#include "ui/controls/ui_combo_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/windows/general/prompt_wnds.h"
#include "ui/windows/general/ui_combo_box_wnd.h"
#include "ui/windows/general/ui_prohibit_list_wnd.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using windowtest::LoginSideTest;

constexpr int kCharacter = 150042;
// SetUp makes this the player's account. A test gives it a kind by adding it to one of the two
// account lists.
constexpr std::int32_t kAccount = 2000123;
const char kServer[] = "Velmora";

// Builds a log entry as the list reads it. Date and time are packed with the low byte last: day 24
// of month 12 is (12 << 8) | 24 = 3096 below the year, and the time is 14:05:09. The server name
// goes into giverName, the field the list compares with the player's server.
SProhibitionLogEntry Record(int characterId, const char* server, int minutes, int day) {
    SProhibitionLogEntry record;
    record.actorId = characterId;
    record.minutes = minutes;
    record.date = (2026 << 16) | (12 << 8) | day;
    record.time = (14 << 16) | (5 << 8) | 9;
    // strncpy fills the rest of the field with zeros. It would add no terminator to a name as long
    // as the field, which is a case the test of full names builds with memset instead.
    std::strncpy(record.accountName, "keeper", sizeof(record.accountName));
    std::strncpy(record.targetName, "Brannoc", sizeof(record.targetName));
    std::strncpy(record.giverName, server, sizeof(record.giverName));
    return record;
}

// Checks the drawn list by its pixels, as the lines leave no text to ask for, and the commands by
// the windows and messages they lead to.
class ProhibitListWndTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{389, "Unmute for how long?"},
                      {390, "Mute for how long?"},
                      {714, "Prohibitions"},
                      {719, "Mute"},
                      {720, "Mute all"},
                      {721, "Unmute"}});
        // A record is shown only if its server field matches this name, so it must be the one that
        // the matching records carry.
        g_gameState.m_serverName = kServer;
        g_gameState.m_accountId = kAccount;
        // The account lists are global. Emptied here, they leave the player a plain account until
        // a test adds it to one, and TearDown empties them again for the tests that follow.
        g_clientInfo.AdminAids.clear();
        g_clientInfo.YellowAids.clear();
    }
    void TearDown() override {
        g_clientInfo.AdminAids.clear();
        g_clientInfo.YellowAids.clear();
        LoginSideTest::TearDown();
    }

    static UIProhibitListWnd* Open() {
        auto* list = dynamic_cast<UIProhibitListWnd*>(g_windowMgr.MakeWindow(WID_PROHIBITLISTWND));
        if (list != nullptr) {
            // The window lists the records of one character and has to be told which; without this
            // message no record of kCharacter would be expected to show.
            list->SendMsg(nullptr, UIProhibitListWnd::UIM_SET_CHARACTER, kCharacter, 0, 0, 0);
        }
        return list;
    }
    // The rows of the window's surface that differ from the same window without records.
    std::set<int> RowsDrawnByRecords(const std::vector<SProhibitionLogEntry>& records) {
        // Emptied before the window opens so that the first drawing is a clean background. The
        // same window is then drawn with the records, and the rows that differ are the ones the
        // records caused.
        g_gameState.m_prohibitionLog.clear();
        UIProhibitListWnd* list = Open();
        list->InvalidateAll();
        list->UpdateSurface(1);
        std::vector<DWORD> plain;
        for (int y = 0; y < list->GetHeight(); ++y) {
            for (int x = 0; x < list->GetWidth(); ++x) {
                plain.push_back(PixelAt(*list, x, y));
            }
        }
        g_gameState.m_prohibitionLog = records;
        // The window notices the new log in its regular processing. No InvalidateAll follows, so
        // OnProcess itself has to mark the surface for redrawing.
        list->OnProcess();
        // The shown count is the size of the whole log, records of other characters and servers
        // included, and not the number of lines drawn.
        EXPECT_EQ(list->GetShownCount(), static_cast<int>(records.size()));
        list->UpdateSurface(1);
        std::set<int> rows;
        for (int y = 0; y < list->GetHeight(); ++y) {
            for (int x = 0; x < list->GetWidth(); ++x) {
                // The first drawing was stored row by row, so pixel (x, y) is at y * width + x.
                if (PixelAt(*list, x, y) != plain[static_cast<std::size_t>(y * list->GetWidth() + x)]) {
                    rows.insert(y);
                }
            }
        }
        // Removed so that the next call opens a new window, starting again from an empty log.
        g_windowMgr.DeleteWindow(WID_PROHIBITLISTWND);
        g_windowMgr.ProcessInput();
        return rows;
    }
    static std::set<int> Bands(std::initializer_list<int> tops) {
        std::set<int> bands;
        for (int top : tops) {
            bands.insert(top);
        }
        return bands;
    }
    // The 18-pixel text bands (from y 25 on the name lines, 65 on the time lines) holding the rows.
    static std::set<int> BandTops(const std::set<int>& rows) {
        std::set<int> tops;
        for (int y : rows) {
            for (int top : {25, 41, 65, 83, 101, 119, 137}) {
                if (y >= top && y < top + 16) {
                    tops.insert(top);
                }
            }
            EXPECT_TRUE(y >= 25 && y < 153) << "drawn outside the text lines at y " << y;
        }
        return tops;
    }
};

TEST_F(ProhibitListWndTest, MatchingRecordsDrawTheirLinesAndOthersNothing) {
    struct Case {
        const char* what;
        std::vector<SProhibitionLogEntry> records;
        std::set<int> bands;
    };
    // The first match brings the name line (25), the server line (41) and a time line (65); each
    // further match adds only a time line. In the last case three of five records match, and their
    // time lines stand at 65, 83 and 101 with no gap for the records left out.
    const Case cases[] = {
        {"none", {}, {}},
        {"another character", {Record(kCharacter + 1, kServer, 10, 1)}, {}},
        {"another server", {Record(kCharacter, "Brannhold", 10, 1)}, {}},
        {"one", {Record(kCharacter, kServer, 10, 1)}, Bands({25, 41, 65})},
        {"three among others",
         {Record(kCharacter, kServer, 10, 1), Record(kCharacter, "Brannhold", 20, 2),
          Record(kCharacter, kServer, 30, 3), Record(kCharacter + 1, kServer, 40, 4),
          Record(kCharacter, kServer, 50, 5)},
         Bands({25, 41, 65, 83, 101})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BandTops(RowsDrawnByRecords(c.records)), c.bands) << c.what;
    }
}

TEST_F(ProhibitListWndTest, TheLinesReadNamesThatFillTheirWholeField) {
    SProhibitionLogEntry record = Record(kCharacter, kServer, 90, 24);
    // Fills the whole field and leaves no terminating zero, so the line functions must stop at the
    // field's size of 32 by themselves.
    std::memset(record.accountName, 'A', sizeof(record.accountName));
    std::memset(record.targetName, 'T', sizeof(record.targetName));
    std::memset(record.giverName, 'S', sizeof(record.giverName));
    EXPECT_EQ(UIProhibitListWnd::NameLine(record),
              "AccountName : " + std::string(32, 'A') + "        CharacterName : " + std::string(32, 'T'));
    EXPECT_EQ(UIProhibitListWnd::ServerLine(record), "ServerName : " + std::string(32, 'S'));
    // The units are code-page bytes: minutes, year, month, day, hour, minute, second.
    EXPECT_EQ(UIProhibitListWnd::TimeLine(record), "ProhibitTime : 90\xBA\xD0   LogTime : 2026\xB3\xE2 12\xBF\xF9 "
                                                   "24\xC0\xCF   14\xBD\xC3 5\xBA\xD0 9\xC3\xCA");
    // A full server field matches a server name of those 32 bytes.
    g_gameState.m_serverName = std::string(32, 'S');
    EXPECT_EQ(BandTops(RowsDrawnByRecords({record})), Bands({25, 41, 65}));
    // One byte longer than the field can hold. The 32 bytes read from the record are then a
    // different name, and the record draws nothing.
    g_gameState.m_serverName = std::string(33, 'S');
    EXPECT_TRUE(RowsDrawnByRecords({record}).empty()) << "the field is not read past its end";
}

TEST_F(ProhibitListWndTest, TheCommandRowsWorkForTheirAccountKindsOnly) {
    struct Case {
        const char* what;
        bool yellow, admin;
        int row;
        int modeMessage;     // 0: none
        std::intptr_t value; // of the mode message
        int counterResult;   // 0: no count window
        const char* prompt;
    };
    // Three rows do something. A yellow account mutes by row 0, which asks for the minutes. An
    // admin account has row 1, which sends 30000 at once without asking, and row 2, which asks and
    // answers with the same message as row 1. A plain account can open the list, but its rows have
    // no effect.
    const Case cases[] = {
        {"yellow, row 0", true, false, 0, 0, 0, MM_COUNT_RESULT2, "Mute for how long?"},
        {"yellow, row 1", true, false, 1, 0, 0, 0, nullptr},
        {"yellow, row 2", true, false, 2, 0, 0, 0, nullptr},
        {"admin, row 0", false, true, 0, 0, 0, 0, nullptr},
        {"admin, row 1", false, true, 1, MM_COUNT_RESULT1, 30000, 0, nullptr},
        {"admin, row 2", false, true, 2, 0, 0, MM_COUNT_RESULT1, "Unmute for how long?"},
        {"plain, row 0", false, false, 0, 0, 0, 0, nullptr},
        {"plain, row 1", false, false, 1, 0, 0, 0, nullptr},
        {"plain, row 2", false, false, 2, 0, 0, 0, nullptr},
        {"admin, no row", false, true, -1, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        // The kind of the account depends only on which list holds its id, so the entry of the
        // case before has to be taken out.
        g_clientInfo.YellowAids.clear();
        g_clientInfo.AdminAids.clear();
        if (c.yellow) {
            g_clientInfo.YellowAids.push_back(kAccount);
        }
        if (c.admin) {
            g_clientInfo.AdminAids.push_back(kAccount);
        }
        // The failing ASSERTs and the plain return inside the lambda leave only the lambda; the
        // checks on the collected messages below still run.
        const auto requests = RunInMode(
            [&] {
                UIProhibitListWnd* list = Open();
                ASSERT_NE(list, nullptr);
                // A second click opens the list anew rather than adding its rows again.
                list->SendMsg(nullptr, UIM_COMMAND, UIProhibitListWnd::CMD_COMMAND_LIST, 0, 0, 0);
                list->SendMsg(nullptr, UIM_COMMAND, UIProhibitListWnd::CMD_COMMAND_LIST, 0, 0, 0);
                auto* popup = dynamic_cast<UIComboBoxWnd*>(g_windowMgr.GetWindow(WID_COMBOBOXWND));
                ASSERT_NE(popup, nullptr) << "every account can open the list";
                EXPECT_EQ(popup->GetList()->GetRows(), (std::vector<std::string>{"Mute", "Mute all", "Unmute"}));
                EXPECT_EQ(popup->GetWidth(), 130);
                EXPECT_EQ(popup->GetHeight(), 48);
                EXPECT_EQ(popup->GetX(), list->GetX() + 160);
                EXPECT_EQ(popup->GetY(), list->GetY() + 44);
                // The player picks the row: the list reports it to the window by its id.
                popup->GetList()->SendMsg(nullptr, UIM_SETSELECTION, c.row, 0, 0, 0);
                // With no row chosen, the selection change is sent to the window directly with -1,
                // to show that it ignores a row that doesn't exist.
                if (c.row < 0) {
                    list->SendMsg(nullptr, UIM_COMBO_SELCHANGE, c.row, 0, 0, 0);
                } else {
                    popup->GetList()->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
                }
                UICntWnd* counter = nullptr;
                // The count window is looked for by its type among the open windows, so the check
                // also proves that none was opened for the rows that shouldn't have one.
                for (UIWindow* window : g_windowMgr.GetZList()) {
                    if (auto* found = dynamic_cast<UICntWnd*>(window)) {
                        counter = found;
                    }
                }
                EXPECT_EQ(counter != nullptr, c.counterResult != 0) << c.what;
                if (counter == nullptr) {
                    return;
                }
                EXPECT_EQ(counter->GetResultMessage(), c.counterResult);
                EXPECT_STREQ(counter->GetLabel()->GetText(), c.prompt);
                // At (200, 200), or snapped onto an edge within 10 pixels of it.
                EXPECT_NEAR(counter->GetX(), 200, 10);
                EXPECT_NEAR(counter->GetY(), 200, 10);
                // The number typed here has to come back as the first value of the message that
                // the count window sends on Enter.
                counter->GetEdit()->SetText("45");
                counter->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            },
            MODE_GAME);
        // Clears the list, the popup and any count window, so the next case can't find a count
        // window left from this one.
        g_windowMgr.Reset();
        std::vector<int> expected;
        if (c.modeMessage != 0) {
            expected.push_back(c.modeMessage);
        }
        if (c.counterResult != 0) {
            expected.push_back(c.counterResult);
        }
        // An ASSERT, since the lines below index into the messages: a case that expects one must
        // have received it before its value is read.
        ASSERT_EQ(MessagesOf(requests), expected) << c.what;
        if (c.modeMessage != 0) {
            EXPECT_EQ(requests[0].a, c.value) << c.what;
        }
        if (c.counterResult != 0) {
            EXPECT_EQ(requests.back().a, 45) << c.what << ": the number typed into the count window";
        }
    }
}

} // namespace
