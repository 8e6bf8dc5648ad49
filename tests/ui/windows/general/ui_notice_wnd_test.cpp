// The notice window on notice files of the test's own: the first run, changed and
// unchanged notices, the resume line, pages, the wheel and notices beyond the limits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/child_windows.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/framework/window_mgr_fixture.h"
#include "ui/windows/general/ui_notice_wnd.h"

namespace {

// The text of the window's label i, top first.
std::string LabelText(const UINoticeWnd& window, int i) {
    // The at() call throws when the window has fewer labels than expected, so a missing label
    // fails the test instead of reading past the vector.
    return testsupport::ChildrenOfType<UIStaticText>(window).at(static_cast<std::size_t>(i))->GetText();
}

using windowtest::WindowMgrTest;

// Ends each line, the last one included, with a line break. The tests count on this adding no
// empty line at the end: Lines(0, 30) is a notice of 30 lines.
std::string Lines(int from, int count) {
    std::string text;
    for (int i = from; i < from + count; ++i) {
        text += "Line " + std::to_string(i) + "\r\n";
    }
    return text;
}

class NoticeTest : public WindowMgrTest {
protected:
    // Binary mode keeps the line breaks and the zero byte as they are on disk. A file that can't
    // be opened reads as an empty string, which differs from a read file holding one zero byte.
    static std::string Read(const char* name) {
        std::ifstream file(name, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }
    void Write(const char* name, const std::string& bytes) { m_env.WriteFile(name, bytes); }
    static UINoticeWnd* Open() { return dynamic_cast<UINoticeWnd*>(g_windowMgr.MakeWindow(WID_NOTICEWND)); }
    // The notice seen before: the check copy equals it and the read byte is `read`.
    void SeenBefore(const std::string& notice, int read) {
        // Both copies must be equal byte for byte, or the window takes the notice as changed and
        // ignores the read byte. A test of a changed notice therefore calls this first and then
        // overwrites the notice file alone.
        Write(UINoticeWnd::kNoticeFile, notice);
        Write(UINoticeWnd::kCheckFile, notice);
        Write(UINoticeWnd::kReadFile, std::string(1, static_cast<char>(read)));
    }
};

TEST_F(NoticeTest, TheFirstRunWritesThePlaceholdersAndCloses) {
    UINoticeWnd* window = Open();
    ASSERT_NE(window, nullptr);
    // The window decides to close while it is being made, yet MakeWindow still returns it. It is
    // only marked for deletion at this point, so the pointer can still be asked about.
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
    const std::string placeholder = "\xB0\xF8\xC1\xF6\xBB\xE7\xC7\xD7\xC6\xC4\xC0\xCF\xBE\xF8\xC0\xBD";
    EXPECT_EQ(Read(UINoticeWnd::kNoticeFile), placeholder);
    EXPECT_EQ(Read(UINoticeWnd::kCheckFile), placeholder) << "then the notice is copied over the check file";
    // One zero byte, so the string is built with a count; a plain "\0" literal would convert to an
    // empty string.
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\0'));
}

TEST_F(NoticeTest, ANoticeReadToItsEndClosesAtOnceAndAChangeAnywhereOpensItAgain) {
    // The 1,100 lines come to 10,990 bytes, so a comparison that stops early would miss a change
    // near the end. The read byte 255 marks the notice as read to its end.
    const std::string notice = Lines(0, 1100);
    SeenBefore(notice, 255);
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(Open()));
    g_windowMgr.Reset();
    std::string changed = notice;
    changed[changed.size() - 3] = 'X'; // far past the first 1,000 bytes
    SeenBefore(notice, 255);
    Write(UINoticeWnd::kNoticeFile, changed);
    UINoticeWnd* window = Open();
    EXPECT_FALSE(g_windowMgr.IsPendingDelete(window)) << "the whole file is compared";
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\0'));
    EXPECT_EQ(Read(UINoticeWnd::kCheckFile), changed);
    EXPECT_EQ(LabelText(*window, 0), "Line 0");
    EXPECT_EQ(LabelText(*window, 18), "Line 18");
}

TEST_F(NoticeTest, AnUnchangedNoticeOpensAtTheSavedLine) {
    SeenBefore(Lines(0, 30), 5);
    UINoticeWnd* window = Open();
    EXPECT_FALSE(g_windowMgr.IsPendingDelete(window));
    EXPECT_EQ(window->GetTop(), 5);
    EXPECT_EQ(LabelText(*window, 0), "Line 5");
    EXPECT_EQ(LabelText(*window, 18), "Line 23");
    // The bar's range is the highest top line, not the line count: 30 lines less the 19 on screen
    // is 11.
    EXPECT_EQ(window->GetScrollBar()->GetRange(), 11);
    EXPECT_EQ(window->GetScrollBar()->GetPos(), 5);
}

TEST_F(NoticeTest, OkStoresTheLineToResumeAt) {
    SeenBefore(Lines(0, 30), 5);
    UINoticeWnd* window = Open();
    window->SendMsg(nullptr, UIM_DEFAULT, 0, 0, 0, 0);
    EXPECT_TRUE(g_windowMgr.IsPendingDelete(window));
    // From top 5 the next unseen line is 5 + 19 = 24, but a top of 24 would leave the screen
    // partly empty, so 11 (0x0B) is stored.
    EXPECT_EQ(Read(UINoticeWnd::kReadFile), std::string(1, '\x0B')) << "24 clamped to 30 - 19";
}

TEST_F(NoticeTest, TheResumeByteRules) {
    struct Case {
        int page, top, pageEnd, stored;
    };
    // On page 0 the byte is top + 19, held at pageEnd - 19 and never below 0: 0 gives 19, 5 of 30
    // gives 11, and a page of 10 lines gives 0. A later page, a top already at the last screen (81
    // of 100) or a top of 255 and more gives 255, read to the end. 240 + 19 = 259 is held at 254,
    // because 255 would close the notice on the next opening.
    for (const Case& c : {Case{0, 0, 100, 19}, Case{0, 5, 30, 11}, Case{1, 0, 100, 255}, Case{0, 81, 100, 255},
                          Case{0, 255, 600, 255}, Case{0, 300, 600, 255}, Case{0, 0, 10, 0}, Case{0, 240, 600, 254}}) {
        EXPECT_EQ(NoticeResumeByte(c.page, c.top, c.pageEnd), c.stored)
            << c.page << " " << c.top << " " << c.pageEnd << (c.stored == 254 ? " (not wrapped to a byte)" : "");
    }
}

TEST_F(NoticeTest, TheWheelScrollsSixLinesAndTheTopStaysInThePage) {
    SeenBefore(Lines(0, 30), 0);
    UINoticeWnd* window = Open();
    window->OnWheel(-120);
    EXPECT_EQ(window->GetTop(), 6);
    EXPECT_EQ(LabelText(*window, 0), "Line 6");
    // Six more lines would make 12, past the highest top of 30 - 19 = 11.
    window->OnWheel(-120);
    EXPECT_EQ(window->GetTop(), 11) << "at most the page end less 19";
    EXPECT_EQ(window->SendMsg(nullptr, UIM_PAGEUP, 0, 0, 0, 0), -1);
    window->OnWheel(120);
    // The first notch up goes from 11 to 5, and the second is held at 0 instead of going to -1.
    window->OnWheel(120);
    EXPECT_EQ(window->GetTop(), 0);
}

TEST_F(NoticeTest, PagesTurnWithinTheBreaks) {
    // The "^" lines count as lines of the notice: 0 to 4 are text, 5 is a break, 6 to 10 are text,
    // 11 is a break. That is why page 1 has its top at 6.
    const std::string notice = Lines(0, 5) + "^\r\n" + Lines(100, 5) + "^\r\n" + Lines(200, 3);
    SeenBefore(notice, 0);
    UINoticeWnd* window = Open();
    EXPECT_EQ(window->GetPageBreaks(), 2);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_BACK, 0, 0, 0);
    EXPECT_EQ(window->GetPage(), 0) << "back on page 0 keeps page 0";
    window->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    EXPECT_EQ(window->GetPage(), 1);
    EXPECT_EQ(window->GetTop(), 6);
    EXPECT_EQ(LabelText(*window, 0), "Line 100");
    window->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    window->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    EXPECT_EQ(window->GetPage(), 2) << "next on the last page keeps it";
    EXPECT_EQ(LabelText(*window, 0), "Line 200");
}

