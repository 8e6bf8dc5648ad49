// The chat line's 30-line history and the whisper field's 30-name history.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "ui/controls/ui_chat_edit_ctrl.h"
#include "ui/framework/ui_messages.h"

namespace {

using controlstest::ControlsTest;

// Stands in for the chat window and keeps the point of each click that its child edits pass on.
class ClickRecorder : public UIWindow {
public:
    void OnLBtnDown(int x, int y) override { clicks.push_back({x, y}); }
    std::vector<std::pair<int, int>> clicks;
};

// Puts the chat line at (10, 20) and the whisper field at (10, 40) of one window. Typed text goes
// to whichever edit has the focus, so a test has to move the focus before it types into the other
// one.
class ChatHistoryTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        m_window = new ClickRecorder();
        m_window->Create(300, 60);
        g_windowMgr.AddWindow(m_window);
        m_line = Add(new UIChatEditCtrl(), 20);
        m_name = Add(new UIWhisperEditCtrl(), 40);
        Focus(m_line);
    }
    template <class T> T* Add(T* edit, int y) {
        edit->Create(200, 16);
        edit->Move(10, y);
        m_window->AddChild(edit);
        return edit;
    }
    // Types a line and sends it as the chat window does.
    void Send(const std::string& text) {
        Type(text);
        // StoreHistory keeps what the line holds at the moment of the call, so it comes before the
        // message that sends the line.
        m_line->StoreHistory();
        m_line->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    }
    std::string Walk(int message) {
        // The message goes straight to the chat line, whatever has the focus, and the result is
        // the text shown after that one step.
        m_line->SendMsg(nullptr, message, 0, 0, 0, 0);
        return m_line->GetText();
    }

    ClickRecorder* m_window = nullptr;
    UIChatEditCtrl* m_line = nullptr;
    UIWhisperEditCtrl* m_name = nullptr;
};

TEST_F(ChatHistoryTest, UpAndDownWalkTheLinesSent) {
    Send("a");
    Send("b");
    Send("c");
    // This text is never sent. The walk keeps it as the place after the newest entry, so stepping
    // down past "c" brings it back.
    Type("typing");
    EXPECT_EQ(Walk(UIM_SELECTPREV), "c");
    EXPECT_EQ(Walk(UIM_SELECTPREV), "b");
    EXPECT_EQ(Walk(UIM_SELECTNEXT), "c");
    EXPECT_EQ(Walk(UIM_SELECTNEXT), "typing") << "the line that was being typed";
    EXPECT_EQ(Walk(UIM_SELECTNEXT), "typing") << "nothing past it";
    EXPECT_EQ(Walk(UIM_SELECTPREV), "c");
    EXPECT_EQ(Language().Anchor, 0) << "the entry is selected whole";
    EXPECT_EQ(Language().Caret, 1);
    EXPECT_EQ(Walk(UIM_SELECTPREV), "b");
    EXPECT_EQ(Walk(UIM_SELECTPREV), "a");
    EXPECT_EQ(Walk(UIM_SELECTPREV), "a") << "the oldest again";
}

TEST_F(ChatHistoryTest, AnEditedEntryReplacesItAndEmptyLinesAreNotKept) {
    Send("a");
    Send("b");
    Send("c");
    Walk(UIM_SELECTPREV);
    Walk(UIM_SELECTPREV);
    // A walk leaves the entry selected whole, so typing would replace it. An empty selection at 1
    // puts the caret after "b", and the "x" makes it "bx".
    Language().SetSelection(1, 1);
    Type("x");
    // The return value 1 says that something was stored. The second entry is overwritten in place,
    // so the history still has three lines.
    EXPECT_EQ(m_line->StoreHistory(), 1);
    EXPECT_EQ(m_line->GetHistory(), (std::vector<std::string>{"a", "bx", "c"}));
    EXPECT_EQ(m_line->GetText(), "c") << "the line shows the next entry";
    m_line->SetText("");
    Focus(m_line);
    EXPECT_EQ(m_line->StoreHistory(), 0);
    EXPECT_EQ(m_line->GetHistory().size(), 3u);
}

TEST_F(ChatHistoryTest, TheHistoryKeepsTheLast30Lines) {
    for (int i = 1; i <= 31; ++i) {
        Send("line " + std::to_string(i));
    }
    ASSERT_EQ(m_line->GetHistory().size(), 30u);
    EXPECT_EQ(m_line->GetHistory().front(), "line 2");
    EXPECT_EQ(m_line->GetHistory().back(), "line 31");
    EXPECT_EQ(Walk(UIM_SELECTPREV), "line 31");
}

