/*
 * Turns a click into an icon number from 1 to 8, and an icon number back into a pixel position,
 * both by fixed coordinates. A button release goes through HitTestIcon; a hit is sent to the
 * navigation window as a selection message, and the highlight child is moved by IconX and IconY.
 * The choice is not stored here: OnCreate reads the starting one from g_naviMgr.
 */
#include "ui/windows/hud/ui_navigationroadicon_wnd.h"

#include <string>

#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "ui/controls/ui_bitmaps.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

constexpr int kTitleMsg = 3203;
constexpr int kCloseTipMsg = 3045;
constexpr const char* kHighlight = "navigation_interface3\\img_roadIocn_bg_select.bmp";
constexpr const char* kBackground = "navigation_interface3\\bg_roadIocn_select.bmp";
constexpr int kIconsPerRow = 4;

// The column (0 to 3) of an x; -1 between or beside the icons.
int ColumnAt(int x) {
    const int lefts[kIconsPerRow] = {11, 47, 83, 119};
    for (int i = 0; i < kIconsPerRow; ++i) {
        if (x >= lefts[i] && x <= lefts[i] + 30) {
            return i;
        }
    }
    return -1;
}

} // namespace

int UINavigationroadiconWnd::HitTestIcon(int x, int y) {
    int row = -1;
    if (y >= 25 && y <= 55) {
        row = 0;
    } else if (y >= 63 && y <= 91) {
        row = 1;
    }
    const int column = ColumnAt(x);
    if (row < 0 || column < 0) {
        return -1;
    }
    // Point (50, 70) lies in row 1, column 1, which gives 1 * 4 + 1 + 1 = 6.
    return row * kIconsPerRow + column + 1;
}

int UINavigationroadiconWnd::IconX(int icon) {
    if (icon < 1 || icon > 8) {
        return 0;
    }
    // Both rows start at x 10: icon 1 gives 36 - 26 and icon 5 gives 180 - 170, one pixel left of
    // the hit area.
    return icon <= kIconsPerRow ? 36 * icon - 26 : 36 * icon - 170;
}

int UINavigationroadiconWnd::IconY(int icon) { return icon < 5 ? 24 : 60; }

void UINavigationroadiconWnd::OnCreate(int width, int) {
    AddCloseButton(MsgStr(kCloseTipMsg), width);
    m_highlight = new UIStaticBitmap();
    m_highlight->SetBitmap((std::string(kUIFolder) + kHighlight).c_str());
    // The size is read from the loaded picture, so SetBitmap has to come first.
    m_highlight->Create(m_highlight->GetWidth(), m_highlight->GetHeight());
    m_highlight->Move(IconX(g_naviMgr.arrowSet), IconY(g_naviMgr.arrowSet));
    m_highlight->SetShow(1);
    AddChild(m_highlight);
}

void UINavigationroadiconWnd::OnDraw() {
    const int title = DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBitmap(0, title, GetUIBitmap(kBackground), false);
}

void UINavigationroadiconWnd::OnLBtnUp(int x, int y) {
    const int icon = HitTestIcon(x, y);
    if (icon != -1) {
        if (UIWindow* navi = g_windowMgr.GetWindow(WID_NAVIGATIONV4WND)) {
            navi->SendMsg(nullptr, UIM_SETSELECTION, icon, 0, 0, 0);
        }
        // The frame moves even when the navigation window is not open.
        if (m_highlight != nullptr) {
            m_highlight->Move(IconX(icon), IconY(icon));
        }
    }
    Invalidate();
    UIFrameWnd::OnLBtnUp(x, y);
}

int UINavigationroadiconWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t,
                                     std::intptr_t) {
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        g_windowMgr.DeleteWindow(WID_NAVIGATIONROADICONWND);
    }
    return 0;
}
