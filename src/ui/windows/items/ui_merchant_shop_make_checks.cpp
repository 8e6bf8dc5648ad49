// The set-up's price entry, zell limit, OK and Cancel, the cell mode and the summary reports.
#include <algorithm>
#include <limits>
#include <string>

#include "foundation/msg_format.h"
#include "gamedata/forbidden_word_filter.h"
#include "gamedata/vending_commission.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/merchant_wnd_support.h"
#include "ui/windows/items/ui_item_base_wnd.h"
#include "ui/windows/items/ui_merchant_shop_make_wnd.h"

using namespace merchantwnd;

namespace {

constexpr int kForbiddenTitleMsg = 14;
constexpr int kNoTitleMsg = 225;
constexpr int kChatRoomOpenMsg = 587;
constexpr int kNotDigitsMsg = 602;
constexpr int kUnidentifiedMsg = 603;
constexpr int kZeroPriceMsg = 604;
constexpr int kEmptyBuyingMsg = 1724;
constexpr int kZeroBuyingPriceMsg = 1725;
constexpr int kHighBuyingPriceMsg = 1726;
constexpr int kZeroCountMsg = 1727;
constexpr int kHighCountMsg = 1728;
constexpr int kBuyLineMsg = 1732;
constexpr int kLimitTooHighMsg = 1870;
constexpr int kLargePriceMsg = 2467;
constexpr int kConfirmNameMsg = 2473;
constexpr int kLargeUnitMsg = 2474;
constexpr int kLargeUnitCountMsg = 2475;
constexpr int kSmallUnitMsg = 2476;
constexpr int kSmallUnitCountMsg = 2477;
constexpr int kConfirmEndMsg = 2478;
constexpr int kEmptyVendingMsg = 2494;
constexpr int kPickCellMsg = 2930;
constexpr int kLimitOverZellMsg = 3683;
// Vending prices above this cap bring up a question, and the price edits then lower an accepted
// one to exactly this value.
constexpr std::int64_t kPriceCap = 1000000000;
// Buying-store prices above this are refused outright, with no question asked.
constexpr std::int64_t kBuyingPriceCap = 99990000;
constexpr std::int64_t kBuyingCountCap = 9999;
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr DWORD kLimitColour = 0x6464FF;
constexpr DWORD kPickCellColour = 0xFFFF;
constexpr DWORD kRuleColour = 0x96FFFF;
constexpr DWORD kLineColour = 0x5AFFFF;
constexpr DWORD kZellColour = 0x78FFFF;
constexpr const char* kNoPrice = "0,000";

// A sum past the int64 maximum stays at the maximum instead of wrapping. Both arguments must be
// zero or more, because max - b would itself overflow for a negative b.
std::int64_t SaturatingAdd(std::int64_t a, std::int64_t b) {
    return a > std::numeric_limits<std::int64_t>::max() - b ? std::numeric_limits<std::int64_t>::max() : a + b;
}

// Zero is handled first because b is a divisor below. Dividing the maximum by b finds an overflow
// before the multiplication could cause it. Neither argument may be negative.
std::int64_t SaturatingMul(std::int64_t a, std::int64_t b) {
    if (a == 0 || b == 0) {
        return 0;
    }
    return a > std::numeric_limits<std::int64_t>::max() / b ? std::numeric_limits<std::int64_t>::max() : a * b;
}

// Narrows by clamping, not by cutting bits: 3,000,000,000 becomes 2,147,483,647 and a negative
// value becomes 0.
std::int32_t ToInt32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 0, kInt32Max));
}

std::string DisplayName(const SItemRecord& item) { return item.GetDisplayName(); }

// The result of CheckPriceLimit is used as a percentage and the division rounds down: at a rate of
// 5, a price of 1,050 gives 5,250 / 100 = 52.
std::string CommissionLine(std::int64_t price) {
    return FormatMsgText("Commission : 1 EA = %s Zell", {Grouped(price * CheckPriceLimit(price) / 100)});
}

