/*
 * Lays out, draws and operates a strip of text tabs. Captions, extents, colours and tooltips sit
 * in parallel vectors that share one index, so a tab must be added to or removed from them
 * together. Layout turns the extents into the window size, and drawing takes its positions from
 * the same TabOffset. A press selects a tab, tells the parent and takes the mouse capture, which
 * is what lets later moves count as a drag. Renaming borrows one edit child that is moved over the
 * selected tab and parked outside the strip otherwise.
 */
#include "ui/controls/ui_tab_control.h"

#include <algorithm>

#include "locale/msg_str.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kFont = 0;
constexpr int kSize = 12;
// Doubles as the mark of a hidden edit: SendMsg compares the edit's x with it to tell whether a
// rename is running.
constexpr int kParkedEdit = -100;
constexpr int kRenameTooWideMessage = 1577;
// What a renamed strip must leave free of its parent's width.
constexpr int kRenameSpare = 90;
// Moves of a dragged tab smaller than this are not reported.
constexpr int kDragStep = 5;

// Since 0 means "not given", pure black cannot be asked for through this.
COLORREF OrDefault(COLORREF colour, COLORREF fallback) { return colour == 0 ? fallback : colour; }

// (a - t) / 2 rounded towards the far end for an odd remainder.
int CentreOffset(int extent, int textExtent) { return (extent - textExtent) / 2 + (extent - textExtent) % 2; }

} // namespace

UITabControl::~UITabControl() = default;

// The length of a caption along the strip, without margin: its width in a horizontal strip, its
// stacked height in a vertical one.
int UITabControl::CaptionExtent(const std::string& caption, bool horizontal) {
    const int length = static_cast<int>(caption.size());
    return horizontal ? GetTextWidth(caption.c_str(), length, kFont, kSize)
                      : GetVerticalTextHeight(caption.c_str(), length, kFont, kSize);
}

// May be called again to restyle the strip: it drops the tabs, which leaves a strip one pixel long
// until AddTab runs. Text colours are taken as given, so 0 there means black.
void UITabControl::Setup(int orientation, int thickness, int margin, bool equalExtents, bool noFill,
                         bool renameOnDblClk, COLORREF selectedFill, COLORREF unselectedFill, COLORREF selectedBorder,
                         COLORREF unselectedBorder, COLORREF selectedText, COLORREF unselectedText) {
    OnCreate(0, 0);
    m_orientation = orientation;
    m_thickness = thickness;
    m_margin = margin;
    m_equalExtents = equalExtents ? 1 : 0;
    m_noFill = noFill ? 1 : 0;
    m_renameOnDblClk = renameOnDblClk ? 1 : 0;
    m_selectedFill = OrDefault(selectedFill, 0xFFFFFF);
    m_unselectedFill = OrDefault(unselectedFill, 0xFFFFFF);
    m_selectedBorder = OrDefault(selectedBorder, 0xC3C3C3);
    m_unselectedBorder = OrDefault(unselectedBorder, 0xC3C3C3);
    m_selectedText = selectedText;
    m_unselectedText = unselectedText;
    m_captions.clear();
    m_tabColors.clear();
    m_extents.clear();
    m_tooltips.clear();
    m_selected = 0;
    Layout();
    // The edit is made on the first call and kept for later ones, so a repeated setup does not add
    // a second child.
    if (m_renameEdit == nullptr) {
        m_renameEdit = new UIEditCtrl2();
        m_renameEdit->Create(100, 19);
        m_renameEdit->Move(kParkedEdit, kParkedEdit);
        AddChild(m_renameEdit);
    }
}

// Taking one pixel off each extent makes a tab's first line fall on its neighbour's last. Extents
// 50 and 40 start at 0 and 49, and index 2 gives 88. An index past the count stops at the count.
int UITabControl::TabOffset(int i) const {
    int offset = 0;
    for (int k = 0; k < i && k < GetTabCount(); ++k) {
        offset += m_extents[static_cast<std::size_t>(k)] - 1;
    }
    return offset;
}

