/*
 * Collects what the player wants to buy from a viewed vending shop, or sell to a viewed buying
 * store, and sends it off on OK. The selection itself lives in g_gameState; Refresh copies it to
 * m_itemList and fits the window's height to it. A dropped item passes from OnDrop, with a
 * question for the amount where one is needed, to TakeHeld, which checks stock, stack and money
 * before adding it. OnOk sends the request, and Close then removes the related windows and empties
 * the shared lists, so the request has to go first.
 */
#include "ui/windows/items/ui_merchant_item_purchase_wnd.h"

#include <algorithm>
#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/merchant_wnd_support.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"

using namespace merchantwnd;

namespace {

constexpr int kVendingTitleMsg = 228;
constexpr int kBuyingTitleMsg = 168;
constexpr int kNoZellMsg = 55;
constexpr int kSinglePieceMsg = 119;
constexpr int kOverZellRangeMsg = 694;
constexpr int kOverLimitMsg = 1740;
constexpr int kPieceMsg = 588;
// This pair and the next are indexed by m_kind, vending first and buying second, so m_kind must
// stay 0 or 1.
constexpr int kOverCountMsgs[] = {1706, 1739};
constexpr int kCapMsgs[] = {1704, 1705};
constexpr int kPromptForSelection = 12;
constexpr int kPromptForSellList = 17;
// The part of the height that rows cannot use.
constexpr int kListRoom = 38;
constexpr int kMinRows = 4;
constexpr int kTextSize = 12;
// This is 2 to the power of 31, one more than a signed 32-bit amount can hold; TakeHeld refuses a
// sale that would bring the player's zell to it.
constexpr std::int64_t kZellRange = 2147483648LL;

// OnDrop takes these types without asking for an amount and refuses a second piece. Type 10 is not
// among them.
bool IsSinglePiece(int type) { return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15); }

// Goes through unsigned 32 bits before widening, so a price above 2147483647 does not turn
// negative. The 64-bit result also leaves room for multiplying by a count: 4000000000 * 30000
// still fits.
std::int64_t Effective(const SItemRecord& item) { return static_cast<std::uint32_t>(item.salePrice); }

// The count of the viewed shop's entry for the item: by item id in a buying store, by
// inventory index in a vending shop.
std::int32_t AvailableCount(const SItemRecord& item, bool buyingStore) {
    for (int i = 0; i < g_gameState.GetVendingCount(); ++i) {
        const SItemRecord entry = g_gameState.GetVendingItemAt(i);
        // The first match decides; further entries with the same item id are not added up.
        if (buyingStore ? entry.GetItemId() == item.GetItemId() : entry.index == item.index) {
            return entry.count;
        }
    }
    // With 0 available TakeHeld cuts the count to zero or less, so an item the shop does not list
    // is never added.
    return 0;
}

} // namespace

// Starts each window with an empty selection. The list is shared through g_gameState, so
// constructing a second window of either kind also wipes the first one's choice.
UIMerchantItemPurchaseWnd::UIMerchantItemPurchaseWnd(int kind) : m_kind(kind == 1 ? 1 : 0) {
    m_buttonBarStyle = 1;
    g_gameState.ClearVendingPurchaseList();
}

UIMerchantItemPurchaseWnd::~UIMerchantItemPurchaseWnd() = default;

