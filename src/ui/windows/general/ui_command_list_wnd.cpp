/*
 * Shows two tabs of chat commands through one kind of index, which counts across the columns, then
 * down the rows, and is valid only for the tab it was computed on. GetEntryCount and GetEntryText
 * pick the list by tab, and drawing, hit testing and scrolling build on them. A press goes from
 * OnLBtnDown through HitTestEntry to RunEntry, which hands the command to the current mode and
 * refreshes this window and the detail window. Scroll requests meet in SendMsg, where
 * UpdateScrollBar clamps m_topRow.
 */
#include "ui/windows/general/ui_command_list_wnd.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/lua_host.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/controls/ui_tab.h"
#include "ui/framework/skin_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr int kTitleMsg = 2010;
constexpr int kSpanishService = 12;
constexpr int kTabWidth = 20;
constexpr int kTabHeight = 89;
constexpr int kTabCount = 2;
constexpr int kCommandPictures = 1;
constexpr int kBarFromRight = 15;
constexpr int kBarTop = 14;
constexpr int kSideStep = 8;
constexpr int kChatLineCode = 50;
constexpr int kHandCursor = 2;
constexpr char kLampKind = 'l';
constexpr COLORREF kBlack = 0;
constexpr COLORREF kWhite = 0xFFFFFF;

// The second tab lists the game state's command list: {shown text, command code}.
const std::vector<std::pair<std::string, int>>& SecondList() { return g_gameState.m_commandListEntries; }

// Packs the colour in COLORREF order with red in the lowest byte: red 255, green 128, blue 0 gives
// 0x0080FF.
COLORREF Chip(int column, int row) {
    int red = 0;
    int green = 0;
    int blue = 0;
    g_skinMgr.GetColorChip(column, row, red, green, blue);
    return static_cast<COLORREF>(red & 0xFF) | static_cast<COLORREF>(green & 0xFF) << 8 |
           static_cast<COLORREF>(blue & 0xFF) << 16;
}

const CBitmapRes* Piece(const char* name) { return LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\" + name); }

} // namespace

void UICommandListWnd::OnCreate(int width, int height) {
    m_tab = new UITab();
    m_tab->Create(kTabWidth, kTabHeight);
    m_tab->m_tabCount = kTabCount;
    m_tab->m_pictureSet = kCommandPictures;
    m_tab->Move(0, kTop);
    AddChild(m_tab);
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - kBarFromRight, kBarTop, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
    AddBaseButton();
    AddCloseButton("Alt+Y", 0);
    // Counts full rows only: a height of 200 gives 162 / 20 = 8. UpdateScrollBar needs both this
    // count and the bar, so it comes last.
    m_visibleRows = (height - 38) / kRowHeight;
    UpdateScrollBar();
}

int UICommandListWnd::GetShownTab() const { return m_tab != nullptr ? m_tab->GetState() : 0; }

int UICommandListWnd::GetEntryCount() const {
    return static_cast<int>(GetShownTab() == 1 ? SecondList().size() : g_cmdOnOffList.size());
}

std::string UICommandListWnd::GetEntryText(int index) const {
    if (index < 0 || index >= GetEntryCount()) {
        return {};
    }
    if (GetShownTab() == 1) {
        return SecondList()[static_cast<std::size_t>(index)].first;
    }
    return g_cmdOnOffList[static_cast<std::size_t>(index)].command;
}

int UICommandListWnd::ReadOptionValue(int index) {
    if (index < 0 || index >= static_cast<int>(g_cmdOnOffList.size())) {
        return 0;
    }
    const SCmdOnOffEntry& entry = g_cmdOnOffList[static_cast<std::size_t>(index)];
    // A switch may be one byte wide: read it at its own width.
    const CGameMode::SCmdSwitch found = CGameMode::GetCmdSwitch(entry.command.c_str());
    // The name must still lead to the variable the entry was registered with. Otherwise the entry
    // reads as off, since the width found belongs to another variable.
    if (found.value == nullptr || found.value != entry.value) {
        return 0;
    }
    if (found.width == 1) {
        return *static_cast<const std::uint8_t*>(found.value);
    }
    // Copies the bytes, so the read does not depend on the variable's alignment or declared type.
    std::int32_t value = 0;
    std::memcpy(&value, found.value, sizeof(value));
    return value;
}

