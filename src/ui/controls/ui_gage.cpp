/*
 * Draws gauges as plain rectangles: the back colour shows as the frame, the empty colour fills the
 * track and a bar covers the filled share. Most gauges turn value and maximum into a whole
 * percentage and then into a pixel width, while the monster gauge keeps fractions. The setters of
 * UIPcGage and UIRechargeGage copy numbers and ask for a redraw; UIPlayerGage holds pointers
 * instead and reads the current numbers whenever it draws.
 */
#include "ui/controls/ui_gage.h"

#include <algorithm>
#include <cstdint>

namespace {

// Below this percentage a bar takes its low colour; exactly 25 still counts as full colour.
constexpr int kLowPercent = 25;

// value x 100 / maximum in 64-bit integers; 0 for a maximum of 0.
int Percent(int value, int maximum) {
    if (maximum == 0) {
        return 0;
    }
    // The product can exceed 32 bits: 30,000,000 x 100 is 3,000,000,000. The division truncates,
    // so 1 of 300 gives 0 and callers draw no bar.
    return static_cast<int>(static_cast<std::int64_t>(value) * 100 / maximum);
}

// w x p / 100 - 2, in float and truncated.
int BarWidth(int width, int percent) { return static_cast<int>(static_cast<float>(width) * percent / 100.0f) - 2; }

// The larger of 1 and the maximum, raised to the value when that is larger.
int PlayerPercent(int value, int maximum) {
    // The result stays at 100 when the value passes the maximum: 150 of 100 is measured against
    // 150. A maximum of 0 counts as 1.
    maximum = std::max(1, maximum);
    if (value > maximum) {
        maximum = value;
    }
    return Percent(value, maximum);
}

} // namespace

void UIPcGage::SetValue(int value, int maximum) {
    m_value1 = value;
    m_max1 = maximum;
    Invalidate();
}

void UIPcGage::SetValue2(int value, int maximum) {
    m_value2 = value;
    m_max2 = maximum;
    Invalidate();
}

void UIPcGage::OnDraw() {
    ClearDC(m_backColor);
    if (m_twoBars == 0) {
        FillRect(1, 1, m_w - 2, m_h - 2, m_emptyColor);
        const int p = Percent(m_value1, m_max1);
        if (p != 0) {
            // At 100 percent the bar is exactly as wide as the track: a 60-pixel gauge gives 60 -
            // 2 = 58, at 50 percent 30 - 2 = 28.
            FillRect(1, 1, BarWidth(m_w, p), m_h - 2, p < kLowPercent ? m_lowColor : m_fullColor);
        }
        return;
    }
    // Leaves a row between the bars and one at each edge: with a height of 11 the bars are 4 high
    // and start at rows 1 and 6.
    const int barHeight = (m_h - 3) / 2;
    FillRect(1, 1, m_w - 2, barHeight, m_emptyColor);
    FillRect(1, m_h / 2 + 1, m_w - 2, barHeight, m_emptyColor);
    // One maximum of 0 leaves both tracks empty, not just its own.
    if (m_max1 == 0 || m_max2 == 0) {
        return;
    }
    const int p1 = Percent(m_value1, m_max1);
    const int p2 = Percent(m_value2, m_max2);
    if (p1 != 0) {
        FillRect(1, 1, BarWidth(m_w, p1), barHeight, p1 < kLowPercent ? m_lowColor : m_fullColor);
    }
    if (p2 != 0) {
        FillRect(1, m_h / 2 + 1, BarWidth(m_w, p2), barHeight, m_secondColor);
    }
}

UIMonsterGage::UIMonsterGage() {
    m_backColor = 0x9C1810;
    m_emptyColor = 0x424142;
    m_fullColor = 0xE700FF;
    m_lowColor = 0x00FFFF;
    m_twoBars = 1;
}

// The fill is a share of the inner width.
void UIMonsterGage::OnDraw() {
    ClearDC(m_backColor);
    FillRect(1, 1, m_w - 2, m_h - 2, m_emptyColor);
    if (m_max1 <= 0) {
        return;
    }
    // Computed in floating point, so the low threshold is compared with the exact share, not a
    // truncated one.
    const double p = m_value1 * 100.0 / m_max1;
    if (p > 0) {
        FillRect(1, 1, static_cast<int>((m_w - 2) * p / 100), m_h - 2, p < m_lowThreshold ? m_lowColor : m_fullColor);
    }
}

