/*
 * Builds, lays out and draws the shop set-up window, one class for both the vending and the
 * buying-store kind. The rows belong to g_gameState; Refresh copies them into m_itemList, which
 * drawing, hit tests and scrolling read, while prices and counts live in edit controls indexed by
 * row. A dropped item goes from OnDrop through UIM_DROPITEM to TakeHeld, which moves it from the
 * cart mirror list to the shop list. OnCreate has to run first, because it fixes m_rowCount and
 * makes the controls that layout and drawing use without testing.
 */
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "foundation/msg_format.h"
#include "gamedata/vending_commission.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/merchant_wnd_support.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_base_wnd.h"

using namespace merchantwnd;

namespace {

constexpr int kVendingTitleMsg = 224;
constexpr int kBuyingTitleMsg = 1720;
constexpr int kLargePriceLabelMsg = 2479;
constexpr int kZellLimitLabelMsg = 1723;
constexpr int kZellLabelMsg = 1722;
constexpr int kPriceLabelMsg = 1721;
constexpr int kPieceMsg = 588;
constexpr int kVendingPriceLabelMsg = 369;
constexpr int kReceiveMsg = 3222;
constexpr int kVendingNoteMsg = 3223;
constexpr int kBuyingNoteMsg = 3224;
constexpr int kItemListMsg = 282;
constexpr int kCapMsg = 1705;
constexpr int kAlreadyListedMsg = 1729;
constexpr int kVendingRowCap = 13;
constexpr int kBuyingRowCap = 5;
constexpr int kListTop = 54;
constexpr int kListRest = 58;
constexpr int kEditHeight = 16;
constexpr int kPriceEditWidth = 94;
constexpr int kCountEditWidth = 42;
constexpr int kZellEditWidth = 74;
constexpr int kOutOfView = 340;
constexpr int kTextSize = 12;
constexpr int kPromptForSetup = 9;
constexpr const char* kNoPrice = "0,000";
constexpr DWORD kWhite = 0xFFFFFF;
constexpr int kHalfWeightPercent = 50;

// The smaller of the granted slots and the window's own cap: 15 vending slots give 13 rows, 3 give
// 3.
int SlotCount(int kind) {
    return kind == UIMerchantShopMakeWnd::kVending ? std::min<int>(g_gameState.m_vendingSlotCount, kVendingRowCap)
                                                   : std::min<int>(g_gameState.m_buyingStoreSlotCount, kBuyingRowCap);
}

UIEditCtrlWheel* MakeEdit(UIWindow& parent, int width, int x, int y, int maxLength, const char* text) {
    auto* edit = new UIEditCtrlWheel();
    edit->Create(width, kEditHeight);
    edit->Move(x, y);
    edit->m_maxLength = maxLength;
    parent.AddChild(edit);
    edit->SetText(text);
    return edit;
}

// Keeps look and behaviour together: a grey edit is also a disabled one.
void SetGrey(UIEditCtrl* edit, bool grey) {
    if (grey) {
        edit->SetBackColor(182, 182, 182);
        edit->m_disabled = 1;
    } else {
        edit->SetBackColor(232, 232, 232);
        edit->m_disabled = 0;
    }
}

} // namespace

// One flag shared by all windows of this class. It outlives them, so the choice holds until the
// program ends, and it starts at 0. The check box flips it through the reference; CommitPriceEdit
// and CheckPrices read it.
int& UIMerchantShopMakeWnd::ConfirmLargePrices() {
    static int flag = 0;
    return flag;
}

// Any value other than kBuyingStore becomes kVending, so the rest of the class can test for one
// kind and take the other for granted.
UIMerchantShopMakeWnd::UIMerchantShopMakeWnd(int kind) : m_kind(kind == kBuyingStore ? kBuyingStore : kVending) {}

UIMerchantShopMakeWnd::~UIMerchantShopMakeWnd() = default;

