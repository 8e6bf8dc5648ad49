/*
 * Shows what an NPC shop offers, or what the player can sell or hand in, and starts the drags that
 * feed the partner lists. Refresh copies the rows from the offer list in g_gameState. SetShopMode
 * picks buying, selling or the cash shop and adjusts controls that OnCreate must have made first.
 * Items dragged back arrive in OnDrop, which sends UIM_DROPITEM at once or opens the amount
 * prompt; DropItem then changes the shared lists and refreshes both windows. WholeStackFlag is
 * shared with the sell list and decides when that prompt is skipped.
 */
#include "ui/windows/items/ui_item_shop_wnd.h"

#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

using namespace shopwnd;

namespace {

constexpr int kTitleMsg = 167;
constexpr int kSellTitleMsg = 185;
constexpr int kBuyTitleMsg = 186;
constexpr int kExchangeTitleMsg = 1568;
constexpr int kWholeStackMsg = 295;
constexpr int kCashLineMsg = 1210;
constexpr int kPortalCashLineMsg = 1290;
constexpr int kPointLineMsg = 1305;
constexpr int kGripInset = 15;
constexpr int kCheckBoxX = 12;
constexpr int kCheckBoxFromBottom = 20;
// Height taken from the list in cash-shop mode to make room for a balance line; otherwise
// m_balanceHeight is 0.
constexpr int kCashStrip = 20;
constexpr int kNameWidth = 100;
constexpr int kTextSize = 12;
constexpr int kHighlightWidth = 191;
constexpr int kHighlightHeight = 28;
// Amount prompt purposes: back from the purchase list, from the sell list, from the exchange.
constexpr int kPromptFromPurchase = 3;
constexpr int kPromptFromSell = 4;
constexpr int kPromptFromExchange = 15;
constexpr int kInfoWindow = WID_ITEMCOLLECTIONWND;
constexpr int kDefaultY = 120;
constexpr int kDefaultWidth = 280;
constexpr int kDefaultHeight = 312;

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// Shows the prompt first and then looks it up, so the purpose goes to the window that is now open.
// The sender names the list that asked.
void ShowPrompt(UIWindow* sender, int purpose) {
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(sender, UIItemDropCntWnd::UIM_SETPURPOSE, purpose, 0, 0, 0);
    }
}

