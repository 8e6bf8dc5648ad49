// The job icon of a party row: a bitmap button that draws its bitmap in a greyed form
// while the member is offline. Its clicks act on its row of the party list.
#pragma once

#include "ui/controls/ui_bitmap_button.h"

class UIJobIconButton : public UIBitmapButton {
public:
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    // All three states show the same bitmap.
    void SetAllBitmaps(const std::string& name);

    int m_offline = 0;
};