// Null for a row outside the array, so callers may pass -1 or one past the end and test the
// result.
UIEditCtrl* UIMerchantShopMakeWnd::GetPriceEdit(int row) const {
    return row >= 0 && row < kMaxRows ? m_priceEdits[row] : nullptr;
}

UIEditCtrl* UIMerchantShopMakeWnd::GetCountEdit(int row) const {
    return row >= 0 && row < kMaxRows ? m_countEdits[row] : nullptr;
}

UIEditCtrl* UIMerchantShopMakeWnd::GetZellLimitEdit() const { return m_zellLimitEdit; }

// Vending makes no limit edit, so its limit reads as 0.
std::int64_t UIMerchantShopMakeWnd::GetZellLimit() const {
    return m_zellLimitEdit != nullptr ? ParseAmount(m_zellLimitEdit->GetText()) : 0;
}

int UIMerchantShopMakeWnd::SourceWindow() const {
    return m_kind == kVending ? WID_MERCHANTMIRRORITEMWND : WID_MERCHANTMIRRORITEMWND2;
}

// ---- creation ----

void UIMerchantShopMakeWnd::OnCreate(int width, int height) {
    m_titleText = MsgStr(m_kind == kVending ? kVendingTitleMsg : kBuyingTitleMsg);
    // Fixed at creation: loops over the edits run up to this number, and a negative slot count is
    // treated as none.
    m_rowCount = std::max(0, SlotCount(m_kind));

    m_titleEdit = new UIEditCtrl();
    m_titleEdit->Create(width - 66, kEditHeight);
    m_titleEdit->Move(41, 22);
    m_titleEdit->m_maxLength = 36;
    m_titleEdit->SetBackColor(232, 232, 232);
    AddChild(m_titleEdit);
    m_titleEdit->SetText("");
    g_windowMgr.SetFocus(m_titleEdit);

    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - 15, 17, UIScrollBar::kVertical, height - kListRest);
    AddChild(m_scrollBar);
    m_columns = 1;
    m_minRows = kMinRows;

    MakeRowEdits(width);
    if (m_kind == kBuyingStore) {
        const int labelWidth = GetTextWidth(MsgStr(kZellLimitLabelMsg), 0, 0, kTextSize);
        m_zellLimitEdit = MakeEdit(*this, kZellEditWidth, labelWidth + 10, height - 17, 11, kNoPrice);
        m_zellLimitEdit->SetBackColor(232, 232, 232);
    }
    MakeButtons(width, height);
    // A new set-up starts with an empty list, but during replay playback the present list is kept.
    if (!IsReplayPlayingBack()) {
        g_gameState.ClearMyVendingList();
    }
    if (m_kind == kVending) {
        m_checkBox = new UICheckBox();
        m_checkBox->Create(140, 12);
        m_checkBox->SetId(CMD_LARGE_PRICE_BOX);
        m_checkBox->SetBitmapsAndText(UIFile("checkbox_1.bmp").c_str(), UIFile("checkbox_0.bmp").c_str(),
                                      MsgStr(kLargePriceLabelMsg));
        m_checkBox->Move(12, height - 20);
        // Set before it is a child, so that making it does not toggle the switch.
        m_checkBox->SetCheckQuiet(ConfirmLargePrices() != 0 ? 1 : 0);
        AddChild(m_checkBox);
    }
    // Must be set before the refresh below, because UpdateLayout works out the height around the
    // rows from it. The buttons and scroll bar must exist by then too, as they may be moved.
    m_baseHeight = height;
    SendMsg(this, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    const std::string info = UIFile("basic_interface\\bt_shopinfo.bmp");
    AddStateButton3(*this, info, info, info, width - 23, 20, CMD_SHOP_INFO);
}

