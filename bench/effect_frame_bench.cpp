/*
 * Builds the surroundings an effect benchmark runs in and supplies the timing loops, object set-up
 * and drawing that the benchmarks share. RunInEffectGameMode sets up the device, the manager and
 * the pools, then hands a game mode to the body. The body fills the world and calls a timing
 * function, each of which ends in TimeCountingAllocations. Stepping and drawing go through the
 * global manager and renderer, so they belong inside that body.
 */
#include "effect_frame_bench.h"

#include <unistd.h>

#include <filesystem>

#include "alloc_counter.h"
#include "bench_game_mode.h"
#include "device_scope.h"
#include "effects/particles/effect_memory_mgr.h"
#include "actors/game_actor.h"
#include "effects/particles/effect_mgr.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace benchfx {

void RunInEffectGameMode(benchmark::State& state, const std::string& folder, const char* world,
                         const std::function<void(CGameMode&)>& body, const std::function<void()>& prepare) {
    const std::string previous = std::filesystem::current_path().string();
    // The working folder is process-wide, so the old path is saved first and restored at the end.
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    InitTrigTables();
    {
        // The inner block keeps the device alive until the resources, pools and manager below are
        // released, and ends it before the folder changes back.
        DeviceScope device(640, 480, true);
        if (!device.Ok() || !CEffectMgr::CreateInstance() || !CEffectMemoryMgr::CreateInstance()) {
            state.SkipWithError("no device, manager or pools");
        } else {
            if (prepare) {
                prepare();
            }
            g_gameState.m_isEffectOn = 1;
            RunInBenchGameMode(world, body);
        }
        CResMgr::GetInstance().UnloadAll();
        CEffectMemoryMgr::DestroyInstance();
        CEffectMgr::DestroyInstance();
    }
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}

void EffectFrame() {
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    mgr.ProcessEffects();
    mgr.RenderEffects();
    g_renderer->ClearLists();
}

void TimeCountingAllocations(benchmark::State& state, const std::function<void()>& step, const char* counter) {
    long allocations = 0;
    for (auto _ : state) {
        // Only the difference is added, so earlier counts do no harm. Counting is on just around
        // the step; 30 allocations over 200 iterations report 0.15.
        const long before = AllocationCount();
        SetCountAllocations(true);
        step();
        SetCountAllocations(false);
        allocations += AllocationCount() - before;
    }
    state.counters[counter] =
        state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations()) : 0.0;
}

void TimeFrames(benchmark::State& state, int warmup, const std::function<void()>& step) {
    // These steps run before the benchmark loop starts, so they are neither timed nor counted.
    for (int i = 0; i < warmup; ++i) {
        step();
    }
    TimeCountingAllocations(state, step, "allocs_per_frame");
}

void TimeEffectFrames(benchmark::State& state, int warmup) { TimeFrames(state, warmup, EffectFrame); }

int CountPrims(const CGameMode& mode) {
    int count = 0;
    for (CGameObject* object : mode.GetWorld()->objects) {
        count += dynamic_cast<CEffectPrim*>(object) != nullptr ? 1 : 0;
    }
    return count;
}

CGameActor* AddEffectOwner(CWorld& world, int id, const C3dVector& pos, std::span<const int> effects, int duration) {
    auto* actor = new CGameActor;
    actor->m_id = id;
    actor->m_pos = pos;
    world.objects.push_back(actor);
    world.actors.push_back(actor);
    for (int effectId : effects) {
        // A launch that returns null is passed over, so the actor can carry fewer effects than
        // asked.
        if (CTesEffect* effect = actor->LaunchEffect(effectId, 0, 0, 0, 0)) {
            effect->HandleMsg(nullptr, EM_SET_DURATION, duration, 0, 0);
        }
    }
    return actor;
}

void DrawWorld(CGameMode& mode) {
    const C3dMatrix& view = mode.GetView()->viewMatrix;
    for (CGameObject* object : mode.GetWorld()->objects) {
        object->Render(view);
    }
    // Otherwise entries queued by one frame would still be there in the next.
    g_renderer->ClearLists();
}

} // namespace benchfx
