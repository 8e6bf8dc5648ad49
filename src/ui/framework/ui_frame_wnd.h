// The base of movable top-level windows. So far only what the window manager asks of
// it: a frame window answers IsFrameWnd.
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
    UIBitmapButton* AddBaseButton();
    // The close (190) and minimise (191) buttons at the right of the title bar.
    UIBitmapButton* AddCloseButton(const char* toolTip, int width);
    UIBitmapButton* AddMinimizeButton(const char* toolTip, int width);
    // A bitmap button of base + "_1", "_2", "_3" ".bmp", under the UI folder when asked.
    UIBitmapButton* AddBitmapButton123(int id, int x, int y, const char* baseName, const char* toolTip,
                                       bool inUIFolder);
};
