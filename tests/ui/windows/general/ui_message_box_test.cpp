// The message box: its buttons by kind, the wrap widths, the count-down (also across the
// clock's wrap) and the closing rules of the box that closes itself.
#include <gtest/gtest.h>

#include <algorithm>

#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_message_box.h"

namespace {

using windowtest::WindowMgrTest;

// Builds message boxes under the window manager and watches them through their children, the text
// they show and the manager's modal result. A box is set up, added to the manager, then driven by
// messages or, for the count-down, by moving the test clock and calling OnProcess. The result mode
// decides how an answer shows: mode 1 leaves it in the modal result, mode 0 marks the box for
// deletion instead.
class MessageBoxTest : public WindowMgrTest {
protected:
    UIMessageBox* Make(const char* text, int kind, int defaultYes = 0, int timeOutMs = 0, int resultMode = 1,
                       int width = 280, const char* picture = nullptr) {
        auto* box = new UIMessageBox();
        box->Setup(text, kind, defaultYes, timeOutMs, "message", width, 120, resultMode, picture);
        g_windowMgr.AddWindow(box);
        return box;
    }
    // Whatever is neither the text viewer nor a picture counts as a button. The ids keep the order
    // of the children, so a comparison also checks the order of the buttons.
    static std::vector<int> ButtonIds(UIWindow* box) {
        std::vector<int> ids;
        for (UIWindow* child : box->GetChildren()) {
            if (dynamic_cast<UITextViewer*>(child) == nullptr && dynamic_cast<UIStaticBitmap*>(child) == nullptr) {
                ids.push_back(child->GetId());
            }
        }
        return ids;
    }
    static std::size_t LongestRow(UIMessageBox* box) {
        std::size_t longest = 0;
        for (const std::string& row : box->GetTextView()->GetRows()) {
            longest = std::max(longest, row.size());
        }
        return longest;
    }
    // Sends a key (UIM_DEFAULT or UIM_CANCEL) and gives the modal result it set.
    static int Answer(UIMessageBox* box, int key) {
        // Cleared first, so that an answer left by an earlier key cannot pass for this one.
        g_windowMgr.SetModalResult(0);
        box->SendMsg(nullptr, key, 0, 0, 0, 0);
        return g_windowMgr.GetModalResult();
    }
};

TEST_F(MessageBoxTest, EachKindHasItsButtonsAndItsEnterAndEscAnswers) {
    struct Case {
        int kind;
        int defaultYes;
        std::vector<int> buttons;
        int enter;
        int esc;
    };
    // For kind 2 defaultYes picks what Enter answers, while Esc answers CMD_NO either way. Kind 3
    // has no button at all, yet Enter still gives CMD_CANCEL.
    for (const Case& c : {Case{0, 0, {CMD_OK}, CMD_OK, WID_NONE}, Case{2, 1, {CMD_YES, CMD_NO}, CMD_YES, CMD_NO},
                          Case{2, 0, {CMD_YES, CMD_NO}, CMD_NO, CMD_NO}, Case{4, 0, {CMD_CANCEL}, CMD_CANCEL, WID_NONE},
                          Case{3, 1, {}, CMD_CANCEL, WID_NONE}}) {
        UIMessageBox* box = Make("text", c.kind, c.defaultYes);
        EXPECT_EQ(ButtonIds(box), c.buttons) << c.kind;
        EXPECT_EQ(Answer(box, UIM_DEFAULT), c.enter) << c.kind;
        EXPECT_EQ(Answer(box, UIM_CANCEL), c.esc) << c.kind;
        g_windowMgr.Reset();
    }
}

TEST_F(MessageBoxTest, TheButtonsStandAtTheRightOfTheBottomRow) {
    UIMessageBox* box = Make("text", 2, 1);
    const auto& children = box->GetChildren();
    // The text viewer comes first, then Yes and No; with a width of 280 they stand at x 189 and
    // 234, 45 pixels apart.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[1]->GetX(), 280 - 91);
    EXPECT_EQ(children[1]->GetY(), 120 - 24);
    EXPECT_EQ(children[2]->GetX(), 280 - 46);
}

TEST_F(MessageBoxTest, TheTextWrapsAt37CharactersWhenSetUpAnd38AfterACountDownStep) {
    const std::string text(100, 'x');
    UIMessageBox* box = Make(text.c_str(), 0);
    // 280 / 7.5 is 37.3, cut to 37, so the 100 characters need three rows.
    EXPECT_EQ(LongestRow(box), 37u) << "280 / 7.5";
    box->SendMsg(nullptr, UIM_REPLACETEXT, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
    EXPECT_EQ(LongestRow(box), 38u);
    EXPECT_EQ(box->GetTextView()->GetX(), 10);
    EXPECT_EQ(box->GetTextView()->GetWidth(), 260);
    EXPECT_EQ(box->GetTextView()->GetHeight(), 65);
}

TEST_F(MessageBoxTest, APictureMovesTheTextToItsRight) {
    WriteBitmap("pic.bmp", 30, 20, std::vector<DWORD>(600, 0xFF00FF00));
    UIMessageBox* box = Make("text", 0, 0, 0, 1, 280, "pic.bmp");
    ASSERT_NE(box->GetPicture(), nullptr);
    EXPECT_EQ(box->GetPicture()->GetX(), 10);
    EXPECT_EQ(box->GetPicture()->GetY(), 22);
    // The picture's left edge 10, its width 30 and a gap of 10 put the text at 50. The width left
    // is 220, against 260 without a picture.
    EXPECT_EQ(box->GetTextView()->GetX(), 10 + 30 + 10);
    EXPECT_EQ(box->GetTextView()->GetWidth(), 280 - 40 - 20);
}

TEST_F(MessageBoxTest, ACountDownShowsEachSecondAndAnswersYesAtTheEnd) {
    SetNow(1000);
    UIMessageBox* box = Make("Closing in %d", 0, 0, 1500);
    EXPECT_EQ(box->GetShownText(), "Closing in 2") << "the ceiling of 1.5 s";
    // 900 ms are left of the 1500, which round up to 1.
    Advance(600);
    box->OnProcess();
    EXPECT_EQ(box->GetShownText(), "Closing in 1");
    EXPECT_EQ(g_windowMgr.GetModalResult(), 0);
    // The clock now stands at 2500, exactly the end (1000 + 1500). The box answers only once the
    // end is passed, so it takes one more millisecond. The answer is CMD_YES although a box of
    // kind 0 has only an OK button.
    Advance(900);
    box->OnProcess();
    EXPECT_EQ(g_windowMgr.GetModalResult(), 0) << "not past the end yet";
    Advance(1);
    box->OnProcess();
    EXPECT_EQ(g_windowMgr.GetModalResult(), CMD_YES);
    EXPECT_EQ(box->IsCounting(), 0);
}

TEST_F(MessageBoxTest, ACountDownRunsAcrossTheClocksWrap) {
    // The end, 3000 ms later, wraps round to 1999, a smaller number than the start. A plain
    // comparison of the two would end the count-down at once, so the time left has to come from a
    // wrapping difference.
    SetNow(0xFFFFFFFFu - 1000);
    UIMessageBox* box = Make("%d", 0, 0, 3000);
    EXPECT_EQ(box->GetShownText(), "3");
    // The clock reads 499 now, 1500 ms before the end, which shows as 2; the next step of 1501
    // takes it to 2000, one past the end.
    Advance(1500); // the clock wraps here
    box->OnProcess();
    EXPECT_EQ(g_windowMgr.GetModalResult(), 0) << "the end lies after the wrap";
    EXPECT_EQ(box->GetShownText(), "2");
    Advance(1501);
    box->OnProcess();
    EXPECT_EQ(g_windowMgr.GetModalResult(), CMD_YES);
}

TEST_F(MessageBoxTest, ACountDownFormatFromDataIsFilledByHandAndCut) {
    // Only %d is replaced and the other specifiers stay as plain text. Handed to a printf call, %s
    // and %n would read and write through arguments that were never passed.
    UIMessageBox* box = Make("%s%n %d", 0, 0, 2000);
    EXPECT_EQ(box->GetShownText(), "%s%n 2") << "nothing but the number is read";
    const std::string longFormat = std::string(600, 'a') + "%d";
    // 600 letters and the digit would make 601 characters; the result is cut to 511.
    EXPECT_EQ(FormatCountDownText(longFormat, 5).size(), 511u);
    box->SendMsg(nullptr, UIM_SETTEXTFORMAT, reinterpret_cast<std::intptr_t>("left %d"), 0, 0, 0);
    // 999 ms of the 2000 are left, so the new format is filled with 1.
    Advance(1001);
    box->OnProcess();
    EXPECT_EQ(box->GetShownText(), "left 1") << "the next step uses the new format";
}

TEST_F(MessageBoxTest, ABoxThatClosesItselfClosesOnItsAnswersAndOnTheCancelOfACancelBox) {
    struct Case {
        int kind;
        int command;
        bool closes;
    };
    // The last argument given to Make is result mode 0. WID_NONE and the unknown command 300 leave
    // the box open.
    for (const Case& c : {Case{0, CMD_OK, true}, Case{2, CMD_YES, true}, Case{2, CMD_NO, true},
                          Case{4, CMD_CANCEL, true}, Case{0, WID_NONE, false}, Case{0, 300, false}}) {
        UIMessageBox* box = Make("text", c.kind, 0, 0, 0);
        box->SendMsg(nullptr, UIM_COMMAND, c.command, 0, 0, 0);
        // The box is only marked for deletion at this point, so the pointer can still be asked
        // about; Reset then clears the manager for the next case.
        EXPECT_EQ(g_windowMgr.IsPendingDelete(box), c.closes) << c.kind << " " << c.command;
        EXPECT_EQ(g_windowMgr.GetModalResult(), 0) << "no modal result in this mode";
        g_windowMgr.Reset();
    }
}

TEST_F(MessageBoxTest, TheResultModeAndTheTextLockAreMessages) {
    // The box starts in mode 0, where CMD_OK would close it; after the switch the same command
    // sets the modal result and leaves the box in place.
    UIMessageBox* box = Make("text", 0, 0, 0, 0);
    box->SendMsg(nullptr, UIM_SETRESULTMODE, 1, 0, 0, 0);
    box->SendMsg(nullptr, UIM_COMMAND, CMD_OK, 0, 0, 0);
    EXPECT_EQ(g_windowMgr.GetModalResult(), CMD_OK);
    EXPECT_FALSE(g_windowMgr.IsPendingDelete(box));
    EXPECT_EQ(box->SendMsg(nullptr, UIM_ISTEXTLOCKED, 0, 0, 0, 0), 0);
    // The lock is kept as a yes or no: 5 reads back as 1, and -1 takes the lock off.
    box->SendMsg(nullptr, UIM_LOCKTEXT, 5, 0, 0, 0);
    EXPECT_EQ(box->SendMsg(nullptr, UIM_ISTEXTLOCKED, 0, 0, 0, 0), 1);
    box->SendMsg(nullptr, UIM_LOCKTEXT, -1, 0, 0, 0);
    EXPECT_EQ(box->SendMsg(nullptr, UIM_ISTEXTLOCKED, 0, 0, 0, 0), 0);
}

} // namespace
