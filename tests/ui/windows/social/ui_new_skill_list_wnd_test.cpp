// The skill window: tabs by the job lists, raising with the prerequisite walk, Apply
// after the confirmation box, Reset, use levels, the two layouts, the pin, the
// description under the mouse, and commands for rows the list does not have.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/skill_queries.h"
#include "gamedata/skill_record.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "skill_tree_fixture.h"
#include "support/child_windows.h"
#include "support/message_box_recorder.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_hooks.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ui_normal_mb.h"

namespace {

using skilltreetest::Need;
using skilltreetest::SkillTreeTest;
using skilltreetest::TreeSkill;

// Skill 10 in cell 0 and skill 11 in cell 1 of the first job; 11 needs 10.
const std::vector<TreeSkill> kTwoSkills = {{0, 10, "SK_10", 0, 5, 1}, {0, 11, "SK_11", 1, 5, 1}};

// The message box on top of the window list, where a box the window opens stands.
UINormalMB* TopBox() {
    // GetZList keeps the topmost window last, so only the back element is looked at. The cast
    // gives null when another kind of window stands there, which lets a test assert that no box is
    // open before Apply and one is after it.
    const std::vector<UIWindow*>& windows = g_windowMgr.GetZList();
    return windows.empty() ? nullptr : dynamic_cast<UINormalMB*>(windows.back());
}

// Takes only the text of each chat line, so a test can compare the whole chat with a list of
// strings and notice extra lines as well as wrong ones. The colour has to be checked separately.
std::vector<std::string> ChatTexts() {
    std::vector<std::string> texts;
    for (const auto& line : g_windowMgr.m_chatLines) {
        texts.push_back(line.text);
    }
    return texts;
}

// Each case builds a tree, opens a new window on it and compares the tabs. The last tab, list 3,
// is there even with no skills at all, but the window opens on it only when no job list is filled.
TEST_F(SkillTreeTest, TabsFollowTheFilledJobListsAndTheWindowOpensOnTheHighest) {
    const struct {
        const char* name;
        std::vector<TreeSkill> skills;
        // The job list behind each tab, in tab order. A tab's position and its list number can
        // differ: in {0, 2, 3} the tab at position 1 shows list 2.
        std::vector<int> tabLists;
        // A list number and not a tab position, as GetCurrentTab returns it. The "third list" case
        // opens on list 2, which is the second of its three tabs.
        int opening;
    } cases[] = {
        {"first job", {{0, 1, "SK_1", 0, 5, 1}}, {0, 3}, 0},
        {"two jobs", {{0, 1, "SK_1", 0, 5, 1}, {1, 60, "SK_60", 0, 5, 1}}, {0, 1, 3}, 1},
        // Ids 2000 to 2532 always go to the third list.
        {"third list", {{0, 1, "SK_1", 0, 5, 1}, {0, 2001, "SK_2001", 0, 5, 1}}, {0, 2, 3}, 2},
        {"nothing", {}, {3}, 3},
    };
    for (const auto& c : cases) {
        BuildTree(c.skills, {});
        UINewSkillListWnd* window = Open();
        ASSERT_NE(window, nullptr) << c.name;
        EXPECT_EQ(window->GetTabLists(), c.tabLists) << c.name;
        EXPECT_EQ(window->GetCurrentTab(), c.opening) << c.name;
        EXPECT_EQ(window->GetTabControl()->GetTabCount(), static_cast<int>(c.tabLists.size())) << c.name;
        // The Tab key's command walks the tabs and wraps.
        for (std::size_t step = 1; step <= c.tabLists.size(); ++step) {
            // One command for each tab makes a full round: with lists {0, 1, 3} three commands
            // starting from 1 end on 1 again. With the single tab {3} the one command has to stay
            // where it is.
            window->SendMsg(nullptr, UIM_COMMAND, UINewSkillListWnd::CMD_NEXT_TAB, 0, 0, 0);
        }
        EXPECT_EQ(window->GetCurrentTab(), c.opening) << c.name << ": a full round comes back";
        // The window goes completely before the next case, so that Open builds its tabs and its
        // copy of the levels from the next tree instead of finding this window again.
        g_windowMgr.DeleteWindow(WID_NEWSKILLLISTWND);
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(SkillTreeTest, ATabWhoseListWasEmptiedCannotBeSelected) {
    BuildTree({{0, 1, "SK_1", 0, 5, 1}, {1, 60, "SK_60", 0, 5, 1}}, {});
    UINewSkillListWnd* window = Open();
    ASSERT_EQ(window->GetCurrentTab(), 1);
    // The list is emptied behind the open window, which still has three tabs. The check must
    // therefore be made when a tab is selected and not only when the tabs are built.
    g_gameState.m_skillLists[0].clear();
    window->GetTabControl()->SelectTab(0);
    EXPECT_EQ(window->GetCurrentTab(), 1);
    // GetCurrentTab and GetSelected are kept separately, one by the window and one by the tab
    // control. After a refusal both must name the old tab, or the control would mark a tab whose
    // skills are not shown.
    EXPECT_EQ(window->GetTabControl()->GetSelected(), 1) << "the selection goes back";
    // SelectTab takes a position: the tabs are lists {0, 1, 3}, so position 2 is the other skills'
    // tab.
    window->GetTabControl()->SelectTab(2);
    EXPECT_EQ(window->GetCurrentTab(), UINewSkillListWnd::kOtherTab) << "the other skills' tab is always open";
    // The same refusal again, now starting from the other skills' tab, so going back is not tied
    // to a job list being the current one.
    g_gameState.m_skillLists[1].clear();
    window->GetTabControl()->SelectTab(1);
    EXPECT_EQ(window->GetCurrentTab(), UINewSkillListWnd::kOtherTab);
}

// One click on skill 11 spends points on skill 10 first. In the first case 10 goes from 1 to 3 for
// two points and 11 from 0 to 1 for a third, which leaves 2 of 5. With a single point the walk
// stops at 10 on level 2, and that partial raise still counts as pending. For needs of 3 and 5 the
// higher one holds: four points for 10, one for 11, 5 of 10 left.
TEST_F(SkillTreeTest, AClickOnATreeSkillWalksItsPrerequisitesFirst) {
    const struct {
        const char* name;
        std::vector<Need> needs;
        int raisable10;
        int points;
        int level10, level11, pointsLeft;
        bool pending;
        bool refused;
    } cases[] = {
        {"prerequisite at 1 needing 3, 5 points", {{11, 10, 3}}, 1, 5, 3, 1, 2, true, false},
        {"1 point, prerequisite 2 short", {{11, 10, 3}}, 1, 1, 2, 0, 0, true, false},
        {"one prerequisite named at 3 and 5", {{11, 10, 3}, {11, 10, 5}}, 1, 10, 5, 1, 5, true, false},
        {"a prerequisite that cannot be raised", {{11, 10, 3}}, 0, 5, 1, 0, 5, false, true},
    };
    for (const auto& c : cases) {
        // A copy for each case, because the raisable flag of skill 10 changes from case to case
        // while kTwoSkills is shared by the other tests.
        std::vector<TreeSkill> skills = kTwoSkills;
        skills[0].raisable = c.raisable10;
        BuildTree(skills, c.needs);
        SetLevel(10, 1);
        SetLevel(11, 0);
        SetPoints(c.points);
        // Chat lines outlive the window, so they are emptied before each case; otherwise a refusal
        // from one case would be counted in the next.
        g_windowMgr.m_chatLines.clear();
        UINewSkillListWnd* window = Open();
        ASSERT_NE(window, nullptr);
        ClickCell(*window, 1);
        EXPECT_EQ(CopyLevel(*window, 10), c.level10) << c.name;
        EXPECT_EQ(CopyLevel(*window, 11), c.level11) << c.name;
        EXPECT_EQ(window->GetPointsLeft(), c.pointsLeft) << c.name;
        EXPECT_EQ(window->IsPending(), c.pending) << c.name;
        // Raises are made in the window's own copy of the skills. The game state must still hold
        // level 1, since Reset and a confirmed Apply take the copy from it again.
        EXPECT_EQ(g_gameState.FindTreeSkill(10)->level, 1) << c.name << ": the game state keeps its levels";
        // A refusal gives exactly one line, naming the prerequisite that blocks the walk and not
        // the skill clicked. The other cases must leave the chat empty, even the one that runs out
        // of points.
        const std::vector<std::string> expected =
            c.refused ? std::vector<std::string>{"Skill10 cannot be raised"} : std::vector<std::string>{};
        EXPECT_EQ(ChatTexts(), expected) << c.name;
        // Only a refused case has a line to look at; front() on the empty list of the other cases
        // would be undefined. The colour has red in its low byte, so 0x0000FF is red.
        if (c.refused) {
            EXPECT_EQ(g_windowMgr.m_chatLines.front().colour, 0x0000FFu) << "in red";
        }
        g_windowMgr.DeleteWindow(WID_NEWSKILLLISTWND);
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(SkillTreeTest, APrerequisiteNamedTwiceIsHighlightedOnceAtTheHigherLevel) {
    BuildTree(kTwoSkills, {{11, 10, 3}, {11, 10, 5}});
    SetPoints(3);
    UINewSkillListWnd* window = Open();
    // Hovering is enough to fill the prerequisite list; no click is made and no point is spent.
    window->OnMouseHover(CellX(1), CellY(1));
    // The prerequisite comes first with the higher of its two levels, 5 rather than 3, and the
    // hovered skill closes the list. Its level 0 stands for no demand, which is why its text is
    // empty below.
    const std::vector<SSkillRequirement> expected = {{10, 5}, {11, 0}};
    EXPECT_EQ(window->GetPrerequisites(), expected);
    EXPECT_EQ(window->GetPrerequisiteText(10), "5");
    EXPECT_EQ(window->GetPrerequisiteText(11), "") << "the hovered skill itself asks no level";
}

TEST_F(SkillTreeTest, ApplySendsOneSkillUpPerLevelAfterYesInBothLayouts) {
    for (const bool simple : {false, true}) {
        // Starts at -1 because an ASSERT inside the lambda leaves only the lambda. If the run
        // stops before the count is taken, the check for 0 after it fails too instead of passing
        // by accident.
        int upsBefore = -1;
        const std::vector<int> ups = SkillUps([&](CGameMode&) {
            g_gameState.m_isSimpleSkillWnd = simple ? 1 : 0;
            BuildTree(kTwoSkills, {{11, 10, 3}});
            SetLevel(10, 1);
            SetLevel(11, 0);
            SetPoints(5);
            UINewSkillListWnd* window = Open();
            ASSERT_NE(window, nullptr);
            if (simple) {
                // Rows: 10 then 11; two raises of 10, one of 11.
                for (int command : {228, 228, 229}) {
                    // In the list layout 228 is the raise button of the first row and 229 that of
                    // the second. Skill 10 is brought from 1 to 3 by hand before 11 is raised,
                    // which gives the same three raises as the single click in the tree.
                    window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
                }
            } else {
                ClickCell(*window, 1);
            }
            ASSERT_TRUE(window->IsPending());
            // The chat window is made before Apply, for two reasons: its input line must exist to
            // receive the focus afterwards, and the box must come later in the window list, since
            // TopBox looks only at the last window.
            UIWindowHooks* chat = HooksOf(g_windowMgr.MakeWindow(WID_NEWCHATWND));
            ASSERT_NE(chat, nullptr);
            ASSERT_EQ(TopBox(), nullptr);
            window->SendMsg(nullptr, UIM_COMMAND, UINewSkillListWnd::CMD_APPLY, 0, 0, 0);
            UINormalMB* box = TopBox();
            ASSERT_NE(box, nullptr) << "Apply asks first";
            EXPECT_EQ(box->GetMessage(), "Apply the raised levels?");
            // Counted between Apply and Yes, the only moment that shows whether Apply alone
            // already sent something. The list SkillUps returns covers the whole run and could not
            // tell the two apart.
            upsBefore =
                static_cast<int>(std::count_if(gamemodetest::ModeMessages().begin(), gamemodetest::ModeMessages().end(),
                                               [](const auto& m) { return m.message == MM_SKILL_UP; }));
            box->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
            EXPECT_FALSE(window->IsPending());
            // No server answers in this test, so the game state still has its 5 points, and the
            // new copy shows 5 rather than the 2 left after the raises.
            EXPECT_EQ(window->GetPointsLeft(), 5) << "the copy is taken again until the server answers";
            EXPECT_EQ(g_windowMgr.GetFocus(), chat->GetChatInputLine()) << "the keys go back to the chat line";
        });
        EXPECT_EQ(upsBefore, 0) << "nothing leaves before the answer";
        // Sorted before comparing, so the test fixes how many requests go out for each skill but
        // not the order they are sent in.
        std::vector<int> sorted = ups;
        std::sort(sorted.begin(), sorted.end());
        // Skill 10 rose from 1 to 3 and 11 from 0 to 1, so there are two requests for 10 and one
        // for 11; a request carries one level, not a target level.
        EXPECT_EQ(sorted, (std::vector<int>{10, 10, 11})) << (simple ? "list" : "tree");
    }
}

// A skill two job lists hold: a raise writes both copies, and Apply asks once per level
// raised, in either layout and from either tab.
TEST_F(SkillTreeTest, ASkillHeldInTwoListsIsAskedForOncePerRaise) {
    // The same id in cell 0 of both lists. Collecting the raises list by list would find skill 10
    // twice, once in each copy.
    const std::vector<TreeSkill> twice = {{0, 10, "SK_10", 0, 5, 1}, {1, 10, "SK_10", 0, 5, 1}};
    struct Case {
        bool simple;
        int tab; // the tab raised on
        int raises;
    };
    for (const Case& c : {Case{true, 0, 1}, Case{true, 0, 2}, Case{false, 0, 1}}) {
        const std::vector<int> ups = SkillUps([&](CGameMode&) {
            g_gameState.m_isSimpleSkillWnd = c.simple ? 1 : 0;
            BuildTree(twice, {});
            SetLevel(10, 0);
            SetPoints(5);
            UINewSkillListWnd* window = Open();
            ASSERT_NE(window, nullptr);
            // With both lists filled the window opens on list 1, the highest, so the case's own
            // tab has to be chosen before the raise.
            window->SendMsg(nullptr, UIM_TAB_CHANGED, c.tab, 0, 0, 0);
            for (int i = 0; i < c.raises; ++i) {
                if (c.simple) {
                    window->SendMsg(nullptr, UIM_COMMAND, 228, 0, 0, 0);
                } else {
                    ClickCell(*window, 0);
                }
            }
            ASSERT_TRUE(window->IsPending());
            // Writing two copies must still cost one point per raise: two raises leave 3 of 5, not
            // 1.
            EXPECT_EQ(window->GetPointsLeft(), 5 - c.raises);
            window->SendMsg(nullptr, UIM_COMMAND, UINewSkillListWnd::CMD_APPLY, 0, 0, 0);
            ASSERT_NE(TopBox(), nullptr);
            TopBox()->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
        });
        // The constructor takes a count and a value, so two raises expect {10, 10}. A request for
        // each copy would give four entries.
        EXPECT_EQ(ups, std::vector<int>(static_cast<std::size_t>(c.raises), 10))
            << (c.simple ? "list" : "tree") << " tab " << c.tab << " raises " << c.raises;
    }
}

// The click leaves skill 10 at 3 in the copy. After No that level and the pending state must
// survive, so the player can go on raising or apply later, and no skill up may have been sent.
TEST_F(SkillTreeTest, NoInTheBoxSendsNothingAndKeepsTheRaises) {
    const std::vector<int> ups = SkillUps([&](CGameMode&) {
        BuildTree(kTwoSkills, {{11, 10, 3}});
        SetLevel(10, 1);
        SetPoints(5);
        UINewSkillListWnd* window = Open();
        ClickCell(*window, 1);
        ASSERT_EQ(TopBox(), nullptr);
        window->SendMsg(nullptr, UIM_COMMAND, UINewSkillListWnd::CMD_APPLY, 0, 0, 0);
        ASSERT_NE(TopBox(), nullptr);
        TopBox()->SendMsg(nullptr, UIM_COMMAND, CMD_NO, 0, 0, 0);
        EXPECT_TRUE(window->IsPending());
        EXPECT_EQ(CopyLevel(*window, 10), 3);
    });
    EXPECT_TRUE(ups.empty());
}

TEST_F(SkillTreeTest, ResetTakesTheCopyAgain) {
    BuildTree(kTwoSkills, {{11, 10, 3}});
    SetLevel(10, 1);
    SetPoints(5);
    UINewSkillListWnd* window = Open();
    ClickCell(*window, 1);
    ASSERT_TRUE(window->IsPending());
    // The Apply button follows the pending state: enabled once a raise waits, and disabled
    // together with Reset as soon as the copy is taken again.
    EXPECT_FALSE(window->GetApplyButton()->IsDisabled());
    window->SendMsg(nullptr, UIM_COMMAND, UINewSkillListWnd::CMD_RESET, 0, 0, 0);
    EXPECT_FALSE(window->IsPending());
    EXPECT_EQ(window->GetPointsLeft(), 5);
    EXPECT_EQ(CopyLevel(*window, 10), 1);
    EXPECT_EQ(CopyLevel(*window, 11), 0);
    EXPECT_TRUE(window->GetPendingList().empty());
    EXPECT_TRUE(window->GetApplyButton()->IsDisabled());
    EXPECT_TRUE(window->GetResetButton()->IsDisabled());
}

// Skill 5 is learned to level 5, and each arrow moves the stored use level by one inside 1 to 5.
// Lowering 3 gives 2 and raising it gives 4, while lowering 1 or raising 5 changes nothing.
TEST_F(SkillTreeTest, TheUseLevelStaysBetweenOneAndTheLearnedLevel) {
    const struct {
        int stored;
        bool lower;
        int expected;
    } cases[] = {
        {3, true, 2},
        {3, false, 4},
        {1, true, 1},
        {5, false, 5},
        // No use level chosen: either arrow stores 1.
        {0, true, 1},
        {0, false, 1},
    };
    // The last argument names the skills whose use level can be chosen; only for such a skill do
    // the arrows stand beside its cell.
    BuildTree({{0, 5, "SK_5", 8, 10, 1}}, {}, {5});
    SetLevel(5, 5);
    UINewSkillListWnd* window = Open();
    for (const auto& c : cases) {
        // The stored level is written afresh for each case, so a case does not depend on what the
        // arrow before it left behind.
        g_gameState.SetSkillTableValue(5, c.stored);
        // In the tree the left arrow's command is the cell number itself and the right arrow's is
        // the same number above CMD_RIGHT_ARROW_FIRST. Skill 5 sits in cell 8, so its commands are
        // 8 and CMD_RIGHT_ARROW_FIRST + 8.
        const int command = c.lower ? 8 : UINewSkillListWnd::CMD_RIGHT_ARROW_FIRST + 8;
        window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        EXPECT_EQ(g_gameState.GetSkillTableValue(5), c.expected) << c.stored << (c.lower ? " lower" : " raise");
    }
    // Cell 8's arrows stand beside it while nothing is pending.
    EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*window, 8)->GetX(), 68 * 1 + 56);
    // Cell 8 is column 1 of row 1, as a row holds seven cells. That puts the left arrow at x 68 +
    // 56 = 124 and the right one at y 56 + 70 = 126.
    EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*window, UINewSkillListWnd::CMD_RIGHT_ARROW_FIRST + 8)->GetY(),
              56 * 1 + 70);
    // A cell without such a skill keeps its arrow buttons as children but parks them at x -200,
    // outside the window, so finding the child does not mean it can be seen.
    EXPECT_EQ(testsupport::ChildWithId<UIBitmapButton>(*window, 0)->GetX(), -200) << "no level-use skill in cell 0";
}

TEST_F(SkillTreeTest, TheListLayoutSnapsItsHeightToWholeRows) {
    g_gameState.m_isSimpleSkillWnd = 1;
    BuildTree(kTwoSkills, {});
    UINewSkillListWnd* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetWidth(), UINewSkillListWnd::kSimpleWidth);
    const struct {
        int asked;
        int height;
    } cases[] = {{390, 400}, {368, 368}, {300, 304}, {450, 400}};
    // The heights that come out are 80 plus whole rows of 32: 304 is 7 rows, 368 is 9 and 400 is
    // 10. Asking 390 or 300 moves to the next step, 368 already is one, and 450 is held at 400.
    for (const auto& c : cases) {
        window->SendMsg(nullptr, UIM_RESIZE_DRAG, 3, UINewSkillListWnd::kSimpleWidth, c.asked, 0);
        EXPECT_EQ(window->GetHeight(), c.height) << c.asked;
        // Integer division drops the rest: (400 - 62) / 32 gives 10 rows and (304 - 62) / 32 gives
        // 7. The page must follow each drag, or the list would show a wrong number of rows for its
        // height.
        EXPECT_EQ(window->GetRowsPerPage(), (c.height - 62) / 32) << c.asked;
    }
}

