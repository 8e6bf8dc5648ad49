/*
 * Shows a growing log of shop deals, one line each with the item, the other player's name, the
 * price and the time. Kind 0 and kind 1 share all the code and differ in title and window id.
 * Entries arrive by UIM_REFRESHITEMS and AddRow stores them in two lists, m_itemList and m_rows,
 * which OnDraw reads with the same index, so both must always grow and shrink together. OnCreate
 * has to run before a resize, which uses the grip, scroll bar and close button without null
 * checks.
 */
#include "ui/windows/items/ui_merchant_item_log_wnd.h"

#include <algorithm>
#include <string>

#include "actors/player_name_dictionary.h"
#include "foundation/date_time.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "platform/win32/code_page.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/merchant_wnd_support.h"

using namespace merchantwnd;

namespace {

constexpr int kVendingTitleMsg = 2559;
constexpr int kBuyingTitleMsg = 2560;
constexpr int kOptionsBalloonMsg = 2551;
constexpr int kCountBalloonMsg = 183;
constexpr int kGripMode = 3;
constexpr int kGripInset = 15;
// Height the rows cannot use. The row count, the scroll bar length and the drawn area all subtract
// it, so they stay in step.
constexpr int kListRoom = 38;
constexpr int kTextSize = 12;
// Limit in bytes, not characters; a double-byte character uses two.
constexpr std::size_t kNameBytes = 25;

} // namespace

// Any kind other than 1 becomes 0, so later code can tell the two apart by testing for 0 alone.
UIMerchantItemLogWnd::UIMerchantItemLogWnd(int kind) : m_kind(kind == 1 ? 1 : 0) { m_buttonBarStyle = 1; }

UIMerchantItemLogWnd::~UIMerchantItemLogWnd() = default;

// Cuts a name to the column without splitting a double-byte character. Twelve such characters take
// 24 bytes; a thirteenth would reach 26, past the limit of 25, so the cut is at 24.
std::string UIMerchantItemLogWnd::ShownName(const std::string& name) {
    std::size_t end = 0;
    while (end < name.size()) {
        const std::size_t step = IsDBCSLeadByte(static_cast<BYTE>(name[end])) ? 2 : 1;
        // The second test drops a lead byte at the very end of the name that has no partner.
        if (end + step > kNameBytes || end + step > name.size()) {
            break;
        }
        end += step;
    }
    return name.substr(0, end);
}

void UIMerchantItemLogWnd::OnCreate(int width, int height) {
    auto* title = new UIStaticText();
    title->Create(160, 15);
    title->Move(16, 2);
    title->m_shadow = 1;
    title->SetText(MsgStr(m_kind == 0 ? kVendingTitleMsg : kBuyingTitleMsg), 0);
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

    m_closeButton = AddStateButton(*this, UIFile("btn_close"), width - 61, height - 24, CMD_CLOSE);
    m_columnCount = 1;
    // Division rounds down, so only rows that fit completely are counted.
    m_rowCount = (height - kListRoom) / kCell;
}

void UIMerchantItemLogWnd::AddRow(const SItemRecord& item, std::uint32_t otherId, std::int32_t time) {
    // The record is copied, so the sender's own needs to last only for the call.
    m_itemList.push_back(item);
    lcData row;
    // The name is looked up once, here, and the row keeps that text.
    row.name = GetPlayerName(otherId);
    row.itemName = item.GetDisplayName();
    row.time = time;
    m_rows.push_back(std::move(row));
    Invalidate();
    UpdateScrollBar();
}

void UIMerchantItemLogWnd::ApplyResize(int requestedHeight) {
    // Heights run from 120 to 312. Between the limits the height snaps down to 120 plus whole
    // cells, because the division truncates before the multiplication; a request less than one
    // cell above 120 stays at 120.
    const int height = requestedHeight > 336   ? 312
                       : requestedHeight < 120 ? 120
                                               : 120 + (requestedHeight - 120) / kCell * kCell;
    // Most drag steps inside one cell give the same height, and the layout work is skipped for
    // them.
    if (height != m_h) {
        Resize(m_w, height);
        m_rowCount = (height - kListRoom) / kCell;
        m_columnCount = 1;
        m_resizer->Move(m_w - kGripInset, height - kGripInset);
        m_scrollBar->Move(m_w - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kListRoom);
        UpdateScrollBar();
    }
    m_closeButton->Move(m_w - 61, m_h - 24);
    g_windowMgr.UpdateSnapRect(this);
}

int UIMerchantItemLogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            // The id must match the kind, or the command would close the other log window.
            g_windowMgr.DeleteWindow(m_kind == 0 ? WID_MERCHANTITEMLOGWND : WID_MERCHANTITEMLOGWND2);
        }
        return 0;
    case UIM_RESIZE_DRAG:
        if (a == kGripMode) {
            // Only the height, in c, is used; the width never changes.
            ApplyResize(static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS:
        // Here a points to the item record, b is the other player's id and c the time. A null
        // record adds no row.
        if (a != 0) {
            AddRow(*reinterpret_cast<const SItemRecord*>(a), static_cast<std::uint32_t>(b),
                   static_cast<std::int32_t>(c));
        }
        return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIMerchantItemLogWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        return;
    }
    const std::string name = item.GetDisplayName();
    const std::string text = item.identified != 0 && item.optionCount > 0
                                 ? FormatMsgText(MsgStr(kOptionsBalloonMsg), {name, item.optionCount, item.count})
                                 : FormatMsgText(MsgStr(kCountBalloonMsg), {name, item.count});
    ShowCellBalloon(*this, text, item, x, y);
}

void UIMerchantItemLogWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index != 0) {
        ShowItemInfo(this, item, 0);
    }
}

void UIMerchantItemLogWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    // At title height there is no list area to draw.
    if (m_h == kTitleHeight) {
        return;
    }
    FillRect(0, kGridTop, m_w, m_h - kListRoom, SkinChipColor(2, 2));
    const CBitmapRes* left = LoadUIBitmap(UIFile("basic_interface\\itemwin_left.bmp"));
    const CBitmapRes* right = LoadUIBitmap(UIFile("basic_interface\\itemwin_right.bmp"));
    // Side borders are tiled every 8 pixels. At height 120 the list area is 82, so the last tile
    // starts at 80 to cover the remaining 2.
    for (int y = 0; y < m_h - kListRoom; y += 8) {
        DrawBitmap(0, kGridTop + y, left, false);
        DrawBitmap(m_w - 8, kGridTop + y, right, false);
    }
    const int rows = (m_h - kListRoom) / kCell;
    // Slot backgrounds are drawn for every row that fits, whether or not it has an entry.
    for (int r = 0; r < rows; ++r) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * r);
    }
    // The index picks the entry in both lists, while row gives the line on screen.
    ForEachCell([&](int index, int, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const lcData& data = m_rows[static_cast<std::size_t>(index)];
        DrawItemIconWithCount(44, 21 + kCell * row, item, false, false);
        const int y = 29 + kCell * row;
        // Text columns are measured from the right edge, 370, 220 and 110 pixels in.
        TextOut(m_w - 370, y, ShownName(data.name).c_str(), 0, 0, kTextSize, 0);
        const std::string price = FormatMsgText(" %10s Zell", {Grouped(static_cast<std::uint32_t>(item.price))});
        TextOut(m_w - 220, y, price.c_str(), 0, 0, kTextSize, 0);
        const CDateTime when(static_cast<std::uint32_t>(data.time));
        // Month comes before day, each padded to two digits: month 7, day 3 at 9:05:07 reads 07/03
        // - 09:05:07.
        const std::string stamp =
            FormatMsgText("%02d/%02d - %02d:%02d:%02d",
                          {when.GetMonth(), when.GetDay(), when.GetHour(), when.GetMinute(), when.GetSecond()});
        TextOut(m_w - 110, y, stamp.c_str(), 0, 0, kTextSize, 0);
        return true;
    });
    // Drawn after the rows, so the bar lies on top wherever they meet.
    DrawButtonBar(2, 0, 1);
}
