/*
 * Shows a text notice in a fixed set of labels, split into pages at '^' marks, and remembers
 * between runs how far it was read. OnCreate compares the notice with a saved copy: a changed
 * notice starts from the top, an unchanged one resumes at the stored line or closes the window if
 * it was read to the end. Parse fills the page tables that scrolling, paging and the resume
 * position rely on, so it runs before them. Every later move changes m_top or m_page and then
 * calls RefreshLines, which reads the notice file again.
 */
#include "ui/windows/general/ui_notice_wnd.h"

#include <algorithm>
#include <cstdio>

#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "platform/win32/path_map.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

// "공지사항파일없음" and "없으니만들자": what a missing notice and check file become.
constexpr char kNoNoticeText[] = "\xB0\xF8\xC1\xF6\xBB\xE7\xC7\xD7\xC6\xC4\xC0\xCF\xBE\xF8\xC0\xBD";
constexpr char kNoCheckText[] = "\xBE\xF8\xC0\xB8\xB4\xCF\xB8\xB8\xB5\xE9\xC0\xDA";
constexpr int kOkX = 534;
constexpr int kBackX = 244;
constexpr int kNextX = 294;
constexpr int kButtonY = 376;
constexpr int kLabelX = 30;
constexpr int kLabelY = 22;
constexpr int kLabelStep = 18;
constexpr int kLabelWidth = 540;
constexpr int kLabelHeight = 16;
constexpr int kLabelFontHeight = 16;
constexpr int kBarX = 583;
constexpr int kBarY = 18;
constexpr int kBarSpace = 48;
constexpr int kWheelLines = 6;
constexpr int kTitleHeight = 17;
// "Notice", the caption of the notice confirmation: the notice window's title.
constexpr int kNoticeWndTitleMsg = 0;
constexpr int kBodyBottom = 38;
constexpr int kSideTile = 8;
constexpr int kBodyTile = 32;
constexpr int kBodyLeft = 20;
constexpr int kBodyChip[2] = {2, 2};
constexpr int kButtonBarStyle = 2;
// The highest line a byte can name; 255 means "read to the end".
constexpr int kLastResumeLine = 254;

// Binary mode keeps the bytes exact, which the comparison of the notice with its saved copy
// depends on. When the file cannot be opened, out is left as it was.
bool ReadWholeFile(const char* name, std::string& out) {
    std::FILE* file = std::fopen(platform::MapPath(name).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    out.clear();
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), file)) > 0) {
        out.append(buffer, read);
    }
    std::fclose(file);
    return true;
}

bool WriteWholeFile(const char* name, const std::string& bytes) {
    std::FILE* file = std::fopen(platform::MapPath(name).c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may reach the disk only at fclose, so its result counts too. It stands first
    // in the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && written;
}

bool CanOpen(const char* name) {
    std::FILE* file = std::fopen(platform::MapPath(name).c_str(), "rb");
    if (file == nullptr) {
        return false;
    }
    std::fclose(file);
    return true;
}

// The one byte of the read-position file; -1 when it holds none.
int ReadPositionByte() {
    std::string bytes;
    if (!ReadWholeFile(UINoticeWnd::kReadFile, bytes) || bytes.empty()) {
        return -1;
    }
    // The cast through unsigned char brings a stored 255 back as 255; a plain signed char would
    // give -1, which here means that the file holds no byte.
    return static_cast<unsigned char>(bytes[0]);
}

void WritePositionByte(int value) { WriteWholeFile(UINoticeWnd::kReadFile, std::string(1, static_cast<char>(value))); }

} // namespace

