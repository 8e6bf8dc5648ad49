/*
 * Paints two toggle cells side by side and flips the matching flag in the window manager's shared
 * rect info. A mouse click and the command that names a cell by index both end in OnLBtnDown.
 * Painting reads the flags afresh, so the window keeps no copy of them.
 */
#include "ui/windows/hud/ui_sub_chat_mini_wnd.h"

#include <string>

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

void DrawCell(UIWindow& window, int x, const char* name) {
    const std::string path = std::string(kUIFolder) + "basic_interface\\" + name;
    window.DrawBitmap(x, 0, CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str())), true);
}

} // namespace

void UISubChatMiniWnd::OnCreate(int, int) { Resize(kCellWidth * kCellCount, kCellHeight); }

void UISubChatMiniWnd::OnDraw() {
    const UIRectInfo& info = g_windowMgr.GetRectInfo();
    DrawCell(*this, 0, info.onSTSubChat != 0 ? "st_a.tga" : "st_b.tga");
    DrawCell(*this, kCellWidth, info.onBTSubChat != 0 ? "bt_a.tga" : "bt_b.tga");
}

void UISubChatMiniWnd::OnLBtnDown(int x, int) {
    UIRectInfo& info = g_windowMgr.GetRectInfo();
    BYTE& flag = x <= 0 || x > kCellWidth ? info.onBTSubChat : info.onSTSubChat;
    flag = flag != 0 ? 0 : 1;
    SendMsg(this, UIM_COMMAND, CMD_HOVER, 0, 0, 0);
    Invalidate();
}

int UISubChatMiniWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message != UIM_COMMAND) {
        return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
    switch (a) {
    // c is the y of the strip's bottom edge: c = 500 puts its top at 468.
    case 186: Move(static_cast<int>(b), static_cast<int>(c) - kCellHeight); break;
    case 191:
        if (b >= 0 && b < kCellCount) {
            // The +1 matters because x from 1 to 32 picks ST and other values pick BT: index 0
            // gives x = 1, index 1 gives x = 33.
            OnLBtnDown(static_cast<int>(b) * kCellWidth + 1, 0);
        }
        break;
    default: break;
    }
    return 0;
}
