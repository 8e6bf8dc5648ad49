/*
 * Draws a vertical column of main tabs in which the selected one unfolds its sub-tabs, and turns
 * mouse positions back into tab numbers. Tabs are keyed by main and sub number, and a sub of -1
 * stands for the main tab itself. Drawing and hit testing share the same geometry: tabs below the
 * selected one shift down by the height of the visible sub-tabs. A click stores the selection,
 * tells the parent with UIM_TAB_CHANGED and then adjusts the sub-tab scrolling. Setup comes first,
 * then the texts, then SetSelection, since both Setup and SetTabText reset the selection.
 */
#include "ui/windows/social/ui_ach_tab.h"

#include <algorithm>

#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/ach_bitmaps.h"

namespace {

constexpr DWORD kDefaultColors[4] = {0x9C1810, 0x9C6B5A, 0x9B6A59, 0x9B6A59};
constexpr int kMainTextX = 11;
constexpr int kSubTextX = 26;

CBitmapRes* Picture(const char* name) { return AchBitmap(name); }

} // namespace

void UIAchTab::Setup(int width, int tabHeight, int subTabHeight, int flag, DWORD selectedMainColor, DWORD mainColor,
                     DWORD selectedSubColor, DWORD subColor) {
    m_width = width;
    m_tabHeight = tabHeight;
    m_subHeight = subTabHeight;
    m_flag = static_cast<std::uint8_t>(flag);
    const DWORD given[4] = {selectedMainColor, mainColor, selectedSubColor, subColor};
    for (int i = 0; i < 4; ++i) {
        // Zero asks for the default colour, so black as 0 cannot be chosen.
        m_colors[i] = given[i] != 0 ? given[i] : kDefaultColors[i];
    }
    m_tabs.clear();
    m_selMain = 0;
    m_selSub = -1;
    Relayout();
    if (m_scrollBar == nullptr) {
        m_scrollBar = new UIAchScrollBar();
        AddChild(m_scrollBar);
    }
    m_scrollBar->Setup(m_scrollX, 0, UIScrollBar::kVertical, m_visibleSubs * m_subHeight);
}

// Indexing creates a missing entry, so a sub-tab may be named before its main tab, which then has
// an empty text. Each call selects main tab 0 again.
void UIAchTab::SetTabText(const std::string& text, int main, int sub) {
    if (sub == -1) {
        m_tabs[main].text = text;
    } else {
        m_tabs[main].subs[sub] = text;
    }
    m_selMain = 0;
    m_selSub = -1;
    Relayout();
}

// Does not notify the parent, unlike a click.
void UIAchTab::SetSelection(int main, int sub) {
    m_selMain = main;
    m_selSub = sub;
    Invalidate();
}

std::string UIAchTab::GetTitle(int main, int sub) const {
    const auto tab = m_tabs.find(main);
    if (tab == m_tabs.end()) {
        return std::string();
    }
    if (sub == -1) {
        return tab->second.text;
    }
    const auto subTab = tab->second.subs.find(sub);
    return subTab != tab->second.subs.end() ? subTab->second : std::string();
}

int UIAchTab::GetSubTabCount(int main) const {
    const auto tab = m_tabs.find(main);
    return tab != m_tabs.end() ? static_cast<int>(tab->second.subs.size()) : 0;
}

bool UIAchTab::HasTab(int main, int sub) const {
    const auto tab = m_tabs.find(main);
    return tab != m_tabs.end() && (sub == -1 || tab->second.subs.count(sub) != 0);
}

int UIAchTab::VisibleSubs() const { return std::min(GetSubTabCount(m_selMain), m_visibleSubs); }

int UIAchTab::MainTabY(int main) const {
    // With tabs 30 high, sub-tabs 20 high, tab 1 selected and 4 sub-tabs visible, tab 1 stays at
    // 30 while tab 2 moves from 60 to 140.
    return main * m_tabHeight + (main > m_selMain ? VisibleSubs() * m_subHeight : 0);
}

// The height counts the sub-tabs of every main tab, though one tab unfolds at a time, so there is
// room whichever is selected. Three tabs of 30 with six sub-tabs of 20 between them give 211.
void UIAchTab::Relayout() {
    int subs = 0;
    for (const auto& entry : m_tabs) {
        subs += static_cast<int>(entry.second.subs.size());
    }
    Resize(m_width, static_cast<int>(m_tabs.size()) * m_tabHeight + subs * m_subHeight + 1);
}

// Leaves main and sub untouched when it returns false. The main number it returns may lie past the
// last tab, so callers that need a real tab must look it up.
bool UIAchTab::HitTestTab(int x, int y, int& main, int& sub) const {
    if (x < 0 || x > m_width || y < 0 || m_tabHeight <= 0 || m_subHeight <= 0) {
        return false;
    }
    const int unfolded = VisibleSubs() * m_subHeight;
    const int top = (m_selMain + 1) * m_tabHeight;
    // With the sizes 30 and 20, tab 1 selected and 4 sub-tabs visible, the unfolded band runs from
    // 60 to 139. There y 95 gives 35 / 20 = 1, plus the scroll position.
    if (y >= top && y < top + unfolded) {
        main = m_selMain;
        sub = (y - top) / m_subHeight + m_firstSub;
        return true;
    }
    if (y >= top) {
        // Below the band its height is taken off, so the plain division works again: y 150 becomes
        // 70 and hits main tab 2.
        y -= unfolded;
    }
    main = y / m_tabHeight;
    sub = -1;
    return true;
}