// Vending prices start grey and disabled until TakeVendingItem adds a row; the buying store can
// edit its rows at once and also gets count edits. The length limits leave room for separators:
// 1,000,000,000 takes 13 of 14 characters and 9,999 takes all 5.
void UIMerchantShopMakeWnd::MakeRowEdits(int width) {
    for (int i = 0; i < m_rowCount; ++i) {
        const int y = kListTop + kRowHeight * i;
        if (m_kind == kBuyingStore) {
            m_countEdits[i] = MakeEdit(*this, kCountEditWidth, width - 231, y, 5, "0");
            m_countEdits[i]->SetBackColor(232, 232, 232);
        }
        m_priceEdits[i] = MakeEdit(*this, kPriceEditWidth, width - 119, y, 14, kNoPrice);
        SetGrey(m_priceEdits[i], m_kind == kVending);
    }
}

void UIMerchantShopMakeWnd::MakeButtons(int width, int height) {
    m_okButton = AddStateButton(*this, UIFile("btn_ok"), width - 92, height - 24, CMD_OK);
    m_cancelButton = AddStateButton(*this, UIFile("btn_cancel"), width - 46, height - 24, CMD_CANCEL);
    SetDefaultCommand(CMD_OK);
}

// ---- list and layout ----

void UIMerchantShopMakeWnd::Refresh(int removedRow) {
    // Rebuilt from the game state on each refresh, so changes made to this copy are lost. Entries
    // with index 0 are empty and left out.
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetMyVendingCount(); ++i) {
        SItemRecord item = g_gameState.GetMyVendingItemAt(i);
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    // removedRow counts from 1, and 0 means that no row was removed. The list has already lost the
    // row here, but the price texts have not moved yet.
    if (m_kind == kVending && removedRow > 0) {
        ShiftPricesUp(removedRow);
    }
    UpdateLayout();
    Invalidate();
}

void UIMerchantShopMakeWnd::ShiftPricesUp(int removedRow) {
    const int entries = static_cast<int>(m_itemList.size());
    // Follows the rows as they move up. If the first row was the focused one this gives -1, the
    // value for no row, and -1 itself is left alone.
    if (m_focusedRow >= removedRow - 1) {
        --m_focusedRow;
    }
    // The last row was removed, so there is no price below to move up. It is cleared here because
    // the loop further down does not run when that row is also the last edit. Focus goes to the
    // row above, or to the title if the list is now empty.
    if (removedRow == entries + 1) {
        if (UIEditCtrl* edit = GetPriceEdit(removedRow - 1)) {
            edit->SetText(kNoPrice);
            ColourByMoney(*edit, 0);
        }
        UIWindow* focus = removedRow == 1 ? static_cast<UIWindow*>(m_titleEdit) : GetPriceEdit(removedRow - 2);
        g_windowMgr.SetFocus(focus);
    } else {
        g_windowMgr.SetFocus(GetPriceEdit(removedRow - 1));
    }
    if (UIEditCtrl* freeRow = GetPriceEdit(entries)) {
        SetGrey(freeRow, true);
    }
    // Runs downwards so that each price is copied before it is overwritten. With prices 10, 20, 30
    // and row 2 removed, j = 1 takes 30 and row 3 goes back to 0,000. Colours are set again
    // because they belong to the edit, not to the text.
    for (int j = removedRow - 1; j >= 0 && j < m_rowCount - 1; ++j) {
        m_priceEdits[j]->SetText(m_priceEdits[j + 1]->GetText().c_str());
        m_priceEdits[j + 1]->SetText(kNoPrice);
        ColourByMoney(*m_priceEdits[j], ParseAmount(m_priceEdits[j]->GetText()));
        ColourByMoney(*m_priceEdits[j + 1], 0);
    }
    InvalidateAll();
}

