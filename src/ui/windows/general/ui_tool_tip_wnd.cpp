/*
 * Builds a list box with two fixed rows and two buttons, then waits for a command. SendMsg asks
 * the window manager to remove the window on OK or Cancel and swallows other commands; the
 * selected row is not read.
 */
#include "ui/windows/general/ui_tool_tip_wnd.h"

#include <algorithm>

#include "ui/controls/ui_list_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kListX = 12;
constexpr int kListY = 22;
constexpr int kListSideSpace = 24;
constexpr int kListMinWidth = 20;
constexpr int kListBottomSpace = 60;
constexpr int kListMinHeight = 30;
constexpr int kWithScrollBar = 1;
constexpr int kOkFromRight = 91;
constexpr int kCancelFromRight = 46;
constexpr int kButtonFromBottom = 24;

} // namespace

void UIToolTipWnd::OnCreate(int width, int height) {
    m_list = new UIListBox();
    // The lower limits keep the list usable in a tiny window: a width of 40 would leave 16 and
    // gives 20 instead.
    m_list->Setup(kListX, kListY, std::max(width - kListSideSpace, kListMinWidth),
                  std::max(height - kListBottomSpace, kListMinHeight), kWithScrollBar);
    // The list shares its id with the OK button, so a command sent under that id closes the window
    // whichever of the two it came from.
    m_list->SetId(CMD_OK);
    m_list->AddItem("__________");
    m_list->AddItem("**********");
    AddChild(m_list);
    AddStateButton(*this, UIFile("btn_ok"), width - kOkFromRight, height - kButtonFromBottom, CMD_OK);
    AddStateButton(*this, UIFile("btn_cancel"), width - kCancelFromRight, height - kButtonFromBottom, CMD_CANCEL);
}

void UIToolTipWnd::OnDraw() { DrawSysBox(0, 0, GetWidth(), GetHeight()); }

int UIToolTipWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    if (message == UIM_COMMAND) {
        if (a == CMD_OK || a == CMD_CANCEL) {
            g_windowMgr.DestroyWindowLater(this);
        }
        return 0;
    }
    return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
}
