/*
 * Turns a drag on the grip into size requests for the parent. A press captures the mouse and
 * records the press point and the parent's size, each move derives a new size from those two, and
 * the release ends the drag. The grip does not resize the parent itself; it sends UIM_RESIZE_DRAG
 * and applies no minimum or maximum to the size.
 */
#include "ui/controls/ui_resizer.h"

#include "graphics/formats/bitmap_res.h"
#include "ui/controls/control_helpers.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

UIResizer::UIResizer() = default;

UIResizer::~UIResizer() = default;

void UIResizer::SetBitmap(const char* name) {
    m_bitmapName = name != nullptr ? name : "";
    // The grip takes the picture's size; if the picture cannot be loaded, the old size stays.
    if (const CBitmapRes* bitmap = LoadSetupBitmap(m_bitmapName)) {
        m_w = bitmap->GetWidth();
        m_h = bitmap->GetHeight();
    }
}

void UIResizer::SetColors(DWORD barColour, DWORD backColour) {
    Invalidate();
    m_barColor = barColour;
    m_backColor = backColour;
}

void UIResizer::OnDraw() {
    if (!m_bitmapName.empty()) {
        DrawBitmap(0, 0, LoadUIBitmap(m_bitmapName), false);
        return;
    }
    ClearDC(m_backColor);
    FillRect(0, 0, m_w, 2, m_barColor);
}

void UIResizer::OnLBtnDown(int x, int y) {
    g_windowMgr.SetCapture(this);
    m_pressX = x;
    m_pressY = y;
    // The press point is kept in global coordinates because the grip can move with the parent's
    // edge during the drag, which would shift local ones.
    GetGlobalCoor(m_pressX, m_pressY);
    if (m_parent != nullptr) {
        m_startWidth = m_parent->GetWidth();
        m_startHeight = m_parent->GetHeight();
    }
}

void UIResizer::OnMouseMove(int x, int y) {
    if (g_windowMgr.GetCapture() != this || m_parent == nullptr) {
        return;
    }
    GetGlobalCoor(x, y);
    const int dx = x - m_pressX;
    const int dy = y - m_pressY;
    // Sizes are counted from the start of the drag, so rounding or refusals by the parent do not
    // add up. In mode 4, a 200x150 parent dragged by dx -10 and dy -5 is asked for 210x155.
    int width = m_startWidth;
    int height = m_startHeight;
    switch (m_mode) {
    case 0: width -= dx; break;
    case 1: width += dx; break;
    case 2: height -= dy; break;
    case 3: height += dy; break;
    case 4:
        width -= dx;
        height -= dy;
        break;
    case 5:
        width += dx;
        height -= dy;
        break;
    case 6:
        width -= dx;
        height += dy;
        break;
    case 7:
        width += dx;
        height += dy;
        break;
    default: break;
    }
    m_parent->SendMsg(this, UIM_RESIZE_DRAG, m_mode, width, height, 0);
}

void UIResizer::OnLBtnUp(int, int) {
    if (g_windowMgr.GetCapture() != this) {
        return;
    }
    if (m_parent != nullptr) {
        // The parent hears of the end of the drag while the grip still holds the capture.
        m_parent->OnMoved();
    }
    g_windowMgr.ReleaseCapture();
}

void UIResizer::OnSetCursor(int x, int y) {
    const bool inside = x >= 0 && x < m_w && y >= 0 && y <= m_h;
    SetModeCursor(g_windowMgr.GetCapture() == this || inside ? kCursorPointing : kCursorArrow);
}
