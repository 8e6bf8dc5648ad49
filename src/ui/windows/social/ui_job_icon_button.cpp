#include "ui/windows/social/ui_job_icon_button.h"

#include "ui/controls/control_helpers.h"

void UIJobIconButton::OnDraw() {
    const std::string& name = NameForState();
    if (CBitmapRes* bitmap = LoadUIBitmap(name)) {
        if (m_offline == 1) {
            DrawBitmapTinted(0, 0, 0, bitmap, false, false);
        } else {
            DrawBitmap(0, 0, bitmap, false);
        }
    }
    RedrawParentWhenAsked();
}

void UIJobIconButton::SetAllBitmaps(const std::string& name) {
    for (int look = LOOK_NORMAL; look <= LOOK_PRESSED; ++look) {
        m_names[look] = name;
    }
    Invalidate();
}
