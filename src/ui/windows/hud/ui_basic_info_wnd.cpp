/*
 * Draws the basic information window from the game state and runs the commands that open, close
 * and place the main windows around it. OnCreate builds the label, gauges and experience bars
 * once; ApplyLayoutMode then places them for one of two heights, and m_h alone decides which
 * layout OnDraw paints and which mouse areas answer. Commands arrive through SendMsg and go on to
 * OnCommand, where the minimise command switches the layout. BindRect takes the saved rectangle
 * and restores from it; StoreInfo later writes the current place back into that same rectangle.
 */
#include "ui/windows/hud/ui_basic_info_wnd.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "foundation/msg_format.h"
#include "foundation/text_utils.h"
#include "locale/client_info.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/controls/ui_bitmap_button.h"
#include "ui/controls/ui_static_text.h"
#include "ui/framework/snap_mgr.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr COLORREF kBlack = 0x000000;
constexpr COLORREF kWhite = 0xFFFFFF;
// A COLORREF holds red in its lowest byte, so 0x0000FF is red and not blue.
constexpr COLORREF kRed = 0x0000FF;
constexpr int kGaugeWidth = 135;
constexpr int kGaugeHeight = 9;
constexpr int kExpBarWidth = 112;
constexpr int kExpBarHeight = 6;
// Coordinates that put a child outside the window: a gauge 9 high at y -100 ends above the top
// edge, and a bar 112 wide at x -200 ends left of the left edge.
constexpr int kParked = -100;
constexpr int kHiddenBarX = -200;
constexpr int kLowPercent = 25;
constexpr DWORD kServicePortuguese = 12;
constexpr DWORD kServiceEnglishTitle = 1;
constexpr int kHpMsg = 3068;
constexpr int kSpMsg = 3069;
constexpr int kBaseLvMsg = 3070;
constexpr int kJobLvMsg = 3071;
constexpr int kExpMsg = 3072;
constexpr int kTitleMsg = 238;
constexpr int kBaseLevelMsg = 1995;
constexpr int kJobLevelMsg = 1996;
constexpr int kZellMsg = 1997;
constexpr int kWeightMsg = 1992;
constexpr int kShopOpenMsg = 587;
constexpr DWORD kBalloonColour = 0xFFFFFFFF;
// The window ids the all-close command closes, in order.
constexpr int kAllCloseIds[] = {WID_STATUSWND,
                                WID_OPTIONWND,
                                WID_ITEMWND,
                                134,
                                WID_EQUIPWND,
                                WID_MESSENGERTABWND,
                                27,
                                30,
                                WID_NEWSKILLLISTWND,
                                38,
                                88,
                                86,
                                87,
                                WID_MERCHANTITEMWND,
                                WID_GUILDWND};

// A text formatted from a message-table format into a fixed buffer, cut on whole characters.
template <std::size_t N> void FormatInto(char (&buffer)[N], const char* format, std::initializer_list<MsgArg> args) {
    // The text is cut to N - 1 bytes so that the copy, which takes the terminating zero along,
    // fits the buffer: a 64-byte buffer holds at most 63 bytes of text.
    const std::string text = UIWindow::TruncateToBytes(FormatMsgText(format, args), static_cast<int>(N) - 1);
    std::memcpy(buffer, text.c_str(), text.size() + 1);
}

DWORD ServiceType() { return g_clientInfo.ServiceType; }

bool AtBaseLevelCap() { return g_gameState.GetMaxBaseLevel(g_gameState.GetDisplayJob()) == g_gameState.m_baseLevel; }

// The result of DeleteWindow tells whether there was a window to close; the window is made only
// when there was none.
void Toggle(int id) {
    if (!g_windowMgr.DeleteWindow(id)) {
        g_windowMgr.MakeWindow(id);
    }
}

// The bar takes each 64-bit number as a low and a high half, so 0x100000005 goes over as 5 and 1.
// The numbers are made unsigned first, which lets the shift fill with zeros.
void SetExpBar(UIINT64BarGraph* bar, std::int64_t value, std::int64_t maximum) {
    const auto v = static_cast<std::uint64_t>(value);
    const auto m = static_cast<std::uint64_t>(maximum);
    bar->SetValues(static_cast<std::uint32_t>(v), static_cast<std::int32_t>(v >> 32), static_cast<std::uint32_t>(m),
                   static_cast<std::int32_t>(m >> 32));
}

} // namespace

