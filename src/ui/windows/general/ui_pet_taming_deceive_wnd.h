// The taming window: a slot machine that spins while the client asks the server to tame a
// monster. A click (or the server's answer) fixes the frame it stops on and slows every
// later cycle; two seconds after it stops the window closes.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class CActRes;

class UIPetTamingDeceiveWnd : public UIFrameWnd {
public:
    static constexpr int kMsgSlotMachine = 80;
    static constexpr DWORD kCloseDelayMs = 1999;

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    int GetFrame() const { return m_tickCount / m_stepDivisor; }
    int GetStepDivisor() const { return m_stepDivisor; }
    int GetTickCount() const { return m_tickCount; }
    int GetStopFrame() const { return m_stopFrame; }
    int GetRequestValue() const { return m_requestValue; }
    // Advances the animation by one drawing.
    void Step();

private:
    // The frame the window stops on: the stop frame, or the action's last motion when the
    // stop frame lies beyond it.
    int EffectiveStopFrame() const;
    const CActRes* Action() const;

    int m_stepDivisor = 1;
    int m_motionIndex = 0;
    int m_tickCount = 0;
    int m_requestValue = 0;
    int m_stopFrame = -1;
    int m_divisorLimit = 10000;
    DWORD m_stoppedAt = static_cast<DWORD>(-1);
    int m_clicked = 0;
};