// Must run after a change of tab, entry count or m_topRow. Callers may leave m_topRow out of
// range, because it is clamped here. Rows round up: 17 entries in 2 columns make 9 rows, so with 8
// visible the excess is 1 and m_topRow may be 0 or 1.
void UICommandListWnd::UpdateScrollBar() {
    const int n = GetEntryCount();
    const int rows = n / m_columns + (n % m_columns != 0 ? 1 : 0);
    const int excess = rows - m_visibleRows;
    if (excess > 0) {
        m_scrollable = 1;
        m_scrollBar->SetRange(excess, m_visibleRows, rows);
        m_topRow = std::clamp(m_topRow, 0, rows - m_visibleRows);
        m_scrollBar->SetPos(m_topRow);
    } else {
        m_scrollable = 0;
        m_topRow = 0;
        m_scrollBar->SetRange(0, m_visibleRows, rows);
    }
    m_scrollBar->Invalidate();
}

int UICommandListWnd::HitTestEntry(int x, int y) const {
    if (x < 0 || y <= 16 || y >= m_visibleRows * kRowHeight + kTop) {
        return -1;
    }
    const int column = x / (m_w / m_columns);
    // With a width of 250, top row 3 and the point (130, 60), the column is 130 / 125 = 1 and the
    // row on screen is 43 / 20 = 2, so the index is 6 + 1 + 4 = 11.
    const int index = m_topRow * m_columns + column + m_columns * ((y - kTop) / kRowHeight);
    // The last row may be partly filled, and its empty cell counts as no entry.
    return index < GetEntryCount() ? index : -1;
}

void UICommandListWnd::OnDraw() {
    const int w = m_w;
    const int h = m_h;
    DrawBackground(DrawTitleBar(false, "", 0), 0, nullptr);
    const CBitmapRes* left = Piece("itemwin_left.bmp");
    const CBitmapRes* right = Piece("itemwin_right.bmp");
    // Rounded up so that a remainder still gets a piece: at height 200, 158 / 8 is 19 with 6 left
    // over, so 20 pieces are drawn.
    const int leftCount = (h - 42) / kSideStep + ((h - 42) % kSideStep != 0 ? 1 : 0);
    const int rightCount = (h - 38) / kSideStep + ((h - 38) % kSideStep != 0 ? 1 : 0);
    for (int k = 0; k < leftCount; ++k) {
        DrawBitmap(0, 19 + kSideStep * k, left, false);
    }
    for (int k = 0; right != nullptr && k < rightCount; ++k) {
        DrawBitmap(w - right->GetWidth(), kTop + kSideStep * k, right, false);
    }
    FillRect(18, kTop, 1, h - 21, Chip(14, 6));
    const CBitmapRes* barLeft = Piece("btnbar_left.bmp");
    const CBitmapRes* barRight = Piece("btnbar_right.bmp");
    const CBitmapRes* barMid = Piece("btnbar_mid.bmp");
    // The width check also keeps the loop below finite, since it advances by the middle piece's
    // width.
    if (barLeft != nullptr && barRight != nullptr && barMid != nullptr && barMid->GetWidth() > 0) {
        const int barY = h - barLeft->GetHeight();
        DrawBitmap(0, barY, barLeft, false);
        for (int x = barLeft->GetWidth(); x < w - barRight->GetWidth(); x += barMid->GetWidth()) {
            DrawBitmap(x, barY, barMid, false);
        }
        // Drawn after the middle pieces, so it covers the last one where that runs past the edge.
        DrawBitmap(w - barRight->GetWidth(), barY, barRight, false);
    }
    const char* title = g_clientInfo.ServiceType == kSpanishService ? "Lista de Comandos" : MsgStr(kTitleMsg);
    TextOutShadow(17, 2, title, 0, kWhite, kBlack, 0, 12);
    const int tab = GetShownTab();
    const int first = m_topRow * m_columns;
    const int last = std::min(GetEntryCount(), first + m_visibleRows * m_columns);
    // At width 250 a column is 105 wide, so the two columns start at x 25 and 130.
    const int columnWidth = (w - 40) / 2;
    for (int k = first; k < last; ++k) {
        const int x = (k % m_columns) * columnWidth + 25;
        const int rowTop = kTop + 5 + kRowHeight * (k / m_columns - m_topRow);
        if (k == m_hotEntry) {
            // The white fill is one pixel smaller on each side, which leaves this colour as a thin
            // frame.
            FillRect(x, rowTop - 3, columnWidth, kRowHeight, Chip(6, 2));
            FillRect(x + 1, rowTop - 2, columnWidth - 2, kRowHeight - 2, kWhite);
        }
        const std::string text = GetEntryText(k);
        if (tab == 1) {
            TextOut(x + 15, rowTop, text.c_str(), 0, 0, 12, kBlack);
            continue;
        }
        TextOut(x + 25, rowTop, text.c_str(), 0, 0, 12, kBlack);
        const CBitmapRes* lamp = Piece(ReadOptionValue(k) != 0 ? "grp_online.bmp" : "grp_offline.bmp");
        DrawBitmap(x + 2, rowTop, lamp, true);
    }
}

