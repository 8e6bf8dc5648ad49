/*
 * Shows the mirror, a working list in g_gameState, as a grid from which items are dragged into a
 * shop being set up or a list of goods to sell. Kind 0 fills it from the cart, while kinds 1 and 2
 * have it built for a buying store. OnCreate fills the mirror and then refreshes; later, items
 * come back through OnDrop and TakeBack, which move them from the list they were on to the mirror.
 * The kind also picks the title and the source that a left-button drag carries.
 */
#include "ui/windows/items/ui_merchant_mirror_item_wnd.h"

#include <algorithm>
#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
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
#include "ui/windows/items/merchant_wnd_support.h"
#include "ui/windows/items/shop_wnd_support.h"

using namespace merchantwnd;

namespace {

// Indexed by m_kind, which the constructor clamps to 0 to 2; a new kind needs an entry here and a
// wider clamp.
constexpr int kTitleMsgs[] = {232, 1733, 1738};
constexpr int kOptionsBalloonMsg = 2756;
constexpr int kPieceMsg = 588;
constexpr int kGripInset = 15;
constexpr int kListRoom = 38;
constexpr int kPromptForSellListSource = 18;
constexpr int kPromptForSource = 10;
constexpr WORD kSnapshotBegin = 21400;

} // namespace

UIMerchantMirrorItemWnd::UIMerchantMirrorItemWnd(int kind) : m_kind(std::clamp(kind, 0, 2)) { m_buttonBarStyle = 1; }

UIMerchantMirrorItemWnd::~UIMerchantMirrorItemWnd() = default;

int UIMerchantMirrorItemWnd::DragKind() const {
    return m_kind == 0 ? kFromVendingSource : m_kind == 1 ? kFromBuyingSource : kFromSellListSource;
}

void UIMerchantMirrorItemWnd::OnCreate(int width, int height) {
    auto* title = new UIStaticText();
    title->Create(150, 15);
    title->Move(16, 2);
    title->m_shadow = 1;
    title->SetText(MsgStr(kTitleMsgs[m_kind]), 0);
    AddChild(title);

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, height - kListRoom);
    AddChild(m_scrollBar);

    m_columnCount = (width - kGridLeft) / kCell;
    m_rowCount = (height - kListRoom) / kCell;
    // The mirror must be filled before the refresh reads it. In replay playback kind 0 keeps the
    // mirror as it stands instead of copying the cart; kinds 1 and 2 are built in either case.
    if (m_kind == 1) {
        g_gameState.BuildBuyingStoreSellList();
    } else if (m_kind == 2) {
        g_gameState.BuildBuyingStoreOffer();
    } else if (!IsReplayPlayingBack()) {
        g_gameState.CopyCartToMirror();
    }
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

void UIMerchantMirrorItemWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetCartMirrorCount(); ++i) {
        SItemRecord item = g_gameState.GetCartMirrorItemAt(i);
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    Invalidate();
    UpdateScrollBar();
}

// Holds width within 232 to 320 and steps it by whole cells from 280. The division truncates
// toward zero, so 279 gives 280 + kCell * (-1 / kCell) = 280. A height of 300 is first cut to 240
// and then to 120 + kCell * (120 / kCell).
void UIMerchantMirrorItemWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = 280 + kCell * ((std::min(std::max(requestedWidth, 232), 320) - 280) / kCell);
    const int height = 120 + kCell * ((std::max(std::min(requestedHeight, 240), 120) - 120) / kCell);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_columnCount = (width - kGridLeft) / kCell;
        m_rowCount = (height - kListRoom) / kCell;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kListRoom);
        UpdateScrollBar();
    }
    g_windowMgr.UpdateSnapRect(this);
}

void UIMerchantMirrorItemWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    // No width or height counts as unset, so the rect is reset from the window's present place and
    // size.
    if (rect->w <= 0 || rect->h <= 0) {
        shopwnd::ResetRect(*rect, m_x, m_y, m_w, m_h);
    }
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

void UIMerchantMirrorItemWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

int UIMerchantMirrorItemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                     std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: return 0;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: TakeBack(); return 0;
    case UIM_RESTORESTATE: RestoreSnapshot(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// Only two marker chunks are written, since the items live in g_gameState and not in the window.
std::vector<BYTE> UIMerchantMirrorItemWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin + 1, nullptr, 0));
    return out;
}

