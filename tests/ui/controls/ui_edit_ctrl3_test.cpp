// The multi-line edit: line breaks, the caret over lines, scrolling and item links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls_fixture.h"
#include "gamedata/item_record.h"
#include "gamedata/item_text_tables.h"
#include "graphics/dc_bitmap.h"
#include "platform/win32/win_window.h"
#include "support/client_env.h"
#include "support/recording_placeholder_wnd.h"
#include "ui/controls/ui_edit_ctrl3.h"
#include "ui/controls/ui_item_tag_button.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"

namespace {

using controlstest::ControlsTest;

// The caret is set through Language() and read back from m_language, not from the edit itself. The
// box is 150 wide and three lines high, and the wrapping, scrolling and pixel sums below rest on
// that.
class MultiLineTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        SetNow(1000); // the caret's visible phase
        m_form = new UIWindow();
        m_form->Create(300, 200);
        g_windowMgr.AddWindow(m_form);
        m_edit = new UIEditCtrl3();
        m_edit->Create(150, 42); // three lines of 14
        m_edit->Move(10, 10);
        m_edit->SetId(CTRL_MAIL_BODY);
        m_form->AddChild(m_edit);
    }
    void TearDown() override {
        // The item tables are global, so entries written by the link tests are cleared here before
        // another test can see them.
        ResetItemTextTables();
        ControlsTest::TearDown();
    }

    // Focused with the caret at `caret`, drawn once.
    void Edit(const std::string& text, int caret) {
        m_edit->SetText(text.c_str());
        Focus(m_edit);
        // Placed after the text and the focus so that neither can move the caret afterwards; the
        // draw then lays the lines out around it.
        Language().SetSelection(caret, caret);
        Draw(*m_edit);
    }
    int Key(int key) {
        // The answer is kept before drawing, because callers compare it with kUIKeyTaken.
        const int answer = m_edit->SendMsg(nullptr, UIM_KEYDOWN, key, 0, 0, 0);
        Draw(*m_edit);
        return answer;
    }
    void Message(int message, int a = 0) {
        m_edit->SendMsg(nullptr, message, a, 0, 0, 0);
        Draw(*m_edit);
    }
    int Caret() const { return m_language->Caret; }

    UIWindow* m_form = nullptr;
    UIEditCtrl3* m_edit = nullptr;
};

TEST_F(MultiLineTest, EnterBreaksTheLineAndBackspaceJoinsItAgain) {
    Edit("ab", 2);
    Message(UIM_DEFAULT);
    EXPECT_EQ(m_edit->GetText(), "ab\r\n");
    // A break counts as two characters, so after "ab" the caret stands at 2 + 2 = 4.
    EXPECT_EQ(Caret(), 4);
    // A break at the very end adds no second entry; it is only flagged on the line it closes.
    ASSERT_EQ(m_edit->GetLines().size(), 1u);
    EXPECT_TRUE(m_edit->GetHardBreaks()[0]);
    // Backspace: the key deletes the "\n", its character message the "\r".
    if (Key(VK_BACK) == kUIKeyTaken) {
        // Sent only if the key was taken, so the two characters of the break go in two separate
        // steps.
        Language().OnChar(VK_BACK, 0);
    }
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetText(), "ab");
}

