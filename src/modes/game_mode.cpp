/*
 * Drives the world while the player is in the game. Run repeats OnUpdate until the mode or the
 * whole program is to stop, then fades out; each OnUpdate first catches up on the elapsed logic
 * ticks and then draws if a render frame is due. Drawing fills the global pick tree, and the entry
 * under the mouse is looked up afterwards. OnInit has to build that tree before the first frame.
 */
#include "modes/game_mode.h"

#include "actors/player_name_dictionary.h"
#include "app/frame_timer.h"
#include "app/main_window.h"
#include "app/mouse.h"
#include "app/sound_mgr.h"
#include "modes/mode_frame.h"
#include "platform/win32/win_time.h"
#include "world/3d_ground15.h"
#include "world/actor_pick_node.h"
#include "world/weather.h"

int g_cellMarkerSwitch = 0;
BYTE g_awayMessageSwitch = 0;

CGameMode::CGameMode() = default;

CGameMode::~CGameMode() = default;

void CGameMode::OnInit(const char* worldName) {
    ResetFrameTimer();
    m_isFadeInPending = 1;
    m_pickedEntry = nullptr;
    g_IgnoreOccluders = 0;
    m_nameCardHolder.Clear();
    g_actorPickNode.Build(1, RECT{0, 0, ModeScreenWidth(), ModeScreenHeight()});
    g_Weather.ForgetEffect();
    g_Weather.ApplyForMap(worldName);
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
    const DWORD ticks = GetElapsedFrames();
    // The count may be zero, which leaves the world unchanged, or above one, which catches up in a
    // single frame.
    for (DWORD i = 0; i < ticks; ++i) {
        ProcessTick();
    }
    if (m_loopCond != 0) {
        // At most one request for a player name and one for a name card per frame.
        if (CPlayerNameDictionary* names = CPlayerNameDictionary::GetInstance()) {
            names->Update();
        }
        m_nameCardHolder.Update();
    }
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->IsStreamDone();
    }
    g_Weather.UpdateLight();
    if (IsRenderFrame()) {
        // The objects drawn this frame fill the tree again.
        m_pickedEntry = nullptr;
        // The picked entry comes from this tree, so the pointer is dropped before the tree is
        // emptied.
        g_actorPickNode.Clear();
        DrawBattleModeIcon();
        RenderModeFrame(*this);
        m_pickedEntry =
            g_actorPickNode.Pick(static_cast<float>(g_mouse.GetXPos()), static_cast<float>(g_mouse.GetYPos()));
    }
}

void CGameMode::ProcessTick() {
    ++m_ticksRun;
    if (m_ground != nullptr) {
        m_ground->UpdateWater();
    }
}

void CGameMode::OnExit() {
    if (CSoundMgr* sound = CSoundMgr::GetInstance()) {
        sound->StopAllSamples();
    }
    m_pickedEntry = nullptr;
    m_ground = nullptr;
    g_actorPickNode.Clear();
}
