/*
 * Shows a "quest" picture button, built by AddNoticeIconButton, and on its click makes the quest
 * window and brings it to the front. Other messages go to UIWindow::SendMsg, but the answer is 0
 * in each case.
 */
#include "ui/windows/general/ui_notify_quest_wnd.h"

#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/ui_notify_level_up_wnd.h"

void UINotifyQuestWnd::OnCreate(int, int) { AddNoticeIconButton(*this, "quest"); }

void UINotifyQuestWnd::OnDraw() {}

int UINotifyQuestWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message != UIM_COMMAND || a != kCmdOpen) {
        UIWindow::SendMsg(sender, message, a, b, c, d);
        return 0;
    }
    if (UIWindow* quests = g_windowMgr.MakeWindow(WID_NEWQUESTWND)) {
        g_windowMgr.BringToFront(quests);
    }
    return 0;
}
