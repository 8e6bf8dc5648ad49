// The companions' skill lists under a test clock: the changed flag a new skill raises for
// one second and the skill-up it holds back, skill points, the use-level arrows, unlearned
// skills, the snapped sizes, the saved rectangle, the context menu and the homunculus
// window's skill button that opens the list.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "support/child_windows.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/item_windows_fixture.h"
#include "ui/windows/items/ui_skill_list_wnd.h"

namespace {

using itemtest::Request;

// Arguments run id, level, upgradable, so Skill(8003, 2, 1) is at level 2 and can still be raised,
// and Skill(8001, 0, 1) is not learned yet.
SSkillRecord Skill(int id, int level, int upgradable, int kind = 1, int cost = 10) {
    SSkillRecord record;
    record.valid = 1;
    record.skillId = id;
    record.kind = kind;
    record.level = level;
    record.cost = cost;
    record.upgradable = upgradable;
    record.name = "skill" + std::to_string(id);
    return record;
}

// The window's button that sends this command.
UIBitmapButton* Button(const UISkillListWnd& window, int command) {
    return testsupport::ChildWithId<UIBitmapButton>(window, command);
}

// The list windows' shared state is reset around each test, because the changed mark, and the
// skill count it is judged by, belong to both companion windows at once and would otherwise reach
// the next test.
class SkillListTest : public itemtest::ItemWindowTest {
protected:
    void SetUp() override {
        ItemWindowTest::SetUp();
        UISkillListWnd::ResetSharedState();
        LoadMessages({{322, "Describe"}});
        // Only 8002 counts as a skill with a use level, so the arrow test lists that one. The SP
        // amount is three times the level, 9 at level 3.
        UseScript("function IsLevelUseSkill(id) return id == 8002 end\n"
                  "function GetLevelUseSpAmount(id, level) return level * 3 end");
    }
    void TearDown() override {
        UISkillListWnd::ResetSharedState();
        ItemWindowTest::TearDown();
    }
    static UISkillListWnd* Open(int id = WID_SKILLLISTWND) {
        return dynamic_cast<UISkillListWnd*>(g_windowMgr.MakeWindow(id));
    }
    // Writing to g_gameState does not reach an open window by itself; the tests change the skills
    // or the points there and then send this, so that the list is read again.
    static void Refresh(UISkillListWnd& window) {
        window.SendMsg(nullptr, UISkillListWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    static std::vector<Request> SkillUps(const std::vector<Request>& requests) {
        std::vector<Request> ups;
        for (const Request& r : requests) {
            if (r.message == MM_SKILL_UP) {
                ups.push_back(r);
            }
        }
        return ups;
    }
};

// Six raise commands are sent and three must get through. While the mark is on, only the skill
// raised last may be raised again: 8003 passes and 8001 waits. Once the mark has ended 8001 goes
// and takes that place, so at the next mark it is 8003 that waits.
TEST_F(SkillListTest, ANewSkillMarksTheListForOneSecondAndHoldsOtherSkillUpsBack) {
    g_gameState.m_homunSkills = {Skill(8001, 1, 1), Skill(8003, 2, 1)};
    // Points are left throughout, so a raise that does not go out was held back by the mark and
    // not by a want of points.
    g_gameState.m_homunSkillWndValue = 3;
    const std::vector<Request> ups = SkillUps(InGameMode([&](CGameMode&) {
        UISkillListWnd* window = Open();
        ASSERT_NE(window, nullptr);
        // The first listing is no change: the raise goes and 8003 is the skill raised last.
        window->SendMsg(nullptr, UIM_COMMAND, UISkillListWnd::CMD_SKILL_UP + 1, 0, 0, 0);
        g_gameState.m_homunSkills.push_back(Skill(8005, 0, 1));
        Refresh(*window);
        window->SendMsg(nullptr, UIM_COMMAND, UISkillListWnd::CMD_SKILL_UP, 0, 0, 0); // held back
        window->SendMsg(nullptr, UIM_COMMAND, UISkillListWnd::CMD_SKILL_UP + 1, 0, 0, 0);
        Advance(1000);
        // The hover is the step at which the window looks at the clock. At exactly 1000 the mark
        // still holds; it takes 1001 to end it.
        window->OnMouseHover(100, 40);
        window->SendMsg(nullptr, UIM_COMMAND, UISkillListWnd::CMD_SKILL_UP, 0, 0, 0); // still within the second
        Advance(1);
        // Cleared first, so that the invalidation checked below can come only from this hover.
        window->ClearInvalidated();
        window->OnMouseHover(100, 40);
        EXPECT_TRUE(window->IsInvalidated()) << "the mark ends";
        window->SendMsg(nullptr, UIM_COMMAND, UISkillListWnd::CMD_SKILL_UP, 0, 0, 0);
        // The other window shares the mark: a count of 1 after 3 is a change for both.
        g_gameState.m_mercSkills = {Skill(8201, 1, 0)};
        UISkillListWnd* merc = Open(WID_SKILLLISTWND2);
        ASSERT_NE(merc, nullptr);
        EXPECT_EQ(merc->GetMode(), 1);
        window->SendMsg(nullptr, UIM_COMMAND, UISkillListWnd::CMD_SKILL_UP + 1, 0, 0, 0); // held back
    }));
    EXPECT_EQ(ups, (std::vector<Request>{{MM_SKILL_UP, 8003, 0}, {MM_SKILL_UP, 8003, 0}, {MM_SKILL_UP, 8001, 0}}));
}

// A skill-up button needs both a point to spend and a skill in its row. Without points the rows
// are parked; with points but only two skills the third row still is.
TEST_F(SkillListTest, WithoutSkillPointsNoSkillUpButtonShowsAndTheCommandsDoNothing) {
    g_gameState.m_homunSkills = {Skill(8001, 1, 1), Skill(8003, 2, 1)};
    g_gameState.m_homunSkillWndValue = 0;
    const std::vector<Request> ups = SkillUps(InGameMode([&](CGameMode&) {
        UISkillListWnd* window = Open();
        ASSERT_NE(window, nullptr);
        for (int row = 0; row < UISkillListWnd::kRows; ++row) {
            EXPECT_EQ(Button(*window, UISkillListWnd::CMD_SKILL_UP + row)->GetX(), -200) << row;
        }
        window->SendMsg(nullptr, UIM_COMMAND, UISkillListWnd::CMD_SKILL_UP, 0, 0, 0);
        g_gameState.m_homunSkillWndValue = 2;
        Refresh(*window);
        EXPECT_EQ(Button(*window, UISkillListWnd::CMD_SKILL_UP + 0)->GetX(), 78);
        EXPECT_EQ(Button(*window, UISkillListWnd::CMD_SKILL_UP + 0)->GetY(), 21);
        EXPECT_EQ(Button(*window, UISkillListWnd::CMD_SKILL_UP + 2)->GetX(), -200) << "no third skill";
    }));
    EXPECT_TRUE(ups.empty());
}

// The use level is kept between 1 and the skill's level, 3 here. A start outside that range is
// pulled in as well: -4 and up would be -3, and becomes 1; 0 and down also gives 1.
TEST_F(SkillListTest, UseLevelArrowsStopAtOneAndAtTheSkillsLevel) {
    g_gameState.m_homunSkills = {Skill(8002, 3, 0)};
    UISkillListWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetUseLevel(8002), 3) << "a missing use level becomes the level";
    EXPECT_EQ(Button(*window, UISkillListWnd::CMD_LEVEL_DOWN + 0)->GetX(), 112);
    EXPECT_EQ(Button(*window, UISkillListWnd::CMD_LEVEL_UP + 0)->GetX(), 192);
    const struct {
        int start, command, after;
    } cases[] = {
        {3, UISkillListWnd::CMD_LEVEL_UP, 3},   {2, UISkillListWnd::CMD_LEVEL_UP, 3},
        {1, UISkillListWnd::CMD_LEVEL_DOWN, 1}, {2, UISkillListWnd::CMD_LEVEL_DOWN, 1},
        {-4, UISkillListWnd::CMD_LEVEL_UP, 1},  {0, UISkillListWnd::CMD_LEVEL_DOWN, 1},
    };
    for (const auto& c : cases) {
        g_gameState.SetHomunSkillUseLevel(8002, c.start);
        window->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
        EXPECT_EQ(window->GetUseLevel(8002), c.after) << c.start << " " << c.command;
    }
}

// Two of the three skills are listed: 8001, unlearned but upgradable, in row 0, and 8003 in row 1.
// The 8004 between them is dropped, so a row counts in the filtered list and not in g_gameState.
TEST_F(SkillListTest, AnUnlearnedUpgradableSkillIsListedButNeitherUsedNorDragged) {
    g_gameState.m_homunSkills = {Skill(8001, 0, 1), Skill(8004, 0, 0), Skill(8003, 2, 0)};
    const std::vector<Request> requests = InGameMode([&](CGameMode& mode) {
        UISkillListWnd* window = Open();
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(window->GetSkillList().size(), 2u) << "an unlearned skill that cannot be raised is left out";
        EXPECT_EQ(window->GetSkillList()[0].skillId, 8001);
        window->OnLBtnDown(50, 20);
        EXPECT_EQ(window->GetSelected(), 0);
        EXPECT_EQ(mode.m_drag.source, 0) << "no drag";
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
        window->OnLBtnDblClk(120, 20);
        // The learned one is dragged from its icon and used.
        window->OnLBtnDown(50, 20 + 32);
        EXPECT_EQ(mode.m_drag.source, 8);
        EXPECT_EQ(mode.m_drag.id, 8003);
        window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    });
    int uses = 0;
    for (const Request& r : requests) {
        if (r.message == MM_SKILL_PICK) {
            ++uses;
        }
    }
    EXPECT_EQ(uses, 1) << "only the learned skill is used";
}

// The height is 56 plus 32 for each row: 120 for two rows, 184 for four, 280 for seven. Asking for
// 100 gives two rows, 500 stops at seven, and 200 falls back to 184.
TEST_F(SkillListTest, ResizesSnapToThirtyTwoPixelRowsAndParkHiddenRowButtons) {
    std::list<SSkillRecord> skills;
    for (int i = 0; i < 9; ++i) {
        skills.push_back(Skill(8010 + i, 1, 1));
    }
    g_gameState.m_homunSkills = skills;
    g_gameState.m_homunSkillWndValue = 1;
    UISkillListWnd* window = Open();
    ASSERT_NE(window, nullptr);
    const struct {
        int w, h, width, height, rows;
    } cases[] = {
        {300, 100, 280, 120, 2},
        {300, 500, 280, 280, 7},
        {200, 200, 248, 184, 4},
    };
    // The order matters: going from two rows to seven must bring parked buttons back to x 78, and
    // going on to four must park some of them again.
    for (const auto& c : cases) {
        window->SendMsg(nullptr, UIM_RESIZE_DRAG, UISkillListWnd::kResizeMode, c.w, c.h, 0);
        EXPECT_EQ(window->GetWidth(), c.width) << c.w << " x " << c.h;
        EXPECT_EQ(window->GetHeight(), c.height) << c.w << " x " << c.h;
        EXPECT_EQ(window->GetRowCount(), c.rows);
        for (int row = 0; row < UISkillListWnd::kRows; ++row) {
            EXPECT_EQ(Button(*window, UISkillListWnd::CMD_SKILL_UP + row)->GetX(), row < c.rows ? 78 : -200) << row;
        }
    }
}

TEST_F(SkillListTest, ASavedRectangleNarrowerThanTheWindowIsReplaced) {
    // The manager's own entry: the window writes its place back when it goes.
    UIWindowRect& rect = g_windowMgr.GetRectInfo()[RECT_SKILLLIST];
    rect = UIWindowRect{};
    rect.x = 10;
    rect.y = 10;
    rect.w = 270;
    rect.h = 200;
    UISkillListWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The message carries the address of the entry as an integer. The window reads its place from
    // it and writes a replacement into it, so the entry has to outlive the window.
    window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&rect), 0, 0, 0);
    EXPECT_EQ(rect.x, 360);
    EXPECT_EQ(rect.y, 200);
    EXPECT_EQ(rect.w, 280);
    EXPECT_EQ(rect.h, 240);
    EXPECT_EQ(window->GetX(), 360);
    // Height 240 is cut to whole rows, 56 + 5 * 32 = 216, in the window but not in the entry. In
    // the same way 160 gives 152 below, with three rows.
    EXPECT_EQ(window->GetHeight(), 216);
    rect = UIWindowRect{};
    rect.x = 20;
    rect.y = 30;
    rect.w = 280;
    rect.h = 160;
    window->SendMsg(nullptr, UIM_BINDRECTINFO, reinterpret_cast<std::intptr_t>(&rect), 0, 0, 0);
    EXPECT_EQ(window->GetX(), 20) << "a valid one is kept";
    EXPECT_EQ(window->GetHeight(), 152);
}

