/*
 * Shows the inventory as a grid of icons beside a vertical tab strip, and settles what happens
 * when a dragged item is dropped on it. SendMsg is the hub: tab changes, refreshes, resizes,
 * minimizing and delayed drops arrive there as messages, some of them sent by the window to
 * itself. Refresh rebuilds the drawn list from the global game state, filtered by the current tab,
 * so it must run after a change of tab or items. A drop passes from OnDrop to CompleteDrop through
 * the drag record held by the game mode, which has to survive until the move is requested.
 * BindRect restores size, tab and position from a saved rectangle, and StoreInfo writes them back
 * to it.
 */
#include "ui/windows/items/ui_item_wnd.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "net/tes_connection.h"
#include "platform/io/byte_writer.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_bitmap.h"
#include "ui/controls/ui_tab_control.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/window_requests.h"
#include "ui/windows/items/ui_item_drop_cnt_wnd.h"
#include "ui/windows/items/ui_refining_wnd.h"

namespace {

// Height that the grid rows cannot use. At the default height of 120 this leaves 82 for the scroll
// bar and the rows.
constexpr int kFrameRoom = 38;
constexpr int kGripInset = 15;
constexpr int kMinWidth = 248;
constexpr int kMinHeight = 102;
constexpr int kMaxHeight = 240;
// The tab strip: left edge, vertical, 17 thick, 10 between a caption and its tab's ends.
constexpr int kTabX = 3;
constexpr int kTabY = 18;
constexpr int kTabThickness = 17;
constexpr int kTabMargin = 10;
// Listed in tab order: the position here becomes the tab index that IsListedOnTab switches on, and
// the last entry has to stay at kFavouriteTab.
constexpr int kTabCaptionMsgs[UIItemWnd::kTabCount] = {1465, 2050, 1471, 2051};
constexpr int kFavouriteTab = 3;
constexpr int kFavouriteTabColour = 0xFFDECE;
constexpr int kTitleMsg = 106;
constexpr int kDropLockTipMsg = 2843;
constexpr int kCountTipMsg = 2860;
constexpr int kDropLockX = 79;
// Measured up from the bottom edge, so the box has to be moved whenever the height changes. At
// height 120 it sits at y 104.
constexpr int kDropLockFromBottom = 16;
constexpr int kCountIconX = 23;
constexpr int kCountIconFromBottom = 17;
constexpr int kDropLockWidth = 14;
constexpr int kDropLockHeight = 11;
// The count line.
constexpr int kCountX = 35;
constexpr int kCountFromBottom = 15;
constexpr int kCountSize = 11;
constexpr int kCountLimit = 100;
constexpr COLORREF kCountColour = 0x232323;
// COLORREF keeps red in its low byte, so this is pure red.
constexpr COLORREF kCountFullColour = 0x0000FF;
constexpr COLORREF kBlack = 0;
// The saved rectangle's defaults.
constexpr int kDefaultY = 120;
constexpr int kDefaultWidth = 280;
constexpr int kDefaultHeight = 120;
// The drag sources a drop on the inventory answers.
enum DragSource : int {
    // These values are compared with the source field of the drag record, so they must match what
    // the windows that start a drag write there. Zero is left out because CompleteDrop takes it as
    // a cleared record.
    kFromInventory = 1,
    kFromEquipment = 2,
    kFromStorage = 6,
    kFromCart = 9,
    kFromMaterial = 14,
    kFromMail = 15,
    kFromSwapSet1 = 17,
    kFromSwapSet2 = 18,
    kFromRefining = 28,
};
// Purpose of the amount prompt: an item for the inventory.
constexpr int kPromptForInventory = 6;
// The mail composer takes a dropped item with this message (inventory index, count).
constexpr int kMailTakeItemMsg = 104;
// The make-target window gives a material back on this message (item-id text).
constexpr int kRemoveMaterialMsg = 75;

std::string UIPath(const char* rest) { return std::string(kUIFolder) + rest; }

bool HasWindow(int id) { return g_windowMgr.GetWindow(id) != nullptr; }

// Null when the current mode is not a CGameMode, so callers have to test the result.
CGameMode* RunningGameMode() { return dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode()); }

bool InTypes(int type, std::initializer_list<int> types) {
    return std::find(types.begin(), types.end(), type) != types.end();
}

