#include "app/mouse.h"

#include "app/main_window.h"
#include "app/shell_info.h"
#include "platform/win32/win_time.h"
#include "platform/win32/win_window.h"

CMouse g_mouse;

CMouse::CMouse() = default;

CMouse::~CMouse() = default;

void CMouse::Reset() { *this = CMouse(); }

void CMouse::OnMessage(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE: {
        POINT pt{};
        GetCursorPos(&pt);
        ScreenToClient(g_hMainWnd, &pt);
        m_rawX = pt.x;
        m_rawY = pt.y;
        break;
    }
    case WM_LBUTTONDOWN:
        m_rawLeftDown = 1;
        m_leftPressLatched = 1;
        NotePressPoint(lParam);
        break;
    case WM_LBUTTONUP: m_rawLeftDown = 0; break;
    case WM_RBUTTONDOWN:
        m_rawRightDown = 1;
        m_rightPressLatched = 1;
        NotePressPoint(lParam);
        break;
    case WM_RBUTTONUP: m_rawRightDown = 0; break;
    case WM_MOUSEWHEEL: m_rawWheel = static_cast<SHORT>(HIWORD(wParam)); break;
    default: break;
    }
}

int CMouse::UpdateButton(BYTE rawDown, BYTE& latched, BYTE& wasDown, DWORD& pressTime, DWORD now, bool moved) {
    if (moved) {
        pressTime = now - m_doubleClickInterval;
    }
    // A press already released again before this update (a tap) counts as a press now
    // and as a release at the next update.
    const bool tapped = rawDown == 0 && latched != 0 && wasDown == 0;
    latched = 0;
    int state;
    if (rawDown == 0 && !tapped) {
        state = wasDown != 0 ? BUTTON_RELEASED : BUTTON_UP;
    } else if (wasDown != 0) {
        state = BUTTON_HELD;
    } else if (now < pressTime + m_doubleClickInterval) {
        state = BUTTON_DOUBLE;
        pressTime = now - m_doubleClickInterval;
    } else {
        state = BUTTON_PRESSED;
        pressTime = now;
    }
    wasDown = (rawDown != 0 || tapped) ? 1 : 0;
    return state;
}

void CMouse::NotePressPoint(LPARAM lParam) {
    // The messages carry the client point of the press; one without a point presses where
    // the pointer is.
    if (lParam != 0) {
        m_pressX = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lParam)));
        m_pressY = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lParam)));
    } else {
        m_pressX = m_rawX;
        m_pressY = m_rawY;
    }
}

void CMouse::Update() {
    // A press since the last update is seen where it went down; the pointer's later moves
    // show at the next update.
    const bool pressed = m_leftPressLatched != 0 || m_rightPressLatched != 0;
    const int x = pressed ? m_pressX : m_rawX;
    const int y = pressed ? m_pressY : m_rawY;
    m_dx = x - m_x;
    m_x = x;
    m_dy = y - m_y;
    m_y = y;
    const DWORD now = timeGetTime();
    const bool moved = m_dx != 0 || m_dy != 0;
    m_leftState = UpdateButton(m_rawLeftDown, m_leftPressLatched, m_leftDown, m_leftPressTime, now, moved);
    m_rightState = UpdateButton(m_rawRightDown, m_rightPressLatched, m_rightDown, m_rightPressTime, now, moved);
    m_wheel = m_rawWheel;
    m_rawWheel = 0;
}

void CMouse::SetX(int x) {
    m_x = x;
    m_rawX = x;
}

void CMouse::SetY(int y) {
    m_y = y;
    m_rawY = y;
}

void CMouse::SetRawPosition(int x, int y) {
    m_rawX = x;
    m_rawY = y;
}

void CMouse::Center() {
    SetX(ShellDeviceWidth() / 2);
    SetY(ShellDeviceHeight() / 2);
}

void CMouse::ResetButtons() {
    m_leftState = BUTTON_UP;
    m_rightState = BUTTON_UP;
}