void UIMerchantShopMakeWnd::UpdateLayout() {
    // The height taken by everything except the rows; it stays the same while the number of rows
    // changes.
    const int rest = m_baseHeight - m_minRows * kRowHeight;
    m_fittingRows = std::min((ModeScreenHeight() - rest) / kRowHeight, m_rowCount);
    const int entries = static_cast<int>(m_itemList.size());
    // At exactly m_minRows entries that all fit, the height comes out as m_baseHeight, so taking
    // rows away one by one brings the window back to its first size.
    if (entries >= m_minRows) {
        int height = 0;
        if (entries > m_fittingRows) {
            m_scrolling = true;
            m_scrollBar->SetRange(entries - m_fittingRows, m_fittingRows, entries);
            m_firstRow = std::clamp(m_firstRow, 0, entries - m_fittingRows);
            height = rest + m_fittingRows * kRowHeight;
        } else {
            m_scrolling = false;
            m_firstRow = 0;
            height = rest + entries * kRowHeight;
        }
        // Resize comes first because the positions below are measured from m_w and m_h.
        Resize(m_w, height);
        if (m_checkBox != nullptr) {
            m_checkBox->Move(12, m_h - 20);
        }
        m_okButton->Move(m_w - 92, m_h - 24);
        m_cancelButton->Move(m_w - 46, m_h - 24);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), m_h - kListRest);
    }
    m_shownRows = std::max((m_h - rest) / kRowHeight, m_minRows);
}

// Brings m_firstRow back into range after a scroll: with 13 entries and 8 fitting rows it may be 0
// to 5. When everything fits it is 0.
void UIMerchantShopMakeWnd::ClampScroll() {
    const int entries = static_cast<int>(m_itemList.size());
    m_scrolling = entries > m_fittingRows;
    m_firstRow = m_scrolling ? std::clamp(m_firstRow, 0, entries - m_fittingRows) : 0;
    m_scrollBar->SetRange(std::max(0, entries - m_fittingRows), m_fittingRows, entries);
    m_scrollBar->SetPos(m_firstRow);
    m_scrollBar->Invalidate();
}

// Returns the rows really moved, not those asked for: from row 4 with a last position of 5, a step
// of 3 gives 1.
int UIMerchantShopMakeWnd::ScrollBy(int rows) {
    const int before = m_firstRow;
    m_firstRow += rows;
    ClampScroll();
    if (m_firstRow != before) {
        Invalidate();
    }
    return m_firstRow - before;
}

// Finds the item whose icon is under the mouse; points right of x = 34 are misses. A miss gives a
// cleared record, which callers recognise by index 0.
SItemRecord UIMerchantShopMakeWnd::ItemAt(int x, int y) const {
    SItemRecord none;
    none.Clear();
    if (x < 1 || x > m_w - 21 || y < 27 || y > m_shownRows * kRowHeight + 43 || x > 34) {
        return none;
    }
    const int row = (y - 44) / kRowHeight;
    int shown = 0;
    for (int i = m_firstRow; i < static_cast<int>(m_itemList.size()); ++i) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(i)];
        // Hidden items take no slot, just as in DrawItems; otherwise a click would pick a
        // different item from the one drawn there.
        if (UIItemBaseWnd::IsHiddenItem(item)) {
            continue;
        }
        if (shown == row) {
            return item;
        }
        ++shown;
    }
    return none;
}

// Keeps the pointer so that StoreInfo can write the position back, so the rectangle must outlive
// its use here. One without a size is first filled from the window's present place.
void UIMerchantShopMakeWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (rect->w <= 0 || rect->h <= 0) {
        shopwnd::ResetRect(*rect, m_x, m_y, m_w, m_h);
    }
    Move(rect->x, rect->y);
}

void UIMerchantShopMakeWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// ---- messages ----

int UIMerchantShopMakeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case CMD_OK: OnOk(); return 0;
        case CMD_CANCEL: OnCancel(); return 0;
        case CMD_LARGE_PRICE_BOX: ConfirmLargePrices() = ConfirmLargePrices() != 0 ? 0 : 1; return 0;
        case CMD_SHOP_INFO:
            if (!HasWindow(WID_NOTEWND)) {
                g_windowMgr.MakeWindow(WID_NOTEWND);
            }
            return 0;
        default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
        }
    case UIM_VSCROLL: return ScrollBy(static_cast<int>(a));
    // A page is one row less than m_minRows, so one row of the old view stays visible.
    case UIM_PAGEUP: return ScrollBy(-(m_minRows - 1));
    case UIM_PAGEDOWN: return ScrollBy(m_minRows - 1);
    case UIItemBaseWnd::UIM_REFRESHITEMS: Refresh(static_cast<int>(a)); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIItemBaseWnd::UIM_DROPITEM: TakeHeld(); return 0;
    case UIM_RESTORESTATE: RestoreSnapshot(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIMerchantShopMakeWnd::OnWheel(int delta) {
    if (!m_scrolling || delta == 0) {
        return;
    }
    // At most 3 rows per notch, and less than m_minRows so that a notch does not jump past unseen
    // rows.
    const int rows = std::min(m_minRows - 1, 3);
    SendMsg(this, UIM_VSCROLL, delta < 0 ? rows : -rows, 0, 0, 0);
}

std::vector<BYTE> UIMerchantShopMakeWnd::MakeSnapshot() {
    // The snapshot is just an empty begin and end pair, 21300 and 21301 or 21350 and 21351, and
    // holds no rows. RestoreSnapshot has to use the same numbers.
    const WORD begin = m_kind == kVending ? 21300 : 21350;
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(begin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(static_cast<WORD>(begin + 1), nullptr, 0));
    return out;
}

void UIMerchantShopMakeWnd::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    const WORD begin = m_kind == kVending ? 21300 : 21350;
    CWndStateReader reader(bytes, size, begin);
    if (bytes == nullptr || !reader.IsValid()) {
        return;
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    // The chunks hold nothing to restore; the loop just moves the reader forward, so that
    // ReachedEnd can tell whether the snapshot was complete.
    while (reader.Next(header, data)) {
    }
    if (reader.ReachedEnd()) {
        if (UIWindow* source = g_windowMgr.MakeWindow(SourceWindow())) {
            source->SendMsg(this, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
    }
}

// ---- taking items ----

void UIMerchantShopMakeWnd::OnDrop(int, int, const SDragInfo* drag) {
    if (drag == nullptr || HasWindow(WID_EXCHANGEWND)) {
        CancelDrag();
        return;
    }
    // A vending stack needs an amount first, and the drag is left running meanwhile. Buying items
    // are taken at once, as their count is typed in the row.
    if (drag->source == kFromVendingSource && drag->count != 1) {
        AskAmount(this, kPromptForSetup);
    } else if (drag->source == kFromVendingSource || drag->source == kFromBuyingSource) {
        SendMsg(this, UIItemBaseWnd::UIM_DROPITEM, 0, 0, 0, 0);
    } else {
        CancelDrag();
    }
}

// The message carries no item, so the item is read from the running drag. The drag must still be
// active on entry and is cancelled last, after its source has been tested.
void UIMerchantShopMakeWnd::TakeHeld() {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    const SItemRecord item = RecordFromDrag(*mode);
    if (mode->m_drag.source == kFromVendingSource) {
        TakeVendingItem(item);
    } else if (mode->m_drag.source == kFromBuyingSource) {
        TakeBuyingItem(item);
    }
    CancelDrag();
}

void UIMerchantShopMakeWnd::TakeVendingItem(const SItemRecord& held) {
    SItemRecord item = held;
    const std::int32_t inShop = g_gameState.GetMyVendingItemCount(item.index);
    // Takes what still fits: with kMaxStack - 10 in the shop and 25 held, 10 are taken. The sum is
    // made in 64 bits so that it cannot overflow.
    if (static_cast<std::int64_t>(inShop) + item.count > kMaxStack) {
        item.count = kMaxStack - inShop;
        ChatLine(FormatMsgText(MsgStr(kCapMsg), {kMaxStack}), kRed);
    }
    if (item.count <= 0 || g_gameState.GetCartMirrorItemCount(item.index) == 0) {
        return;
    }
    const bool listed = inShop != 0;
    // A full list still accepts more of an item it already has, since that needs no new row.
    if (g_gameState.GetMyVendingCount() >= m_rowCount && !listed) {
        return;
    }
    const bool appended = g_gameState.AddMyVendingItem(item, false);
    // Uses the capped count, so what enters the shop list and what leaves the source are the same
    // amount.
    g_gameState.RemoveCartMirrorItem(item, 0);
    // Only a new row is made ready: a row that only grew keeps its typed price.
    if (appended) {
        ReadyPriceEdit(g_gameState.GetMyVendingCount() - 1);
    }
}

void UIMerchantShopMakeWnd::TakeBuyingItem(const SItemRecord& item) {
    if (g_gameState.GetMyVendingCount() < m_rowCount) {
        // A duplicate is refused before the source list is touched, so the item stays available
        // there.
        if (!g_gameState.AddMyVendingItem(item, true)) {
            ShowBox(MsgStr(kAlreadyListedMsg));
            return;
        }
        g_gameState.RemoveCartMirrorItem(item, 1);
    }
    const int row = std::clamp(g_gameState.GetMyVendingCount() - 1, 0, kBuyingRowCap - 1);
    UIEditCtrl* price = GetPriceEdit(row);
    UIEditCtrl* count = GetCountEdit(row);
    if (price == nullptr || count == nullptr) {
        return;
    }
    // Only empty fields are filled, so amounts already typed are kept.
    if (!price->GetText().empty()) {
        if (count->GetText().empty()) {
            count->SetText("0");
            g_windowMgr.SetFocus(count);
            count->SelectAll();
        }
    } else {
        price->SetText("0");
        g_windowMgr.SetFocus(price);
    }
}

// Enables the new row's edit and selects its text, so that the first key typed replaces the 0,000.
void UIMerchantShopMakeWnd::ReadyPriceEdit(int row) {
    UIEditCtrl* edit = GetPriceEdit(row);
    if (edit == nullptr) {
        return;
    }
    SetGrey(edit, false);
    edit->SetText(kNoPrice);
    g_windowMgr.SetFocus(edit);
    edit->SelectAll();
}

// ---- the mouse ----

void UIMerchantShopMakeWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (IsReplayPlayingBack()) {
        return;
    }
    const SItemRecord item = ItemAt(x, y);
    CGameMode* mode = RunningGameMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    // The record is read again from the game state, because m_itemList is a copy. The drag takes
    // the row's whole count.
    const SItemRecord full = g_gameState.GetMyVendingItem(item.index);
    mode->BeginItemDrag(m_kind == kVending ? kFromVendingSetup : kFromBuyingSetup, full, full.count, -1);
}

void UIMerchantShopMakeWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = ItemAt(x, y);
    if (item.index == 0) {
        return;
    }
    if (!AltHeld()) {
        ShowItemInfo(this, item, 0);
        return;
    }
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    const SItemRecord full = g_gameState.GetMyVendingItem(item.index);
    // Alt with the right button returns the whole row without a real drag. The drag is begun
    // before the message is sent, because the message itself names no item. The open source window
    // decides the drag kind, with the vending one tried first.
    if (UIWindow* source = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND)) {
        mode->BeginItemDrag(kFromVendingSetup, full, full.count, -1);
        source->SendMsg(this, UIItemBaseWnd::UIM_DROPITEM, 0, 0, 0, 0);
        g_windowMgr.SetFocus(nullptr);
    } else if (UIWindow* buyingSource = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND2)) {
        mode->BeginItemDrag(kFromBuyingSetup, full, full.count, -1);
        buyingSource->SendMsg(this, UIItemBaseWnd::UIM_DROPITEM, 0, 0, 0, 0);
    }
}