void ZellFooter() {
    ChatLine(
        FormatMsgText("                                          Current Zell : %s Z", {Grouped(g_gameState.m_zell)}),
        kZellColour, false);
    ChatLine("============================ ============================", kRuleColour, false);
}

} // namespace

// ---- price entry ----

void UIMerchantShopMakeWnd::OnProcess() {
    UIFrameWnd::OnProcess();
    if (m_kind == kVending) {
        ProcessPriceEntry();
    } else {
        ProcessZellLimit();
    }
}

// Gives -1 when the focus is not on a price edit, for example on the title. The null test keeps a
// missing focus from matching an empty edit slot.
int UIMerchantShopMakeWnd::FindFocusedPriceRow() const {
    const UIWindow* focus = g_windowMgr.GetFocus();
    for (int i = 0; i < m_rowCount; ++i) {
        if (focus != nullptr && focus == m_priceEdits[i]) {
            return i;
        }
    }
    return -1;
}

void UIMerchantShopMakeWnd::ProcessPriceEntry() {
    // Polling stops while a modal box is up, since a focus change it causes would look like the
    // user leaving the row.
    if (g_windowMgr.GetModalWindow() != nullptr) {
        return;
    }
    const int focused = FindFocusedPriceRow();
    if (focused == m_focusedRow) {
        if (focused != -1) {
            CheckTypedPrice(focused);
        }
        return;
    }
    // The new row's present text becomes the fallback before anything is typed, so CheckTypedPrice
    // has something to put back and sees no change of length yet.
    if (focused != -1) {
        m_lastAccepted = m_priceEdits[focused]->GetText();
        m_lastTextLength = static_cast<int>(m_lastAccepted.size());
    }
    // The result can be ignored: a refused commit leaves m_focusedRow on the old row, so the next
    // pass comes here again and commits it with its text reset to 0,000.
    CommitPriceEdit(focused);
}

void UIMerchantShopMakeWnd::ShowPrice(UIEditCtrl& edit, std::int64_t value) {
    ColourByMoney(edit, value);
    edit.SetText(Grouped(value).c_str());
}

void UIMerchantShopMakeWnd::CheckTypedPrice(int row) {
    UIEditCtrl* edit = m_priceEdits[row];
    const std::string text = edit->GetText();
    const int length = static_cast<int>(text.size());
    // Typing is noticed by a change of length. An empty field is let through so that the user can
    // clear it and type a new price.
    if (length == m_lastTextLength || length == 0) {
        return;
    }
    // Undoes the last typing. The restored length is recorded too, so the next pass does not check
    // the same text again.
    const auto putBack = [&] {
        edit->SetText(m_lastAccepted.c_str());
        g_windowMgr.SetFocus(edit);
        edit->MoveCaretToEnd();
        m_lastTextLength = static_cast<int>(m_lastAccepted.size());
    };
    if (!IsAmountText(text)) {
        ShowBox(MsgStr(kNotDigitsMsg));
        putBack();
        return;
    }
    std::int64_t value = ParseAmount(text);
    // For 2,500,000,000, a refusal brings back the last accepted text and a consent turns the
    // price into 1,000,000,000.
    if (value > kPriceCap) {
        if (!Ask(MsgStr(kLargePriceMsg))) {
            putBack();
            return;
        }
        g_windowMgr.SetFocus(edit);
        value = kPriceCap;
    }
    ShowPrice(*edit, value);
    // The text is read back after formatting, so separators added by ShowPrice are part of the
    // stored length and are not taken for typing on the next pass.
    m_lastAccepted = edit->GetText();
    m_lastTextLength = static_cast<int>(m_lastAccepted.size());
    edit->MoveCaretToEnd();
}

