/*
 * Draws the signs of chat rooms and shops and turns clicks on them into requests. The content
 * arrives through UIM_BINDRECTINFO: the sign builds its text, hands it to the shared label through
 * SetLabelText and invalidates itself, and OnDraw then paints from the stored fields. OnCreate has
 * to run first, since text bound without a label is dropped. Clicks pass the stored room or owner
 * id to the current game mode, except that a private room opens the password window instead.
 */
#include "ui/controls/ui_chat_room_title.h"

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Distance between two middle pieces of the frame. The piece count and the x of each piece both
// come from it, so a middle bitmap of another width needs a new value here.
constexpr int kEdgeStep = 12;
constexpr DWORD kPickedShopFill = 0x7DFAFF;
constexpr DWORD kShopFill = 0xFFFFFF;
constexpr DWORD kShopBorder = 0xC3C3C3;

std::string UIName(const char* rest) { return std::string(kUIFolder) + rest; }

// Without a current mode the request is dropped silently.
void SendToMode(int message, std::intptr_t a) {
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(message, a, 0, 0, 0);
    }
}

} // namespace

UITitleSign::~UITitleSign() = default;

void UITitleSign::OnCreate(int width, int) {
    // The label starts at x 31, right of the picture drawn at 3, 3, and is 34 narrower than the
    // sign, which leaves 3 pixels free at the right edge.
    m_label = new UIStaticText();
    m_label->Create(width - 34, 15);
    m_label->Move(31, 8);
    m_label->SetTextShortened("");
    m_label->SetFont(0, 12, 0, 0);
    AddChild(m_label);
}

void UITitleSign::OnSetCursor(int x, int y) {
    SetModeCursor(x >= 0 && x < m_w && y >= 0 && y <= m_h ? kCursorPointing : kCursorArrow);
}

void UITitleSign::SetLabelText(const std::string& text) {
    // Text that comes before OnCreate is not kept for later.
    if (m_label == nullptr) {
        return;
    }
    m_label->SetFont(0, 12, 0, 0);
    m_label->SetTextShortened(text.c_str());
}

// The chat-room sign.

UIChatRoomTitle::~UIChatRoomTitle() = default;

int UIChatRoomTitle::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                             std::intptr_t d) {
    if (message == UIM_BINDRECTINFO) {
        // The record is copied whole, so the sender may drop it after the call. A null address
        // leaves the old room in place.
        if (const auto* room = reinterpret_cast<const SChatRoomRecord*>(a)) {
            m_room = *room;
            std::string text = m_room.title;
            // The title "Trade" with 3 members and a limit of 20 becomes "Trade (3/20)".
            if (m_room.type != SChatRoomRecord::kNoMemberCount) {
                text += " (" + std::to_string(m_room.memberCount) + "/" + std::to_string(m_room.memberLimit) + ")";
            }
            SetLabelText(text);
            Invalidate();
        }
        return 0;
    }
    // Commands end here and do not reach the base class.
    if (message == UIM_COMMAND) {
        return 0;
    }
    return UIWindow::SendMsg(sender, message, a, b, c, d);
}

void UIChatRoomTitle::OnLBtnDblClk(int, int) {
    if (m_room.type == SChatRoomRecord::kNoMemberCount) {
        return;
    }
    // A private room sends no join request from here; its id goes to the password window. The
    // other types ask the mode to join at once.
    if (m_room.type == SChatRoomRecord::kPrivate) {
        if (UIWindow* password = g_windowMgr.MakeWindow(WID_PASSWORDWND)) {
            password->SendMsg(nullptr, UIM_SETCHATROOMID, m_room.roomId, 0, 0, 0);
        }
        return;
    }
    SendToMode(MM_JOIN_CHAT_ROOM, m_room.roomId);
}

