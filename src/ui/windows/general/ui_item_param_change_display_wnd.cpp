/*
 * Adds up two description parameters over the worn equipment and works out what each sum would
 * become if a candidate item took the place of a worn one. A candidate message or UIM_UPDATE leads
 * to Recompute, which refills the worn, replaced and new members from the game state and asks for
 * a repaint. OnDraw only prints those stored numbers, so a change of equipment shows after the
 * next such message. BindRect takes the window's place from a bound rectangle, and StoreInfo
 * writes it back.
 */
#include "ui/windows/general/ui_item_param_change_display_wnd.h"

#include <algorithm>
#include <cstdlib>

#include "app/mode.h"
#include "gamedata/item_text_tables.h"
#include "locale/msg_str.h"
#include "state/game_state.h"
#include "ui/controls/screen_scale.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// Both loops over the places must cover the same range: otherwise Recompute could subtract an item
// that SumEquippedParams never added.
constexpr int kWornPlaces = 8;
constexpr COLORREF kBlack = 0;
// COLORREF holds red in its lowest byte, so kUp is red and kDown is blue.
constexpr COLORREF kUp = 0x0000FF;
constexpr COLORREF kSame = 0x505050;
constexpr COLORREF kDown = 0xFF0000;

// The record's two parameters, when it has exactly two.
bool TwoParams(std::int32_t itemId, int& a, int& b) {
    const ITEM_DESC& desc = GetItemDescById(itemId);
    // With any other number of parameters a and b stay as they were, which is why Recompute zeroes
    // the replaced pair first.
    if (desc.params.size() != 2) {
        return false;
    }
    a = desc.params[0];
    b = desc.params[1];
    return true;
}

bool IsWorn(const SItemRecord& item) { return item.index != 0 && item.count == 1; }

} // namespace

void UIItemParamChangeDisplayWnd::OnCreate(int, int) { SendMsg(this, UIM_UPDATE, 0, 0, 0, 0); }

void UIItemParamChangeDisplayWnd::SumEquippedParams() {
    m_wornA = 0;
    m_wornB = 0;
    std::uint32_t mask = 0;
    for (int place = 0; place < kWornPlaces; ++place) {
        const SItemRecord item = g_gameState.GetEquipSlotItem(place);
        if (!IsWorn(item)) {
            continue;
        }
        const std::uint32_t location = static_cast<std::uint32_t>(GetItemDescById(item.GetItemId()).slotMask);
        // The mask gathers the places already counted. An item with slotMask 0x22 found at two
        // places adds 0x22 the first time, and the second time the overlap skips it.
        if ((location & mask) != 0) {
            continue; // an item on several places counts once
        }
        mask |= location;
        int a = 0;
        int b = 0;
        if (TwoParams(item.GetItemId(), a, b)) {
            m_wornA += a;
            m_wornB += b;
        }
    }
}

SItemRecord UIItemParamChangeDisplayWnd::GetEquippedAt(std::uint32_t location) const {
    for (int place = 0; place < kWornPlaces; ++place) {
        const SItemRecord item = g_gameState.GetEquipSlotItem(place);
        if (IsWorn(item) && (static_cast<std::uint32_t>(GetItemDescById(item.GetItemId()).slotMask) & location) != 0) {
            return item;
        }
    }
    // Recompute reads index 0 as nothing replaced; a match never has it, since IsWorn demands a
    // nonzero index.
    return SItemRecord{};
}

void UIItemParamChangeDisplayWnd::Recompute() {
    SumEquippedParams();
    m_replacedA = 0;
    m_replacedB = 0;
    const std::int32_t candidate = std::atoi(m_candidate.c_str());
    const SItemRecord replaced = GetEquippedAt(static_cast<std::uint32_t>(GetItemDescById(candidate).slotMask));
    if (replaced.index != 0) {
        TwoParams(replaced.GetItemId(), m_replacedA, m_replacedB);
    }
    // With 50 worn, 20 of it from the replaced item, and 35 on the candidate, the new sum is 35 +
    // 50 - 20 = 65.
    m_newA = m_itemA + m_wornA - m_replacedA;
    m_newB = m_itemB + m_wornB - m_replacedB;
    Invalidate();
}

void UIItemParamChangeDisplayWnd::DrawMarker(int x, int worn, int now) {
    if (worn < now) {
        FillTriangle(x + 4, 11, x, 19, x + 8, 19, kUp);
    } else if (worn == now) {
        FillTriangle(x, 13, x + 8, 13, x, 17, kSame);
        FillTriangle(x + 8, 13, x + 8, 17, x, 17, kSame);
    } else {
        FillTriangle(x, 11, x + 8, 11, x + 4, 19, kDown);
    }
}

void UIItemParamChangeDisplayWnd::OnDraw() {
    DrawSysBox(0, 0, m_w, m_h);
    TextOut(20, 10, MsgStr(269), 0, 0, 12, kBlack);
    TextOut(70, 10, std::to_string(m_wornA).c_str(), 0, 0, 12, kBlack);
    DrawMarker(90, m_wornA, m_newA);
    TextOut(110, 10, std::to_string(m_newA).c_str(), 0, 0, 12, kBlack);
    TextOut(152, 10, MsgStr(270), 0, 0, 12, kBlack);
    TextOut(202, 10, std::to_string(m_wornB).c_str(), 0, 0, 12, kBlack);
    DrawMarker(222, m_wornB, m_newB);
    TextOut(242, 10, std::to_string(m_newB).c_str(), 0, 0, 12, kBlack);
}

void UIItemParamChangeDisplayWnd::BindRect(UIWindowRect* rect) {
    m_rect = rect;
    if (rect == nullptr) {
        return;
    }
    const int sw = g_windowMgr.GetUIWidth();
    const int sh = g_windowMgr.GetUIHeight();
    // A stored rectangle is kept only at the exact window size and wholly on screen; at a width of
    // 1024, x may run from 0 to 744.
    if (!(rect->w == kWidth && rect->h == kHeight && rect->x >= 0 && rect->x <= sw - kWidth && rect->y >= 0 &&
          rect->y <= sh - kHeight)) {
        // The default place follows the screen as the window manager's making place does.
        rect->x = ScreenCenterX(280);
        rect->y = ScaleToScreenHeight(246);
        rect->w = kWidth;
        rect->h = kHeight;
    }
    Move(rect->x, rect->y);
}

void UIItemParamChangeDisplayWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
        m_rect->w = m_w;
        m_rect->h = m_h;
    }
}

int UIItemParamChangeDisplayWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b,
                                         std::intptr_t c, std::intptr_t d) {
    switch (message) {
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_UPDATE: Recompute(); return 0;
    case kMsgCandidate:
        m_candidate = a != 0 ? reinterpret_cast<const char*>(a) : "";
        m_callerValue = b;
        // The candidate's parameters must be in place before Recompute, which adds them in.
        TwoParams(std::atoi(m_candidate.c_str()), m_itemA, m_itemB);
        Recompute();
        return 0;
    default: UIFrameWnd::SendMsg(sender, message, a, b, c, d); return 0;
    }
}