bool UIMerchantShopMakeWnd::ConfirmPrice(const SItemRecord& item, std::int64_t value) {
    // A unit text without a number leaves its part out (never a division by zero).
    const std::int64_t large = ParseAmount(MsgStr(kLargeUnitMsg));
    const std::int64_t small = ParseAmount(MsgStr(kSmallUnitMsg));
    // The small unit sets the threshold when its text holds a number, otherwise the large unit
    // does. With neither, the price passes without a question.
    const bool asks = small > 0 ? value >= small : large > 0 && value >= large;
    if (!asks) {
        return true;
    }
    std::string baseName;
    item.GetBaseName(baseName);
    std::string text = FormatMsgText(MsgStr(kConfirmNameMsg), {baseName});
    if (large > 0 && value / large > 0) {
        text += FormatMsgText(MsgStr(kLargeUnitCountMsg), {value / large});
    }
    if (small > 0) {
        // With units of 1,000,000 and 10,000, a price of 3,250,000 reads as 3 large units and
        // 250,000 / 10,000 = 25 small ones. A remainder below one small unit is not mentioned.
        const std::int64_t rest = (large > 0 ? value % large : value) / small;
        if (rest > 0) {
            text += FormatMsgText(MsgStr(kSmallUnitCountMsg), {rest});
        }
    }
    text += MsgStr(kConfirmEndMsg);
    return Ask(text);
}

// Ends the entry in m_focusedRow and moves on to newRow, where -1 means no row, as OnOk passes it.
// False means the price was refused: the text is back at 0,000 and m_focusedRow has not moved.
bool UIMerchantShopMakeWnd::CommitPriceEdit(int newRow) {
    UIEditCtrl* old = GetPriceEdit(m_focusedRow);
    // With the switch off, a row is left without any check here, and CheckPrices asks about large
    // prices at OK instead.
    if (m_focusedRow == -1 || ConfirmLargePrices() == 0 || old == nullptr) {
        m_focusedRow = newRow;
        return true;
    }
    if (!IsAmountText(old->GetText())) {
        ShowBox(MsgStr(kNotDigitsMsg));
        old->SetText(kNoPrice);
        return false;
    }
    std::int64_t value = ParseAmount(old->GetText());
    if (value > kPriceCap) {
        if (!Ask(MsgStr(kLargePriceMsg))) {
            old->SetText(kNoPrice);
            return false;
        }
        value = kPriceCap;
    }
    // The edit row also indexes the shop list in the game state, so both must keep the same order.
    // ShiftPricesUp restores that after a removal.
    if (!ConfirmPrice(g_gameState.GetMyVendingItemAt(m_focusedRow), value)) {
        old->SetText(kNoPrice);
        return false;
    }
    ShowPrice(*old, value);
    m_focusedRow = newRow;
    UIEditCtrl* next = GetPriceEdit(newRow);
    if (next == nullptr) {
        g_windowMgr.SetFocus(nullptr);
    } else {
        next->SetTextColor(0, 0, 0, -1);
        g_windowMgr.SetFocus(next);
        next->SelectAll();
    }
    return true;
}

// The limit is derived, not entered: each pass sums price times count over the filled rows and
// overwrites a differing text. Rows of 1,000 x 3 and 500 x 10 give 8000. A price that is not a
// number leaves its row out.
void UIMerchantShopMakeWnd::ProcessZellLimit() {
    if (m_zellLimitEdit == nullptr) {
        return;
    }
    std::int64_t total = 0;
    const int rows = std::min(static_cast<int>(m_itemList.size()), m_rowCount);
    for (int i = 0; i < rows; ++i) {
        if (!IsAmountText(m_priceEdits[i]->GetText())) {
            continue;
        }
        const std::int64_t price = ParseAmount(m_priceEdits[i]->GetText());
        const std::int64_t count = ParseAmount(m_countEdits[i]->GetText());
        total = SaturatingAdd(total, SaturatingMul(price, count));
    }
    const std::string text = std::to_string(total);
    if (text != m_zellLimitEdit->GetText()) {
        m_zellLimitEdit->SetText(text.c_str());
    }
    InvalidateAll();
}

// ---- OK and Cancel ----

