/*
 * Shows a message text with a centred cancel button and passes a cancel on to the current mode.
 * The window does not close itself: SendMsg only sends the request. The text can be replaced later
 * by SetText or by UIM_REPLACETEXT, which ends in the same call.
 */
#include "ui/windows/general/ui_wait_wnd.h"

#include "locale/msg_str.h"
#include "modes/login/login_mode.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_text_viewer.h"
#include "ui/framework/ui_messages.h"
#include "ui/windows/general/system_wnd_parts.h"
#include "ui/windows/general/window_requests.h"

namespace {

constexpr int kCancelY = 50;
constexpr int kCancelBottomSpace = 5;

} // namespace

void UIWaitWnd::OnCreate(int width, int height) {
    m_cancel = AddStateButton(*this, UIFile("btn_cancel"), 0, kCancelY, CMD_CANCEL, "");
    // Centring needs the button's own width, so it is created at x 0 first and moved afterwards.
    m_cancel->Move((width - m_cancel->GetWidth()) / 2, kCancelY);
    m_textViewer = AddMsgTextViewer(*this, width, height);
    ShowMsgText(m_textViewer, MsgStr(kDefaultTextMsg));
}

void UIWaitWnd::OnDraw() { DrawMsgBoxFace(*this); }

void UIWaitWnd::SetText(const char* text) {
    ShowMsgText(m_textViewer, text);
    Invalidate();
}

int UIWaitWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CANCEL) {
            SendModeRequest(LM_CANCEL_ACCOUNT_LOGIN);
        }
        return 0;
    case UIM_SHOWCANCEL:
        if (m_cancel != nullptr) {
            // Places the button again from the present window size, five pixels above the bottom
            // edge, in place of the fixed height used at creation.
            m_cancel->Move((GetWidth() - m_cancel->GetWidth()) / 2,
                           GetHeight() - m_cancel->GetHeight() - kCancelBottomSpace);
            Invalidate();
        }
        return 0;
    // The address in a is read as text, so the sender must keep the string alive for the duration
    // of the call.
    case UIM_REPLACETEXT: SetText(reinterpret_cast<const char*>(a)); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
