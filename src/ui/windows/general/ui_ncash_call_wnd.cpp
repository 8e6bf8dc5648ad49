/*
 * Shows one button that asks the server for the cash shop. OnCreate fills the window with the
 * button, whose command reaches Call through SendMsg. UIM_BINDRECTINFO ties the window to its
 * layout entry in m_rect, which StoreInfo later hands to StoreWindowRect with the current window.
 */
#include "ui/windows/general/ui_ncash_call_wnd.h"

#include <cstdint>
#include <string>

#include "locale/ui_path.h"
#include "net/tes_connection.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kCashShopOpenRequest = 0x844;
// Leaves a rim of the window itself around the button, the part it is dragged by.
constexpr int kButtonInset = 4;

} // namespace

void UInCash_CallWnd::OnCreate(int, int) {
    const std::string path = std::string(kUIFolder) + "basic_interface\\NC_CashShop.bmp";
    auto* button = new UIBitmapButton();
    for (int look : {UIBitmapButton::LOOK_NORMAL, UIBitmapButton::LOOK_HOVER, UIBitmapButton::LOOK_PRESSED}) {
        button->SetBitmapName(path.c_str(), look);
    }
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    button->Move(kButtonInset, kButtonInset);
    button->SetId(kCmdCall);
    AddChild(button);
}

void UInCash_CallWnd::OnDraw() { DrawSysBox(0, 0, m_w, m_h); }

void UInCash_CallWnd::OnLBtnDown(int x, int y) { UIFrameWnd::OnLBtnDown(x, y); }

void UInCash_CallWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

void UInCash_CallWnd::Bind(UIWindowRect* rect) {
    // Only an entry of the manager's layout: the button writes it back when it goes.
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    // An entry that fails the check is overwritten with the default place, so the move below can
    // use it either way. On a screen 1024 wide that is x 837, y 16.
    if (!IsWindowRectValid("UInCash_CallWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        rect->x = g_windowMgr.GetUIWidth() - kDefaultRight;
        rect->y = kDefaultY;
        rect->w = kDefaultSize;
        rect->h = kDefaultSize;
    }
    Move(rect->x, rect->y);
}

void UInCash_CallWnd::Call() {
    // With either shop window open no second request goes out.
    if (g_windowMgr.GetWindow(WID_ITEMSHOPWND) != nullptr || g_windowMgr.GetWindow(WID_NCASHWND) != nullptr) {
        return;
    }
    // The packet is just its number, low byte first: 0x44, 0x08.
    std::uint8_t packet[2] = {kCashShopOpenRequest & 0xFF, kCashShopOpenRequest >> 8};
    GetConnection().Send(static_cast<int>(sizeof(packet)), packet);
}

int UInCash_CallWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == kCmdCall) {
            Call();
        }
        return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    // The base class handles the message, but its result is dropped and the sender gets 0.
    default: UIWindow::SendMsg(sender, message, a, b, c, d); return 0;
    }
}
