/*
 * Puts up a picture button whose click opens a window: the status window for UINotifyLevelUpWnd,
 * the skill list for UINotifyJobLevelUpWnd. The click comes back to SendMsg as UIM_COMMAND with
 * kCmdOpen. The job class overrides only SendMsg, so it shows the same "lv_up" picture as its
 * base. Other messages go to UIWindow::SendMsg, and the answer is 0 whatever that returns.
 */
#include "ui/windows/general/ui_notify_level_up_wnd.h"

#include <string>

#include "locale/ui_path.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The height of a folded status window: its title bar alone.
constexpr int kFoldedStatusHeight = 17;

} // namespace

UIBitmapButton* AddNoticeIconButton(UIWindow& window, const char* base) {
    const std::string path = std::string(kUIFolder) + "basic_interface\\" + base;
    const std::string off = path + "_off.bmp";
    const std::string on = path + "_on.bmp";
    auto* button = new UIBitmapButton();
    button->SetBitmapName(off.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(off.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(on.c_str(), UIBitmapButton::LOOK_PRESSED);
    // The bitmaps must be set before this, since the button takes its size from the largest of
    // them.
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(0, 0);
    // UINotifyQuestWnd also builds its button here and checks its own kCmdOpen, so the two
    // constants must stay equal.
    button->SetId(UINotifyLevelUpWnd::kCmdOpen);
    window.AddChild(button);
    return button;
}

void UINotifyLevelUpWnd::OnCreate(int, int) { AddNoticeIconButton(*this, "lv_up"); }

void UINotifyLevelUpWnd::OnDraw() {}

int UINotifyLevelUpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    if (message != UIM_COMMAND || a != kCmdOpen) {
        UIWindow::SendMsg(sender, message, a, b, c, d);
        return 0;
    }
    // Making the status window deletes this icon.
    UIWindow* status = g_windowMgr.MakeWindow(WID_STATUSWND);
    // From here on only the status window and the manager are used, no member of this object.
    if (status == nullptr) {
        return 0;
    }
    // Only a folded window gets the command; one of another height is just brought to the front.
    if (status->GetHeight() == kFoldedStatusHeight) {
        status->SendMsg(nullptr, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    }
    g_windowMgr.BringToFront(status);
    return 0;
}

int UINotifyJobLevelUpWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    if (message != UIM_COMMAND || a != kCmdOpen) {
        UIWindow::SendMsg(sender, message, a, b, c, d);
        return 0;
    }
    if (UIWindow* skills = g_windowMgr.MakeWindow(WID_NEWSKILLLISTWND)) {
        g_windowMgr.BringToFront(skills);
    }
    return 0;
}
