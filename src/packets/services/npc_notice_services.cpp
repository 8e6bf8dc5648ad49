/*
 * Puts plain functions in front of the music, route guide and clan managers, with one optional
 * observer for the music.
 */
#include "packets/services/npc_notice_services.h"

#include "app/sound_mgr.h"
#include "gamedata/clan_info_mgr.h"
#include "ui/windows/hud/navi_mgr.h"

namespace {

ServerMusicObserver g_musicObserver = nullptr;

} // namespace

void PlayServerMusic(const char* file) {
    // The observer runs before playback and gets the file without any test of the music switch.
    if (g_musicObserver != nullptr) {
        g_musicObserver(file);
    }
    CSoundMgr::PlayBGM(file, 1);
}

void SetServerMusicObserver(ServerMusicObserver observer) { g_musicObserver = observer; }

bool IsServerMusicAllowed() { return CSoundMgr::IsMusicOn(); }

void ResetRouteGuide() {
    g_naviMgr.Reset(true);
    g_naviMgr.OnLeaveWorld();
}

void ResetClanStore() {
    if (CClanInfoMgr* clans = CClanInfoMgr::GetInstance()) {
        clans->Reset();
    }
}
