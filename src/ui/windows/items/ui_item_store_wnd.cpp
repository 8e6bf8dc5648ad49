/*
 * Runs the storage window and the list helpers it shares with its companion windows. Records are
 * copied from g_gameState into m_itemList for the selected tab, then sorted if wanted and drawn;
 * moves in and out leave as game mode requests, and the list changes with a later refresh. Each
 * category also has a check box that opens a companion window, and the open ones are remembered as
 * bits in the window manager's rectangle info. Refresh and sort are passed on to the companions,
 * so their lists follow this one. Until m_contentsReady is set, a waiting notice is drawn in place
 * of the list.
 */
#include "ui/windows/items/ui_item_store_wnd.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "packets/services/storage_window_state.h"
#include "platform/win32/win_window.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_edit_ctrl.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/controls/ui_tab.h"
#include "ui/framework/replay_ui_link.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/item_name_pieces.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/general/wnd_state_chunk.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_item_store_sub_wnd.h"

namespace {

constexpr int kTitleMsg = 169;
constexpr int kExtendedTitleMsg = 2500;
constexpr int kLockedMsg = 2498;
constexpr int kNoDepositMsg = 2501;
constexpr int kOptionsBalloonMsg = 2600;
// The first of a run of consecutive messages, one for each category box in order: box 3 takes
// 1468.
constexpr int kFirstCategoryTipMsg = 1465;
constexpr int kWaitLine1Msg = 3540;
constexpr int kWaitLine2Msg = 3191;
constexpr int kWaitLine3Msg = 3603;
constexpr int kGripInset = 15;
// Height that the title, category boxes and footer take from the list. The smallest window of 330
// leaves 256 pixels, exactly eight rows of 32.
constexpr int kListRoom = 74;
constexpr int kMinHeight = 330;
constexpr int kMinWidth = 232;
constexpr int kMaxWidth = 320;
constexpr int kPromptForStorage = 7;
constexpr int kFromInventory = 1;
constexpr int kFromStorage = 6;
constexpr int kFromCart = 9;
constexpr int kTextSize = 12;
constexpr int kFooterSize = 11;
constexpr int kNameWidth = 180;
constexpr int kTabPictureSet = 3;
constexpr COLORREF kCountColour = 0x232323;
constexpr COLORREF kFullColour = 0x0000FF;
constexpr DWORD kChatColour = 255;
// The default place of an unusable saved rectangle.
constexpr int kDefaultX = 360;
constexpr int kDefaultY = 200;
constexpr int kDefaultWidth = 280;

CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

// The high bit of GetAsyncKeyState tells that the key is down now; the low bit says something else
// and is masked out.
bool KeyHeld(int key) { return (GetAsyncKeyState(key) & 0x8000) != 0; }

bool HasWindow(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

void RedLine(int messageId) {
    g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(messageId)), kChatColour, 0, 0);
}

std::string CountText(int count, int capacity) { return std::to_string(count) + "/" + std::to_string(capacity); }

// The rectangle must lie wholly on the screen. The height limit here is looser than the window's
// own minimum: a saved height of 120 passes, and ApplyResize then raises it to 330.
bool IsUsable(const UIWindowRect& r) {
    return r.w >= 280 && r.h >= 120 && r.x >= 0 && r.y >= 0 && r.x + r.w <= ModeScreenWidth() &&
           r.y + r.h <= ModeScreenHeight();
}

} // namespace

UIItemStoreWnd::UIItemStoreWnd() {
    m_iconWithCount = 1;
    m_buttonBarStyle = 1;
}

// Clears the global flag with the window, so a storage opened later does not take over the guild
// title and deposit checks by accident. OnCreate reads the flag for the title, so it has to be set
// before the window is created.
UIItemStoreWnd::~UIItemStoreWnd() { g_isGuildStorage = 0; }

// ---- the shared list operations ----

bool UIItemStoreWnd::IsInCategory(int category, int type) {
    // Each type from 0 to 19 belongs to exactly one category. A type outside that range matches
    // none, so such an item appears under no tab or category window, though the search window,
    // which skips this test, can still list it.
    switch (category) {
    case 0: return type >= 0 && type <= 2;
    case 1: return type == 18;
    case 2: return type == 4 || (type >= 11 && type <= 14);
    case 3: return type == 5 || type == 8 || type == 9 || type == 15;
    case 4: return type == 10 || type == 16 || type == 17 || type == 19;
    case 5: return type == 6;
    case 6: return type == 3 || type == 7;
    default: return false;
    }
}

