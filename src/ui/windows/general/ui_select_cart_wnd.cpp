/*
 * Lays out cart looks as a grid of sprite buttons, five to a row, and reports the picked one to
 * the current mode. OnCreate fills the grid from the player's base level; a kMsgFill message
 * replaces it with a list of type bytes plus a value that is sent back with the choice. Each
 * button's id is kCommandBase plus its zero-based type, and SelectCart turns that id back into a
 * one-based number. An accepted choice closes the window.
 */
#include "ui/windows/general/ui_select_cart_wnd.h"

#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode_msg_ids.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_sprite_button.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// A look is offered when the base level is strictly above its step: level 40 passes only the 0
// step and gets one cart, level 41 gets two, level 131 gets all nine.
constexpr int kLevelSteps[] = {0, 40, 65, 80, 90, 100, 110, 120, 130};
constexpr int kTitleMsg = 659;
constexpr int kPerRow = 5;
// "이팩트\" (the effect folder).
constexpr char kEffectFolder[] = "\xC0\xCC\xC6\xD1\xC6\xAE\\";
// "손수레", "손수레1" .. "손수레8", "선물상자카트", "주루비싣은카트", "주루비카트".
constexpr const char* kCartNames[UISelectCartWnd::kCartTypes] = {
    "\xBC\xD5\xBC\xF6\xB7\xB9",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "1",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "2",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "3",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "4",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "5",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "6",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "7",
    "\xBC\xD5\xBC\xF6\xB7\xB9"
    "8",
    "\xBC\xB1\xB9\xB0\xBB\xF3\xC0\xDA\xC4\xAB\xC6\xAE",
    "\xC1\xD6\xB7\xE7\xBA\xF1\xBD\xC7\xC0\xBA\xC4\xAB\xC6\xAE",
    "\xC1\xD6\xB7\xE7\xBA\xF1\xC4\xAB\xC6\xAE",
};

} // namespace

const char* UISelectCartWnd::GetCartName(int type) {
    return type >= 0 && type < kCartTypes ? kCartNames[type] : nullptr;
}

// The slot picks the grid cell and the type adds a nudge for that sprite. Slot 7 with type 3
// starts at column 2, row 1, so (140, 110), and ends at (158, 100).
POINT UISelectCartWnd::GetCartButtonPos(int slot, int type) {
    int x = slot % kPerRow * 70;
    int y = slot / kPerRow * 82 + 28;
    switch (type) {
    case 0:
    case 1:
    case 9: y -= 13; break;
    case 3: x += 18, y -= 10; break;
    case 4: x += 15, y -= 5; break;
    case 5:
    case 6:
    case 7:
    case 8: x += 13; break;
    case 10: x += 16, y -= 13; break;
    case 11: y -= 23; break;
    default: break;
    }
    return POINT{x, y};
}

void UISelectCartWnd::AddCartButton(int slot, int type) {
    const char* name = GetCartName(type);
    // An unknown type leaves its slot empty; later buttons don't move up.
    if (name == nullptr) {
        return;
    }
    const std::string base = std::string(kEffectFolder) + name;
    auto* button = new UISpriteButton();
    button->SetSpriteName((base + ".spr").c_str());
    button->SetActName((base + ".act").c_str());
    button->Create(100, 100);
    button->SetId(kCommandBase + type);
    const POINT place = GetCartButtonPos(slot, type);
    button->Move(place.x, place.y);
    AddChild(button);
}

void UISelectCartWnd::FitRows(int count) {
    if (count > 0) {
        // Rounds up to whole rows: 5 carts need one row (98), 6 need two (196). A count of zero or
        // less keeps the present height, since a window without rows has no useful size.
        Resize(m_w, kRowHeight * ((count - 1) / kPerRow + 1));
    }
}

void UISelectCartWnd::OnCreate(int, int) {
    AddCloseButton("", 0);
    m_cartCount = 0;
    for (int step : kLevelSteps) {
        // Types 0 to 8 are reachable this way; 9 to 11 come only through Fill.
        m_cartCount += g_gameState.m_baseLevel > step ? 1 : 0;
    }
    for (int type = 0; type < m_cartCount; ++type) {
        AddCartButton(type, type);
    }
    FitRows(m_cartCount);
}

void UISelectCartWnd::OnDraw() {
    const int top = DrawTitleBar(true, MsgStr(kTitleMsg), 0);
    DrawBackground(top, 0, nullptr);
    CBitmapRes* left = LoadUIBitmap(std::string(kUIFolder) + "sysboxs_ld.bmp");
    CBitmapRes* right = LoadUIBitmap(std::string(kUIFolder) + "sysboxs_rd.bmp");
    if (left != nullptr) {
        // The corner pieces are placed by their own height, so they stay on the bottom edge after
        // FitRows changes the window's height.
        DrawBitmap(0, m_h - left->GetHeight(), left, false);
    }
    if (right != nullptr) {
        DrawBitmap(m_w - right->GetWidth(), m_h - right->GetHeight(), right, false);
    }
}

void UISelectCartWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

// A type byte outside 1 to 12 names no cart and adds no button; the others still do.
void UISelectCartWnd::Fill(const BYTE* types, int count, std::intptr_t value) {
    DeleteChildren();
    // DeleteChildren took the close button away with the cart buttons, so it has to be added
    // again.
    AddCloseButton("", 0);
    m_value = static_cast<int>(value);
    for (int i = 0; types != nullptr && i < count; ++i) {
        // The list is one-based and the name table zero-based: byte 1 becomes type 0.
        AddCartButton(i, static_cast<int>(types[i]) - 1);
    }
    FitRows(count);
}

void UISelectCartWnd::SelectCart(int command) {
    // Without a value from Fill, only the carts counted by level are accepted. A nonzero value
    // lifts that limit, because a filled list may hold types beyond m_cartCount.
    if ((command >= kCommandBase && command < kCommandBase + m_cartCount) || m_value != 0) {
        if (CMode* mode = g_modeMgr.GetCurMode()) {
            // Back to the one-based number: command 9000 is sent as 1, 9011 as 12.
            mode->SendMsg(MM_CHANGE_CART, command - (kCommandBase - 1), m_value, 0, 0);
        }
        g_windowMgr.DeleteWindow(WID_SELECTCARTWND);
    }
}

int UISelectCartWnd::SendMsg(UIWindow*, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c, std::intptr_t) {
    if (message == UIM_COMMAND) {
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_SELECTCARTWND);
        } else {
            SelectCart(static_cast<int>(a));
        }
    } else if (message == kMsgFill) {
        Fill(reinterpret_cast<const BYTE*>(a), static_cast<int>(b), c);
    }
    return 0;
}
