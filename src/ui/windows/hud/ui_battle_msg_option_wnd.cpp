/*
 * Shows a scrolling list of on/off message options for one chat tab and writes changes straight
 * into that tab's entry in the game state. Load picks the tab by key and list and copies its flags
 * into m_flags, which drawing reads; ToggleRow and SetAll change the copy and the entry together.
 * Wheel, page and scroll bar messages meet in ScrollBy, which moves m_firstRow, the row that
 * drawing and hit testing both count from.
 */
#include "ui/windows/hud/ui_battle_msg_option_wnd.h"

#include <algorithm>
#include <cstring>

#include "foundation/res_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_check_box.h"
#include "ui/controls/ui_scroll_bar.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

// The position in this table is the option's row and also its index in m_flags and in the tab's
// `options`, so reordering it would attach texts to other flags.
constexpr int kOptionMessages[UIBattleMsgOptionWnd::kOptionCount] = {1291, 1277, 1278, 1279, 1280, 1281, 1282, 1283,
                                                                     1284, 1285, 1286, 1287, 1288, 1331, 1549, 1618,
                                                                     1619, 1620, 1622, 1623, 2365, 2980};
constexpr int kCaptionMessage = 1289;
constexpr int kCaptionSuffixMessage = 1777;
constexpr int kAllLabelMessage = 3073;
constexpr int kTitleBand = 16;

const CBitmapRes* Bitmap(const std::string& path) {
    return CResMgr::GetInstance().GetAs<CBitmapRes>(ResolveUIPath(path.c_str()));
}

std::string Interface(const char* name) { return std::string(kUIFolder) + "basic_interface\\" + name; }

} // namespace

// The texts are added in table order, which keeps a text's index equal to its flag's. The caption
// is a default until Load puts a tab's name there.
UIBattleMsgOptionWnd::UIBattleMsgOptionWnd() {
    for (int message : kOptionMessages) {
        m_optionTexts.emplace_back(MsgStr(message));
    }
    m_caption = MsgStr(kCaptionMessage);
}

UIBattleMsgOptionWnd::~UIBattleMsgOptionWnd() = default;

// The entry is looked up anew on each call instead of being kept, and callers check for null.
ChatTabInfo* UIBattleMsgOptionWnd::Entry() const { return g_gameState.m_chatTabs.Find(m_tabList, m_entryKey); }

void UIBattleMsgOptionWnd::OnCreate(int width, int height) {
    m_scrollBar = new UIScrollBar();
    m_scrollBar->Setup(width - 15, 14, UIScrollBar::kVertical, height - 38);
    AddChild(m_scrollBar);
    AddBaseButton();
    AddCloseButton("ESC", 0);
    const std::string on = std::string(kUIFolder) + "checkbox_1.bmp";
    const std::string off = std::string(kUIFolder) + "checkbox_0.bmp";
    m_allBox = AddCheckBox(CMD_CHECKBOX, 70, 12, MsgStr(kAllLabelMessage), 20, height - 16, m_allOn != 0, nullptr, 12,
                           0, on.c_str(), off.c_str());
    // The row count has to be set before UpdateScrollBar, which works out the range from it; a
    // window lower than 38 gets 0 rows instead of a negative number.
    m_visibleRows = std::max((height - 38) / kRowHeight, 0);
    UpdateScrollBar();
}

// The range counts one row more than there are options, so the list can scroll one blank row past
// its end. With 22 options and 10 visible rows, n is 23 and the first row goes up to 13.
void UIBattleMsgOptionWnd::UpdateScrollBar() {
    const int n = m_optionTexts.empty() ? 0 : static_cast<int>(m_optionTexts.size()) + 1;
    const int v = m_visibleRows;
    m_scrollable = n - v > 0 ? 1 : 0;
    if (m_scrollBar == nullptr) {
        return;
    }
    if (m_scrollable != 0) {
        m_scrollBar->SetRange(n - v, v, n);
        m_firstRow = std::clamp(m_firstRow, 0, n - v);
        m_scrollBar->SetPos(m_firstRow);
    } else {
        m_scrollBar->SetRange(0, v, n);
        m_firstRow = 0;
    }
    m_scrollBar->Invalidate();
}

// Returns the option under the point, or -1 for the title, the area below the rows and the blank
// row after the last option.
int UIBattleMsgOptionWnd::HitTestRow(int x, int y) const {
    if (x < 0 || y <= kTitleBand || y >= m_visibleRows * kRowHeight + kFirstRowY) {
        return -1;
    }
    const int row = m_firstRow + (y - kFirstRowY) / kRowHeight;
    return row < static_cast<int>(m_optionTexts.size()) ? row : -1;
}

// ---- drawing ----

