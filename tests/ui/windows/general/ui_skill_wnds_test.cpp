// The skill description box (its text from the scripts, its height by its lines, the
// same skill asked twice) and the skill rename prompt.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/mode_mgr.h"
#include "state/game_state.h"
#include "support/fake_mode.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_skill_describe_wnd.h"
#include "ui/windows/general/ui_skill_name_change_wnd.h"

namespace {

// Descriptions of one to five lines, and the flag of the last call.
constexpr char kSkillScript[] = R"(
lastFlag = -1
function GetSkillDescript(job, skill, flag)
    lastFlag = flag
    if skill > 100 then
        return nil
    end
    local words = {}
    for i = 1, skill do
        words[i] = "Line " .. i
    end
    return table.concat(words, "\r\n")
end
function GetSkillName(skill)
    return "Skill" .. skill
end
)";

// Drives the skill description box and the rename prompt through the messages they receive, with a
// small Lua script supplying names and descriptions. Each test makes its window by id through the
// window manager, sends it messages and reads its controls back. What the box passes to the script
// is seen through the global lastFlag. What the prompt sends goes to the current mode, so it is
// run inside a fake game mode that collects the requests. After a close or delete the tests run
// OnProcess before they look the window up or make it again.
class SkillWndsTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        UseScript(kSkillScript);
    }
    void TearDown() override {
        testsupport::ClearFakeModes();
        WindowMgrTest::TearDown();
    }

    static UISkillDescribeWnd* Describe() {
        return dynamic_cast<UISkillDescribeWnd*>(g_windowMgr.MakeWindow(WID_SKILLDESCRIBEWND));
    }
    // lua_getglobal pushes one value and the pop takes it off again, so the Lua stack is left as
    // it was. A result of -1 means GetSkillDescript has not run since the script was loaded.
    int LastFlag() {
        lua_getglobal(m_lua.GetState(), "lastFlag");
        const int flag = static_cast<int>(lua_tointeger(m_lua.GetState(), -1));
        lua_pop(m_lua.GetState(), 1);
        return flag;
    }

    // The rename requests the current mode got while the body ran: skill and name.
    static std::vector<std::pair<std::intptr_t, std::string>> RenameRequests(const std::function<void()>& body) {
        std::vector<std::pair<std::intptr_t, std::string>> requests;
        testsupport::FakeModeScript script;
        script.body = [&](testsupport::FakeMode&) { body(); };
        // The name arrives as a pointer packed into the integer b. It is copied into a string at
        // once, so the result does not depend on the prompt's memory once the prompt has closed.
        script.onMessage = [&](testsupport::FakeMode&, const testsupport::FakeMode::Message& m) {
            if (m.message == MM_RENAME_SKILL) {
                requests.emplace_back(m.a, reinterpret_cast<const char*>(m.b));
            }
        };
        g_modeMgr.Reset();
        testsupport::UseFakeModes(script);
        g_modeMgr.Run(MODE_GAME, "test.rsw");
        // The script's lambdas refer to requests and body by reference, so the fake modes are
        // taken away before those go out of scope.
        testsupport::ClearFakeModes();
        return requests;
    }
};

// The script returns as many lines as the skill's number, so the skill chosen sets the line count
// that the viewer and the window must fit.
TEST_F(SkillWndsTest, TheBoxFitsItsHeightToTheLinesOfTheDescription) {
    struct Case {
        int skill, lines;
    };
    for (const Case& c : {Case{1, 1}, Case{3, 3}, Case{5, 5}}) {
        UISkillDescribeWnd* window = Describe();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->SendMsg(nullptr, UISkillDescribeWnd::UIM_SHOWDETAIL, c.skill, 0, 0, 0), 0);
        ASSERT_EQ(window->GetViewer()->GetRows().size(), static_cast<std::size_t>(c.lines))
            << c.skill << ": " << ::testing::PrintToString(window->GetViewer()->GetRows());
        // A row takes 18 pixels, the viewer adds 4 and the window 6 more: three lines give 3 * 18
        // + 4 = 58 and 64. The width stays 280 whatever the text.
        EXPECT_EQ(window->GetViewer()->GetHeight(), c.lines * 18 + 4);
        EXPECT_EQ(window->GetHeight(), c.lines * 18 + 10);
        EXPECT_EQ(window->GetWidth(), 280);
        // Each case starts with a new box, so no height or shown skill is left over from the one
        // before.
        g_windowMgr.DeleteWindow(WID_SKILLDESCRIBEWND);
        g_windowMgr.OnProcess();
    }
}

// Asking again for the skill already shown returns -1 instead of 0 and leaves the rows and heights
// alone. The last argument is still obeyed: 0 puts the close button at 266, 3 and 1 parks it at
// -100, -100, outside the window. The button therefore has to be placed before the box gives up on
// a repeated skill.
TEST_F(SkillWndsTest, TheSameSkillTwiceKeepsTextAndSizeButPlacesTheCloseButton) {
    UISkillDescribeWnd* window = Describe();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SendMsg(nullptr, UISkillDescribeWnd::UIM_SHOWDETAIL, 5, 0, 0, 0), 0);
    EXPECT_EQ(window->GetCloseButton()->GetX(), 280 - 14);
    EXPECT_EQ(window->GetCloseButton()->GetY(), 3);
    const auto rows = window->GetViewer()->GetRows();
    EXPECT_EQ(window->SendMsg(nullptr, UISkillDescribeWnd::UIM_SHOWDETAIL, 5, 0, 0, 1), -1);
    EXPECT_EQ(window->GetCloseButton()->GetX(), -100);
    EXPECT_EQ(window->GetCloseButton()->GetY(), -100);
    EXPECT_EQ(window->GetViewer()->GetRows(), rows);
    EXPECT_EQ(window->GetViewer()->GetHeight(), 94);
    EXPECT_EQ(window->GetHeight(), 100);
    EXPECT_EQ(window->GetShownSkill(), 5);
}

