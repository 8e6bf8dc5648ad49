/*
 * Shows the cart held in g_gameState as a grid of items with the entry count and weight below it,
 * and turns drops and clicks into requests to the game mode. Refresh copies the list when
 * UIM_REFRESHITEMS arrives, while the footer reads the live counts on each draw. A drop passes
 * through OnDrop, which may ask for an amount, and is carried out in TakeHeld on UIM_DROPITEM.
 * OnCreate must come before any resize, since ApplyResize moves the controls made there.
 */
#include "ui/windows/items/ui_merchant_item_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_item_tag_ctrl.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

namespace {

constexpr int kTitleMsg = 222;
constexpr int kCountOptionsMsg = 2551;
constexpr int kPieceWordMsg = 588;
constexpr int kGripInset = 15;
constexpr int kListRoom = 38;
constexpr int kPromptForCart = 8;
// Values of SDragInfo::source. OnDrop takes in only the first two itself; kFromCart marks the
// drags this window starts.
constexpr int kFromInventory = 1;
constexpr int kFromStorage = 6;
constexpr int kFromCart = 9;
constexpr int kFooterSize = 11;
constexpr int kEditKind = 2;
constexpr int kDefaultX = 200;
constexpr int kDefaultY = 120;
constexpr int kDefaultWidth = 280;
constexpr int kMinWidth = 248;
constexpr int kMinHeight = 120;
constexpr COLORREF kBelowColour = 0x232323;
constexpr COLORREF kFullColour = 0x0000FF;

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The high bit of GetAsyncKeyState says the key is down now; the low bit is masked out because it
// tells of an earlier press.
bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool HasWindow(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

} // namespace

UIMerchantItemWnd::UIMerchantItemWnd() { m_buttonBarStyle = 1; }

UIMerchantItemWnd::~UIMerchantItemWnd() = default;

void UIMerchantItemWnd::OnCreate(int width, int height) {
    auto* title = new UIStaticText();
    title->Create(90, 15);
    title->Move(16, 2);
    title->m_shadow = 1;
    title->SetText(MsgStr(kTitleMsg), 0);
    AddChild(title);

    m_countText = new UIStaticText();
    m_countText->Create(220, 15);
    m_countText->Move(16, height - 19);
    AddChild(m_countText);
    UpdateCountText();

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, height - kListRoom);
    AddChild(m_scrollBar);

    m_closeButton = AddCloseButton("Alt+W", 0);
    // Columns, rows and the scroll bar have to be ready before the refresh, which ends in
    // UpdateScrollBar. A height of 120 leaves 120 - 38 = 82 pixels for rows.
    m_columnCount = (width - kGridLeft) / kCell;
    m_rowCount = (height - kListRoom) / kCell;
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    // OnDraw paints the numbers itself, so the label stays hidden and only carries the text.
    m_countText->SetShow(0);
}

void UIMerchantItemWnd::UpdateCountText() {
    const std::string text =
        "Num: " + std::to_string(g_gameState.m_cartCount) + "/" + std::to_string(g_gameState.m_cartMaxCount) +
        " Weight: " + std::to_string(g_gameState.m_cartWeight) + "/" + std::to_string(g_gameState.m_cartMaxWeight);
    m_countText->SetText(text.c_str(), 0);
}

// Copies the entries and drops those with index 0. The copies stay as they are until the next
// refresh, which is why OnLBtnDown reads the cart again.
void UIMerchantItemWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetCartCount(); ++i) {
        SItemRecord item = g_gameState.GetCartItemAt(i);
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    Invalidate();
    UpdateScrollBar();
}

// Height is held within 120 to 240 and then cut to whole cells above 120: a request of 300 gives
// 120 + kCell * (120 / kCell), one of 90 gives 120. The grid counts follow only when the size
// really changed.
void UIMerchantItemWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = SnapWidth(requestedWidth);
    const int height = 120 + kCell * ((std::max(std::min(requestedHeight, 240), 120) - 120) / kCell);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_columnCount = (width - kGridLeft) / kCell;
        m_rowCount = (height - kListRoom) / kCell;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kListRoom);
        UpdateScrollBar();
    }
    m_countText->Move(16, m_h - 19);
    m_closeButton->Move(m_w - 14, 3);
    g_windowMgr.UpdateSnapRect(this);
}

// Keeps the pointer for StoreInfo, then applies the size through the resize message before moving
// the window.
void UIMerchantItemWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    // An unset or unusable entry (off the screen, or too small) takes the default place.
    const bool usable = rect->w >= kMinWidth && rect->h >= kMinHeight && rect->x >= 0 && rect->y >= 0 &&
                        rect->x + rect->w <= ModeScreenWidth() && rect->y + rect->h <= ModeScreenHeight();
    // The defaults are written back into the rect itself. On a screen 1024 wide, a saved x of 800
    // with width 280 ends at 1080 and is replaced, while a rect that ends exactly at the screen
    // edge can be kept.
    if (!usable) {
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = kDefaultWidth;
        rect->h = kMinHeight;
    }
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

void UIMerchantItemWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

int UIMerchantItemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_MERCHANTITEMWND);
        }
        return 0;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: TakeHeld(); return 0;
    case UIM_SETCARTCOUNT:
        // The footer is drawn from g_gameState, so a redraw is enough to show the new figures; the
        // item list is left alone.
        UpdateCountText();
        Invalidate();
        return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drops ----

void UIMerchantItemWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    const bool blocked = HasWindow(WID_EXCHANGEWND) || HasWindow(WID_SAYDIALOGWND) || HasWindow(WID_CHOOSEWND);
    if (drag == nullptr || blocked || (drag->source != kFromInventory && drag->source != kFromStorage)) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    CGameMode* mode = RunningGameMode();
    // A true result from CancelHeldItem ends the drop with no request sent.
    if (mode == nullptr || mode->CancelHeldItem()) {
        return;
    }
    // One piece needs no amount; any other count opens the amount prompt, which gets this window
    // as sender.
    if (drag->count == 1) {
        SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        return;
    }
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(this, UIItemDropCntWnd::UIM_SETPURPOSE, kPromptForCart, 0, 0, 0);
    }
}

// Works from the mode's drag, not from arguments, so the drag must still be held when UIM_DROPITEM
// arrives. The reference points into the mode, so the cancel comes after the last read; it is sent
// for other sources too.
void UIMerchantItemWnd::TakeHeld() {
    if (CGameMode* mode = RunningGameMode()) {
        const SDragInfo& held = mode->m_drag;
        if (held.source == kFromInventory) {
            SendGameModeRequest(MM_CART_PUT, held.id, held.count);
        } else if (held.source == kFromStorage) {
            SendGameModeRequest(MM_STORE_TO_CART, held.id, held.count);
        }
    }
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// ---- the mouse ----

void UIMerchantItemWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    if (IsReplayPlayingBack()) {
        return;
    }
    SItemRecord item = GetItemAtPoint(x, y);
    CGameMode* mode = RunningGameMode();
    // An item stays put while the shop setup window is open or when its dragLocked is set.
    if (item.index == 0 || mode == nullptr || HasWindow(WID_MERCHANTSHOPMAKEWND) || item.dragLocked != 0) {
        return;
    }
    // Brings the copy from the last refresh up to date with the cart before the drag uses it.
    item.AssignCore(g_gameState.GetCartItem(item.index));
    mode->BeginItemDrag(kFromCart, item, item.count, -1);
    UIWindow* focus = g_windowMgr.GetFocus();
    // With Shift held and an edit field in focus, an identified item is also linked into the text;
    // the drag has already begun.
    if (KeyHeld(VK_SHIFT) && focus != nullptr && focus->GetWindowKind() == kEditKind && item.identified != 0) {
        InsertItemLinkIntoFocus(item);
    }
}

void UIMerchantItemWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        return;
    }
    if (!KeyHeld(VK_MENU)) {
        if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
            // The message carries the address of a local, valid only until this method returns.
            info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        }
        return;
    }
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr || HasWindow(WID_EXCHANGEWND) || HasWindow(WID_MERCHANTSHOPMAKEWND)) {
        return;
    }
    // Storage wins when both windows are open; with neither, the request stays 0 and nothing is
    // sent.
    const int request = HasWindow(WID_ITEMSTOREWND) ? MM_CART_TO_STORE : HasWindow(WID_ITEMWND) ? MM_CART_TAKE : 0;
    if (request != 0 && mode->m_itemMoveReady != 0) {
        // Cleared before sending, so a second click sends nothing until the flag is set again.
        mode->m_itemMoveReady = 0;
        SendGameModeRequest(request, item.index, item.count);
    }
}

void UIMerchantItemWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    const std::string name = item.GetDisplayName();
    const std::string text = item.identified != 0 && item.optionCount > 0
                                 ? FormatMsgText(MsgStr(kCountOptionsMsg), {name, item.optionCount, item.count})
                                 : FormatMsgText("%s %d %s", {name, item.count, std::string(MsgStr(kPieceWordMsg))});
    // Snaps to the cell under the mouse, so the balloon keeps its place within one cell;
    // GetGlobalCoor then turns the point into screen coordinates.
    int screenX = kCell * ((x - kGridLeft) / kCell) + kGridLeft;
    int screenY = kCell * ((y - kGridTop) / kCell) + 1;
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, CGameState::GetItemNameColor(item), 0);
}

// ---- drawing ----

COLORREF UIMerchantItemWnd::CountColour() const {
    // Reaching the maximum already counts as full: 99 of 100 is dark grey, 100 of 100 is red, and
    // so is 0 of 0.
    return g_gameState.m_cartCount < g_gameState.m_cartMaxCount ? kBelowColour : kFullColour;
}

COLORREF UIMerchantItemWnd::WeightColour() const {
    return g_gameState.m_cartWeight < g_gameState.m_cartMaxWeight ? kBelowColour : kFullColour;
}

// Draws the value in its colour and the limit in black one pixel after it. With x 23 and a value
// 12 pixels wide, the limit starts at 36.
void UIMerchantItemWnd::DrawValue(int x, int y, int value, int maximum, COLORREF colour) {
    const std::string text = std::to_string(value);
    TextOut(x, y, text.c_str(), 0, 0, kFooterSize, colour);
    const std::string limit = "/" + std::to_string(maximum);
    TextOut(x + 1 + GetTextWidth(text.c_str(), 0, 0, kFooterSize), y, limit.c_str(), 0, 0, kFooterSize, 0);
}

void UIMerchantItemWnd::OnDraw() {
    UIItemBaseWnd::OnDraw();
    DrawBitmap(10, m_h - 22, LoadUIBitmap(UIFile("inventory\\icon_num.bmp")), false);
    DrawValue(23, m_h - 19, g_gameState.m_cartCount, g_gameState.m_cartMaxCount, CountColour());
    DrawBitmap(75, m_h - 20, LoadUIBitmap(UIFile("inventory\\icon_weight.bmp")), false);
    DrawValue(90, m_h - 19, g_gameState.m_cartWeight, g_gameState.m_cartMaxWeight, WeightColour());
}