// ---- drawing ----

void UIMerchantShopMakeWnd::PlaceEdits() {
    for (int row = 0; row < m_rowCount; ++row) {
        // Edits belong to list rows, so scrolling moves the controls and not their texts. With
        // m_firstRow 2, row 5 lands in slot 3 and rows 0 and 1 get negative slots, which hides
        // their price edits.
        const int shownRow = row - m_firstRow;
        const bool inView = shownRow >= 0 && shownRow < m_shownRows;
        const int y = kListTop + kRowHeight * shownRow;
        m_priceEdits[row]->Move(m_w - 119, y);
        m_priceEdits[row]->SetShow(inView ? 1 : 0);
        if (m_countEdits[row] != nullptr) {
            m_countEdits[row]->Move(m_w - 221 + (inView ? 0 : kOutOfView), y);
            m_countEdits[row]->SetShow(row < m_shownRows ? 1 : 0);
        }
    }
}

void UIMerchantShopMakeWnd::DrawCommission(int x, int y, UIEditCtrl* edit, bool addCommission) {
    if (edit == nullptr || !IsAmountText(edit->GetText())) {
        return;
    }
    const std::int64_t value = ParseAmount(edit->GetText());
    if (value <= 0) {
        return;
    }
    // At a rate of 5 and a price of 1,000 the commission is 50, so the buying store shows 1,050 to
    // pay and vending shows 950 to receive. The colour follows the price, not this result.
    const std::int64_t commission = value * CheckPriceLimit(value) / 100;
    const std::string text = Grouped(addCommission ? value + commission : value - commission);
    const char* label = MsgStr(kReceiveMsg);
    TextOut(x, y, label, 0, 0, kTextSize, 0);
    const int after = x + GetTextWidth(label, 0, 0, kTextSize);
    const MoneyColour colour = GetMoneyColor(value);
    if (colour.second == MoneyColour::kNoColour) {
        TextOut(after, y, text.c_str(), 0, 0, kTextSize, colour.first);
    } else {
        TextOutBold(after, y, text.c_str(), colour.first, colour.second, 0, 0, kTextSize);
    }
}

