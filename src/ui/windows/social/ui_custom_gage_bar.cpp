#include "ui/windows/social/ui_custom_gage_bar.h"

#include "foundation/msg_format.h"
#include "ui/controls/control_helpers.h"

namespace {

// The bar's 0xRRGGBB words as the GDI colour words (red in the low byte) the surface takes.
DWORD Opaque(DWORD rgb) { return 0xFF000000u | RgbColorWord((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

} // namespace

void UICustomGageBar::Setup(int width, int height, int value, int maximum) {
    Create(width, height);
    m_value = value;
    m_maximum = maximum;
}

void UICustomGageBar::SetValue(int value, int maximum) {
    m_value = value;
    m_maximum = maximum;
    Invalidate();
}

void UICustomGageBar::SetColors(DWORD fill, DWORD background, DWORD outerFrame, DWORD innerFrame) {
    m_fillColor = fill;
    m_backColor = background;
    m_outerColor = outerFrame;
    m_innerColor = innerFrame;
}

void UICustomGageBar::OnDraw() {
    ClearDC(kControlColorKey);
    if (m_value < 0 || m_maximum < 0 || m_value > m_maximum) {
        return;
    }
    DrawBox(0, 0, m_w, m_h, Opaque(m_outerColor));
    DrawBox(1, 1, m_w - 2, m_h - 2, Opaque(m_innerColor));
    FillRect(2, 2, m_w - 4, m_h - 4, Opaque(m_backColor));
    // A maximum of 0 (with a value of 0) is an empty bar; it is never divided by.
    if (m_maximum == 0) {
        return;
    }
    const float percent = static_cast<float>(m_value) * 100.0f / static_cast<float>(m_maximum);
    if (percent > 0.0f) {
        FillRect(2, 2, static_cast<int>(percent) * (m_w - 4) / 100, m_h - 4, Opaque(m_fillColor));
    }
}

std::string UICustomGageBar::BalloonText() const {
    return FormatMsgText("%s( %d / %d )", {m_label.c_str(), m_value, m_maximum});
}

void UICustomGageBar::OnMouseHover(int, int) { ShowToolTipAt(*this, BalloonText(), 0, -20); }