bool UIItemStoreWnd::ComposeNames(std::vector<SItemRecord>& list) {
    // The result tells whether there was anything to compose. SortByName and FilterByText both
    // stop on false, and the search window relies on that answer to decide whether to redraw.
    if (list.empty()) {
        return false;
    }
    for (SItemRecord& item : list) {
        COLORREF crafterColour = 0;
        std::vector<int> ends;
        std::string text;
        int writePos = 0;
        int crafterStart = 0;
        ComposeItemName(nullptr, item, crafterColour, ends, text, writePos, crafterStart, false, true);
        // Keeps the part of the text up to the write position. A negative position is raised to 0,
        // because converted to an unsigned length it would become huge and keep the whole text.
        item.SetExtraText(text.substr(0, static_cast<std::size_t>(std::max(writePos, 0))));
    }
    return true;
}

void UIItemStoreWnd::SortByName(std::vector<SItemRecord>& list) {
    if (!ComposeNames(list)) {
        return;
    }
    // The stable sort leaves items that compare equal in their storage order, so repeated
    // refreshes do not shuffle them.
    std::stable_sort(list.begin(), list.end(),
                     [](const SItemRecord& a, const SItemRecord& b) { return a.LessByName(b); });
}

bool UIItemStoreWnd::FilterByText(std::vector<SItemRecord>& list, const std::string& text) {
    if (!ComposeNames(list)) {
        return false;
    }
    // The comparison is an exact, case-sensitive byte search, and a match anywhere in the name
    // counts. If nothing matches, the list ends up empty and the result is still true; false is
    // kept for a list that was empty beforehand.
    list.erase(
        std::remove_if(list.begin(), list.end(),
                       [&text](const SItemRecord& item) { return item.GetName().find(text) == std::string::npos; }),
        list.end());
    return true;
}

SItemRecord UIItemStoreWnd::ItemInColumn(const UIItemBaseWnd& window, int left, int x, int y) {
    // Hits count in one icon column, from left up to but not including left + kCell, and within
    // the rows in view. A miss returns a default record, which callers recognise by index 0.
    if (x < left || x >= left + kCell || y <= kGridTop - 1 || y >= kCell * window.GetRowCount() + kGridTop) {
        return SItemRecord();
    }
    // Turns the pointer's row into the number of visible items to pass over. With one column, a
    // first row of 2 and the pointer on the second row, the scan starts at entry 2 and passes one
    // item, so entry 3 is returned if none is hidden.
    const int cell = ((y - kGridTop) / kCell) * window.GetColumnCount();
    int shown = 0;
    const int skipped = window.GetFirstRow() * window.GetColumnCount();
    const auto& list = window.GetItemList();
    for (int i = skipped; i < static_cast<int>(list.size()); ++i) {
        if (IsHiddenItem(list[static_cast<std::size_t>(i)])) {
            continue;
        }
        if (shown == cell) {
            return list[static_cast<std::size_t>(i)];
        }
        ++shown;
    }
    return SItemRecord();
}

std::string UIItemStoreWnd::BalloonText(const SItemRecord& item) {
    const std::string name = item.GetDisplayName();
    // The number of options is added only for identified items; an unidentified one shows its
    // plain name even if the record carries options.
    if (item.identified != 0 && item.optionCount > 0) {
        return FormatMsgText(MsgStr(kOptionsBalloonMsg), {name, item.optionCount});
    }
    return name;
}