TEST_F(NoticeTest, ANoticeWithMoreBreaksThanPagesKeepsTheRestOnItsLastPage) {
    std::string notice;
    // Writes 15 breaks, the last one after the final part, to go past the number the window keeps.
    // The 30 lines of the last part make sure that the last page can scroll.
    for (int page = 0; page < 15; ++page) {
        // The last part is longer than a screen.
        notice += Lines(page * 100, page == 14 ? 30 : 2) + "^\r\n";
    }
    SeenBefore(notice, 0);
    UINoticeWnd* window = Open();
    EXPECT_EQ(window->GetPageBreaks(), UINoticeWnd::kMaxPageBreaks);
    // Twenty presses are more than the 15 breaks in the text, so the page stops at the window's
    // own limit and not for want of presses.
    for (int i = 0; i < 20; ++i) {
        window->SendMsg(nullptr, UIM_COMMAND, CMD_PAGE_NEXT, 0, 0, 0);
    }
    EXPECT_EQ(window->GetPage(), UINoticeWnd::kMaxPageBreaks);
    // The last page runs to the notice's end: scrolled down, its last screen ends there.
    ASSERT_GT(window->GetLineCount(), UINoticeWnd::kLines);
    // Forty notches of six lines are 240 lines, more than the notice's 73, so the top ends at its
    // lowest position wherever the last page begins.
    for (int i = 0; i < 40; ++i) {
        window->OnWheel(-120);
    }
    EXPECT_EQ(window->GetTop() + UINoticeWnd::kLines, window->GetLineCount());
}

} // namespace
