// Particles: one frame of many live particles inside a running game mode (for the
// camera): 20,000 quads moved and queued, a tenth of them handed back to their pool and
// taken out again, plus 300 sprite particles and 200 effect-animation particles stepped
// and drawn; the frame lists emptied at the end. Counts heap allocations per frame after
// a warm-up frame (target 0).
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "app/mode_mgr.h"
#include "bench_data_folder.h"
#include "bench_game_mode.h"
#include "device_scope.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "effects/particles/particle.h"
#include "effects/particles/sprite_particle.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "sprite_writer.h"
#include "support/map_generator.h"
#include "support/str_writer.h"
#include "world/view.h"

namespace {

constexpr int kQuads = 20000;
constexpr int kSprites = 300;
constexpr int kStrs = 200;

using benchdata::Save;

// A data folder with a small map, a texture, a sprite and an effect animation.
std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("fx");
    benchdata::SaveMap(folder, testsupport::MakeHillMap("fxbench", 4, 4));
    Save(folder, "texture/effect/dot.bmp", WriteBmp24(8, 8, std::vector<DWORD>(64, 0xFFFFC040)));
    CSprWriter spr;
    spr.AddPaletteImage(8, 8, std::vector<BYTE>(64, 1));
    Save(folder, "sprite/dot.spr", spr.Write());
    CActWriterFile act;
    CActWriterMotion motion;
    CActClip clip;
    clip.spriteIndex = 0;
    motion.clips = {CActWriterClip{clip, 0, 0}, CActWriterClip{clip, 0, 0}};
    // One action of eight motions, each drawing the same image through two clips.
    act.actions = {std::vector<CActWriterMotion>(8, motion)};
    Save(folder, "sprite/dot.act", WriteAct(act));
    testsupport::StrFile str;
    for (int layer = 0; layer < 4; ++layer) {
        testsupport::StrLayer l;
        l.textures = {"dot.bmp"};
        testsupport::StrKey first;
        testsupport::StrKey delta;
        delta.frame = 1;
        delta.kind = 1;
        delta.x = 0.5f;
        testsupport::StrKey last;
        last.frame = 50;
        // The keys are in frame order and the last one is at frame 50. The four layers are alike,
        // so each effect animation costs four layers of work.
        l.keys = {first, delta, last};
        str.layers.push_back(l);
    }
    Save(folder, "texture/effect/dot.str", testsupport::WriteStr(str));
    return folder;
}

// Plain pointers to particles taken from the pools. Nothing is released when this goes away, so
// each one must be passed to FreeParticle first.
struct Live {
    std::vector<CParticle*> quads;
    std::vector<CSpriteParticle*> sprites;
    std::vector<CEZ2STRParticle*> strs;
};

// Needs the working folder to be the generated one, since the texture, sprite and animation are
// named relative to it. The quads form a grid 200 wide and 100 deep: i = 19999 lands at x = 99, z
// = 99.
void Spawn(Live& live) {
    for (int i = 0; i < kQuads; ++i) {
        CParticle* p =
            NewParticle(C3dVector{static_cast<float>(i % 200 - 100), -10.0f, static_cast<float>(i / 200)}, 1);
        p->SetTexture("effect\\dot.bmp");
        p->m_velocity = C3dVector{0.01f, -0.02f, 0.0f};
        live.quads.push_back(p);
    }
    for (int i = 0; i < kSprites; ++i) {
        CSpriteParticle* p = NewSpriteParticle(C3dVector{static_cast<float>(i % 30 - 15), 0.0f, 5.0f}, 5);
        p->SetSprite("dot.spr");
        p->SetAction("dot.act");
        live.sprites.push_back(p);
    }
    for (int i = 0; i < kStrs; ++i) {
        CEZ2STRParticle* p = NewStrParticle(C3dVector{static_cast<float>(i % 20 - 10), 0.0f, 10.0f}, 0x201);
        p->Load("dot.str");
        p->m_loop = 1;
        live.strs.push_back(p);
    }
}