// A window that is not open is skipped. The zero argument matters to the exchange's sell list,
// which would take any other value as a new deal kind.
void RefreshWindow(int id) {
    if (UIWindow* window = g_windowMgr.GetWindow(id)) {
        window->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

} // namespace

// Starts as a buying list: icons without counts until SetShopMode says otherwise.
UIItemShopWnd::UIItemShopWnd() {
    m_iconWithCount = 0;
    m_buttonBarStyle = 1;
}

UIItemShopWnd::~UIItemShopWnd() = default;

UIItemShopWnd2::UIItemShopWnd2() = default;

UIItemShopWnd2::~UIItemShopWnd2() = default;

// The counterpart of PartnerShopWindow in the sell list; the two must name each other for drops
// and refreshes to meet.
int UIItemShopWnd::PartnerSellWindow() const { return IsExchangeList() ? WID_ITEMSELLWND2 : WID_ITEMSELLWND; }

// ---- creation, mode and layout ----

void UIItemShopWnd::OnCreate(int width, int height) {
    m_title = new UIStaticText();
    m_title->Create(70, 15);
    m_title->Move(16, 2);
    m_title->m_shadow = 1;
    m_title->SetText(MsgStr(kTitleMsg), 0);
    AddChild(m_title);

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_wholeStackBox = new UICheckBox();
    m_wholeStackBox->Create(200, 12);
    m_wholeStackBox->SetId(CMD_CHECKBOX);
    m_wholeStackBox->SetBitmapsAndText(UIFile("checkbox_1.bmp").c_str(), UIFile("checkbox_0.bmp").c_str(),
                                       MsgStr(kWholeStackMsg));
    m_wholeStackBox->Move(kCheckBoxX, height - kCheckBoxFromBottom);
    // The box starts from the shared flag, so it shows the setting that the drop handlers act on.
    m_wholeStackBox->SetCheckQuiet(WholeStackFlag() != 0 ? 1 : 0);
    AddChild(m_wholeStackBox);

    // What remains for rows after title, footer and balance strip. SetShopMode, LayoutGrid and
    // OnDraw repeat this sum, so a new strip has to be added in all of them.
    const int list = height - m_balanceHeight - m_footerHeight - kTitleHeight;
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, list);
    AddChild(m_scrollBar);
    m_rowCount = list / kCell;
    m_columnCount = 1;
    // Sent once the scroll bar and row count are in place, because refreshing also updates the
    // scroll bar.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Rebuilds the rows from scratch; records with index 0 are empty and get no row.
void UIItemShopWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetShopOfferCount(); ++i) {
        SItemRecord item = g_gameState.GetShopOfferItemAt(i);
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemShopWnd::SetShopMode(std::intptr_t sell, std::intptr_t cashShop) {
    // The exchange ignores both arguments: it is always in sell mode, with counts on the icons and
    // the whole-stack box usable.
    if (IsExchangeList()) {
        m_sellMode = 1;
        m_iconWithCount = 1;
        m_title->SetTextAutoWidth(MsgStr(kExchangeTitleMsg));
        m_wholeStackBox->SetHidden(false);
        m_wholeStackBox->m_disabled = 0;
        Invalidate();
        return;
    }
    m_cashShop = static_cast<int>(cashShop);
    // Any nonzero value becomes 1, so m_sellMode and the icon setting copied from it hold only 0
    // or 1.
    m_sellMode = sell != 0 ? 1 : 0;
    m_iconWithCount = m_sellMode;
    m_title->SetTextAutoWidth(MsgStr(m_sellMode != 0 ? kSellTitleMsg : kBuyTitleMsg));
    // The box is hidden and disabled while buying, since OnDrop does not consult the flag for
    // goods coming back from the purchase list.
    m_wholeStackBox->SetHidden(m_sellMode == 0);
    m_wholeStackBox->m_disabled = m_sellMode == 0 ? 1 : 0;
    // Must be set before the list height is worked out below. Entering the cash shop shortens the
    // list by 20, leaving it gives the 20 back.
    m_balanceHeight = m_cashShop != 0 ? kCashStrip : 0;
    const int list = m_h - m_footerHeight - m_balanceHeight - kTitleHeight;
    m_rowCount = list / kCell;
    m_scrollBar->Resize(m_scrollBar->GetWidth(), list);
    Invalidate();
}

// Applies a size that is already snapped. The resize comes first, and the scroll bar is updated
// last, when the new row count is known.
void UIItemShopWnd::LayoutGrid(int width, int height) {
    Resize(width, height);
    m_columnCount = 1;
    const int list = height - m_balanceHeight - m_footerHeight - kTitleHeight;
    m_rowCount = list / kCell;
    m_resizer->Move(width - kGripInset, height - kGripInset);
    m_scrollBar->Move(width - kGripInset, 14);
    m_scrollBar->Resize(m_scrollBar->GetWidth(), list);
    m_wholeStackBox->Move(kCheckBoxX, height - kCheckBoxFromBottom);
    UpdateScrollBar();
}

void UIItemShopWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = SnapShopWidth(requestedWidth);
    const int height = SnapShopHeight(requestedHeight);
    // An unchanged size skips the layout, but the snap rectangle is still refreshed.
    if (width != m_w || height != m_h) {
        LayoutGrid(width, height);
    }
    g_windowMgr.UpdateSnapRect(this);
}

// Holds on to the caller's rect for StoreInfo, so it must outlive the binding; null only clears
// it. An unusable rect is first reset to position 0, 120 and size 280 by 312.
void UIItemShopWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsUsableRect(*rect)) {
        ResetRect(*rect, 0, kDefaultY, kDefaultWidth, kDefaultHeight);
    }
    // Takes the same route as a drag of the grip, so the stored size is snapped too.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

void UIItemShopWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

void UIItemShopWnd::OnCommand(std::intptr_t id, std::intptr_t value) {
    // Commands of the exchange window are not recorded, and the playback branch below leaves that
    // window out as well.
    if (!IsExchangeList()) {
        RecordReplayCommand(static_cast<int>(id), static_cast<int>(value), 0, 0);
    }
    if (id != CMD_CHECKBOX) {
        return;
    }
    // In playback the command comes from the recording, not from a click, so the box has to be set
    // to match the recorded value.
    if (!IsExchangeList() && IsReplayPlayingBack()) {
        m_wholeStackBox->SetCheckQuiet(value != 0 ? 1 : 0);
        m_wholeStackBox->Invalidate();
    }
    // Runs both live and in playback, so drops that follow see the same setting in either case.
    WholeStackFlag() = static_cast<int>(value);
}

// For a command, b carries the new state of the check box; for UIM_SETSHOPMODE, a is the sell mode
// and b the cash shop. Messages not listed here go to the base class.
int UIItemShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(a, b); return 0;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_SETSHOPMODE: SetShopMode(a, b); return 0;
    case UIM_DROPITEM: DropItem(a); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drops ----

void UIItemShopWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    // While the window WID_EXCHANGEWND exists, drops are left to the base class, as are drops from
    // any source but the two partner lists.
    if (drag == nullptr || g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    const bool fromPurchase = drag->source == kFromPurchaseList;
    const bool fromSell = drag->source == kFromSellList;
    if (!fromPurchase && !fromSell) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    // The exchange treats both sources alike and sends 1, the value for goods coming back from a
    // sell list.
    if (IsExchangeList()) {
        if (m_sellMode == 0) {
            return;
        }
        if (drag->count == 1 || WholeStackFlag() != 0) {
            SendMsg(this, UIM_DROPITEM, 1, 0, 0, 0);
        } else {
            ShowPrompt(this, kPromptFromExchange);
        }
        return;
    }
    if (fromPurchase) {
        // Goods from the purchase list are taken back only while buying, and goods from the sell
        // list only while selling; a mismatch is dropped without a message.
        if (m_sellMode != 0) {
            return;
        }
        // The whole-stack flag is not asked here: 10 pieces coming back from the purchase list
        // open the prompt even when it is set.
        if (drag->count == 1) {
            SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        } else {
            ShowPrompt(this, kPromptFromPurchase);
        }
        return;
    }
    if (m_sellMode == 0) {
        return;
    }
    if (drag->count == 1 || WholeStackFlag() != 0) {
        SendMsg(this, UIM_DROPITEM, 1, 0, 0, 0);
    } else {
        ShowPrompt(this, kPromptFromSell);
    }
}

// The argument says which list the goods leave: 0 for the purchase list, 1 for the sell list. Any
// other value is refused before a list is touched.
void UIItemShopWnd::DropItem(std::intptr_t from) {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr || (from != 0 && from != 1)) {
        return;
    }
    // A copy of the drag, with the count to move. Both list changes below use it, so the same
    // number of pieces leaves one list and joins the other.
    const SItemRecord held = RecordFromDrag(mode->m_drag);
    if (from == 0) {
        // Taking back a purchase only shortens the purchase list; the offer is not changed here.
        g_gameState.RemovePurchaseItem(held);
        RefreshWindow(WID_ITEMPURCHASEWND);
    } else {
        g_gameState.AddShopOfferByIndex(held);
        g_gameState.RemoveSellCount(held);
        RefreshWindow(PartnerSellWindow());
    }
    // Both windows are redrawn from the changed lists before the drag is ended.
    Refresh();
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// ---- mouse ----

void UIItemShopWnd::ShowItemInfo(const SItemRecord& item, int flag) {
    // The item's address goes out as an integer and is good only during the call, because callers
    // pass a local record.
    if (UIWindow* info = g_windowMgr.MakeWindow(kInfoWindow)) {
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), flag, 0, 0);
    }
}

void UIItemShopWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int hit = HitTestItem(x, y);
    // Repaints only when the selection really changes.
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
    if (IsReplayPlayingBack()) {
        return;
    }
    SItemRecord item = GetItemAtPoint(x, y);
    // If the point gives no item, the selected row is used: its info window opens and the drag
    // still begins below.
    if (item.index == 0) {
        item = GetItemAt(m_selected);
        if (item.index == 0) {
            return;
        }
        ShowItemInfo(item, 1);
    }
    // An item whose index is in the inventory drags with the row's count, say 30; any other drags
    // as a single piece.
    const int count = g_gameState.GetInventoryItem(item.index).index != 0 ? item.count : 1;
    if (CGameMode* mode = RunningGameMode()) {
        mode->BeginItemDrag(kFromShopList, item, count, -1);
    }
}

// A shortcut for selling a whole stack at once. It needs sell mode, the whole-stack flag and an
// open partner window, and does nothing otherwise.
void UIItemShopWnd::OnLBtnDblClk(int x, int y) {
    UIWindow* partner = g_windowMgr.GetWindow(PartnerSellWindow());
    CGameMode* mode = RunningGameMode();
    if (m_sellMode == 0 || WholeStackFlag() == 0 || partner == nullptr || mode == nullptr) {
        return;
    }
    // Order matters: the press sets up the drag, the recording reads it, and the drop then uses it
    // up.
    OnLBtnDown(x, y);
    RecordReplayItemEvent(x, y, mode->m_drag, PartnerSellWindow());
    partner->OnDrop(x, y, &mode->m_drag);
}

void UIItemShopWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index != 0) {
        ShowItemInfo(item, 0);
    }
}

void UIItemShopWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    // The exchange passes false where the shop asks for a price. The shop picks the currency word
    // by whether it is the cash shop.
    const std::string text = IsExchangeList() ? BalloonText(item, m_sellMode != 0, false, "Zell")
                                              : BalloonText(item, m_sellMode != 0, true, CurrencyWord(m_cashShop != 0));
    // Rounds down to the cell under the mouse, so the balloon does not wander within a cell.
    int screenX = kGridLeft + kCell * ((x - kGridLeft) / kCell);
    int screenY = 1 + kCell * ((y - kGridTop) / kCell);
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, CGameState::GetItemNameColor(item), 0);
}