// The press selects the row and the release opens the menu. With two skills, y 20 + 64 is a third,
// empty row, so the selection is -1 and no menu comes.
TEST_F(SkillListTest, TheContextMenuOpensTheSkillDescription) {
    g_gameState.m_homunSkills = {Skill(8001, 1, 0), Skill(8003, 2, 0)};
    UISkillListWnd* window = Open();
    ASSERT_NE(window, nullptr);
    window->OnRBtnDown(120, 20 + 64);
    window->OnRBtnUp(120, 20 + 64);
    EXPECT_EQ(window->GetSelected(), -1);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_MENUWND), nullptr) << "no row, no menu";
    window->OnRBtnDown(120, 20 + 32);
    EXPECT_EQ(window->GetSelected(), 1);
    window->OnRBtnUp(120, 20 + 32);
    ASSERT_NE(g_windowMgr.GetWindow(WID_MENUWND), nullptr);
    window->SendMsg(nullptr, UISkillListWnd::UIM_MENU_CHOSEN, 0, 0, 0, 0);
    EXPECT_NE(g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND), nullptr);
}

TEST_F(SkillListTest, TheHomunculusWindowsSkillButtonOpensAndClosesTheList) {
    g_gameState.m_homunSkills = {Skill(8001, 1, 0)};
    g_gameState.m_homunId = 8;
    UIWindow* homun = g_windowMgr.MakeWindow(WID_HOMUNINFOWND);
    ASSERT_NE(homun, nullptr);
    // 278 is the command of the skill button. The same command both opens and closes the list,
    // depending on whether it is there.
    homun->SendMsg(nullptr, UIM_COMMAND, 278, 0, 0, 0);
    auto* list = dynamic_cast<UISkillListWnd*>(g_windowMgr.GetWindow(WID_SKILLLISTWND));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetMode(), 0);
    EXPECT_EQ(list->GetSkillList().size(), 1u);
    g_windowMgr.RenderWindows();
    EXPECT_FALSE(list->IsInvalidated()) << "drawn by the window manager";
    homun->SendMsg(nullptr, UIM_COMMAND, 278, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLLISTWND), nullptr);
}

} // namespace