TEST_F(SkillWndsTest, TheScriptsFlagOnlyTheNewSkillListsRequest) {
    struct Case {
        int skill;
        std::intptr_t b, c, d;
        int flag;
    };
    // The flag is 1 only when b and c are 0 and d is exactly 1; a d of 2 gives 0. Every case takes
    // a different skill, because a repeated one keeps its text and lastFlag could then be left
    // over from the call before.
    const Case cases[] = {{1, 0, 0, 1, 1}, {2, 0, 0, 0, 0}, {3, 1, 0, 1, 0}, {4, 0, 2, 1, 0}, {5, 0, 0, 2, 0}};
    UISkillDescribeWnd* window = Describe();
    ASSERT_NE(window, nullptr);
    for (const Case& c : cases) {
        window->SendMsg(nullptr, UISkillDescribeWnd::UIM_SHOWDETAIL, c.skill, c.b, c.c, c.d);
        EXPECT_EQ(LastFlag(), c.flag) << c.skill;
    }
}

TEST_F(SkillWndsTest, ASkillTheScriptsCannotDescribeShowsUnknownSkill) {
    UISkillDescribeWnd* window = Describe();
    ASSERT_NE(window, nullptr);
    // With no Lua state the lookup fails even for skill 7, which the script would describe in
    // seven lines. The box falls back to a single line, hence the height 1 * 18 + 10 = 28.
    g_gameState.m_luaState = nullptr;
    window->SendMsg(nullptr, UISkillDescribeWnd::UIM_SHOWDETAIL, 7, 0, 0, 0);
    ASSERT_EQ(window->GetViewer()->GetRows().size(), 1u);
    EXPECT_EQ(window->GetViewer()->GetRows()[0], "Unknown Skill");
    EXPECT_EQ(window->GetHeight(), 28);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    g_windowMgr.OnProcess();
    EXPECT_EQ(g_windowMgr.GetWindow(WID_SKILLDESCRIBEWND), nullptr);
}

TEST_F(SkillWndsTest, RenameSendsOnlyWithASkillAndATextAndClosesEveryTime) {
    struct Case {
        int skill; // -1: none set
        const char* typed;
        bool enter; // Enter in place of the OK button
        bool sent;
    };
    // A request needs both a skill and a nonempty text. The first case lacks the skill, the second
    // the text; the last two send, one by OK and one by Enter. The prompt closes in all four.
    const Case cases[] = {{-1, "Fire", false, false},
                          {12, "", false, false},
                          {12, "Fire Ball", false, true},
                          {12, "Fire Bolt", true, true}};
    for (const Case& c : cases) {
        // Filled in by the body and checked after the mode has run. An ASSERT inside the lambda
        // only leaves the lambda, so closed starts as false and a body cut short still fails the
        // test.
        bool closed = false;
        std::string caption;
        const auto requests = RenameRequests([&] {
            auto* window = dynamic_cast<UISkillNameChangeWnd*>(g_windowMgr.MakeWindow(WID_SKILLNAMECHANGEWND));
            ASSERT_NE(window, nullptr);
            if (c.skill != -1) {
                // Setting the skill fetches its name from the script, puts it in the edit as the
                // starting text and gives the edit the focus.
                window->SendMsg(nullptr, UISkillNameChangeWnd::UIM_SETRENAMESKILL, c.skill, 0, 0, 0);
                caption = window->GetSkillName();
                EXPECT_EQ(window->GetNameEdit()->GetText(), caption);
                EXPECT_EQ(g_windowMgr.GetFocus(), window->GetNameEdit());
            }
            // Replaces the name filled in above; without this the case with an empty text would
            // send "Skill12".
            window->GetNameEdit()->SetText(c.typed);
            if (c.enter) {
                // Enter reaches the prompt as UIM_DEFAULT with the edit as its sender, and must do
                // the same as the OK command.
                window->SendMsg(window->GetNameEdit(), UIM_DEFAULT, 0, 0, 0, 0);
            } else {
                window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            }
            g_windowMgr.OnProcess();
            closed = g_windowMgr.GetWindow(WID_SKILLNAMECHANGEWND) == nullptr;
        });
        EXPECT_TRUE(closed) << c.typed;
        if (c.skill != -1) {
            EXPECT_EQ(caption, "Skill12");
        }
        if (c.sent) {
            EXPECT_EQ(requests, (std::vector<std::pair<std::intptr_t, std::string>>{{12, c.typed}}));
        } else {
            EXPECT_TRUE(requests.empty()) << c.typed;
        }
    }
}

} // namespace