COLORREF UIMerchantShopMakeWnd::WeightColour() const {
    // A maximum below 2 counts as 1, which avoids dividing by zero. Red begins at half: 1,000 of
    // 2,000 gives 50 and is red, 999 gives 49 and is black.
    const std::int64_t maximum = g_gameState.m_maxWeight < 2 ? 1 : g_gameState.m_maxWeight;
    return static_cast<std::int64_t>(g_gameState.m_weight) * 100 / maximum >= kHalfWeightPercent ? kRed : 0;
}

void UIMerchantShopMakeWnd::DrawBuyingRows(int barHeight) {
    const int rows = std::max(static_cast<int>(m_itemList.size()), m_minRows);
    // The second bound matters because m_minRows may exceed the number of price edits, which are
    // indexed directly below.
    for (int r = 0; r < rows && r < m_rowCount; ++r) {
        const int y = 72 + kRowHeight * r;
        TextOut(m_w - 155, y - 15, MsgStr(kPriceLabelMsg), 0, 0, kTextSize, 0);
        TextOut(m_w - 176, y - 15, MsgStr(kPieceMsg), 0, 0, kTextSize, 0);
        DrawItemSlotBg(3, y - 18);
        DrawCommission(m_w - 155, y, m_priceEdits[r], true);
    }
    TextOut(17, 4, m_titleText.c_str(), 0, 0, kTextSize, kWhite);
    TextOut(16, 3, m_titleText.c_str(), 0, 0, kTextSize, 0);
    TextOut(2, 25, MsgStr(kItemListMsg), 0, 0, kTextSize, 0);
    const char* limitLabel = MsgStr(kZellLimitLabelMsg);
    TextOut(5, m_h - barHeight + 5, limitLabel, 0, 0, kTextSize, 0);
    const int editX = GetTextWidth(limitLabel, 0, 0, kTextSize) + 10;
    // UpdateLayout does not move this edit, so drawing keeps it beside its label when the window
    // height changes.
    m_zellLimitEdit->Move(editX, m_h - barHeight + 5);
    TextOut(editX + m_zellLimitEdit->GetWidth() + 5, m_h - barHeight + 5, "Zell", 0, 0, kTextSize, 0);
    const int zellY = m_h - 2 * barHeight + 5;
    TextOut(5, zellY, MsgStr(kZellLabelMsg), 0, 0, kTextSize, 0);
    const std::string zell = FormatMsgText("%s Zell", {Grouped(g_gameState.m_zell)});
    TextOutRight(155, zellY, zell.c_str(), 0, 0, kTextSize, 0);
    if (m_cellMode) {
        const std::string text = FormatMsgText("Max Weight : %3d", {g_gameState.m_maxWeight});
        TextOutRight(m_w - 20, zellY, text.c_str(), 0, 0, kTextSize, 0);
    } else {
        const std::string text = FormatMsgText("Weight : %3d / %3d", {g_gameState.m_weight, g_gameState.m_maxWeight});
        TextOutRight(m_w - 20, zellY, text.c_str(), 0, 0, kTextSize, WeightColour());
    }
    TextOut(5, m_h - 72, MsgStr(kBuyingNoteMsg), 0, 0, kTextSize, kRed);
}