// The children must all exist before ApplyLayoutMode at the end, which moves them without a null
// check. The gauges start parked and get their real place there, if the height is that of a
// layout.
void UIBasicInfoWnd::OnCreate(int width, int height) {
    AddBaseButton();
    if (UIWindow* minimize = AddMinimizeButton("Alt+V, Ctrl+V", width)) {
        minimize->Move(width - 14, 3);
    }
    m_nameLabel = new UIStaticText();
    m_nameLabel->Create(width - 20, 15);
    m_nameLabel->Move(9, 23);
    m_nameLabel->SetFont(0, 12, 0, 0);
    AddChild(m_nameLabel);
    m_nameLabel->SetTextShortened(g_gameState.GetPlayerName().c_str());
    SyncVitals();
    for (UIBarGraphPlayer** gauge : {&m_hpGauge, &m_spGauge}) {
        *gauge = new UIBarGraphPlayer();
        (*gauge)->Create(kGaugeWidth, kGaugeHeight);
        (*gauge)->Move(kParked, kParked);
        AddChild(*gauge);
    }
    // The gauges are given the addresses of the members, not their values, so SyncVitals can
    // refresh the numbers without calling the gauges again.
    m_hpGauge->SetValueSource(&m_hp, &m_maxHp);
    m_spGauge->SetValueSource(&m_sp, &m_maxSp);
    const int rows[] = {76, 86};
    UIINT64BarGraph** bars[] = {&m_baseExpBar, &m_jobExpBar};
    for (int i = 0; i < 2; ++i) {
        *bars[i] = new UIINT64BarGraph();
        (*bars[i])->m_noLowColor = 1;
        (*bars[i])->Create(kExpBarWidth, kExpBarHeight);
        (*bars[i])->Move(91, m_expRowOffset + rows[i]);
        AddChild(*bars[i]);
    }
    // Unlike the gauges, the experience bars get their numbers passed by value, and OnDraw doesn't
    // refresh them.
    SetExpBar(m_baseExpBar, g_gameState.m_exp, g_gameState.m_nextExp);
    SetExpBar(m_jobExpBar, g_gameState.m_jobExp, g_gameState.m_nextJobExp);
    ApplyLayoutMode(height);
}

// Lines the window up with this one's left edge, `height` below its top; a window that isn't open
// is skipped.
void UIBasicInfoWnd::PlaceBelow(int id, int height) {
    if (UIWindow* window = g_windowMgr.GetWindow(id)) {
        window->Move(m_x, m_y + height);
    }
}

// A height that belongs to neither layout leaves the size and the children as they are; the menu
// icons are still placed and the window is still redrawn.
void UIBasicInfoWnd::ApplyLayoutMode(int height) {
    const std::string name = g_gameState.GetPlayerName();
    if (height == m_smallHeight || height == m_fullHeight) {
        const bool full = height == m_fullHeight;
        Resize(m_w, height);
        if (UIWindow* buttons = g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND)) {
            // The button bar's visibility follows the layout here, not m_buttonBarShown. BindRect
            // sets it from the flag after this call, and UIM_UPDATE does so in any layout but the
            // full one.
            buttons->SetShow(full ? 1 : 0);
            buttons->Move(m_x, m_y + height);
        }
        // The label is 200 wide in the full layout and 190 in the small one when the window is 220
        // wide, so the name is shortened anew after the resize.
        m_nameLabel->Resize(m_w - (full ? 20 : 30), 15);
        m_nameLabel->SetTextShortened(name.c_str());
        if (full) {
            m_nameLabel->Move(9, 22);
            m_hpGauge->Move(35, 53);
            m_spGauge->Move(35, 68);
            // At the highest base level there is no next level to fill towards, so the bar is
            // moved out of sight. The job bar below is treated alike from the job's highest level
            // on.
            if (AtBaseLevelCap()) {
                m_baseExpBar->Move(kHiddenBarX, 78);
            } else {
                m_baseExpBar->Move(92, m_expRowOffset + 76);
            }
            if (g_gameState.m_jobLevel < g_gameState.GetMaxJobLevel(g_gameState.GetDisplayJob())) {
                m_jobExpBar->Move(92, m_expRowOffset + 88);
            } else {
                m_jobExpBar->Move(kHiddenBarX, 88);
            }
        } else {
            // The small layout shows HP, SP and experience as text, so the gauges and bars are
            // parked outside the window.
            m_nameLabel->Move(17, 3);
            for (UIWindow* child : {static_cast<UIWindow*>(m_hpGauge), static_cast<UIWindow*>(m_spGauge),
                                    static_cast<UIWindow*>(m_baseExpBar), static_cast<UIWindow*>(m_jobExpBar)}) {
                child->Move(kParked, kParked);
            }
        }
    }
    // This uses m_h and not `height`, so the icons fit the real size even when the height asked
    // for was refused.
    PlaceBelow(WID_MENUICONWND, m_h);
    Invalidate();
}