// The window's own rule, with the framework's: no entry smaller than the window can be.
bool IsRectValid(const UIWindowRect& r, int screenWidth, int screenHeight) {
    // The least height is tested on orgHeight, not h, because a minimized window is saved with a
    // small h that is still valid. The position tests use w and h and keep the whole window on the
    // screen: at a screen width of 1024 and w of 280, x may be 0 to 744.
    return r.w >= kMinWidth && r.orgHeight >= kMinHeight && r.x >= 0 && r.x <= screenWidth - r.w && r.y >= 0 &&
           r.y <= screenHeight - r.h && r.curTab >= 0 && r.curTab <= 3 && r.curRadio[0] >= 0 && r.curRadio[0] <= 3 &&
           r.curRadio[1] >= 0 && r.curRadio[1] <= 3 && r.curRadio[2] >= 0 && r.curRadio[2] <= 4;
}

// Makes h equal to orgHeight so that BindRect opens the window unfolded, and gives the filters the
// values that list every type of their tab.
void ResetRect(UIWindowRect& r) {
    r.x = 0;
    r.y = kDefaultY;
    r.w = kDefaultWidth;
    r.h = kDefaultHeight;
    r.orgHeight = kDefaultHeight;
    r.curTab = 0;
    r.curRadio[0] = 3;
    r.curRadio[1] = 3;
    r.curRadio[2] = 4;
    r.show = 0;
}

} // namespace

// Writes the id and the index as 16-bit values, so higher bits of either are cut off. A negative
// modeByte means the packet has no such byte.
void UIItemWnd::SendIndexPacket(int id, std::int32_t index, int modeByte) {
    CByteWriter packet;
    packet.U16(static_cast<std::uint16_t>(id));
    packet.U16(static_cast<std::uint16_t>(index));
    if (modeByte >= 0) {
        packet.U8(static_cast<std::uint8_t>(modeByte));
    }
    std::vector<std::uint8_t> bytes(packet.Data().begin(), packet.Data().end());
    // Pads with zeros up to the size registered for the id and never shortens what was written.
    // The inner max turns a negative size into 0 before the cast, which would otherwise give a
    // huge unsigned length.
    bytes.resize(std::max(bytes.size(), static_cast<std::size_t>(std::max(0, CConnection::GetPacketSize(id)))));
    GetConnection().Send(static_cast<int>(bytes.size()), bytes.data());
}

UIItemWnd::UIItemWnd() = default;

UIItemWnd::~UIItemWnd() = default;

bool UIItemWnd::NeedsFrameRefresh() { return true; }

void UIItemWnd::OnDestroy() {}

void UIItemWnd::OnProcess() {}

// ---- the list ----

bool UIItemWnd::IsListedOnTab(const SItemRecord& item) const {
    // A placed item is listed on the favourite tab alone, whatever its type. The reverse holds
    // through the default case below: on that tab an item without the mark is not listed.
    if (item.placedInTab != 0) {
        return m_tab == kFavouriteTab;
    }
    const int type = item.type;
    switch (m_tab) {
    case 0:
        switch (m_usableFilter) {
        case 0: return type == 0;
        case 2: return type == 1 || type == 2;
        // Filter 3 is the widest one and the value BindRect sets. It also takes type 18, which
        // neither of the narrower filters lists. A filter value without a case lists nothing.
        case 3: return InTypes(type, {0, 1, 2, 18});
        default: return false;
        }
    case 1:
        switch (m_equipFilter) {
        case 0: return InTypes(type, {5, 8, 9});
        case 1: return InTypes(type, {4, 11, 12, 13, 14});
        // As with the usable items, 3 joins the two narrower sets and adds one type of its own,
        // 15.
        case 3: return InTypes(type, {4, 5, 8, 9, 11, 12, 13, 14, 15});
        default: return false;
        }
    case 2: return m_otherFilter == 4 && InTypes(type, {3, 6, 7, 10, 16, 17, 19});
    default: return false;
    }
}

// Rebuilds the list from scratch as copies of the records, skipping those with index 0. List
// positions are therefore not inventory indexes, and they change with each call. The scroll bar is
// updated last because it follows the new list.
void UIItemWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetInventoryCount(); ++i) {
        SItemRecord item = g_gameState.GetInventoryItemAt(i);
        if (item.index != 0 && IsListedOnTab(item)) {
            m_itemList.push_back(std::move(item));
        }
    }
    Invalidate();
    UpdateScrollBar();
}

int UIItemWnd::CountItemsShown() {
    // Counts the whole inventory whatever tab is open, with worn equipment and costumes added, so
    // the figure can be larger than the number of icons in the grid.
    return g_gameState.GetInventoryCount() + g_gameState.CountEquippedItems() + g_gameState.CountCostumeItems();
}

