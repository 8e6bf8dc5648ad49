/*
 * Shows the mercenary's data straight from the game state: OnDraw reads the fields on each paint,
 * and the two gauges are given the addresses of theirs. Button commands come in through SendMsg,
 * which records them for the replay before acting on them. Release asks first, then sends the
 * request to the current mode, closes this window and the skill list, and clears the state. Bind
 * ties the window's place to an entry of the manager's layout, which StoreInfo hands on to
 * StoreWindowRect.
 */
#include "ui/windows/general/ui_mer_info_wnd.h"

#include <ctime>
#include <string>

#include "app/mode.h"
#include "app/mode_mgr.h"
#include "graphics/formats/bitmap_res.h"
#include "locale/msg_str.h"
#include "locale/ui_path.h"
#include "state/game_state.h"
#include "ui/controls/control_helpers.h"
#include "ui/controls/ui_bar_graph.h"
#include "ui/framework/ui_messages.h"
#include "ui/framework/ui_rect_info.h"
#include "ui/framework/ui_window_ids.h"
#include "ui/framework/ui_window_mgr.h"
#include "ui/windows/general/frame_wnd_helpers.h"

namespace {

constexpr int kSkillCommand = 338;
constexpr int kReleaseCommand = 339;
constexpr int kReleaseRequest = 2;
constexpr int kNumberFont = 1;
constexpr int kNumberSize = 14;
constexpr std::size_t kTimeTextSize = 128;

void Label(UIWindow& window, int x, int y, int message, COLORREF colour = 0) {
    window.TextOut(x, y, MsgStr(message), 0, 0, 12, colour);
}

void Number(UIWindow& window, int x, int y, const std::string& text, COLORREF colour = 0) {
    window.TextOut(x, y, text.c_str(), 0, kNumberFont, kNumberSize, colour);
}

std::string OfMaximum(int value, int maximum) { return std::to_string(value) + " / " + std::to_string(maximum); }

} // namespace

UIMerInfoWnd::~UIMerInfoWnd() = default;

// The three ranges of ten jobs do not overlap, so the order of the tests is free. Job 6030 gives
// 1183, and a job outside them, such as -1, gives 1367.
int UIMerInfoWnd::TitleMessage(int job) {
    if (job >= 6017 && job <= 6026) {
        return 1181;
    }
    if (job >= 6037 && job <= 6046) {
        return 1182;
    }
    if (job >= 6027 && job <= 6036) {
        return 1183;
    }
    return 1367;
}

// A time the C library cannot turn into a local time shows nothing.
std::string UIMerInfoWnd::ExpiryText(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (localtime_r(&time, &local) == nullptr) {
        return {};
    }
    char text[kTimeTextSize] = {};
    // strftime returns 0 when the text with its terminator does not fit in the 128 bytes, and the
    // buffer's contents are then unspecified, so they are not used.
    if (std::strftime(text, sizeof(text), MsgStr(1260), &local) == 0) {
        return {};
    }
    return text;
}

void UIMerInfoWnd::StoreInfo() {
    StoreWindowRect(m_rect, *this);
}

void UIMerInfoWnd::OnCreate(int width, int) {
    AddCloseButton("", width);
    m_releaseButton = AddABStateButton(*this, kReleaseCommand, 187, 44, "btn_fired", nullptr);
    m_skillButton = AddABStateButton(*this, kSkillCommand, 232, 44, "btn_skill", nullptr);
    m_hpGauge = new UIBarGraphPlayer();
    m_hpGauge->Create(85, 9);
    m_hpGauge->Move(117, 73);
    // The gauge gets addresses, not numbers, so these fields must stay in place as long as it may
    // read them.
    m_hpGauge->SetValueSource(&g_gameState.m_mercHp, &g_gameState.m_mercMaxHp);
    AddChild(m_hpGauge);
    m_spGauge = new UIBarGraphPlayer();
    m_spGauge->Create(85, 9);
    m_spGauge->Move(117, 88);
    m_spGauge->SetValueSource(&g_gameState.m_mercSp, &g_gameState.m_mercMaxSp);
    AddChild(m_spGauge);
    SetDefaultCommand(CMD_CLOSE);
}