TEST_F(SkillTreeTest, SwitchingLayoutsKeepsTheCopyThePendingListAndThePoints) {
    BuildTree(kTwoSkills, {{11, 10, 3}});
    SetLevel(10, 1);
    SetPoints(5);
    UINewSkillListWnd* window = Open();
    ClickCell(*window, 1);
    // Kept by value, so the comparison after the switch is with the list as it was and not with
    // whatever the window holds by then.
    const std::vector<SSkillRequirement> pending = window->GetPendingList();
    window->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_TRUE(window->IsSimple());
    EXPECT_TRUE(window->IsCompactList());
    EXPECT_EQ(window->GetWidth(), UINewSkillListWnd::kSimpleWidth);
    EXPECT_EQ(CopyLevel(*window, 10), 3);
    // The click spent two points on skill 10 and one on 11, so 2 of 5 are left. A switch that took
    // the copy again would show 5 here and level 1 for skill 10.
    EXPECT_EQ(window->GetPointsLeft(), 2);
    EXPECT_EQ(window->GetPendingList(), pending);
    EXPECT_TRUE(window->IsPending());
    // The same command switches back, and the tree returns to its own fixed size whatever size the
    // list had.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    EXPECT_FALSE(window->IsSimple());
    EXPECT_EQ(window->GetWidth(), UINewSkillListWnd::kTreeWidth);
    EXPECT_EQ(window->GetHeight(), UINewSkillListWnd::kTreeHeight);
    EXPECT_EQ(CopyLevel(*window, 11), 1);
}