void UIMerchantShopMakeWnd::DeleteSelf() {
    // Both callers make this their last step and touch no member afterwards. Keep it so, as the
    // window may be gone.
    g_windowMgr.DeleteWindow(m_kind == kVending ? WID_MERCHANTSHOPMAKEWND : WID_MERCHANTSHOPMAKEWND2);
}

int UIMerchantShopMakeWnd::CancelCellRequest() const {
    return m_kind == kVending ? gamemsg::MM_SHOP_MAKE_REQ_A8C : gamemsg::MM_SHOP_MAKE_REQ_A94;
}

void UIMerchantShopMakeWnd::OnOk() {
    if (HasWindow(WID_CHATROOMWND) || HasWindow(WID_CHATROOMMAKEWND)) {
        ShowBox(MsgStr(kChatRoomOpenMsg));
        if (m_cellMode) {
            SendGameModeRequest(CancelCellRequest());
        } else {
            DeleteSelf();
        }
        return;
    }
    if (m_kind == kVending && !CommitPriceEdit(-1)) {
        return;
    }
    // The first failing check ends the attempt after telling the user, and the window stays open.
    // WriteRows comes last so that a failed check leaves the rows in the game state unchanged.
    if (!CheckPrices() || (m_kind == kBuyingStore && !CheckCounts()) || !CheckTitle() || !WriteRows()) {
        return;
    }
    // The requests below carry a raw pointer to this text, so the copy has to live until they
    // return.
    const std::string title = m_titleEdit->GetText();
    // In cell mode nothing is sent yet: the windows are hidden while a cell is picked, and
    // SendOpenAtCell sends the request.
    if (m_cellMode) {
        SetShopOpen(1);
    } else if (m_kind == kVending) {
        SendGameModeRequest(MM_OPEN_VENDING, reinterpret_cast<std::intptr_t>(title.c_str()), 1);
    } else {
        SendGameModeRequest(MM_OPEN_BUYING_STORE, reinterpret_cast<std::intptr_t>(title.c_str()), 1,
                            ToInt32(GetZellLimit()));
    }
    // The replay keeps the title the shop opened with.
    RecordReplayText(0, title.c_str());
}

bool UIMerchantShopMakeWnd::CheckPrices() {
    const int entries = static_cast<int>(m_itemList.size());
    if (entries == 0) {
        ShowBox(MsgStr(m_kind == kVending ? kEmptyVendingMsg : kEmptyBuyingMsg));
        return false;
    }
    bool zeroPrice = false;
    bool largePrice = false;
    for (int i = 0; i < m_rowCount; ++i) {
        const std::string text = m_priceEdits[i]->GetText();
        if (!IsAmountText(text)) {
            ShowBox(MsgStr(kNotDigitsMsg));
            return false;
        }
        const std::int64_t value = std::min(ParseAmount(text), kInt32Max);
        // Rows without an item need no price. Vending still checks that the text of its remaining
        // rows is a number, while the buying store stops at the first unused row.
        if (i >= entries) {
            if (m_kind == kBuyingStore) {
                break;
            }
            continue;
        }
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(i)];
        if (m_kind == kBuyingStore) {
            if (value == 0 || value > kBuyingPriceCap) {
                ShowBox(
                    FormatMsgText(MsgStr(value == 0 ? kZeroBuyingPriceMsg : kHighBuyingPriceMsg), {DisplayName(item)}));
                return false;
            }
            continue;
        }
        if (item.identified == 0) {
            ShowBox(MsgStr(kUnidentifiedMsg));
            return false;
        }
        zeroPrice = zeroPrice || value == 0;
        // Asked here only with the switch off, because CommitPriceEdit has then skipped its own
        // question. The flags gather all rows, so each question comes up once at most.
        largePrice = largePrice || (ConfirmLargePrices() == 0 && value > kPriceCap);
    }
    if (zeroPrice && !Ask(MsgStr(kZeroPriceMsg))) {
        return false;
    }
    return !largePrice || Ask(MsgStr(kLargePriceMsg));
}