// The division is done in floating point, so fractions count: 249 of 1000 gives 24.9 and is red,
// 250 gives 25.0 and is black.
COLORREF UIBasicInfoWnd::VitalColour(int value, int maximum) {
    return static_cast<float>(value) * 100.0f / static_cast<float>(maximum) < kLowPercent ? kRed : kBlack;
}

// At the base level cap the result is a fixed 100. Otherwise the ratio is cut to whole thousandths
// and scaled back: 1234 of 10000 gives 123.4, cut to 123, and so 12.3.
float UIBasicInfoWnd::ExpPercentage() {
    if (AtBaseLevelCap()) {
        return 100.0f;
    }
    const std::int64_t exp = std::max<std::int64_t>(g_gameState.m_exp, 0);
    std::int64_t next = g_gameState.m_nextExp;
    // Without a usable next value, exp + 1 stands in. It prevents a division by zero and keeps the
    // result below 100: exp 3 gives 3 of 4, or 75.
    if (next <= 0) {
        next = exp + 1;
    }
    const auto tenths = static_cast<std::int64_t>(static_cast<double>(exp) / static_cast<double>(next) * 1000.0);
    return static_cast<float>(tenths) * 0.1f;
}

void UIBasicInfoWnd::SyncVitals() {
    m_hp = g_gameState.GetHp();
    m_maxHp = g_gameState.GetMaxHp();
    m_sp = g_gameState.GetSp();
    m_maxSp = g_gameState.GetMaxSp();
}

// The copies are refreshed before either layout is drawn, since the text and the gauges both read
// them. At a height of neither layout nothing is painted.
void UIBasicInfoWnd::OnDraw() {
    SyncVitals();
    if (IsSmallLayout()) {
        DrawSmall();
    } else if (IsFullLayout()) {
        DrawFull();
    }
}

void UIBasicInfoWnd::DrawSmall() {
    const DWORD edge = SkinChipColor(14, 6);
    // The frame is the edge colour laid down first with the body over it; the five-row fill
    // squares off the box's top corners below the title. At height 55 the body covers rows 17 to
    // 52, a shorter strip covers row 53 inside the rounded corners, and row 54 stays as the edge.
    DrawRoundBox(0, kTitleHeight, m_w, m_h - kTitleHeight, edge);
    FillRect(0, kTitleHeight, m_w, 5, edge);
    const DWORD body = SkinChipColor(2, 2);
    FillRect(1, kTitleHeight, m_w - 2, m_h - 19, body);
    FillRect(2, m_h - 2, m_w - 4, 1, body);
    DrawTitleBar(false, "", 0);

    const int job = g_gameState.GetDisplayJob();
    const std::string jobName = g_gameState.GetJobNameString(job);
    const float percentage = ExpPercentage();
    const int baseLevel = g_gameState.m_baseLevel;
    const int jobLevel = g_gameState.m_jobLevel;
    // This form prints the percentage without decimals, cut by the cast: 12.3 is shown as 12.
    if (ServiceType() == kServicePortuguese) {
        FormatInto(m_levelLine, "Nv. %2d / %s / Nv. %2d / Exp. %lld %%",
                   {baseLevel, jobName, jobLevel, static_cast<long long>(percentage)});
        m_levelLineX = 9;
        TextOut(m_levelLineX, 20, m_levelLine, 0, 1, 14, kBlack);
    } else {
        const double shown = percentage;
        FormatInto(m_levelLine, "%s.%2d / %s / %s.%2d / %s. %.1lf %%",
                   {MsgStr(kBaseLvMsg), baseLevel, jobName, MsgStr(kJobLvMsg), jobLevel, MsgStr(kExpMsg), shown});
        // If the line doesn't fit from x 9, a tighter format without dots and with fewer spaces
        // replaces it and is centred: in a window 220 wide, a text of 200 starts at 10. If even
        // that is wider than the window, it starts at 3.
        int width = GetTextWidth(m_levelLine, 0, 0, 11);
        m_levelLineX = 9;
        if (width + 9 > m_w) {
            FormatInto(m_levelLine, "%s%2d / %s / %s%2d / %s%.1lf%%",
                       {MsgStr(kBaseLvMsg), baseLevel, jobName, MsgStr(kJobLvMsg), jobLevel, MsgStr(kExpMsg), shown});
            width = GetTextWidth(m_levelLine, 0, 0, 11);
            m_levelLineX = width > m_w ? 3 : (m_w - width) / 2;
        }
        TextOut(m_levelLineX, 20, m_levelLine, 0, 0, 11, kBlack);
    }
    // The vitals start where the level line started, so this has to come after m_levelLineX is
    // settled.
    DrawVitalsLine(m_levelLineX);
}

