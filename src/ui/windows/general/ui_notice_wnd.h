// The notice window: the text file "notice_patch.txt" 19 lines at a time, split into pages
// by '^' lines, with page buttons and a scroll bar. Two small files remember whether the
// notice changed since it was last shown ("notice_check.txt", a copy of it) and how far
// the player read ("notice_read.txt", one byte: the line to resume at, 255 = read to the
// end); the window closes at once when the same notice was read to its end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/framework/ui_frame_wnd.h"

class UIScrollBar;
class UIStaticText;

class UINoticeWnd : public UIFrameWnd {
public:
    static constexpr int kLines = 19;
    static constexpr int kMaxPageBreaks = 9;
    static constexpr int kMaxIndexedLines = 2499;
    static constexpr int kReadToEnd = 255;
    static constexpr char kNoticeFile[] = "notice_patch.txt";
    static constexpr char kCheckFile[] = "notice_check.txt";
    static constexpr char kReadFile[] = "notice_read.txt";

    UINoticeWnd() = default;

    void OnCreate(int width, int height) override;
    void OnDestroy() override {}
    void OnDraw() override;
    void OnMouseHover(int, int) override {}
    void OnWheel(int delta) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    void RefreshLines();

    int GetTop() const { return m_top; }
    int GetPage() const { return m_page; }
    int GetPageBreaks() const { return m_pageBreaks; }
    int GetLineCount() const { return m_lineCount; }
    UIScrollBar* GetScrollBar() const { return m_scrollBar; }

private:
    void Parse(std::string notice, const std::string& check, bool& changed, std::vector<std::string>& firstScreen);
    void ClampTop();
    void Confirm();
    void TurnPage(int step);

    UIStaticText* m_labels[kLines] = {};
    int m_lineCount = 0;
    int m_reserved = 0;
    const char* m_fileName = kNoticeFile;
    int m_pageBreaks = 0;
    int m_page = 0;
    int m_pageStart[kMaxPageBreaks + 1] = {};
    int m_pageEnd[kMaxPageBreaks + 1] = {};
    int m_top = 0;
    UIScrollBar* m_scrollBar = nullptr;
};

// The byte "notice_read.txt" keeps when the player confirms at a top line of a page.
int NoticeResumeByte(int page, int top, int pageEnd);
