// The counter, talk-box trap and alliance prompts against a recording game mode, and the
// item icon with its count.
#include <gtest/gtest.h>

#include <cstring>

#include "gamedata/item_record.h"
#include "modes/game/game_mode.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/windows/general/prompt_wnds.h"
#include "ui/windows/login_side_fixture.h"

namespace {

using windowtest::LoginSideTest;

// Windows are opened and driven inside the body given to RunInMode, and the returned list of
// requests is checked after it ends.
class PromptTest : public LoginSideTest {
protected:
    void SetUp() override {
        LoginSideTest::SetUp();
        LoadMessages({{389, "How many?"}, {393, " asks for an alliance."}});
    }

    // A counter window as its openers make it.
    static UICntWnd* OpenCounter() {
        auto* counter = new UICntWnd();
        counter->Create(UICntWnd::kWidth, UICntWnd::kHeight);
        g_windowMgr.AddWindow(counter);
        // Sets the message that the counter sends with its number; the test expects this same id
        // back.
        counter->SendMsg(nullptr, UIM_SETRESULTMSG, MM_COUNT_RESULT1, 0, 0, 0);
        counter->SendMsg(nullptr, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(MsgStr(389)), 0, 0, 0);
        // The start number appears in the edit as the text "1", which the test checks before it
        // types over it.
        counter->SendMsg(nullptr, UIM_SETNUMBER, 1, 0, 0, 0);
        return counter;
    }
};

TEST_F(PromptTest, TheCounterSendsTheTypedNumberAndAnyCommandClosesIt) {
    struct Case {
        const char* typed;
        int key;
        std::vector<int> requests;
        std::intptr_t value;
    };
    // Text without digits still sends a request, with 0. Of "1234567" only the first six digits
    // count, giving 123456. The cancel case expects no request, so its value 0 is never compared.
    for (const Case& c :
         {Case{"12", UIM_DEFAULT, {MM_COUNT_RESULT1}, 12}, Case{"abc", UIM_DEFAULT, {MM_COUNT_RESULT1}, 0},
          Case{"1234567", UIM_DEFAULT, {MM_COUNT_RESULT1}, 123456}, Case{"12", UIM_CANCEL, {}, 0}}) {
        UICntWnd* counter = nullptr;
        const auto requests = RunInMode(
            [&] {
                counter = OpenCounter();
                EXPECT_EQ(counter->GetEdit()->GetText(), "1");
                EXPECT_STREQ(counter->GetLabel()->GetText(), "How many?");
                counter->GetEdit()->SetText(c.typed);
                counter->SendMsg(nullptr, c.key, 0, 0, 0, 0);
                // Closing only marks the window for deletion at this point, so the check goes by
                // the pointer and not by a lookup.
                EXPECT_TRUE(g_windowMgr.IsPendingDelete(counter)) << c.typed;
            },
            MODE_GAME);
        EXPECT_EQ(MessagesOf(requests), c.requests) << c.typed;
        // The cancel case leaves the list empty, and reading its first entry would be out of
        // range.
        if (!requests.empty()) {
            EXPECT_EQ(requests[0].a, c.value) << c.typed;
        }
        g_windowMgr.Reset();
    }
}

TEST_F(PromptTest, TheTalkBoxTrapSendsItsSkillValuesWithTheTextAndEscDoesNothing) {
    // The window gets only the address of these four numbers. They come back in the same order,
    // comma-separated, in front of the typed text: "125,3,40,41,Beware".
    const int use[4] = {125, 3, 40, 41};
    UIWindow* window = nullptr;
    auto requests = RunInMode(
        [&] {
            window = g_windowMgr.MakeWindow(WID_TALKBOXTRAPINPUTWND);
            window->SendMsg(nullptr, UIM_SETSKILLUSE, reinterpret_cast<std::intptr_t>(use), 0, 0, 0);
            auto* trap = dynamic_cast<UITalkboxTrapInputWnd*>(window);
            EXPECT_EQ(trap->GetEdit()->m_maxLength, 78);
            trap->GetEdit()->SetText("Beware");
            // Esc comes before the default key on purpose: the window must still be open and able
            // to send afterwards, and the single request expected below shows that Esc sent
            // nothing.
            window->SendMsg(nullptr, UIM_CANCEL, 0, 0, 0, 0);
            EXPECT_TRUE(g_windowMgr.IsWindowOpen(window)) << "Esc does nothing";
            window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
            EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
        },
        MODE_GAME);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].message, MM_SEND_SKILL_TEXT);
    EXPECT_EQ(requests[0].text, "125,3,40,41,Beware");
    g_windowMgr.Reset();
    requests = RunInMode(
        [&] {
            window = g_windowMgr.MakeWindow(WID_TALKBOXTRAPINPUTWND);
            // The cancel button arrives as a command and closes the window, unlike the UIM_CANCEL
            // message above.
            window->SendMsg(nullptr, UIM_COMMAND, CMD_CANCEL, 0, 0, 0);
            EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
        },
        MODE_GAME);
    EXPECT_TRUE(requests.empty()) << "the cancel button closes without a request";
}

TEST_F(PromptTest, TheAllianceAnswerIsSentOnceAfterTheWindowIsGone) {
    for (int command : {CMD_OK, CMD_CANCEL}) {
        // The packet's 24-byte name need not end inside its field.
        char packetName[32];
        // The 24 letters have no terminator after them. The seven letters of "OVERRUN" and its
        // null fill the remaining 8 of the 32 bytes, so reading past the field shows up as text
        // but stays inside the array.
        std::memset(packetName, 'G', 24);
        std::strcpy(packetName + 24, "OVERRUN");
        UIWindow* window = nullptr;
        const auto requests = RunInMode(
            [&] {
                window = g_windowMgr.MakeWindow(WID_ALLYGUILDACCEPTWND);
                window->SendMsg(nullptr, UIM_SETINVITER, 2000777, reinterpret_cast<std::intptr_t>(packetName), 0, 0);
                auto* ally = dynamic_cast<UIAllyGuildAcceptWnd*>(window);
                std::string shown;
                // The rows are joined first, because the name could be split between two of them.
                for (const std::string& row : ally->GetTextView()->GetRows()) {
                    shown += row;
                }
                EXPECT_EQ(shown.find("OVERRUN"), std::string::npos);
                EXPECT_NE(shown.find("(" + std::string(24, 'G')), std::string::npos) << shown;
                window->SendMsg(nullptr, UIM_COMMAND, command, 0, 0, 0);
                EXPECT_EQ(g_windowMgr.GetWindow(WID_ALLYGUILDACCEPTWND), nullptr);
                // The window can no longer be found by its id, but the object still takes
                // messages. Neither a default key nor a second OK may add another reply.
                window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
                window->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
            },
            MODE_GAME);
        ASSERT_EQ(requests.size(), 1u) << command;
        EXPECT_EQ(requests[0].message, MM_ALLY_REPLY);
        EXPECT_EQ(requests[0].a, 2000777);
        // The reply carries the inviter's number first, then 1 for OK or 0 for cancel.
        EXPECT_EQ(requests[0].b, command == CMD_OK ? 1 : 0);
        g_windowMgr.Reset();
    }
}

} // namespace