TEST_F(SkillTreeTest, ARightClickPinsTheHighlightAndBlocksRaisingUntilReleased) {
    BuildTree({{0, 10, "SK_10", 0, 5, 1}, {0, 11, "SK_11", 1, 5, 1}, {0, 12, "SK_12", 2, 5, 1}}, {{11, 10, 3}});
    SetLevel(10, 1);
    SetPoints(5);
    UINewSkillListWnd* window = Open();
    window->OnMouseHover(CellX(1), CellY(1));
    window->OnRBtnUp(CellX(1), CellY(1));
    EXPECT_TRUE(window->IsPinned());
    // The pin remembers the skill's index, here skill 11 in cell 1, so moving the mouse to cell 2
    // does not change what is highlighted.
    EXPECT_EQ(window->GetPinnedIndex(), 1);
    window->OnMouseHover(CellX(2), CellY(2));
    EXPECT_EQ(window->GetPrerequisiteText(10), "3") << "the highlight stays while pinned";
    window->OnLBtnUp(CellX(2), CellY(2));
    EXPECT_FALSE(window->IsPending()) << "no raise while pinned";
    // A right click on empty space lets go.
    window->OnRBtnUp(10, 10);
    EXPECT_FALSE(window->IsPinned());
    // Letting go also empties the highlight, because the mouse is over no skill at that point.
    EXPECT_TRUE(window->GetPrerequisites().empty());
    // Skill 12 needs nothing and can be raised, so this click shows that the pin alone held back
    // the earlier one.
    ClickCell(*window, 2);
    EXPECT_EQ(CopyLevel(*window, 12), 1);
}

