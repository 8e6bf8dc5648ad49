/*
 * Presents the player's open shop as a view over g_gameState: Refresh copies the shop's records
 * into m_itemList, and the mouse and drawing code work from that copy. Outside code steers the
 * window through SendMsg, which turns messages into resizes, refreshes, a new title, a shop id, a
 * zell limit or a close. m_kind is fixed at construction and picks the texts, window ids, snapshot
 * tags and layout of the vending or the buying variant. AddCloseShopButton sets m_serverListed,
 * and from then on CloseShop takes a shorter path and the close-shop command is accepted.
 */
#include "ui/windows/items/ui_merchant_item_my_shop_wnd.h"

#include <algorithm>
#include <string>

#include "foundation/msg_format.h"
#include "locale/msg_str.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/game/game_mode_social_ids.h"
#include "packets/stores/store_packets.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_basic_button.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_resizer.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_static_text.h"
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

constexpr int kVendingLabelMsg = 226;
constexpr int kBuyingLabelMsg = 1734;
constexpr int kZellLimitMsg = 1735;
constexpr int kBuyingBalloonMsg = 1736;
constexpr int kOptionsBalloonMsg = 2757;
constexpr int kVendingSoundMsg = 2642;
constexpr int kBuyingSoundMsg = 2698;
constexpr int kCloseShopLabelMsg = 2925;
constexpr int kCloseShopAskMsg = 2926;
// The 16 pixel grip sits 15 pixels in from the right and bottom edges; the scroll bar uses the
// same inset from the right.
constexpr int kGripInset = 15;
constexpr int kTitleBar = 17;

} // namespace

// A kind other than 1 becomes 0, so the class has just two cases to tell apart; kind 7, for
// example, gives a vending window.
UIMerchantItemMyShopWnd::UIMerchantItemMyShopWnd(int kind) : m_kind(kind == 1 ? 1 : 0) { m_buttonBarStyle = 1; }

UIMerchantItemMyShopWnd::~UIMerchantItemMyShopWnd() = default;

int UIMerchantItemMyShopWnd::OwnId() const {
    return m_kind == 0 ? WID_MERCHANTITEMMYSHOPWND : WID_MERCHANTITEMMYSHOPWND2;
}

// Builds the controls for the given size and ends with a refresh, which then finds the scroll bar
// and the row and column counts in place. ApplyResize repeats the same offsets, so a control moved
// here has to be moved there too.
void UIMerchantItemMyShopWnd::OnCreate(int width, int height) {
    // Only a buying store gets this text, so m_zellText stays null in a vending shop and later
    // uses test it first.
    if (m_kind == 1) {
        m_zellText = new UIStaticText();
        m_zellText->Create(160, 15);
        m_zellText->Move(12, height - 26);
        m_zellText->SetText(FormatMsgText(MsgStr(kZellLimitMsg), {0}).c_str(), 0);
        AddChild(m_zellText);
    }
    m_titleText = new UIStaticText();
    m_titleText->Create(240, 15);
    m_titleText->Move(16, 2);
    m_titleText->m_shadow = 1;
    m_titleText->SetText(MsgStr(m_kind == 1 ? kBuyingLabelMsg : kVendingLabelMsg), 0);
    AddChild(m_titleText);

    m_resizer = new UIResizer();
    m_resizer->Create(16, 16);
    m_resizer->SetMode(kResizeMode);
    m_resizer->SetBitmap(UIFile("btn_resize.bmp").c_str());
    m_resizer->SetColors(kControlColorKey, kControlColorKey);
    m_resizer->Move(width - kGripInset, height - kGripInset);
    AddChild(m_resizer);

    m_scrollBar = new UIScrollBar();
    // The track is as long as the list area: a window 120 high gives 120 - 21 - 17 = 82 pixels.
    // m_rowCount below divides the same length by the cell size and drops a partial row.
    m_scrollBar->Setup(width - kGripInset, 14, UIScrollBar::kVertical, height - m_bottomMargin - kTitleBar);
    AddChild(m_scrollBar);

    m_checkBox = new UICheckBox();
    m_checkBox->Create(240, 12);
    m_checkBox->SetId(CMD_SALE_SOUND);
    m_checkBox->SetBitmapsAndText(UIFile("checkbox_1.bmp").c_str(), UIFile("checkbox_0.bmp").c_str(),
                                  MsgStr(m_kind == 1 ? kBuyingSoundMsg : kVendingSoundMsg));
    // In a buying store the zell limit fills the lines from height - 26 to height - 11, so the box
    // sits 6 pixels lower there than in a vending shop.
    m_checkBox->Move(12, height - (m_kind == 1 ? 12 : 18));
    m_checkBox->SetCheckQuiet(g_storeSaleSound != 0 ? 1 : 0);
    AddChild(m_checkBox);

    // Slot 0 holds the window's close button; slot 1 stays free for AddCloseShopButton.
    m_extraControls[0] = AddStateButton(*this, UIFile("btn_close"), width - 61, height - 24, CMD_CLOSE);
    m_columnCount = (width - kGridLeft) / kCell;
    m_rowCount = (height - m_bottomMargin - kTitleBar) / kCell;
    SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
}

