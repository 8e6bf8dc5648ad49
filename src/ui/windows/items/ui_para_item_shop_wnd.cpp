/*
 * Moves pieces between a shop's offers and the player's purchase list by drag and drop. A drop on
 * either window sends that window UIM_DROPITEM at once or first opens the count prompt; the
 * handler then reads the drag held by the running game mode, changes the offer stock and purchase
 * list in g_gameState, and refreshes both windows. Both windows share that state, so a move has to
 * change the two sides together. The drag is cancelled last, once its data has been used. Buy and
 * Cancel send their requests before the shared lists are cleared.
 */
#include "ui/windows/items/ui_para_item_shop_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "state/market_offers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/shop_wnd_support.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"

using namespace shopwnd;

namespace {

constexpr int kSellTitleMsg = 185;
constexpr int kBuyTitleMsg = 186;
constexpr int kNoZellMsg = 55;
constexpr int kNotStackableMsg = 119;
constexpr int kCapMsg = 1704;
constexpr int kStockShortMsg = 2531;
constexpr int kTooHeavyMsg = 2536;
// A stock equal to this has no upper bound, so it must be tested before the stock is compared with
// a count.
constexpr int kUnlimited = -1;
constexpr int kPromptForPurchase = 21;
constexpr int kPromptFromPurchase = 22;
constexpr int kGripInset = 15;
// Height taken off the window before the rest is divided into rows; the scroll bar gets the same
// remainder.
constexpr int kListRoom = 38;

// Null when the current mode is not a CGameMode, in which case TakeBack and TakeOffer do nothing.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// Types that do not stack in the list: 4, 5, 8, 9 and 11 to 15, with 10 left out. Callers pass the
// drag's index field, which holds the type for drags from the offer list.
bool IsSingleType(int type) { return type == 4 || type == 5 || type == 8 || type == 9 || (type >= 11 && type <= 15); }

// The window has to be shown first, because the purpose is sent to the instance the manager then
// returns.
void ShowPrompt(UIWindow* sender, int purpose) {
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(sender, UIItemDropCntWnd::UIM_SETPURPOSE, purpose, 0, 0, 0);
    }
}

