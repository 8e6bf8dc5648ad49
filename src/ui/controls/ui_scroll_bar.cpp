/*
 * Turns pointer positions on the bar into scroll requests, and the owner's position and item
 * counts into a thumb. The geometry runs along one axis: GetThumbLength sizes the thumb,
 * GetTrackSpace is the track left over, GetThumbPos is the offset within it, and HitTestPart
 * builds on these. Requests only send messages; m_pos changes through SetPos or SetRange, so the
 * thumb stays put until the owner answers. With m_range 0 the press, move and release handlers
 * pass the event to the parent, shifted by m_x and m_y into its coordinates.
 */
#include "ui/controls/ui_scroll_bar.h"

#include <cstdint>

#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kMinThumb = 8;

} // namespace

UIScrollBar::UIScrollBar() = default;

UIScrollBar::~UIScrollBar() = default;

int UIScrollBar::GetThumbLength() {
    const int track = Track();
    int thumb = track;
    if (m_total != 0) {
        // The thumb takes the visible share of the track: a 126-pixel bar with 13-pixel buttons
        // has a track of 100, so 10 of 40 items give 25. With 10 of 200 the result is 5, raised to
        // 8 while m_minThumb is set. The 64-bit product keeps long lists from overflowing.
        thumb = static_cast<int>(static_cast<std::int64_t>(track) * m_page / m_total);
    }
    return thumb < kMinThumb && m_minThumb != 0 ? kMinThumb : thumb;
}

int UIScrollBar::GetTrackSpace() { return Track() - GetThumbLength(); }

int UIScrollBar::GetThumbPos() {
    if (m_range == 0) {
        return 0;
    }
    // The offset counts from the end of the first button, not from the bar's edge. With a space of
    // 75, position 15 of 30 gives 37; position 30 gives 75, where the thumb touches the far
    // button.
    return static_cast<int>(static_cast<std::int64_t>(GetTrackSpace()) * m_pos / m_range);
}

int UIScrollBar::HitTestPart(int x, int y) {
    if (m_range == 0 || x < 0 || y < 0 || x >= m_w || y >= m_h || !HasKnownOrientation()) {
        return kPartNone;
    }
    const int c = m_orientation == kVertical ? y : x;
    // In the same example the thumb starts at 13 + 37 = 50, so 13 to 49 is track before it, 50 to
    // 74 thumb, 75 to 112 track after it, and 113 onward the increment button.
    const int thumbStart = m_buttonLength + GetThumbPos();
    if (c < m_buttonLength) {
        return kPartDecrement;
    }
    if (c < thumbStart) {
        return kPartTrackBefore;
    }
    if (c < thumbStart + GetThumbLength()) {
        return kPartThumb;
    }
    if (c < Length() - m_buttonLength) {
        return kPartTrackAfter;
    }
    return kPartIncrement;
}

void UIScrollBar::SizeFor(int length, int& width, int& height, int other) const {
    if (m_orientation == kHorizontal) {
        width = length;
        height = m_thickness;
    } else if (m_orientation == kVertical) {
        width = m_thickness;
        height = length;
    } else {
        width = other;
        height = other;
    }
}

void UIScrollBar::Setup(int x, int y, int orientation, int length) {
    m_orientation = orientation;
    int width = 0;
    int height = 0;
    SizeFor(length, width, height, length);
    // The base Resize is named on purpose: the override calls OnCreated itself, which would then
    // run before OnCreate and a second time below.
    UIWindow::Resize(width, height);
    UIWindow::Move(x, y);
    OnCreate(width, height);
    OnCreated(width, height);
}

void UIScrollBar::SetupEx(int x, int y, int length, int orientation, int buttonLength, int thickness) {
    m_buttonLength = buttonLength;
    m_orientation = orientation;
    m_thickness = thickness;
    int width = 0;
    // SizeFor reads m_orientation and m_thickness, so both must be stored before it is called.
    int height = 0;
    SizeFor(length, width, height, 0);
    UIWindow::Resize(width, height);
    UIWindow::Move(x, y);
    OnCreate(width, height);
    OnCreated(width, height);
}

int UIScrollBar::SetRange(int range, int page, int total) {
    m_range = range;
    m_page = page;
    m_total = total;
    Invalidate();
    // Only the upper end is enforced here; a shorter list pulls the position back, and the owner
    // is not told.
    if (m_pos > m_range) {
        m_pos = m_range;
    }
    return m_range;
}

void UIScrollBar::Resize(int width, int height) {
    Invalidate();
    if (m_orientation == kHorizontal) {
        height = m_thickness;
    } else if (m_orientation == kVertical) {
        width = m_thickness;
    }
    UIWindow::Resize(width, height);
    OnCreated(width, height);
}

