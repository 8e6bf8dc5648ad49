// The particle-effect manager: a thousand live effects over 300 actor owners (and some
// without owner) in a running game mode, one ProcessEffects and one RenderEffects per
// frame. BM_EffectMgrFrame uses effects that do nothing themselves, so it times the
// manager's own share (target: well under a millisecond); BM_StrEffectFrame plays a .str
// animation in each (the frame lists emptied at the end). Both count heap allocations
// per frame after a warm-up frame (target 0).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "alloc_counter.h"
#include "app/mode_mgr.h"
#include "bench_data_folder.h"
#include "bench_game_mode.h"
#include "effect_frame_bench.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_allocator.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "support/effect_count.h"
#include "support/map_generator.h"
#include "support/str_writer.h"
#include "world/world.h"

namespace {

constexpr int kEffects = 1000;
constexpr int kOwners = 300;
constexpr int kIdleType = 59500;
constexpr int kStrType = 998; // loops while its owner lives

class IdleEffect : public CEffect {
public:
    IdleEffect() : CEffect(-1) {}
};

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("fxmgr");
    benchdata::SaveMap(folder, testsupport::MakeHillMap("fxmgr", 4, 4));
    benchdata::Save(folder, "texture/effect/dot.bmp", WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFFFFC040)));
    testsupport::StrFile str;
    for (int layer = 0; layer < 3; ++layer) {
        testsupport::StrLayer l;
        l.textures = {"dot.bmp"};
        testsupport::StrKey first;
        testsupport::StrKey last;
        last.frame = 50;
        l.keys = {first, last};
        str.layers.push_back(l);
    }
    benchdata::Save(folder, "texture/effect/red_cross.str", testsupport::WriteStr(str));
    return folder;
}

// Owners stand around the player within the culling distance; every fifth effect has none.
void Populate(CGameMode& mode, int type) {
    CWorld& world = *mode.GetWorld();
    const C3dVector centre = world.player != nullptr ? world.player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
    for (int i = 0; i < kOwners; ++i) {
        auto* actor = new CGameActor;
        actor->m_id = 100000 + i;
        actor->m_pos = C3dVector{centre.x + static_cast<float>(i % 20) * 3.0f - 30.0f, centre.y,
                                 centre.z + static_cast<float>(i / 20) * 3.0f - 20.0f};
        world.objects.push_back(actor);
        world.actors.push_back(actor);
    }
    CEffectMgr& mgr = *CEffectMgr::GetInstance();
    for (int i = 0; i < kEffects; ++i) {
        const int owner = i % 5 == 4 ? 0 : 100000 + i % kOwners;
        mgr.LaunchEffect(owner, type, centre.x, centre.y, centre.z, 0, -1);
    }
}

void RunFrames(benchmark::State& state, int type) {
    static const std::string folder = MakeDataFolder();
    const auto prepare = [] { CEffectMgr::GetInstance()->AddAllocator(kIdleType, new CEffectAllocator<IdleEffect>); };
    benchfx::RunInEffectGameMode(
        state, folder, "fxmgr.rsw",
        [&](CGameMode& mode) {
            Populate(mode, type);
            // One warm-up frame: pools, lists and caches reach their size.
            benchfx::TimeEffectFrames(state, 1);
            CEffectMgr& mgr = *CEffectMgr::GetInstance();
            state.counters["effects"] = static_cast<double>(testsupport::LaunchedEffectCount(mgr));
            mgr.RemoveAllEffects();
        },
        prepare);
}

void BM_EffectMgrFrame(benchmark::State& state) { RunFrames(state, kIdleType); }
BENCHMARK(BM_EffectMgrFrame)->Unit(benchmark::kMicrosecond);

void BM_StrEffectFrame(benchmark::State& state) { RunFrames(state, kStrType); }
BENCHMARK(BM_StrEffectFrame)->Unit(benchmark::kMicrosecond);

} // namespace
