/*
 * Holds the list of goods a player has picked in a shop and sends the purchase, for money or for
 * cash points. The list itself lives in g_gameState; Refresh copies it into m_itemList, which
 * drawing and the total use, so a change to the list needs a Refresh to show. A drop from the shop
 * list goes through OnDrop, then the amount prompt if the goods can stack, and ends in DropItem,
 * which reads the game mode's drag record. OnCommand then buys or cancels. m_cashShop chooses the
 * currency, the point field's place and the purchase path.
 */
#include "ui/windows/items/ui_item_purchase_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/stores/store_packets.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

using namespace shopwnd;

namespace {

constexpr int kTitleMsg = 166;
constexpr int kNoZellMsg = 55;
constexpr int kNotStackableMsg = 119;
constexpr int kOtherKindMsg = 1216;
constexpr int kBuyCashMsg = 1253;
constexpr int kNoCashMsg = 1254;
constexpr int kPointWordMsg = 1306;
constexpr int kCashWordMsg = 1307;
constexpr int kBuyCashPointsMsg = 1312;
constexpr int kCashShortMsg = 1329;
constexpr int kCapMsg = 1704;
constexpr int kGripInset = 15;
// Height set aside before rows are counted: 38 at creation and for the backdrop, 58 after a resize
// and for the slot pictures.
constexpr int kListRoom = 38;
constexpr int kResizedListRoom = 58;
constexpr int kPointFieldX = 110;
constexpr int kPointFieldFromBottom = 50;
// Parks the point field outside the window, so it still exists and can be read while the shop
// takes ordinary money.
constexpr int kHidden = -100;
constexpr int kTextSize = 12;
constexpr int kHighlightWidth = 191;
constexpr int kHighlightHeight = 28;
constexpr int kPromptForPurchase = 1;
constexpr int kInfoWindow = WID_ITEMCOLLECTIONWND;
constexpr COLORREF kFieldFrame = 0x8E8E8E;

// Null when there is no game mode or it is of another type, so each caller has to test the result.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The kinds that are bought without the amount prompt and are refused when already listed. 10 is
// not among them, and the callers pass the drag record's index field as the type.
bool IsSingleType(int type) { return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15); }

// Passes the address of the caller's record, which is a local in the mouse handlers, so it is
// valid only during the send.
void ShowItemInfo(UIWindow* sender, const SItemRecord& item, int flag) {
    if (UIWindow* info = g_windowMgr.MakeWindow(kInfoWindow)) {
        info->SendMsg(sender, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), flag, 0, 0);
    }
}

} // namespace

UIItemPurchaseWnd::UIItemPurchaseWnd() { m_buttonBarStyle = 1; }

UIItemPurchaseWnd::~UIItemPurchaseWnd() = default;

// ---- creation, mode and layout ----

void UIItemPurchaseWnd::OnCreate(int width, int height) {
    m_pointField = new UIEditCtrl();
    m_pointField->Create(64, 16);
    // Nine digits reach 999999999, which fits 32 bits.
    m_pointField->m_maxLength = 9;
    m_pointField->Move(kHidden, kHidden);
    m_pointField->SetBackColor(232, 232, 232);
    AddChild(m_pointField);
    m_pointField->SetText("0");
    g_windowMgr.SetFocus(m_pointField);
    // Makes the default command tidy the typed points instead of buying.
    SetDefaultCommand(CMD_ENTER);

    m_totalLabel = new UIStaticText();
    m_totalLabel->Create(160, 15);
    m_totalLabel->Move(12, height - 21);
    AddChild(m_totalLabel);

    auto* title = new UIStaticText();
    title->Create(160, 15);
    title->Move(16, 2);
    title->m_shadow = 1;
    title->SetText(MsgStr(kTitleMsg), 0);
    AddChild(title);

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kGripMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, height - kListRoom);
    AddChild(m_scrollBar);

    m_extraControls[0] = AddStateButton(*this, UIFile("btn_buy"), width - 106, height - 24, CMD_OK);
    m_extraControls[1] = AddStateButton(*this, UIFile("btn_cancel"), width - 61, height - 24, CMD_CANCEL);
    m_rowCount = (height - kListRoom) / kCell;
    m_columnCount = 1;
    // Comes last because Refresh writes to the total label made above.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Multiplies in 64 bits, as 30000 pieces at 1000000 make 30000000000, too much for 32 bits. The
// price is taken as unsigned, so a large one does not turn negative.
std::int64_t UIItemPurchaseWnd::GetListTotal() const {
    std::int64_t sum = 0;
    for (const SItemRecord& item : m_itemList) {
        sum += static_cast<std::int64_t>(item.count) * static_cast<std::uint32_t>(item.salePrice);
    }
    return sum;
}

void UIItemPurchaseWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetPurchaseCount(); ++i) {
        SItemRecord item = g_gameState.GetPurchaseItemAt(i);
        // An index of 0 marks an empty record, here and in the mouse handlers.
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    const std::string text = FormatMsgText("Total : %s %s", {Grouped(GetListTotal()), TotalWord(m_cashShop != 0)});
    m_totalLabel->SetTextAutoWidth(text.c_str());
    Invalidate();
    UpdateScrollBar();
}

// Writes a total of 0 whatever is listed, so a Refresh has to follow to show the real sum, as
// RestoreSnapshot does.
void UIItemPurchaseWnd::SetShopMode(std::intptr_t cashShop) {
    m_cashShop = static_cast<int>(cashShop);
    if (m_cashShop != 0) {
        m_pointField->Move(kPointFieldX, m_h - kPointFieldFromBottom);
    } else {
        m_pointField->Move(kHidden, kHidden);
    }
    const std::string text = FormatMsgText("Total : %d %s", {0, TotalWord(m_cashShop != 0)});
    m_totalLabel->SetTextAutoWidth(text.c_str());
}

void UIItemPurchaseWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = SnapShopWidth(requestedWidth);
    const int height = SnapShopHeight(requestedHeight);
    // An unchanged size skips the grip, scroll bar and row count, but the controls below are still
    // placed. A change of shop mode or a first binding can therefore rely on them.
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_rowCount = (height - kResizedListRoom) / kCell;
        m_columnCount = 1;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kResizedListRoom);
        UpdateScrollBar();
    }
    m_totalLabel->Move(12, m_h - 20);
    if (m_cashShop != 0) {
        m_pointField->Move(kPointFieldX, m_h - kPointFieldFromBottom);
    } else {
        m_pointField->Move(kHidden, kHidden);
    }
    m_extraControls[0]->Move(m_w - 106, m_h - 24);
    m_extraControls[1]->Move(m_w - 61, m_h - 24);
    g_windowMgr.UpdateSnapRect(this);
}