void UITabControl::Layout() {
    // The last tab has no neighbour to share its final pixel with, so that pixel is added back:
    // extents 50 and 40 make a strip of 89.
    const int total = TabOffset(GetTabCount()) + 1;
    if (IsHorizontal()) {
        Resize(total, m_thickness + 1);
    } else {
        Resize(m_thickness + 1, total);
    }
    Invalidate();
}

// Gives the tabs the extent of the longest caption plus margin. It changes m_extents only, so
// Layout has to follow for the window size to match.
void UITabControl::EqualizeExtents() {
    if (m_equalExtents == 0 || m_captions.empty()) {
        return;
    }
    int longest = 0;
    for (const std::string& caption : m_captions) {
        longest = std::max(longest, CaptionExtent(caption, IsHorizontal()) + m_margin);
    }
    std::fill(m_extents.begin(), m_extents.end(), longest);
}

// Looks only at the coordinate along the strip; the caller's point is taken to lie within its
// thickness.
int UITabControl::TabAt(int x, int y) const {
    int v = IsHorizontal() ? x : y;
    for (int i = 0; i < GetTabCount(); ++i) {
        v -= m_extents[static_cast<std::size_t>(i)];
        if (v < 0) {
            return i;
        }
    }
    return -1;
}

void UITabControl::AddTab(const char* caption, const char* tooltip) {
    const std::string given = caption != nullptr ? caption : "";
    // The caption and an empty tooltip go in first, so that the count and the loops below already
    // include the new tab.
    m_captions.push_back(given);
    m_tooltips.emplace_back();
    if (m_parent != nullptr) {
        const int count = GetTabCount();
        // An even share of the parent's width less the margin: 300 pixels, 3 tabs and a margin of
        // 10 leave 90 for a caption. The count is at least 1 here.
        const int room = m_parent->GetWidth() / count - m_margin;
        for (int i = 0; i < count; ++i) {
            std::string& text = m_captions[static_cast<std::size_t>(i)];
            const bool tooWide = GetTextWidth(text.c_str(), static_cast<int>(text.size()), kFont, kSize) > room;
            // Keeps the full caption as the tooltip before the next loop cuts it. A tooltip
            // already present is left alone, be it given by the caller or saved by an earlier cut.
            // The new tab is passed over because its slot is filled from the argument below.
            if (tooWide && i != count - 1 && m_tooltips[static_cast<std::size_t>(i)].empty()) {
                m_tooltips[static_cast<std::size_t>(i)] = text;
            }
        }
        for (std::string& text : m_captions) {
            text = EllipsizeTextW(text, room);
        }
    }
    // Adding a tab moves the selection back to the first one, without a report to the parent.
    m_selected = 0;
    m_tabColors.push_back(-1);
    m_extents.push_back(CaptionExtent(given, IsHorizontal()) + m_margin);
    if (tooltip != nullptr && *tooltip != '\0') {
        m_tooltips.back() = tooltip;
    }
    // Must come before Layout, which sums the extents.
    EqualizeExtents();
    Layout();
}

void UITabControl::RemoveTab(int index) {
    // Done before the index check, so even a call with a bad index ends a rename. The edit lies
    // over a tab whose place or caption may be about to change.
    HideRenameEdit();
    if (index < 0 || index >= GetTabCount()) {
        return;
    }
    const auto at = static_cast<std::ptrdiff_t>(index);
    m_captions.erase(m_captions.begin() + at);
    // m_tabColors is public and can be shorter than the other vectors, hence its own bound.
    if (at < static_cast<std::ptrdiff_t>(m_tabColors.size())) {
        m_tabColors.erase(m_tabColors.begin() + at);
    }
    m_extents.erase(m_extents.begin() + at);
    m_tooltips.erase(m_tooltips.begin() + at);
    m_selected = 0;
    Layout();
}

void UITabControl::ClearTabs() {
    m_captions.clear();
    m_tabColors.clear();
    m_extents.clear();
    m_tooltips.clear();
    m_selected = 0;
    Layout();
}

