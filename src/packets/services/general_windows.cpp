/*
 * Puts up the wait window, fills in its text and then sets the modal result.
 */
#include "packets/services/general_windows.h"

#include <cstdint>

#include "locale/msg_str.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

UIWindow* ShowWaitWindow(int messageId) {
    UIWindow* wait = g_windowMgr.MakeWindow(WID_WAITWND);
    if (wait != nullptr) {
        wait->SendMsg(nullptr, UIM_REPLACETEXT, reinterpret_cast<std::intptr_t>(MsgStr(messageId)), 0, 0, 0);
    }
    // Done even when no window was made, so the result is set in that case too.
    g_windowMgr.SetModalResult(kWaitWindowModalResult);
    return wait;
}