void UIMerchantShopMakeWnd::DrawVendingRows() {
    for (int r = 0; r < m_shownRows; ++r) {
        const int y = 72 + kRowHeight * r;
        TextOut(m_w - 165, y - 15, MsgStr(kVendingPriceLabelMsg), 0, 0, kTextSize, 0);
        DrawItemSlotBg(3, y - 18);
        // GetPriceEdit gives null past its array and DrawCommission then draws nothing, so empty
        // slots need no test here.
        DrawCommission(m_w - 165, y, GetPriceEdit(m_firstRow + r), false);
    }
    // The white copy is drawn first, one pixel down and right, and forms an edge behind the black
    // title.
    TextOut(17, 4, m_titleText.c_str(), 0, 0, kTextSize, kWhite);
    TextOut(16, 3, m_titleText.c_str(), 0, 0, kTextSize, 0);
    TextOut(2, 25, MsgStr(kItemListMsg), 0, 0, kTextSize, 0);
    TextOut(5, m_h - 43, MsgStr(kVendingNoteMsg), 0, 0, kTextSize, kRed);
}

void UIMerchantShopMakeWnd::DrawItems() {
    // i walks the list and k counts the slots used, so skipped hidden items leave no gap.
    int k = 0;
    for (int i = m_firstRow; i < static_cast<int>(m_itemList.size()) && k < m_shownRows; ++i) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(i)];
        if (UIItemBaseWnd::IsHiddenItem(item)) {
            continue;
        }
        DrawItemIconWithCount(7, 48 + kRowHeight * k, item, false, false);
        DrawItemName(39, 57 + kRowHeight * k, item, 0, 0, kTextSize, false);
        ++k;
    }
}

void UIMerchantShopMakeWnd::OnDraw() {
    ClearDC(255);
    DrawTitleBar(false, "", 0);
    FillRect(0, 17, m_w, m_h - 38, SkinChipColor(2, 2));
    const int barHeight = DrawButtonBar(2, 0, m_kind == kBuyingStore ? 2 : 1);
    // Edits are placed for the present scroll position before the rows are drawn. The icons come
    // last because the slot backgrounds would cover them.
    PlaceEdits();
    if (m_kind == kBuyingStore) {
        DrawBuyingRows(barHeight);
    } else {
        DrawVendingRows();
    }
    DrawItems();
}
