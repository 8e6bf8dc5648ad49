// The guild storage log: ten entries a page in three tabs, paging forward and back, the
// page text of empty lists, and the lists emptied when the window goes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild_window_fixture.h"
#include "packets/services/storage_window_state.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_guild_storage_log.h"

namespace {

using guildtest::GuildWindowTest;
using Log = UIGuild_Storage_Log;

// The window reads three global lists: tab 0 shows all entries, tab 1 those with action 1, and tab
// 2 the rest. The tests fill the lists directly, then send paging and tab messages and read the
// labels back.
class GuildStorageLogTest : public GuildWindowTest {
protected:
    // Entries item1 .. itemN; every third one of direction 1.
    static void FillLog(int count) {
        for (int i = 1; i <= count; ++i) {
            SGuildStorageLogEntry entry;
            entry.amount = static_cast<std::uint32_t>(i);
            // With 25 entries, 3, 6 and so on up to 24 have action 1, which makes 8; the other 17
            // take two pages.
            entry.action = static_cast<std::uint8_t>(i % 3 == 0 ? 1 : 0);
            entry.name = "member" + std::to_string(i);
            entry.timeText = "day" + std::to_string(i);
            entry.itemName = "item" + std::to_string(i);
            g_guildStorageLog.all.push_back(entry);
            (entry.action == 1 ? g_guildStorageLog.action1 : g_guildStorageLog.others).push_back(entry);
        }
    }
    static Log* OpenLog() { return dynamic_cast<Log*>(g_windowMgr.MakeWindow(WID_GUILDSTORAGELOG)); }
    // The item names of the page shown, after a draw.
    static std::vector<std::string> Shown(Log& log) {
        // The labels are read only after a draw, which puts the current page's entries into them.
        Draw(log);
        std::vector<std::string> names;
        for (int row = 0; row < Log::kRows; ++row) {
            // Column 0 holds the item name. Rows past the last entry have empty labels and are
            // left out, so a short page gives a short list.
            const std::string name = guildtest::LogLabel(log, 0, row)->GetText();
            if (!name.empty()) {
                names.push_back(name);
            }
        }
        return names;
    }
    static std::vector<std::string> Items(int first, int last) {
        std::vector<std::string> names;
        for (int i = first; i <= last; ++i) {
            names.push_back("item" + std::to_string(i));
        }
        return names;
    }
};

TEST_F(GuildStorageLogTest, TwentyFiveEntriesPageForwardAndBack) {
    FillLog(25);
    Log* log = OpenLog();
    ASSERT_NE(log, nullptr);
    // 25 entries make pages of 10, 10 and 5.
    EXPECT_EQ(Shown(*log), Items(1, 10));
    EXPECT_EQ(log->PageText(), "01 / 03");
    EXPECT_EQ(log->GetRowDirections().size(), 10u);
    log->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    EXPECT_EQ(Shown(*log), Items(11, 20));
    log->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    EXPECT_EQ(Shown(*log), Items(21, 25));
    EXPECT_EQ(log->PageText(), "03 / 03");
    // The last page is already shown, so the page number has to stay at 3.
    log->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    EXPECT_EQ(log->GetCurrentPage(), 3) << "no page past the last";
    log->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_BACK, 0, 0, 0);
    // The last page filled just five rows; going back has to fill all ten again.
    EXPECT_EQ(Shown(*log), Items(11, 20));
    log->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_BACK, 0, 0, 0);
    EXPECT_EQ(Shown(*log), Items(1, 10)) << "back from a full page";
    // Page 1 is the lowest, so another step back leaves it there.
    log->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_BACK, 0, 0, 0);
    EXPECT_EQ(log->GetCurrentPage(), 1);
    // GetText gives a C string, and the std::string makes this compare characters instead of
    // addresses.
    EXPECT_EQ(guildtest::LogLabel(*log, 1, 0)->GetText(), std::string("1"));
    EXPECT_EQ(guildtest::LogLabel(*log, 2, 0)->GetText(), std::string("member1"));
    EXPECT_EQ(guildtest::LogLabel(*log, 3, 0)->GetText(), std::string("day1"));
}

TEST_F(GuildStorageLogTest, ATabStartsAtItsFirstPage) {
    FillLog(25);
    Log* log = OpenLog();
    ASSERT_NE(log, nullptr);
    Shown(*log);
    log->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    Shown(*log);
    // Sent while page 2 is shown, so that a page number carried over to the new tab would be
    // noticed.
    log->SendMsg(nullptr, UIM_TAB_CHANGED, 1, 0, 0, 0);
    EXPECT_EQ(log->GetCurrentPage(), 1);
    EXPECT_EQ(Shown(*log),
              (std::vector<std::string>{"item3", "item6", "item9", "item12", "item15", "item18", "item21", "item24"}));
    // The directions follow the entries shown: eight rows, each of direction 1, with nothing for
    // the two unused rows.
    EXPECT_EQ(log->GetRowDirections(), std::vector<int>(8, 1));
    EXPECT_EQ(log->PageText(), "01 / 01");
    log->SendMsg(nullptr, UIM_TAB_CHANGED, 2, 0, 0, 0);
    EXPECT_EQ(Shown(*log).front(), "item1");
    EXPECT_EQ(log->PageText(), "01 / 02");
}

TEST_F(GuildStorageLogTest, EmptyListsShowTheirPageCountsAndClosingEmptiesTheLists) {
    Log* log = OpenLog();
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(Shown(*log).empty());
    // For the empty list of tab 0 the count is 00, while the other two tabs show at least one
    // page.
    EXPECT_EQ(log->PageText(), "01 / 00");
    for (int tab : {1, 2}) {
        log->SendMsg(nullptr, UIM_TAB_CHANGED, tab, 0, 0, 0);
        EXPECT_EQ(log->PageText(), "01 / 01") << tab;
    }
    g_windowMgr.DeleteWindow(WID_GUILDSTORAGELOG);
    // Filled only after the first window is gone, because closing it empties the lists and would
    // take these entries along.
    FillLog(4);
    log = OpenLog();
    ASSERT_NE(log, nullptr);
    EXPECT_EQ(Shown(*log).size(), 4u);
    log->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    // OK takes the window out of the manager's lookup at once, but the lists last until the input
    // pass destroys it. Code that runs in between can still read them.
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDSTORAGELOG), nullptr);
    EXPECT_EQ(g_guildStorageLog.all.size(), 4u) << "the window goes at the next input pass";
    g_windowMgr.ProcessInput();
    EXPECT_TRUE(g_guildStorageLog.all.empty());
    EXPECT_TRUE(g_guildStorageLog.action1.empty());
    EXPECT_TRUE(g_guildStorageLog.others.empty());
}

} // namespace
