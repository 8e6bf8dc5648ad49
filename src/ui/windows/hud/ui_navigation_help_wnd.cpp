/*
 * Fills a text viewer once, at creation, from a fixed list of message numbers, and deletes its own
 * window on the close command.
 */
#include "ui/windows/hud/ui_navigation_help_wnd.h"

#include "locale/msg_str.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kTitleMsg = 2240;
constexpr int kCloseTipMsg = 2202;
constexpr int kBlank = 0;
constexpr std::intptr_t kLineMode = 48;
constexpr int kViewerShade = 210;
constexpr int kTitleHeight = 17;

// The help's lines by message number; kBlank is an empty line.
const int kHelpLines[] = {2241, kBlank, 2242,   2243,   2244, kBlank, 2245, 2246,   2247, kBlank,
                          2248, kBlank, 2249,   kBlank, 2250, kBlank, 2251, kBlank, 2252, kBlank,
                          2253, 2254,   kBlank, 2255,   2256, kBlank, 3216, kBlank, 3217, 3218};

} // namespace

void UINavigationHelpWnd::OnCreate(int width, int height) {
    m_viewer = new UITextViewer();
    // The size leaves 5 pixels free at the right and bottom: a window of 280 x 120 gets a viewer
    // of 270 x 93 at (5, 22), which ends at (275, 115).
    m_viewer->Setup(5, 22, width - 10, height - 27, 0);
    m_viewer->SetBackColor(kViewerShade, kViewerShade, kViewerShade);
    AddChild(m_viewer);
    for (int message : kHelpLines) {
        // kBlank never reaches the message table; it becomes a line of one space.
        const char* line = message == kBlank ? " " : MsgStr(message);
        m_viewer->SendMsg(this, UIM_ADDTEXT, reinterpret_cast<std::intptr_t>(line), kLineMode, 0, 0);
    }
    AddCloseButton(MsgStr(kCloseTipMsg), width);
}

void UINavigationHelpWnd::OnDraw() {
    DrawTitleBar(false, MsgStr(kTitleMsg), 0);
    DrawBackground(kTitleHeight, 0, nullptr);
}

int UINavigationHelpWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    if (message == UIM_COMMAND && a == CMD_CLOSE) {
        // Only the constant return follows, since the window must not be used once it is deleted.
        g_windowMgr.DeleteWindow(WID_NAVIGATIONHELPWND);
    }
    return 0;
}
