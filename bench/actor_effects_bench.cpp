// Particle effects on actors: one logic tick and one drawn frame of a hundred actors
// each with five energy orbs and an immunity marker over its head, ten showers and fifty
// coin throws in flight, all launched through the effect manager in a running game mode.
// Counts heap allocations per frame after a warm-up frame (target 0).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "alloc_counter.h"
#include "bench_data_folder.h"
#include "bench_game_mode.h"
#include "effect_frame_bench.h"
#include "effects/particles/effect.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_mgr.h"
#include "effects/particles/energy_orb_effect.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "sprite_writer.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace {

constexpr int kActors = 100;
constexpr int kShowers = 10;
constexpr int kThrows = 50;

using benchdata::Save;

void SaveSprite(const std::string& folder, const std::string& path) {
    CSprWriter spr;
    spr.AddPaletteImage(8, 8, std::vector<BYTE>(64, 1));
    Save(folder, "sprite/" + path + ".spr", spr.Write());
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips = {CActWriterClip{clip, 0, 0}};
    act.actions = {std::vector<CActWriterMotion>(8, motion)};
    Save(folder, "sprite/" + path + ".act", WriteAct(act));
}

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("actorfx");
    benchdata::SaveMap(folder, testsupport::MakeHillMap("actorfx", 4, 4));
    const std::string bmp = WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFFFFC040));
    Save(folder, "texture/effect/thunder_center.bmp", bmp);
    Save(folder, "texture/effect/coin_a.bmp", bmp);
    // The effect folder's name as the platform layer spells it on disk.
    SaveSprite(folder, "\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/EF_IMMUNE_PROPERTY/EF_IMMUNE_PROPERTY_NOTHING");
    SaveSprite(folder, "\xEC\x9D\xB4\xED\x8C\xA9\xED\x8A\xB8/su_carrotstorm/su_carrotstorm");
    return folder;
}

std::vector<CEffect*> Launch(CGameMode& mode) {
    CEffectMgr& manager = *CEffectMgr::GetInstance();
    CWorld& world = *mode.GetWorld();
    const C3dVector at = world.player->m_pos;
    std::vector<CEffect*> effects;
    for (int i = 0; i < kActors; ++i) {
        auto* actor = new CGameActor;
        actor->m_id = 1000 + i;
        actor->m_pos =
            C3dVector{at.x + static_cast<float>(i % 10 * 4 - 20), at.y, at.z + static_cast<float>(i / 10 * 4 - 20)};
        world.objects.push_back(actor);
        world.actors.push_back(actor);
        const C3dVector& p = actor->m_pos;
        CEffect* orbs = manager.LaunchEffect(actor->m_id, 228, p.x, p.y, p.z, 0, -1);
        if (auto* energy = dynamic_cast<CEnergyOrbEffect*>(orbs)) {
            energy->SetOrbCount(5);
        }
        effects.push_back(orbs);
        effects.push_back(manager.LaunchEffect(actor->m_id, 1151, p.x, p.y, p.z, 0, -1));
    }
    for (int i = 0; i < kShowers; ++i) {
        effects.push_back(manager.LaunchEffect(0, 1111, at.x + static_cast<float>(i), at.y, at.z, 0, 5));
    }
    for (int i = 0; i < kThrows; ++i) {
        effects.push_back(manager.LaunchEffect(1000 + i, 982, at.x, at.y, at.z, 1000 + (i + 50) % kActors, -1));
    }
    std::erase(effects, nullptr);
    return effects;
}

void Frame(const std::vector<CEffect*>& effects) {
    for (CEffect* effect : effects) {
        effect->Update(effect->m_ownerId);
        // Ended effects start over, so every frame carries the same load.
        if (effect->m_frame >= 150) {
            effect->m_frame = 0;
        }
    }
    for (CEffect* effect : effects) {
        effect->RenderIfVisible();
    }
    g_renderer->ClearLists();
}

void BM_ActorEffectsFrame(benchmark::State& state) {
    static const std::string folder = MakeDataFolder();
    benchfx::RunInEffectGameMode(state, folder, "actorfx.rsw", [&](CGameMode& mode) {
        const std::vector<CEffect*> effects = Launch(mode);
        // One warm-up frame: pools, lists and caches reach their size.
        benchfx::TimeFrames(state, 1, [&effects] { Frame(effects); });
        state.counters["effects"] = static_cast<double>(effects.size());
        CEffectMgr::GetInstance()->RemoveAllEffects();
    });
}
BENCHMARK(BM_ActorEffectsFrame)->Unit(benchmark::kMillisecond);

} // namespace
