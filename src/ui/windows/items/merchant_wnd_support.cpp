/*
 * Gives the player-shop windows their common helpers, kept free of state of their own. Typed
 * amounts pass through ParseAmount into 64-bit numbers, which Grouped turns back into text and
 * ColourByMoney into edit colours. A shop's time limit goes from CountdownLeft to CountdownText
 * and CountdownColour. The remaining helpers wrap the window manager and the current mode, and
 * those that look up a window or mode cope with its absence by doing nothing or returning null.
 */
#include "ui/windows/items/merchant_wnd_support.h"

#include <limits>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/framework/ui_frame_wnd.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

namespace merchantwnd {

namespace {

constexpr int kCountdownMsg = 2927;
constexpr std::int64_t kMinuteMs = 60000;
constexpr int kBoxOk = 0;
constexpr int kBoxYesNo = 1;
constexpr int kCell = 32;
constexpr int kGridLeft = 40;
constexpr int kGridTop = 17;

} // namespace

// Saturates instead of overflowing: a digit is added only if value * 10 + digit still fits, and
// once at the largest value the result stays there. "1,250 z" gives 1250; an empty text or one
// starting with a minus gives 0.
std::int64_t ParseAmount(const std::string& text) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t value = 0;
    for (char ch : text) {
        if (ch == ',' || ch == ' ') {
            continue;
        }
        if (ch < '0' || ch > '9') {
            break;
        }
        const int digit = ch - '0';
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

bool IsAmountText(const std::string& text) {
    std::string copy = text + " ";
    return CGameState::IsDigitString(copy);
}

std::string Grouped(std::int64_t value) { return shopwnd::Grouped(value); }

void ColourByMoney(UIEditCtrl& edit, std::int64_t value) {
    // The colour holds red in its low byte, then green, then blue. An outline of -1 stands for
    // kNoColour.
    const MoneyColour colour = GetMoneyColor(value);
    const int outline = colour.second == MoneyColour::kNoColour ? -1 : static_cast<int>(colour.second);
    edit.SetTextColor(colour.first & 0xFF, (colour.first >> 8) & 0xFF, (colour.first >> 16) & 0xFF, outline);
}

// The result turns negative once the time is up, so callers test for that as well as for 0. A
// start of 0xFFFFFF00 and a now of 0x100 give 512 ms gone by, although the clock wrapped between
// them.
std::int64_t CountdownLeft(DWORD start, std::int32_t duration, DWORD now) {
    if (duration == 0) {
        return 0;
    }
    // The time gone by, read on the wrapping clock.
    const auto elapsed = static_cast<std::int32_t>(now - start);
    return static_cast<std::int64_t>(duration) - elapsed;
}

std::string CountdownText(std::int64_t left) {
    // Days, hours, minutes and seconds, each cut down: 90061000 ms gives 1, 1, 1, 1.
    return FormatMsgText(MsgStr(kCountdownMsg),
                         {left / 86400000, left / 3600000 % 24, left / 60000 % 60, left / 1000 % 60});
}

// Exactly 60000 ms left is already red.
DWORD CountdownColour(std::int64_t left) { return left > kMinuteMs ? 0x000000 : kRed; }

void ChatLine(const std::string& text, DWORD colour, bool showChat) {
    if (showChat) {
        g_windowMgr.SendMsg(UIMGR_SHOWCHAT, 0, 0, 0, 0);
    }
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(text.c_str()), colour, 0, 0);
}

void ShowBox(const std::string& text) {
    g_windowMgr.ShowMessageBox(text.c_str(), kBoxOk, 0, 0, 0, "message", kBoxWidth, kBoxHeight, 0);
}

bool Ask(const std::string& text) {
    return g_windowMgr.ShowMessageBox(text.c_str(), kBoxYesNo, 1, 0, 0, "message", kBoxWidth, kBoxHeight, 0) == CMD_YES;
}

SItemRecord RecordFromDrag(CGameMode& mode) { return shopwnd::RecordFromDrag(mode.m_drag); }

// Null when there is no mode or the current one is not a CGameMode, so callers check before use.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The high bit tells that the key is down now; the other bits are ignored.
bool AltHeld() { return (GetAsyncKeyState(VK_MENU) & 0x8000) != 0; }

void CancelDrag() { SendGameModeRequest(MM_CANCEL_DRAG); }

bool HasWindow(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

void ShowItemInfo(UIWindow* sender, const SItemRecord& item, int flag) {
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        info->SendMsg(sender, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), flag, 0, 0);
    }
}

void ShowCellBalloon(UIWindow& window, const std::string& text, const SItemRecord& item, int x, int y) {
    // Rounds the point down to its cell: (110, 60) becomes (104, 33), the cell's left edge and 16
    // pixels above its top. The point must lie in the grid, since division rounds towards zero
    // left of or above it.
    ShowBalloonAt(window, text, item, kGridLeft + kCell * ((x - kGridLeft) / kCell),
                  1 + kCell * ((y - kGridTop) / kCell));
}

void ShowBalloonAt(UIWindow& window, const std::string& text, const SItemRecord& item, int x, int y) {
    CMode* mode = g_modeMgr.GetCurMode();
    if (mode == nullptr) {
        return;
    }
    // Turns the window point into a screen point in the local copies of x and y.
    window.GetGlobalCoor(x, y);
    mode->ShowBalloonText(text.c_str(), x, y, CGameState::GetItemNameColor(item), 0);
}

void AskAmount(UIWindow* sender, int purpose) {
    // Shown before the purpose is sent, because the prompt's OnCreate sets its purpose back to 0.
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(sender, UIItemDropCntWnd::UIM_SETPURPOSE, purpose, 0, 0, 0);
    }
}

} // namespace merchantwnd