// ---- drawing ----

void UIItemShopWnd::DrawRows() {
    // Built once for all rows, since the currency cannot change during one pass.
    const std::string letter = PriceLetter(m_cashShop != 0);
    ForEachCell([&](int index, int, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int x = kGridLeft;
        const int y = kGridTop + kCell * row;
        if (index == m_selected) {
            FillRect(x + kCell, y + 2, kHighlightWidth, kHighlightHeight, SkinChipColor(6, 2));
        }
        // Selling shows how many pieces each row holds; buying shows the bare icon.
        if (m_iconWithCount != 0) {
            DrawItemIconWithCount(x + 4, y + 4, item, false, false);
        } else {
            DrawItemIcon(x + 4, y + 4, item, false);
        }
        DrawItemName(x + 36, y + 12, item, 0, 0, kTextSize, false);
        if (!IsExchangeList()) {
            const std::string price = PriceText(item, letter);
            TextOutRight(m_w - 18, y + 12, price.c_str(), 0, 0, kTextSize, 0);
        }
        return true;
    });
}

void UIItemShopWnd::DrawBalanceLines() {
    // The player name is shortened to 100 wide so that a long one leaves room for the amount
    // behind it.
    const std::string name = EllipsizeText(g_gameState.GetPlayerName().c_str(), kNameWidth, 0, kTextSize, false);
    // The portal wording needs both conditions; in all other cases the ordinary cash line is used.
    const bool portal = g_clientInfo.ServiceType == 0 && IsPortalLogin();
    const std::string cash = FormatMsgText(MsgStr(portal ? kPortalCashLineMsg : kCashLineMsg), {name, g_cashPoints});
    const std::string points = FormatMsgText(MsgStr(kPointLineMsg), {name, g_freePoints});
    // Cash goes on the bottom line, and the points line sits higher by the footer's height.
    TextOut(12, m_h - 21, cash.c_str(), 0, 0, kTextSize, 0);
    TextOut(12, m_h - m_footerHeight - 21, points.c_str(), 0, 0, kTextSize, 0);
}

void UIItemShopWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    // Folded to its title bar, the window has no body to draw.
    if (m_h == kTitleHeight) {
        return;
    }
    // Unlike the list height, this still includes the balance strip, so the side borders run down
    // past it.
    const int body = m_h - m_footerHeight - kTitleHeight;
    const CBitmapRes* left = LoadUIBitmap(UIFile("basic_interface\\itemwin_left.bmp"));
    const CBitmapRes* right = LoadUIBitmap(UIFile("basic_interface\\itemwin_right.bmp"));
    // Rounds up so the 8-high border pieces cover the whole body: for a body of 250, (250 + 7) / 8
    // gives 32 pieces covering 256, where 31 would stop at 248.
    for (int i = 0; i < (body + 7) / 8; ++i) {
        DrawBitmap(0, kGridTop + 8 * i, left, false);
        // The width is read from the bitmap to align it to the right edge, so a bitmap that failed
        // to load is skipped.
        if (right != nullptr) {
            DrawBitmap(m_w - right->GetWidth(), kGridTop + 8 * i, right, false);
        }
    }
    const DWORD chip = SkinChipColor(2, 2);
    FillRect(20, kGridTop, (m_w - 60) % kCell, body, chip);
    // Fills the strip below the last whole cell, body % kCell high, which no slot covers.
    FillRect(20, kGridTop + kCell * (body / kCell), m_w - 24, body % kCell, chip);
    DrawButtonBar(m_buttonBarStyle != 0 ? 2 : 0, 0, 1);
    const int slots = (m_h - m_balanceHeight - m_footerHeight - kTitleHeight) / kCell;
    for (int i = 0; i < slots; ++i) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * i);
    }
    // In the cash shop the fill also covers the balance strip, which slots leaves out, so the text
    // there gets a plain background.
    const int n = m_cashShop != 0 ? body / kCell : slots;
    FillRect(72, kGridTop, kCell * ((m_w - 40) / kCell) - kCell, kCell * n, chip);
    if (m_cashShop != 0) {
        FillRect(kGridLeft, kCell * n - 15, kCell, kCell, chip);
    }
    // Rows and balance text come after the fills, which would otherwise paint over them.
    DrawRows();
    if (m_cashShop != 0 && !IsExchangeList()) {
        DrawBalanceLines();
    }
}
