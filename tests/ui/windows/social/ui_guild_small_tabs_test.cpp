// The guild window's banished-member, notice and total-information pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild_window_fixture.h"
#include "modes/game/game_mode_social_ids.h"
#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_guild_banished_member_wnd.h"
#include "ui/windows/social/ui_guild_notice_wnd.h"
#include "ui/windows/social/ui_guild_total_info_wnd.h"

namespace {

using guildtest::GuildWindowTest;

// A banished page's row texts as it adds them: per row the name (78 wide) and then the
// reason (288 wide).
UIStaticText* BanishedText(const UIWindow& page, int row, int width) {
    // The two columns share a type and differ in width, so width picks the column and the order of
    // creation gives the row. Another text of the same width added ahead of them would shift the
    // rows. A row that does not exist throws from at().
    std::vector<UIStaticText*> column;
    for (UIStaticText* text : testsupport::ChildrenOfType<UIStaticText>(page)) {
        if (text->GetWidth() == width) {
            column.push_back(text);
        }
    }
    return column.at(static_cast<std::size_t>(row));
}

SGuildBanishInfo Banished(const std::string& name, const std::string& reason) {
    SGuildBanishInfo entry;
    entry.characterName = name;
    entry.reason = reason;
    return entry;
}

TEST_F(GuildWindowTest, TheBanishedPageListsNamesAndReasonsInTheOrderReceived) {
    FillGuild(false);
    auto* page = Open<UIGuildBanishedMemberWnd>(WID_GUILDBANISHEDMEMBERWND);
    ASSERT_NE(page, nullptr);
    Draw(*page);
    // Row texts exist from the start and wait at a negative x until an entry needs them.
    EXPECT_LT(BanishedText(*page, 0, 78)->GetX(), 0) << "an empty list draws the grid only";
    EXPECT_GT(CountDrawn(*page), 0);
    g_guildInfoStore.AddEntry(Banished("Eve", "spam"));
    g_guildInfoStore.AddEntry(Banished("Finn", "theft"));
    // Entries go straight into the store; this call passes the change on to the open page before
    // the next draw.
    g_windowMgr.UpdateGuildWindows();
    Draw(*page);
    EXPECT_STREQ(BanishedText(*page, 0, 78)->GetText(), "Eve");
    EXPECT_STREQ(BanishedText(*page, 1, 288)->GetText(), "theft");
    EXPECT_EQ(BanishedText(*page, 1, 78)->GetX(), 8);
    // Rows are 19 high, and the text sits 3 below the top of its row: row 1 starts at 65 + 19 = 84
    // and its text at 87.
    EXPECT_EQ(BanishedText(*page, 1, 78)->GetY(), 68 + 19);
    page->OnLBtnDown(100, 65 + 19);
    EXPECT_EQ(page->GetSelected(), 1);
    // This is row 2, where there is no entry, so the click drops the selection of row 1 instead of
    // keeping it.
    page->OnLBtnDown(100, 65 + 19 * 2);
    EXPECT_EQ(page->GetSelected(), -1);
}

TEST_F(GuildWindowTest, TheNoticeSendButtonNeedsTheMasterAndBothPartsEdited) {
    const struct {
        bool master;
        bool subject;
        bool body;
        bool shown;
    } cases[] = {
        {true, true, false, false}, {true, false, true, false}, {true, true, true, true}, {false, true, true, false}};
    for (const auto& c : cases) {
        FillGuild(c.master);
        auto* page = Open<UIGuildNoticeWnd>(WID_GUILDNOTICEWND);
        ASSERT_NE(page, nullptr);
        if (c.subject) {
            // The report alone marks the part as edited; the text is not changed here.
            page->SendMsg(page->GetSubjectEdit(), UIM_COMMAND, UIGuildNoticeWnd::CMD_SUBJECT, 0, 0, 0);
        }
        if (c.body) {
            page->SendMsg(testsupport::ChildrenWithId<UIEditCtrl>(*page, UIGuildNoticeWnd::CMD_BODY).at(3), UIM_COMMAND,
                          UIGuildNoticeWnd::CMD_BODY, 0, 0, 0);
        }
        // The update must keep both marks, since the button is looked at only after it.
        page->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
        EXPECT_EQ(page->GetSendButton()->GetX() > 0, c.shown) << c.master << c.subject << c.body;
        // The guild id closes the page, so the next case begins on a new one with nothing marked
        // as edited.
        g_windowMgr.DeleteWindow(WID_GUILDWND);
    }
}

TEST_F(GuildWindowTest, TheNoticeGoesOutWithItsLinesJoined) {
    FillGuild(true);
    // Set before the page opens, which fills its edits from the store.
    g_guildInfoStore.SetNotice("Raid", "Bring potions");
    auto* page = Open<UIGuildNoticeWnd>(WID_GUILDNOTICEWND);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSubjectEdit()->GetText(), "Raid");
    EXPECT_EQ(page->GetSubjectEdit()->m_maxLength, UIGuildNoticeWnd::kSubjectBytes);
    EXPECT_EQ(testsupport::ChildrenWithId<UIEditCtrl>(*page, UIGuildNoticeWnd::CMD_BODY).at(0)->GetText(),
              "Bring potions");
    EXPECT_EQ(testsupport::ChildrenWithId<UIEditCtrl>(*page, UIGuildNoticeWnd::CMD_BODY).at(1)->GetText(), "");
    testsupport::ChildrenWithId<UIEditCtrl>(*page, UIGuildNoticeWnd::CMD_BODY).at(2)->SetText("at eight");
    const std::string full(120, 'w');
    for (int line = 3; line < UIGuildNoticeWnd::kBodyLines; ++line) {
        testsupport::ChildrenWithId<UIEditCtrl>(*page, UIGuildNoticeWnd::CMD_BODY)
            .at(line)
            ->SetText(line == 5 ? "" : full.c_str());
    }
    // SetText does not count as an edit for the page, so a report for each part has to precede the
    // send.
    page->SendMsg(page->GetSubjectEdit(), UIM_COMMAND, UIGuildNoticeWnd::CMD_SUBJECT, 0, 0, 0);
    page->SendMsg(testsupport::ChildrenWithId<UIEditCtrl>(*page, UIGuildNoticeWnd::CMD_BODY).at(2), UIM_COMMAND,
                  UIGuildNoticeWnd::CMD_BODY, 0, 0, 0);
    const auto requests = Requests([&] { page->SendMsg(nullptr, UIM_COMMAND, UIGuildNoticeWnd::CMD_SEND, 0, 0, 0); });
    const auto notices = Only(requests, gamemsg::MM_GUILD_NOTICE);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].a, 77);
    const std::string lines =
        "Bring potions at eight " + (full + " ") + (full + " ") + (full + " ") + (full + " ") + (full + " ");
    EXPECT_EQ(notices[0].texts, (std::vector<std::string>{"Raid", lines})) << "empty lines add nothing";
    EXPECT_LT(page->GetSendButton()->GetX(), 0) << "the flags start again";
}

TEST_F(GuildWindowTest, TheTotalInformationPageShowsItsEmptyGrid) {
    FillGuild(true);
    auto* page = Open<UIGuildTotalInfoWnd>(WID_GUILDTOTALINFOWND);
    ASSERT_NE(page, nullptr);
    Draw(*page);
    EXPECT_GT(CountDrawn(*page), 0);
    EXPECT_EQ(page->GetTabIndex(), 6);
    // The grid has no entries behind it, so a click inside it selects nothing.
    page->OnLBtnDown(100, 70);
    EXPECT_EQ(page->GetSelected(), -1);
    // The page is gone from the manager once the command returns; no input pass is needed.
    page->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_GUILDTOTALINFOWND), nullptr);
}

} // namespace
