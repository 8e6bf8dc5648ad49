// Skill effects: one world step and one drawn frame with 100 live effects on an actor,
// each with four primitives, inside a running game mode; the launch of a primitive from
// the pool; a frame of many live sprite particles with five-part trails, bolts and
// screen quads, stepped and queued; a crowd casting (cast circles, heal columns, fire
// bolts and hit sprays on many actors), in the step that launches every effect's set of
// primitives and in a later frame; and a frame of element primitives (cards, drops, tier
// frames, tile grids) of four elements each; the heavy drawers (the layered band, the back
// sphere and tubes of twenty segments), drawn; the heavy launchers (a grid of 25 stone
// spikes in one step, after-images made on every tick, the status icon column laid out
// again); and the busy frame of 100 live effects whose primitives together cover every
// primitive id. Counts heap allocations per step after a warm-up (target 0 where nothing
// new is made).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/pc.h"
#include "app/mode_mgr.h"
#include "bench_data_folder.h"
#include "bench_game_mode.h"
#include "device_scope.h"
#include "effect_frame_bench.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "sprite_writer.h"
#include "state/status_icon_list.h"
#include "support/map_generator.h"
#include "support/str_writer.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kEffects = 100;
constexpr int kPrimsPerEffect = 4;
constexpr int kEndlessEffect = 357;
constexpr int kPrimIds[kPrimsPerEffect] = {5, 12, 23, 40};

// Four layers of a set key, a delta key that moves, turns and pages the texture, and a
// last key a second later.
testsupport::StrFile StrAnimation() {
    testsupport::StrFile file;
    for (int i = 0; i < 4; ++i) {
        testsupport::StrLayer layer;
        layer.textures = {"a.bmp", "b.bmp", "c.bmp"};
        testsupport::StrKey set;
        testsupport::StrKey delta;
        delta.frame = 1;
        delta.kind = 1;
        delta.x = 0.5f;
        delta.angle = 4.0f;
        delta.animKind = 3;
        delta.animStep = 0.25f;
        testsupport::StrKey last;
        last.frame = 60;
        layer.keys = {set, delta, last};
        file.layers.push_back(layer);
    }
    return file;
}

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("skillfx");
    testsupport::MapFiles map = testsupport::MakeHillMap("skillfx", 4, 4);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    benchdata::SaveMap(folder, map);
    CSprWriter spr;
    spr.AddPaletteImage(8, 8, std::vector<BYTE>(64, 1));
    benchdata::Save(folder, "sprite/spark.spr", spr.Write());
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips.push_back(CActWriterClip{clip, 0, 0});
    act.actions = {{motion, motion, motion, motion}};
    benchdata::Save(folder, "sprite/spark.act", WriteAct(act));
    benchdata::Save(folder, "texture/effect/ShockWave.str", testsupport::WriteStr(StrAnimation()));
    return folder;
}

// A plain actor of the id, handed to the world.
CGameActor* AddBenchActor(CGameMode& mode, int id) {
    auto* actor = new CGameActor;
    actor->m_id = id;
    mode.GetWorld()->objects.push_back(actor);
    mode.GetWorld()->actors.push_back(actor);
    return actor;
}

CGameActor& Populate(CGameMode& mode) {
    CGameActor* actor = AddBenchActor(mode, 5);
    for (int i = 0; i < kEffects; ++i) {
        CTesEffect* effect = actor->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
        for (int id : kPrimIds) {
            CEffectPrim* prim = effect->LaunchPrim(id, C3dVector{static_cast<float>(i), 0.0f, 0.0f});
            prim->m_duration = 1 << 30;
        }
    }
    return *actor;
}

// Runs the body in a game mode on the bench map with a device.
void InGame(benchmark::State& state, const std::function<void(CGameMode&)>& body) {
    static const std::string folder = MakeDataFolder();
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    InitTrigTables();
    {
        DeviceScope device(640, 480, true);
        if (!device.Ok()) {
            state.SkipWithError("no device");
        } else {
            RunInBenchGameMode("skillfx.rsw", body);
        }
        CResMgr::GetInstance().UnloadAll();
    }
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}

void CountPerIteration(benchmark::State& state, const std::function<void()>& step) {
    step(); // warm-up: lists and caches reach their size
    benchfx::TimeCountingAllocations(state, step, "allocs_per_iteration");
}