bool UIMerchantShopMakeWnd::CheckCounts() {
    const int entries = std::min(static_cast<int>(m_itemList.size()), m_rowCount);
    for (int i = 0; i < entries; ++i) {
        const std::string text = m_countEdits[i]->GetText();
        if (!IsAmountText(text)) {
            ShowBox(MsgStr(kNotDigitsMsg));
            return false;
        }
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(i)];
        const std::int64_t count = ParseAmount(text);
        // The asked count and the count already in the record share one cap: with 9,990 in the
        // record, 9 more pass and 10 are refused.
        if (count <= 0 || count + item.count > kBuyingCountCap) {
            ShowBox(FormatMsgText(MsgStr(count <= 0 ? kZeroCountMsg : kHighCountMsg), {DisplayName(item)}));
            return false;
        }
    }
    const std::int64_t limit = GetZellLimit();
    if (limit > g_gameState.m_zell) {
        ChatLine(MsgStr(kLimitOverZellMsg), kLimitColour, false);
        return false;
    }
    // OnOk sends the limit as a 32-bit number. Without this test ToInt32 would silently lower a
    // larger one.
    if (limit > kInt32Max) {
        ChatLine(MsgStr(kLimitTooHighMsg), kLimitColour, false);
        return false;
    }
    return true;
}

bool UIMerchantShopMakeWnd::CheckTitle() {
    const std::string title = m_titleEdit->GetText();
    if (title.empty()) {
        ShowBox(MsgStr(kNoTitleMsg));
        return false;
    }
    if (!g_forbiddenWordFilter.IsClean(title.c_str())) {
        ShowBox(MsgStr(kForbiddenTitleMsg));
        return false;
    }
    return true;
}

// Copies the edits into the game state by row number, unused rows included. Vending has no count
// edits, so its count text is a plain 0 and is not written. A refusal at a later row leaves the
// earlier rows written.
bool UIMerchantShopMakeWnd::WriteRows() {
    const bool strict = g_clientInfo.ServiceType == 2;
    for (int i = 0; i < m_rowCount; ++i) {
        const std::string price = m_priceEdits[i]->GetText();
        const std::string count = m_countEdits[i] != nullptr ? m_countEdits[i]->GetText() : std::string("0");
        if (strict && (price.empty() || count.empty())) {
            ShowBox(MsgStr(kNotDigitsMsg));
            return false;
        }
        g_gameState.SetMyVendingItemPrice(i, ToInt32(ParseAmount(price)));
        if (m_kind == kBuyingStore) {
            g_gameState.SetMyVendingItemCount(i, ToInt32(ParseAmount(count)));
        }
    }
    return true;
}

void UIMerchantShopMakeWnd::OnCancel() {
    RecordReplayCommand(UIM_COMMAND, CMD_CANCEL, 0, 0);
    // Outside cell mode, cancelling sends the same request as opening but with flag 0, then closes
    // the window. In cell mode a first cancel while waiting for a cell brings the windows back,
    // and a cancel from the visible window sends the cancel request.
    if (!m_cellMode) {
        if (m_kind == kVending) {
            const std::string title = m_titleEdit->GetText();
            SendGameModeRequest(MM_OPEN_VENDING, reinterpret_cast<std::intptr_t>(title.c_str()), 0);
        } else {
            SendGameModeRequest(MM_OPEN_BUYING_STORE, reinterpret_cast<std::intptr_t>(""), 0, 0);
        }
        DeleteSelf();
    } else if (m_waitingForCell) {
        SetShopOpen(0);
    } else {
        SendGameModeRequest(CancelCellRequest());
    }
}

// ---- the cell mode ----

