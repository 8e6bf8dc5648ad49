// The game-wide values the effects and their primitives read, each where it lives: the
// game mode's ticks of this frame, the effects switch and the reduced-effects flag of the
// game state, the player's blinded flag, the world's two map-kind flags and the client's
// random source.
#pragma once

#include <cstdint>
#include <functional>

class CGameMode;
class CWorld;

namespace fx {

// Logic ticks due in the current frame (0: a frame that came too early).
int TicksThisFrame();
// 1 while skill effects are shown.
int ShowEffects();
// 1 on maps that ask for fewer effects.
int ReducedEffects();
// 1 while the player is blinded.
int IsPlayerBlind();
// The current game mode and its world, or null.
CGameMode* GameMode();
CWorld* World();
// Whether either map-kind flag the primitives look at is 1.
bool MapKindFlagSet();
// One draw of the client's random source, 0..32767.
int Rand();
// The client clock in ms; whether a replay plays back, and its clock in ms.
std::uint32_t Now();
bool IsReplayPlaying();
std::uint32_t ReplayClock();
// Plays a wave at a world point as heard by the local player (250, 40, 1.0), at the
// height given.
void PlayWaveAt(const char* fileName, float x, float z, float height = 0.0f);
// Plays a wave at the listener itself.
void PlayWaveAtListener(const char* fileName, float height = 0.0f);
// Asks the current game mode to shake the view (k = 0 the long shake, 1 the short one).
void QuakeView(int k);
// Replaces where the waves go (tests listen here); empty restores the sound manager.
using WaveSink = std::function<void(const char* fileName, float x, float y, float z)>;
void SetWaveSink(WaveSink sink);

} // namespace fx