void RefreshWindow(int id) {
    if (UIWindow* window = g_windowMgr.GetWindow(id)) {
        window->SendMsg(nullptr, UIItemBaseWnd::UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

bool TradeOpen() { return g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr; }

} // namespace

// ---- the offer list (254) ----

UIParaItemShopWnd::UIParaItemShopWnd() = default;

UIParaItemShopWnd::~UIParaItemShopWnd() = default;

void UIParaItemShopWnd::RefreshOffers() {
    // Rebuilt from scratch, so an offer that was restocked comes back in its old place. Only a
    // count of exactly 0 hides an offer; a negative one stays listed.
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetShopOfferCount(); ++i) {
        SItemRecord item = g_gameState.GetShopOfferItemAt(i);
        if (item.index != 0 && item.count != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    Invalidate();
    UpdateScrollBar();
}

void UIParaItemShopWnd::SetMode(std::intptr_t a) {
    // Only 1 selects sell mode; any other value means buying, where the whole-stack box is both
    // hidden and disabled.
    m_sellMode = a == 1 ? 1 : 0;
    m_iconWithCount = m_sellMode;
    m_title->SetTextAutoWidth(MsgStr(m_sellMode != 0 ? kSellTitleMsg : kBuyTitleMsg));
    m_wholeStackBox->SetHidden(m_sellMode == 0);
    m_wholeStackBox->m_disabled = m_sellMode == 0 ? 1 : 0;
    Invalidate();
}

int UIParaItemShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
    case UIM_RESIZE_DRAG:
    // These three use the shop window's handling. Messages in the default branch go straight to
    // UIItemBaseWnd and skip UIItemShopWnd.
    case UIM_BINDRECTINFO: return UIItemShopWnd::SendMsg(sender, message, a, b, c, d);
    case UIM_REFRESHITEMS: RefreshOffers(); return 0;
    case UIM_SETSHOPMODE: SetMode(a); return 0;
    case UIM_DROPITEM:
        if (a == 0) {
            TakeBack();
        }
        return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIParaItemShopWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (drag == nullptr || TradeOpen()) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    if (drag->source != kFromPurchaseList) {
        SendGameModeRequest(MM_CANCEL_DRAG);
        return;
    }
    // One piece needs no question about the amount; any other count opens the prompt.
    if (drag->count == 1) {
        SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
    } else {
        ShowPrompt(this, kPromptFromPurchase);
    }
}

void UIParaItemShopWnd::TakeBack() {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    // A copy, so the record stays usable after the drag is cancelled below. Restocking comes
    // before RefreshOffers, otherwise a sold-out offer would still be filtered out as 0.
    const SItemRecord record = RecordFromDrag(mode->m_drag);
    g_gameState.RemovePurchaseItem(record);
    RestockShopOfferById(g_gameState, record);
    RefreshWindow(WID_PARAITEMPURCHASEWND);
    RefreshOffers();
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// ---- the purchase list (255) ----

UIParaItemPurchaseWnd::UIParaItemPurchaseWnd() = default;

UIParaItemPurchaseWnd::~UIParaItemPurchaseWnd() = default;

int UIParaItemPurchaseWnd::OfferWindow() const { return WID_PARAITEMSHOPWND; }

int UIParaItemPurchaseWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                   std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(a); return 0;
    case UIM_RESIZE_DRAG:
        if (a == kGripMode) {
            Resize3(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_SETSHOPMODE: m_totalLabel->SetTextAutoWidth("Total : 0 Zell"); return 0;
    case UIM_DROPITEM: TakeOffer(a); return 0;
    case UIM_REFRESHITEMS:
    case UIM_BINDRECTINFO:
    case UIM_RESTORESTATE: return UIItemPurchaseWnd::SendMsg(sender, message, a, b, c, d);
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

void UIParaItemPurchaseWnd::Resize3(int requestedWidth, int requestedHeight) {
    const int width = SnapShopWidth(requestedWidth);
    const int height = SnapShopHeight(requestedHeight);
    // Row count, grip and scroll bar depend only on the snapped size, so they are left alone when
    // it has not changed. The division drops a partial row.
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_rowCount = (height - kListRoom) / kCell;
        m_columnCount = 1;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kListRoom);
        UpdateScrollBar();
    }
    // Placed on every call, even without a size change. With a width of 300 the two buttons stand
    // at x 194 and 239.
    m_totalLabel->Move(12, m_h - 20);
    m_extraControls[0]->Move(m_w - 106, m_h - 24);
    m_extraControls[1]->Move(m_w - 61, m_h - 24);
    g_windowMgr.UpdateSnapRect(this);
}

void UIParaItemPurchaseWnd::OnCommand(std::intptr_t id) {
    RecordReplayCommand(static_cast<int>(id), 0, 0, 0);
    switch (id) {
    case CMD_OK:
    case CMD_ENTER:
        // The request carries no list of its own, so it goes out before the lists are emptied.
        SendGameModeRequest(MM_SPECIAL_BUY);
        g_gameState.ClearShopLists();
        return;
    case CMD_CANCEL:
        SendGameModeRequest(gamemsg::MM_SPECIAL_RESULT_CLOSED);
        SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
        g_gameState.ClearShopLists();
        return;
    default: return;
    }
}

void UIParaItemPurchaseWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (drag == nullptr || TradeOpen()) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    if (drag->source != kFromShopList) {
        SendGameModeRequest(MM_CANCEL_DRAG);
        return;
    }
    // A type that does not stack can only be taken singly, so it skips the count prompt.
    if (IsSingleType(drag->index)) {
        SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
    } else {
        ShowPrompt(this, kPromptForPurchase);
    }
}

void UIParaItemPurchaseWnd::TakeOffer(std::intptr_t) {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    const SDragInfo& held = mode->m_drag;
    // A second piece of a non-stacking type is refused when the purchase list already has one
    // under the same name.
    if (IsSingleType(held.index) && g_gameState.GetPurchaseItemCount(held.name) != 0) {
        SendGameModeRequest(MM_CANCEL_DRAG);
        ChatLine(MsgStr(kNotStackableMsg));
        return;
    }
    SItemRecord record = RecordFromDrag(held);
    // Judged on the requested count, before the caps below.
    const bool affordable =
        static_cast<std::int64_t>(g_gameState.m_zell) >=
        g_gameState.GetPurchaseTotal() + static_cast<std::int64_t>(held.count) * static_cast<std::uint32_t>(held.itemB);
    // Pieces already listed count towards the cap; 0 when the item has no row yet.
    std::int32_t found = 0;
    for (const SItemRecord& row : m_itemList) {
        if (row.itemIdText == record.itemIdText) {
            found = row.count;
            break;
        }
    }
    // With 5 places left and 10 asked for, 5 are kept. A full row leaves 0, which the count test
    // below turns into no purchase. The sum is 64-bit so that it cannot overflow.
    if (static_cast<std::int64_t>(found) + record.count > kMaxStack) {
        record.count = kMaxStack - found;
        ChatLine(FormatMsgText(MsgStr(kCapMsg), {kMaxStack}));
    }
    // The stock bounds the count about to be taken (a single piece is asked for as 0, and a
    // capped count must not grow back to the stock).
    const std::int32_t stock = GetShopOfferStockById(g_gameState, record);
    // Without the first test, an unlimited stock of -1 would be below every positive count and
    // replace it.
    if (stock != kUnlimited && stock < record.count) {
        record.count = stock;
        ChatLine(MsgStr(kStockShortMsg));
    }
    if (record.count > 0) {
        // New pieces, the list and the carried weight together: 10 pieces of 30, a list of 200 and
        // 500 carried make 1000, which still passes a maximum of 1000.
        const std::int64_t weight =
            static_cast<std::int64_t>(GetShopOfferWeightById(g_gameState, record)) * record.count +
            GetPurchaseListWeight(g_gameState) + g_gameState.m_weight;
        // Only one reason is reported, and missing zell comes before weight.
        if (!affordable) {
            ChatLine(MsgStr(kNoZellMsg));
        } else if (weight > g_gameState.m_maxWeight) {
            ChatLine(MsgStr(kTooHeavyMsg));
        } else {
            // Stock and list change as a pair before either window is redrawn, so the offer window
            // drops an offer that has just reached 0.
            TakeShopOfferStockById(g_gameState, record);
            g_gameState.AddPurchaseItem(record);
            Refresh();
            RefreshWindow(WID_PARAITEMSHOPWND);
        }
    }
    // Reached after refusals too, so a rejected item does not stay held.
    SendGameModeRequest(MM_CANCEL_DRAG);
}
