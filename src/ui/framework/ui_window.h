// The base of every window and control: position, size, background colour, the
// redraw mark and the message operation.
#pragma once

#include <cstdint>

#include "platform/win32/win_types.h"

class UIWindow {
public:
    UIWindow();
    virtual ~UIWindow();

    virtual void Create(int width, int height);
    virtual void Move(int x, int y);
    virtual void Resize(int width, int height);
    // The message operation: answers 0 unless a window handles the message.
    virtual int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                        std::intptr_t d);
    // Marks the window for redrawing.
    virtual void Invalidate();

    void SetBackColor(DWORD colour) { m_backColor = colour; }
    DWORD GetBackColor() const { return m_backColor; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetWidth() const { return m_w; }
    int GetHeight() const { return m_h; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    bool IsInvalidated() const { return m_isDirty; }
    void ClearInvalidated() { m_isDirty = false; }

protected:
    int m_id = 0;
    int m_x = 0;
    int m_y = 0;
    int m_w = 0;
    int m_h = 0;
    DWORD m_backColor = 0;
    bool m_isDirty = true;
};