void UIItemStoreWnd::RightClickItem(UIWindow* sender, const SItemRecord& item) {
    if (item.index == 0) {
        return;
    }
    // Without Alt a right click opens the item's description. The message carries a pointer to the
    // caller's record, which in the windows' right-click handlers is a temporary, so it is good
    // only while SendMsg runs.
    if (!KeyHeld(VK_MENU)) {
        if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
            info->SendMsg(sender, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
        }
        return;
    }
    CGameMode* mode = RunningGameMode();
    // The ready flag allows one move at a time. It is cleared just before a request goes out, so
    // further Alt clicks do nothing until it is set again.
    if (mode == nullptr || mode->m_itemMoveReady == 0) {
        return;
    }
    int request = 0;
    // The open windows choose the target: the inventory comes first, the cart is used when only
    // its window is there, and with neither no request is sent and the ready flag stays set. The
    // whole stack is moved.
    if (HasWindow(WID_ITEMWND)) {
        request = MM_STORE_TAKE;
    } else if (HasWindow(WID_MERCHANTITEMWND)) {
        request = MM_STORE_TO_CART;
    }
    if (request != 0) {
        mode->m_itemMoveReady = 0;
        SendGameModeRequest(request, item.index, item.count);
    }
}

void UIItemStoreWnd::DepositHeld() {
    if (CGameMode* mode = RunningGameMode()) {
        // This is a reference to the mode's own drag record, not a copy. The cancel request must
        // therefore stay behind the reads of id and count.
        const SDragInfo& held = mode->m_drag;
        if (held.source == kFromInventory) {
            SendGameModeRequest(MM_STORE_PUT, held.id, held.count);
        } else if (held.source == kFromCart) {
            SendGameModeRequest(MM_CART_TO_STORE, held.id, held.count);
        }
    }
    // Sent in every case, even for a drag from another source or without a game mode, so no held
    // item is left hanging on the pointer.
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// ---- creation and layout ----

void UIItemStoreWnd::OnCreate(int width, int height) {
    m_title = new UIStaticText();
    m_title->Create(70, 15);
    m_title->Move(16, 2);
    m_title->m_shadow = 1;
    m_title->SetText(MsgStr(g_isGuildStorage != 0 ? kExtendedTitleMsg : kTitleMsg), 0);
    AddChild(m_title);

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kGripMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_tabs = new UITab();
    m_tabs->Create(20, 209);
    m_tabs->Move(0, kGridTop);
    m_tabs->m_tabCount = kCategories;
    m_tabs->m_pictureSet = kTabPictureSet;
    AddChild(m_tabs);

    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, height - 69);
    AddChild(m_scrollBar);

    m_searchField = new UIEditCtrl();
    m_searchField->Create(65, 16);
    m_searchField->SetBackColor(202, 202, 202);
    m_searchField->m_maxLength = 20;
    AddChild(m_searchField);

    m_extraButton = AddStateButton(*this, UIFile("btn_close"), width - 61, height - 24, CMD_CLOSE);
    m_extraControls[0] = AddStateButton(*this, UIFile("btn_sort"), width - 105, height - 24, CMD_STORE_SORT);
    m_extraControls[1] = AddStateButton(*this, UIFile("btn_find"), width - 151, height - 24, CMD_STORE_FIND);
    m_extraControls[2] = AddStateButton(*this, UIFile("btn_back"), width - 105, height - 24, CMD_STORE_BACK);

    for (int i = 0; i < kCategories; ++i) {
        auto* box = new UICheckBox();
        box->Create(15, 15);
        box->SetId(CMD_FIRST_CATEGORY + i);
        box->SetBitmaps(UIFile("basic_interface\\grp_online.bmp").c_str(),
                        UIFile("basic_interface\\grp_offline.bmp").c_str());
        box->SetCheckQuiet(0);
        box->SetToolTip(MsgStr(kFirstCategoryTipMsg + i));
        AddChild(box);
        m_categoryBoxes[i] = box;
    }

    // Makes find the window's default command, the same one the find button sends.
    SetDefaultCommand(CMD_STORE_FIND);
    // The grid size is set before the first refresh, which ends by updating the scroll bar.
    m_rowCount = (height - kListRoom) / kCell;
    m_columnCount = 1;
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    m_closeButton = AddCloseButton("", 0);

    for (int i = 0; i < kCategories; ++i) {
        m_categoryBoxes[i]->Move(22 + 27 * i, height - 51);
    }
    m_searchField->Resize(104, 16);
    m_searchField->Move(103, height - 23);
    if (auto* close = dynamic_cast<UIButton*>(m_extraButton)) {
        close->SetEnabled(false);
    }
    PlaceSortAndBack();
    m_extraControls[1]->Move(216, height - 25);
}