void UIMerInfoWnd::OnDraw() {
    if (CBitmapRes* background = LoadUIBitmap(std::string(kUIFolder) + "basic_interface\\homuninfo_bg.bmp")) {
        DrawBitmap(0, 0, background, false);
    }
    const CGameState& state = g_gameState;
    Label(*this, 5, 2, TitleMessage(state.m_mercJob));
    Label(*this, 100, 24, 407);
    Label(*this, 100, 47, 408);
    Label(*this, 100, 111, 1184);
    Label(*this, 100, 135, 1185);
    Label(*this, 100, 159, 1186);
    Label(*this, 230, 133, 1187);
    for (int i = 0; i < 7; ++i) {
        TextOutRight(79, 24 + 18 * i, std::to_string(state.m_mercValues[i]).c_str(), 0, kNumberFont, kNumberSize, 0);
    }
    // The eighth value takes the next row, 24 + 18 * 7 = 150, but is converted first: 500 shows as
    // (2000 - 500) / 10 = 150, and 1995 as 0 because the division drops the fraction.
    TextOutRight(79, 150, std::to_string((2000 - state.m_mercValues[7]) / 10).c_str(), 0, kNumberFont, kNumberSize, 0);
    // Grey goes first, one pixel to the right, so that the black name drawn next stays on top and
    // the grey shows as a shadow.
    TextOut(136, 24, state.m_mercName, 0, 0, 12, 0x646464);
    TextOut(135, 24, state.m_mercName, 0, 0, 12, 0);
    Number(*this, 135, 47, std::to_string(state.m_mercLevel));
    // Job -1 leaves out the numbers below; the labels, name and level are already drawn.
    if (state.m_mercJob == -1) {
        return;
    }
    Number(*this, 218, 70, OfMaximum(state.m_mercHp, state.m_mercMaxHp));
    Number(*this, 218, 85, OfMaximum(state.m_mercSp, state.m_mercMaxSp));
    TextOut(155, 111, ExpiryText(state.m_mercExpireTime).c_str(), 0, 0, 12, 0xFF);
    Number(*this, 170, 133, std::to_string(state.m_mercValueA));
    Number(*this, 170, 157, std::to_string(state.m_mercValueB));
    Number(*this, 245, 157, std::to_string(state.m_mercValueC));
}

void UIMerInfoWnd::Bind(UIWindowRect* rect) {
    // Only an entry of the manager's layout: the window writes it back when it goes.
    if (rect == nullptr || !g_windowMgr.GetRectInfo().Holds(rect)) {
        return;
    }
    m_rect = rect;
    // An unusable entry is corrected in place, so the layout itself receives the defaults. Only
    // the position is applied here, not the size.
    if (rect->w <= 0 || rect->h <= 0 ||
        !IsWindowRectValid("UIMerInfoWnd", *rect, g_windowMgr.GetUIWidth(), g_windowMgr.GetUIHeight(),
                           g_windowMgr.GetRectInfo())) {
        rect->x = 150;
        rect->y = 100;
        rect->w = 280;
        rect->h = 180;
    }
    Move(rect->x, rect->y);
}

void UIMerInfoWnd::Release() {
    if (g_windowMgr.ShowMessageBox(MsgStr(1370), 2, 0, 0, 0, "message", 280, 120, 0) != CMD_YES) {
        return;
    }
    // The request goes out before the mercenary's state is cleared, so the mode can still read it
    // while handling the message.
    if (CMode* mode = g_modeMgr.GetCurMode()) {
        mode->SendMsg(MM_MERC_COMMAND, kReleaseRequest, 0, 0, 0);
    }
    // From here on only globals are used, so the remaining steps do not depend on this window
    // still existing.
    g_windowMgr.DeleteWindow(WID_MERINFOWND);
    g_windowMgr.DeleteWindow(WID_SKILLLISTWND2);
    g_gameState.ClearVitalsB();
    g_gameState.m_mercPresent = 0;
}

int UIMerInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                          std::intptr_t d) {
    switch (message) {
    case UIM_DEFAULT: return 0;
    case UIM_BINDRECTINFO: Bind(reinterpret_cast<UIWindowRect*>(a)); return 0;
    case UIM_COMMAND:
        RecordReplayCommand(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), static_cast<int>(d));
        switch (static_cast<int>(a)) {
        case CMD_OK: Invalidate(); break;
        case CMD_CLOSE: g_windowMgr.DeleteWindow(WID_MERINFOWND); break;
        case kSkillCommand:
            if (g_windowMgr.GetWindow(WID_SKILLLISTWND2) != nullptr) {
                g_windowMgr.DeleteWindow(WID_SKILLLISTWND2);
            } else {
                g_windowMgr.MakeWindow(WID_SKILLLISTWND2);
            }
            break;
        case kReleaseCommand: Release(); break;
        default: break;
        }
        return 0;
    default: return UIFrameWnd::SendMsg(sender, message, a, b, c, d);
    }
}
