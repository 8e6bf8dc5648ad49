/*
 * Shows another player's shop with one row per item, copied from the vending list in g_gameState
 * on each UIM_REFRESHITEMS. A drag or an Alt right click hands an item to the selection window,
 * and TakeBack lowers the purchase count when one returns. Kind 0 is a shop that sells; kind 1 is
 * a store that buys, with a zell limit label and no left-button selection. OnCreate must run
 * before the first refresh, because Refresh builds the window height from the frame height
 * measured there.
 */
#include "ui/windows/items/ui_merchant_item_shop_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/merchant_wnd_support.h"
#include "ui/windows/items/shop_wnd_support.h"

using namespace merchantwnd;

namespace {

constexpr int kVendingLabelMsg = 227;
constexpr int kBuyingLabelMsg = 1737;
constexpr int kZellLimitMsg = 1735;
constexpr int kWantedCountMsg = 182;
constexpr int kOptionsBalloonMsg = 2600;
constexpr int kPromptForShop = 11;
constexpr int kMinRows = 4;
constexpr int kTextSize = 12;
constexpr int kTitleBar = 17;
constexpr DWORD kWhite = 0xFFFFFF;

} // namespace

// Any kind other than 1 becomes 0, so the rest of the class can treat the kind as a two-way
// choice.
UIMerchantItemShopWnd::UIMerchantItemShopWnd(int kind) : m_kind(kind == 1 ? 1 : 0) { m_buttonBarStyle = 1; }

UIMerchantItemShopWnd::~UIMerchantItemShopWnd() = default;

void UIMerchantItemShopWnd::OnCreate(int width, int height) {
    (void)width;
    if (m_kind == 1) {
        m_zellText = new UIStaticText();
        m_zellText->Create(160, 15);
        m_zellText->Move(12, height - m_bottomMargin);
        m_zellText->SetText(FormatMsgText(MsgStr(kZellLimitMsg), {0}).c_str(), 0);
        AddChild(m_zellText);
    }
    m_rowCount = (height - m_bottomMargin - kTitleBar) / kCell;
    // Keeps what is left of the height after whole rows, title and margin included, so that
    // Refresh can rebuild the height as rows times kCell plus this. It has to be set before the
    // refresh message below.
    m_frameHeight = height - m_rowCount * kCell;
    m_columnCount = 1;
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Stores a start tick and a length; OnDraw works out the time left from the current tick. The
// length is kept signed, so a value above 2147483647 turns negative.
void UIMerchantItemShopWnd::StartTimer(std::uint32_t duration) {
    m_startTime = timeGetTime();
    m_duration = static_cast<std::int32_t>(duration);
}

void UIMerchantItemShopWnd::OnProcess() {
    UIItemBaseWnd::OnProcess();
    // The countdown changes without any message, so the window is redrawn on every process step.
    Invalidate();
}

// Rebuilds the rows from scratch, dropping entries whose index is 0, and makes the window as tall
// as the list. Six items give 6 * kCell + m_frameHeight; an empty list still gives four rows.
void UIMerchantItemShopWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetVendingCount(); ++i) {
        SItemRecord item = g_gameState.GetVendingItemAt(i);
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    m_rowCount = std::max(static_cast<int>(m_itemList.size()), kMinRows);
    Resize(m_w, m_rowCount * kCell + m_frameHeight);
    Invalidate();
}

// Snaps the asked size to whole cells. Height is first held within 120 to 336, so 500 becomes 336
// and then 120 + kCell * (216 / kCell). Width is capped at 320 for kind 0 and 426 for kind 1 and
// stepped from 280, with 248 for requests under 232.
void UIMerchantItemShopWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int widest = std::min(requestedWidth, m_kind == 1 ? 426 : 320);
    const int width = requestedWidth < 232 ? 248 : 280 + kCell * ((widest - 280) / kCell);
    const int height = 120 + kCell * ((std::max(std::min(requestedHeight, 336), 120) - 120) / kCell);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_rowCount = (height - m_bottomMargin - kTitleBar) / kCell;
    }
    g_windowMgr.UpdateSnapRect(this);
}