void UIBattleMsgOptionWnd::OnDraw() {
    DrawTitleBar(true, m_caption.c_str(), 0);
    DrawBackground(kTitleBand + 1, 0, nullptr);
    const CBitmapRes* left = Bitmap(Interface("itemwin_left.bmp"));
    const CBitmapRes* right = Bitmap(Interface("itemwin_right.bmp"));
    // Adding 7 before dividing by 8 rounds the number of 8-pixel tiles up: at height 243, 201
    // pixels need 26 tiles, where plain division would give 25.
    for (int k = 0; k < (m_h - 42 + 7) / 8; ++k) {
        DrawBitmap(0, 19 + 8 * k, left, true);
    }
    // A missing bitmap counts as width 0, so the position can still be worked out.
    const int rightX = m_w - (right != nullptr ? right->GetWidth() : 0);
    for (int k = 0; k < (m_h - 38 + 7) / 8; ++k) {
        DrawBitmap(rightX, 17 + 8 * k, right, true);
    }
    FillRect(18, 17, 1, m_h - 21, SkinChipColor(14, 6));
    DrawButtonBar(0, 0, 1);
    const CBitmapRes* online = Bitmap(Interface("grp_online.bmp"));
    const CBitmapRes* offline = Bitmap(Interface("grp_offline.bmp"));
    const int count = static_cast<int>(m_optionTexts.size());
    int y = 22;
    for (int j = m_firstRow; j < count && j < m_firstRow + m_visibleRows; ++j, y += kRowHeight) {
        if (j == m_selectedRow) {
            // The second fill is one pixel smaller on each side and leaves the first visible as a
            // thin frame. Both must come before the text and the icon.
            FillRect(25, y - 3, m_w - 40, 20, SkinChipColor(6, 2));
            FillRect(26, y - 2, m_w - 42, 18, 0xFFFFFF);
        }
        TextOut(50, y, m_optionTexts[static_cast<std::size_t>(j)].c_str(), 0, 0, 12, 0);
        DrawBitmap(27, y, m_flags[j] != 0 ? online : offline, true);
    }
}

// ---- mouse ----

void UIBattleMsgOptionWnd::ToggleRow(int row) {
    if (row < 0 || row >= kOptionCount) {
        return;
    }
    m_flags[row] = m_flags[row] != 0 ? 0 : 1;
    if (ChatTabInfo* info = Entry()) {
        info->options[row] = m_flags[row];
    }
    // The box for all options is on only while no flag is 0, so switching one option off clears
    // it. SetCheckQuiet is used because a CMD_CHECKBOX from here would run SetAll and overwrite
    // the single flags.
    m_allOn = std::all_of(std::begin(m_flags), std::end(m_flags), [](std::uint8_t f) { return f != 0; }) ? 1 : 0;
    if (m_allBox != nullptr) {
        m_allBox->SetCheckQuiet(m_allOn);
        m_allBox->Invalidate();
    }
    Invalidate();
}

void UIBattleMsgOptionWnd::OnLBtnDown(int x, int y) {
    if (y <= kTitleBand) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    const int row = HitTestRow(x, y);
    if (row != m_selectedRow) {
        m_selectedRow = row;
        Invalidate();
    }
    ToggleRow(row);
}

// A double click in the title acts as a press. In the list it is dropped, so it doesn't toggle the
// row again.
void UIBattleMsgOptionWnd::OnLBtnDblClk(int x, int y) {
    if (y <= kTitleBand) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIBattleMsgOptionWnd::OnMouseHover(int x, int y) {
    const int row = HitTestRow(x, y);
    if (row != m_selectedRow) {
        m_selectedRow = row;
        Invalidate();
    }
}

void UIBattleMsgOptionWnd::OnWheel(int delta) {
    if (m_scrollable == 0) {
        return;
    }
    // A wheel step is three rows, or fewer in a short list so that one row stays in view: 3
    // visible rows give a step of 2.
    const int step = std::min(m_visibleRows - 1, 3);
    SendMsg(m_scrollBar, UIM_VSCROLL, delta < 0 ? step : -step, 0, 0, 0);
}

// ---- messages ----

void UIBattleMsgOptionWnd::Load(int key, bool tabList, int mode) {
    const bool same = key == m_entryKey && tabList == m_tabList;
    if (same && mode != 2) {
        g_windowMgr.DeleteWindow(WID_BATTLEMSGOPTIONWND);
        return;
    }
    if (!same && mode == 1) {
        return;
    }
    // Entry searches by these two members, so they must be set before it is called.
    m_entryKey = key;
    m_tabList = tabList;
    if (const ChatTabInfo* info = Entry(); info != nullptr && !info->TabName.empty()) {
        std::memcpy(m_flags, info->options, sizeof(m_flags));
        m_allOn = info->AllOn() ? 1 : 0;
        if (m_allBox != nullptr) {
            m_allBox->SetCheckQuiet(m_allOn);
        }
        m_caption = info->TabName + MsgStr(kCaptionSuffixMessage);
        Invalidate();
    }
    UpdateScrollBar();
}

void UIBattleMsgOptionWnd::SetAll(bool on) {
    m_allOn = on ? 1 : 0;
    std::fill(std::begin(m_flags), std::end(m_flags), on ? 1 : 0);
    if (ChatTabInfo* info = Entry()) {
        info->SetAll(on);
    }
    Invalidate();
}

int UIBattleMsgOptionWnd::ScrollBy(int rows) {
    const int before = m_firstRow;
    const int n = static_cast<int>(m_optionTexts.size()) + 1;
    // The upper bound is kept at 0 or more, since std::clamp needs its bounds in order. The result
    // is the distance really moved: from row 12 with a limit of 13, asking for 3 returns 1.
    m_firstRow = std::clamp(m_firstRow + rows, 0, std::max(n - m_visibleRows, 0));
    if (m_firstRow != before) {
        UpdateScrollBar();
        Invalidate();
    }
    return m_firstRow - before;
}

int UIBattleMsgOptionWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                                  std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND:
        switch (a) {
        case 182: Load(static_cast<int>(b), c != 0, static_cast<int>(d)); return 0;
        case CMD_CHECKBOX: SetAll(b != 0); return 0;
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_BATTLEMSGOPTIONWND); return 0;
        default: return 0;
        }
    // The distance is limited while still in its wide type, so a huge value can't change its sign
    // when it is narrowed to int.
    case UIM_VSCROLL: return ScrollBy(static_cast<int>(std::clamp<std::intptr_t>(a, -kOptionCount, kOptionCount)));
    case UIM_PAGEUP: return ScrollBy(-(m_visibleRows - 1));
    case UIM_PAGEDOWN: return ScrollBy(m_visibleRows - 1);
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