TEST_F(MultiLineTest, EnterGoesToTheWindowWhenAskedAndShiftEnterBreaks) {
    m_edit->m_enterForwards = 1;
    class Parent : public UIWindow {
    public:
        int SendMsg(UIWindow*, int message, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {
            defaults += message == UIM_DEFAULT ? 1 : 0;
            return 0;
        }
        int defaults = 0;
    };
    auto* parent = new Parent();
    parent->Create(200, 100);
    g_windowMgr.AddWindow(parent);
    // Detached without being destroyed, since the same edit is given to the new parent on the next
    // line.
    m_form->RemoveChild(m_edit, false);
    parent->AddChild(m_edit);
    Edit("ab", 2);
    Message(UIM_DEFAULT);
    EXPECT_EQ(parent->defaults, 1);
    EXPECT_EQ(m_edit->GetText(), "ab");
    // Holds Shift down until the end of the body; with it Enter breaks the line even though
    // m_enterForwards is set.
    testsupport::ScopedModifiers shift(KMOD_SHIFT);
    Message(UIM_DEFAULT);
    EXPECT_EQ(m_edit->GetText(), "ab\r\n");
}

TEST_F(MultiLineTest, TheCaretStepsOverLineBreaksAsOne) {
    // The break occupies offsets 3 and 4 and "d" is at 5. Left and Right jump between 3 and 5, so
    // the caret never rests between the two break characters.
    Edit("abc\r\ndef", 5);
    EXPECT_EQ(Key(VK_LEFT), kUIKeyTaken);
    EXPECT_EQ(Caret(), 3) << "Left from the start of a line lands before the break";
    Key(VK_RIGHT);
    EXPECT_EQ(Caret(), 5) << "Right before the break lands after it";
    Language().SetSelection(0, 0);
    Draw(*m_edit);
    Key(VK_END);
    EXPECT_EQ(Caret(), 3) << "End stops before the break";
    // 7 lies inside the second line, which begins at 5, so Home must stop there and not at 0.
    Language().SetSelection(7, 7);
    Draw(*m_edit);
    Key(VK_HOME);
    EXPECT_EQ(Caret(), 5);
    Key(VK_F1);
    EXPECT_EQ(Caret(), 5) << "other keys do nothing";
}

TEST_F(MultiLineTest, UpAndDownKeepTheColumnWherever) {
    Edit("ab\r\ncdefgh\r\nijklmn", 9); // line 1, column 5
    Message(UIM_SELECTPREV);
    EXPECT_EQ(Caret(), 2) << "a shorter line above: its end, before the break";
    Edit("abcdefgh\r\nabcdef", 12); // line 1, column 2
    Message(UIM_SELECTPREV);
    EXPECT_EQ(Caret(), 2);
    Message(UIM_SELECTNEXT);
    EXPECT_EQ(Caret(), 12);
    Message(UIM_SELECTNEXT);
    EXPECT_EQ(Caret(), 12) << "nothing below the last line";
    Edit("abc", 1);
    Message(UIM_SELECTPREV);
    EXPECT_EQ(Caret(), 1) << "a single line without a break does not move";
}

TEST_F(MultiLineTest, TheBarAppearsOnlyWhenLinesDoNotFit) {
    m_edit->SetText("1\r\n2\r\n3\r\n4");
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetLineCount(), 4);
    EXPECT_EQ(m_edit->GetScrollBar()->GetRange(), 0) << "one line more than fits, view at the top";
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 0);
    Focus(m_edit);
    Language().SetSelection(10, 10);
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 1) << "the caret scrolled the view";
    EXPECT_GT(m_edit->GetScrollBar()->GetRange(), 0);

    m_edit->SetText("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    Focus(m_edit);
    Language().SetSelection(0, 0);
    Draw(*m_edit);
    ASSERT_GT(m_edit->GetScrollBar()->GetRange(), 0);
    // Seven lines less the three that fit leave 4 positions to scroll.
    EXPECT_EQ(m_edit->GetScrollBar()->GetRange(), 4);
    m_edit->OnWheel(-120);
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 3) << "the wheel towards the user: 3 lines down";
    EXPECT_EQ(m_edit->SendMsg(nullptr, UIM_PAGEDOWN, 0, 0, 0, 0), 1) << "clamped to the last page";
    EXPECT_EQ(m_edit->SendMsg(nullptr, UIM_VSCROLL, -10, 0, 0, 0), -4);
    Draw(*m_edit);
    EXPECT_EQ(m_edit->GetFirstVisibleLine(), 0) << "the view stays where the player put it";
}