void UIMerchantMirrorItemWnd::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    if (bytes == nullptr) {
        return;
    }
    CWndStateReader reader(bytes, size, kSnapshotBegin);
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    // The chunks hold nothing to take over; the loop only advances the reader so that ReachedEnd
    // can decide whether to refresh.
    while (reader.Next(header, data)) {
    }
    if (reader.ReachedEnd()) {
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    }
}

// ---- drops ----

void UIMerchantMirrorItemWnd::OnDrop(int, int, const SDragInfo* drag) {
    if (drag == nullptr || HasWindow(WID_EXCHANGEWND)) {
        CancelDrag();
        return;
    }
    // The source decides: items from the vending setup and the sell list can come back in part, so
    // a count other than 1 asks for the amount, while a buying setup entry goes back without
    // asking.
    switch (drag->source) {
    case kFromVendingSetup:
    case kFromBuyingSellList:
        if (drag->count != 1) {
            AskAmount(this, m_kind == 2 ? kPromptForSellListSource : kPromptForSource);
        } else {
            SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        }
        return;
    case kFromBuyingSetup: SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0); return;
    default: CancelDrag(); return;
    }
}

// Undoes an earlier move: the item and count come from the mode's drag, are added to the mirror
// and taken off the list they were on. The drag is cancelled last, whatever the source.
void UIMerchantMirrorItemWnd::TakeBack() {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr) {
        return;
    }
    const SItemRecord item = RecordFromDrag(*mode);
    switch (mode->m_drag.source) {
    case kFromVendingSetup:
        // An item that is not in the player's vending list is not added, or the mirror would gain
        // pieces that no list gave up.
        if (g_gameState.GetMyVendingItemCount(item.index) != 0) {
            g_gameState.AddCartMirrorItem(item, 0);
            g_gameState.RemoveMyVendingItem(item, false);
        }
        break;
    case kFromBuyingSetup:
        // The entry is removed only when the mirror took it; otherwise it stays in the setup.
        if (g_gameState.AddCartMirrorItem(item, m_kind)) {
            g_gameState.RemoveMyVendingItem(item, true);
        }
        break;
    case kFromBuyingSellList:
        g_gameState.AddCartMirrorItem(item, m_kind);
        g_gameState.RemoveVendingPurchaseCount(item);
        // The sell list window keeps its own view of the purchase counts, so it is told to refresh
        // if it is open.
        if (UIWindow* sellList = g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND2)) {
            sellList->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
        break;
    default: break;
    }
    CancelDrag();
}

// ---- the mouse ----

void UIMerchantMirrorItemWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    if (IsReplayPlayingBack()) {
        return;
    }
    const SItemRecord item = GetItemAtPoint(x, y);
    CGameMode* mode = RunningGameMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    // The grid holds copies, so the record is read again from the mirror by its index, and the
    // drag takes the whole count.
    const SItemRecord full = g_gameState.GetCartMirrorItem(item.index);
    mode->BeginItemDrag(DragKind(), full, full.count, -1);
}

void UIMerchantMirrorItemWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        return;
    }
    const std::string name = item.GetDisplayName();
    const std::string text = item.identified != 0 && item.optionCount > 0
                                 ? FormatMsgText(MsgStr(kOptionsBalloonMsg), {name, item.optionCount, item.count})
                                 : FormatMsgText("%s %d %s", {name, item.count, std::string(MsgStr(kPieceMsg))});
    ShowCellBalloon(*this, text, item, x, y);
}

void UIMerchantMirrorItemWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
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
    const SItemRecord full = g_gameState.GetCartMirrorItem(item.index);
    // The open window decides the drag source here, not m_kind, and the vending setup is tried
    // first. The drag begins before UIM_DROPITEM because the message itself carries no item. With
    // neither window open nothing moves.
    if (UIWindow* vending = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND)) {
        mode->BeginItemDrag(kFromVendingSource, full, full.count, -1);
        vending->SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
    } else if (UIWindow* buying = g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND2)) {
        mode->BeginItemDrag(kFromBuyingSource, full, full.count, -1);
        buying->SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
    }
}