void UIAchTab::UpdateSubScroll() {
    const int count = GetSubTabCount(m_selMain);
    const int range = count - m_visibleSubs;
    if (m_scrollBar == nullptr) {
        return;
    }
    if (range > 0) {
        m_scrollEnabled = true;
        m_scrollBar->SetRange(range, m_visibleSubs, count);
        // The scroll position carries over when another main tab is selected, so it is clamped to
        // the new tab's count.
        m_firstSub = std::clamp(m_firstSub, 0, range);
        m_scrollBar->SetPos(m_firstSub);
    } else {
        m_scrollEnabled = false;
        m_firstSub = 0;
        m_scrollBar->SetRange(0, m_visibleSubs, count);
    }
    // The bar begins just under the selected main tab, so it has to follow each change of
    // selection.
    m_scrollBar->Move(0, (m_selMain + 1) * m_tabHeight);
    m_scrollBar->Invalidate();
}

void UIAchTab::OnLBtnDown(int x, int y) {
    int main = 0;
    int sub = 0;
    if (!HitTestTab(x, y, main, sub)) {
        return;
    }
    // Below the last main tab there is nothing to select.
    if (m_tabs.find(main) == m_tabs.end()) {
        return;
    }
    // The hit test above had to use the old selection, because that is the layout the player
    // clicked on.
    m_selMain = main;
    m_selSub = sub;
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_TAB_CHANGED, main, sub, 0, 0);
    }
    Invalidate();
    UpdateSubScroll();
    Invalidate();
    g_windowMgr.SetCapture(this);
}

void UIAchTab::OnLBtnUp(int, int) { g_windowMgr.ReleaseCapture(); }

void UIAchTab::OnMouseMove(int x, int y) {
    int main = 0;
    int sub = 0;
    // Outside the column the last hovered tab is kept.
    if (HitTestTab(x, y, main, sub)) {
        m_hoverMain = main;
        m_hoverSub = sub;
    }
    Invalidate();
}

void UIAchTab::OnWheel(int delta) {
    if (m_scrollEnabled) {
        SendMsg(this, UIM_VSCROLL, delta < 0 ? 1 : -1, 0, 0, 0);
    }
}

// Returns the change left after clamping, 0 at either end or when the sub-tabs all fit.
int UIAchTab::Scroll(int target) {
    const int before = m_firstSub;
    m_firstSub = target;
    UpdateSubScroll();
    const int change = m_firstSub - before;
    if (change != 0) {
        Invalidate();
    }
    return change;
}

int UIAchTab::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    switch (message) {
    case UIM_VSCROLL: return Scroll(m_firstSub + static_cast<int>(a));
    // Pages overlap by one sub-tab.
    case UIM_PAGEUP: return Scroll(m_firstSub - m_visibleSubs + 1);
    case UIM_PAGEDOWN: return Scroll(m_firstSub + m_visibleSubs - 1);
    default: return 0;
    }
}

void UIAchTab::DrawMainTab(int main, const Tab& tab) {
    const int y = MainTabY(main);
    const int textHeight = GetTextHeight(tab.text.c_str(), 0, 0, m_fontSize);
    if (main != m_selMain) {
        // A hovered sub-tab also sets m_hoverMain, so the -1 is needed to light up the main tab by
        // itself.
        const bool hovered = main == m_hoverMain && m_hoverSub == -1;
        DrawBitmap(0, y, Picture(hovered ? "tab_over.bmp" : "tab_out.bmp"), false);
        TextOut(kMainTextX, y + (m_tabHeight - textHeight) / 2, tab.text.c_str(), 0, 0, m_fontSize, m_colors[1]);
        return;
    }
    DrawBitmap(0, y, Picture("tab_press.bmp"), false);
    TextOut(kMainTextX, y + (m_tabHeight - textHeight) / 2, tab.text.c_str(), 0, 0, m_fontSize, m_colors[0]);
    for (int k = 0; k < VisibleSubs(); ++k) {
        const int sub = m_firstSub + k;
        // Sub numbers are taken as running on from the scroll position; a gap in them leaves its
        // place empty.
        const auto text = tab.subs.find(sub);
        if (text == tab.subs.end()) {
            continue;
        }
        const int subY = (m_selMain + 1) * m_tabHeight + k * m_subHeight;
        // Each text is centred in its own row by its measured height: 12 pixels in a row of 20
        // start 4 below its top.
        const int subTextHeight = GetTextHeight(text->second.c_str(), 0, 0, m_fontSize);
        DWORD colour = m_colors[3];
        if (sub == m_selSub) {
            DrawBitmap(0, subY, Picture("tab_sub_press.bmp"), false);
            DrawBitmap(12, subY + 7, Picture("tab_subarrow.bmp"), true);
            colour = m_colors[2];
        } else {
            const bool hovered = main == m_hoverMain && sub == m_hoverSub;
            DrawBitmap(0, subY, Picture(hovered ? "tab_sub_over.bmp" : "tab_sub_out.bmp"), false);
        }
        TextOut(kSubTextX, subY + (m_subHeight - subTextHeight) / 2, text->second.c_str(), 0, 0, m_fontSize, colour);
    }
}

void UIAchTab::OnDraw() {
    ClearDC(kControlColorKey);
    DrawBitmap(0, 0, Picture("bg_tab.bmp"), false);
    for (const auto& [main, tab] : m_tabs) {
        DrawMainTab(main, tab);
    }
}