// Stores only the start tick and the length; OnDraw works out the time left from them at each
// redraw. Another call restarts the countdown from now.
void UIMerchantItemMyShopWnd::StartTimer(std::uint32_t duration) {
    m_startTime = timeGetTime();
    m_duration = static_cast<std::int32_t>(duration);
}

// May be called more than once: the button is built only while its slot is null, and the other
// steps give the same result again.
void UIMerchantItemMyShopWnd::AddCloseShopButton() {
    m_serverListed = true;
    if (m_extraControls[1] == nullptr) {
        auto* button = new UIBasicButton();
        const char* label = MsgStr(kCloseShopLabelMsg);
        // The label gets 16 pixels of padding. A label 60 wide makes a button of 76 that starts at
        // m_w - 142 and ends at m_w - 66, 5 pixels short of the close button.
        const int width = GetTextWidth(label, 0, 0, 12) + 16;
        button->Create(width, 20);
        button->SetText(width, label);
        button->Move(m_w - width - 66, m_h - 24);
        button->SetId(CMD_CLOSE_SHOP);
        AddChild(button);
        m_extraControls[1] = button;
    }
    // The switch is a run-time one: a listed shop starts without the sale sound.
    g_storeSaleSound = 0;
    // The box is hidden, not destroyed, because ApplyResize moves m_checkBox without a null test.
    if (m_checkBox != nullptr) {
        m_checkBox->SetCheckQuiet(0);
        m_checkBox->SetHidden(true);
    }
    Invalidate();
}

// Asks for a redraw at each step, since the countdown changes with time alone and no message
// announces it.
void UIMerchantItemMyShopWnd::OnProcess() {
    UIItemBaseWnd::OnProcess();
    Invalidate();
}

// Rebuilds the list from nothing, so rows that have left g_gameState disappear here as well.
// Records with index 0 count as empty and are left out, which means a row number can differ from
// the position in g_gameState.
void UIMerchantItemMyShopWnd::Refresh() {
    m_itemList.clear();
    for (int i = 0; i < g_gameState.GetMyShopCount(); ++i) {
        SItemRecord item = g_gameState.GetMyShopItemAt(i);
        if (item.index != 0) {
            m_itemList.push_back(std::move(item));
        }
    }
    Invalidate();
    UpdateScrollBar();
}

void UIMerchantItemMyShopWnd::ApplyResize(int requestedWidth, int requestedHeight) {
    const int width = SnapWidth(requestedWidth);
    // The height is held between 120 and 240 and then rounded down to 120 plus whole cells, so the
    // list has no cut row: a request of 90 gives 120, and one of 500 is treated as 240.
    const int height = 120 + kCell * ((std::max(std::min(requestedHeight, 240), 120) - 120) / kCell);
    if (width != m_w || height != m_h) {
        Resize(width, height);
        m_columnCount = (width - kGridLeft) / kCell;
        m_rowCount = (height - m_bottomMargin - kTitleBar) / kCell;
        m_resizer->Move(width - kGripInset, height - kGripInset);
        m_scrollBar->Move(width - kGripInset, 14);
        m_scrollBar->Resize(m_scrollBar->GetWidth(), height - m_bottomMargin - kTitleBar);
        m_checkBox->Move(12, height - (m_kind == 1 ? 12 : 18));
        m_extraControls[0]->Move(width - 61, height - 24);
        if (m_zellText != nullptr) {
            m_zellText->Move(12, height - 26);
        }
        UpdateScrollBar();
    }
    g_windowMgr.UpdateSnapRect(this);
}