// ---- creation and layout ----

void UIItemWnd::OnCreate(int width, int height) {
    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIPath("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kGripInset, kGridTop, UIScrollBar::kVertical, height - kFrameRoom);
    AddChild(m_scrollBar);
    m_baseButton = AddBaseButton();
    m_minimizeButton = AddMinimizeButton("Ctrl+E", 0);
    m_closeButton = AddCloseButton("Alt+E", 0);
    m_restoreHeight = height;
    // The grid counts and the scroll bar have to be in place before Refresh, which ends by
    // updating the scroll bar.
    m_columnCount = (width - kGridLeft) / kCell;
    m_rowCount = (height - kFrameRoom) / kCell;
    Refresh();

    m_tabControl = new UITabControl();
    m_tabControl->Setup(UITabControl::kLeft, kTabThickness, kTabMargin, true, false, true, 0, 0, 0, 0, 0, 0);
    m_tabControl->Move(kTabX, kTabY);
    AddChild(m_tabControl);
    for (int msg : kTabCaptionMsgs) {
        m_tabControl->AddTab(MsgStr(msg), "");
    }
    m_tabControl->m_tabColors[kFavouriteTab] = kFavouriteTabColour;
    m_tabControl->Invalidate();

    m_dropLockCheck = new UICheckBox();
    m_dropLockCheck->SetBitmaps(UIPath("inventory\\item_drop_lock_on.bmp").c_str(),
                                UIPath("inventory\\item_drop_lock_off.bmp").c_str());
    m_dropLockCheck->Create(kDropLockWidth, kDropLockHeight);
    m_dropLockCheck->SetId(CMD_CHECKBOX);
    // The box starts from the stored flag. CMD_CHECKBOX flips that flag instead of reading the
    // box, so a command sent during this setup would reverse the player's setting.
    m_dropLockCheck->SetCheckQuiet(g_gameState.m_inventoryDropBlocked != 0 ? 1 : 0);
    m_dropLockCheck->SetToolTip(MsgStr(kDropLockTipMsg));
    m_dropLockCheck->Move(kDropLockX, height - kDropLockFromBottom);
    AddChild(m_dropLockCheck);

    m_countIcon = new UIStaticBitmap();
    m_countIcon->SetBitmap(UIPath("inventory\\icon_num.bmp").c_str());
    // The size comes from the bitmap, so it is set first. The lower bound of 1 keeps the control
    // from being created with no area if the bitmap reports a size of 0.
    m_countIcon->Create(std::max(1, m_countIcon->GetWidth()), std::max(1, m_countIcon->GetHeight()));
    m_countIcon->SetToolTip(MsgStr(kCountTipMsg));
    m_countIcon->Move(kCountIconX, height - kCountIconFromBottom);
    AddChild(m_countIcon);
}

// The base rule, with the height keeping room for the tab strip.
void UIItemWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int strip = m_tabControl != nullptr ? m_tabControl->GetHeight() : 0;
    const int least = strip + kFrameRoom;
    // The tab strip's need is applied after the clamp, so it wins even over kMaxHeight.
    const int wanted = std::max(std::clamp(requestedHeight, kMinHeight, kMaxHeight), least);
    // Rounds down to whole rows above the least height. With a strip of 100 and a cell of 32, a
    // request of 200 gives a least height of 138, room for one row out of the spare 62, and a
    // result of 170.
    const int height = least + kCell * ((wanted - least) / kCell);
    const int width = SnapWidth(requestedWidth);
    if (width != m_w || height != m_h) {
        ApplyGridSize(width, height);
        Invalidate();
        if (m_baseButton != nullptr) {
            m_baseButton->Move(3, 3);
        }
        if (m_minimizeButton != nullptr) {
            m_minimizeButton->Move(width - 28, 3);
        }
        if (m_closeButton != nullptr) {
            m_closeButton->Move(width - 14, 3);
        }
    }
    // Set even when the size did not change, so that unfolding returns to the latest full height.
    m_restoreHeight = height;
    g_windowMgr.UpdateSnapRect(this);
    if (m_dropLockCheck != nullptr) {
        m_dropLockCheck->Move(kDropLockX, m_h - kDropLockFromBottom);
    }
    if (m_countIcon != nullptr) {
        m_countIcon->Move(kCountIconX, m_h - kCountIconFromBottom);
    }
}