// Turns the place where reading stopped into the byte to store. Having left the first page, or
// standing on its last screen, counts as read to the end. Otherwise the next run starts one screen
// further, at the first line not yet seen, but no lower than the last full screen. With pageEnd at
// three times kLines, a top of 0 stores kLines, and a top of kLines + 1 stores twice kLines.
int NoticeResumeByte(int page, int top, int pageEnd) {
    const int lastTop = pageEnd - UINoticeWnd::kLines;
    if (page > 0 || top > UINoticeWnd::kReadToEnd || top == lastTop || top == UINoticeWnd::kReadToEnd) {
        return UINoticeWnd::kReadToEnd;
    }
    int value = top + UINoticeWnd::kLines;
    if (value > lastTop) {
        // On a page shorter than one screen lastTop is negative, and a negative value must not
        // reach the byte.
        value = std::max(lastTop, 0);
    }
    // A line past what one byte can name resumes at the last one it can.
    return std::min(value, kLastResumeLine);
}

void UINoticeWnd::OnCreate(int width, int height) {
    (void)width;
    AddStateButton(*this, UIFile("btn_ok"), kOkX, kButtonY, CMD_OK);
    AddStateButton(*this, UIFile("btn_back"), kBackX, kButtonY, CMD_PAGE_BACK);
    AddStateButton(*this, UIFile("btn_next"), kNextX, kButtonY, CMD_PAGE_NEXT);
    SetDefaultCommand(CMD_OK);
    if (!CanOpen(kNoticeFile)) {
        WriteWholeFile(kNoticeFile, kNoNoticeText);
        // Destruction is deferred, so the rest of OnCreate still runs and has to leave a complete
        // window behind.
        g_windowMgr.DestroyWindowLater(this);
    }
    if (!CanOpen(kCheckFile)) {
        // The placeholder differs from a real notice, so a first run is treated as a changed
        // notice.
        WriteWholeFile(kCheckFile, kNoCheckText);
    }
    if (!CanOpen(kReadFile)) {
        WritePositionByte(0);
    }
    std::string notice;
    std::string check;
    ReadWholeFile(kNoticeFile, notice);
    ReadWholeFile(kCheckFile, check);
    bool changed = false;
    std::vector<std::string> firstScreen;
    Parse(notice, check, changed, firstScreen);
    if (changed) {
        // A position stored for the old text means nothing in the new one.
        WritePositionByte(0);
    } else if (ReadPositionByte() == kReadToEnd) {
        g_windowMgr.DestroyWindowLater(this);
    }
    for (int k = 0; k < kLines; ++k) {
        m_labels[k] = new UIStaticText();
        m_labels[k]->Create(kLabelWidth, kLabelHeight);
        m_labels[k]->Move(kLabelX, kLabelY + kLabelStep * k);
        m_labels[k]->SetFont(0, kLabelFontHeight, 0, 0);
        const std::size_t line = static_cast<std::size_t>(k);
        m_labels[k]->SetText(line < firstScreen.size() ? firstScreen[line].c_str() : "", 0);
        AddChild(m_labels[k]);
    }
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(kBarX, kBarY, UIScrollBar::kVertical, height - kBarSpace);
    AddChild(m_scrollBar);
    // Parse has filled the page tables by now. The scroll range is counted from the start of the
    // page, and its largest position is the one that shows the page's last full screen.
    const int pageLines = m_pageEnd[m_page] - m_pageStart[m_page];
    if (pageLines < kLines) {
        m_scrollBar->SetRange(0, kLines, kLines);
    } else {
        m_scrollBar->SetRange(pageLines - kLines, kLines, pageLines);
    }
    m_scrollBar->SetPos(m_top);
    // The copy may be replaced only after both files were read and compared; written earlier, it
    // would hide every change.
    WriteWholeFile(kCheckFile, notice);
    if (!changed) {
        const int saved = ReadPositionByte();
        // 255 is a mark and not a line number, so it must not become the top line.
        if (saved >= 0 && saved != kReadToEnd) {
            m_top = saved;
        }
        // The upper limit is applied first, so on a page shorter than kLines the final 0 wins over
        // a negative top. RefreshLines needs the labels and the scroll bar, hence its place at the
        // end.
        m_top = std::max(std::min(m_top, m_pageEnd[m_page] - kLines), 0);
        RefreshLines();
    }
}