// The index must be valid for the shown tab, because neither list access checks it. OnLBtnDown
// ensures this by passing only hits from HitTestEntry.
void UICommandListWnd::RunEntry(int index) {
    CMode* mode = g_modeMgr.GetCurMode();
    if (mode != nullptr) {
        // The game mode takes a chat line as its command code and arguments: a second-tab
        // entry carries its code and no arguments, a first-tab entry is parsed as typed.
        int code = 0;
        std::string parts[3];
        if (GetShownTab() == 1) {
            code = SecondList()[static_cast<std::size_t>(index)].second;
        } else {
            g_gameState.ParseChatCommand(g_cmdOnOffList[static_cast<std::size_t>(index)].command.c_str(), code, parts);
        }
        // A code of 0 is sent as kChatLineCode. The parts array lives on this stack frame, so its
        // address is good only during the call.
        mode->SendMsg(MM_CHAT_LINE, code != 0 ? code : kChatLineCode, reinterpret_cast<std::intptr_t>(parts), 0, 0);
    }
    Invalidate();
    // A command may flip a switch that the detail window shows as a check box, so that window is
    // told to reread the state.
    if (UIWindow* detail = g_windowMgr.GetWindow(WID_DETAILLEVELWND)) {
        detail->SendMsg(nullptr, UIM_UPDATE, 0, 0, 0, 0);
    }
}

void UICommandListWnd::OnLBtnDown(int x, int y) {
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int hit = HitTestEntry(x, y);
    if (hit != m_hotEntry) {
        m_hotEntry = hit;
        Invalidate();
    }
    if (hit >= 0) {
        RunEntry(hit);
    }
}

void UICommandListWnd::OnLBtnDblClk(int x, int y) {
    // The title band treats a double-click as a press. Below it the double-click is swallowed, so
    // it does not run an entry again.
    if (y <= 16) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UICommandListWnd::OnMouseHover(int x, int y) {
    const int hit = HitTestEntry(x, y);
    if (hit != m_hotEntry) {
        m_hotEntry = hit;
        Invalidate();
    }
    if (hit < 0) {
        return;
    }
    SetModeCursor(kHandCursor);
    int value = -1;
    // The tab test must come first: on the second tab the hit is an index into the other list and
    // could lie past the end of this one. The value stays -1 for entries that are not of the lamp
    // kind.
    if (GetShownTab() != 1 && g_cmdOnOffList[static_cast<std::size_t>(hit)].code == kLampKind) {
        value = ReadOptionValue(hit);
    }
    std::string help;
    const std::string text = GetEntryText(hit);
    if (g_gameState.m_luaState != nullptr) {
        g_gameState.m_luaState->CallFunction("l_GetCmdHelpMsg", "sd>s", text.c_str(), value, &help);
    }
    if (help.empty()) {
        return;
    }
    // Snaps the tip to a 20-pixel grid so it stays put during small mouse moves: the point (100,
    // 60) gives (100, 41).
    ShowToolTipAt(*this, help, ((x - 40) / kRowHeight + 2) * kRowHeight, ((y - kTop) / kRowHeight) * kRowHeight + 1);
}

void UICommandListWnd::OnWheel(int delta) {
    if (m_scrollable == 0) {
        return;
    }
    // Moves at most 3 rows, and fewer in a very short window so that one row stays in view. Going
    // through SendMsg applies the same clamping as the bar does.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, UIM_VSCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

int UICommandListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                              std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        if (a == CMD_CLOSE) {
            g_windowMgr.DeleteWindow(WID_COMMANDLISTWND);
        }
        return 0;
    case UIM_VSCROLL:
    case UIM_PAGEUP:
    case UIM_PAGEDOWN: {
        const int old = m_topRow;
        int top = old;
        if (message == UIM_VSCROLL) {
            // Clamped before the cast so that a large value cannot wrap when narrowed. The limit
            // still reaches either end, as there are never more rows than entries.
            top = old + static_cast<int>(std::clamp<std::intptr_t>(a, -GetEntryCount() - 1, GetEntryCount() + 1));
        } else if (message == UIM_PAGEUP) {
            // A page keeps one row of the previous view: with 8 visible rows it moves by 7.
            top = old - m_visibleRows + 1;
        } else {
            top = old + m_visibleRows - 1;
        }
        if (top != old) {
            m_topRow = top;
            UpdateScrollBar();
            Invalidate();
        }
        // Reports the movement left after clamping, so a scroll at the end of the list returns 0.
        return m_topRow - old;
    }
    case UIM_TAB_CHANGED:
        // The old hot entry and top row refer to the other tab's list, so both are reset before
        // the bar is recomputed.
        m_hotEntry = -1;
        m_topRow = 0;
        UpdateScrollBar();
        Invalidate();
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
