#include "modes/login_mode.h"

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/sound_mgr.h"
#include "gamedata/guild_info_store.h"
#include "modes/game/mode_frame.h"
#include "ui/framework/ui_window_mgr.h"
#include "state/game_state.h"

CLoginMode::CLoginMode() = default;

CLoginMode::~CLoginMode() = default;

void CLoginMode::OnInit(const char*) {
    m_isFadeInPending = 1;
    // Back at the login screen the player has no guild until the server says so again.
    g_guildInfoStore.Reset();
    // The cash shop's lists are asked for again in the next game.
    g_gameState.ClearCashShopTabs();
    // The launcher's account and password serve one login, at the start of the login
    // mode; the password is not kept past it.
    if (g_cmdLineLoginPending != 0) {
        EndCommandLineLogin();
    }
}

int CLoginMode::Run() {
    while (m_loopCond != 0 && g_sysQuit == 0) {
        ApplyPendingState();
        OnUpdate();
        ++m_subStateFrames;
    }
    FadeOut(0);
    return 1;
}

void CLoginMode::OnUpdate() {
    BeginModeFrame();
    if (IsAppActive()) {
        g_windowMgr.DrawLoginBackground();
    }
    RenderModeFrame(*this);
}

void CLoginMode::OnExit() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->StopAllSamples();
    }
}