// Keeps the pointer for StoreInfo, so the rect has to stay valid as long as the window uses it. A
// rect without width or height counts as unset and is reset from the window's present place and
// size.
void UIMerchantItemShopWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (rect->w <= 0 || rect->h <= 0) {
        shopwnd::ResetRect(*rect, m_x, m_y, m_w, m_h);
    }
    SendMsg(this, UIM_RESIZE_DRAG, 3, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

void UIMerchantItemShopWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

int UIMerchantItemShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    switch (message) {
    case UIM_RESIZE_DRAG:
        if (a == 3) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_SETSHOPOWNER: m_owner = static_cast<int>(a); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: TakeBack(); return 0;
    case UIM_SETZELLLIMIT:
        m_zellLimit = static_cast<int>(a);
        if (m_zellText != nullptr) {
            m_zellText->SetText(FormatMsgText(MsgStr(kZellLimitMsg), {Grouped(m_zellLimit)}).c_str(), 0);
            m_zellText->Move(12, m_h - m_bottomMargin);
        }
        return 0;
    case UIM_RESTORESTATE: RestoreSnapshot(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// Writes an opening chunk, the zell limit for kind 1, and a closing chunk. RestoreSnapshot opens
// its reader with the same first tag, 21200 or 21250, so the two must change together.
std::vector<BYTE> UIMerchantItemShopWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    if (m_kind == 0) {
        AppendWndStateChunk(out, MakeWndStateChunk(21200, nullptr, 0));
        AppendWndStateChunk(out, MakeWndStateChunk(21201, nullptr, 0));
        return out;
    }
    AppendWndStateChunk(out, MakeWndStateChunk(21250, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(21253, &m_zellLimit, sizeof(m_zellLimit)));
    AppendWndStateChunk(out, MakeWndStateChunk(21251, nullptr, 0));
    return out;
}

void UIMerchantItemShopWnd::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    if (bytes == nullptr) {
        return;
    }
    CWndStateReader reader(bytes, size, m_kind == 0 ? 21200 : 21250);
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        // The zell limit is taken only from a chunk that holds its four bytes.
        if (header.tag == 21253 && header.length == sizeof(std::int32_t)) {
            CopyWndStateChunk(data, header.length, m_zellLimit);
        }
    }
}

// ---- drops and the mouse ----

void UIMerchantItemShopWnd::OnDrop(int, int, const SDragInfo* drag) {
    // Only items dragged out of the selection can come back, and not while an exchange is open.
    // One piece returns at once; any other count first asks for the amount.
    if (drag == nullptr || HasWindow(WID_EXCHANGEWND) || drag->source != kFromVendingSelection) {
        CancelDrag();
        return;
    }
    if (drag->count == 1) {
        SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
    } else {
        AskAmount(this, kPromptForShop);
    }
}

// Reads the item and count from the mode's current drag, so CancelDrag comes last. Both windows
// are refreshed because the change shows in each; for kind 1 the drag is only cancelled.
void UIMerchantItemShopWnd::TakeBack() {
    CGameMode* mode = RunningGameMode();
    if (mode != nullptr && m_kind == 0) {
        g_gameState.RemoveVendingPurchaseCount(RecordFromDrag(*mode));
        if (UIWindow* selection = g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND)) {
            selection->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    CancelDrag();
}

void UIMerchantItemShopWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    if (m_kind == 1) {
        return;
    }
    const int hit = HitTestItem(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
    // A click on the icon just starts a drag. Elsewhere in the row the index is 0, so the row's
    // item is used and its details are opened too.
    SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        item = GetItemAt(m_selected);
        if (item.index != 0) {
            ShowItemInfo(this, item, 1);
        }
    }
    CGameMode* mode = RunningGameMode();
    if (item.index != 0 && mode != nullptr) {
        mode->BeginItemDrag(kFromVendingShop, item, 1, -1);
    }
}

void UIMerchantItemShopWnd::OnMouseHover(int x, int y) {
    SItemRecord item = GetItemAtPoint(x, y);
    const bool onIcon = item.index != 0;
    if (!onIcon) {
        item = GetItemAt(HitTestItem(x, y));
    }
    if (item.index == 0) {
        return;
    }
    const std::string name = item.GetDisplayName();
    const std::string text = item.identified != 0 && item.optionCount > 0
                                 ? FormatMsgText(MsgStr(kOptionsBalloonMsg), {name, item.optionCount})
                                 : name;
    if (onIcon) {
        ShowCellBalloon(*this, text, item, x, y);
    } else {
        // Off the icon the balloon has a fixed x and is snapped to the row: any y within the
        // second row gives 1 + kCell + 24.
        ShowBalloonAt(*this, text, item, 70, 1 + kCell * ((y - kGridTop) / kCell) + 24);
    }
}

void UIMerchantItemShopWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        return;
    }
    if (!AltHeld()) {
        ShowItemInfo(this, item, 0);
        return;
    }
    CGameMode* mode = RunningGameMode();
    UIWindow* selection = g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND);
    if (mode != nullptr && selection != nullptr) {
        // UIM_DROPITEM carries no item, so the drag is started first to hold the whole stack.
        mode->BeginItemDrag(kFromVendingShop, item, item.count, -1);
        selection->SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
    }
}

