// The help note: its wrapped label takes the height of its lines, it opens beside the
// vending setup window, and it can be dragged by its text.
#include <gtest/gtest.h>

#include <string>

#include "locale/ui_path.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/social/ui_note_wnd.h"
#include "ui/windows/social/ui_static_text_lf.h"

namespace {

// Drives the note through the window manager and checks its size, scrolling, placement, dragging
// and pixels. Open requests the note, which the manager builds or hands back if it is already
// there, and the tests reach the scroll area and label through it. Closing is deferred: a closed
// note stays pending until the manager deletes it. SetUp loads message 3221 beforehand because a
// fresh note takes its text from there.
class NoteWndTest : public windowtest::WindowMgrTest {
protected:
    void SetUp() override {
        WindowMgrTest::SetUp();
        LoadMessages({{3045, "Close"}, {3221, "Open your shop with the items you sell."}});
    }
    static UINoteWnd* Open() { return dynamic_cast<UINoteWnd*>(g_windowMgr.MakeWindow(WID_NOTEWND)); }
};

TEST_F(NoteWndTest, TheLabelTakesTheHeightOfItsLines) {
    UINoteWnd* note = Open();
    ASSERT_NE(note, nullptr);
    UIStaticText_LF* label = note->GetScrollArea()->GetLabel();
    ASSERT_NE(label, nullptr) << "the manager filled it with message 3221";
    EXPECT_EQ(label->GetText(), "Open your shop with the items you sell.");
    EXPECT_EQ(label->GetHeight(), 12);
    // Of the note's 358 pixels, 35 and 13 are taken off, which leaves 310; the message fits there
    // as one line of 12.
    EXPECT_EQ(label->GetWidth(), 358 - 35 - 13);
    const struct {
        const char* text;
        int height;
    } cases[] = {{"one line", 12}, {"one\ntwo\nthree", 36}};
    for (const auto& c : cases) {
        note->GetScrollArea()->SetText(c.text);
        // SetText replaces the label, so a pointer fetched before the call must not be used after
        // it.
        label = note->GetScrollArea()->GetLabel();
        EXPECT_EQ(label->GetHeight(), c.height) << c.text;
        EXPECT_EQ(note->GetScrollArea()->GetChildren().size(), 3u) << "the old label went: one label and two bars";
    }
}

TEST_F(NoteWndTest, ALongTextScrollsByTheWheelWithItsBarsHidden) {
    UINoteWnd* note = Open();
    std::string text;
    for (int i = 0; i < 40; ++i) {
        text += "line\n";
    }
    UINoteWnd_Scroll* area = note->GetScrollArea();
    area->SetText(text);
    EXPECT_TRUE(area->IsVertBarShown());
    EXPECT_EQ(area->GetVertBar()->GetShow(), 0) << "the bar is hidden";
    // The label passes the wheel on to its scroll area: -120 scrolls down 12 pixels, the height of
    // one line, and +120 scrolls back.
    area->GetLabel()->OnWheel(-120);
    EXPECT_EQ(area->GetScrollY(), 12);
    area->OnWheel(120);
    EXPECT_EQ(area->GetScrollY(), 0);
}

TEST_F(NoteWndTest, ItOpensBesideTheVendingSetupWindowOrCentred) {
    UINoteWnd* centred = Open();
    EXPECT_EQ(centred->GetX(), (640 - 358) / 2);
    EXPECT_EQ(centred->GetY(), (480 - 275) / 2);
    EXPECT_EQ(Open(), centred) << "a second request does nothing";
    g_windowMgr.DeleteWindow(WID_NOTEWND);
    // The deletion is completed here so that the next Open builds a new note, which chooses its
    // place afresh.
    g_windowMgr.DeletePendingWindows();

    // Without the pull of the neighbour's edge the gap stays.
    g_snapMgr.SetEnabled(false);
    UIWindow* vending = g_windowMgr.MakeWindow(WID_MERCHANTSHOPMAKEWND);
    ASSERT_NE(vending, nullptr);
    vending->Move(20, 30);
    UINoteWnd* beside = Open();
    g_snapMgr.SetEnabled(true);
    EXPECT_EQ(beside->GetX(), vending->GetX() + vending->GetWidth() + 5);
    EXPECT_EQ(beside->GetY(), vending->GetY());
}

TEST_F(NoteWndTest, DraggingTheTextMovesTheNoteAndCloseDeletesIt) {
    UINoteWnd* note = Open();
    note->Move(100, 80);
    UIStaticText_LF* label = note->GetScrollArea()->GetLabel();
    label->OnLBtnDown(10, 4);
    EXPECT_TRUE(note->IsDragging());
    EXPECT_EQ(g_windowMgr.GetCapture(), note);
    // The label lies at (23, 27) in the note, so the press at (10, 4) is (33, 31) there. The move
    // to (63, 51) is a step of (30, 20), which takes the note from (100, 80) to (130, 100).
    note->OnMouseMove(10 + 23 + 30, 4 + 27 + 20);
    note->GetScrollArea()->OnLBtnUp(40, 24);
    EXPECT_FALSE(note->IsDragging());
    EXPECT_EQ(note->GetX(), 130);
    EXPECT_EQ(note->GetY(), 100);
    note->SendMsg(nullptr, UIM_COMMAND, CMD_CLOSE, 0, 0, 0);
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(note));
}

TEST_F(NoteWndTest, DrawsItsPanelAndText) {
    UINoteWnd* note = Open();
    note->InvalidateAll();
    note->UpdateSurface(1);
    EXPECT_EQ(PixelAt(*note, 20, 200) & 0xFFFFFF, 0xF7F7F7u) << "the paper";
    EXPECT_EQ(PixelAt(*note, 4, 200) & 0xFFFFFF, 0xFFFFFFu) << "the white panel";
    EXPECT_EQ(PixelAt(*note, 0, 0) & 0xFFFFFF, 0xFF00FFu) << "a cut corner stays transparent";
}

} // namespace