void UIItemStoreWnd::PlaceSortAndBack() {
    // Sort and back share one place and m_sorted decides which is seen, so callers change the flag
    // first. The other button is parked 76 pixels below the window's bottom edge. Both places
    // depend on the height, so a resize has to call this again.
    UIWindow* shown = m_sorted != 0 ? m_extraControls[2] : m_extraControls[0];
    UIWindow* parked = m_sorted != 0 ? m_extraControls[0] : m_extraControls[2];
    shown->Move(216, m_h - 50);
    parked->Move(m_w - 105, m_h + 76);
}

void UIItemStoreWnd::SetTitle(const std::string& text) {
    if (m_title != nullptr) {
        m_title->SetTextShortened(text.c_str());
    }
}

void UIItemStoreWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetStorageCount(); ++i) {
        SItemRecord item = g_gameState.GetStorageItemAt(i);
        if (item.index != 0 && IsInCategory(m_tab, item.type)) {
            m_itemList.push_back(std::move(item));
        }
    }
    // Keeps a chosen sort order alive across refreshes and tab changes, as the list was just
    // rebuilt in storage order.
    if (m_sorted != 0 && !m_itemList.empty()) {
        SortByName(m_itemList);
    }
    // The companions build their own lists from g_gameState, so one refresh of this window brings
    // all open ones up to date, the search window included.
    SendToSubWindows(UIM_REFRESHITEMS, true);
    Invalidate();
    UpdateScrollBar();
}

void UIItemStoreWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    // A reference to the saved byte itself, with bit i standing for category i. An unusable
    // rectangle also clears it, so a window reset to its default place starts without companions.
    BYTE& mask = g_windowMgr.GetRectInfo().storeSubWnd;
    if (!IsUsable(*rect)) {
        rect->x = kDefaultX;
        rect->y = kDefaultY;
        rect->w = kDefaultWidth;
        rect->h = kMinHeight;
        mask = 0;
    }
    Move(rect->x, rect->y);
    SendMsg(this, UIM_RESIZE_DRAG, kGripMode, rect->w, rect->h, 0);
    // A copy is walked because opening a category goes through ToggleCategory, which writes to the
    // same byte.
    const BYTE reopen = mask;
    for (int i = 0; i < kCategories; ++i) {
        if ((reopen & (1 << i)) != 0) {
            SetCategoryCheck(i, true);
        }
    }
    Invalidate();
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

void UIItemStoreWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

void UIItemStoreWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = std::min(std::max(requestedWidth, kMinWidth), kMaxWidth);
    // The window may take at most seven tenths of the UI height, and the minimum wins over that
    // limit. With a UI height of 768 the limit is 537, so a request for 600 becomes 330 + 32 * 6 =
    // 522, which holds 14 rows. The width moves freely between 232 and 320.
    const int limit = 7 * g_windowMgr.GetUIHeight() / 10;
    const int height =
        kMinHeight + kCell * ((std::max(std::min(requestedHeight, limit), kMinHeight) - kMinHeight) / kCell);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_rowCount = (height - kListRoom) / kCell;
        m_columnCount = 1;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_extraButton->Move(width - 61, height - 24);
        PlaceSortAndBack();
        m_extraControls[1]->Move(216, height - 25);
        for (int i = 0; i < kCategories; ++i) {
            m_categoryBoxes[i]->Move(19 + 28 * i, height - 51);
        }
        m_searchField->Move(103, height - 23);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - kListRoom);
        if (m_closeButton != nullptr) {
            m_closeButton->Move(width - 14, 3);
        }
        UpdateScrollBar();
    }
    g_windowMgr.UpdateSnapRect(this);
}

// ---- commands ----

void UIItemStoreWnd::SetCategoryCheck(int index, bool checked) {
    // Out-of-range indexes and boxes not yet created are ignored, so this may be called before
    // OnCreate has made the boxes.
    if (index >= 0 && index < kCategories && m_categoryBoxes[index] != nullptr) {
        m_categoryBoxes[index]->SetCheck(checked ? 1 : 0);
    }
}

void UIItemStoreWnd::OnStoreSubWndClosed(int index) {
    if (index >= 0 && index < kCategories) {
        // The slot is emptied before the box is unchecked. If the box reports its change,
        // ToggleCategory then finds no window left to delete.
        m_subWindows[index] = nullptr;
        SetCategoryCheck(index, false);
    }
}

