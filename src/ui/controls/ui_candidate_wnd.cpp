/*
 * Shows one page of input method candidates, numbered from 1, in a layout chosen by the client's
 * language type. UIM_SETCANDIDATES brings the texts and four numbers; SendMsg stores them, fits
 * the window to the measured labels and asks for a redraw. Type 2 draws a vertical list with a
 * page count, types 0, 3 and 4 a single row with arrows, and other types only the box. Measuring
 * and drawing share the label text, font size and gap, so a change to one must reach both.
 */
#include "ui/controls/ui_candidate_wnd.h"

#include <algorithm>
#include <cstdio>

#include "locale/client_info.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"

namespace {

constexpr DWORD kVerticalLanguage = 2;
// The vertical list keeps at least the size it is made with, so that the page count
// under the rows (ending at x 110, at y 192) stays inside it.
constexpr int kVerticalWidth = 120;
constexpr int kVerticalHeight = 212;
constexpr int kLabelGap = 8;
constexpr int kFontSize = 12;
constexpr COLORREF kBlack = 0x00000000;
constexpr COLORREF kRed = 0x000000FF;
constexpr COLORREF kArrowOn = 0x00FF9F70;  // red 112, green 159, blue 255
constexpr COLORREF kArrowOff = 0x00D2D2D2; // 210, 210, 210

DWORD LanguageType() { return g_clientInfo.LanguageType; }

bool DrawsInRow(DWORD type) { return type == 0 || type == 3 || type == 4; }

int LabelWidth(const std::string& label) { return UIWindow::GetTextWidth(label.c_str(), 0, 0, kFontSize); }

} // namespace

UICandidateWnd::~UICandidateWnd() = default;

void UICandidateWnd::OnCreate(int, int) {}

std::string UICandidateWnd::GetLabel(int row) const {
    if (row < 0 || row >= kPageSize) {
        return std::string();
    }
    char number[16];
    std::snprintf(number, sizeof(number), "%d ", row + 1);
    return number + m_candidates[row];
}

// The count, the selected row and the page numbers come from the input method: the count
// is kept within one page, and a selection outside the page marks no row.
void UICandidateWnd::SetPage(const char* const* texts, const int* values) {
    // The array must hold four numbers in this order: selected row, page, last page, count.
    m_selectedRow = values[0];
    m_pageIndex = values[1];
    m_lastPageIndex = values[2];
    m_count = std::clamp(values[3], 0, kPageSize);
    // Rows past the count keep texts of an earlier page, so loops over the candidates must stop at
    // m_count.
    for (int i = 0; i < m_count; ++i) {
        m_candidates[i] = texts[i] != nullptr ? texts[i] : "";
    }
}

int UICandidateWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    if (message != UIM_SETCANDIDATES) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    // A message lacking either pointer is dropped and the page shown before stays.
    if (a == 0 || b == 0) {
        return 0;
    }
    SetPage(reinterpret_cast<const char* const*>(a), reinterpret_cast<const int*>(b));
    const bool vertical = LanguageType() == kVerticalLanguage;
    int width = 0;
    for (int i = 0; i < m_count; ++i) {
        const int labelWidth = LabelWidth(GetLabel(i)) + kLabelGap;
        // A list needs its widest label, a row the sum of them. Labels of 30 and 50 become 38 and
        // 58 with the gap: the list gets 58 + 22 = 80, raised to 120, and the row 96 + 22 = 118.
        width = vertical ? std::max(width, labelWidth) : width + labelWidth;
    }
    if (vertical) {
        Resize(std::max(width + 22, kVerticalWidth), std::max(m_count * 20 + 14, kVerticalHeight));
    } else {
        Resize(width + 22, m_h);
    }
    Invalidate();
    return 0;
}

void UICandidateWnd::DrawRow(int x, int y, int row, COLORREF colour) {
    const std::string label = GetLabel(row);
    TextOut(x, y, label.c_str(), 0, 0, kFontSize, colour);
}

void UICandidateWnd::DrawVerticalList() {
    for (int i = 0; i < m_count; ++i) {
        const int y = 12 + 20 * i;
        if (i == m_selectedRow) {
            // The bar is filled before the text, which would otherwise be hidden, and reaches 2
            // beyond the label on the left and right.
            FillRect(8, y - 2, LabelWidth(GetLabel(i)) + 4, 16, SkinChipColor(6, 2));
        }
        DrawRow(10, y, i, kBlack);
    }
    char pages[32];
    // Page numbers count from 0, so page 0 with last page 4 reads "1 / 5".
    std::snprintf(pages, sizeof(pages), "%d / %d", m_pageIndex + 1, m_lastPageIndex + 1);
    TextOutRight(110, 192, pages, 0, 0, kFontSize, kBlack);
}

void UICandidateWnd::DrawArrows() {
    // An arrow is coloured only when there is a page in its direction; with a single page both are
    // grey.
    FillTriangle(8, 18, 14, 10, 14, 26, m_pageIndex > 0 ? kArrowOn : kArrowOff);
    FillTriangle(m_w - 8, 18, m_w - 14, 10, m_w - 14, 26, m_pageIndex < m_lastPageIndex ? kArrowOn : kArrowOff);
}

void UICandidateWnd::OnDraw() {
    DrawSysBox(0, 0, 0, 0);
    const DWORD type = LanguageType();
    if (type == kVerticalLanguage) {
        DrawVerticalList();
        return;
    }
    if (!DrawsInRow(type)) {
        return;
    }
    // Type 0 draws its row without marking the selection.
    const bool redSelection = type == 3 || type == 4;
    int x = 14;
    for (int i = 0; i < m_count; ++i) {
        DrawRow(x, 12, i, redSelection && i == m_selectedRow ? kRed : kBlack);
        x += LabelWidth(GetLabel(i)) + kLabelGap;
    }
    DrawArrows();
}