// An index out of range, or that of the current tab, keeps the selection, yet the parent is still
// told. The message carries m_selected rather than the argument, so it names the tab really in
// force.
void UITabControl::SelectTab(int index) {
    if (index >= 0 && index < GetTabCount() && index != m_selected) {
        m_selected = index;
    }
    HideRenameEdit();
    if (m_parent != nullptr) {
        m_parent->SendMsg(this, UIM_TAB_CHANGED, m_selected, 0, 0, 0);
        m_parent->Invalidate();
    }
    Invalidate();
}

// Drawing.

void UITabControl::FillTab(int i, int x, int y, int w, int h, COLORREF colour) {
    if (m_noFill != 0) {
        return;
    }
    // A tab's own colour replaces the passed one in both states, selected or not; -1 leaves the
    // passed colour.
    if (i >= 0 && i < static_cast<int>(m_tabColors.size()) && m_tabColors[static_cast<std::size_t>(i)] != -1) {
        colour = static_cast<COLORREF>(m_tabColors[static_cast<std::size_t>(i)]);
    }
    // Each case leaves one pixel free on three sides for the outline and fills right up to the
    // fourth, the open side: the bottom edge for kTop, the right edge for kLeft.
    switch (m_orientation) {
    case kLeft: FillRect(x + 1, y + 1, w - 1, h - 2, colour); break;
    case kTop: FillRect(x + 1, y + 1, w - 2, h - 1, colour); break;
    case kRight: FillRect(x, y + 1, w - 1, h - 2, colour); break;
    default: FillRect(x + 1, y, w - 2, h - 1, colour); break;
    }
}

// Draws three sides and leaves the fourth open, with corners cut by single pixels. For kTop and a
// width of 50, the top line covers x + 2 to x + 47, the corner pixels lie at x + 1 and x + 48, and
// the sides run down at x and x + 49.
void UITabControl::DrawBorder(int orientation, int x, int y, int w, int h, COLORREF colour) {
    switch (orientation) {
    case kLeft:
        FillRect(x + 2, y, w - 2, 1, colour);
        FillRect(x + 1, y + 1, 1, 1, colour);
        FillRect(x, y + 2, 1, h - 4, colour);
        FillRect(x + 1, y + h - 2, 1, 1, colour);
        FillRect(x + 2, y + h - 1, w - 2, 1, colour);
        break;
    case kTop:
        FillRect(x + 2, y, w - 4, 1, colour);
        FillRect(x + 1, y + 1, 1, 1, colour);
        FillRect(x, y + 2, 1, h - 2, colour);
        FillRect(x + w - 2, y + 1, 1, 1, colour);
        FillRect(x + w - 1, y + 2, 1, h - 2, colour);
        break;
    case kRight:
        FillRect(x, y, w - 2, 1, colour);
        FillRect(x + w - 2, y + 1, 1, 1, colour);
        FillRect(x + w - 1, y + 2, 1, h - 4, colour);
        FillRect(x, y + h - 1, w - 2, 1, colour);
        FillRect(x + w - 2, y + h - 2, 1, 1, colour);
        break;
    default:
        FillRect(x, y, 1, h - 2, colour);
        FillRect(x + 1, y + h - 2, 1, 1, colour);
        FillRect(x + w - 1, y, 1, h - 2, colour);
        FillRect(x + 2, y + h - 1, w - 4, 1, colour);
        FillRect(x + w - 2, y + h - 2, 1, 1, colour);
        break;
    }
}