void UIMerchantItemPurchaseWnd::OnCreate(int width, int height) {
    m_totalText = new UIStaticText();
    m_totalText->Create(160, 15);
    m_totalText->Move(12, height - 21);
    m_totalText->SetText(FormatMsgText("Total : %d Zell", {0}).c_str(), 0);
    AddChild(m_totalText);

    auto* title = new UIStaticText();
    title->Create(160, 15);
    title->Move(16, 2);
    title->m_shadow = 1;
    title->SetText(MsgStr(m_kind == 0 ? kVendingTitleMsg : kBuyingTitleMsg), 0);
    AddChild(title);

    m_extraControls[0] =
        AddStateButton(*this, UIFile(m_kind == 0 ? "btn_buy" : "btn_sell"), width - 106, height - 24, CMD_OK);
    m_extraControls[1] = AddStateButton(*this, UIFile("btn_cancel"), width - 61, height - 24, CMD_CANCEL);
    m_rowCount = (height - kListRoom) / kCell;
    m_columnCount = 1;
    // What the rows leave over: at least 38 pixels and less than 38 plus one cell. Refresh adds it
    // to the rows to get the window's height, so it has to be set before the refresh below.
    m_frameHeight = height - m_rowCount * kCell;
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Sums the copy in m_itemList, so it is as current as the last Refresh. The sum is 64-bit: two
// pieces at 3000000000 give 6000000000.
std::int64_t UIMerchantItemPurchaseWnd::GetListTotal() const {
    std::int64_t total = 0;
    for (const SItemRecord& item : m_itemList) {
        total += Effective(item) * item.count;
    }
    return total;
}

// Needs m_totalText and m_frameHeight from OnCreate. It rebuilds the rows, the total and the
// height together, then moves the controls at the bottom to the new edge.
void UIMerchantItemPurchaseWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetVendingPurchaseCount(); ++i) {
        SItemRecord item = g_gameState.GetVendingPurchaseItemAt(i);
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    m_totalText->SetText(FormatMsgText("Total : %s Zell", {Grouped(GetListTotal())}).c_str(), 0);
    // Two items still get 4 rows, while seven items get 7 and a taller window, so the selection
    // needs no scrolling.
    m_rowCount = std::max(static_cast<int>(m_itemList.size()), kMinRows);
    Resize(m_w, m_rowCount * kCell + m_frameHeight);
    for (int i = 0; i < 2; ++i) {
        if (m_extraControls[i] != nullptr) {
            m_extraControls[i]->Move(m_w - (i == 0 ? 106 : 61), m_h - 24);
        }
    }
    m_totalText->Move(12, m_h - 21);
    Invalidate();
}

// The width is capped at 320 and snapped; the height is held between 120 and 336 and rounded down
// to 120 plus whole cells. The height lasts only until the next Refresh, which sets it from the
// number of items again; the width is kept.
void UIMerchantItemPurchaseWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = shopwnd::SnapShopWidth(std::min(requestedWidth, 320));
    const int height = 120 + kCell * ((std::max(std::min(requestedHeight, 336), 120) - 120) / kCell);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_rowCount = (height - kListRoom) / kCell;
    }
    m_totalText->Move(12, m_h - 20);
    m_extraControls[0]->Move(m_w - 106, m_h - 24);
    m_extraControls[1]->Move(m_w - 61, m_h - 24);
    g_windowMgr.UpdateSnapRect(this);
}

