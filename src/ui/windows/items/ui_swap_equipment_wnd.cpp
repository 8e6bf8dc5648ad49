#include "ui/windows/items/ui_swap_equipment_wnd.h"

#include "ui/framework/ui_messages.h"

void UISwapEquipmentWnd::SetShow(int show) {
    m_shown = show;
    UIWindow::SetShow(show);
}

int UISwapEquipmentWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                std::intptr_t d) {
    if (message == UIM_UPDATE) {
        ++m_updates;
        Invalidate();
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}