// Keeps the pointer, not a copy: StoreInfo later hands the same rectangle to StoreWindowRect, so
// it must outlive the binding. Null unbinds and leaves the window where it is.
void UIItemPurchaseWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsUsableRect(*rect)) {
        ResetRect(*rect, 280, 280, 280, 152);
    }
    // Goes through the resize message so that a stored size is snapped and laid out just like a
    // dragged one.
    SendMsg(this, UIM_RESIZE_DRAG, kGripMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

int UIItemPurchaseWnd::OfferWindow() const { return WID_ITEMSHOPWND; }

void UIItemPurchaseWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// ---- commands ----

std::int64_t UIItemPurchaseWnd::ClampedPoints() const {
    const std::int64_t typed = std::strtoll(m_pointField->GetText().c_str(), nullptr, 10);
    return std::min<std::int64_t>(std::max<std::int64_t>(typed, 0), g_freePoints);
}

// Gives the field the focus for the change and leaves no control focused afterwards.
void UIItemPurchaseWnd::SetPointText(const std::string& text) {
    g_windowMgr.SetFocus(m_pointField);
    m_pointField->SetText(text.c_str());
    g_windowMgr.SetFocus(nullptr);
}

// After the two deletes only global state is used, since this window may be one of those deleted.
void UIItemPurchaseWnd::CloseShop(int shopWindow, int listWindow) {
    g_windowMgr.DeleteWindow(shopWindow);
    g_windowMgr.DeleteWindow(listWindow);
    SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
    g_gameState.ClearShopLists();
}

// Points cover part of the price and cash the rest. With a total of 500 and 200 points typed, of
// which 300 are free, the question names 300 cash and 200 points. The list is not cleared here.
void UIItemPurchaseWnd::BuyFromCashShop() {
    if (g_gameState.GetPurchaseCount() == 0) {
        return;
    }
    const std::int64_t total = g_gameState.GetPurchaseTotal();
    // Points beyond the price are not spent: 800 typed for a total of 500 becomes 500, and the
    // field shows the corrected number before any question.
    const std::int64_t points = std::min(ClampedPoints(), total);
    SetPointText(std::to_string(points));
    const std::int64_t cash = g_cashPoints;
    if (g_gameState.GetPurchaseItemAt(0).index != 0 && cash + g_freePoints < total) {
        ChatLine(MsgStr(kNoCashMsg), false);
        return;
    }
    // Asked when no points were entered and cash alone falls short, although both together would
    // do. A nonzero answer stops the purchase.
    if (points == 0 && cash < total &&
        g_windowMgr.ShowMessageBox(MsgStr(kCashShortMsg), 0, 1, 0, 0, nullptr, 0, 0, 0) != 0) {
        return;
    }
    const std::string text = points < 1 ? FormatMsgText(MsgStr(kBuyCashMsg), {total})
                                        : FormatMsgText(MsgStr(kBuyCashPointsMsg), {total - points, points});
    if (g_windowMgr.ShowMessageBox(text.c_str(), 2, 1, 0, 0, nullptr, 0, 0, 0) != CMD_YES) {
        return;
    }
    SetPointText("0");
    // The request carries just the points; the goods are not passed along.
    SendGameModeRequest(MM_CASH_BUY_ONE, static_cast<std::intptr_t>(points));
    Refresh();
}

void UIItemPurchaseWnd::OnCommand(std::intptr_t id) {
    RecordReplayCommand(static_cast<int>(id), 0, 0, 0);
    switch (id) {
    case CMD_OK:
        if (m_cashShop != 0) {
            BuyFromCashShop();
            return;
        }
        // The buy request carries no goods, so the lists may be cleared only after it is sent.
        SendGameModeRequest(MM_BUY_ITEMS);
        SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
        g_gameState.ClearShopLists();
        return;
    case CMD_CANCEL: CloseShop(WID_ITEMSHOPWND, WID_ITEMPURCHASEWND); return;
    case CMD_ENTER:
        if (m_cashShop != 0) {
            SetPointText(std::to_string(ClampedPoints()));
        }
        return;
    default: return;
    }
}

int UIItemPurchaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(a); return 0;
    case UIM_RESIZE_DRAG:
        if (a == kGripMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_SETSHOPMODE: SetShopMode(a); return 0;
    // The amount in a is not used; DropItem takes it from the drag record.
    case UIM_DROPITEM: DropItem(); return 0;
    case UIM_RESTORESTATE: RestoreSnapshot(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drops ----

void UIItemPurchaseWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (drag == nullptr || g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr || drag->source != kFromShopList) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    if (IsSingleType(drag->index)) {
        SendMsg(this, UIM_DROPITEM, drag->count, 0, 0, 0);
        return;
    }
    // Showing the prompt fills it from the drag record, so it is shown first and told its purpose
    // afterwards.
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(this, UIItemDropCntWnd::UIM_SETPURPOSE, kPromptForPurchase, 0, 0, 0);
    }
}

void UIItemPurchaseWnd::DropItem() {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    const SDragInfo& held = mode->m_drag;
    // A second piece of a single-type item is refused before anything in the list changes.
    if (IsSingleType(held.index) && g_gameState.GetPurchaseItemCount(held.name) != 0) {
        SendGameModeRequest(MM_CANCEL_DRAG);
        ChatLine(MsgStr(kNotStackableMsg));
        return;
    }
    // Works on a record of its own, so the cap below can cut the count without changing the drag.
    SItemRecord record = RecordFromDrag(held);
    std::int64_t listed = g_gameState.GetPurchaseTotal();
    std::int64_t money = 0;
    if (m_cashShop != 0) {
        if (listed != 0) {
            ChatLine(MsgStr(kOtherKindMsg));
        }
        // In the cash shop a drop replaces the earlier choice, so the old total no longer counts
        // and listed goes back to 0.
        g_gameState.ClearPurchaseList();
        money = static_cast<std::int64_t>(g_cashPoints) + g_freePoints;
        listed = 0;
    } else {
        money = g_gameState.m_zell;
    }
    // Judged on the requested count, before the cap below.
    const bool affordable =
        money >= listed + static_cast<std::int64_t>(held.count) * static_cast<std::uint32_t>(held.itemB);
    std::int32_t found = 0;
    for (const SItemRecord& row : m_itemList) {
        if (row.itemIdText == record.itemIdText) {
            found = row.count;
            break;
        }
    }
    // Cuts the count to the room left: a row 10 below the limit that gets 25 more takes 10. A full
    // row leaves 0, and then nothing is added.
    if (static_cast<std::int64_t>(found) + record.count > kMaxStack) {
        record.count = kMaxStack - found;
        ChatLine(FormatMsgText(MsgStr(kCapMsg), {kMaxStack}));
    }
    if (record.count > 0) {
        if (affordable) {
            g_gameState.AddPurchaseItem(record);
            Refresh();
        } else {
            ChatLine(MsgStr(m_cashShop != 0 ? kNoCashMsg : kNoZellMsg));
        }
    }
    // Ends the drag whether the goods were added or turned down.
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// ---- snapshot ----

std::vector<BYTE> UIItemPurchaseWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin + 1, nullptr, 0));
    return out;
}