// Keeps the pointer without owning it, so the rect must outlive the binding; null ends the
// binding. StoreInfo later hands the same rect over for saving.
void UIMerchantItemMyShopWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    if (rect->w <= 0 || rect->h <= 0) {
        shopwnd::ResetRect(*rect, m_x, m_y, m_w, m_h);
    }
    // The stored size takes the same route as a drag of the grip, so an out-of-range value is
    // limited and snapped before the window is moved.
    SendMsg(this, UIM_RESIZE_DRAG, kResizeMode, rect->w, rect->h, 0);
    Move(rect->x, rect->y);
}

void UIMerchantItemMyShopWnd::StoreInfo() { StoreWindowRect(m_rect, *this); }

// The limit is kept for either kind, but only a buying store has a text to show it.
void UIMerchantItemMyShopWnd::SetZellLimit(int limit) {
    m_zellLimit = limit;
    if (m_zellText != nullptr) {
        m_zellText->SetText(FormatMsgText(MsgStr(kZellLimitMsg), {Grouped(limit)}).c_str(), 0);
        m_zellText->Move(12, m_h - 26);
    }
}

int UIMerchantItemMyShopWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                     std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        // Recorded before it is carried out, because a close command goes on to delete this
        // window.
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        if (a == CMD_CLOSE) {
            CloseShop();
        } else if (a == CMD_SALE_SOUND) {
            g_storeSaleSound = g_storeSaleSound != 0 ? 0 : 1;
        } else if (a == CMD_CLOSE_SHOP && m_serverListed) {
            // Without m_serverListed the command does nothing, whatever its sender.
            AskCloseShop();
        }
        return 0;
    case UIM_RESIZE_DRAG:
        if (a == kResizeMode) {
            ApplyResize(static_cast<int>(b), static_cast<int>(c));
        }
        return 0;
    case UIM_REFRESHITEMS: Refresh(); return 0;
    // AskCloseShop sends this id back, so it has to be set before the player confirms a close.
    case UIM_SETSHOPOWNER: m_shopId = static_cast<int>(a); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_SETSHOPTITLE: {
        const char* label = MsgStr(m_kind == 1 ? kBuyingLabelMsg : kVendingLabelMsg);
        m_titleText->SetText(FormatMsgText("%s : %s", {label, g_gameState.m_myShopTitle}).c_str(), 0);
        return 0;
    }
    case UIM_SETZELLLIMIT: SetZellLimit(static_cast<int>(a)); return 0;
    case UIM_RESTORESTATE: RestoreSnapshot(reinterpret_cast<const BYTE*>(a), static_cast<std::size_t>(b)); return 0;
    default: return UIItemBaseWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// Writes two chunks without payload, tagged 21000 and 21001 for a vending shop or 21050 and 21051
// for a buying store. RestoreSnapshot starts its reader at the same first tag, so the two must
// change together.
std::vector<BYTE> UIMerchantItemMyShopWnd::MakeSnapshot() {
    const WORD begin = m_kind == 0 ? 21000 : 21050;
    std::vector<BYTE> out;
    AppendWndStateChunk(out, MakeWndStateChunk(begin, nullptr, 0));
    AppendWndStateChunk(out, MakeWndStateChunk(static_cast<WORD>(begin + 1), nullptr, 0));
    return out;
}

void UIMerchantItemMyShopWnd::RestoreSnapshot(const BYTE* bytes, std::size_t size) {
    if (bytes == nullptr) {
        return;
    }
    CWndStateReader reader(bytes, size, m_kind == 0 ? 21000 : 21050);
    SWndStateChunkHeader header;
    const BYTE* data = nullptr;
    while (reader.Next(header, data)) {
        // The zell limit is taken only from a chunk that holds its four bytes.
        if (header.tag == 21052 && header.length == sizeof(std::int32_t)) {
            std::int32_t limit = 0;
            CopyWndStateChunk(data, header.length, limit);
            SetZellLimit(limit);
        }
    }
    // The items are not in the snapshot: the refresh takes them from g_gameState, and only after
    // the reader has reached the end. A zell limit read on the way is applied at once.
    if (reader.ReachedEnd()) {
        SendMsg(this, UIM_REFRESHITEMS, 0, 0, 0, 0);
        SendMsg(this, UIM_SETSHOPTITLE, 0, 0, 0, 0);
    }
}