TEST_F(MultiLineTest, LongLinesWrapAndTheCaretLineFollows) {
    Edit(std::string(60, 'x'), 60);
    ASSERT_GE(m_edit->GetLines().size(), 2u);
    // The caret is behind the last character, so it must be on the last wrapped line, although the
    // text holds no break.
    EXPECT_EQ(m_edit->GetCaretLine(), static_cast<int>(m_edit->GetLines().size()) - 1);
    for (const std::string& line : m_edit->GetLines()) {
        // Wrapped lines must fit the width of 150 less 6 in total, measured at text size 12.
        EXPECT_LE(UIWindow::GetTextWidth(line.c_str(), 0, 0, 12), 150 - 6);
    }
}

TEST_F(MultiLineTest, AnEmptyEditShowsTheCaretAtItsCorner) {
    Draw(*m_edit);
    const DWORD* pixels = m_edit->GetSurface()->GetPixels();
    int ink = 0;
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 6; ++x) {
            // A row of the surface is 150 pixels long, the width of the edit. The mask drops the
            // top byte, so whatever is not white counts as ink.
            ink += (pixels[y * 150 + x] & 0xFFFFFF) != 0xFFFFFF ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 0);
}

class MultiLineLinkTest : public MultiLineTest {
protected:
    void SetUp() override {
        MultiLineTest::SetUp();
        // Starts from empty tables, so the two names below are the only ones a link can find.
        ResetItemTextTables();
        g_itemDescTable[1201].identifiedDisplayName = "Knife";
        g_itemDescTable[512].identifiedDisplayName = "Apple";
    }
};

TEST_F(MultiLineLinkTest, ItemLinksShowAsLabelsWithButtons) {
    const std::string knife = "<ITEML>000000jn&00)00)00)00</ITEML>";
    const std::string apple = "<ITEML>0000008g&00)00)00)00)00</ITEML>";
    m_edit->SetText(("take " + knife + "\r\nand " + apple).c_str());
    Draw(*m_edit);
    // The text itself now holds the names in angle brackets; the item code is no longer part of
    // it.
    EXPECT_EQ(m_edit->GetText(), "take <Knife>\r\nand <Apple>");
    const std::vector<UIItemTagButton*> buttons = m_edit->GetTagButtons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->m_line, 0);
    EXPECT_EQ(buttons[1]->m_line, 1);
    // The left margin of 3 plus the width of the text before the link, less 1.
    EXPECT_EQ(buttons[0]->GetX(), 3 + UIWindow::GetTextWidth("take ", 0, 0, 12) - 1) << "placed by width alone";
    // Lines are 14 high, so the second line's button sits at 15.
    EXPECT_EQ(buttons[1]->GetY(), 14 + 1);
    EXPECT_EQ(buttons[1]->GetToolTip(), "Apple");

    // The second button is clicked, so the window must receive Apple's record, id 512, and not
    // that of the first link.
    buttons[1]->OnLBtnDown(2, 2);
    auto* info = dynamic_cast<UIRecordingPlaceholderWnd*>(g_windowMgr.GetWindow(WID_ITEMCOLLECTIONWND));
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->CountMessages(UIM_SHOWITEMINFO), 1);
    // a carries a pointer to the item record, which is read here straight after the click.
    EXPECT_EQ(reinterpret_cast<const SItemRecord*>(info->Messages().back().a)->GetItemId(), 512);

    m_edit->SetText(("again " + knife).c_str());
    EXPECT_EQ(m_edit->GetTagButtons().size(), 1u) << "a new text replaces the buttons";
}

TEST_F(MultiLineLinkTest, ACodeThatDoesNotDecodeStaysAsWritten) {
    const std::string unknown = "<ITEML>00000zzz</ITEML>";
    const std::string knife = "<ITEML>000000jn&00)00)00)00</ITEML>";
    m_edit->m_maxLength = 255;
    m_edit->SetText(("a " + unknown + " b " + knife).c_str());
    // The failed code is kept letter for letter and does not stop the search: the link after it
    // still becomes a label and gets the only button.
    EXPECT_EQ(m_edit->GetText(), "a " + unknown + " b <Knife>");
    EXPECT_EQ(m_edit->GetTagButtons().size(), 1u);
}

} // namespace
