// The one mouse state. The window procedure feeds it raw events; once per frame
// Update turns them into per-frame button states, position, movement and wheel.
#pragma once

#include "platform/win32/win_types.h"

class CMouse {
public:
    // Per-frame button states.
    enum ButtonState { BUTTON_UP = 0, BUTTON_PRESSED = 1, BUTTON_HELD = 2, BUTTON_RELEASED = 3, BUTTON_DOUBLE = 4 };

    CMouse();
    virtual ~CMouse();

    void OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void Update();

    void SetX(int x);
    void SetY(int y);
    // The raw position only: the next update moves there (the window procedure parks
    // the drawn cursor off screen this way).
    void SetRawPosition(int x, int y);
    // Both positions to the middle of the device's screen.
    void Center();
    void ResetButtons();

    int GetXPos() const { return m_x; }
    int GetYPos() const { return m_y; }
    int GetXDelta() const { return m_dx; }
    int GetYDelta() const { return m_dy; }
    int GetLBtn() const { return m_leftState; }
    int GetRBtn() const { return m_rightState; }
    int GetWheel() const { return m_wheel; }
    DWORD GetDoubleClickInterval() const { return m_doubleClickInterval; }

    // Back to the state at program start (tests).
    void Reset();

private:
    int UpdateButton(BYTE rawDown, BYTE& latched, BYTE& wasDown, DWORD& pressTime, DWORD now, bool moved);

    int m_x = 0;
    int m_y = 0;
    int m_dx = 0;
    int m_dy = 0;
    int m_leftState = 0;
    int m_rightState = 0;
    int m_wheel = 0;
    int m_rawX = 0;
    int m_rawY = 0;
    int m_rawWheel = 0;
    BYTE m_leftDown = 0;
    BYTE m_rightDown = 0;
    BYTE m_rawLeftDown = 0;
    BYTE m_rawRightDown = 0;
    // A press not yet seen by Update: a press and release inside one frame still
    // shows as a press in this frame and a release in the next.
    BYTE m_leftPressLatched = 0;
    BYTE m_rightPressLatched = 0;
    DWORD m_leftPressTime = 0;
    DWORD m_rightPressTime = 0;
    DWORD m_doubleClickInterval = 500;
    // Where the last press not yet seen by Update (a latched press) went down: that update
    // shows the pointer there, so that a press followed by a quick move (or a drag released
    // within one frame) lands on what was under the pointer when the button went down.
    int m_pressX = 0;
    int m_pressY = 0;

    void NotePressPoint(LPARAM lParam);
};

extern CMouse g_mouse;
