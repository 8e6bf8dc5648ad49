/*
 * Sizes a text menu to its entries and turns mouse positions into entry indices. AddItem grows the
 * window, and RowHeight later derives the row height back from that window height. Mouse moves and
 * clicks both go through EntryAt and share m_hovered, which OnDraw highlights; a click on an
 * enabled entry sends the window a message that records its value. Moves and resizes also update
 * the backdrop rectangle handed out by GetBackdropRect.
 */
#include "ui/windows/social/ui_trans_menu_wnd.h"

#include <algorithm>

namespace {

constexpr DWORD kColourKey = 0xFFFF00FF;
constexpr DWORD kBackdrop = 0x66000000;
constexpr DWORD kHoverBox = 0xC8C8C8;
constexpr DWORD kHoverText = 0x282828;
constexpr DWORD kEnabledText = 0xFFFFFF;
constexpr DWORD kDisabledText = 0x646464;
constexpr std::size_t kReservedEntries = 8;

} // namespace

UITransMenuWnd::UITransMenuWnd() { m_entries.reserve(kReservedEntries); }

void UITransMenuWnd::KeepBackdrop() { m_backdrop = RECT{m_x, m_y, m_x + m_w, m_y + m_h}; }

// The base call comes first, because KeepBackdrop copies the window's current position and size.
void UITransMenuWnd::Resize(int width, int height) {
    UIFrameWnd::Resize(width, height);
    KeepBackdrop();
}

void UITransMenuWnd::Move(int x, int y) {
    UIFrameWnd::Move(x, y);
    KeepBackdrop();
}

void UITransMenuWnd::OnCreate(int, int) {
    KeepBackdrop();
    m_backdropColours[0] = 0;
    m_backdropColours[1] = kBackdrop;
}

// Either pointer may be null if the caller wants only the other value.
bool UITransMenuWnd::GetBackdropRect(RECT* rect, DWORD* colour) {
    if (rect != nullptr) {
        *rect = m_backdrop;
    }
    if (colour != nullptr) {
        *colour = m_backdropColours[1];
    }
    return true;
}

bool UITransMenuWnd::AddItem(const std::string& text, int value, bool enabled) {
    // The length is checked in bytes before anything changes, so a refused text leaves entries and
    // size alone.
    if (text.size() > kMaxTextLength) {
        return false;
    }
    m_entries.push_back(SEntry{text, value, enabled});
    int widest = 0;
    for (const SEntry& entry : m_entries) {
        widest = std::max(widest, GetTextWidth(entry.text.c_str(), 0, 0, m_fontHeight));
    }
    const int count = static_cast<int>(m_entries.size());
    // With margin 5 and font height 12 a row takes 5 / 2 + 12 = 14 pixels, so three entries give a
    // height of 14 * 3 + 10 = 52.
    Resize(widest + m_margin, (m_margin / 2 + m_fontHeight) * count + 2 * m_margin);
    return true;
}

// The last chosen value survives, and the window keeps its size until the next AddItem.
void UITransMenuWnd::Clear() {
    m_entries.clear();
    m_hovered = -1;
    Invalidate();
}

int UITransMenuWnd::RowHeight() const {
    // An empty menu has no rows.
    return m_entries.empty() ? 0 : (m_h - 2 * m_margin) / static_cast<int>(m_entries.size());
}

int UITransMenuWnd::EntryAt(int y) const {
    const int rowHeight = RowHeight();
    const int count = static_cast<int>(m_entries.size());
    if (rowHeight <= 0 || y < m_margin || y > m_margin + (m_margin / 2 + m_fontHeight) * count) {
        return -1;
    }
    // With three entries, y 20 gives (20 - 5) / 14 = 1. The lower edge, y 47, gives 3, which the
    // check below turns into -1.
    const int index = (y - m_margin) / rowHeight;
    return index < count ? index : -1;
}

void UITransMenuWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    const int hovered = EntryAt(y);
    if (hovered != m_hovered) {
        m_hovered = hovered;
        Invalidate();
    }
}

void UITransMenuWnd::OnLBtnDown(int, int y) {
    // The entry is worked out afresh, so a click counts for the row under it even without a mouse
    // move before.
    const int entry = EntryAt(y);
    if (entry != m_hovered) {
        m_hovered = entry;
        Invalidate();
    }
    if (m_hovered >= 0 && m_entries[static_cast<std::size_t>(m_hovered)].enabled) {
        SendMsg(this, UIM_MENU_CHOSEN, m_entries[static_cast<std::size_t>(m_hovered)].value, 0, 0, 0);
    }
}

int UITransMenuWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    if (message == UIM_MENU_CHOSEN) {
        m_chosen = static_cast<int>(a);
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

void UITransMenuWnd::OnDraw() {
    ClearDC(kColourKey);
    const int rowHeight = RowHeight();
    const int half = m_margin / 2;
    for (int j = 0; j < static_cast<int>(m_entries.size()); ++j) {
        const SEntry& entry = m_entries[static_cast<std::size_t>(j)];
        DWORD colour = entry.enabled ? kEnabledText : kDisabledText;
        if (j == m_hovered) {
            // The box is filled before the text is printed, which would otherwise be covered. A
            // hovered entry takes the hover colour whether enabled or not.
            FillRect(0, rowHeight * j + half * (j - 1) + m_margin, m_w, rowHeight + half, kHoverBox);
            colour = kHoverText;
        }
        TextOut(m_margin, m_margin + (rowHeight + half) * j, entry.text.c_str(), 0, 0, m_fontHeight, colour);
    }
}
