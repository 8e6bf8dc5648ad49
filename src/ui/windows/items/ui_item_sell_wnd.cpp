/*
 * Lets the player gather items to sell to an NPC shop, or to hand in for an exchange, and sends
 * the deal. The list itself lives in g_gameState: a drop changes it there, and Refresh then
 * rebuilds this window's rows and total as a copy. SendMsg is the way in for commands, resizes,
 * rect binding, drops and snapshots. The exchange window derives from the sell window, and
 * IsExchangeList switches captions, prices, prompt purpose and partner window. OnCreate has to run
 * before a refresh or a resize, because both use the controls it makes.
 */
#include "ui/windows/items/ui_item_sell_wnd.h"

#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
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

constexpr int kTitleMsg = 168;
constexpr int kExchangeTitleMsg = 1569;
constexpr int kExchangeAskMsg = 1584;
constexpr int kGripInset = 15;
// Height set aside before rows are counted. OnCreate, ApplyResize and OnDraw all subtract it, so
// rows, scroll bar and slot backgrounds agree only while they share this value.
constexpr int kListRoom = 38;
constexpr int kTextSize = 12;
constexpr int kHighlightWidth = 191;
constexpr int kHighlightHeight = 28;
// Purposes handed to the amount prompt, which tell it whether the drop is for a sale or for an
// exchange.
constexpr int kPromptForSell = 2;
constexpr int kPromptForExchange = 16;
constexpr int kInfoWindow = WID_ITEMCOLLECTIONWND;

// Gives null when there is no game mode or it is of another type, so callers test the result
// before they read the drag.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The record travels as a raw address inside an integer argument. Callers pass locals, so the
// address holds only until SendMsg returns.
void ShowItemInfo(UIWindow* sender, const SItemRecord& item, int flag) {
    if (UIWindow* info = g_windowMgr.MakeWindow(kInfoWindow)) {
        info->SendMsg(sender, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), flag, 0, 0);
    }
}

// Walks a chunk list to its end chunk; false when it does not start or end as it should.
bool WalkToEnd(CWndStateReader& reader) {
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    // The body is empty because Next itself moves the reader on. ReachedEnd is asked once Next has
    // run out of chunks.
    while (reader.Next(header, data)) {
    }
    return reader.ReachedEnd();
}

} // namespace

UIItemSellWnd::UIItemSellWnd() { m_buttonBarStyle = 1; }

UIItemSellWnd::~UIItemSellWnd() = default;

UIItemSellWnd2::UIItemSellWnd2() = default;

UIItemSellWnd2::~UIItemSellWnd2() = default;

// Mirrors PartnerSellWindow of the shop list: plain shop with plain sell list, exchange with
// exchange. Drops and refreshes then stay within one deal.
int UIItemSellWnd::PartnerShopWindow() const { return IsExchangeList() ? WID_ITEMSHOPWND2 : WID_ITEMSHOPWND; }

// ---- creation and layout ----