void UIItemPurchaseWnd::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kSnapshotBegin);
    if (!reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    // Runs through the chunks just to learn whether the closing marker is there; a snapshot cut
    // short restores nothing.
    while (reader.Next(header, data)) {
    }
    if (!reader.ReachedEnd()) {
        return;
    }
    if (UIWindow* shop = g_windowMgr.MakeWindow(OfferWindow())) {
        shop->SendMsg(this, UIM_SETSHOPMODE, 0, 0, 0, 0);
        shop->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    // The mode goes first because SetShopMode resets the total that the refresh then fills in.
    SendMsg(this, UIM_SETSHOPMODE, 0, 0, 0, 0);
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// ---- mouse ----

void UIItemPurchaseWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int hit = HitTestItem(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
    // A replay follows the selection but opens no item information and starts no drag from here.
    if (IsReplayPlayingBack()) {
        return;
    }
    SItemRecord item = GetItemAtPoint(x, y);
    // The point can miss an item's cell while the hit test still gives a row; that row's item is
    // then shown and used for the drag.
    if (item.index == 0) {
        item = GetItemAt(m_selected);
        if (item.index == 0) {
            return;
        }
        ShowItemInfo(this, item, 1);
    }
    // Fetches the entry anew from the game state, so the drag carries the count listed now. An
    // index of 0 means it is no longer listed.
    const SItemRecord entry = g_gameState.GetPurchaseItemByText(item.itemIdText);
    if (CGameMode* mode = RunningGameMode(); mode != nullptr && entry.index != 0) {
        mode->BeginItemDrag(kFromPurchaseList, entry, entry.count, -1);
    }
}

void UIItemPurchaseWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index != 0) {
        ShowItemInfo(this, item, 0);
    }
}

void UIItemPurchaseWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    const std::string text = BalloonText(item, true, false, CurrencyWord(m_cashShop != 0));
    // Integer division drops the part inside the cell, so the balloon stays put while the mouse
    // moves within one cell.
    int screenX = kGridLeft + kCell * ((x - kGridLeft) / kCell);
    int screenY = 1 + kCell * ((y - kGridTop) / kCell);
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, CGameState::GetItemNameColor(item), 0);
}

// ---- drawing ----

void UIItemPurchaseWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    // At title height the window is folded up, so nothing below the bar is drawn.
    if (m_h == kTitleHeight) {
        return;
    }
    DrawGridFrame(true, m_buttonBarStyle != 0 ? 2 : 0);
    const DWORD chip = SkinChipColor(2, 2);
    FillRect(kGridLeft, kGridTop, m_w - 50, kCell * ((m_h - kListRoom) / kCell), chip);
    for (int i = 0; i < (m_h - kResizedListRoom) / kCell; ++i) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * i);
    }
    const std::string word = CurrencyWord(m_cashShop != 0);
    ForEachCell([&](int index, int, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int y = kGridTop + kCell * row;
        if (index == m_selected) {
            // Starts one cell to the right to leave the icon clear, and is drawn before the name
            // and price so that they stay on top.
            FillRect(kGridLeft + kCell, y + 2, kHighlightWidth, kHighlightHeight, SkinChipColor(6, 2));
        }
        DrawItemIconWithCount(kGridLeft + 4, y + 4, item, false, false);
        DrawItemName(kGridLeft + 36, y + 12, item, 0, 0, kTextSize, false);
        const std::string price = PriceText(item, word);
        // Right-aligned to end 3 pixels before the scroll bar, which stands at m_w - 15.
        TextOutRight(m_w - 18, y + 12, price.c_str(), 0, 0, kTextSize, 0);
        return true;
    });
    if (m_cashShop != 0) {
        TextOut(12, m_h - 48, MsgStr(kPointWordMsg), 0, 0, kTextSize, 0);
        TextOut(179, m_h - 48, MsgStr(kCashWordMsg), 0, 0, kTextSize, 0);
        // Four one-pixel lines around the 64 by 16 point field at 110, m_h - 50: columns 109 and
        // 174, rows m_h - 51 and m_h - 34. Moving the field means moving these too.
        FillRect(109, m_h - 51, 66, 1, kFieldFrame);
        FillRect(109, m_h - 34, 66, 1, kFieldFrame);
        FillRect(109, m_h - 51, 1, 18, kFieldFrame);
        FillRect(174, m_h - 51, 1, 18, kFieldFrame);
    }
}