TEST_F(SkillTreeTest, TheDescriptionFollowsTheMouseOnlyWhileTheOptionIsOn) {
    BuildTree({{0, 10, "SK_10", 0, 5, 1}, {0, 16, "SK_16", 6, 5, 1}}, {});
    SetLevel(10, 2);
    SetLevel(16, 2);
    g_gameState.m_bShowSkillDescript = 1;
    UINewSkillListWnd* window = Open();
    window->Move(0, 50);
    // The position is read back after the move. Hover coordinates count from the window's corner
    // while the description stands in screen coordinates, so this corner is added to each expected
    // position.
    const int left = window->GetX();
    const int top = window->GetY();
    window->OnMouseHover(CellX(0), CellY(0));
    UIWindow* desc = g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND);
    ASSERT_NE(desc, nullptr);
    EXPECT_EQ(desc->GetShow(), 1);
    // The description starts at the mouse's height, goes above it when it would pass the bottom of
    // the 480 line screen, and never starts above 0. With a height of 200, a mouse at 300 gives
    // 100; with a height of 400, a mouse at 100 gives -300, held at 0.
    const auto expectedY = [&](int mouseY) {
        return std::max(mouseY + desc->GetHeight() > 480 ? mouseY - desc->GetHeight() : mouseY, 0);
    };
    EXPECT_EQ(desc->GetX(), left + CellX(0) + 24);
    EXPECT_EQ(desc->GetY(), expectedY(top + CellY(0)));
    // Near the right edge it goes to the left of the mouse.
    window->OnMouseHover(CellX(6), CellY(6));
    const int mouseX = left + CellX(6);
    // Makes sure the case is a real one: placed to the right, the description would pass the 640
    // wide screen. If the sizes changed so that it fitted, the next check would test nothing.
    ASSERT_GT(mouseX + 24 + desc->GetWidth(), 640);
    // The sum comes to mouseX - 24 - width, so the description's right edge ends 24 to the left of
    // the mouse, the same gap it has on the right side.
    EXPECT_EQ(desc->GetX(), mouseX + 24 - desc->GetWidth() - 48);
    // The check box turns the option off; the next hover hides the description.
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CHECKBOX, 0, 0, 0);
    EXPECT_EQ(g_gameState.m_bShowSkillDescript, 0);
    window->OnMouseHover(CellX(0), CellY(0));
    EXPECT_EQ(desc->GetShow(), 0);
}

