// The input method's candidate list: one page of up to nine numbered candidates, the
// selected one marked, and arrows or a page count for the other pages. Its look follows
// the service's language type (0 Korean, 2 Japanese, 3 and 4 Chinese; other types show
// only the frame).
#pragma once

#include <cstdint>
#include <string>

#include "ui/framework/ui_frame_wnd.h"

class UICandidateWnd : public UIFrameWnd {
public:
    static constexpr int kPageSize = 9;

    UICandidateWnd() = default;
    ~UICandidateWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // UIM_SETCANDIDATES: a = nine strings, b = {selected row, page index, last page index, count}.
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetSelectedRow() const { return m_selectedRow; }
    int GetPageIndex() const { return m_pageIndex; }
    int GetLastPageIndex() const { return m_lastPageIndex; }
    int GetCount() const { return m_count; }
    // "%d %s": the row's number (from 1) and its candidate.
    std::string GetLabel(int row) const;

private:
    void SetPage(const char* const* texts, const int* values);
    void DrawRow(int x, int y, int row, COLORREF colour);
    void DrawVerticalList();
    void DrawArrows();

    std::string m_candidates[kPageSize];
    int m_selectedRow = 0;
    int m_pageIndex = 0;
    int m_lastPageIndex = 0;
    int m_count = 0;
};
