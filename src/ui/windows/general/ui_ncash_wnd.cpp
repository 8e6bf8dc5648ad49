/*
 * Lets the player browse the cash shop by tab and page, fill a cart and send the purchase. The tab
 * lists and the purchase list live in g_gameState; m_itemList and m_cart are copies that must be
 * rebuilt after a change. SendMsg drives the window: kMsgOpen sets tab and points, kMsgTabChanged
 * recounts the pages, and UIM_UPDATE reloads the item list. A drag starts in OnLBtnDown, is sorted
 * out in OnDrop and takes effect in DropItem, which changes the purchase list and m_total
 * together.
 */
#include "ui/windows/general/ui_ncash_wnd.h"

#include <algorithm>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/drag_record.h"
#include "modes/game/game_mode.h"
#include "net/tes_connection.h"
#include "platform/win32/win_registry.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_edit_ctrl_variants.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/drop_pass_through.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Tab pictures: "신규", "인기", "한정", "임대장비", "영구장비", "버프", "회복", "기타", "검색".
constexpr const char* kTabNames[UInCashWnd::kTabs] = {
    "\xBD\xC5\xB1\xD4",
    "\xC0\xCE\xB1\xE2",
    "\xC7\xD1\xC1\xA4",
    "\xC0\xD3\xB4\xEB\xC0\xE5\xBA\xF1",
    "\xBF\xB5\xB1\xB8\xC0\xE5\xBA\xF1",
    "\xB9\xF6\xC7\xC1",
    "\xC8\xB8\xBA\xB9",
    "\xB1\xE2\xC5\xB8",
    "\xB0\xCB\xBB\xF6",
};
// The tab after the eight category tabs; its list in g_gameState is filled by Search.
constexpr int kSearchTab = 8;
constexpr int kFirstTabTip = 1846;
constexpr int kSearchTip = 1095;
constexpr int kCmdClose = 190;
constexpr int kClosePacket = 0x84A;
constexpr int kBuyPacket = 0x848;
constexpr int kMaxBuyPacket = 2048;
constexpr int kNotEnoughMsg = 1254;
constexpr int kConfirmMsg = 1253;
constexpr int kNoHitsMsg = 1069;
constexpr int kPointsMsg = 1858;
constexpr int kSearchLabelMsg = 2071;
constexpr int kPriceMsg = 1854;
constexpr int kCountMsg = 1855;
constexpr int kPiecesMsg = 1856;
// The one answer Buy accepts as consent; any other leaves without sending.
constexpr int kAnswerYes = 176;
constexpr int kCountPrompt = 15;
constexpr int kPromptPurpose = 13;
constexpr int kCartX = 443;
// Rows drawn and tested for hits. The scroll limits use kCartShown instead, so the top entry stops
// at the count less 3.
constexpr int kCartRows = 4;
constexpr int kCartShown = 3;
constexpr char kRegistrySubKey[] = "\\AuraCash";
constexpr char kRegistryValue[] = "CASH_CATEGORY";

std::string BasicPath(const std::string& name) { return std::string(kUIFolder) + "basic_interface\\" + name; }

// The looks are named before Create because the size is that of the largest one. The picture for a
// selected button goes in as LOOK_DISABLED, the state SelectTab gives the current tab.
UIBitmapButton* MakeButton(const std::string& normal, const std::string& hover, const std::string& pressed,
                           const std::string& selected) {
    auto* button = new UIBitmapButton();
    button->SetBitmapName(normal.c_str(), UIBitmapButton::LOOK_NORMAL);
    button->SetBitmapName(hover.c_str(), UIBitmapButton::LOOK_HOVER);
    button->SetBitmapName(pressed.c_str(), UIBitmapButton::LOOK_PRESSED);
    button->SetBitmapName(selected.c_str(), UIBitmapButton::LOOK_DISABLED);
    button->Create(button->GetLargestWidth(), button->GetLargestHeight());
    return button;
}

std::string Thousands(std::int64_t value) {
    char number[40];
    FormatNumber64(value, number, sizeof(number));
    return number;
}