// Frame numbers must go up by one per call, because the number picks which quads are recycled.
// Frame 13 takes quads 3, 13, 23 and so on, 2,000 in all, and ten frames in a row cover each quad
// once.
void Frame(Live& live, int frame, const C3dMatrix& view) {
    // A tenth of the quads go back to the pool and come out again, as emitters do.
    for (int i = frame % 10; i < kQuads; i += 10) {
        // Copied by value, because the particle must not be read once it is back in the pool.
        const C3dVector pos = live.quads[i]->m_pos;
        FreeParticle(live.quads[i]);
        // The new particle takes the same slot, so the list keeps its size and holds no pointer to
        // a freed particle.
        live.quads[i] = NewParticle(pos, 1);
    }
    for (CParticle* p : live.quads) {
        p->m_pos.Add(p->m_velocity);
        ++p->m_age;
        p->RenderQuad(0, 1.0f, 0.0f, 0.0f, 1.0f, 0, 1);
    }
    for (CSpriteParticle* p : live.sprites) {
        ++p->m_age;
        p->Render();
    }
    for (CEZ2STRParticle* p : live.strs) {
        p->Advance(0.0f, 0.0f, 0.0f);
        p->Render(view);
    }
    // Without this the queued primitives would pile up from frame to frame, and the lists would
    // keep growing and allocating.
    g_renderer->ClearLists();
}

void BM_ParticleFrame(benchmark::State& state) {
    // Static, so the folder is built once even though the library may call this function several
    // times to settle the iteration count.
    static const std::string folder = MakeDataFolder();
    const std::string previous = std::filesystem::current_path().string();
    if (chdir(folder.c_str()) != 0) {
        state.SkipWithError("no data folder");
        return;
    }
    InitTrigTables();
    {
        DeviceScope device(640, 480, true);
        if (!device.Ok() || !CEffectMemoryMgr::CreateInstance()) {
            // No return here: the unloading below and the change back to the previous folder still
            // have to run.
            state.SkipWithError("no device or pools");
        } else {
            // Runs inside the game mode because the effect animations are drawn with its view
            // matrix. The particles live only within this call and are handed back before it ends.
            const auto body = [&](CGameMode& mode) {
                Live live;
                Spawn(live);
                const C3dMatrix& view = mode.GetView()->viewMatrix;
                int frame = 0;
                // Uses frame 0, so the timed frames start at 1 and carry on the recycling
                // sequence.
                Frame(live, frame++, view); // warm-up: pools, lists and caches reach their size
                long allocations = 0;
                for (auto _ : state) {
                    // The counter is a running total, so each frame adds only its difference.
                    // Counting is on just around Frame, which keeps the library's own allocations
                    // out.
                    const long before = AllocationCount();
                    SetCountAllocations(true);
                    Frame(live, frame++, view);
                    SetCountAllocations(false);
                    allocations += AllocationCount() - before;
                }
                state.counters["allocs_per_frame"] =
                    state.iterations() > 0 ? static_cast<double>(allocations) / static_cast<double>(state.iterations())
                                           : 0.0;
                // Everything goes back before DestroyInstance takes the pools down; a particle
                // still held after that would point into a destroyed pool.
                for (CParticle* p : live.quads) {
                    FreeParticle(p);
                }
                for (CParticle* p : live.sprites) {
                    FreeParticle(p);
                }
                for (CParticle* p : live.strs) {
                    FreeParticle(p);
                }
            };
            RunInBenchGameMode("fxbench.rsw", body);
        }
        // Done inside the device's scope, so resources and pools are released while the device
        // still exists.
        CResMgr::GetInstance().UnloadAll();
        CEffectMemoryMgr::DestroyInstance();
    }
    // The working folder belongs to the whole process, so later benchmarks would otherwise start
    // in this one's data folder.
    if (chdir(previous.c_str()) != 0) {
        state.SkipWithError("cannot return to the working folder");
    }
}
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond);

} // namespace
