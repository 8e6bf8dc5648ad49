/*
 * Links the shop set-up window with the cell cursor of the game mode. Each call looks the window
 * up again, so no pointer to it is kept between frames. IsWaitingForCell tells the frame whether a
 * click belongs to the set-up, and PlaceShopAtCell takes that click, stores the cell and asks for
 * confirmation.
 */
#include "modes/game/game_mode_shop_cell.h"

#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"

namespace shopcell {

namespace {

constexpr DWORD kShopCellColour = 0x66FF0000;
constexpr int kConfirmCellMsg = 2915;
constexpr int kYesNoBox = 1;

} // namespace

UIMerchantShopMakeWnd* ShopSetup() {
    UIWindow* window = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND);
    if (window == nullptr) {
        window = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2);
    }
    // The cast gives null both for a missing window and for one of another type, so callers need a
    // single check.
    return dynamic_cast<UIMerchantShopMakeWnd*>(window);
}

void MarkCell(CGameMode& mode, int cellX, int cellY) {
    mode.m_cursorCellX = cellX;
    mode.m_cursorCellY = cellY;
    mode.m_cursorCellColor = kShopCellColour;
    mode.m_isCursorCellHidden = 0;
}

bool IsWaitingForCell(CGameMode& mode) {
    UIMerchantShopMakeWnd* setup = ShopSetup();
    if (setup == nullptr) {
        return false;
    }
    // While waiting, the stored cell is not marked, which leaves the cursor to the cell under the
    // mouse.
    if (setup->IsWaitingForCell()) {
        return true;
    }
    if (setup->HasCell()) {
        MarkCell(mode, setup->GetCellX(), setup->GetCellY());
    }
    return false;
}

void PlaceShopAtCell(int cellX, int cellY) {
    UIMerchantShopMakeWnd* setup = ShopSetup();
    if (setup == nullptr || !setup->IsWaitingForCell()) {
        return;
    }
    // Here 0 brings the set-up back and 1, used below, hides it. The cell is stored before the
    // question, because SendOpenAtCell takes no cell of its own.
    setup->SetShopOpen(0);
    setup->SetCell(cellX, cellY);
    const int answer = g_windowMgr.ShowMessageBox(MsgStr(kConfirmCellMsg), kYesNoBox, 1, 0, 0, "message", 280, 120, 0);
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

} // namespace shopcell
