/*
 * Shows a waiting player the queue name and two figures, and lets them cancel the wait or just
 * close the window. LayoutSelf builds the viewer and the two buttons, SetInfo turns the values
 * into text lines for that viewer, and SendMsg acts on the button commands. LayoutSelf has to run
 * before SetInfo for the lines to appear, because SetInfo writes to the viewer only when it
 * exists.
 */
#include "ui/windows/social/ui_entry_queue_stand_by_wnd.h"

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "packets/dispatch/server_message.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/entry_queue_mgr.h"
#include "ui/windows/social/entry_queue_window_parts.h"

namespace {

constexpr int kTitleHeight = 17;
constexpr int kCancelCommand = 0;
constexpr int kCloseCommand = 1;

} // namespace

void UIEntryQueueStandByWnd::LayoutSelf() {
    Resize(kWidth, kHeight);
    AddBaseButton();
    Create(kWidth, kHeight);
    entryqueue::MoveToQueuePlace(*this);
    m_viewer = entryqueue::AddViewer(*this, 10, 22, 260, 65);
    entryqueue::AddButton(*this, "cancel_waiting", 159, 96, kCancelCommand);
    entryqueue::AddButton(*this, "btn_close", 234, 96, kCloseCommand);
}

void UIEntryQueueStandByWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(kTitleHeight, 0, nullptr);
}

void UIEntryQueueStandByWnd::SetInfo(const std::string& queueName, std::uint32_t playerTotal,
                                     std::uint32_t waitingFigure) {
    m_queueName = queueName;
    m_playerTotal = playerTotal;
    m_waitingFigure = waitingFigure;
    m_lines[0] = CutLine(FormatMsgText(MsgStr(2136), {m_queueName}), SEntryQueueRecord::kTextBytes);
    m_lines[1] = CutLine(FormatMsgText(MsgStr(2137), {m_playerTotal}), SEntryQueueRecord::kTextBytes);
    m_lines[2] = CutLine(FormatMsgText(MsgStr(2138), {m_waitingFigure}), SEntryQueueRecord::kTextBytes);
    // Without a viewer the values and the cut lines are still stored, so the getters return the
    // new data.
    if (m_viewer == nullptr) {
        return;
    }
    // Clearing first makes a repeated update replace the three lines instead of adding three more.
    m_viewer->ClearItems();
    for (const std::string& line : m_lines) {
        entryqueue::AddLine(*m_viewer, line);
    }
}

int UIEntryQueueStandByWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                    std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    // Recorded before the command runs, since the close command deletes this very window.
    RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
    if (a == kCancelCommand) {
        if (CEntryQueueMgr* queues = CEntryQueueMgr::GetInstance()) {
            // Cancelling only sends the request; the window is not closed here.
            queues->SendCancelWait();
        }
    } else if (a == kCloseCommand) {
        g_windowMgr.DeleteWindow(WID_ENTRYQUEUESTANDBYWND);
    }
    return 0;
}