TEST_F(ChatHistoryTest, AClickOnADisabledLineStillReachesTheWindow) {
    Focus(nullptr);
    m_line->m_disabled = 1;
    m_line->OnLBtnDown(5, 3);
    EXPECT_EQ(g_windowMgr.GetFocus(), nullptr);
    ASSERT_EQ(m_window->clicks.size(), 1u);
    // The line stands at (10, 20), so its point (5, 3) is (15, 23) in the window.
    EXPECT_EQ(m_window->clicks[0], (std::pair<int, int>{15, 23})) << "in the window's coordinates";
    m_line->m_disabled = 0;
    // Once enabled, the line takes the focus and still passes the click on, which makes the second
    // recorded click.
    m_line->OnLBtnDown(5, 3);
    EXPECT_EQ(g_windowMgr.GetFocus(), m_line);
    EXPECT_EQ(m_window->clicks.size(), 2u);
}

TEST_F(ChatHistoryTest, WhisperNamesAreKeptOnceWhenTheFieldIsLeft) {
    Focus(m_name);
    Type("Alice");
    // Moving the focus away is what stores the name; no call to StoreHistory is needed here.
    Focus(m_line);
    Focus(m_name);
    Type("Bob");
    Focus(m_line);
    Focus(m_name);
    // "Alice" is already in the list, so leaving the field adds nothing and does not move her
    // behind "Bob".
    Type("Alice");
    Focus(m_line);
    EXPECT_EQ(m_name->GetHistory(), (std::vector<std::string>{"Alice", "Bob"}));
    EXPECT_EQ(m_name->GetText(), "Alice") << "a stored name changes nothing";
    Focus(m_name);
    Type("Carol");
    Focus(m_line);
    EXPECT_EQ(m_name->GetText(), "Carol") << "a new name stays shown";
    Focus(m_name);
    // The field shows "Carol", the newest of the three, so one step up gives "Bob". The two steps
    // down then pass "Carol" and end on the empty field.
    m_name->SendMsg(nullptr, UIM_SELECTPREV, 0, 0, 0, 0);
    EXPECT_EQ(m_name->GetText(), "Bob");
    m_name->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
    m_name->SendMsg(nullptr, UIM_SELECTNEXT, 0, 0, 0, 0);
    EXPECT_EQ(m_name->GetText(), "") << "past the newest: an empty field";
}

// A name typed into an emptied field drops the oldest once 30 are kept; a name typed while
// the list is walked (the field still shows a stored name) is appended past 30.
TEST_F(ChatHistoryTest, OnlyNamesStoredOnAFreshFieldDropTheOldest) {
    auto enter = [this](const std::string& name, bool fresh) {
        Focus(m_name);
        // Emptying the field ends any walk. Without that the old name is still shown, and the new
        // one counts as typed while walking.
        if (fresh) {
            m_name->SetText("");
        }
        Type(name);
        Focus(m_line);
    };
    // This enters 31 names, name0 to name30, so the cap of 30 drops name0.
    for (int i = 0; i <= 30; ++i) {
        enter("name" + std::to_string(i), true);
    }
    ASSERT_EQ(m_name->GetHistory().size(), 30u);
    EXPECT_EQ(m_name->GetHistory().front(), "name1");
    EXPECT_EQ(m_name->GetHistory().back(), "name30");

    Focus(m_name);
    m_name->SendMsg(nullptr, UIM_SELECTPREV, 0, 0, 0, 0);
    ASSERT_EQ(m_name->GetText(), "name29");
    Type("walked"); // over the selected entry
    Focus(m_line);
    ASSERT_EQ(m_name->GetHistory().size(), 31u) << "stored while walking: no cap";
    EXPECT_EQ(m_name->GetHistory().front(), "name1");
    EXPECT_EQ(m_name->GetHistory().back(), "walked");
    EXPECT_EQ(m_name->GetText(), "walked");
    // The index follows the name just stored: 30 is the last place in a list of 31.
    EXPECT_EQ(m_name->GetHistoryIndex(), 30);

    enter("again", false); // the field still shows "walked": still walking
    EXPECT_EQ(m_name->GetHistory().size(), 32u);

    enter("fresh", true);
    // One name is added and one dropped, so the list stays at 32 and is not cut back to 30.
    ASSERT_EQ(m_name->GetHistory().size(), 32u) << "a fresh name drops the oldest";
    EXPECT_EQ(m_name->GetHistory().front(), "name2");
    EXPECT_EQ(m_name->GetHistory().back(), "fresh");
    EXPECT_EQ(m_name->GetHistoryIndex(), 31);
}

} // namespace