// The three source setters keep the addresses only, so the numbers must stay alive as long as the
// gauge may draw.
void UIPlayerGage::SetHpSource(const int* value, const int* maximum) {
    m_hp = value;
    m_hpMax = maximum;
}

void UIPlayerGage::SetSpSource(const int* value, const int* maximum) {
    m_sp = value;
    m_spMax = maximum;
}

void UIPlayerGage::SetThirdSource(const int* value, const int* maximum) {
    m_third = value;
    m_thirdMax = maximum;
}

void UIPlayerGage::OnDraw() {
    if (m_vitalsReader) {
        // The result is stored in a member because the sources point into it after this block
        // ends. A reader replaces HP and SP sources set earlier.
        m_readVitals = m_vitalsReader();
        SetHpSource(&m_readVitals.hp, &m_readVitals.maxHp);
        SetSpSource(&m_readVitals.sp, &m_readVitals.maxSp);
    }
    // One bar uses only the third pair, three bars use all the pairs, and other kinds use HP and
    // SP. If a needed pointer is null, the method returns before clearing, so nothing is painted.
    const bool needsPairs = m_kind != kOneBar;
    if (needsPairs && (m_hp == nullptr || m_hpMax == nullptr || m_sp == nullptr || m_spMax == nullptr)) {
        return;
    }
    const bool needsThird = m_kind == kOneBar || m_kind == kThreeBars;
    if (needsThird && (m_third == nullptr || m_thirdMax == nullptr)) {
        return;
    }
    const int p1 = needsPairs ? PlayerPercent(*m_hp, *m_hpMax) : 0;
    const int p2 = needsPairs ? PlayerPercent(*m_sp, *m_spMax) : 0;
    const int p3 = needsThird ? PlayerPercent(*m_third, *m_thirdMax) : 0;
    ClearDC(m_backColor);
    const bool three = m_kind == kThreeBars;
    // With three bars and a height of 15, each bar is 4 high and they start at rows 1, 6 and 10.
    const int barHeight = three ? (m_h - 3) / 3 : (m_h - 3) / 2;
    const int secondY = three ? m_h / 3 + 1 : m_h / 2 + 1;
    FillRect(1, 1, m_w - 2, barHeight, m_emptyColor);
    FillRect(1, secondY, m_w - 2, barHeight, m_emptyColor);
    if (three) {
        FillRect(1, m_h / 3 + 5, m_w - 2, barHeight, m_emptyColor);
    }
    if (p1 != 0) {
        FillRect(1, 1, BarWidth(m_w, p1), barHeight, p1 < kLowPercent ? m_lowColor : m_fullColor);
    }
    if (p2 != 0) {
        FillRect(1, secondY, BarWidth(m_w, p2), barHeight, m_secondColor);
    }
    if (p3 != 0) {
        const COLORREF colour = p3 < kLowPercent ? m_thirdLowColor : m_thirdColor;
        if (three) {
            FillRect(1, m_h / 3 + 5, BarWidth(m_w, p3), barHeight, colour);
        } else if (m_kind == kOneBar) {
            // The single bar takes the full inner height, across both empty tracks drawn above.
            FillRect(1, 1, BarWidth(m_w, p3), m_h - 2, colour);
        }
    }
}

void UIRechargeGage::SetValue(int value, int maximum) {
    m_value = value;
    m_max = maximum;
    Invalidate();
}

void UIRechargeGage::OnDraw() {
    ClearDC(m_backColor);
    FillRect(1, 1, m_w - 2, m_h - 2, m_emptyColor);
    // A maximum of 0 counts as 0 percent and leaves the track empty. This gauge has no low colour.
    const int p = Percent(m_value, m_max);
    if (p != 0) {
        FillRect(1, 1, BarWidth(m_w, p), m_h - 2, m_fullColor);
    }
}