void UIItemStoreWnd::ToggleCategory(int index) {
    BYTE& mask = g_windowMgr.GetRectInfo().storeSubWnd;
    // Follows the state the box already has and does not flip it. The box's command id is also its
    // window's id, so one offset serves both.
    if (m_categoryBoxes[index]->GetCheck() != 0) {
        m_subWindows[index] = g_windowMgr.MakeWindow(CMD_FIRST_CATEGORY + index);
        mask = static_cast<BYTE>(mask | (1 << index));
        return;
    }
    // The slot is emptied before the deletion, so code reached from there no longer sees the old
    // pointer. Comparing with the manager's current window guards against deleting a different
    // window that has since taken the id.
    UIWindow* open = m_subWindows[index];
    m_subWindows[index] = nullptr;
    if (open != nullptr && g_windowMgr.GetWindow(CMD_FIRST_CATEGORY + index) == open) {
        g_windowMgr.DeleteWindow(CMD_FIRST_CATEGORY + index);
    }
    // Builds the byte anew from the windows still held. With categories 0 and 2 open it is 5, and
    // unchecking category 0 leaves 4.
    BYTE rebuilt = 0;
    for (int i = 0; i < kCategories; ++i) {
        if (m_subWindows[i] != nullptr) {
            rebuilt = static_cast<BYTE>(rebuilt | (1 << i));
        }
    }
    mask = rebuilt;
}

void UIItemStoreWnd::SendToSubWindows(int message, bool withFind) {
    for (int i = 0; i < kCategories; ++i) {
        // Windows are looked up by id instead of through m_subWindows, so a pointer that has gone
        // stale is not used.
        if (UIWindow* sub = g_windowMgr.GetWindow(CMD_FIRST_CATEGORY + i)) {
            sub->SendMsg(this, message, 0, 0, 0, 0);
        }
    }
    if (withFind) {
        if (UIWindow* find = g_windowMgr.GetWindow(WID_ITEMSTOREFINDWND)) {
            find->SendMsg(this, message, 0, 0, 0, 0);
        }
    }
}

void UIItemStoreWnd::CloseStorage() {
    // The sub windows close with the storage but stay in the saved mask, so that the next
    // storage reopens them.
    BYTE& mask = g_windowMgr.GetRectInfo().storeSubWnd;
    // Deleting the companions may uncheck their boxes and rewrite the byte through ToggleCategory,
    // so the value is saved before the loop and put back after it.
    const BYTE open = mask;
    for (int i = 0; i < kCategories; ++i) {
        g_windowMgr.DeleteWindow(CMD_FIRST_CATEGORY + i);
    }
    mask = open;
    g_windowMgr.DeleteWindow(WID_ITEMSTOREFINDWND);
    m_findWindow = nullptr;
    SendGameModeRequest(MM_STORE_CLOSE);
}

void UIItemStoreWnd::Sort() {
    SortByName(m_itemList);
    Invalidate();
    UpdateScrollBar();
    // Set before the buttons are placed, since PlaceSortAndBack reads it to bring the back button
    // into view.
    m_sorted = 1;
    PlaceSortAndBack();
    SendToSubWindows(CMD_STORE_SORT, true);
}

void UIItemStoreWnd::Back() {
    // Must come first: the refresh would sort again while the flag is set. That refresh also
    // reaches the category windows with their own flags still set, so the back command follows to
    // clear those and rebuild their lists.
    m_sorted = 0;
    PlaceSortAndBack();
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
    // The search window keeps its order.
    SendToSubWindows(CMD_STORE_BACK, false);
}

void UIItemStoreWnd::Find() {
    const std::string text = m_searchField->GetText();
    if (text.empty()) {
        return;
    }
    // An empty field returned above, so it neither opens a search window nor changes the text of
    // one already open.
    m_findWindow = g_windowMgr.MakeWindow(WID_ITEMSTOREFINDWND);
    if (auto* find = dynamic_cast<UIItemStoreFindWnd*>(m_findWindow)) {
        // The text has to be set before the refresh, which filters by it. The find command that
        // follows filters the result once more and removes nothing further.
        find->SetSearchText(text);
        m_findWindow->SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        m_findWindow->SendMsg(this, CMD_STORE_FIND, 0, 0, 0, 0);
    }
    m_searchField->SetText("");
}