void UIMerchantShopMakeWnd::EnterCellMode(int count, const std::vector<std::uint16_t>& entries) {
    m_cellMode = true;
    if (m_kind == kBuyingStore) {
        if (UIWindow* source = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND2)) {
            source->SendMsg(this, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
        return;
    }
    // The store candidates are the inventory items of the offered indexes.
    g_gameState.ClearCartMirrorList();
    // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
    // number. The vector's size limits a count that is too large.
    const std::size_t used = std::min(entries.size(), static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < used; ++i) {
        const SItemRecord item = g_gameState.GetInventoryItem(entries[i]);
        if (item.index != 0) {
            g_gameState.AddCartMirrorItem(item, 0);
        }
    }
    if (UIWindow* source = g_windowMgr.GetWindow(WID_MERCHANTMIRRORITEMWND)) {
        source->SendMsg(this, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

// A nonzero flag hides this window and its source but keeps both alive, so title and limit are
// still there for SendOpenAtCell. Zero shows them again and resets the chosen cell to -1, -1.
void UIMerchantShopMakeWnd::SetShopOpen(int flag) {
    UIWindow* source = g_windowMgr.GetWindow(SourceWindow());
    m_waitingForCell = flag != 0;
    SetShow(m_waitingForCell ? 0 : 1);
    if (source != nullptr) {
        source->SetShow(m_waitingForCell ? 0 : 1);
    }
    if (m_waitingForCell) {
        ChatLine(MsgStr(kPickCellMsg), kPickCellColour, false);
    } else {
        m_cellX = -1;
        m_cellY = -1;
    }
}

void UIMerchantShopMakeWnd::SetCell(int x, int y) {
    m_cellX = static_cast<std::int16_t>(x);
    m_cellY = static_cast<std::int16_t>(y);
}

// Prices and counts are not passed, since WriteRows has already put them into the game state
// during OnOk. Title and limit are read from the hidden edits.
void UIMerchantShopMakeWnd::SendOpenAtCell() {
    const std::string title = m_titleEdit->GetText();
    if (m_kind == kBuyingStore) {
        SendGameModeRequest(MM_OPEN_BUYING_STORE2, reinterpret_cast<std::intptr_t>(title.c_str()),
                            ToInt32(GetZellLimit()));
    } else {
        SendGameModeRequest(MM_OPEN_VENDING2, reinterpret_cast<std::intptr_t>(title.c_str()));
    }
}

// ---- summary reports ----

void UIMerchantShopMakeWnd::PrintSaleList() {
    ChatLine("======================  SALE LIST  ======================", kRuleColour, false);
    for (std::size_t i = 0; i < m_itemList.size() && i < static_cast<std::size_t>(m_rowCount); ++i) {
        const std::int64_t price = ParseAmount(m_priceEdits[i]->GetText());
        // A price of exactly 1,000,000,000 is still formatted normally; anything above it is shown
        // as the cap.
        const std::string shown = price < kPriceCap + 1 ? Grouped(price) : std::string("1,000,000,000");
        ChatLine(FormatMsgText("    %s  :  %s  Zell", {DisplayName(m_itemList[i]), shown}), kLineColour, false);
        ChatLine(CommissionLine(price), kLineColour, false);
    }
    ZellFooter();
}

void UIMerchantShopMakeWnd::PrintBuyList() {
    ChatLine("======================  BUY LIST  ======================", kRuleColour, false);
    for (std::size_t i = 0; i < m_itemList.size() && i < static_cast<std::size_t>(m_rowCount); ++i) {
        std::string name;
        m_itemList[i].GetBaseName(name);
        const std::int64_t price = ParseAmount(m_priceEdits[i]->GetText());
        const std::int64_t count = ParseAmount(m_countEdits[i]->GetText());
        const std::string shownPrice = price < kBuyingPriceCap + 1 ? Grouped(price) : std::string("99,990,000");
        const std::string shownCount = count < kBuyingCountCap + 1 ? Grouped(count) : std::string("9,999");
        ChatLine(FormatMsgText(MsgStr(kBuyLineMsg), {name, shownPrice, shownCount}), kLineColour, false);
        ChatLine(CommissionLine(price), kLineColour, false);
    }
    ZellFooter();
}
