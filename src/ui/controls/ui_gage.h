// The gauges: flat hit-point, spell-point and cast bars under characters, monsters and
// companions. They draw no text and let the mouse pass through.
#pragma once

#include <functional>
#include <utility>

#include "ui/framework/ui_window.h"

class UIGage : public UIWindow {
public:
    bool IsHitTestable() override { return false; }

    COLORREF m_backColor = 0x9B1914;
    COLORREF m_emptyColor = 0x444444;
    COLORREF m_fullColor = 0x25EA16;
    COLORREF m_secondColor = 0xDB651D;
    COLORREF m_lowColor = 0x1616EA;
    COLORREF m_thirdColor = 0xE1E4FF;
    COLORREF m_thirdLowColor = 0x1616EA;
    COLORREF m_spareColor = 0x60C0FF;
};

class UIPcGage : public UIGage {
public:
    void OnDraw() override;
    void SetValue(int value, int maximum);
    void SetValue2(int value, int maximum);

    int m_twoBars = 0;
    int m_value1 = 0;
    int m_max1 = 0;
    int m_value2 = 0;
    int m_max2 = 0;
};

class UIMonsterGage : public UIPcGage {
public:
    UIMonsterGage();
    void OnDraw() override;

    int m_lowThreshold = 25;
};

class UIPlayerGage : public UIGage {
public:
    enum { kOneBar = 7, kThreeBars = 8 };

    bool NeedsFrameRefresh() override { return true; }
    void OnDraw() override;
    void SetHpSource(const int* value, const int* maximum);
    void SetSpSource(const int* value, const int* maximum);
    void SetThirdSource(const int* value, const int* maximum);
    // Values kept elsewhere than in plain ints (the player's protected vitals): read at
    // every draw, in place of the HP and SP sources.
    struct SVitals {
        int hp, maxHp, sp, maxSp;
    };
    void SetVitalsReader(std::function<SVitals()> reader) { m_vitalsReader = std::move(reader); }

    int m_kind = 0;

private:
    std::function<SVitals()> m_vitalsReader;
    SVitals m_readVitals{};
    const int* m_hp = nullptr;
    const int* m_hpMax = nullptr;
    const int* m_sp = nullptr;
    const int* m_spMax = nullptr;
    const int* m_third = nullptr;
    const int* m_thirdMax = nullptr;
};

class UIRechargeGage : public UIGage {
public:
    void OnDraw() override;
    void SetValue(int value, int maximum);

    int m_value = 0;
    int m_max = 100;
};