void UIItemSellWnd::OnCreate(int width, int height) {
    m_totalLabel = new UIStaticText();
    m_totalLabel->Create(160, 15);
    m_totalLabel->Move(12, height - 21);
    AddChild(m_totalLabel);
    // Placeholder text until the refresh at the end of OnCreate writes the real sum. The exchange
    // shows no money, so its label stays blank and Refresh leaves it alone.
    m_totalLabel->SetTextAutoWidth(IsExchangeList() ? "" : FormatMsgText("Total : %d Zell", {0}).c_str());

    auto* title = new UIStaticText();
    title->Create(90, 15);
    title->Move(16, 2);
    title->m_shadow = 1;
    title->SetText(MsgStr(IsExchangeList() ? kExchangeTitleMsg : kTitleMsg), 0);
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

    // The order of the two slots matters: ApplyResize moves the buttons by index, 0 for the
    // confirming button and 1 for Cancel.
    m_extraControls[0] =
        AddStateButton(*this, UIFile(IsExchangeList() ? "btn_exchange" : "btn_sell"), width - 106, height - 24, CMD_OK);
    m_extraControls[1] = AddStateButton(*this, UIFile("btn_cancel"), width - 61, height - 24, CMD_CANCEL);
    // Integer division keeps whole rows only. A window 152 high leaves 152 - 38 = 114 for the
    // list, and a remainder smaller than kCell shows no row.
    m_rowCount = (height - kListRoom) / kCell;
    m_columnCount = 1;
    // Comes last because Refresh writes to the total label. The zero argument means no deal kind
    // is given, so an exchange window keeps the one it has.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Throws the rows away and reads them again from the game state, so it can be called after any
// change without tracking what changed.
void UIItemSellWnd::Refresh() {
    m_itemList.clear();
    std::int64_t sum = 0;
    for (int i = 0; i < g_gameState.GetSellCount(); ++i) {
        SItemRecord item = g_gameState.GetSellItemAt(i);
        // Index 0 marks an empty record; it adds neither a row nor money.
        if (item.index != 0) {
            // Widened to 64 bits before multiplying: 3 pieces at 1,500,000,000 make 4,500,000,000,
            // which does not fit in 32 bits. The sum is taken before the next line moves the item
            // away.
            sum += static_cast<std::int64_t>(item.count) * static_cast<std::uint32_t>(item.salePrice);
            m_itemList.push_back(std::move(item));
        }
    }
    if (!IsExchangeList()) {
        m_totalLabel->SetTextAutoWidth(FormatMsgText("Total : %s Zell", {Grouped(sum)}).c_str());
    }
    Invalidate();
    UpdateScrollBar();
}

// Snaps the requested size first, then lays out the list only if the snapped size differs. The
// label, the buttons and the snap rectangle are updated even when it does not.
void UIItemSellWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = SnapShopWidth(requestedWidth);
    const int height = SnapShopHeight(requestedHeight);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_rowCount = (height - kListRoom) / kCell;
        m_columnCount = 1;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kListRoom);
        UpdateScrollBar();
    }
    if (!IsExchangeList()) {
        m_totalLabel->Move(12, m_h - 20);
    }
    m_extraControls[0]->Move(m_w - 106, m_h - 24);
    m_extraControls[1]->Move(m_w - 61, m_h - 24);
    g_windowMgr.UpdateSnapRect(this);
}

// Keeps the pointer, not a copy, because StoreInfo later passes it on for saving; the rect must
// stay alive while it is bound. Null just unbinds and leaves size and place as they are.
void UIItemSellWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsUsableRect(*rect)) {
        // An unusable rect is overwritten with the defaults: position 280, 280 and size 280 by
        // 152.
        ResetRect(*rect, 280, 280, 280, 152);
    }
    // Sent as a grip drag so that the stored size gets the same snapping and layout as one made
    // with the mouse.
    SendMsg(this, UIM_RESIZE_DRAG, kGripMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

void UIItemSellWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// ---- commands ----

void UIItemSellWnd::OnCommand(std::intptr_t id) {
    // Recorded ahead of the id checks, so the recording also holds commands this window ignores.
    RecordReplayCommand(static_cast<int>(id), 0, 0, 0);
    // OK on a list that fails the check sends no sale, yet the windows still close below, just as
    // on Cancel.
    if (id == CMD_OK && g_gameState.IsSellListValid()) {
        SendGameModeRequest(MM_SELL_ITEMS);
    }
    if (id != CMD_OK && id != CMD_CANCEL) {
        return;
    }
    // Nothing from here on reads a member, since the second call deletes this very window. The
    // shared lists are cleared last, after the requests have gone out.
    g_windowMgr.DeleteWindow(WID_ITEMSHOPWND);
    g_windowMgr.DeleteWindow(WID_ITEMSELLWND);
    SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
    g_gameState.ClearShopLists();
}

void UIItemSellWnd2::OnCommand(std::intptr_t id) {
    // OK on an empty hand-in list does nothing, and the window stays open.
    if (id == CMD_OK && g_gameState.GetSellCount() == 0) {
        return;
    }
    if (id == CMD_OK) {
        // Any answer but Yes counts as declining. The deal is then closed with
        // MM_SPECIAL_SELL_NONE, the same request Cancel sends.
        const int answer = g_windowMgr.ShowMessageBox(MsgStr(kExchangeAskMsg), 2, 1, 0, 0, nullptr, 0, 0, 0);
        SendGameModeRequest(answer == CMD_YES ? MM_SPECIAL_SELL : MM_SPECIAL_SELL_NONE, m_dealKind);
    } else if (id == CMD_CANCEL) {
        SendGameModeRequest(MM_SPECIAL_SELL_NONE, m_dealKind);
    }
    // The requests above have already read m_dealKind, which must happen before this window is
    // deleted.
    g_windowMgr.DeleteWindow(WID_ITEMSHOPWND2);
    g_windowMgr.DeleteWindow(WID_ITEMSELLWND2);
    g_gameState.ClearShopLists();
}

// Handled messages return 0 and the rest go to the base class. Pointers arrive packed in integers:
// the rect in a, and for a snapshot the bytes in a with their size in b.
int UIItemSellWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                           std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(a); return 0;
    case UIM_RESIZE_DRAG:
        // Obeys only the mode that OnCreate gave the grip; BindRect passes the same value to get
        // through.
        if (a == kGripMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: DropItem(); return 0;
    case UIM_RESTORESTATE: RestoreSnapshot(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

int UIItemSellWnd2::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    // Takes the deal kind from the refresh message before the base class handles it. Zero means
    // none was given: a refresh with 7 stores 7, and a later plain refresh with 0 leaves it at 7.
    if (message == UIM_REFRESHITEMS && a != 0) {
        m_dealKind = static_cast<int>(a);
    }
    return UIItemSellWnd::SendMsg(sender, message, a, b, c, d);
}

// ---- drops ----

void UIItemSellWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    // Only items from the shop list are taken here, and none while the window WID_EXCHANGEWND
    // exists. Other drops get the base class's handling.
    if (drag == nullptr || g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr || drag->source != kFromShopList) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    // A single piece, or any stack while the whole-stack flag is set, needs no amount. Five pieces
    // with the flag off go on to the prompt.
    if (drag->count == 1 || WholeStackFlag() != 0) {
        SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        return;
    }
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(this, UIItemDropCntWnd::UIM_SETPURPOSE, IsExchangeList() ? kPromptForExchange : kPromptForSell,
                        0, 0, 0);
    }
}

