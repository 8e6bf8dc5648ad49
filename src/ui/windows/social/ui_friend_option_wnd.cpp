/*
 * Lets the player switch three whisper settings held in g_gameState. OnCreate builds the boxes
 * from the current values, and SendMsg writes a changed box straight back, so there is no separate
 * apply step. The window's place travels through m_rect, which UIM_BINDRECTINFO sets and StoreInfo
 * fills.
 */
#include "ui/windows/social/ui_friend_option_wnd.h"

#include <algorithm>
#include <string>

#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/social/keep_place_rect.h"

namespace {

constexpr int kTextSize = 12;
constexpr COLORREF kLineColour = 0xC0C0C0;

} // namespace

UICheckBox* UIFriendOptionWnd::MakeBox(int message, int y, int value) {
    const char* caption = MsgStr(message);
    auto* box = new UICheckBox();
    // The box is as wide as its caption plus 12 pixels, but at most the window width less 15. In a
    // window 200 wide, a caption of 100 gives 112 and one of 190 is held to 185.
    box->Create(std::min(GetTextWidth(caption, 0, 0, kTextSize) + 12, m_w - 15), 12);
    const std::string checked = std::string(kUIFolder) + "checkbox_1.bmp";
    const std::string unchecked = std::string(kUIFolder) + "checkbox_0.bmp";
    box->SetBitmapsAndText(checked.c_str(), unchecked.c_str(), caption);
    // The three boxes share one command id, so SendMsg tells them apart by the sender pointer.
    box->SetId(CMD_SWITCH);
    box->Move(6, y);
    box->SetCheckQuiet(value);
    AddChild(box);
    return box;
}

void UIFriendOptionWnd::OnCreate(int, int) {
    m_othersBox = MakeBox(361, 21, g_gameState.m_isShowWhisperWnd);
    m_friendsBox = MakeBox(359, 37, g_gameState.m_isShowWhisperWnd_Friend);
    m_soundBox = MakeBox(362, 53, g_gameState.m_isPlayWhisperOpenSound);
    AddCloseButton("Alt+I", 0);
}

void UIFriendOptionWnd::OnDraw() {
    ClearDC(kControlColorKey);
    DrawBackground(17, 0, nullptr);
    DrawTitleBar(false, MsgStr(355), 0);
    const int bar = DrawButtonBar(0, 0, 1);
    // DrawButtonBar's result sets how far above the bottom edge the separating line runs.
    FillRect(0, m_h - bar, m_w, 1, kLineColour);
}

void UIFriendOptionWnd::StoreInfo() {
    // No rect is bound until UIM_BINDRECTINFO arrives, and until then there is nowhere to store
    // the place.
    if (m_rect == nullptr) {
        return;
    }
    m_rect->x = m_x;
    m_rect->y = m_y;
    m_rect->w = m_w;
    m_rect->h = m_h;
}

int UIFriendOptionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_FRIENDOPTIONWND);
        } else if (a == CMD_SWITCH) {
            const int state = b != 0 ? 1 : 0;
            // The null test keeps a message without a sender from matching a box pointer that is
            // still null.
            if (sender != nullptr && sender == m_othersBox) {
                g_gameState.m_isShowWhisperWnd = state;
            } else if (sender != nullptr && sender == m_friendsBox) {
                g_gameState.m_isShowWhisperWnd_Friend = state;
            } else if (sender != nullptr && sender == m_soundBox) {
                g_gameState.m_isPlayWhisperOpenSound = state;
            }
        }
        return 0;
    case UIM_BINDRECTINFO: m_rect = BindRectKeepingPlace(*this, a, "UIFriendOptionWnd", RECT_FRIENDOPTION); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