void UIChatRoomTitle::OnDraw() {
    ClearDC(kControlColorKey);
    // Rounds up so that the pieces cover the whole span between the corners: a sign 100 wide has
    // 76 to fill, and (76 + 11) / 12 gives 7 pieces, which span 84.
    const int pieces = (m_w - 24 + kEdgeStep - 1) / kEdgeStep;
    if (CBitmapRes* left = LoadUIBitmap(UIName("sysbox_lu.bmp"))) {
        DrawBitmap(0, 0, left, false);
    }
    if (CBitmapRes* right = LoadUIBitmap(UIName("sysbox_ru.bmp"))) {
        DrawBitmap(m_w - right->GetWidth(), 0, right, false);
    }
    if (CBitmapRes* middle = LoadUIBitmap(UIName("sysbox_mu.bmp"))) {
        for (int i = 0; i < pieces; ++i) {
            DrawBitmap(kEdgeStep * (i + 1), 0, middle, false);
        }
    }
    // The frame ends 6 pixels above the bottom of the window. The pointer drawn further down
    // reaches the bottom itself, centred on the width.
    const int bottom = m_h - 6;
    if (CBitmapRes* left = LoadUIBitmap(UIName("sysbox_ld.bmp"))) {
        DrawBitmap(0, bottom - left->GetHeight(), left, false);
    }
    if (CBitmapRes* right = LoadUIBitmap(UIName("sysbox_rd.bmp"))) {
        DrawBitmap(m_w - right->GetWidth(), bottom - right->GetHeight(), right, false);
    }
    if (CBitmapRes* middle = LoadUIBitmap(UIName("sysbox_md.bmp"))) {
        for (int i = 0; i < pieces; ++i) {
            DrawBitmap(kEdgeStep * (i + 1), bottom - middle->GetHeight(), middle, false);
        }
    }
    if (CBitmapRes* pointer = LoadUIBitmap(UIName("sysbox_arr_l.bmp"))) {
        DrawBitmap(m_w / 2 - pointer->GetWidth() / 2, m_h - pointer->GetHeight(), pointer, false);
    }
    // kPrivate is 0, the default type, so a sign with no room bound yet shows the closed picture.
    const char* lock = m_room.type == SChatRoomRecord::kPrivate ? "chat_close.bmp" : "chat_open.bmp";
    if (CBitmapRes* picture = LoadUIBitmap(UIName(lock))) {
        DrawBitmap(3, 3, picture, true);
    }
}

// The shop sign.

UIMerchantShopTitle::UIMerchantShopTitle(int buying) : m_buying(buying) { m_id = kWindowId; }

UIMerchantShopTitle::~UIMerchantShopTitle() = default;

int UIMerchantShopTitle::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                 std::intptr_t d) {
    switch (message) {
    case UIM_BINDRECTINFO: {
        const char* title = reinterpret_cast<const char*>(a);
        // Unlike the room sign, a null title empties the label instead of being ignored.
        SetLabelText(title != nullptr ? title : "");
        Invalidate();
        return 0;
    }
    case UIM_SETSHOPOWNER: m_ownerId = static_cast<std::uint32_t>(a); return 0;
    case UIM_COMMAND: return 0;
    default: return UIWindow::SendMsg(sender, message, a, b, c, d);
    }
}

// Each kind of shop looks for its own window first, so no further request goes out while that
// window exists.
void UIMerchantShopTitle::VisitShop() {
    if (m_buying != 0) {
        if (g_windowMgr.GetWindow(WID_MERCHANTITEMPURCHASEWND) == nullptr) {
            SendToMode(MM_VISIT_BUYING_STORE, static_cast<std::intptr_t>(m_ownerId));
        }
        return;
    }
    if (g_windowMgr.GetWindow(WID_MERCHANTITEMSHOPWND2) == nullptr) {
        SendToMode(MM_VISIT_VENDING_SHOP, static_cast<std::intptr_t>(m_ownerId));
    }
}

void UIMerchantShopTitle::OnLBtnDblClk(int, int) { VisitShop(); }

void UIMerchantShopTitle::OnLBtnDown(int, int) {
    // With the option on, a double click also comes through VisitShop by way of its first press;
    // the window check there holds back the repeat once the shop is open.
    if (g_gameState.m_shopClickOption != 0) {
        VisitShop();
    }
}

void UIMerchantShopTitle::OnRBtnDown(int, int) {
    // A right press closes shops only under the same option that lets one press open them.
    if (g_gameState.m_shopClickOption == 0) {
        return;
    }
    SendToMode(MM_CLOSE_SHOP_WINDOWS, 0);
    g_gameState.ClearVendingLists();
}

void UIMerchantShopTitle::OnDraw() {
    ClearDC(kControlColorKey);
    // Marks the shop picked in the store search by its owner id, so UIM_SETSHOPOWNER has to have
    // come for the match to work.
    const bool picked = m_ownerId == g_gameState.m_storeSearchShopOwner;
    FillRoundBox(0, 0, m_w, m_h - 6, picked ? kPickedShopFill : kShopFill);
    // The border lies 2 pixels inside the fill on each side: the fill is m_h - 6 high, so the
    // border is m_h - 10.
    DrawRoundBox(2, 2, m_w - 4, m_h - 10, kShopBorder);
    if (CBitmapRes* picture = LoadUIBitmap(UIName(m_buying != 0 ? "buyingshop.bmp" : "shop.bmp"))) {
        DrawBitmap(3, 3, picture, true);
    }
}
