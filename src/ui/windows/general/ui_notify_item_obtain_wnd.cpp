/*
 * Shows one gain at a time, an item or a sum of money, and takes the window away again after
 * kShowTime. The state comes in by messages: the item record and the identified flag are stored on
 * their own, then the notice message builds the sentence, fits the width and starts the clock. The
 * flag has to arrive before the notice, because ShowNotice uses it to form the item's name. OnDraw
 * works from this stored state, and OnProcess compares the clock.
 */
#include "ui/windows/general/ui_notify_item_obtain_wnd.h"

#include <vector>

#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "locale/msg_str.h"
#include "platform/win32/win_time.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/item_name_drawing.h"
#include "ui/windows/general/item_name_pieces.h"

namespace {

constexpr int kObtainedMsg = 153;
constexpr int kMoneyMsg = 327;
constexpr int kCountMsg = 696;
constexpr int kTextSize = 12;
constexpr int kTextPadding = 54;
constexpr int kWidthStep = 28;
constexpr int kMinWidth = 34;
constexpr int kIconX = 13;
constexpr int kIconY = 5;
constexpr int kMoneyTextX = 13;
constexpr int kItemTextX = 41;
constexpr int kTextY = 10;
constexpr int kWrapMargin = 49;
constexpr int kLineHeight = 14;

} // namespace

// A text of 100 pixels needs 154, which is no multiple of 28, so it becomes (5 + 1) * 28 = 168; a
// text of 86 needs exactly 140 and keeps it.
int UINotifyItemObtainWnd::WidthForText(int textWidth) {
    int width = textWidth + kTextPadding;
    if (width % kWidthStep != 0) {
        width = (width / kWidthStep + 1) * kWidthStep;
    }
    return width < kMinWidth ? kMinWidth : width;
}

bool UINotifyItemObtainWnd::IsHitTestable() { return false; }

void UINotifyItemObtainWnd::OnCreate(int, int) {}

void UINotifyItemObtainWnd::OnProcess() {
    // The unsigned subtraction stays right when timeGetTime wraps around to 0. At exactly 5000 ms
    // the notice still stands.
    if (timeGetTime() - m_shownAt > kShowTime) {
        g_windowMgr.DeleteWindow(WID_NOTIFYITEMOBTAINWND);
    }
}

void UINotifyItemObtainWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    if (!m_iconName.empty()) {
        DrawItemIconByName(kIconX, kIconY, m_iconName.c_str(), m_identified != 0);
    }
    if (m_money != 0) {
        // A money notice has no item: its sentence is what it shows.
        TextOut(kMoneyTextX, kTextY, m_text.c_str(), 0, 0, kTextSize, 0);
        return;
    }
    COLORREF crafterColour = 0;
    std::string text;
    std::vector<int> ends;
    int writePos = 0;
    int crafterStart = -1;
    ComposeItemName(this, m_item, crafterColour, ends, text, writePos, crafterStart, true, false);
    // Cut to the written length first, so that the count follows the name directly.
    text.resize(static_cast<std::size_t>(writePos));
    text += FormatMsgText(MsgStr(kCountMsg), {m_item.count});
    // The count is a piece of its own, and its end is the length of the whole text.
    ends.push_back(static_cast<int>(text.size()));
    DrawNamePieces(kItemTextX, kTextY, m_w - kWrapMargin, ends, text.c_str(), crafterStart, crafterColour,
                   ExtraCardTextColour(m_item), kLineHeight);
}

// Any nonzero money selects the money form, and amount is then the sum; otherwise amount is the
// item count. For an item, m_text serves here to set the width, while OnDraw composes the drawn
// name from m_item.
void UINotifyItemObtainWnd::ShowNotice(std::intptr_t money, std::intptr_t amount, const char* itemIdText) {
    m_money = static_cast<int>(money != 0);
    if (money != 0) {
        char number[32];
        FormatNumber(static_cast<std::int32_t>(amount), number, sizeof(number));
        m_text = FormatMsgText(MsgStr(kMoneyMsg), {number});
        m_iconName.clear();
    } else {
        m_iconName = itemIdText != nullptr ? itemIdText : "";
        // A temporary record is enough to look up the display name, and m_item keeps what
        // kMsgItemRecord stored.
        SItemRecord scratch;
        scratch.itemIdText = m_iconName;
        scratch.identified = static_cast<std::uint8_t>(m_identified);
        m_text = FormatMsgText(MsgStr(kObtainedMsg), {scratch.GetDisplayName(), static_cast<int>(amount)});
    }
    const int width = WidthForText(GetTextWidth(m_text.c_str(), 0, 0, kTextSize));
    if (width != m_w) {
        Resize(width, m_h);
    }
    Invalidate();
    // Set on each call, so a new notice in an open window gets the full time again.
    m_shownAt = timeGetTime();
}

int UINotifyItemObtainWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    switch (message) {
    case kMsgItemRecord:
        // A null record leaves the previous item in place.
        if (a != 0) {
            m_item.AssignCore(*reinterpret_cast<const SItemRecord*>(a));
        }
        return 0;
    case kMsgObtainNotice: ShowNotice(a, b, reinterpret_cast<const char*>(c)); return 0;
    case kMsgSetIdentified: m_identified = a != 0 ? 1 : 0; return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