// Only what the sell list took leaves the offer list: a refused amount stays offered.
void UIItemSellWnd::DropItem() {
    // UIM_DROPITEM carries no item, so the piece and its count are read from the drag held by the
    // game mode.
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    SItemRecord record = RecordFromDrag(mode->m_drag);
    // An item that is no longer on offer moves nothing, but the drag is still ended below.
    if (g_gameState.IsInShopOfferList(record.index)) {
        // Only the pieces the list took leave the offer.
        const std::int32_t before = g_gameState.GetSellItemCount(record.index);
        g_gameState.AddSellItem(record);
        // Measures what was really accepted. With 2 listed and 5 dropped, a list that ends at 4
        // took 2, so 2 pieces leave the offer and 3 stay.
        record.count = g_gameState.GetSellItemCount(record.index) - before;
        if (record.count > 0) {
            g_gameState.RemoveShopOfferCount(record);
        }
        if (UIWindow* shop = g_windowMgr.GetWindow(PartnerShopWindow())) {
            shop->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
        Refresh();
    }
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// ---- snapshot ----

std::vector<BYTE> UIItemSellWnd::MakeSnapshot() {
    // Just a begin chunk (20750) and an end chunk (20751) without data. The rows are not saved,
    // since Refresh reads them from the game state.
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin + 1, nullptr, 0));
    return out;
}

void UIItemSellWnd::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kSnapshotBegin);
    // The whole chunk list is walked before anything is opened, so a broken snapshot changes
    // nothing.
    if (!reader.IsValid() || !WalkToEnd(reader)) {
        return;
    }
    if (UIWindow* shop = g_windowMgr.MakeWindow(WID_ITEMSHOPWND)) {
        // Sets sell mode, without the cash shop, before the refresh fills the shop's rows.
        shop->SendMsg(this, UIM_SETSHOPMODE, 1, 0, 0, 0);
        shop->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    Refresh();
}

std::vector<BYTE> UIItemSellWnd2::MakeSnapshot() {
    std::vector<BYTE> out;
    // Made unsigned so the shifts below work on plain bits. The low byte comes first: kind 300 is
    // stored as 44, 1, 0, 0.
    const auto kind = static_cast<std::uint32_t>(m_dealKind);
    const BYTE bytes[4] = {static_cast<BYTE>(kind), static_cast<BYTE>(kind >> 8), static_cast<BYTE>(kind >> 16),
                           static_cast<BYTE>(kind >> 24)};
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin2, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(kDealKindTag, bytes, sizeof(bytes)));
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin2 + 1, nullptr, 0));
    return out;
}

