// Shared scaffolding of the benchmarks that step and draw effects in a running game mode.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <span>
#include <string>

class CGameActor;
class CGameMode;
class CWorld;
struct C3dVector;

namespace benchfx {

// Runs `body` in a game mode on `world`, from the data folder `folder`, with a device, the
// effect manager and its pools; `prepare` runs once the manager exists. Skips the benchmark
// when any of them is missing and returns to the working folder afterwards.
void RunInEffectGameMode(benchmark::State& state, const std::string& folder, const char* world,
                         const std::function<void(CGameMode&)>& body, const std::function<void()>& prepare = {});

// One effect frame: a logic step, the drawing and the cleared lists.
void EffectFrame();

// Times one step per iteration and reports the allocations an iteration as `counter`.
void TimeCountingAllocations(benchmark::State& state, const std::function<void()>& step, const char* counter);

// Runs `warmup` steps, then times one step per iteration and reports the allocations a frame.
void TimeFrames(benchmark::State& state, int warmup, const std::function<void()>& step);

// TimeFrames with the effect manager's frame.
void TimeEffectFrames(benchmark::State& state, int warmup);

// The effect primitives in the mode's world.
int CountPrims(const CGameMode& mode);
// An actor with the id at `pos`, listed in the world, carrying the effects for `duration`
// frames each.
CGameActor* AddEffectOwner(CWorld& world, int id, const C3dVector& pos, std::span<const int> effects, int duration);
// Every world object drawn once with the mode's view, then the frame lists cleared.
void DrawWorld(CGameMode& mode);

} // namespace benchfx
