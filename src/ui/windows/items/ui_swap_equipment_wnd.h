// The swap-equipment panel inside the equipment window: a child without a window id that
// shows one of the two swap sets. This holds its frame: size, set kind, shown flag and
// the refresh message.
#pragma once

#include "ui/framework/ui_window.h"

class UISwapEquipmentWnd : public UIWindow {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 179;

    UISwapEquipmentWnd() = default;
    ~UISwapEquipmentWnd() override = default;

    void SetShow(int show) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // 1 the first swap set, 2 the second.
    int GetSetKind() const { return m_setKind; }
    void SetSetKind(int kind) { m_setKind = kind; }
    bool IsShown() const { return m_shown != 0; }
    int GetUpdateCount() const { return m_updates; }

private:
    int m_setKind = 1;
    int m_shown = 0;
    int m_updates = 0;
};