// Finds the page limits and the text of the first screen in one pass. The notice is taken by value
// because the line ends in it are overwritten.
void UINoticeWnd::Parse(std::string notice, const std::string& check, bool& changed,
                        std::vector<std::string>& firstScreen) {
    // The whole file is compared: a change anywhere in it counts.
    changed = check.empty() || check != notice;
    constexpr int kSlots = 20;
    // Holds the start offset of each line for the first screen. Index s stops at 20, so later
    // lines overwrite that last slot, which the loop below does not read.
    std::vector<std::size_t> slots(kSlots + 1, 0);
    int s = 1;
    m_lineCount = 0;
    m_pageBreaks = 0;
    for (std::size_t i = 0; i < notice.size(); ++i) {
        const char c = notice[i];
        if (c == '\n') {
            // The terminator lets the line be copied out below as a C string from its start
            // offset.
            notice[i] = '\0';
            slots[static_cast<std::size_t>(s)] = i + 1;
            s = std::min(s + 1, kSlots);
            ++m_lineCount;
        } else if (c == '\r') {
            notice[i] = '\0';
        } else if (c == '^' && m_pageBreaks < kMaxPageBreaks) {
            // Breaks past the page table's size are ordinary text.
            s = std::max(s - 1, 0);
            // A mark stands on a line of its own: the page ends on the line before it and the next
            // begins on the line after. With "a", "b", "^", "c" as lines, m_lineCount is 2 at the
            // mark, so page 0 ends at 1 and page 1 starts at 3. Stepping s back lets the next line
            // take over the slot of the mark's line.
            m_pageEnd[m_pageBreaks] = m_lineCount - 1;
            ++m_pageBreaks;
            m_pageStart[m_pageBreaks] = m_lineCount + 1;
        }
    }
    // No mark closes the last page, so the number of newlines serves as its end.
    m_pageEnd[m_pageBreaks] = m_lineCount;
    const int shown = notice.empty() ? 1 : std::min(s, kLines);
    for (int k = 0; k < shown; ++k) {
        const std::size_t start = slots[static_cast<std::size_t>(k)];
        // After a final newline the stored start equals the size of the text, which yields an
        // empty line.
        firstScreen.push_back(start < notice.size() ? std::string(notice.c_str() + start) : std::string());
    }
}

