/*
 * Shows the storage contents held in g_gameState in a small resizable list: either the items of
 * one category or those whose composed name holds a search text. The storage window steers both
 * kinds by message: a refresh rebuilds the list from g_gameState, and the sort, back and find
 * commands reuse UIItemStoreWnd's static list helpers. BindRect has to follow OnCreate, because it
 * resizes and fills controls made there. Drags start from the icon column, and drops from the
 * inventory or cart end in a deposit request, directly or after the amount prompt.
 */
#include "ui/windows/items/ui_item_store_sub_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_store_wnd.h"

namespace {

constexpr int kGripInset = 15;
// Height that the title and footer take from the list. A window 145 high leaves 107 pixels, which
// gives three rows of 32, the row count the constructor starts with.
constexpr int kListRoom = 38;
constexpr int kMinWidth = 140;
constexpr int kMinHeight = 145;
constexpr int kMaxWidth = 320;
constexpr int kMaxHeight = 336;
constexpr int kPromptForStorage = 7;
constexpr int kFromInventory = 1;
constexpr int kFromStorage = 6;
constexpr int kFromCart = 9;
constexpr int kTextSize = 12;
// "서브창고", the title until the factory names the window.
constexpr const char* kSubTitle = "\xBC\xAD\xBA\xEA\xC3\xA2\xB0\xED";
// Default places of the categories' windows.
constexpr POINT kDefaultPlaces[] = {{210, 50}, {60, 50}, {210, 205}, {60, 205}, {210, 360}, {60, 360}, {360, 360}};

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// A rectangle below the minimum size or partly off the screen is refused. An all-zero record fails
// on its width, so a window without a saved place gets its defaults.
bool IsUsable(const UIWindowRect& r) {
    return r.w >= kMinWidth && r.h >= kMinHeight && r.x >= 0 && r.y >= 0 && r.x + r.w <= ModeScreenWidth() &&
           r.y + r.h <= ModeScreenHeight();
}

} // namespace

UIItemStoreSubWnd::UIItemStoreSubWnd() {
    m_rowCount = 3;
    m_columnCount = 1;
}

UIItemStoreSubWnd::~UIItemStoreSubWnd() = default;

UIItemStoreFindWnd::UIItemStoreFindWnd() = default;

UIItemStoreFindWnd::~UIItemStoreFindWnd() = default;

// ---- creation and layout ----

void UIItemStoreSubWnd::OnCreate(int width, int height) {
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, height - kListRoom);
    AddChild(m_scrollBar);

    m_title = new UIStaticText();
    m_title->Create(width - 32, 15);
    m_title->Move(16, 2);
    m_title->m_shadow = 1;
    AddChild(m_title);
    m_title->SetTextShortened(m_titleText.empty() ? kSubTitle : m_titleText.c_str());

    m_subResizer = new UIResizer();
    m_subResizer->Create(16, 16);
    m_subResizer->SetMode(kResizeMode);
    m_subResizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_subResizer->SetColors(kControlColorKey, kControlColorKey);
    m_subResizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_subResizer);

    // A category window gets no close button here, since the storage window's category box opens
    // and deletes it. The search window has no such box and needs its own way out.
    if (IsFindWindow()) {
        m_closeButton = AddCloseButton("", 0);
        m_closeButton->Move(width - 16, 3);
    }
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

void UIItemStoreSubWnd::SetTitle(const std::string& text) {
    m_titleText = text;
    if (m_title != nullptr) {
        m_title->SetTextShortened(text.c_str());
    }
}