TEST_F(SkillTreeTest, CommandsForRowsBeyondTheListDoNothing) {
    g_gameState.m_isSimpleSkillWnd = 1;
    BuildTree({{0, 5, "SK_5", 0, 10, 1}}, {}, {5});
    SetLevel(5, 2);
    SetPoints(3);
    g_gameState.SetSkillTableValue(5, 2);
    UINewSkillListWnd* window = Open();
    // The list has one row. 232 and 237 are the raise buttons of the fifth and tenth rows, 7 and
    // 41 are left arrows and the last is a right arrow, so both kinds of command are sent with row
    // numbers past the end.
    for (int command : {228 + 4, 228 + 9, 7, 41, UINewSkillListWnd::CMD_RIGHT_ARROW_FIRST + 41}) {
        window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
        EXPECT_FALSE(window->IsPending()) << command;
        EXPECT_EQ(window->GetPointsLeft(), 3) << command;
    }
    // The use level started at 2, between 1 and the learned level, so an arrow that fell through
    // to skill 5 would have had room to move it.
    EXPECT_EQ(g_gameState.GetSkillTableValue(5), 2);
    // The counterpart to the loop: with the same list and points the first row's command does
    // work, so the others did nothing because of their row.
    window->SendMsg(nullptr, UIM_COMMAND, 228, 0, 0, 0);
    EXPECT_EQ(CopyLevel(*window, 5), 3) << "the first row's own button raises";
}

