// The guild position page: the master's edits kept per position until OK, taxes clamped
// with a chat line, names no longer than the packet carries, and the focus that every
// redraw of the page takes from its edits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guild_window_fixture.h"
#include "modes/game/game_mode_social_ids.h"
#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_guild_position_manage_wnd.h"

namespace {

using guildtest::GuildWindowTest;
using Page = UIGuildPositionManageWnd;

// The master's controls as the page adds them: three columns of check boxes, each of every
// row, then per row the name and the tax edits; null where the page made none.
template <class T> T* NthWithId(const Page& page, int id, int n) {
    const std::vector<T*> found = testsupport::ChildrenWithId<T>(page, id);
    // A row the page never made gives null instead of an out-of-range read, which lets a test
    // check that controls are absent. A negative n turns into a huge size_t and gives null as
    // well.
    return static_cast<std::size_t>(n) < found.size() ? found[static_cast<std::size_t>(n)] : nullptr;
}
UICheckBox* CheckBox(const Page& page, int column, int row) {
    // The boxes lie column by column, so column 1, row 2 is box kRows + 2 among those sharing the
    // id.
    return NthWithId<UICheckBox>(page, CMD_CHECKBOX, column * Page::kRows + row);
}
UIEditCtrl* NameEdit(const Page& page, int row) { return NthWithId<UIEditCtrl>(page, Page::CMD_NAME, row); }
UIEditCtrl* TaxEdit(const Page& page, int row) { return NthWithId<UIEditCtrl>(page, Page::CMD_TAX, row); }

class GuildPositionTest : public GuildWindowTest {
protected:
    // Position ids run from 0 without gaps and are pushed in that order, so a row number doubles
    // as the key into GetPending(). The store is filled before the page opens. The result is null
    // when the page could not be made, so callers assert on it before use.
    Page* OpenPositions(bool master, int count = 3) {
        FillGuild(master);
        for (int id = 0; id < count; ++id) {
            g_guildInfoStore.m_positions.push_back(Position(id, "Rank" + std::to_string(id), 5));
        }
        Page* page = Open<Page>(WID_GUILDPOSITIONMANAGEWND);
        if (page != nullptr) {
            Draw(*page);
        }
        return page;
    }
    // Stands in for typing and pressing Enter: the text has to be in the edit before the command
    // goes out, because the page takes the pending value from the edit when the command arrives.
    static void Type(Page& page, UIEditCtrl* edit, int command, const std::string& text) {
        edit->SetText(text.c_str());
        page.SendMsg(edit, UIM_COMMAND, command, 0, 0, 0);
    }
};

TEST_F(GuildPositionTest, TaxesOutsideZeroToFiftyAreClampedWithALine) {
    Page* page = OpenPositions(true);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetSelected(), 0) << "the first row is selected when the page opens";
    const struct {
        std::string typed;
        int kept;
        bool line;
    } cases[] = {{"51", 50, true}, {"-1", 0, true}, {"50", 50, false}, {"7", 7, false}, {"x", 0, false}};
    for (const auto& c : cases) {
        // Lines would otherwise pile up over the cases, and the second one, "-1", would find two.
        g_windowMgr.m_chatLines.clear();
        Type(*page, TaxEdit(*page, 1), Page::CMD_TAX, c.typed);
        // The key is asserted first because at() throws when the row has no pending entry.
        ASSERT_EQ(page->GetPending().count(1), 1u);
        EXPECT_EQ(page->GetPending().at(1).numberB, c.kept) << c.typed;
        ASSERT_EQ(g_windowMgr.m_chatLines.size(), c.line ? 1u : 0u) << c.typed;
        if (c.line) {
            EXPECT_EQ(g_windowMgr.m_chatLines[0].text, "Tax is 0 to 50");
            EXPECT_EQ(g_windowMgr.m_chatLines[0].colour, 0xFFu);
        }
    }
}

TEST_F(GuildPositionTest, AClampedTaxTypedIntoTheFocusedEditGivesOneLine) {
    Page* page = OpenPositions(true);
    ASSERT_NE(page, nullptr);
    UIEditCtrl* tax = TaxEdit(*page, 2);
    tax->SetText("77");
    g_windowMgr.SetFocus(tax);
    // Cleared after the focus is set, so that the count covers just the command and the focus loss
    // it brings about.
    g_windowMgr.m_chatLines.clear();
    // Enter reports the edit; the redraw that follows takes the focus, which reports it again.
    page->SendMsg(tax, UIM_COMMAND, Page::CMD_TAX, 0, 0, 0);
    // The first report turns 77 into 50 and writes one line. The second, on losing the focus, has
    // to find 50 already in the edit; were 77 still there, it would be clamped again and a second
    // line would appear.
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
    EXPECT_EQ(g_windowMgr.m_chatLines.size(), 1u);
    EXPECT_EQ(page->GetPending().at(2).numberB, 50);
    EXPECT_EQ(tax->GetText(), "50");
}

