// The shop set-up's cell mode in the frame: the set-up window hides while the player picks
// the ground cell the shop stands on; the cell is marked, and a click brings the window
// back with a question whether the shop opens there.
#include "app/mouse.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"

namespace {

constexpr DWORD kShopCellColour = 0x66FF0000;
constexpr int kConfirmCellMsg = 2915;

UIMerchantShopMakeWnd* ShopSetup() {
    UIWindow* window = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND);
    if (window == nullptr) {
        window = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2);
    }
    return dynamic_cast<UIMerchantShopMakeWnd*>(window);
}

} // namespace

bool CGameMode::ProcessShopCell(int ui) {
    UIMerchantShopMakeWnd* setup = ShopSetup();
    if (setup == nullptr) {
        return false;
    }
    if (!setup->IsWaitingForCell()) {
        if (setup->HasCell()) {
            m_cursorCellX = setup->GetCellX();
            m_cursorCellY = setup->GetCellY();
            m_cursorCellColor = kShopCellColour;
            m_isCursorCellHidden = 0;
        }
        return false;
    }
    int x = 0;
    int y = 0;
    if (!PickGroundCell(&x, &y)) {
        return true;
    }
    m_cursorCellX = x;
    m_cursorCellY = y;
    m_cursorCellColor = kShopCellColour;
    m_isCursorCellHidden = 0;
    if (ui == 0 && g_mouse.GetLBtn() == CMouse::BUTTON_PRESSED) {
        PlaceShopAtCell(x, y);
    }
    return true;
}

void CGameMode::PlaceShopAtCell(int cellX, int cellY) {
    UIMerchantShopMakeWnd* setup = ShopSetup();
    if (setup == nullptr || !setup->IsWaitingForCell()) {
        return;
    }
    setup->SetShopOpen(0);
    setup->SetCell(cellX, cellY);
    const int answer =
        g_windowMgr.ShowMessageBox(MsgStr(kConfirmCellMsg), 1, 1, 0, 0, "message", 280, 120, 0);
    // The window may have gone while the box was open.
    setup = ShopSetup();
    if (setup == nullptr) {
        return;
    }
    if (answer == CMD_YES) {
        setup->SendOpenAtCell();
    } else {
        setup->SetShopOpen(1);
    }
}