void BM_EffectWorldStep(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        Populate(mode);
        g_logicTicksDue = 1;
        CountPerIteration(state, [&] { mode.GetWorld()->OnProcess(); });
        g_logicTicksDue = 0;
    });
}
BENCHMARK(BM_EffectWorldStep);

void BM_EffectFrameDraw(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        Populate(mode);
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        CountPerIteration(state, [&] {
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
    });
}
BENCHMARK(BM_EffectFrameDraw);

// A primitive launched and ended again: the block comes from the pool.
void BM_LaunchPrimFromPool(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        CGameActor& actor = Populate(mode);
        CTesEffect* effect = actor.GetEffects().front();
        CountPerIteration(state, [&] {
            CEffectPrim* prim = effect->LaunchPrim(40, C3dVector{0.0f, 0.0f, 0.0f});
            mode.GetWorld()->RemoveObject(prim);
        });
    });
}
BENCHMARK(BM_LaunchPrimFromPool);

} // namespace

namespace {

constexpr int kSpriteParticles = 300;
constexpr int kBolts = 100;
constexpr int kScreenQuads = 100;

// Sprite particles with five-part trails flying out, bolts (crossed cards) and screen
// quads, all on one endless effect.
void PopulateFamilies(CGameMode& mode) {
    CGameActor* actor = AddBenchActor(mode, 6);
    CTesEffect* effect = actor->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
    CTexture* texture = g_TexMgr.GetTexture("effect\\none.bmp", 0);
    for (int i = 0; i < kSpriteParticles; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(5, C3dVector{0.0f, 0.0f, 0.0f});
        prim->SetSprite("spark.spr");
        prim->SetAction("spark.act");
        prim->m_duration = 1 << 30;
        prim->m_partCount = 5;
        prim->m_flags = 0x1 | 0x8;
        prim->m_randPeriod = 5 + i % 7;
        prim->m_angle = static_cast<float>(i % 360);
        prim->m_matrix.MakeRotationY(DegToRad(i % 360));
        prim->m_dist = 0.01f;
        prim->InitParts();
    }
    for (int i = 0; i < kBolts; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(16, C3dVector{static_cast<float>(i % 20 - 10), -5.0f, 0.0f});
        prim->m_duration = 1 << 30;
        prim->SetTexList(texture);
        prim->m_width = 4.0f;
        prim->m_height = 1.0f;
    }
    for (int i = 0; i < kScreenQuads; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(0, C3dVector{0.0f, 0.0f, 0.0f});
        prim->m_duration = 1 << 30;
        prim->SetTexList(texture);
        prim->m_posOffset = C3dVector{static_cast<float>(i * 6 % 600), static_cast<float>(i * 4 % 400), 0.0f};
        prim->m_width = 8.0f;
        prim->m_height = 8.0f;
        prim->m_angle3Speed = 3.0f;
    }
}

// One tick of every primitive and one drawn queue of all of them.
void BM_PrimitiveFamiliesFrame(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        PopulateFamilies(mode);
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        g_logicTicksDue = 1;
        CRenderObject::SetRandomSource([] { return 7; });
        CountPerIteration(state, [&] {
            mode.GetWorld()->OnProcess();
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        CRenderObject::SetRandomSource(nullptr);
        g_logicTicksDue = 0;
        state.counters["primitives"] = kSpriteParticles + kBolts + kScreenQuads;
    });
}
BENCHMARK(BM_PrimitiveFamiliesFrame);

} // namespace