// ---- drawing ----

std::string UIMerchantItemShopWnd::TitleText() const {
    const char* label = MsgStr(m_kind == 0 ? kVendingLabelMsg : kBuyingLabelMsg);
    CGameMode* mode = RunningGameMode();
    const std::string name = mode != nullptr ? mode->GetActorName(m_owner) : std::string();
    return name.empty() ? FormatMsgText("%s", {label}) : FormatMsgText("%s - %s", {label, name});
}

// Each row is laid out from the right edge inwards. With m_w 280, a Z 8 pixels wide and a price of
// 60, the Z stands at 254 and the price at 194; the name gets 146 - x0 pixels from x0 + 36 and so
// ends at 182, 12 pixels before the price.
void UIMerchantItemShopWnd::DrawRows() {
    const char* zed = "Z";
    const int zedWidth = GetTextWidth(zed, 0, 0, kTextSize);
    ForEachCell([&](int index, int, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int x0 = kGridLeft;
        const int y0 = kGridTop + kCell * row;
        if (index == m_selected) {
            FillRect(x0 + kCell, y0 + 2, 191, 28, SkinChipColor(6, 2));
        }
        if (m_kind == 1) {
            const std::string wanted = FormatMsgText(MsgStr(kWantedCountMsg), {item.count});
            // Leaves the width of a fixed sample price, not of the row's own, so the wanted counts
            // end at the same x in every row.
            const int wantedX = m_w - GetTextWidth("  100,000,000Z", 0, 0, kTextSize) -
                                GetTextWidth(wanted.c_str(), 0, 0, kTextSize) - 18;
            TextOut(wantedX, y0 + 12, wanted.c_str(), 0, 0, kTextSize, kRed);
            DrawItemIcon(x0 + 4, y0 + 4, item, item.identified != 0);
        } else {
            DrawItemIconWithCount(x0 + 4, y0 + 4, item, false, false);
        }
        const int zedX = m_w - zedWidth - 18;
        TextOut(zedX, y0 + 12, zed, 0, 0, kTextSize, 0);
        const auto listed = static_cast<std::uint32_t>(item.price);
        const auto effective = static_cast<std::uint32_t>(item.salePrice);
        const std::string price = listed == effective ? FormatMsgText(" %s ", {Grouped(listed)})
                                                      : FormatMsgText(" %u -> %s ", {listed, Grouped(effective)});
        const int priceWidth = GetTextWidth(price.c_str(), 0, 0, kTextSize);
        DrawMoney(listed, price, zedX - priceWidth, y0 + 12);
        DrawItemNameWrapped(x0 + 36, y0 + 12, m_w - (priceWidth + zedWidth) - x0 - 66, item, kTextSize);
        return true;
    });
}

void UIMerchantItemShopWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    if (m_h == kTitleHeight) {
        return;
    }
    DrawGridFrame(true, 2);
    for (int r = 0; r < m_rowCount; ++r) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * r);
    }
    // The rows' body spans the window's cell columns, as the NPC shop's list does: with the
    // list's single column the fill would be empty, leaving the names and prices over the map.
    FillRect(72, kGridTop, kCell * ((m_w - kGridLeft) / kCell) - kCell, kCell * m_rowCount, SkinChipColor(2, 2));
    const std::string title = TitleText();
    // A title equal to the bare label means the owner's name is not known yet, so another draw is
    // queued until GetActorName returns one.
    if (title == MsgStr(m_kind == 0 ? kVendingLabelMsg : kBuyingLabelMsg)) {
        g_windowMgr.QueueInvalidate(this);
    }
    TextOut(17, 3, title.c_str(), 0, 0, kTextSize, kWhite);
    TextOut(16, 2, title.c_str(), 0, 0, kTextSize, 0);
    DrawRows();
    const std::int64_t left = CountdownLeft(m_startTime, m_duration, timeGetTime());
    if (left >= 1) {
        TextOut(20, m_h - 20, CountdownText(left).c_str(), 0, 0, kTextSize, CountdownColour(left));
    }
    if (m_zellText != nullptr) {
        // Refresh changes the height with the list, so the label is put back at the bottom on each
        // draw.
        m_zellText->Move(170, m_h - 20);
    }
}