// `next` is the pen position and moves on by the measured width of what was drawn. Without a
// maximum HP that part is left out and SP starts at x itself; the zero checks also keep
// VitalColour from dividing by zero.
void UIBasicInfoWnd::DrawVitalsLine(int x) {
    // The start of the level line also picks the label's form: at x 9 a dot follows the label, at
    // any other start it doesn't.
    const char* format = x == 9 ? "%s. %d / %d" : "%s %d / %d";
    char part[128];
    int next = x;
    if (m_maxHp != 0) {
        FormatInto(part, format, {MsgStr(kHpMsg), m_hp, m_maxHp});
        TextOut(next, 36, part, 0, 0, 11, VitalColour(m_hp, m_maxHp));
        next += GetTextWidth(part, 0, 0, 11);
        TextOut(next, 36, " | ", 0, 0, 11, kBlack);
        next += GetTextWidth(" | ", 0, 0, 11);
    }
    if (m_maxSp != 0) {
        FormatInto(part, format, {MsgStr(kSpMsg), m_sp, m_maxSp});
        TextOut(next, 36, part, 0, 0, 11, VitalColour(m_sp, m_maxSp));
    }
}

// Paints the background and the texts only; the gauges and the experience bars are children that
// ApplyLayoutMode has placed over it.
void UIBasicInfoWnd::DrawFull() {
    static const std::string background = std::string(kUIFolder) + "basic_interface\\basewin_bg2.bmp";
    DrawBitmap(0, 0, LoadUIBitmap(background), false);
    DrawTitleBar(false, "", 0);
    const int job = g_gameState.GetDisplayJob();
    const std::string jobName = g_gameState.GetJobNameString(job);
    TextOut(9, 36, jobName.c_str(), 0, 0, 12, kBlack);
    const char* title = ServiceType() == kServiceEnglishTitle ? "Basic Info" : MsgStr(kTitleMsg);
    // The white copy, one pixel right and down, has to be drawn first so that the black text lies
    // over it and leaves a light edge.
    TextOut(18, 3, title, 0, 0, 12, kWhite);
    TextOut(17, 2, title, 0, 0, 12, kBlack);
    TextOut(9, 51, MsgStr(kHpMsg), 0, 0, 12, kBlack);
    TextOut(9, 65, MsgStr(kSpMsg), 0, 0, 12, kBlack);
    char text[128];
    if (m_maxHp != 0) {
        // The product is taken in 64 bits because HP times 100 can exceed an int: 30000000 * 100
        // is 3000000000, above the limit of 2147483647.
        FormatInto(text, "%d%%", {static_cast<int>(static_cast<long long>(m_hp) * 100 / m_maxHp)});
        TextOut(173, 51, text, 0, 1, 14, kBlack);
    }
    if (m_maxSp != 0) {
        FormatInto(text, "%d%%", {static_cast<int>(static_cast<long long>(m_sp) * 100 / m_maxSp)});
        TextOut(173, 65, text, 0, 1, 14, kBlack);
    }
    const bool portuguese = ServiceType() == kServicePortuguese;
    FormatInto(text, portuguese ? "Base. %d" : MsgStr(kBaseLevelMsg), {g_gameState.m_baseLevel});
    TextOut(7, m_expRowOffset + 71, text, 0, 0, 11, kBlack);
    FormatInto(text, portuguese ? "Classe. %d" : MsgStr(kJobLevelMsg), {g_gameState.m_jobLevel});
    TextOut(15, m_expRowOffset + 83, text, 0, 0, 11, kBlack);

    char digits[64];
    FormatNumber(g_gameState.m_zell, digits, sizeof(digits));
    char zell[64];
    FormatInto(zell, MsgStr(kZellMsg), {digits});
    // The weight is placed to the left of the zell text, so that text's width is measured first.
    // With m_w 220 and a zell text 60 wide, zell spans 155 to 215 and the weight ends at 150, a
    // gap of 5.
    const int zellWidth = GetTextWidth(zell, 0, 0, 11);
    const int row = m_expRowOffset + 103;
    TextOutRight(m_w - 5, row, zell, 0, 0, 11, kBlack);
    const int weight = g_gameState.m_weight;
    const int maxWeight = g_gameState.m_maxWeight;
    FormatInto(text, portuguese ? "Peso : %3d / %3d" : MsgStr(kWeightMsg), {weight, maxWeight});
    // A maximum of 0 counts as 1 here to avoid a division by zero. The weight turns red as soon as
    // the percentage reaches m_overweightPercent, not only above it.
    const long long percent = static_cast<long long>(weight) * 100 / std::max(maxWeight, 1);
    const COLORREF colour = percent >= g_gameState.m_overweightPercent ? kRed : kBlack;
    TextOutRight(m_w - zellWidth - 10, row, text, 0, 0, 11, colour);
}

