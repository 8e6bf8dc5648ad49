// The base of movable top-level windows. So far what the window manager and the small
// frame windows ask of it: a frame window answers IsFrameWnd and draws the system box.
#pragma once

#include "ui/framework/ui_window.h"

class UIBitmapButton;

class UIFrameWnd : public UIWindow {
public:
    UIFrameWnd() = default;
    bool IsFrameWnd() override;

    // The frame pieces and standard title-bar buttons every game window shares
    // (frame_wnd_helpers.cpp). A width of 0 means the window's own.
    // Title bar of three skin bitmaps with the shadowed caption (and the base icon);
    // the height of its middle piece.
    int DrawTitleBar(bool baseIcon, const char* caption, int width);
    // `rows` rows of the bottom button bar (style 0 plain, n the n-th variant); the
    // height of its middle piece.
    int DrawButtonBar(int style, int width, int rows);
    // The body from y down: the named bitmap, or without one the skin's frame and
    // background colours.
    void DrawBackground(int y, int width, const char* bitmapName);
    // DrawSysBox with the four values passed one by one.
    void DrawSysBoxAt(int x, int y, int width, int height);
    UIBitmapButton* AddBaseButton();
    // The close (190) and minimise (191) buttons at the right of the title bar.
    UIBitmapButton* AddCloseButton(const char* toolTip, int width);
    UIBitmapButton* AddMinimizeButton(const char* toolTip, int width);
    // A bitmap button of base + "_1", "_2", "_3" ".bmp", under the UI folder when asked.
    UIBitmapButton* AddBitmapButton123(int id, int x, int y, const char* baseName, const char* toolTip,
                                       bool inUIFolder);
    // The system box frame of 14-pixel tiles; a width or height of 0 is the window's own.
    // A bitmap that cannot be loaded is skipped.
    void DrawSysBox(int x, int y, int width, int height);
};