std::string RegistryPath() { return std::string(ShellRegistryRoot()) + kRegistrySubKey; }

void SendToMode(int message) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, 0, 0, 0, 0);
    }
}

// Appends the low 16 bits, low byte first: 0x848 becomes 0x48, 0x08. Higher bits are dropped.
void PutU16(std::vector<BYTE>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
    bytes.push_back(static_cast<BYTE>((value >> 8) & 0xFF));
}

// The low half goes first, so 0x12345678 is stored as 78 56 34 12.
void PutU32(std::vector<BYTE>& bytes, std::uint32_t value) {
    PutU16(bytes, value & 0xFFFF);
    PutU16(bytes, value >> 16);
}

} // namespace

bool UInCashWnd::NeedsFrameRefresh() { return true; }

// Gives 0, the first tab, when the key or the value cannot be read. The stored number is passed on
// as it is, with its sign, so the caller has to bring it into the range of tabs.
std::int64_t UInCashWnd::ReadStoredTab() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, RegistryPath().c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) {
        return 0;
    }
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof(value);
    const bool read =
        RegQueryValueExA(key, kRegistryValue, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS;
    RegCloseKey(key);
    return read ? static_cast<std::int32_t>(value) : 0;
}

void UInCashWnd::OnCreate(int width, int height) {
    // The lists are emptied before the UIM_UPDATE below, so the window starts with an empty page
    // instead of items from an earlier visit.
    g_gameState.ClearShopLists();
    m_cart.clear();
    m_pages = 1;
    m_page = 1;
    g_gameState.ClearCashShopTab(kSearchTab);
    SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
    AddCloseButton("Alt+X", 0);
    const char* label = MsgStr(kSearchLabelMsg);
    // The label's width depends on the message text, so it is measured and the edit field starts
    // right behind it.
    const int labelWidth = GetTextWidth(label, 0, 0, 12);
    m_searchLabel = new UIStaticText();
    m_searchLabel->Create(labelWidth, 12);
    m_searchLabel->Move(20, 26);
    m_searchLabel->SetText(label, 0);
    AddChild(m_searchLabel);
    m_searchEdit = new UIEditCtrl2();
    m_searchEdit->Create(64, 18);
    m_searchEdit->Move(20 + labelWidth, 22);
    m_searchEdit->m_maxLength = 20;
    m_searchEdit->SetBackColor(215, 215, 215);
    AddChild(m_searchEdit);
    // Must follow the edit field, since the find button is placed by the field's position and
    // width.
    AddButtons();
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - 15, 17, UIScrollBar::kVertical, 463);
    m_scrollBar->SetRange(4, 4, 8);
    m_cartTop = 0;
    m_scrollBar->SetPos(0);
    AddChild(m_scrollBar);
    // The bar stays hidden until DropFromPage brings the cart to four entries.
    m_scrollBar->SetShow(0);
    (void)height;
}