void UIItemStoreWnd::OnCommand(std::intptr_t id) {
    // Category ids are handled as a range ahead of the switch, and the subtraction gives the index
    // of the box.
    if (id >= CMD_FIRST_CATEGORY && id < CMD_FIRST_CATEGORY + kCategories) {
        ToggleCategory(static_cast<int>(id - CMD_FIRST_CATEGORY));
        return;
    }
    switch (id) {
    case CMD_CLOSE: CloseStorage(); return;
    case CMD_STORE_BACK: Back(); return;
    case CMD_STORE_SORT: Sort(); return;
    case CMD_STORE_FIND: Find(); return;
    default: return;
    }
}

int UIItemStoreWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(a); return 0;
    case UIM_RESIZE_DRAG:
        if (a == kGripMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_TAB_CHANGED:
        // The clamp keeps m_tab a valid category, so IsInCategory does not fall to its default and
        // show an empty list.
        m_tab = static_cast<int>(std::clamp<std::intptr_t>(a, 0, kCategories - 1));
        Invalidate();
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: DepositHeld(); return 0;
    case UIM_SETSTORECOUNT:
        m_storedCount = static_cast<int>(a);
        m_capacity = static_cast<int>(b);
        m_countText = CountText(m_storedCount, m_capacity);
        Invalidate();
        return 0;
    case UIM_RESTORESTATE: {
        // Reads chunks until the closing tag or the end of the data. No chunk content is used; a
        // readable snapshot just leads to a refresh from g_gameState, and an unreadable one
        // changes nothing.
        CWndStateReader reader(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b), kSnapshotBegin);
        if (reader.IsValid()) {
            SWndStateChunkHeader header;
            const BYTE* data = nullptr;
            while (reader.Next(header, data) && header.tag != kSnapshotBegin + 1) {
            }
            SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        }
        return 0;
    }
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

std::vector<BYTE> UIItemStoreWnd::MakeSnapshot() {
    std::vector<BYTE> out;
    // The snapshot is an opening and a closing chunk without content. The closing tag is the one
    // the UIM_RESTORESTATE loop stops at, so the two must change together.
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(kSnapshotBegin + 1, nullptr, 0));
    return out;
}

// ---- drops and the mouse ----

void UIItemStoreWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    // The guild checks come before everything else, so a refusal happens ahead of the prompt and
    // of any request. The lock is tested first and its message is the one shown when both reasons
    // apply.
    if (g_isGuildStorage != 0) {
        // A deposit refused here keeps the item held.
        if (g_guildStorageLocked == 1) {
            RedLine(kLockedMsg);
            return;
        }
        if (g_guildStorageRight == 0) {
            RedLine(kNoDepositMsg);
            return;
        }
    }
    // The null test comes first because the source is read in the same condition. With a trade
    // window open, or for a drag from elsewhere, the base window handles the drop.
    if (drag == nullptr || HasWindow(WID_EXCHANGEWND) ||
        (drag->source != kFromInventory && drag->source != kFromCart)) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr || mode->CancelHeldItem()) {
        return;
    }
    // A single piece needs no amount and is deposited at once through the UIM_DROPITEM handler;
    // other counts go to the prompt.
    if (drag->count == 1) {
        SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        return;
    }
    g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
    if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
        prompt->SendMsg(this, UIItemDropCntWnd::UIM_SETPURPOSE, kPromptForStorage, 0, 0, 0);
    }
}

void UIItemStoreWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    // During replay playback the list cannot start a drag. The test stands below the title bar
    // branch, so clicks on the title still reach the frame.
    if (IsReplayPlayingBack()) {
        return;
    }
    const SItemRecord item = ItemInColumn(*this, kGridLeft, x, y);
    if (item.index == 0 || item.dragLocked != 0) {
        return;
    }
    // Reads the item afresh, because the list copy may be older than the storage. The drag gets
    // the present count, and index 0 means the item is gone.
    const SItemRecord stored = g_gameState.GetStorageItem(item.index);
    if (CGameMode* mode = RunningGameMode(); mode != nullptr && stored.index != 0) {
        mode->BeginItemDrag(kFromStorage, stored, stored.count, -1);
    }
}

