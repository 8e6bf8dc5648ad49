// The sound manager's music, the route guide and the clan store as the NPC, music and restart
// notices use them.
#pragma once

#include <string_view>

// CSoundMgr::PlayBGM with the file looping; tests watch the file through the observer.
void PlayServerMusic(const char* file);
using ServerMusicObserver = void (*)(const char* file);
void SetServerMusicObserver(ServerMusicObserver observer);
// The sound manager's music switch (off without a sound manager).
bool IsServerMusicAllowed();

// The route guide forgets its results and its guide and leaves the world (Reset(true), OnLeaveWorld).
void ResetRouteGuide();
// The clan store empties (CClanInfoMgr::Reset), when there is one.
void ResetClanStore();
