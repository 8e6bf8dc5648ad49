// The guild skill page: which skills it lists, rows hit where they are drawn, the level
// buttons following the guild's points, and the level text of service type 12.
#include <gtest/gtest.h>

#include "guild_window_fixture.h"
#include "locale/client_info.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_guild_skill_wnd.h"

namespace {

using guildtest::GuildWindowTest;
using Page = UIGuildSkillWnd;

// Fills the guild's skills and points before the page opens. The tests then read rows and buttons
// without drawing, so the page has to have its list and layout ready once it is made.
class GuildSkillTest : public GuildWindowTest {
protected:
    // Skills 10000 to 10009 of level 1, upgradable; 10003 of level 0 and not upgradable.
    Page* OpenSkills(bool master, int points) {
        FillGuild(master);
        for (int id = 10000; id < 10010; ++id) {
            SSkillRecord skill;
            skill.valid = 1;
            skill.skillId = id;
            skill.kind = 1;
            // Skill 10003 fails both conditions at once. It sits in the middle of the ids so that
            // leaving it out shifts the rows after it.
            skill.level = id == 10003 ? 0 : 1;
            skill.upgradable = id == 10003 ? 0 : 1;
            skill.name = "GD_" + std::to_string(id);
            g_gameState.SetGuildSkill(skill);
        }
        g_gameState.m_guildSkillPoints = points;
        return Open<Page>(WID_GUILDSKILLWND);
    }
};

TEST_F(GuildSkillTest, ASkillOfNoLevelThatCannotBeRaisedIsNotListed) {
    Page* page = OpenSkills(true, 1);
    ASSERT_NE(page, nullptr);
    // Ten skills are stored and nine are listed, so index 3 holds 10004. Seven of the nine fit on
    // the page.
    ASSERT_EQ(page->GetSkills().size(), 9u);
    EXPECT_EQ(page->GetSkillAt(3).skillId, 10004);
    EXPECT_EQ(page->GetVisibleRows(), 7);
    // An index past the list gives a record with valid at 0 instead of failing, so callers have to
    // look at that field.
    EXPECT_EQ(page->GetSkillAt(20).valid, 0);
}

TEST_F(GuildSkillTest, AClickSelectsTheRowDrawnUnderIt) {
    Page* page = OpenSkills(false, 0);
    ASSERT_NE(page, nullptr);
    const struct {
        int y;
        int selected;
    } cases[] = {{40, -1}, {41, 0}, {75, 1}, {235, 5}, {265, 6}, {274, 6}, {278, 6}, {279, -1}};
    for (const auto& c : cases) {
        page->OnRBtnDown(100, c.y);
        EXPECT_EQ(page->GetSelected(), c.selected) << c.y;
    }
    // At y 100 the click would fall on row 1, as (100 - 41) / 34 is 1, so it is the x alone that
    // rules it out.
    page->OnRBtnDown(39, 100);
    EXPECT_EQ(page->GetSelected(), -1) << "left of the icons";
}

TEST_F(GuildSkillTest, TheLevelButtonsFollowTheGuildsPoints) {
    Page* page = OpenSkills(true, 1);
    ASSERT_NE(page, nullptr);
    // The buttons share the rows' step of 34 and carry consecutive command ids, so the id tells
    // the page which row is meant.
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*page, Page::CMD_FIRST_LEVEL_UP + row)->GetX(), 78) << row;
        EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*page, Page::CMD_FIRST_LEVEL_UP + row)->GetY(),
                  45 + 34 * row)
            << row;
    }
    // Row 2 stands for skill 10002, because the unlisted 10003 would have come only after it.
    const auto raised = Requests([&] { page->SendMsg(nullptr, UIM_COMMAND, 228 + 2, 0, 0, 0); });
    ASSERT_EQ(Only(raised, MM_SKILL_UP).size(), 1u);
    EXPECT_EQ(Only(raised, MM_SKILL_UP)[0].a, 10002);
    g_gameState.m_guildSkillPoints = 0;
    // The page places its buttons again on this message, after the points have changed in the game
    // state.
    page->SendMsg(nullptr, UIM_REFRESHITEMS, 0, 0, 0, 0);
    for (int row = 0; row < 7; ++row) {
        EXPECT_LT(testsupport::ChildWithId<UIBitmapButton>(*page, Page::CMD_FIRST_LEVEL_UP + row)->GetX(), 0) << row;
    }
    // Hiding the button does not stop the command from arriving, so with no points left the page
    // itself has to hold back the request.
    const auto refused = Requests([&] { page->SendMsg(nullptr, UIM_COMMAND, 228, 0, 0, 0); });
    EXPECT_TRUE(Only(refused, MM_SKILL_UP).empty());
}

TEST_F(GuildSkillTest, UsingTakesTheSkillsStoredUseLevel) {
    Page* page = OpenSkills(false, 0);
    ASSERT_NE(page, nullptr);
    std::vector<guildtest::Request> requests = Requests([&] {
        page->OnRBtnDown(100, 41);
        // CMD_OK uses the selected skill, so the right click has to come first.
        page->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    });
    const auto picks = Only(requests, MM_SKILL_PICK);
    ASSERT_EQ(picks.size(), 1u);
    // The request carries a pointer to the record as a number. It is read while the page is still
    // open.
    EXPECT_EQ(reinterpret_cast<const SSkillRecord*>(picks[0].a)->skillId, 10000);
    // The level sent comes from the game state's table, looked up by skill id, and not from the
    // record's own level.
    EXPECT_EQ(picks[0].b, g_gameState.GetSkillTableValue(10000));
}

TEST_F(GuildSkillTest, ServiceTwelveWritesTheLevelItsWay) {
    EXPECT_EQ(Page::LevelText(3), "Lv : 3");
    // The service type is looked up when the text is built, so the same level 3 changes its prefix
    // from "Lv" to "Nv".
    g_clientInfo.ServiceType = 12;
    EXPECT_EQ(Page::LevelText(3), "Nv : 3");
}

} // namespace