// Only presses on the title strip reach the frame's own handling; a press lower down does nothing.
void UIBasicInfoWnd::OnLBtnDown(int x, int y) {
    if (y < kTitleHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

void UIBasicInfoWnd::OnLBtnDblClk(int, int y) {
    if (y < kTitleHeight) {
        SendMsg(this, UIM_COMMAND, CMD_MINIMIZE, 0, 0, 0);
    }
}

// The base class runs first, so the two windows below are placed from the position it leaves.
void UIBasicInfoWnd::OnMouseMove(int x, int y) {
    UIFrameWnd::OnMouseMove(x, y);
    PlaceBelow(WID_MENUICONWND, m_h);
    PlaceBelow(WID_BUTTONSOFBASICWND, m_h);
}

// The hot area is the left 100 pixels of the bottom 20 rows, which is y 114 to 133 in the full
// layout; the small layout has none.
void UIBasicInfoWnd::OnMouseHover(int x, int y) {
    if (!IsFullLayout() || x < 0 || x >= 100 || y < m_h - 20 || y >= m_h) {
        return;
    }
    CMode* mode = g_modeMgr.GetCurMode();
    if (mode == nullptr) {
        return;
    }
    const int maxWeight = g_gameState.m_maxWeight;
    const int percent =
        maxWeight != 0 ? static_cast<int>(static_cast<long long>(g_gameState.m_weight) * 100 / maxWeight) : 0;
    char text[64];
    FormatInto(text, "Weight %d%%", {percent});
    // The point starts in window coordinates, 39 above the bottom edge, and GetGlobalCoor turns
    // both numbers into screen coordinates in place.
    int screenX = 0;
    int screenY = m_h - 39;
    GetGlobalCoor(screenX, screenY);
    mode->ShowBalloonText(text, screenX, screenY, kBalloonColour, 0);
}

// Writes nothing until BindRect has accepted a rectangle. The `show` field keeps the button bar's
// flag, not this window's own visibility.
void UIBasicInfoWnd::StoreInfo() {
    if (m_rect != nullptr) {
        m_rect->x = m_x;
        m_rect->y = m_y;
        m_rect->w = m_w;
        m_rect->h = m_h;
        m_rect->show = m_buttonBarShown ? 1 : 0;
    }
}

int UIBasicInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                            std::intptr_t d) {
    switch (message) {
    case UIM_COMMAND: OnCommand(static_cast<int>(a)); return 0;
    case UIM_BINDRECTINFO: BindRect(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_UPDATE:
        if (!IsFullLayout()) {
            if (UIWindow* buttons = g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND)) {
                buttons->SetShow(m_buttonBarShown ? 1 : 0);
            }
            Invalidate();
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}

// The pointer arrives as a message argument and is used only if the window manager's rectangle
// table holds it. It is kept in m_rect, so the rectangle must stay valid for StoreInfo.
void UIBasicInfoWnd::BindRect(UIWindowRect* rect) {
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    if (!IsWindowRectValid("UIBasicInfoWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        g_windowMgr.ResetRectInfo(RECT_BASICINFO);
    }
    m_buttonBarShown = rect->show != 0;
    // The layout comes before the move because the button bar's place below depends on the m_h it
    // sets. The bar is then placed and shown again, overriding what ApplyLayoutMode chose from the
    // old position and the height.
    ApplyLayoutMode(rect->h);
    Move(rect->x, rect->y);
    if (UIWindow* buttons = g_windowMgr.GetWindow(WID_BUTTONSOFBASICWND)) {
        buttons->Move(rect->x, rect->y + m_h);
        buttons->SetShow(m_buttonBarShown ? 1 : 0);
    }
}

void UIBasicInfoWnd::OnCommand(int command) {
    switch (command) {
    case 181: Toggle(WID_STATUSWND); break;
    case 182: Toggle(WID_ESCOPTIONWND); break;
    case 183: Toggle(WID_ITEMWND); break;
    case 184: Toggle(WID_EQUIPWND); break;
    case 185: Toggle(WID_NEWSKILLLISTWND); break;
    case 188: Toggle(WID_MESSENGERTABWND); break;
    case CMD_MINIMIZE: SwitchLayout(); break;
    case 203: ToggleChatRoomMaker(); break;
    case 208: Toggle(WID_TSMAPWND); break;
    case kCmdAllClose: CloseAll(); break;
    case 236: ToggleCart(); break;
    case 259: Toggle(WID_DETAILLEVELWND); break;
    case 350: Toggle(WID_NEWQUESTWND); break;
    case 362: Toggle(WID_GUILDWND); break;
    default: break;
    }
}

// Any height but the small one switches to the small layout. Windows docked to this one are
// shifted by the difference, 79 down when it grows from 55 to 134 and 79 up when it shrinks.
void UIBasicInfoWnd::SwitchLayout() {
    const int oldHeight = m_h;
    ApplyLayoutMode(oldHeight == m_smallHeight ? m_fullHeight : m_smallHeight);
    g_windowMgr.UpdateSnapRect(this);
    g_windowMgr.BringToFront(this);
    if (m_h != oldHeight) {
        g_snapMgr.ShiftDockedChain(this, 0, m_h - oldHeight, 3);
    }
}

void UIBasicInfoWnd::CloseAll() {
    for (int id : kAllCloseIds) {
        g_windowMgr.DeleteWindow(id);
    }
    // The short-cut bar is hidden rather than deleted, unlike the windows in the list.
    g_windowMgr.SetWindowShow(WID_SHORTCUTWND, 0);
    ApplyLayoutMode(m_smallHeight);
    g_windowMgr.UpdateSnapRect(this);
}

void UIBasicInfoWnd::ToggleChatRoomMaker() {
    // The order matters: an open maker window is closed first and ends the command. With none
    // open, an existing chat room window ends it without any change.
    if (g_windowMgr.DeleteWindow(WID_CHATROOMMAKEWND) || g_windowMgr.GetWindow(WID_CHATROOMWND) != nullptr) {
        return;
    }
    if (g_windowMgr.GetWindow(WID_MERCHANTSHOPMAKEWND) != nullptr ||
        g_windowMgr.GetWindow(WID_MERCHANTITEMMYSHOPWND) != nullptr) {
        g_windowMgr.ShowMessageBox(MsgStr(kShopOpenMsg), 0, 0, 0, 0, "message", 280, 120, 0);
        return;
    }
    g_windowMgr.MakeWindow(WID_CHATROOMMAKEWND);
}

// The cart window opens only while the player has a cart; it always closes.
void UIBasicInfoWnd::ToggleCart() {
    // While WID_MERGEITEMWND exists the command does nothing, so the cart window is neither opened
    // nor closed.
    if (g_windowMgr.GetWindow(WID_MERGEITEMWND) != nullptr) {
        return;
    }
    // Closing is tried first and doesn't depend on m_equipWndValue; a value above 0 is needed only
    // to open the window.
    if (!g_windowMgr.DeleteWindow(WID_MERCHANTITEMWND) && g_gameState.m_equipWndValue > 0) {
        g_windowMgr.MakeWindow(WID_MERCHANTITEMWND);
    }
}