void UINoticeWnd::RefreshLines() {
    const int pageLines = m_pageEnd[m_page] - m_pageStart[m_page];
    if (pageLines < kLines) {
        m_scrollBar->SetRange(0, kLines, kLines);
    } else {
        m_scrollBar->SetRange(pageLines - kLines, kLines, pageLines);
    }
    // m_top counts lines from the start of the file, while the bar counts from the start of the
    // page.
    m_scrollBar->SetPos(m_top - m_pageStart[m_page]);
    m_scrollBar->Invalidate();
    std::string notice;
    ReadWholeFile(m_fileName, notice);
    std::vector<std::string> lines;
    int stop = -1;
    int newlines = 0;
    std::string line;
    for (char c : notice) {
        if (c == '\n') {
            ++newlines;
            if (static_cast<int>(lines.size()) < kMaxIndexedLines) {
                lines.push_back(line);
                const int index = static_cast<int>(lines.size()) - 1;
                // Only the first mark at or after the page start matters, since it bounds the
                // current page.
                if (stop < 0 && index >= m_pageStart[m_page] && line.find('^') != std::string::npos) {
                    stop = index;
                }
            }
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    int shown = stop > 0 ? stop - m_pageStart[m_page] - 1 : newlines;
    shown = std::min(shown, kLines);
    for (int i = 0; i < kLines; ++i) {
        const int index = m_top + i;
        const bool exists = index >= 0 && index < static_cast<int>(lines.size());
        // Labels without a line get empty text, otherwise they would keep what the previous
        // position showed.
        m_labels[i]->SetText(i < shown && exists ? lines[static_cast<std::size_t>(index)].c_str() : "", 0);
    }
    Invalidate();
}

void UINoticeWnd::OnDraw() {
    DrawTitleBar(false, MsgStr(kNoticeWndTitleMsg), 0);
    if (m_h > kTitleHeight) {
        CBitmapRes* left = LoadUIBitmap(UIFile("basic_interface\\itemwin_left.bmp"));
        CBitmapRes* right = LoadUIBitmap(UIFile("basic_interface\\itemwin_right.bmp"));
        const int body = m_h - kBodyBottom;
        // Rounds up so that a partial tile still covers the end: a body of 100 needs 13 tiles of
        // 8.
        const int tiles = (body + kSideTile - 1) / kSideTile;
        for (int k = 0; k < tiles; ++k) {
            const int y = kTitleHeight + kSideTile * k;
            DrawBitmap(0, y, left, false);
            // The width of the right edge is needed to place it, so a bitmap that failed to load
            // has to be caught here.
            if (right != nullptr) {
                DrawBitmap(m_w - right->m_width, y, right, false);
            }
        }
        const DWORD colour = SkinChipColor(kBodyChip[0], kBodyChip[1]);
        FillRect(kBodyLeft, kTitleHeight, m_w - 2 * kBodyLeft, body, colour);
        FillRect(kBodyLeft, kTitleHeight + kBodyTile * (body / kBodyTile), m_w - 24, body % kBodyTile, colour);
    }
    DrawButtonBar(kButtonBarStyle, 0, 1);
}

// Goes through UIM_VSCROLL so that the wheel gets the same clamping and redraw as the scroll bar.
// A negative delta moves six lines down.
void UINoticeWnd::OnWheel(int delta) { SendMsg(this, UIM_VSCROLL, delta < 0 ? kWheelLines : -kWheelLines, 0, 0, 0); }

void UINoticeWnd::ClampTop() {
    m_top = std::min(m_top, m_pageEnd[m_page] - kLines);
    m_top = std::max(m_top, m_pageStart[m_page]);
}

void UINoticeWnd::Confirm() {
    PlayButtonSound();
    // Storing kReadToEnd here makes the next OnCreate close the window, as long as the notice
    // stays the same.
    WritePositionByte(NoticeResumeByte(m_page, m_top, m_pageEnd[m_page]));
    g_windowMgr.DestroyWindowLater(this);
}

// Keeps m_page between 0 and m_pageBreaks. A step past either end returns without a redraw and
// leaves the scroll position alone.
void UINoticeWnd::TurnPage(int step) {
    const int page = m_page + step;
    if (page > m_pageBreaks) {
        m_page = m_pageBreaks;
        return;
    }
    if (page < 0) {
        m_page = 0;
        return;
    }
    m_page = page;
    m_top = m_pageStart[m_page];
    RefreshLines();
}

int UINoticeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                         std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT: SendMsg(this, UIM_COMMAND, CMD_OK, 0, 0, 0); return 0;
    case UIM_CANCEL:
        // A cancel command of 0 means that there is none, and the message is then dropped.
        if (m_cancelCmdId != 0) {
            SendMsg(this, UIM_COMMAND, m_cancelCmdId, 0, 0, 0);
        }
        return 0;
    case UIM_COMMAND:
        if (a == CMD_OK) {
            Confirm();
        } else if (a == CMD_PAGE_NEXT) {
            TurnPage(1);
        } else if (a == CMD_PAGE_BACK) {
            TurnPage(-1);
        }
        return 0;
    case UIM_VSCROLL:
    case UIM_PAGEUP:
    case UIM_PAGEDOWN: {
        const int old = m_top;
        // The page messages move by a single line, and UIM_VSCROLL by the signed count in a.
        m_top += message == UIM_VSCROLL ? static_cast<int>(a) : message == UIM_PAGEUP ? -1 : 1;
        ClampTop();
        RefreshLines();
        // Reports the lines really moved after clamping: a request for -6 made two lines below the
        // page start returns -2.
        return m_top - old;
    }
    case UIM_LINKCLICK: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}