TEST_F(SkillTreeTest, TheOtherTabShowsTheStateListAndDrawingLeavesItsCellsAlone) {
    BuildTree(kTwoSkills, {});
    SSkillRecord extra;
    extra.valid = 1;
    extra.skillId = 300;
    extra.level = 1;
    extra.name = "SK_300";
    g_gameState.SetExtraSkill(extra, false);
    UINewSkillListWnd* window = Open();
    // Only list 0 is filled, so the tabs are lists {0, 3} and position 1 is the other skills' tab.
    window->GetTabControl()->SelectTab(1);
    ASSERT_EQ(window->GetCurrentTab(), UINewSkillListWnd::kOtherTab);
    window->InvalidateAll();
    window->UpdateSurface(1);
    // These skills have no place in the tree and keep cell -1. The window lays them out by list
    // index, and drawing must not write that index back into the game state's record.
    EXPECT_EQ(g_gameState.m_extraSkills.front().treeCell, -1);
    g_gameState.m_bShowSkillDescript = 1;
    window->OnMouseHover(CellX(0), CellY(0));
    ASSERT_EQ(window->GetHoveredIndex(), 0);
    UIWindow* desc = g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND);
    ASSERT_NE(desc, nullptr) << "the skill is found in cell 0, its list index";
    EXPECT_EQ(desc->GetShow(), 1);
    window->OnMouseHover(CellX(1), CellY(1));
    // The description window is hidden and not deleted when the mouse leaves the skill, so the
    // pointer taken above can still be asked.
    EXPECT_EQ(desc->GetShow(), 0) << "cell 1 holds nothing";
}

