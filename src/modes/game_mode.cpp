#include "modes/game_mode.h"

#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/sound_mgr.h"
#include "modes/mode_frame.h"
#include "platform/win32/win_time.h"

CGameMode::CGameMode() = default;

CGameMode::~CGameMode() = default;

void CGameMode::OnInit(const char*) {
    ResetFrameTimer();
    m_isFadeInPending = 1;
}

int CGameMode::Run() {
    while (m_loopCond != 0 && g_sysQuit == 0) {
        ApplyPendingState();
        OnUpdate();
        Sleep(1);
    }
    FadeOut(0);
    return 1;
}

void CGameMode::OnUpdate() {
    BeginModeFrame();
    m_ticksRun += GetElapsedFrames();
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->IsStreamDone();
    }
    if (IsRenderFrame()) {
        DrawBattleModeIcon();
        RenderModeFrame(*this);
    }
}

void CGameMode::OnExit() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->StopAllSamples();
    }
}