bool UIScrollBar::IsMouseTransparent() {
    if (m_range != 0) {
        return false;
    }
    // An inactive bar is as transparent as its parent, so the mouse passes through both or
    // neither.
    return m_parent != nullptr && m_parent->IsMouseTransparent();
}

// Every request goes to the owner; a bar without one sends nothing.
void UIScrollBar::SendToOwner(int part) {
    if (m_parent == nullptr) {
        return;
    }
    const bool vertical = m_orientation == kVertical;
    int message = 0;
    std::intptr_t a = 0;
    switch (part) {
    case kPartDecrement:
        message = vertical ? UIM_VSCROLL : UIM_HSCROLL;
        a = -1;
        break;
    case kPartTrackBefore: message = vertical ? UIM_PAGEUP : UIM_SCROLLLEFT; break;
    case kPartTrackAfter: message = vertical ? UIM_PAGEDOWN : UIM_SCROLLRIGHT; break;
    case kPartIncrement:
        message = vertical ? UIM_VSCROLL : UIM_HSCROLL;
        a = 1;
        break;
    default: return;
    }
    m_parent->SendMsg(this, message, a, 0, 0, 0);
}

void UIScrollBar::OnLBtnDown(int x, int y) {
    if (m_range == 0) {
        if (m_parent != nullptr) {
            m_parent->OnLBtnDown(x + m_x, y + m_y);
        }
        return;
    }
    const int oldState = m_state;
    const int part = HitTestPart(x, y);
    m_dragStartX = x;
    m_dragStartY = y;
    // The drag counts its steps from this press, so the total already sent starts again at 0.
    m_dragSent = 0;
    if (part == kPartThumb) {
        g_windowMgr.SetCapture(this);
        m_state = kStateDragging;
    } else {
        SendToOwner(part);
    }
    if (m_state != oldState) {
        Invalidate();
    }
}

void UIScrollBar::OnLBtnDblClk(int x, int y) {
    // The second press of a double click counts as a full press, so quick clicks on an end button
    // each scroll. On an inactive bar the parent gets the press first and then the double click.
    OnLBtnDown(x, y);
    if (m_range == 0 && m_parent != nullptr) {
        m_parent->OnLBtnDblClk(x + m_x, y + m_y);
    }
}

void UIScrollBar::OnMouseMove(int x, int y) {
    if (m_range == 0) {
        if (m_parent != nullptr) {
            m_parent->OnMouseMove(x + m_x, y + m_y);
        }
        return;
    }
    const int space = GetTrackSpace();
    // A thumb that fills the track has nowhere to go; returning here also protects the division by
    // space below.
    if (space == 0) {
        return;
    }
    const int oldState = m_state;
    switch (HitTestPart(x, y)) {
    case kPartDecrement: m_state = kStateDecrement; break;
    case kPartThumb: m_state = kStateThumb; break;
    case kPartIncrement: m_state = kStateIncrement; break;
    default: m_state = kStateNone; break;
    }
    if (m_state != oldState) {
        Invalidate();
    }
    if (g_windowMgr.GetCapture() != this || m_parent == nullptr) {
        return;
    }
    const bool vertical = m_orientation == kVertical;
    const std::int64_t moved = vertical ? y - m_dragStartY : x - m_dragStartX;
    // The total number of steps for the whole drag is computed, then what was already sent is
    // taken off. With range 9 and space 50, moving 12 pixels gives 120 / 50 = 2 steps; at 17
    // pixels the total is 3, so one more is sent. Because of the + 1 the last position is reached
    // at 45 pixels, before the end of the track.
    const int steps = static_cast<int>(moved * (static_cast<std::int64_t>(m_range) + 1) / space) - m_dragSent;
    if (steps != 0) {
        // The owner's answer is added, not the steps asked for, so steps it did not take are
        // requested again on the next move.
        m_dragSent += m_parent->SendMsg(this, vertical ? UIM_VSCROLL : UIM_HSCROLL, steps, 0, 0, 0);
    }
}

void UIScrollBar::OnSetCursor(int x, int y) {
    if (m_range == 0) {
        UIWindow::OnSetCursor(x, y);
        return;
    }
    SetModeCursor(kCursorPointing);
}

void UIScrollBar::OnLBtnUp(int x, int y) {
    if (m_range == 0) {
        if (m_parent != nullptr) {
            m_parent->OnLBtnUp(x + m_x, y + m_y);
        }
        return;
    }
    if (g_windowMgr.GetCapture() == this) {
        g_windowMgr.ReleaseCapture();
    }
}

void UIScrollBar::OnRBtnUp(int x, int y) {
    if (m_range == 0 && m_parent != nullptr) {
        m_parent->OnRBtnUp(x + m_x, y + m_y);
    }
}

void UIScrollBar::OnWheel(int delta) {
    if (m_parent != nullptr) {
        m_parent->OnWheel(delta);
    }
}
