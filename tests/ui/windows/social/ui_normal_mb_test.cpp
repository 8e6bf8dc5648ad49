// The non-blocking confirmation box: which command each key and button answers, where
// the answer goes (bound callback or owner), one answer per box, and its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/ui_harness.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/social/ui_normal_mb.h"

namespace {

using testsupport::RecordingParentWindow;

// Opens boxes through the window manager and reads back what they did. The manager owns each box
// once it is added, so the tests never delete one; an answered box stays readable until
// DeletePendingWindows runs.
class NormalMBTest : public windowtest::WindowMgrTest {
protected:
    UINormalMB* Open(UIWindow* owner, int type, bool defaultIsOk, const char* text = "Feed it?") {
        auto* box = new UINormalMB();
        box->Setup(owner, text, type, defaultIsOk, "Question", 280, 120, nullptr);
        g_windowMgr.AddWindow(box);
        return box;
    }
    // The answers the owner got: b of each UIM_COMMAND 477 sent by the box.
    static std::vector<int> Answers(const RecordingParentWindow& owner, const UINormalMB* box) {
        // The sender is compared as well as the command, so an owner shared by several boxes
        // yields only the answers of the box asked about.
        std::vector<int> answers;
        for (const auto& m : owner.Messages()) {
            if (m.message == UIM_COMMAND && m.a == CMD_NORMALMB_ANSWER && m.sender == box) {
                answers.push_back(static_cast<int>(m.b));
            }
        }
        return answers;
    }
    static std::string ViewerText(const UINormalMB& box) {
        const UITextViewer* viewer = box.GetTextViewer();
        // The string gets its full length first, because CopyText writes into the buffer it is
        // given and cannot make it grow.
        std::string text(static_cast<std::size_t>(viewer->GetTextLength()), '\0');
        viewer->CopyText(text.data(), static_cast<int>(text.size()));
        return text;
    }
};

TEST_F(NormalMBTest, EnterAndEscapeAnswerByTypeAndTheBoxGoes) {
    struct Case {
        int type;
        bool defaultIsOk;
        int key;
        int answer;
    };
    // In a yes/no box Enter follows defaultIsOk, while Escape means No. A box with a single button
    // gives that button's command for Enter and WID_NONE for Escape. Type 1 answers WID_NONE even
    // to Enter, so the owner hears something in each case.
    const Case cases[] = {
        {UINormalMB::TYPE_YESNO, true, UIM_DEFAULT, CMD_YES},  {UINormalMB::TYPE_YESNO, false, UIM_DEFAULT, CMD_NO},
        {UINormalMB::TYPE_YESNO, true, UIM_CANCEL, CMD_NO},    {UINormalMB::TYPE_OK, true, UIM_DEFAULT, CMD_OK},
        {UINormalMB::TYPE_OK, true, UIM_CANCEL, WID_NONE},     {UINormalMB::TYPE_CANCEL, true, UIM_DEFAULT, CMD_CANCEL},
        {UINormalMB::TYPE_CANCEL, true, UIM_CANCEL, WID_NONE}, {1, true, UIM_DEFAULT, WID_NONE},
    };
    for (const Case& c : cases) {
        RecordingParentWindow owner;
        UINormalMB* box = Open(&owner, c.type, c.defaultIsOk);
        box->SendMsg(nullptr, c.key, 0, 0, 0, 0);
        // The box only waits for deletion at this point, so its address can still be matched with
        // the sender in the owner's messages.
        EXPECT_EQ(Answers(owner, box), std::vector<int>{c.answer}) << c.type << " " << c.key;
        EXPECT_TRUE(g_windowMgr.IsPendingDelete(box));
        // The box goes before the owner leaves its scope at the end of the pass, so no box is left
        // pointing to a dead owner.
        g_windowMgr.DeletePendingWindows();
    }
}

TEST_F(NormalMBTest, ABoundCallbackTakesItsCommandAndOnlyThatOne) {
    int fed = 0;
    UINormalMB* ok = Open(nullptr, UINormalMB::TYPE_YESNO, true);
    // This box has no owner, so the callback is the only place the answer can go. It holds fed by
    // reference, which is why the counter is declared before the boxes.
    ok->BindCallback(CMD_YES, [&] { ++fed; });
    ok->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
    EXPECT_EQ(fed, 1);

    RecordingParentWindow owner;
    UINormalMB* cancelled = Open(&owner, UINormalMB::TYPE_YESNO, true);
    cancelled->BindCallback(CMD_YES, [&] { ++fed; });
    // Yes has a callback but No does not, so this answer takes the other way and reaches the owner
    // as a message, while fed stays at 1.
    cancelled->SendMsg(nullptr, UIM_COMMAND, CMD_NO, 0, 0, 0);
    EXPECT_EQ(fed, 1) << "Cancel runs nothing";
    EXPECT_EQ(Answers(owner, cancelled), std::vector<int>{CMD_NO}) << "an unbound command still reaches the owner";
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(ok));
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(cancelled));
}

TEST_F(NormalMBTest, ASecondClickBeforeTheBoxIsGoneAnswersNothing) {
    RecordingParentWindow owner;
    UINormalMB* box = Open(&owner, UINormalMB::TYPE_YESNO, true);
    box->SendMsg(nullptr, UIM_COMMAND, CMD_NO, 0, 0, 0);
    // The box still exists after its first answer and can receive another click. The first one
    // counts: the owner gets No and never the Yes that follows.
    box->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
    EXPECT_EQ(Answers(owner, box), std::vector<int>{CMD_NO});

    UINormalMB* orphan = Open(&owner, UINormalMB::TYPE_YESNO, true);
    // The owner is still alive here but the box no longer knows it, so an empty answer list shows
    // that the link was really cut.
    orphan->ForgetOwner();
    orphan->SendMsg(nullptr, UIM_COMMAND, CMD_YES, 0, 0, 0);
    EXPECT_TRUE(Answers(owner, orphan).empty());
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(orphan)) << "with nobody to tell, the box still closes";
}

TEST_F(NormalMBTest, SetupCentresTheBoxAndTheReplacingMessageReplaces) {
    LoadMessages({{3700, "Notice"}});
    auto* box = new UINormalMB();
    // A null title makes the box take message 3700, so the messages must be loaded before Setup.
    // On the 640 by 480 screen a box of 280 by 120 lands at 180, 180.
    box->Setup(nullptr, "first text", UINormalMB::TYPE_YESNO, true, nullptr, 280, 120, nullptr);
    g_windowMgr.AddWindow(box);
    EXPECT_EQ(box->GetTitle(), "Notice");
    EXPECT_EQ(box->GetX(), (640 - 280) / 2);
    EXPECT_EQ(box->GetY(), (480 - 120) / 2);
    EXPECT_EQ(ViewerText(*box), "first text");
    // The text travels as a pointer inside an integer argument, so it has to stay valid for the
    // length of the call; a string literal does.
    box->SendMsg(nullptr, UIM_REPLACETEXT, reinterpret_cast<std::intptr_t>("second"), 0, 0, 0);
    EXPECT_EQ(ViewerText(*box), "second");
    box->Invalidate();
    box->UpdateSurface(1);
}

} // namespace
