// The collection slot machine: one click sends the draw request; the machine spins until
// the server names the frame to stop at, slows down, stops there and closes itself two
// seconds later.
#pragma once

#include <cstdint>

#include "ui/framework/ui_frame_wnd.h"

class CActRes;
class CSprRes;

class CUICollectionSystemWnd : public UIFrameWnd {
public:
    static constexpr int kSpinDelay = 15;
    static constexpr int kSlowDelay = 200;
    static constexpr DWORD kCloseAfter = 2000;

    // Loads the machine's action and sprite.
    CUICollectionSystemWnd();

    void OnCreate(int, int) override {}
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    int SendMsg(UIWindow* sender, int message, std::intptr_t a, std::intptr_t b, std::intptr_t c,
                std::intptr_t d) override;

    // One animation step when the frame delay has passed.
    void Step();

    int GetFrame() const { return m_frame; }
    int GetStopFrame() const { return m_stopFrame; }
    int GetFrameDelay() const { return m_frameDelay; }
    bool IsClicked() const { return m_clicked; }
    bool IsStopped() const { return m_stopped; }

private:
    int MotionCount() const;

    int m_frameDelay = kSpinDelay;
    int m_requestValue = -1;
    bool m_clicked = false;
    int m_frame = 0;
    int m_stopFrame = -1;
    bool m_stopped = false;
    DWORD m_lastTime = 0;
    const CActRes* m_action = nullptr;
    const CSprRes* m_sprite = nullptr;
};