// The list holds copies and is rebuilt from scratch, so a change in the storage shows up after the
// next refresh. Sorting comes before filtering, and the filter keeps the order of what remains.
void UIItemStoreSubWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetStorageCount(); ++i) {
        SItemRecord item = g_gameState.GetStorageItemAt(i);
        if (item.index != 0 && (IsFindWindow() || UIItemStoreWnd::IsInCategory(m_category, item.type))) {
            m_itemList.push_back(std::move(item));
        }
    }
    if (m_sorted != 0) {
        UIItemStoreWnd::SortByName(m_itemList);
    }
    // A filter of an empty list fails and leaves the last drawing.
    if (!m_searchText.empty() && !UIItemStoreWnd::FilterByText(m_itemList, m_searchText)) {
        return;
    }
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreSubWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    int width = std::min(requestedWidth, kMaxWidth);
    // Widths grow from 140 in whole cells. With 32 pixel cells a request for 250 gives 140 + 32 *
    // 3 = 236, and the cap of 320 gives 300. The separate test for small requests keeps a negative
    // difference out of the division.
    width = width < kMinWidth ? kMinWidth : kMinWidth + kCell * ((width - kMinWidth) / kCell);
    // The division truncates towards zero: requests up to 191 keep the smallest height.
    const int height =
        kMinHeight + kCell * ((std::max(std::min(requestedHeight, kMaxHeight), kMinHeight) - 160) / kCell);
    if (width != m_w || height != m_h) {
        // A different height changes how many rows fit, so the list goes back to its top instead
        // of keeping an offset that may lie past the new end.
        m_firstRow = 0;
        Resize(width, height);
        m_subResizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kListRoom);
        if (m_closeButton != nullptr) {
            m_closeButton->Move(width - 16, 3);
        }
        m_rowCount = (height - kListRoom) / kCell;
        UpdateScrollBar();
    }
    // Runs even when the size stayed the same, so the snap rectangle is brought up to date after
    // every resize request.
    g_windowMgr.UpdateSnapRect(this);
}

void UIItemStoreSubWnd::ResetRect(UIWindowRect& rect) const {
    // The clamp keeps the index inside the seven places whatever category was set; a category of 9
    // would use the last place.
    const POINT place = kDefaultPlaces[std::clamp(m_category, 0, 6)];
    rect.x = place.x;
    rect.y = place.y;
    rect.w = kMinWidth;
    rect.h = kMinHeight;
}

void UIItemStoreFindWnd::ResetRect(UIWindowRect& rect) const {
    rect.x = 510;
    rect.y = 360;
    rect.w = 280;
    rect.h = 312;
}

void UIItemStoreSubWnd::BindRect(UIWindowRect* rect) {
    // The pointer is kept, and StoreInfo passes it on later, so the record must outlive the window
    // or be replaced by another bind. A null unbinds it and leaves the window where it is.
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (!IsUsable(*rect)) {
        ResetRect(*rect);
    }
    // Sized first, so that the move snaps the window by its saved size.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

void UIItemStoreSubWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// ---- messages ----

void UIItemStoreSubWnd::OnCommand(std::intptr_t) {}

void UIItemStoreFindWnd::OnCommand(std::intptr_t id) {
    // The storage window is told before the deletion, so that it is not left holding a pointer to
    // a deleted window. Nothing may use this object after DeleteWindow.
    if (id != CMD_CLOSE) {
        return;
    }
    if (auto* storage = dynamic_cast<UIItemStoreWnd*>(g_windowMgr.GetWindow(WID_ITEMSTOREWND))) {
        storage->ForgetFindWindow();
    }
    g_windowMgr.DeleteWindow(WID_ITEMSTOREFINDWND);
}

int UIItemStoreSubWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                               std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(a); return 0;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM:
        // A deposit request sent straight to the search window just ends the drag. OnDrop
        // therefore sends single pieces to the storage window, whose handler for the same message
        // makes the deposit.
        if (IsFindWindow()) {
            SendGameModeRequest(MM_CANCEL_DRAG);
        } else {
            UIItemStoreWnd::DepositHeld();
        }
        return 0;
    case UIItemStoreWnd::UIM_SETSTORECOUNT:
        m_countText = std::to_string(a) + "/" + std::to_string(b);
        Invalidate();
        return 0;
    case UIItemStoreWnd::CMD_STORE_BACK:
        // The flag is cleared before the refresh, which would otherwise sort the rebuilt list
        // again. Rebuilding is the way back, because sorting has overwritten the storage order in
        // m_itemList.
        m_sorted = 0;
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        return 0;
    case UIItemStoreWnd::CMD_STORE_SORT:
        // Sorts the present list in place. The flag then makes later refreshes sort as well, until
        // the back command clears it.
        UIItemStoreWnd::SortByName(m_itemList);
        Invalidate();
        UpdateScrollBar();
        m_sorted = 1;
        return 0;
    case UIItemStoreWnd::CMD_STORE_FIND:
        // Narrows the list as it stands, so items dropped by an earlier filter come back only with
        // a refresh. Without a search text the command does nothing.
        if (!m_searchText.empty()) {
            if (UIItemStoreWnd::FilterByText(m_itemList, m_searchText)) {
                Invalidate();
                UpdateScrollBar();
            }
        }
        return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drops and the mouse ----

void UIItemStoreSubWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    const bool tradeOpen = !IsFindWindow() && g_windowMgr.GetWindow(WID_EXCHANGEWND) != nullptr;
    // This test must stay ahead of the reads of drag->count below, since it is what keeps a null
    // drag from reaching them. Drops from other sources are left to the base window.
    if (drag == nullptr || tradeOpen || (drag->source != kFromInventory && drag->source != kFromCart)) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    CGameMode* mode = RunningGameMode();
    // Without a running game mode, or when CancelHeldItem answers true, the drop ends here and
    // nothing is deposited.
    if (mode == nullptr || mode->CancelHeldItem()) {
        return;
    }
    // A single piece dropped on the search window takes the storage window's way in, as a
    // stack confirmed in the prompt does.
    if (drag->count == 1) {
        UIWindow* storage = g_windowMgr.GetWindow(WID_ITEMSTOREWND);
        if (IsFindWindow() && storage != nullptr) {
            storage->SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        } else {
            SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        }
        return;
    }
    // The prompt is shown first and then looked up, so that the purpose reaches a window that
    // exists. The message names this window as its sender.
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(this, UIItemDropCntWnd::UIM_SETPURPOSE, kPromptForStorage, 0, 0, 0);
    }
}

void UIItemStoreSubWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const SItemRecord item = UIItemStoreWnd::ItemInColumn(*this, kIconLeft, x, y);
    if (item.index == 0 || item.dragLocked != 0) {
        return;
    }
    // The list record is a copy from the last refresh. Reading the item again by its index gives
    // the drag the present count, and an item gone since then comes back with index 0 and starts
    // no drag.
    const SItemRecord stored = g_gameState.GetStorageItem(item.index);
    if (CGameMode* mode = RunningGameMode(); mode != nullptr && stored.index != 0) {
        mode->BeginItemDrag(kFromStorage, stored, stored.count, -1);
    }
}

// Sends the window a command nobody answers.
void UIItemStoreSubWnd::OnLBtnDblClk(int, int) { SendMsg(this, UIM_COMMAND, 221, 0, 0, 0); }

void UIItemStoreSubWnd::OnRBtnDown(int x, int y) {
    UIItemStoreWnd::RightClickItem(this, UIItemStoreWnd::ItemInColumn(*this, kIconLeft, x, y));
}

void UIItemStoreSubWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = UIItemStoreWnd::ItemInColumn(*this, kIconLeft, x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    // Puts the balloon at the row's top instead of at the pointer, so it stays still while the
    // pointer moves within a row. ItemInColumn has already ruled out a y above the grid, so the
    // division cannot see a negative value.
    int screenX = kGridLeft;
    int screenY = 1 + kCell * ((y - kGridTop) / kCell);
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(UIItemStoreWnd::BalloonText(item).c_str(), screenX, screenY,
                          CGameState::GetItemNameColor(item), 0);
}

// ---- drawing ----

void UIItemStoreSubWnd::OnDraw() {
    DrawTitleBar(true, "", 0);
    const int list = m_h - kListRoom;
    const DWORD chip = SkinChipColor(2, 2);
    FillRect(0, kGridTop, m_w, list, chip);
    DrawButtonBar(0, 0, 1);
    const int rows = list / kCell;
    for (int i = 0; i < rows; ++i) {
        DrawItemSlotBg(kIconLeft, kGridTop + kCell * i);
    }
    // Paints over everything right of the first cell column, leaving the slot backgrounds just
    // drawn under the icons. It must precede the item loop, or it would cover the names.
    FillRect(72, kGridTop, kCell * ((m_w - kGridLeft) / kCell) - kCell, kCell * rows, chip);
    ForEachCell([&](int index, int column, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int l = kCell * column;
        const int y = kGridTop + kCell * row;
        DrawItemIconWithCount(l + 14, y + 4, item, false, false);
        DrawItemNameWrapped(l + 50, y + 12, m_w - l - 76, item, kTextSize);
        return true;
    });
    // The text stays empty until a UIM_SETSTORECOUNT message brings the two numbers, for example
    // 120 and 300 for "120/300".
    TextOut(16, m_h - 20, m_countText.c_str(), 0, 0, kTextSize, 0);
}