// A deal-kind chunk without its four bytes is skipped.
void UIItemSellWnd2::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    CWndStateReader reader(bytes, size, kSnapshotBegin2);
    if (!reader.IsValid()) {
        return;
    }
    if (UIWindow* shop = g_windowMgr.MakeWindow(WID_ITEMSHOPWND2)) {
        shop->SendMsg(this, UIM_SETSHOPMODE, 1, 0, 0, 0);
        shop->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        // A longer chunk is accepted too, and its first four bytes are used.
        if (header.tag == kDealKindTag && header.length >= 4) {
            std::int32_t kind = 0;
            CopyWndStateChunk(data, 4, kind);
            // Stored directly because SendMsg skips a zero kind; this way a saved 0 is restored as
            // well.
            m_dealKind = kind;
            SendMsg(this, UIM_REFRESHITEMS, m_dealKind, 0, 0, 0);
        }
    }
}

// ---- mouse ----

void UIItemSellWnd::OnLBtnDown(int x, int y) {
    // Presses on the title bar belong to the frame.
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int hit = HitTestItem(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
    // During playback the selection still follows the press, but no drag starts from here.
    if (IsReplayPlayingBack()) {
        return;
    }
    SItemRecord item = GetItemAtPoint(x, y);
    // When the point itself gives no item, the selected row stands in: its info window opens, and
    // the drag can still start.
    if (item.index == 0) {
        item = GetItemAt(m_selected);
        if (item.index == 0) {
            return;
        }
        ShowItemInfo(this, item, 1);
    }
    // Reads the entry again from the game state, so the drag carries the listed count, and no drag
    // starts if the item has left the list.
    const SItemRecord entry = g_gameState.GetSellItem(item.index);
    if (CGameMode* mode = RunningGameMode(); mode != nullptr && entry.index != 0) {
        mode->BeginItemDrag(kFromSellList, entry, entry.count, -1);
    }
}

// Returns the whole stack to the shop without a prompt, so it works only with the whole-stack flag
// set and the partner window open.
void UIItemSellWnd::OnLBtnDblClk(int x, int y) {
    UIWindow* partner = g_windowMgr.GetWindow(PartnerShopWindow());
    CGameMode* mode = RunningGameMode();
    if (WholeStackFlag() == 0 || partner == nullptr || mode == nullptr) {
        return;
    }
    // The press fills mode->m_drag, which the next two lines use. The replay event is recorded
    // before the drop, because handling the drop ends the drag.
    OnLBtnDown(x, y);
    RecordReplayItemEvent(x, y, mode->m_drag, PartnerShopWindow());
    partner->OnDrop(x, y, &mode->m_drag);
}

void UIItemSellWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index != 0) {
        ShowItemInfo(this, item, 0);
    }
}

void UIItemSellWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    const std::string text = BalloonText(item, true, !IsExchangeList(), "Zell");
    // Dividing and then multiplying by kCell drops the remainder, so the balloon stays put while
    // the mouse moves within one cell. GetGlobalCoor then turns both values into screen
    // coordinates in place.
    int screenX = kGridLeft + kCell * ((x - kGridLeft) / kCell);
    int screenY = 1 + kCell * ((y - kGridTop) / kCell);
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, CGameState::GetItemNameColor(item), 0);
}

// ---- drawing ----

void UIItemSellWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    // At title height the window is folded, so there is no body to draw.
    if (m_h == kTitleHeight) {
        return;
    }
    DrawGridFrame(true, m_buttonBarStyle != 0 ? 2 : 0);
    const int rows = (m_h - kListRoom) / kCell;
    for (int i = 0; i < rows; ++i) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * i);
    }
    FillRect(72, kGridTop, kCell * ((m_w - 40) / kCell) - kCell, kCell * rows, SkinChipColor(2, 2));
    ForEachCell([&](int index, int, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int y = kGridTop + kCell * row;
        // The highlight is painted before the icon and text so that it lies behind them.
        if (index == m_selected) {
            FillRect(kGridLeft + kCell, y + 2, kHighlightWidth, kHighlightHeight, SkinChipColor(6, 2));
        }
        DrawItemIconWithCount(kGridLeft + 4, y + 4, item, false, false);
        DrawItemName(kGridLeft + 36, y + 12, item, 0, 0, kTextSize, false);
        if (!IsExchangeList()) {
            const std::string price = PriceText(item, "Zell");
            TextOutRight(m_w - 18, y + 12, price.c_str(), 0, 0, kTextSize, 0);
        }
        return true;
    });
}
