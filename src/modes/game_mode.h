// The game mode: the frame loop of the world with its fixed-rate logic ticks.
#pragma once

#include "app/mode.h"

class CGameMode : public CMode {
public:
    CGameMode();
    ~CGameMode() override;

    int Run() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;

    // Logic ticks run so far (the world steps once per tick).
    DWORD GetTickCountRun() const { return m_ticksRun; }

private:
    DWORD m_ticksRun = 0;
};