// The folded state has no flag of its own: a height equal to kTitleHeight is the sign. The full
// height is saved before folding, since m_h is about to lose it.
void UIItemWnd::ToggleMinimize() {
    const int oldHeight = m_h;
    int height = kTitleHeight;
    if (m_h == kTitleHeight) {
        height = m_restoreHeight;
    } else {
        m_restoreHeight = m_h;
    }
    Resize(m_w, height);
    g_windowMgr.UpdateSnapRect(this);
    g_windowMgr.BringToFront(this);
    if (height != oldHeight) {
        // Windows docked to this one move by the change in height, which is negative when folding,
        // so the chain closes up or makes room.
        g_snapMgr.ShiftDockedChain(this, 0, height - oldHeight, 3);
    }
}

void UIItemWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    // A rectangle that fails any test is reset as a whole, in place, so the caller's saved record
    // changes too.
    if (!IsRectValid(*rect, ModeScreenWidth(), ModeScreenHeight())) {
        ResetRect(*rect);
    }
    // Applies the full height first, even for a window saved minimized, because folding below
    // takes the height to restore from the current one.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->orgHeight, 0);
    m_tab = rect->curTab;
    // The filters start at their widest values here whatever the rectangle holds.
    m_usableFilter = 3;
    m_equipFilter = 3;
    m_otherFilter = 4;
    if (m_tabControl != nullptr) {
        m_tabControl->SelectTab(rect->curTab);
    }
    Invalidate();
    Refresh();
    // Differing heights mean the window was saved folded. The command is a toggle, so it relies on
    // the window being unfolded at this point, as the resize above leaves it.
    if (rect->h != rect->orgHeight) {
        SendMsg(this, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    }
    Move(rect->x, rect->y);
}

void UIItemWnd::StoreInfo() {
    if (m_rect == nullptr) {
        return;
    }
    StoreWindowRect(m_rect, *this);
    // Keeps the full height even while folded. BindRect compares it with h to tell whether to fold
    // the window again.
    m_rect->orgHeight = m_restoreHeight;
    m_rect->curTab = m_tab;
    m_rect->curRadio[0] = m_usableFilter;
    m_rect->curRadio[1] = m_equipFilter;
    m_rect->curRadio[2] = m_otherFilter;
}

// ---- drops ----

void UIItemWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    if (drag == nullptr || HasWindow(WID_EXCHANGEWND)) {
        UIItemBaseWnd::OnDrop(x, y, drag);
        return;
    }
    switch (drag->source) {
    case kFromInventory:
        if (drag->target != nullptr && drag->target == m_tabControl) {
            // Only a drop on the tab strip sends something: 0 for the favourite tab and 1 for
            // anywhere else on the strip. Dropping on the grid just ends the drag.
            SendIndexPacket(kTabPacket, drag->id, m_tabControl->TabAt(x, y) == kFavouriteTab ? 0 : 1);
        }
        break;
    case kFromStorage:
    case kFromCart:
    case kFromMail:
        if (drag->count != 1) {
            g_windowMgr.SetWindowShow(WID_ITEMDROPCNTWND, 1);
            if (UIWindow* prompt = g_windowMgr.GetWindow(WID_ITEMDROPCNTWND)) {
                prompt->SendMsg(this, UIItemDropCntWnd::UIM_SETPURPOSE, kPromptForInventory, 0, 0, 0);
            }
            // Returns without cancelling the drag, because CompleteDrop still needs the record
            // once the amount is known.
            return;
        }
        [[fallthrough]];
    case kFromEquipment:
    case kFromSwapSet1:
    case kFromSwapSet2: SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0); return;
    case kFromMaterial:
        if (UIWindow* make = g_windowMgr.GetWindow(WID_MAKETARGETPROCESSWND)) {
            // The name is passed as a pointer into the drag record, so this has to come before the
            // cancel at the end.
            make->SendMsg(this, kRemoveMaterialMsg, reinterpret_cast<std::intptr_t>(drag->name.c_str()), 0, 0, 0);
        }
        break;
    case kFromRefining:
        // The refining window's own item dropped back: its slot empties.
        if (auto* refining = dynamic_cast<UIRefiningWnd*>(g_windowMgr.GetWindow(WID_REFININGWND))) {
            refining->Reset();
        }
        break;
    default: break;
    }
    SendGameModeRequest(MM_CANCEL_DRAG);
}