// Fills m_buttons in three runs: the tabs from 0, the four page buttons from kTabs and the four
// action buttons from kTabs + 4. SelectTab relies on a tab's button having the tab's own number as
// its index.
void UInCashWnd::AddButtons() {
    for (int n = 0; n < kTabs; ++n) {
        const std::string base = BasicPath(kTabNames[n]);
        UIBitmapButton* tab = MakeButton(base + "b.bmp", base + "a.bmp", base + "a.bmp", base + "a.bmp");
        // Tabs are stacked 45 pixels apart: tab 0 at y 74, tab 8 at y 434.
        tab->Move(4, 74 + 45 * n);
        tab->SetId(kCmdFirstTab + n);
        // Tabs 0 to 7 use messages 1846 to 1853. The next number, 1854, is already the price
        // label, so the search tab has a tip of its own.
        tab->SetToolTip(MsgStr(n < kSearchTab ? kFirstTabTip + n : kSearchTip));
        m_buttons[n] = tab;
    }
    struct Plain {
        const char* name;
        int x, command;
        const char* tip;
        int tipMsg;
    };
    const Plain pages[] = {{"NC_FirstPage", 203, kCmdFirstPage, nullptr, 1844},
                           {"NC_PrevPage", 216, kCmdPrevPage, "<=", 0},
                           {"NC_NextPage", 276, kCmdNextPage, "=>", 0},
                           {"NC_LastPage", 290, kCmdLastPage, nullptr, 1845}};
    for (int k = 0; k < 4; ++k) {
        const std::string path = BasicPath(std::string(pages[k].name) + ".bmp");
        UIBitmapButton* button = MakeButton(path, path, path, path);
        button->Move(pages[k].x, m_h - 20);
        button->SetId(pages[k].command);
        // The arrows carry literal tips; a null tip means that the message number is used.
        button->SetToolTip(pages[k].tip != nullptr ? pages[k].tip : MsgStr(pages[k].tipMsg));
        m_buttons[kTabs + k] = button;
    }
    const Plain actions[] = {{"btn_buy", m_w - 150, kCmdBuy, nullptr, 1842},
                             {"btn_cancel", m_w - 100, kCmdClearCart, nullptr, 1843},
                             {"btn_close", m_w - 50, kCmdClose, nullptr, 1299},
                             {"btn_find", 0, kCmdFind, nullptr, kSearchTip}};
    for (int k = 0; k < 4; ++k) {
        const std::string base = std::string(kUIFolder) + actions[k].name;
        UIBitmapButton* button = MakeButton(base + ".bmp", base + "_a.bmp", base + "_b.bmp", base + "_a.bmp");
        // The find button ignores the x of 0 in the table and sits 10 pixels right of the edit
        // field.
        if (actions[k].command == kCmdFind) {
            button->Move(m_searchEdit->GetX() + m_searchEdit->GetWidth() + 10, 22);
        } else {
            button->Move(actions[k].x, m_h - 25);
        }
        button->SetId(actions[k].command);
        button->SetToolTip(MsgStr(actions[k].tipMsg));
        m_buttons[kTabs + 4 + k] = button;
    }
    for (UIBitmapButton* button : m_buttons) {
        AddChild(button);
    }
}

void UInCashWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