// ---- closing ----

void UIMerchantItemMyShopWnd::CloseShop() {
    // A server-listed shop only loses its window and local list here; no vending or buying-store
    // close request is sent and no log is opened. Ending such a shop is left to AskCloseShop.
    if (m_serverListed) {
        g_windowMgr.DeleteWindow(OwnId());
        SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
        g_gameState.ClearMyShopList();
        return;
    }
    SendGameModeRequest(m_kind == 0 ? MM_CLOSE_VENDING : MM_CLOSE_BUYING_STORE);
    SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
    // Read before the deletion, so that the log can be moved to the same spot.
    const int x = m_x;
    const int y = m_y;
    g_windowMgr.DeleteWindow(OwnId());
    if (UIWindow* log = g_windowMgr.MakeWindow(m_kind == 0 ? WID_MERCHANTITEMLOGWND : WID_MERCHANTITEMLOGWND2)) {
        log->SetShow(1);
        log->Move(x, y);
    }
    g_gameState.ClearMyShopList();
}

// Refusing leaves the window and the shop as they were. Agreeing sends m_shopId, which is 0 until
// UIM_SETSHOPOWNER has arrived.
void UIMerchantItemMyShopWnd::AskCloseShop() {
    if (!Ask(MsgStr(kCloseShopAskMsg))) {
        return;
    }
    SendGameModeRequest(gamemsg::MM_MYSHOP_REQ, m_shopId);
    SendGameModeRequest(MM_CLOSE_GAME_WINDOWS);
    g_windowMgr.DeleteWindow(OwnId());
}

// ---- the mouse and drawing ----

void UIMerchantItemMyShopWnd::OnLBtnDown(int x, int y) {
    // Only a press on the title strip is passed on, straight to UIFrameWnd and past UIItemBaseWnd,
    // so a press on an item here starts no drag.
    if (y <= kTitleHeight - 1) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIMerchantItemMyShopWnd::OnMouseHover(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index == 0) {
        return;
    }
    const std::string name = item.GetDisplayName();
    // The price is read as unsigned: a stored -1294967296 shows as 3000000000.
    const std::string price = Grouped(static_cast<std::uint32_t>(item.salePrice));
    std::string text;
    if (m_kind == 1) {
        text = FormatMsgText(MsgStr(kBuyingBalloonMsg), {name, price, item.count});
    } else if (item.identified != 0 && item.optionCount > 0) {
        // The option count is given only for an identified item; an unidentified one falls through
        // to the plain name and price, which does not reveal that it has options.
        text = FormatMsgText(MsgStr(kOptionsBalloonMsg), {name, item.optionCount, price});
    } else {
        text = FormatMsgText("%s %s Zell", {name, price});
    }
    ShowCellBalloon(*this, text, item, x, y);
}

void UIMerchantItemMyShopWnd::OnRBtnDown(int x, int y) {
    const SItemRecord item = GetItemAtPoint(x, y);
    if (item.index != 0) {
        ShowItemInfo(this, item, 0);
    }
}

void UIMerchantItemMyShopWnd::OnDraw() {
    UIItemBaseWnd::OnDraw();
    const std::int64_t left = CountdownLeft(m_startTime, m_duration, timeGetTime());
    // With no time left there is no text at all, not a zero.
    if (left <= 0) {
        return;
    }
    const std::string text = CountdownText(left);
    // In a buying store the text takes the very spot of the sale sound box, (12, m_h - 12), which
    // AddCloseShopButton hides.
    if (m_kind == 1) {
        TextOut(12, m_h - 12, text.c_str(), 0, 0, 11, CountdownColour(left));
    } else {
        TextOut(20, m_h - 20, text.c_str(), 0, 0, 12, CountdownColour(left));
    }
}
