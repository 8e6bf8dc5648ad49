// Bar graphs: progress and experience bars inside windows. UIBarGraph and
// UIBarGraphPlayer draw skin pieces, UIBarGraph2 flat fills with a percentage,
// UIBarGraph4 and UIINT64BarGraph skin colour chips with a percentage tooltip, and
// UIReplayBarGraph (the replay position) reports clicks as seek requests.
#pragma once

#include <cstdint>

#include "ui/framework/ui_window.h"

class UIBarGraph : public UIWindow {
public:
    void OnDraw() override;
    void SetValue(float percentage);

    float m_value = 0;
};

class UIBarGraph2 : public UIBarGraph {
public:
    void OnDraw() override;

    int m_vertical = 0;
    int m_backRed = 142;
    int m_backGreen = 142;
    int m_backBlue = 142;
    int m_fillRed = 42;
    int m_fillGreen = 75;
    int m_fillBlue = 143;
};

class UIBarGraph3 : public UIWindow {
public:
    void OnDraw() override = 0;

    const int* m_valueSource = nullptr;
    const int* m_maxSource = nullptr;
};

class UIBarGraph4 : public UIBarGraph3 {
public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void SetValueSource(const int* value, const int* maximum);

    BYTE m_noLowColor = 0;
};

class UIReplayBarGraph : public UIBarGraph4 {
public:
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;

    unsigned m_minSeekLength = 300000;
};

class UIBarGraphPlayer : public UIWindow {
public:
    void OnDraw() override;
    void SetValueSource(const int* value, const int* maximum);

private:
    const int* m_valueSource = nullptr;
    const int* m_maxSource = nullptr;
};

class UIINT64BarGraph : public UIWindow {
public:
    void OnDraw() override;
    void OnMouseHover(int x, int y) override;
    void SetValues(std::uint32_t valueLow, std::int32_t valueHigh, std::uint32_t maxLow, std::int32_t maxHigh);

    BYTE m_noLowColor = 0;
    std::int64_t m_value = 0;
    std::int64_t m_max = 0;
};