void UInCashWnd::Bind(UIWindowRect* rect) {
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    // Kept from here on, so that StoreInfo can hand the same entry to StoreWindowRect. A refused
    // entry leaves the earlier one bound.
    m_rect = rect;
    if (!IsWindowRectValid("UInCashWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        // The factory's place: (0, 30) on a 640 x 480 screen.
        rect->x = (g_windowMgr.GetUIWidth() - 640) / 2;
        // Multiplied before dividing, since 30 / 480 would be 0 in whole numbers: a height of 768
        // gives 48.
        rect->y = g_windowMgr.GetUIHeight() * 30 / 480;
        rect->w = 640;
        rect->h = 508;
    }
    Move(rect->x, rect->y);
}

// ---- the page and the cart ----

void UInCashWnd::RebuildPage() {
    // Copies the list of the current tab; the page is cut out of it later, when drawing and
    // testing hits. Records with index 0 count as empty and are left out.
    m_itemList.clear();
    for (int k = 0, n = g_gameState.GetCashShopTabCount(m_tab); k < n; ++k) {
        const SItemRecord item = g_gameState.GetCashShopItem(m_tab, k);
        if (item.index != 0) {
            m_itemList.push_back(item);
        }
    }
    Invalidate();
}

void UInCashWnd::RebuildCart() {
    // Has to run after each change to the purchase list: drawing, the wheel and the scroll limits
    // go by m_cart and its size.
    m_cart.clear();
    for (int k = 0, n = g_gameState.GetPurchaseCount(); k < n; ++k) {
        const SItemRecord item = g_gameState.GetPurchaseItemAt(k);
        if (item.index != 0) {
            m_cart.push_back(item);
        }
    }
    Invalidate();
}

// Moves the first visible cart entry and the bar together. The value is taken as it comes, so the
// callers do the limiting.
void UInCashWnd::SetCartTop(int top) {
    m_cartTop = top;
    m_scrollBar->SetPos(m_cartTop);
    m_scrollBar->Invalidate();
}

// Releases the old button while m_tab still names it, then presses the new one. The number is used
// as an index unchecked, so it must be a valid tab. The item list is not reloaded here; the
// callers send kMsgTabChanged for that.
void UInCashWnd::SelectTab(int tab) {
    if (m_buttons[m_tab] != nullptr) {
        m_buttons[m_tab]->SetState(0);
        m_buttons[m_tab]->Invalidate();
    }
    m_tab = tab;
    if (m_buttons[m_tab] != nullptr) {
        m_buttons[m_tab]->SetState(UIBitmapButton::LOOK_DISABLED);
        m_buttons[m_tab]->Invalidate();
    }
}

// Finds the item under a point and tells page from cart by the sign of m_hitSlot: 0 and up is a
// slot on the page, while a cart entry is stored as -1 - index, so entries 0 and 2 become -1 and
// -3. On a miss neither item nor m_hitSlot is changed, so m_hitSlot has a meaning only after a
// true result.
bool UInCashWnd::HitTestItem(int x, int y, SItemRecord& item) {
    if (x < 64 || x > 620 || y < 50 || y > m_tabTop + 440) {
        return false;
    }
    for (int r = 0; r < kCartRows; ++r) {
        // Both edges belong to a row, so a point on the line between two rows goes to the upper
        // one, which is tried first.
        if (y < m_gridTop + m_rowHeight * r || y > m_gridTop + m_rowHeight * (r + 1)) {
            continue;
        }
        if (x <= kCartX) {
            // The left column holds slots 0 to 3, the right one 4 to 7. The third row on the right
            // is slot 6, which on page 2 is item kPerPage + 6. DrawItems uses the same order, so
            // the two must change together.
            const int slot = x <= 251 ? r : r + 4;
            const int index = kPerPage * (m_page - 1) + slot;
            if (index >= static_cast<int>(m_itemList.size())) {
                return false;
            }
            m_hitSlot = slot;
            item = m_itemList[static_cast<std::size_t>(index)];
            return true;
        }
        const int index = m_cartTop + r;
        if (index >= g_gameState.GetPurchaseCount()) {
            return false;
        }
        m_hitSlot = -1 - index;
        item = g_gameState.GetPurchaseItemAt(index);
        return true;
    }
    return false;
}

void UInCashWnd::OnLBtnDown(int x, int y) {
    // Only a press on the title strip reaches the frame. It then falls through, but HitTestItem
    // rejects anything above y 50.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
    SItemRecord item;
    if (!HitTestItem(x, y, item)) {
        return;
    }
    auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    if (mode == nullptr) {
        return;
    }
    if (m_hitSlot < 0) {
        mode->BeginItemDrag(kDragFromCart, item, 1, -1);
    } else {
        // DropItem builds its record from the drag, without a bindState, so the value is kept here
        // for DropFromPage to put back. Buy sends it with each item.
        m_pickedTab = static_cast<std::uint16_t>(item.bindState);
        mode->BeginItemDrag(kDragFromPage, item, 1, -1);
    }
}

// Takes a whole cart entry out at once, with its full count; a double click on the page does
// nothing.
void UInCashWnd::OnLBtnDblClk(int x, int y) {
    SItemRecord item;
    if (!HitTestItem(x, y, item) || m_hitSlot >= 0) {
        return;
    }
    g_gameState.RemovePurchaseItem(item);
    // The cast comes before the product so that it is worked out in 64 bits: 30,000 pieces at
    // 100,000 make 3,000,000,000, more than a 32-bit int holds.
    m_total -= static_cast<std::int64_t>(item.count) * item.price;
    RebuildCart();
    DropFromCart(item);
}

void UInCashWnd::OnRBtnDown(int x, int y) {
    SItemRecord item;
    // Cart entries have a negative slot and show no details.
    if (!HitTestItem(x, y, item) || m_hitSlot < 0) {
        return;
    }
    if (UIWindow* info = g_windowMgr.MakeWindow(WID_ITEMCOLLECTIONWND)) {
        // The message carries the address of a local record, which is gone when this handler
        // returns.
        info->SendMsg(this, UIM_SHOWITEMINFO, reinterpret_cast<std::intptr_t>(&item), 0, 0, 0);
    }
}

void UInCashWnd::OnWheel(int delta) {
    // With three entries or fewer there is nothing to scroll, and the bound in UIM_PAGEDOWN would
    // drop below zero: one entry gives 1 - 3 = -2.
    if (static_cast<int>(m_cart.size()) > kCartShown) {
        SendMsg(this, delta < 0 ? UIM_PAGEDOWN : UIM_PAGEUP, 0, 0, 0, 0);
    }
}

// ---- drops ----

void UInCashWnd::OnDrop(int x, int y, const SDragInfo* drag) {
    // Decides by source and side what a drop means: page to cart adds, cart to page removes,
    // anything else cancels the drag. The two tests meet without a gap, at x 445 and up for the
    // cart and 444 and down for the page.
    if (IsDropPassThrough() || drag == nullptr) {
        UIWindow::OnDrop(x, y, drag);
        return;
    }
    if (drag->source == kDragFromPage && x > kCartX + 1) {
        // An addition goes through the count prompt first; the cart itself is changed in DropItem,
        // on UIM_DROPITEM.
        g_windowMgr.SetWindowShow(kCountPrompt, 1);
        if (UIWindow* prompt = g_windowMgr.GetWindow(kCountPrompt)) {
            prompt->SendMsg(this, kPromptPurpose, 19, 0, 0, 0);
        }
    } else if (drag->source == kDragFromCart && x < kCartX + 2) {
        const std::int32_t count = g_gameState.GetPurchaseItemCount(drag->name);
        // A single piece leaves no count to choose, so the prompt is skipped. With more, the
        // prompt is told how many the cart holds.
        if (count <= 1) {
            SendMsg(this, UIM_DROPITEM, 0, 0, 0, 0);
        } else {
            g_windowMgr.SetWindowShow(kCountPrompt, 1);
            if (UIWindow* prompt = g_windowMgr.GetWindow(kCountPrompt)) {
                prompt->SendMsg(this, kPromptPurpose, 20, count, 0, 0);
            }
        }
    } else {
        SendToMode(MM_CANCEL_DRAG);
    }
}

// Fits the scroll bar to the cart after a removal, so it must run once the purchase list has
// already shrunk. The record passed in is not used.
void UInCashWnd::DropFromCart(const SItemRecord&) {
    const int n = g_gameState.GetPurchaseCount();
    if (n <= kCartShown) {
        SetCartTop(0);
        m_scrollBar->SetRange(4, 4, 4);
        m_scrollBar->SetShow(0);
    } else if (n <= 6) {
        m_scrollBar->SetRange(4, 4, n + 1);
        // Pulls the top back when the list got shorter: with six entries and top 3, removing one
        // leaves five and top 2.
        SetCartTop(std::min(m_cartTop, n - kCartShown));
    }
}

// Adds an item and scrolls so that the end of the cart is in view. The fourth entry makes the bar
// appear with top 1; with six entries the top is 6 - 3 = 3.
void UInCashWnd::DropFromPage(SItemRecord item) {
    item.bindState = static_cast<std::int16_t>(m_pickedTab);
    g_gameState.AddPurchaseItem(item);
    m_total += static_cast<std::int64_t>(item.count) * item.price;
    const int n = g_gameState.GetPurchaseCount();
    if (n == 4) {
        m_scrollBar->SetShow(1);
        m_scrollBar->SetRange(4, 4, 5);
        SetCartTop(1);
    } else if (n >= 5 && n <= 7) {
        m_scrollBar->SetRange(4, 4, n + 1);
        SetCartTop(n - kCartShown);
    }
}

void UInCashWnd::DropItem() {
    auto* mode = dynamic_cast<CGameMode*>(g_modeMgr.GetGameMode());
    if (mode == nullptr) {
        return;
    }
    // This is a reference into the mode's own drag record, so everything needed is copied out
    // before the drag is cancelled at the end.
    const SDragInfo& drag = mode->m_drag;
    SItemRecord item;
    item.itemIdText = drag.name;
    item.index = drag.id;
    item.count = drag.count;
    item.price = drag.itemA;
    item.salePrice = drag.itemB;
    item.type = drag.index;
    item.identified = static_cast<std::uint8_t>(drag.identified);
    if (drag.source == kDragFromCart) {
        // A removal is priced by the cart's own record, not by the drag, while the count is the
        // dragged one, so part of an entry can be taken out.
        const SItemRecord held = g_gameState.GetPurchaseItemByText(drag.name);
        item.price = held.price;
        g_gameState.RemovePurchaseItem(item);
        m_total -= static_cast<std::int64_t>(item.count) * item.price;
        DropFromCart(item);
    } else if (drag.source == kDragFromPage) {
        // A full cart takes nothing more, not even further pieces of an item it already holds; the
        // drag still has to be ended.
        if (g_gameState.GetPurchaseCount() >= kCartLimit) {
            SendToMode(MM_CANCEL_DRAG);
            return;
        }
        DropFromPage(item);
    }
    RebuildCart();
    SendToMode(MM_CANCEL_DRAG);
}

// ---- commands ----

void UInCashWnd::Close() {
    // Tells the server first, with a packet that is just its number, low byte first, and then
    // removes the window.
    BYTE packet[2] = {kClosePacket & 0xFF, kClosePacket >> 8};
    GetConnection().Send(static_cast<int>(sizeof(packet)), packet);
    g_windowMgr.DeleteWindow(WID_NCASHWND);
}

// Checks the total against the points, asks the player, then sends the list. The cart is left as
// it is; kMsgSetPoints clears it when new points arrive.
void UInCashWnd::Buy() {
    if (m_total < 1) {
        return;
    }
    // A total equal to the points can still be bought.
    if (m_cashPoints < m_total) {
        g_windowMgr.SendMsg(UIMGR_ADDCHATLINE, reinterpret_cast<std::intptr_t>(MsgStr(kNotEnoughMsg)), 255, 0, 0);
        return;
    }
    const std::string question = FormatMsgText(MsgStr(kConfirmMsg), {static_cast<long long>(m_total)});
    if (g_windowMgr.ShowMessageBox(question.c_str(), 2, 1, 1, 0, "message", 280, 120, 0) != kAnswerYes) {
        return;
    }
    const int n = g_gameState.GetPurchaseCount();
    // The head takes 2 + 2 + 2 + 4 bytes and each entry 4 + 4 + 2, both 10: three entries make 40
    // bytes. The limit of 2048 allows 203 entries. A change to the fields below must change this
    // sum too.
    const int length = 10 * (n + 1);
    if (n <= 0 || length > kMaxBuyPacket) {
        return;
    }
    std::vector<BYTE> packet;
    PutU16(packet, kBuyPacket);
    PutU16(packet, static_cast<std::uint32_t>(length));
    PutU16(packet, static_cast<std::uint32_t>(n));
    PutU32(packet, 0);
    for (int k = 0; k < n; ++k) {
        const SItemRecord item = g_gameState.GetPurchaseItemAt(k);
        // The id is kept as text; strtol gives 0 for one that does not start with a number.
        PutU32(packet, static_cast<std::uint32_t>(std::strtol(item.itemIdText.c_str(), nullptr, 10)));
        PutU32(packet, static_cast<std::uint32_t>(item.count));
        PutU16(packet, static_cast<std::uint16_t>(item.bindState));
    }
    GetConnection().Send(static_cast<int>(packet.size()), packet.data());
}

void UInCashWnd::Search() {
    std::string text = m_searchEdit->GetText();
    if (text.empty()) {
        return;
    }
    // Text and names are both lowered, so case does not matter, and a match anywhere in the name
    // counts.
    MakeLowerDBCS(text);
    // The old results go before the search, so one without hits leaves the tab empty.
    g_gameState.ClearCashShopTab(kSearchTab);
    CGameState::ItemList& hits = g_gameState.m_cashShopTabLists[kSearchTab];
    // The loop also comes to the search tab itself, with the number of hits found so far; the test
    // against listed items skips them.
    for (int tab = 0; tab < kTabs; ++tab) {
        for (int k = 0, n = g_gameState.GetCashShopTabCount(tab); k < n; ++k) {
            const SItemRecord item = g_gameState.GetCashShopItem(tab, k);
            std::string name = item.GetName();
            MakeLowerDBCS(name);
            // An item offered in two tabs is listed once.
            if (name.find(text) != std::string::npos && !g_gameState.IsInLastCashShopTab(item.GetItemId())) {
                hits.push_back(item);
            }
        }
    }
    if (hits.empty()) {
        g_windowMgr.ShowMessageBox(MsgStr(kNoHitsMsg), 0, 1, 0, 0, "message", 280, 120, 0);
    }
    m_searchEdit->SetText("");
    // Takes the same way as a click on the search tab: it is selected, stored, and its pages are
    // counted from the new hits.
    SendMsg(this, UIM_COMMAND, kCmdFirstTab + kSearchTab, 0, 0, 0);
}

void UInCashWnd::ClearCart() {
    // Total, purchase list, its copy and the scroll position are reset together; a leftover total
    // would let Buy pass its first check with nothing in the cart.
    m_total = 0;
    g_gameState.ClearPurchaseList();
    m_cart.clear();
    m_cartTop = 0;
    m_scrollBar->SetPos(0);
    m_scrollBar->Invalidate();
    m_scrollBar->SetShow(0);
    Invalidate();
}

int UInCashWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d) {
    const int cartCount = static_cast<int>(m_cart.size());
    switch (message) {
    case UIM_COMMAND:
        if (a == kCmdClose) {
            Close();
        } else if (a == kCmdBuy) {
            Buy();
        } else if (a == kCmdPrevPage && m_page >= 2) {
            --m_page;
        } else if (a == kCmdNextPage && m_page < m_pages) {
            ++m_page;
        } else if (a == kCmdFirstPage) {
            m_page = 1;
        } else if (a == kCmdLastPage) {
            m_page = m_pages;
        } else if (a == kCmdFind) {
            Search();
        } else if (a == kCmdClearCart) {
            ClearCart();
        } else if (a >= kCmdFirstTab && a < kCmdFirstTab + kTabs) {
            SelectTab(static_cast<int>(a - kCmdFirstTab));
            HKEY key = nullptr;
            // Remembers the tab for the next kMsgOpen, creating the key if needed. A failure is
            // ignored and the tab changes all the same.
            if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, RegistryPath().c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS, nullptr, &key, nullptr) == ERROR_SUCCESS) {
                const DWORD value = static_cast<DWORD>(m_tab);
                RegSetValueExA(key, kRegistryValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
                RegCloseKey(key);
            }
            SendMsg(this, kMsgTabChanged, 0, 0, 0, 0);
        }
        Invalidate();
        return 0;
    case kMsgScroll:
        if (cartCount < 4) {
            return 0;
        }
        // Moves one entry per message, whatever the size of a. With five entries the top stays
        // between 0 and 2.
        SetCartTop(std::clamp(m_cartTop + (a < 0 ? -1 : a > 0 ? 1 : 0), 0, cartCount - kCartShown));
        return 0;
    case UIM_PAGEUP: SetCartTop(std::max(m_cartTop - 1, 0)); return 0;
    case UIM_PAGEDOWN: SetCartTop(std::min(m_cartTop + 1, std::min(cartCount - kCartShown, 4))); return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_DROPITEM: DropItem(); return 0;
    case UIM_UPDATE: RebuildPage(); return 0;
    case kMsgOpen:
        // The stored number may be anything, so it is limited before it serves as an index: 100
        // gives the last tab, -1 the first.
        SelectTab(static_cast<int>(std::clamp<std::int64_t>(ReadStoredTab(), 0, kTabs - 1)));
        m_cashPoints = static_cast<int>(a);
        SendMsg(this, kMsgTabChanged, 0, 0, 0, 0);
        return 0;
    case kMsgTabChanged:
        // Rounds up, so one item more than a full page makes a second page. An empty tab still has
        // one page and reads 1 / 1.
        m_pages = std::max((g_gameState.GetCashShopTabCount(m_tab) + kPerPage - 1) / kPerPage, 1);
        m_page = 1;
        SendMsg(this, UIM_UPDATE, 0, 0, 0, 0);
        return 0;
    case kMsgSetPoints:
        m_cashPoints = static_cast<int>(a);
        // New points empty the cart, by the same command as the clear button.
        SendMsg(this, UIM_COMMAND, kCmdClearCart, 0, 0, 0);
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// ---- drawing ----

void UInCashWnd::DrawEntry(int x, int y, const SItemRecord& item, int nameCentre) {
    const std::string picture = std::string(kUIFolder) + "collection\\" + item.GetResName() + ".bmp";
    if (CBitmapRes* bitmap = LoadUIBitmap(picture)) {
        DrawBitmap(x, y, bitmap, true);
    }
    // Drawn 30 pixels above the window just to learn the name's width, which then centres the real
    // text: centre 535 and width 100 start it at x 485.
    const int width = DrawItemName(0, -30, item, 0, 0, 12, false);
    DrawItemNameWrapped(nameCentre - width / 2, y + 4, width + 1, item, 14);
}

void UInCashWnd::DrawItems() {
    const int first = kPerPage * (m_page - 1);
    // Stops at the end of the list, so the last page may be partly filled. Item 5 of a page comes
    // out in the right column, second row.
    for (int k = 0; k < kPerPage && first + k < static_cast<int>(m_itemList.size()); ++k) {
        const SItemRecord& item = m_itemList[static_cast<std::size_t>(first + k)];
        const int x = k < 4 ? 71 : 257;
        const int y = m_gridTop + m_rowHeight * (k % 4);
        DrawEntry(x, y, item, x + 82);
        TextOut(x + 112, y + 64, MsgStr(kPriceMsg), 0, 0, 12, 0);
        TextOutRight(x + 152, y + 84, (" " + Thousands(item.price) + " P").c_str(), 0, 0, 12, 0);
    }
    for (int k = 0; k < kCartRows && m_cartTop + k < static_cast<int>(m_cart.size()); ++k) {
        // Rows count from m_cartTop, as in HitTestItem, so a click finds the entry that is drawn
        // there.
        const SItemRecord& item = m_cart[static_cast<std::size_t>(m_cartTop + k)];
        const int y = m_gridTop + m_rowHeight * k;
        DrawEntry(453, y, item, 535);
        TextOut(565, y + 24, MsgStr(kPriceMsg), 0, 0, 12, 0);
        TextOut(550, y + 42, (" " + Thousands(item.price) + " P").c_str(), 0, 0, 12, 0);
        TextOut(565, y + 66, MsgStr(kCountMsg), 0, 0, 12, 0);
        const std::string count = " " + std::to_string(item.count) + " " + MsgStr(kPiecesMsg);
        TextOutRight(590, y + 84, count.c_str(), 0, 0, 12, 0);
    }
}

void UInCashWnd::OnDraw() {
    // The background goes first, as it would cover the rest. If it cannot be loaded, the texts and
    // items are drawn all the same.
    if (CBitmapRes* background = LoadUIBitmap(BasicPath("NC_BackGround4.bmp"))) {
        DrawBitmap(0, 0, background, false);
    }
    const std::string pages = std::to_string(m_page) + " / " + std::to_string(m_pages);
    // Ends at x 270, between the previous-page button at 216 and the next-page button at 276.
    TextOutRight(270, m_h - 20, pages.c_str(), 0, 0, 12, 0);
    const std::string points = FormatMsgText(MsgStr(kPointsMsg), {Thousands(m_cashPoints)});
    TextOutShadow(74, m_h - 20, points.c_str(), 0, 0, 0xFFFFFF, 0, 12);
    const std::string total = "Total : " + Thousands(m_total) + " P";
    TextOutShadow(326, m_h - 20, total.c_str(), 0, 0, 0xFFFFFF, 0, 12);
    DrawItems();
}
