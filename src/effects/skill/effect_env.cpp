/*
 * Stands between the effects and the rest of the game: clock, random source, game state, world and
 * sound are read here, so effect code needs none of their headers. Values are fetched anew on each
 * call, and a missing game mode, world or replay manager yields null, false or zero. Both wave
 * functions ask the shared sink first and use the sound manager only when it is empty.
 */
#include "effects/skill/effect_env.h"

#include "actors/game_actor.h"
#include "actors/player.h"
#include "actors/render_object.h"
#include "app/sound_mgr.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"
#include "modes/replay/replay_mgr.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/3d_ground.h"
#include "world/world.h"

namespace fx {

namespace {

WaveSink& Sink() {
    static WaveSink sink;
    return sink;
}

} // namespace

int TicksThisFrame() { return static_cast<int>(g_logicTicksDue); }

int ShowEffects() { return g_gameState.m_isEffectOn; }

int ReducedEffects() { return g_gameState.m_reducedEffectMap; }

int IsPlayerBlind() { return g_IgnoreOccluders; }

CGameMode* GameMode() { return GetCurGameMode(); }

CWorld* World() {
    CGameMode* mode = GameMode();
    return mode != nullptr ? mode->GetWorld() : nullptr;
}

bool MapKindFlagSet() {
    const CWorld* world = World();
    // The ranking flag (map types 5, 6 and 19) and the map-kind-2 flag.
    return world != nullptr && (world->mapKindFlag1 == 1 || world->mapKindFlag4 == 1);
}

int Rand() { return CRenderObject::Random(); }

std::uint32_t Now() { return timeGetTime(); }

bool IsReplayPlaying() { return g_isReplayPlayback != 0; }

std::uint32_t ReplayClock() {
    const CReplayMgr* replay = GetReplayMgr();
    return replay != nullptr ? replay->m_playClock : 0;
}

} // namespace fx

namespace fx {

void PlayWaveAt(const char* fileName, float x, float z, float height) {
    const CWorld* world = World();
    // Sound positions are relative to the player: with the player at x 100, z 50, a wave at 130,
    // 40 is played at 30, -10. The height is passed on as given, without taking off the player's
    // own. Without a world or player, a default vector stands in.
    const C3dVector listener = world != nullptr && world->player != nullptr ? world->player->m_pos : C3dVector{};
    const float dx = x - listener.x;
    const float dz = z - listener.z;
    if (Sink()) {
        Sink()(fileName, dx, height, dz);
        return;
    }
    CSoundMgr::PlayWave(fileName, dx, height, dz, 250, 40, 1.0f);
}

void PlayWaveAtListener(const char* fileName, float height) {
    if (Sink()) {
        Sink()(fileName, 0.0f, height, 0.0f);
        return;
    }
    CSoundMgr::PlayWave(fileName, 0.0f, height, 0.0f, 250, 40, 1.0f);
}

// Without a current game mode the request is dropped.
void QuakeView(int k) {
    if (CGameMode* mode = GameMode()) {
        mode->SendMsg(MM_QUAKE_VIEW, k, 0, 0, 0);
    }
}

void SetWaveSink(WaveSink sink) { Sink() = std::move(sink); }

} // namespace fx
