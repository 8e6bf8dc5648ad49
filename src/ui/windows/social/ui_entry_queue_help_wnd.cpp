/*
 * Loads a text viewer with a run of message strings when created, then only draws its frame and
 * waits for the close button, whose command deletes the window through the window manager.
 */
#include "ui/windows/social/ui_entry_queue_help_wnd.h"

#include "locale/msg_str.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/entry_queue_window_parts.h"

namespace {

constexpr int kTitleHeight = 17;
constexpr int kCloseCommand = 0;

} // namespace

void UIEntryQueueHelpWnd::OnCreate(int, int) {
    // The size passed in is ignored in favour of the fixed one.
    Resize(kWidth, kHeight);
    m_viewer = entryqueue::AddViewer(*this, 10, 22, 270, 225);
    for (int i = 0; i < kLineCount; ++i) {
        entryqueue::AddLine(*m_viewer, MsgStr(kFirstLineMsg + i));
    }
    entryqueue::AddButton(*this, "btn_close", 234, 256, kCloseCommand);
}

void UIEntryQueueHelpWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(kTitleHeight, 0, nullptr);
}

int UIEntryQueueHelpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    // Commands end here, even unknown ones, while other messages go on to the frame.
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    if (a == kCloseCommand) {
        g_windowMgr.DeleteWindow(WID_ENTRYQUEUEHELPWND);
    }
    return 0;
}
