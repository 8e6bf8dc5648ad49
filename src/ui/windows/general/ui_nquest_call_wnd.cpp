/*
 * Shows one button, with the same picture for its three looks, and opens the quest window when it
 * is clicked. Messages other than that click go to UIWindow::SendMsg, whose result is dropped for
 * 0.
 */
#include "ui/windows/general/ui_nquest_call_wnd.h"

#include <string>

#include "locale/ui_path.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

void UInQuest_CallWnd::OnCreate(int, int) {
    const std::string path = std::string(kUIFolder) + "basic_interface\\nc_quest_On.bmp";
    auto* button = new UIBitmapButton();
    for (int look : {UIBitmapButton::LOOK_NORMAL, UIBitmapButton::LOOK_HOVER, UIBitmapButton::LOOK_PRESSED}) {
        button->SetBitmapName(path.c_str(), look);
    }
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(0, 0);
    button->SetId(kCmdCall);
    AddChild(button);
}

void UInQuest_CallWnd::OnDraw() {}

int UInQuest_CallWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    if (message == UIM_COMMAND && a == kCmdCall) {
        // A quest window that is already open is left as it is, neither made again nor brought to
        // the front.
        if (g_windowMgr.GetWindow(WID_NEWQUESTWND) == nullptr) {
            g_windowMgr.MakeWindow(WID_NEWQUESTWND);
        }
        return 0;
    }
    UIWindow::SendMsg(sender, message, a, b, c, d);
    return 0;
}