// Scripts without "IsLevelUseSkill" or "GetSkillName": every row answers no level use and
// the fall-back name, and each missing function shows one box however often the rows are drawn.
TEST_F(SkillTreeTest, MissingScriptFunctionsShowOneBoxEachAndTheRowsStillDraw) {
    BuildTree(kTwoSkills, {}, {10, 11});
    SetLevel(10, 3);
    SetLevel(11, 2);
    UINewSkillListWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The functions are taken away only after the window is open, so it is the drawing of existing
    // rows that meets them missing.
    UseScript("IsLevelUseSkill = nil\nGetSkillName = nil\nfunction GetLayerPriority() return -1 end");
    testsupport::MessageBoxRecorder boxes;
    // Two rows drawn in four frames ask for the names and use levels again and again; two boxes in
    // total show that a missing function is reported once and not per row or per frame.
    for (int frame = 0; frame < 4; ++frame) {
        window->InvalidateAll();
        window->UpdateSurface(1);
        window->OnProcess();
    }
    // Asked directly while the recorder is still alive, so a further box from either query would
    // appear in the captions below.
    EXPECT_FALSE(QueryIsLevelUseSkill(10));
    EXPECT_EQ(QuerySkillName(11), SSkillRecord::kUnknownName);
    std::vector<std::string> captions;
    for (const auto& box : boxes.Boxes()) {
        captions.push_back(box.caption);
    }
    std::sort(captions.begin(), captions.end());
    EXPECT_EQ(captions, (std::vector<std::string>{"GetSkillName", "IsLevelUseSkill"}));
}

