// Buttons drawn from one bitmap per state (normal, hover, pressed, and one used while
// disabled). UIBitmapButton2 reports its clicks with the bitmap-button messages instead
// of UIM_COMMAND and hands drops on to its window.
#pragma once

#include <cstdint>
#include <string>

#include "ui/controls/ui_button.h"

class UIBitmapButton : public UIButton {
public:
    enum { LOOK_NORMAL = 0, LOOK_HOVER = 1, LOOK_PRESSED = 2, LOOK_DISABLED = 3 };

    UIBitmapButton();
    ~UIBitmapButton() override;

    // The bitmap of the state at (0, 0), unkeyed, over what the surface holds.
    void OnDraw() override;

    // Measures the bitmap and stores the name for the look; false (nothing stored) when it
    // cannot be loaded. The largest size seen grows; the button is not resized. A look
    // above 3 is measured but stores nothing.
    bool SetBitmapName(const char* name, int look);
    const std::string& GetBitmapName(int look) const;
    int GetLargestWidth() const { return m_largestWidth; }
    int GetLargestHeight() const { return m_largestHeight; }

    // Redraw the parent after every draw.
    BYTE m_redrawParent = 0;

protected:
    // The bitmap name the state draws: the disabled bitmap while disabled when there is
    // one; empty for states without a bitmap.
    const std::string& NameForState() const;
    void DrawStateBitmap();
    void RedrawParentWhenAsked();
    // The release of a press held by this button: state 1 and the message (a) to the
    // parent inside, state 0 outside; then redraw and let the capture go.
    void ReleaseWith(int message, int x, int y, std::intptr_t a);

    int m_largestWidth = 0;
    int m_largestHeight = 0;
    std::string m_names[4];
};

class UIBitmapButton2 : public UIBitmapButton {
public:
    UIBitmapButton2();
    ~UIBitmapButton2() override;

    // While the trade window is open the drag is cancelled; otherwise the window gets it.
    void OnDrop(int x, int y, const SDragInfo* drag) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
};