// The rect stays the caller's and must live as long as it is bound, since StoreInfo uses it later.
// Null unbinds it.
void UIMerchantItemPurchaseWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (rect->w <= 0 || rect->h <= 0) {
        shopwnd::ResetRect(*rect, m_x, m_y, m_w, m_h);
    }
    // Mode 3 is the one UIM_RESIZE_DRAG accepts below. The size is applied before the position and
    // passes through the limits of ApplyResize.
    SendMsg(this, UIM_RESIZE_DRAG, 3, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

void UIMerchantItemPurchaseWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

int UIMerchantItemPurchaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                       std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        // Recorded first, because both commands can end in Close, which deletes this window.
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        if (a == CMD_OK) {
            OnOk();
        } else if (a == CMD_CANCEL) {
            Close();
        }
        return 0;
    case UIM_RESIZE_DRAG:
        if (a == 3) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_SETSHOPOWNER:
        // OnOk sends both ids with the request, so this message has to arrive before the player
        // presses OK.
        m_owner = static_cast<int>(a);
        m_shopId = static_cast<int>(b);
        return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: TakeHeld(); return 0;
    case UIM_RESTORESTATE: RestoreSnapshot(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// The two chunks carry tags only, 21100 and 21101 for vending or 21150 and 21151 for buying; the
// selected items are not stored.
std::vector<BYTE> UIMerchantItemPurchaseWnd::MakeSnapshot() {
    const WORD begin = m_kind == 0 ? 21100 : 21150;
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(begin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(static_cast<WORD>(begin + 1), nullptr, 0));
    return out;
}

void UIMerchantItemPurchaseWnd::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    if (bytes == nullptr) {
        return;
    }
    CWndStateReader reader(bytes, size, m_kind == 0 ? 21100 : 21150);
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    // The chunks hold nothing to read; the loop only walks them to learn whether the reader gets
    // to the end. If it does not, the window is left unchanged.
    while (reader.Next(header, data)) {
    }
    if (!reader.ReachedEnd()) {
        return;
    }
    if (m_kind == 0) {
        SendMsg(this, UIM_SETSHOPOWNER, 0, 0, 0, 0);
    }
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// ---- OK and Cancel ----

void UIMerchantItemPurchaseWnd::OnOk() {
    // Buying from a vending shop needs no money check here, as TakeHeld made it for each item
    // added.
    if (m_kind == 0) {
        SendGameModeRequest(MM_VENDING_BUY, m_owner, m_shopId);
    } else {
        const auto* shop = dynamic_cast<UIMerchantItemShopWnd*>(g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND2));
        // The limit is read from the shop window at this moment. If that window is gone it counts
        // as 0, and a list worth anything is refused.
        const std::int64_t limit = shop != nullptr ? shop->GetZellLimit() : 0;
        // A total equal to the limit passes: with a limit of 5000, a list of 5000 is sent and one
        // of 5001 is not. After a refusal the window stays open, so the player can change the
        // selection.
        if (limit < GetListTotal()) {
            ShowBox(MsgStr(kOverLimitMsg));
            return;
        }
        SendGameModeRequest(MM_BUYING_STORE_SELL, m_owner, m_shopId);
    }
    Close();
}

// Takes down the shop and its selection together, and in a buying store the mirror list as well.
// No member is read after this window's own deletion; keep it that way, here and after the call in
// OnOk.
void UIMerchantItemPurchaseWnd::Close() {
    if (m_kind == 0) {
        g_windowMgr.DeleteWindow(WID_MERCHANTITEMSHOPWND);
        g_windowMgr.DeleteWindow(WID_MERCHANTITEMPURCHASEWND);
    } else {
        g_windowMgr.DeleteWindow(WID_MERCHANTITEMSHOPWND2);
        g_windowMgr.DeleteWindow(WID_MERCHANTITEMPURCHASEWND2);
        g_windowMgr.DeleteWindow(WID_MERCHANTMIRRORITEMWND3);
    }
    SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
    g_gameState.ClearVendingLists();
}

// ---- taking items ----

void UIMerchantItemPurchaseWnd::OnDrop(int, int, const SDragInfo* drag) {
    // Nothing can be added while an exchange window is open.
    if (drag == nullptr || HasWindow(WID_EXCHANGEWND)) {
        CancelDrag();
        return;
    }
    if (drag->source == kFromVendingShop) {
        // In a drag from the vending shop the index field carries the item type, and id is the key
        // for looking up what is already selected.
        const int type = drag->index;
        if (IsSinglePiece(type)) {
            if (g_gameState.GetVendingPurchaseItemCount(drag->id) != 0) {
                CancelDrag();
                ChatLine(MsgStr(kSinglePieceMsg), kRed);
                return;
            }
            // The drag is still held at this point because TakeHeld builds its record from it;
            // TakeHeld then ends the drag itself.
            SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
            return;
        }
        AskAmount(this, kPromptForSelection);
    } else if (drag->source == kFromSellListSource) {
        // A single piece leaves nothing to ask; from two pieces on the player gives the amount.
        if (drag->count < 2) {
            SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        } else {
            AskAmount(this, kPromptForSellList);
        }
    } else {
        CancelDrag();
    }
}

// Turns the held drag into a selected item. Too large a count is cut down with a chat line, but a
// price problem refuses the whole item. Apart from a missing game mode, each outcome ends the
// drag.
void UIMerchantItemPurchaseWnd::TakeHeld() {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    SItemRecord item = RecordFromDrag(*mode);
    const bool buying = m_kind == 1;
    const std::int64_t held = g_gameState.GetVendingPurchaseItemCount(item.index);
    const std::int64_t available = AvailableCount(item, buying);
    std::int64_t count = item.count;
    // With 10 on offer and 7 already selected, a request for 5 is cut to 3, and the chat line
    // names the 10.
    if (held + count > available) {
        count = available - held;
        ChatLine(FormatMsgText(MsgStr(kOverCountMsgs[m_kind]), {static_cast<int>(available)}), kRed);
    }
    // Tested after the cut to the stock, so a count can be lowered twice and bring two chat lines.
    if (held + count > kMaxStack) {
        count = kMaxStack - held;
        ChatLine(FormatMsgText(MsgStr(kCapMsgs[m_kind]), {kMaxStack}), kRed);
    }
    // Zero or less means the earlier cuts left nothing to add; the player has already been told
    // why.
    if (count > 0) {
        item.count = static_cast<std::int32_t>(count);
        const std::int64_t cost = Effective(item) * count;
        const std::int64_t selected = g_gameState.GetVendingPurchaseTotal();
        // The buyer pays, so the selection and the new cost together must not exceed the purse:
        // 900 selected plus 200 against 1000 zell is refused, while a sum of exactly 1000 passes.
        if (!buying && selected + cost > g_gameState.m_zell) {
            ChatLine(MsgStr(kNoZellMsg), kRed);
        } else if (buying && g_gameState.m_zell + cost + selected >= kZellRange) {
            ChatLine(MsgStr(kOverZellRangeMsg), kRed);
        } else {
            g_gameState.AddVendingPurchaseItem(item);
            if (buying) {
                g_gameState.RemoveCartMirrorItem(item, 2);
                if (UIWindow* source = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND3)) {
                    source->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
                }
            }
            Refresh();
        }
    }
    CancelDrag();
}