// Completes a drop from the record the game mode holds (a stack of 1 at once, or the amount
// the prompt wrote). A cleared record, as after a cancel, moves and sends nothing.
void UIItemWnd::CompleteDrop() {
    CGameMode* mode = RunningGameMode();
    if (mode == nullptr || mode->m_drag.source == 0) {
        return;
    }
    // A reference into the game mode's own record, not a copy. The cancel must stay last, or the
    // ids and counts read below would already be cleared.
    const SDragInfo& drag = mode->m_drag;
    switch (drag.source) {
    case kFromEquipment: SendGameModeRequest(MM_TAKE_OFF_ITEM, drag.slot, 0); break;
    case kFromStorage: SendGameModeRequest(MM_STORE_TAKE, drag.id, drag.count); break;
    case kFromCart: SendGameModeRequest(MM_CART_TAKE, drag.id, drag.count); break;
    case kFromMail:
        if (UIWindow* compose = g_windowMgr.GetWindow(WID_TSDEXCOMPOSEWND)) {
            compose->SendMsg(this, kMailTakeItemMsg, drag.id, drag.count, 0, 0);
        }
        break;
    // The two swap sets share one request and differ only in the last argument, 0 or 1.
    case kFromSwapSet1: SendGameModeRequest(MM_SWAP_SET_REMOVE, drag.slot, 0); break;
    case kFromSwapSet2: SendGameModeRequest(MM_SWAP_SET_REMOVE, drag.slot, 1); break;
    default: break;
    }
    SendGameModeRequest(MM_CANCEL_DRAG);
}

int UIItemWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                       std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        // Nothing in this branch may use a member after the call, since the window may no longer
        // exist.
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_ITEMWND); break;
        case CMD_MINIMIZE: ToggleMinimize(); break;
        case CMD_CHECKBOX: g_gameState.m_inventoryDropBlocked = g_gameState.m_inventoryDropBlocked != 0 ? 0 : 1; break;
        default: break;
        }
        return 0;
    case UIM_RESIZE_DRAG:
        // Drags with another mode are dropped without reaching the base class. BindRect passes
        // kResizeMode as well, so restoring a size follows the same rules as dragging the grip.
        if (a == kResizeMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_TAB_CHANGED:
        m_tab = static_cast<int>(a);
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: CompleteDrop(); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drawing ----

void UIItemWnd::DrawSwapMark(int x, int y) {
    // Each bitmap is drawn only if it loads. The backing is scaled to 24 by 24, while the mark
    // keeps its own size and goes on top.
    if (const CBitmapRes* back = LoadUIBitmap(UIPath("swap_equipment\\bg_change.bmp"))) {
        DrawBitmapScaled(x, y, 24, 24, back, true);
    }
    if (const CBitmapRes* mark = LoadUIBitmap(UIPath("swap_equipment\\ico_change.bmp"))) {
        DrawBitmap(x, y, mark, true);
    }
}

void UIItemWnd::DrawCountLine() {
    const int count = CountItemsShown();
    const std::string shown = std::to_string(count);
    const int y = m_h - kCountFromBottom;
    // The colour changes at the limit itself: 99 is still drawn in the normal colour, 100 in the
    // full one.
    TextOut(kCountX, y, shown.c_str(), 0, 0, kCountSize, count < kCountLimit ? kCountColour : kCountFullColour);
    const std::string limit = "/" + std::to_string(kCountLimit);
    // The limit starts one pixel after the measured count, so it shifts as digits are added. If
    // "97" is 12 wide, "/100" starts at 48.
    TextOut(kCountX + 1 + GetTextWidth(shown.c_str(), 0, 0, kCountSize), y, limit.c_str(), 0, 0, kCountSize, kBlack);
}

void UIItemWnd::OnDraw() {
    DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    // A folded window shows its title bar alone. The positions below count up from the bottom edge
    // and would fall on or above the title.
    if (m_h == kTitleHeight) {
        return;
    }
    DrawGridFrame(m_h > kDefaultHeight, 0);
    FillRect(20, kGridTop, 1, m_h - kFrameRoom, 0xC0C0C0);
    FillRect(18, m_h - 21, 2, 1, 0xFFFFFF);
    // Empty cells come before the items, so the icons are painted over them, and the swap mark in
    // turn goes over its icon.
    DrawEmptyCells();
    ForEachCell([&](int index, int column, int row) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(index)];
        const int x = kGridLeft + 4 + kCell * column;
        const int y = kGridTop + 4 + kCell * row;
        DrawItemIconWithCount(x, y, item, false, false);
        if (g_gameState.IsInSwapSets(item.index)) {
            DrawSwapMark(x, y);
        }
        return true;
    });
    DrawCountLine();
}