namespace {

constexpr int kRingBandPrims = 200;
constexpr int kColumns = 50;
constexpr int kSpheres = 20;

// Ring-band primitives of four full rings each (rising, pulsing and ripple rings),
// columns and spheres, all on one endless effect.
void PopulateRingsAndSolids(CGameMode& mode) {
    CGameActor* actor = AddBenchActor(mode, 7);
    CTesEffect* effect = actor->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
    CTexture* texture = g_TexMgr.GetTexture("effect\\none.bmp", 0);
    constexpr int kRingIds[] = {23, 25, 30, 60};
    for (int i = 0; i < kRingBandPrims; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(kRingIds[i % 4], C3dVector{0.0f, 0.0f, 0.0f});
        prim->m_duration = 1 << 30;
        prim->SetTexList(texture);
        prim->m_curSize = static_cast<float>(i % 30);
        for (int k = 0; k < 4; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.arc = 360;
            e.angle = static_cast<std::int16_t>(90 * k);
            e.radius = 4.0f + static_cast<float>(k);
            e.height = 20.0f - static_cast<float>(k);
            e.tilt = 80;
            e.alpha = 100;
            e.param = -1;
        }
    }
    for (int i = 0; i < kColumns; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(13, C3dVector{static_cast<float>(i % 10 - 5), 0.0f, 0.0f});
        prim->m_duration = 1 << 30;
        prim->SetTexList(texture);
        prim->m_maxSize = 5.0f;
        prim->m_maxSize2 = 3.0f;
        prim->m_heightSpeed = 1.0f;
        prim->m_angleSpeed = 2.0f;
    }
    for (int i = 0; i < kSpheres; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(14, C3dVector{0.0f, 0.0f, 0.0f});
        prim->m_duration = 1 << 30;
        prim->SetTexList(texture);
        prim->m_size = 18.0f; // the smallest cell that fits the records
        prim->m_scale = 6.0f;
        prim->m_angleSpeed = 1.0f;
    }
}

// One tick of every ring, column and sphere and one drawn queue of all of them.
void BM_RingBandsAndSolidsFrame(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        PopulateRingsAndSolids(mode);
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        g_logicTicksDue = 1;
        CountPerIteration(state, [&] {
            mode.GetWorld()->OnProcess();
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        g_logicTicksDue = 0;
        state.counters["primitives"] = kRingBandPrims + kColumns + kSpheres;
    });
}
BENCHMARK(BM_RingBandsAndSolidsFrame);

constexpr int kElementPrims = 240;

// Element primitives of four elements each: cards, drops, tier frames and tile grids, all
// on one endless effect.
void PopulateElementPrims(CGameMode& mode) {
    CGameActor* actor = AddBenchActor(mode, 8);
    CTesEffect* effect = actor->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
    CTexture* texture = g_TexMgr.GetTexture("effect\\none.bmp", 0);
    constexpr int kElementIds[] = {33, 29, 68, 72};
    for (int i = 0; i < kElementPrims; ++i) {
        const int id = kElementIds[i % 4];
        CEffectPrim* prim = effect->LaunchPrim(id, C3dVector{0.0f, 0.0f, 0.0f});
        prim->m_duration = 1 << 30;
        prim->SetTexList(texture);
        for (int k = 0; k < 4; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.alpha = 120;
            e.radius = 3.0f + static_cast<float>(k);
            e.angle = 1000; // cards: a long lifetime
            e.flags[0] = static_cast<std::uint8_t>(id == 29 ? k * 5 : 0);
            e.flags[4] = static_cast<std::uint8_t>(k);
            e.points[0] = C3dVector{static_cast<float>(i % 20 - 10), -5.0f, static_cast<float>(k)};
            for (int j = 1; j <= 10; ++j) {
                e.values[j] = 50.0f;
            }
        }
    }
}

// One tick of every element primitive and one drawn queue of all of them.
void BM_ElementPrimsFrame(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        PopulateElementPrims(mode);
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        g_logicTicksDue = 1;
        CRenderObject::SetRandomSource([] { return 7; });
        CountPerIteration(state, [&] {
            mode.GetWorld()->OnProcess();
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        CRenderObject::SetRandomSource(nullptr);
        g_logicTicksDue = 0;
        state.counters["primitives"] = kElementPrims;
    });
}
BENCHMARK(BM_ElementPrimsFrame);

constexpr int kHeavyPrims = 40;

// Primitives of one heavy drawer, one full element each: the layered band (74, 109
// segments), the back sphere (104, 100 quads) and the tubes of twenty segments (100, 101,
// 102, three quads a segment).
void PopulateHeavyDrawers(CGameMode& mode, int id) {
    CGameActor* actor = AddBenchActor(mode, 9);
    CTesEffect* effect = actor->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
    for (int i = 0; i < kHeavyPrims; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(id, C3dVector{static_cast<float>(i % 8 - 4), 0.0f, 0.0f});
        prim->m_duration = 1 << 30;
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 200;
        e.arc = 360;
        e.tilt = 60;
        e.height = 0.5f;
        e.radius = 8.0f;
        e.tick = 5;
        e.points[0] = actor->m_pos;
        e.points[1] = C3dVector{1.0f, 20.0f, 0.0f};
        for (int j = 0; j <= 20; ++j) {
            e.values[j] = static_cast<float>(9 * j);
        }
    }
}

// One drawn queue of forty primitives of one heavy drawer.
void BM_HeavyDrawerFrame(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    InGame(state, [&](CGameMode& mode) {
        PopulateHeavyDrawers(mode, id);
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        CRenderObject::SetRandomSource([] { return 7; });
        CountPerIteration(state, [&] {
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        CRenderObject::SetRandomSource(nullptr);
        state.counters["primitives"] = kHeavyPrims;
    });
}
BENCHMARK(BM_HeavyDrawerFrame)->Arg(74)->Arg(104)->Arg(100)->Arg(101)->Arg(102);

constexpr int kFourElementPrims = 20;

// Twenty primitives of one id with every element in use: the ground decal circle (112,
// 98 decals an element), the wisps (130, sixteen quads), the star streams (134, five
// stars an element) and the homing shots (122, a shot and its trail chasing an actor).
void PopulateFourElementPrims(CGameMode& mode, int id) {
    CGameActor* actor = AddBenchActor(mode, 11);
    CGameActor* target = AddBenchActor(mode, 12);
    target->m_pos = C3dVector{actor->m_pos.x + 40.0f, 0.0f, actor->m_pos.z + 30.0f};
    CTesEffect* effect = actor->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
    for (int i = 0; i < kFourElementPrims; ++i) {
        CEffectPrim* prim = effect->LaunchPrim(id, C3dVector{static_cast<float>(i % 8 - 4), 0.0f, 0.0f});
        prim->m_duration = 1 << 30;
        prim->m_offset.y = ActorIdToSlot(12);
        for (int k = 0; k < 4; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.alpha = 150;
            e.radius = 2.0f;
            e.height = 1.5f;
            e.flags[5] = static_cast<std::uint8_t>(40 + 5 * k);
            e.flags[11] = e.flags[12] = e.flags[13] = e.flags[14] = 100;
            e.values[1] = 1.0f;
            e.tilt = static_cast<std::int16_t>(30 * k);
            e.points[0] = C3dVector{target->m_pos.x, 0.0f, target->m_pos.z};
            if (id == 122) {
                e.points[0] = prim->m_pos;
            }
        }
    }
}

// Keeps the shots and stars mid-flight so every iteration does the same work.
void RefreshFourElementPrims(CGameMode& mode) {
    for (CGameObject* object : mode.GetWorld()->objects) {
        auto* prim = dynamic_cast<CEffectPrim*>(object);
        if (prim == nullptr) {
            continue;
        }
        for (PrimScratch& e : prim->m_scratch) {
            e.kind = 1;
            e.alpha = 150;
            e.tick = 20;
            e.flags[1] = 0;
        }
    }
}

// One logic tick and one drawn queue of twenty primitives of one id.
void BM_FourElementPrimFrame(benchmark::State& state) {
    const int id = static_cast<int>(state.range(0));
    InGame(state, [&](CGameMode& mode) {
        PopulateFourElementPrims(mode, id);
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        CountPerIteration(state, [&] {
            RefreshFourElementPrims(mode);
            g_logicTicksDue = 1;
            mode.GetWorld()->OnProcess();
            g_logicTicksDue = 0;
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        state.counters["primitives"] = kFourElementPrims;
    });
}
BENCHMARK(BM_FourElementPrimFrame)->Arg(112)->Arg(130)->Arg(134)->Arg(122);

// 200 looping animation effects: each step projects the anchor and advances four layers,
// each frame queues three layer quads per effect.
void BM_StrEffectsFrame(benchmark::State& state) {
    constexpr int kStrEffects = 200;
    constexpr int kLoopingStrEffect = 145;
    InGame(state, [&](CGameMode& mode) {
        CGameActor* actor = AddBenchActor(mode, 6);
        for (int i = 0; i < kStrEffects; ++i) {
            actor->LaunchEffect(kLoopingStrEffect, 0, 0, 0, 0);
        }
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        g_logicTicksDue = 1;
        CountPerIteration(state, [&] {
            mode.GetWorld()->OnProcess();
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        g_logicTicksDue = 0;
        state.counters["effects"] = kStrEffects;
    });
}
BENCHMARK(BM_StrEffectsFrame);

} // namespace

namespace {

constexpr int kCasters = 40;
// A cast circle, a heal column, a fire-bolt volley and a hit spray on every caster.
constexpr int kCastingEffects[] = {54, 14, 31, 2};
constexpr int kBoltLevel = 5;

std::vector<CGameActor*> AddCasters(CGameMode& mode) {
    std::vector<CGameActor*> casters;
    for (int i = 0; i < kCasters; ++i) {
        CGameActor* actor = AddBenchActor(mode, 100 + i);
        actor->m_pos = C3dVector{static_cast<float>(i % 8 * 5 - 20), 0.0f, static_cast<float>(i / 8 * 5 - 10)};
        casters.push_back(actor);
    }
    return casters;
}

void StartCasting(const std::vector<CGameActor*>& casters) {
    for (CGameActor* actor : casters) {
        for (int id : kCastingEffects) {
            CTesEffect* effect = actor->LaunchEffect(id, 0, 0, 0, 0);
            effect->HandleMsg(nullptr, EM_SET_LEVEL, kBoltLevel, 0, 0);
        }
    }
}

// Takes every effect and primitive out of the world (primitives first).
void EndCasting(CGameMode& mode) {
    for (bool prims : {true, false}) {
        std::vector<CGameObject*> found;
        for (CGameObject* object : mode.GetWorld()->objects) {
            const bool isPrim = dynamic_cast<CEffectPrim*>(object) != nullptr;
            if (isPrim == prims && (isPrim || dynamic_cast<CTesEffect*>(object) != nullptr)) {
                found.push_back(object);
            }
        }
        for (CGameObject* object : found) {
            mode.GetWorld()->RemoveObject(object);
        }
    }
}

// Times one logic step per iteration after `start`, with seeded draws, and reports the
// primitives that step launched; the launched effects end after each step.
void TimeLaunchStep(benchmark::State& state, CGameMode& mode, const std::function<void()>& start) {
    int draws = 0;
    CRenderObject::SetRandomSource([&draws] { return (draws++ * 7919) % 32768; });
    g_logicTicksDue = 1;
    int launched = 0;
    CountPerIteration(state, [&] {
        start();
        mode.GetWorld()->OnProcess();
        launched = benchfx::CountPrims(mode);
        EndCasting(mode);
    });
    g_logicTicksDue = 0;
    CRenderObject::SetRandomSource(nullptr);
    state.counters["primitives_launched"] = launched;
}

// The first step of a crowd's casting: every effect launches its set from the pool.
void BM_CrowdCastingLaunchStep(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        const std::vector<CGameActor*> casters = AddCasters(mode);
        TimeLaunchStep(state, mode, [&] { StartCasting(casters); });
    });
}
BENCHMARK(BM_CrowdCastingLaunchStep);

// A frame in the middle of the casting: sparkles and trail sparks still launching, every
// ring, column, bolt and particle stepped and queued.
void BM_CrowdCastingFrame(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        const std::vector<CGameActor*> casters = AddCasters(mode);
        int draws = 0;
        CRenderObject::SetRandomSource([&draws] { return (draws++ * 7919) % 32768; });
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        g_logicTicksDue = 1;
        StartCasting(casters);
        for (int i = 0; i < 14; ++i) {
            mode.GetWorld()->OnProcess();
        }
        CountPerIteration(state, [&] {
            mode.GetWorld()->OnProcess();
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        state.counters["primitives"] = benchfx::CountPrims(mode);
        g_logicTicksDue = 0;
        CRenderObject::SetRandomSource(nullptr);
    });
}
BENCHMARK(BM_CrowdCastingFrame)->Iterations(60);

// Every element of a primitive in use, mid-life and visible, so each iteration does the
// same work whatever the id's own fades and switches did in the last one.
void RefreshMixedElements(CEffectPrim& prim) {
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = prim.m_scratch[k];
        e.kind = 1;
        e.alpha = 150;
        e.tick = 40;
        e.arc = 360;
        e.radius = 3.0f;
        e.height = 4.0f;
        e.values[12] = e.values[13] = 150.0f;
        e.points[1].y = 20.0f;
    }
    prim.m_alpha = 150.0f;
}

// The busy frame: 100 live effects, each with four primitives of mixed ids, together
// every primitive id that draws (the three that launch effects of their own every frame
// aside), stepped once and drawn.
void BM_BusyMixedEffectsFrame(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        std::vector<int> ids;
        for (int id = 0; id < CEffectPrim::kPrimIdCount; ++id) {
            const bool launches = id == 109 || id == 120 || id == 151;
            if (id != 17 && id != 18 && id != 83 && !launches) {
                ids.push_back(id);
            }
        }
        CGameActor* actor = AddBenchActor(mode, 5);
        for (int i = 0; i < kEffects; ++i) {
            CTesEffect* effect = actor->LaunchEffect(kEndlessEffect, 0, 0, 0, 0);
            for (int n = 0; n < kPrimsPerEffect; ++n) {
                const int id = ids[static_cast<std::size_t>(i * kPrimsPerEffect + n) % ids.size()];
                CEffectPrim* prim = effect->LaunchPrim(id, C3dVector{static_cast<float>(i % 10), 0.0f, 0.0f});
                prim->m_duration = 1 << 30;
                prim->SetSprite("spark.spr");
                prim->SetAction("spark.act");
                RefreshMixedElements(*prim);
                prim->InitParts();
            }
        }
        int draws = 0;
        CRenderObject::SetRandomSource([&draws] { return (draws++ * 7919) % 32768; });
        const C3dMatrix& view = mode.GetView()->viewMatrix;
        CountPerIteration(state, [&] {
            for (CGameObject* object : mode.GetWorld()->objects) {
                if (auto* prim = dynamic_cast<CEffectPrim*>(object)) {
                    RefreshMixedElements(*prim);
                }
            }
            g_logicTicksDue = 1;
            mode.GetWorld()->OnProcess();
            g_logicTicksDue = 0;
            for (CGameObject* object : mode.GetWorld()->objects) {
                object->Render(view);
            }
            g_renderer->ClearLists();
        });
        state.counters["primitives"] = benchfx::CountPrims(mode);
        CRenderObject::SetRandomSource(nullptr);
    });
}
BENCHMARK(BM_BusyMixedEffectsFrame);

} // namespace

namespace {

constexpr int kSpikeGridEffect = 142;
constexpr int kAfterImageEffect = 166;
constexpr int kStatusColumnEffect = 164;
constexpr int kStatuses = 20;

// Effect 142's step that launches its 25 spikes from the pool, and their removal.
void BM_SpikeGridLaunchStep(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        CGameActor* actor = AddBenchActor(mode, 7);
        TimeLaunchStep(state, mode, [&] { actor->LaunchEffect(kSpikeGridEffect, 0, 0, 0, 0); });
    });
}
BENCHMARK(BM_SpikeGridLaunchStep);