TEST_F(SkillTreeTest, ALearnedSkillIsDraggedAndUsedButNotWhileRaisesWait) {
    int dragSource = 0;
    int dragId = 0;
    int usedLevel = 0;
    // Starts at -1 so that the expected 0 can only come from the drag record read after the raise.
    int dragWhilePending = -1;
    gamemodetest::RunInGameMode([&](CGameMode& mode) {
        BuildTree(kTwoSkills, {}, {10});
        SetLevel(10, 4);
        SetLevel(11, 0);
        SetPoints(2);
        g_gameState.SetSkillTableValue(10, 2);
        // Emptied here so that the messages searched below come from this window and not from
        // setting up the mode.
        gamemodetest::ModeMessages().clear();
        UINewSkillListWnd* window = Open();
        window->OnLBtnDown(CellX(0), CellY(0));
        dragSource = mode.m_drag.source;
        dragId = mode.m_drag.id;
        window->OnLBtnDblClk(CellX(0), CellY(0));
        for (const gamemodetest::ModeMsg& m : gamemodetest::ModeMessages()) {
            if (m.message == MM_SKILL_PICK) {
                // The message's b carries the level the skill is used at. Skill 10 is learned to 4
                // but its chosen use level is 2, so 2 shows that the chosen level is the one sent.
                usedLevel = static_cast<int>(m.b);
            }
        }
        // With a raise waiting no drag starts.
        mode.m_drag = SDragInfo();
        // Skill 11 has no needs in this tree, so one click spends a point on it alone and leaves a
        // raise waiting. The drag record was reset just before, so a source other than 0 would
        // come from the next press.
        ClickCell(*window, 1);
        ASSERT_TRUE(window->IsPending());
        window->OnLBtnDown(CellX(0), CellY(0));
        dragWhilePending = mode.m_drag.source;
    });
    EXPECT_EQ(dragSource, 8);
    EXPECT_EQ(dragId, 10);
    EXPECT_EQ(usedLevel, 2) << "the chosen use level";
    EXPECT_EQ(dragWhilePending, 0);
}

} // namespace
