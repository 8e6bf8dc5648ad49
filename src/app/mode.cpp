/*
 * Supplies the modes' shared base: hooks to override, deferred sub-state changes, cursor selection
 * and a single balloon text. The balloon is handed to the window manager, which also deletes it;
 * the mode keeps just a pointer, cleared whenever the balloon expires, is hidden or is reported
 * through ForgetWindow. A screenshot request is merely recorded in members by SendMsg.
 */
#include "app/mode.h"

#include "app/mode_mgr.h"
#include "app/shell_info.h"
#include "graphics/renderer.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/controls/ui_trans_balloon_text.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kBalloonLifeMs = 100;
constexpr int kBalloonWrap = 35;
constexpr DWORD kBalloonBackColour = 0x88000000;

} // namespace

int ModeScreenWidth() { return g_renderer != nullptr ? g_renderer->GetWidth() : ShellDeviceWidth(); }

int ModeScreenHeight() { return g_renderer != nullptr ? g_renderer->GetHeight() : ShellDeviceHeight(); }

CMode::CMode() {
    const DWORD now = timeGetTime();
    m_balloonTime = now;
    m_cursorAnimStart = now;
}

CMode::~CMode() = default;

int CMode::Run() { return 0; }

void CMode::OnInit(const char*) {}

void CMode::OnExit() {}

void CMode::OnUpdate() {}

void CMode::PollFrame(int) {}

void CMode::OnChangeState(int) {}

int CMode::SendMsg(int message, std::intptr_t a, std::intptr_t, std::intptr_t, std::intptr_t) {
    switch (message) {
    case MM_QUIT: g_modeMgr.Quit(); break;
    case MM_SCREENSHOT:
        m_isScreenShot = 1;
        if (a != 0) {
            m_screenShotPrefix = reinterpret_cast<const char*>(a);
        }
        break;
    default: break;
    }
    return 0;
}

void CMode::ApplyPendingState() {
    if (g_windowMgr.GetModalWindow() != nullptr || m_pendingSubState == -1) {
        return;
    }
    m_subState = m_pendingSubState;
    // Cleared before OnChangeState runs, so a new request made inside that call survives until the
    // next pass.
    m_pendingSubState = -1;
    OnChangeState(m_subState);
}

void CMode::SetCursor(int type) {
    // Choosing the current type again must not restart its animation.
    if (type == m_cursorType) {
        return;
    }
    m_cursorType = type;
    m_cursorFrame = 0;
    m_cursorAnimStart = timeGetTime();
    g_windowMgr.SendMsg(UIMGR_SETCURSORTYPE, type, 0, 0, 0);
}

int CMode::ShowBalloonText(const char* text, int x, int y, DWORD colour, int colorCodeMode) {
    if (text == nullptr || text[0] == '\0') {
        return 0;
    }
    const std::string shown = g_gameState.UnderscoreToBlank(text);
    m_balloonTime = timeGetTime();
    if (m_balloon != nullptr) {
        g_windowMgr.BringToFront(m_balloon);
    } else {
        m_balloon = new UITransBalloonText();
        m_balloon->Create(8, 8);
        g_windowMgr.AddWindow(m_balloon);
    }
    m_balloon->m_colorCodeMode = colorCodeMode != 0 ? 1 : 0;
    m_balloon->SetText(shown.c_str(), kBalloonWrap);
    // The colour comes as 0x00RRGGBB; the text colour is a GDI colour (red low).
    m_balloon->m_fontColor = ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
    m_balloon->m_bgFontColor = 0;
    m_balloon->SetBackdropColor(kBalloonBackColour);
    int bx = x < -3 ? -3 : x;
    int by = y < -3 ? -3 : y;
    // The balloon may overhang each screen edge by 3 pixels: on a 640-pixel screen one 100 wide
    // stops at x = 543. These limits are applied last, so they win over the -3 minimum when the
    // balloon is larger than the screen.
    const int maxX = ModeScreenWidth() - m_balloon->GetWidth() + 3;
    const int maxY = ModeScreenHeight() - m_balloon->GetHeight() + 3;
    bx = bx > maxX ? maxX : bx;
    by = by > maxY ? maxY : by;
    m_balloon->Move(bx, by);
    return 1;
}

void CMode::ExpireBalloonText() {
    // Unsigned subtraction stays right when timeGetTime wraps around. A balloon stays up only
    // while ShowBalloonText keeps renewing the time within 100 ms.
    if (m_balloon != nullptr && timeGetTime() - m_balloonTime >= kBalloonLifeMs) {
        g_windowMgr.DestroyWindowLater(m_balloon);
        m_balloon = nullptr;
    }
}

void CMode::ForgetWindow(const UIWindow* window) {
    if (window != nullptr && window == m_balloon) {
        m_balloon = nullptr;
    }
}

void CMode::HideBalloonText() {
    if (m_balloon != nullptr) {
        g_windowMgr.DestroyWindowLater(m_balloon);
        m_balloon = nullptr;
    }
    m_balloonTime = timeGetTime();
}