// A world step with an after-image effect of duration 30, which hands a new copy of its
// player owner to the world on every tick while the older ones fade.
void BM_AfterImagesEveryTick(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        auto* pc = new CPc;
        pc->m_id = 8;
        pc->m_isPlayerChar = 1;
        mode.GetWorld()->objects.push_back(pc);
        mode.GetWorld()->actors.push_back(pc);
        CTesEffect* effect = pc->LaunchEffect(kAfterImageEffect, 0, 0, 0, 0);
        effect->m_pos = C3dVector{200.0f, 100.0f, 50.0f};
        effect->HandleMsg(nullptr, EM_SET_DURATION, 30, 0, 0);
        g_logicTicksDue = 1;
        CountPerIteration(state, [&] {
            if (effect->m_stateCnt >= 25) {
                effect->m_stateCnt = 0; // keeps the effect alive
            }
            mode.GetWorld()->OnProcess();
        });
        g_logicTicksDue = 0;
        state.counters["objects"] = static_cast<double>(mode.GetWorld()->objects.size());
    });
}
BENCHMARK(BM_AfterImagesEveryTick);

// The status icon column refreshed: every icon dropped, the column laid out again from
// twenty statuses with icons.
void BM_StatusColumnLayout(benchmark::State& state) {
    InGame(state, [&](CGameMode& mode) {
        g_statusIconList.clear();
        const int withIcons[kStatuses] = {8,  13, 32,  33,  34,  35,  36,  50,  51,  52,
                                          53, 90, 241, 242, 243, 244, 245, 246, 247, 250};
        for (int id : withIcons) {
            SStatusIconEntry entry;
            entry.statusId = id;
            g_statusIconList.push_back(entry);
        }
        CGameActor* actor = AddBenchActor(mode, 9);
        CTesEffect* effect = actor->LaunchEffect(kStatusColumnEffect, 0, 0, 0, 0);
        g_logicTicksDue = 1;
        // The world's step runs the refresh and ends the icons it dropped.
        CountPerIteration(state, [&] {
            effect->HandleMsg(nullptr, EM_SET_LEVEL, 1, 0, 0);
            mode.GetWorld()->OnProcess();
        });
        g_logicTicksDue = 0;
        state.counters["icons"] = static_cast<double>(effect->m_primList.size());
        g_statusIconList.clear();
    });
}
BENCHMARK(BM_StatusColumnLayout);

} // namespace