void UITabControl::DrawHorizontalTab(int i) {
    const int a = m_extents[static_cast<std::size_t>(i)];
    const int c = TabOffset(i);
    const std::string& caption = m_captions[static_cast<std::size_t>(i)];
    const int t = GetTextWidth(caption.c_str(), static_cast<int>(caption.size()), kFont, kSize);
    int textY = (m_h - 12) / 2;
    COLORREF textColour = m_selectedText;
    if (i == m_selected) {
        FillTab(i, c, 0, a, m_h, m_selectedFill);
        DrawBorder(m_orientation, c, 0, a, m_h, m_selectedBorder);
    } else if (m_orientation == kTop) {
        // Starting one pixel down makes the selected tab stand out above its neighbours.
        FillTab(i, c, 1, a, m_h, m_unselectedFill);
        DrawBorder(m_orientation, c, 1, a, m_h, m_unselectedBorder);
        // Closes the open side with the selected border's colour. The selected tab gets no such
        // line, so it appears joined to the area beyond.
        FillRect(c, m_h - 1, a, 1, m_selectedBorder);
        textColour = m_unselectedText;
        ++textY;
    } else {
        FillTab(i, c, 0, a, m_h - 1, m_unselectedFill);
        DrawBorder(m_orientation, c, 0, a, m_h - 1, m_unselectedBorder);
        FillRect(c, 0, a, 1, m_selectedBorder);
        textColour = m_unselectedText;
        ++textY;
    }
    // An odd remainder goes in front of the text: extent 50 and text 33 leave 17, which gives an
    // offset of 9.
    TextOut(CentreOffset(a, t) + c, textY, caption.c_str(), 0, kFont, kSize, textColour);
}

// The same scheme as DrawHorizontalTab with the axes swapped: the extent runs along y and the
// closing line is a column at the open side.
void UITabControl::DrawVerticalTab(int i) {
    const int a = m_extents[static_cast<std::size_t>(i)];
    const int c = TabOffset(i);
    const std::string& caption = m_captions[static_cast<std::size_t>(i)];
    const int t = GetVerticalTextHeight(caption.c_str(), static_cast<int>(caption.size()), kFont, kSize);
    int textX = (m_w - 12) / 2;
    COLORREF textColour = m_selectedText;
    if (i == m_selected) {
        FillTab(i, 0, c, m_w, a, m_selectedFill);
        DrawBorder(m_orientation, 0, c, m_w, a, m_selectedBorder);
    } else if (m_orientation == kLeft) {
        FillTab(i, 1, c, m_w, a, m_unselectedFill);
        DrawBorder(m_orientation, 1, c, m_w, a, m_unselectedBorder);
        FillRect(m_w - 1, c, 1, a, m_selectedBorder);
        textColour = m_unselectedText;
        ++textX;
    } else {
        FillTab(i, 0, c, m_w - 1, a, m_unselectedFill);
        DrawBorder(m_orientation, 0, c, m_w - 1, a, m_unselectedBorder);
        FillRect(0, c, 1, a, m_selectedBorder);
        textColour = m_unselectedText;
        ++textX;
    }
    TextOutVertical(textX, CentreOffset(a, t) + c, caption.c_str(), 0, kFont, kSize, textColour);
}

void UITabControl::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_parent != nullptr) {
        // Sent between clearing and drawing, so what the parent paints on this surface now ends up
        // beneath the tabs. The zero in the first value sets it apart from the rename report,
        // which carries a text pointer there.
        m_parent->SendMsg(this, UIM_REDRAWN, 0, 0, 0, 0);
    }
    for (int i = 0; i < GetTabCount(); ++i) {
        if (IsHorizontal()) {
            DrawHorizontalTab(i);
        } else {
            DrawVerticalTab(i);
        }
    }
}

// Mouse.

void UITabControl::OnLBtnDown(int x, int y) {
    const int i = TabAt(x, y);
    if (i == -1) {
        return;
    }
    SelectTab(i);
    // OnMouseMove ignores moves without this capture, so a drag has to begin on a tab.
    g_windowMgr.SetCapture(this);
}

void UITabControl::OnMouseMove(int x, int y) {
    if (g_windowMgr.GetCapture() != this) {
        return;
    }
    // A stored point of 0, 0 counts as none, so the first move then reports at once. After that
    // the step decides: from x 40 with y unchanged, 35 is silent and 34 reports.
    const bool nothingStored = m_dragX == 0 && m_dragY == 0;
    if (nothingStored || m_dragX - x > kDragStep || m_dragY - y > kDragStep) {
        if (m_parent != nullptr) {
            m_parent->SendMsg(this, UIM_TAB_DRAG, m_selected, 0, 0, 0);
        }
        m_dragX = x;
        m_dragY = y;
    }
}

void UITabControl::OnLBtnUp(int, int) {
    if (g_windowMgr.GetCapture() == this) {
        g_windowMgr.ReleaseCapture();
    }
}