// ---- the mouse ----

SItemRecord UIMerchantItemPurchaseWnd::SelectionRecord(const SItemRecord& item) const {
    return g_gameState.FindVendingPurchaseItemByText(item.itemIdText);
}

void UIMerchantItemPurchaseWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    const int hit = HitTestItem(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
    if (IsReplayPlayingBack()) {
        return;
    }
    SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        item = GetItemAt(m_selected);
        if (item.index == 0) {
            return;
        }
        ShowItemInfo(this, item, 1);
    }
    const SItemRecord record = SelectionRecord(item);
    CGameMode* mode = RunningGameMode();
    if (mode != nullptr && record.index != 0) {
        mode->BeginItemDrag(m_kind == 1 ? kFromBuyingSellList : kFromVendingSelection, record, record.count, -1);
    }
}

void UIMerchantItemPurchaseWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        return;
    }
    const std::string text =
        FormatMsgText("%s %d %s %s Zell",
                      {item.GetDisplayName(), item.count, std::string(MsgStr(kPieceMsg)), Grouped(Effective(item))});
    ShowCellBalloon(*this, text, item, x, y);
}

void UIMerchantItemPurchaseWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        return;
    }
    if (!AltHeld()) {
        ShowItemInfo(this, item, 0);
        return;
    }
    CGameMode* mode = RunningGameMode();
    UIWindow* shop = g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND);
    const SItemRecord record = SelectionRecord(item);
    if (mode != nullptr && shop != nullptr && record.index != 0) {
        mode->BeginItemDrag(kFromVendingSelection, record, record.count, -1);
        shop->SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
    }
}

// ---- drawing ----

void UIMerchantItemPurchaseWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    if (m_h == kTitleHeight) {
        return;
    }
    DrawGridFrame(true, 2);
    for (int r = 0; r < m_rowCount; ++r) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * r);
    }
    // The rows' body spans the window's cell columns, as the NPC shop's list does: with the
    // selection's single column the fill would be empty, leaving its rows over the map.
    FillRect(72, kGridTop, kCell * ((m_w - kGridLeft) / kCell) - kCell, kCell * m_rowCount, SkinChipColor(2, 2));
    ForEachCell([&](int index, int, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int x0 = kGridLeft;
        const int y0 = kGridTop + kCell * row;
        if (index == m_selected) {
            FillRect(x0 + kCell, y0 + 2, 191, 28, SkinChipColor(6, 2));
        }
        DrawItemIconWithCount(x0 + 4, y0 + 4, item, false, false);
        DrawItemNameWrapped(x0 + 36, y0 + 12, 90, item, kTextSize);
        const auto listed = static_cast<std::uint32_t>(item.price);
        const std::string price = listed == static_cast<std::uint32_t>(item.salePrice)
                                      ? FormatMsgText(" %s Zell", {Grouped(listed)})
                                      : FormatMsgText(" %u -> %s Zell", {listed, Grouped(Effective(item))});
        TextOutRight(m_w - 18, y0 + 12, price.c_str(), 0, 0, kTextSize, 0);
        return true;
    });
}
