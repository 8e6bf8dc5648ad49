// The resize grip of resizable windows: dragged, it tells its parent the new size the
// mode gives (which edges move) on every move.
#pragma once

#include <string>

#include "ui/framework/ui_window.h"

class UIResizer : public UIWindow {
public:
    UIResizer();
    ~UIResizer() override;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void OnSetCursor(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    void SetBitmap(const char* name);
    void SetColors(DWORD barColour, DWORD backColour);
    void SetMode(int mode) { m_mode = mode; }
    int GetMode() const { return m_mode; }

private:
    std::string m_bitmapName;
    int m_pressX = 0;
    int m_pressY = 0;
    int m_mode = 0;
    int m_startWidth = 0;
    int m_startHeight = 0;
    DWORD m_barColor = 0xFFFF00FF;
    DWORD m_backColor = 0xFFFF00FF;
};