void UITabControl::OnMouseHover(int x, int y) {
    const int i = TabAt(x, y);
    if (i == -1) {
        return;
    }
    const std::string& tooltip = m_tooltips[static_cast<std::size_t>(i)];
    // A tooltip equal to the caption would tell the user nothing new.
    if (!tooltip.empty() && tooltip != m_captions[static_cast<std::size_t>(i)]) {
        ShowToolTipAt(*this, tooltip, TabOffset(i), kToolTipOffsetY);
    }
}

void UITabControl::OnDrop(int x, int y, const SDragInfo* drag) {
    if (m_parent != nullptr) {
        m_parent->OnDrop(x, y, drag);
    }
}

// Renaming.

void UITabControl::OnLBtnDblClk(int, int) {
    // The click position is not used: the edit opens on the selected tab. Vertical strips are
    // refused, as the placement below works along x.
    if (m_renameOnDblClk == 0 || !IsHorizontal() || m_renameEdit == nullptr || m_selected < 0 ||
        m_selected >= GetTabCount()) {
        return;
    }
    m_renameEdit->SetText(m_captions[static_cast<std::size_t>(m_selected)].c_str());
    m_renameEdit->Resize(m_extents[static_cast<std::size_t>(m_selected)] - 4, m_h - 2);
    m_renameEdit->Move(TabOffset(m_selected) + 2, 2);
    g_windowMgr.SetFocus(m_renameEdit);
}

// Clears and parks the edit. The focus is dropped only when the edit holds it, so another window
// keeps its own.
void UITabControl::HideRenameEdit() {
    if (m_renameEdit == nullptr) {
        return;
    }
    m_renameEdit->SetText("");
    m_renameEdit->Move(kParkedEdit, kParkedEdit);
    if (g_windowMgr.GetFocus() == m_renameEdit) {
        g_windowMgr.KillFocus();
    }
}

// A value of 1 discards the typed text; other values try to make it the caption. Empty text
// returns early and leaves the edit open.
void UITabControl::FinishRename(std::intptr_t accept) {
    if (accept != 1 && m_selected >= 0 && m_selected < GetTabCount()) {
        const std::string text = m_renameEdit->GetText();
        if (text.empty()) {
            return;
        }
        const int width = GetTextWidth(text.c_str(), static_cast<int>(text.size()), kFont, kSize);
        const int parentWidth = m_parent != nullptr ? m_parent->GetWidth() : 0;
        // Tests as if every tab were as wide as the new caption: width 60, margin 10 and 3 tabs
        // need 210, so the parent must be wider than 300. Without a parent the test fails and the
        // message box appears.
        if ((width + m_margin) * GetTabCount() < parentWidth - kRenameSpare) {
            // Read before Layout, which resizes the strip, so that a shrink can be detected for
            // the report.
            const int oldWidth = m_w;
            m_captions[static_cast<std::size_t>(m_selected)] = text;
            if (m_equalExtents != 0) {
                EqualizeExtents();
            }
            Layout();
            if (m_parent != nullptr) {
                // The text pointer belongs to a local string and is valid only during this call.
                // The old width is passed when the strip became narrower, otherwise 0.
                m_parent->SendMsg(this, UIM_REDRAWN, reinterpret_cast<std::intptr_t>(text.c_str()), m_selected,
                                  m_w < oldWidth ? oldWidth : 0, 0);
            }
        } else {
            g_windowMgr.ShowMessageBox(MsgStr(kRenameTooWideMessage), 0, 0, 0, 0, "message", 280, 120, 0);
        }
    }
    HideRenameEdit();
    Invalidate();
}

int UITabControl::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    if (message != UIM_DEFAULT) {
        return 0;
    }
    // A message from the edit while it is parked does not end a rename; it goes to the parent like
    // one from another sender.
    if (sender == nullptr || sender != m_renameEdit || m_renameEdit->GetX() == kParkedEdit) {
        if (m_parent != nullptr) {
            m_parent->SendMsg(this, UIM_DEFAULT, 0, 0, 0, 0);
        }
        return 0;
    }
    FinishRename(a);
    return 0;
}