void UIItemStoreWnd::OnRBtnDown(int x, int y) { RightClickItem(this, ItemInColumn(*this, kGridLeft, x, y)); }

void UIItemStoreWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = ItemInColumn(*this, kGridLeft, x, y);
    CMode* mode = g_modeMgr.GetCurMode();
    if (item.index == 0 || mode == nullptr) {
        return;
    }
    // Snaps the balloon to the hovered cell's corner and then converts that to screen coordinates.
    // The index test above must come first, as it ensures the pointer lies inside the grid.
    int screenX = kGridLeft + kCell * ((x - kGridLeft) / kCell);
    int screenY = 1 + kCell * ((y - kGridTop) / kCell);
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(BalloonText(item).c_str(), screenX, screenY, CGameState::GetItemNameColor(item), 0);
}

// ---- drawing ----

COLORREF UIItemStoreWnd::CountColour() const { return m_storedCount < m_capacity ? kCountColour : kFullColour; }

void UIItemStoreWnd::DrawWaitingNotice(int columns, int rows) {
    // The scroll bar is hidden while there is no list to scroll; OnDraw shows it again once the
    // contents are ready.
    m_scrollBar->SetShow(0);
    FillRect(kGridLeft, kGridTop, kCell * columns, kCell * rows, SkinChipColor(2, 2));
    DrawRoundBox(55, 131, 187, 139, 0xCE9484);
    FillRoundBox(56, 132, 185, 137, 0xFFE7DE);
    FillRoundBox(61, 137, 175, 127, 0xFFFFFF);
    DrawBitmap(116, 151, LoadUIBitmap(UIFile("basic_interface\\notice_zuruvi.bmp")), false);
    TextOutCentered(20, 210, MsgStr(kWaitLine1Msg), 257, 0, kTextSize, 0);
    TextOutCentered(20, 236, MsgStr(kWaitLine2Msg), 257, 0, 15, 0xC89482);
    TextOutCentered(20, 272, MsgStr(kWaitLine3Msg), 257, 0, kTextSize, 0x6464DC);
}

void UIItemStoreWnd::DrawFooter() {
    DrawBitmap(22, m_h - 22, LoadUIBitmap(UIFile("inventory\\icon_num.bmp")), false);
    const std::string count = std::to_string(m_storedCount);
    TextOut(34, m_h - 19, count.c_str(), 0, 0, kFooterSize, CountColour());
    const std::string capacity = "/" + std::to_string(m_capacity);
    // The count is measured in the same font size it was drawn in, so the capacity starts one
    // pixel after it however many digits it has. Drawing them apart lets the count alone change
    // colour.
    const int countWidth = GetTextWidth(count.c_str(), 0, 0, kFooterSize);
    TextOut(35 + countWidth, m_h - 19, capacity.c_str(), 0, 0, kFooterSize, 0);
}

void UIItemStoreWnd::OnDraw() {
    DrawTitleBar(false, "", 0);
    // At title height the window is folded to its title bar, so the grid, items and footer are
    // skipped.
    if (m_h == kTitleHeight) {
        return;
    }
    DrawGridFrame(true, m_buttonBarStyle != 0 ? 3 : 0);
    const int columns = (m_w - kGridLeft) / kCell;
    const int rows = (m_h - kListRoom) / kCell;
    if (m_contentsReady == 0) {
        DrawWaitingNotice(columns, rows);
        return;
    }
    m_scrollBar->SetShow(1);
    for (int i = 0; i < rows; ++i) {
        DrawItemSlotBg(kGridLeft, kGridTop + kCell * i);
    }
    // Clears the area right of the icon column and leaves the slot backgrounds in place. It has to
    // run before the item loop, which writes the names there.
    FillRect(72, kGridTop, kCell * columns - kCell, kCell * rows, SkinChipColor(2, 2));
    ForEachCell([&](int index, int column, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int x = kGridLeft + kCell * column;
        const int y = kGridTop + kCell * row;
        DrawItemIconWithCount(x + 4, y + 4, item, false, false);
        DrawItemNameWrapped(x + 40, y + 12, kNameWidth, item, kTextSize);
        return true;
    });
    DrawFooter();
}