TEST_F(GuildPositionTest, ABoxCheckedAndUncheckedLeavesOneEntryAsItWasAndOkSendsIt) {
    Page* page = OpenPositions(true);
    ASSERT_NE(page, nullptr);
    // Column 1 is the one that edits right2.
    UICheckBox* expel = CheckBox(*page, 1, 2);
    ASSERT_NE(expel, nullptr);
    // A hidden button is parked at a negative x rather than removed, so its position tells whether
    // it is shown.
    EXPECT_LT(page->GetOkButton()->GetX(), 0);
    // The box reports its change to the page by itself, so no command is sent by hand as it is for
    // the edits.
    expel->SetCheck(1);
    ASSERT_EQ(page->GetPending().size(), 1u);
    EXPECT_EQ(page->GetPending().at(2).right2, 1);
    // Going back to the old value does not drop the entry: being touched is what makes it pending,
    // not differing from the store.
    expel->SetCheck(0);
    ASSERT_EQ(page->GetPending().size(), 1u);
    EXPECT_EQ(page->GetPending().at(2).right2, 0);
    EXPECT_EQ(page->GetPending().at(2).positionName, "Rank2") << "the whole entry is kept";
    EXPECT_EQ(page->GetOkButton()->GetX(), 400 - 61);
    page->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    EXPECT_EQ(page->GetPending().size(), 1u) << "an update keeps the pending edits";
    const auto requests = Requests([&] { page->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0); });
    EXPECT_EQ(Only(requests, gamemsg::MM_GUILD_POSITION_INFO).size(), 1u);
    // OK hands the edits over to the store's own pending map and empties the page's, which hides
    // the button again.
    ASSERT_EQ(g_guildInfoStore.m_pendingPositions.size(), 1u);
    EXPECT_EQ(g_guildInfoStore.m_pendingPositions.at(2).right2, 0);
    EXPECT_TRUE(page->GetPending().empty());
    EXPECT_LT(page->GetOkButton()->GetX(), 0);
}

TEST_F(GuildPositionTest, ANameHoldsWhatThePacketCarries) {
    Page* page = OpenPositions(true);
    ASSERT_NE(page, nullptr);
    UIEditCtrl* name = NameEdit(*page, 0);
    EXPECT_EQ(name->m_maxLength, Page::kNameBytes);
    // The limit on the edit and the name in the entry are checked separately: 30 letters go in and
    // 23 are kept.
    Type(*page, name, Page::CMD_NAME, std::string(30, 'n'));
    EXPECT_EQ(page->GetPending().at(0).positionName, std::string(23, 'n'));
}

TEST_F(GuildPositionTest, EveryRedrawTakesTheFocusFromTheEdits) {
    Page* page = OpenPositions(true);
    ASSERT_NE(page, nullptr);
    UIEditCtrl* tax = TaxEdit(*page, 0);
    tax->SetText("9");
    g_windowMgr.SetFocus(tax);
    ASSERT_EQ(g_windowMgr.GetFocus(), tax);
    // No command is sent here. The redraw takes the focus, the edit reports as it loses it, and
    // the 9 reaches the pending map that way, so text typed without Enter survives a redraw.
    page->Invalidate();
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
    ASSERT_EQ(page->GetPending().count(0), 1u) << "leaving the edit reported its text";
    EXPECT_EQ(page->GetPending().at(0).numberB, 9);
}

TEST_F(GuildPositionTest, OthersSeeTextsOnlyAndManyPositionsScroll) {
    Page* page = OpenPositions(false, 15);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(CheckBox(*page, 0, 0), nullptr);
    EXPECT_EQ(NameEdit(*page, 0), nullptr);
    // One wheel step of -120 moves the list down three rows.
    page->OnWheel(-120);
    EXPECT_EQ(page->GetFirstRow(), 3);
    // From row 3 a page up stops at 0 instead of going negative.
    page->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0);
    EXPECT_EQ(page->GetFirstRow(), 0);
    // The first row can be at most 15 - 11 = 4, which keeps the last page full.
    page->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0);
    EXPECT_EQ(page->GetFirstRow(), 4) << "15 rows, 11 shown";
}

} // namespace
