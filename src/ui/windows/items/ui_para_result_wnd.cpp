/*
 * Collects shop results in m_itemList and shows them as a one-column list with a summed price.
 * Items are appended through AddResultItem, and a UIM_REFRESHITEMS message then recomputes the
 * total and the scroll bar. UIM_SETSHOPMODE and resize drags share one path, which snaps the size,
 * lays the controls out again and centres the window. OK notifies the game mode and clears the
 * shop lists held in g_gameState, which the destructor also does.
 */
#include "ui/windows/items/ui_para_result_wnd.h"

#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/shop_wnd_support.h"

using namespace shopwnd;

namespace {

constexpr int kTitleMsg = 2530;
constexpr int kGripInset = 15;
constexpr int kTextSize = 12;
constexpr int kHighlightWidth = 191;
constexpr int kHighlightHeight = 28;
constexpr int kBorderStep = 8;

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

} // namespace

UIParaResultWnd::UIParaResultWnd() {
    m_iconWithCount = 0;
    // Nonzero makes OnDraw ask for button bar 2 instead of 0.
    m_buttonBarStyle = 1;
}

// Clears the shared shop lists here too, so they do not outlive the window when it goes away
// without OK.
UIParaResultWnd::~UIParaResultWnd() { g_gameState.ClearShopLists(); }

void UIParaResultWnd::OnCreate(int width, int height) {
    m_totalLabel = new UIStaticText();
    m_totalLabel->Create(160, 15);
    m_totalLabel->Move(12, height - 21);
    AddChild(m_totalLabel);

    m_title = new UIStaticText();
    m_title->Create(70, 15);
    m_title->Move(16, 2);
    m_title->m_shadow = 1;
    m_title->SetText(MsgStr(kTitleMsg), 0);
    AddChild(m_title);

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical,
                       height - m_balanceHeight - m_footerHeight - kTitleHeight);
    AddChild(m_scrollBar);

    m_okButton = AddStateButton(*this, UIFile("btn_ok"), width - 61, height - 24, CMD_OK);
    // Same sum as ListHeight(), but taken from the height argument rather than m_h. Keep the two
    // in step.
    m_rowCount = (height - m_balanceHeight - m_footerHeight - kTitleHeight) / kCell;
    m_columnCount = 1;
    // Must stay last: Refresh writes to m_totalLabel and updates the scroll bar, so both have to
    // exist by now.
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Builds a full item record from the short offer entry and appends it. Nothing is redrawn or
// summed here, so the total stays stale until UIM_REFRESHITEMS arrives.
void UIParaResultWnd::AddResultItem(const ShopOfferEntry& entry, int count) {
    SItemRecord record;
    record.Clear();
    record.SetFromBrief(entry);
    // Set after SetFromBrief, so the caller's count has the last word over anything the entry
    // supplied.
    record.count = count;
    record.refine = 0;
    record.damaged = 0;
    record.SetItemId(record.GetItemId());
    m_itemList.push_back(std::move(record));
}

void UIParaResultWnd::Refresh() {
    std::int64_t total = 0;
    for (const SItemRecord& item : m_itemList) {
        // The multiplication is done in 64 bits: 3 items at 1,500,000,000 give 4,500,000,000,
        // which no 32-bit type holds. The price goes through an unsigned type so that one above
        // 2,147,483,647 does not count as negative.
        total += static_cast<std::int64_t>(item.count) * static_cast<std::uint32_t>(item.salePrice);
    }
    m_totalLabel->SetTextAutoWidth(FormatMsgText("Total : %s Zell", {Grouped(total)}).c_str());
    Invalidate();
    UpdateScrollBar();
}

// Snaps the requested size, then rebuilds whatever depends on it. Used both by the resize grip and
// by UIM_SETSHOPMODE, so a drag also re-centres the window.
void UIParaResultWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = SnapShopWidth(requestedWidth);
    const int height = SnapShopHeight(requestedHeight);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_columnCount = 1;
        // ListHeight() reads m_h, so this has to follow Resize; before it, the row count would
        // belong to the old height.
        m_rowCount = ListHeight() / kCell;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), ListHeight());
        UpdateScrollBar();
    }
    m_totalLabel->Move(12, m_h - 20);
    m_okButton->Move(m_w - 61, m_h - 24);
    // Done even when the size did not change. On a 1024-pixel-wide screen a 280-pixel window lands
    // at x = 512 - 140 = 372.
    Move(ModeScreenWidth() / 2 - m_w / 2, ModeScreenHeight() / 2 - m_h / 2);
    g_windowMgr.UpdateSnapRect(this);
}

int UIParaResultWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        // Every command is recorded, including those that are ignored below.
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), 0, 0);
        if (a == CMD_OK) {
            SendGameModeRequest(gamemsg::MM_SPECIAL_RESULT_CLOSED);
            SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
            g_gameState.ClearShopLists();
        }
        return 0;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    // The rectangle passed in a is not used: position and size come from ApplyResize, and just the
    // total text is reset.
    case UIM_BINDRECTINFO: m_totalLabel->SetTextAutoWidth("Total : 0 Zell"); return 0;
    case UIM_SETSHOPMODE:
        m_iconWithCount = 0;
        m_title->SetText(MsgStr(kTitleMsg), 0);
        // Here a is the wanted height. It goes in as a resize drag at the current width, so it
        // gets the same snapping as a drag by hand.
        SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, m_w, a, 0);
        return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// A drop here neither adds nor ends anything.
void UIParaResultWnd::OnDrop(int, int, const SDragInfo*) {}

// ---- mouse ----

void UIParaResultWnd::ShowItemInfo(const SItemRecord& item, int flag) {
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The record is passed by address and the callers hand over locals, so the pointer is
        // valid only while this SendMsg call runs.
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), flag, 0, 0);
    }
}

void UIParaResultWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    const int hit = HitTestItem(x, y);
    if (hit != m_selected) {
        m_selected = hit;
        Invalidate();
    }
    // During replay playback a press may still move the selection, but starts no drag and opens no
    // info window.
    if (IsReplayPlayingBack()) {
        return;
    }
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index != 0) {
        // An index found in the inventory drags the full result count; otherwise the drag carries
        // 1.
        const int count = g_gameState.GetInventoryItem(item.index).index != 0 ? item.count : 1;
        if (CGameMode* mode = RunningGameMode()) {
            mode->BeginItemDrag(kFromShopList, item, count, -1);
        }
        return;
    }
    // Reached when the point itself yields no item, so the row selected above is used. An index of
    // 0 means there is no item in that row.
    const SItemRecord row = GetItemAt(m_selected);
    if (row.index != 0) {
        ShowItemInfo(row, 1);
    }
}

void UIParaResultWnd::OnLBtnDblClk(int, int) {}

void UIParaResultWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index != 0) {
        ShowItemInfo(item, 0);
    }
}

void UIParaResultWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    const std::string text = BalloonText(item, false, false, "Zell");
    // Rounds the pointer down to its cell's corner, so the balloon stays put while the mouse moves
    // inside one cell. GetGlobalCoor then turns both values into screen coordinates in place.
    int screenX = kGridLeft + kCell * ((x - kGridLeft) / kCell);
    int screenY = 1 + kCell * ((y - kGridTop) / kCell);
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text.c_str(), screenX, screenY, CGameState::GetItemNameColor(item), 0);
}

// ---- drawing ----

void UIParaResultWnd::DrawRows() {
    ForEachCell([&](int index, int, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int x = kGridLeft;
        const int y = kGridTop + kCell * row;
        if (index == m_selected) {
            // Starts one cell to the right, leaving the icon column unmarked, and is painted
            // before the icon, name and price so that they stay visible on top.
            FillRect(x + kCell, y + 2, kHighlightWidth, kHighlightHeight, SkinChipColor(6, 2));
        }
        DrawItemIconWithCount(x + 4, y + 4, item, false, false);
        DrawItemName(x + 36, y + 12, item, 0, 0, kTextSize, false);
        const std::string price = PriceText(item, "Z");
        TextOutRight(m_w - 18, y + 12, price.c_str(), 0, 0, kTextSize, 0);
        return true;
    });
}

void UIParaResultWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    if (m_h == kTitleHeight) {
        return;
    }
    const int list = ListHeight();
    const CBitmapRes* left = LoadUIBitmap(UIFile("basic_interface\\itemwin_left.bmp"));
    const CBitmapRes* right = LoadUIBitmap(UIFile("basic_interface\\itemwin_right.bmp"));
    // Rounds up so the border reaches the bottom of the list: a list 100 pixels high needs (100 +
    // 7) / 8 = 13 strips.
    for (int k = 0; k < (list + kBorderStep - 1) / kBorderStep; ++k) {
        DrawBitmap(0, kGridTop + kBorderStep * k, left, false);
        if (right != nullptr) {
            DrawBitmap(m_w - right->GetWidth(), kGridTop + kBorderStep * k, right, false);
        }
    }
    const DWORD chip = SkinChipColor(2, 2);
    FillRect(20, kGridTop, (m_w - 60) % kCell, list, chip);
    // Fills the part of the list below the last whole row, which no slot background covers. It is
    // empty when the list height is a multiple of kCell.
    FillRect(20, (list / kCell) * kCell + kGridTop, m_w - 24, list % kCell, chip);
    DrawButtonBar(m_buttonBarStyle != 0 ? 2 : 0, 0, 1);
    for (int i = 0; i < m_rowCount; ++i) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * i);
    }
    FillRect(72, kGridTop, ((m_w - 40) / kCell) * kCell - kCell, m_rowCount * kCell, chip);
    DrawRows();
}
