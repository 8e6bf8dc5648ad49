// Walking characters with their effects: two hundred player characters on a generated map
// walk in circles, leaving footprints through their own drawing step, while each keeps a
// thrown item in flight (effect 298, launched again whenever the last one ended). One
// logic tick per iteration, and one drawn frame per iteration, timed apart. Allocations
// are counted per iteration and set beside the objects launched in it (launchers, effects,
// primitives): footprints and throws allocate when they launch and nothing in between.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "actors/pc.h"
#include "alloc_counter.h"
#include "app/frame_timer.h"
#include "bench_data_folder.h"
#include "effect_frame_bench.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kWalkers = 200;
constexpr DWORD kWalkPrintBit = 1u << 14;
// The effects each walker keeps going, launched again when one ends: the thrown item,
// the falling leaves and the ivy fans.
constexpr int kCarried[] = {298, 333, 346};
constexpr int kWarmup = 120;
constexpr float kStride = 0.4f;

std::string MakeDataFolder() {
    const std::string folder = benchdata::MakeTempFolder("walk");
    testsupport::MapFiles map = testsupport::MakeHillMap("fxwalk", 8, 8);
    std::erase_if(map.world.objects, [](const testsupport::RswObject& object) { return object.type == 4; });
    benchdata::SaveMap(folder, map);
    const std::vector<DWORD> pixels(64, 0xC0A0C0FF);
    for (const char* name : {"effect/foot_l_b.tga", "effect/foot_r_b.tga", "effect/coin_a.bmp"}) {
        benchdata::Save(folder, std::string("texture/") + name, WriteTga(8, 8, pixels));
    }
    return folder;
}

const std::string& DataFolder() {
    static const std::string folder = MakeDataFolder();
    return folder;
}

struct Walker {
    CPc* pc;
    float cx, cz; // the centre of its circle
    int phase;
};

class Crowd {
public:
    explicit Crowd(CGameMode& mode) : m_mode(mode) {
        CWorld& world = *mode.GetWorld();
        for (int i = 0; i < kWalkers; ++i) {
            auto* pc = new CPc;
            pc->m_id = 2000 + i;
            pc->m_effectState = kWalkPrintBit;
            world.objects.push_back(pc);
            world.actors.push_back(pc);
            m_walkers.push_back(
                Walker{pc, static_cast<float>(i % 20 * 4 - 40), static_cast<float>(i / 20 * 8 - 40), i});
        }
        Walk();
        // A drawn frame with its tick (without "/skip" every frame has one), so that the
        // footprints count in the frames drawn below.
        const int skip = g_optSkip;
        g_optSkip = 0;
        mode.OnUpdate();
        g_optSkip = skip;
    }

    // Every walker one step further round its circle.
    void Walk() {
        for (Walker& w : m_walkers) {
            ++w.phase;
            const float a = static_cast<float>(w.phase) * kStride / 6.0f;
            w.pc->m_pos = C3dVector{w.cx + 6.0f * std::cos(a), 0.0f, w.cz + 6.0f * std::sin(a)};
        }
    }

    // The carried effects that ended, launched again towards the centre of the circle.
    void Relaunch() {
        for (Walker& w : m_walkers) {
            for (int id : kCarried) {
                if (!w.pc->HasEffect(id)) {
                    CTesEffect* effect = w.pc->LaunchEffect(id, w.cx, -10.0f, w.cz, 0.0f);
                    if (effect != nullptr) {
                        effect->HandleMsg(nullptr, EM_SET_DURATION, 60, 0, 0);
                    }
                }
            }
        }
    }

    // One logic tick of the world; the throws that ended are launched again first.
    void Tick() {
        Relaunch();
        g_logicTicksDue = 1;
        m_mode.GetWorld()->OnProcess();
        g_logicTicksDue = 0;
    }

    // Drawing every object; the walkers leave their footprints here.
    void Draw() {
        const C3dMatrix& view = m_mode.GetView()->viewMatrix;
        std::vector<CGameObject*>& objects = m_mode.GetWorld()->objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            if (objects[i] != nullptr) {
                objects[i]->Render(view);
            }
        }
        m_queued = 0;
        for (int list = 0; list < CRenderer::kListCount; ++list) {
            m_queued += g_renderer->GetLists()[static_cast<CRenderer::List>(list)].size();
        }
        g_renderer->ClearLists();
    }
    // Records the last drawing queued (triangles and sprites).
    std::size_t Queued() const { return m_queued; }

    int Prims() const {
        int count = 0;
        for (CGameObject* object : m_mode.GetWorld()->objects) {
            count += dynamic_cast<CEffectPrim*>(object) != nullptr ? 1 : 0;
        }
        return count;
    }

private:
    CGameMode& m_mode;
    std::vector<Walker> m_walkers;
    std::size_t m_queued = 0;
};

// The highest object serial in the world (objects take rising serials when made).
std::uint64_t LastSerial(const CGameMode& mode) {
    std::uint64_t last = 0;
    for (const CGameObject* object : mode.GetWorld()->objects) {
        if (object != nullptr && object->m_serial > last) {
            last = object->m_serial;
        }
    }
    return last;
}

// Objects made since the serial: launchers, effects and primitives.
long MadeSince(const CGameMode& mode, std::uint64_t serial) {
    long made = 0;
    for (const CGameObject* object : mode.GetWorld()->objects) {
        made += object != nullptr && object->m_serial > serial ? 1 : 0;
    }
    return made;
}

// Times `timed` once per iteration with `untimed` run beside it outside the clock; reports
// per iteration the allocations and the launches (new launchers, effects and primitives)
// of the timed part, and the allocations of the iterations that launched nothing (0 when
// only launches allocate).
template <class Timed, class Untimed>
void TimeBeside(benchmark::State& state, const CGameMode& mode, const Crowd& crowd, Timed timed, Untimed untimed) {
    long allocations = 0;
    long launches = 0;
    long quietAllocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::uint64_t serial = LastSerial(mode);
        state.ResumeTiming();
        const long before = AllocationCount();
        SetCountAllocations(true);
        timed();
        SetCountAllocations(false);
        const long made = AllocationCount() - before;
        state.PauseTiming();
        const long launched = MadeSince(mode, serial);
        allocations += made;
        launches += launched;
        quietAllocations += launched == 0 ? made : 0;
        untimed();
        state.ResumeTiming();
    }
    const double iterations = state.iterations() > 0 ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / iterations;
    state.counters["launches_per_frame"] = static_cast<double>(launches) / iterations;
    state.counters["allocs_without_launch"] = static_cast<double>(quietAllocations);
    state.counters["primitives"] = crowd.Prims();
    state.counters["queued_records"] = static_cast<double>(crowd.Queued());
}

void WarmUp(Crowd& crowd) {
    for (int i = 0; i < kWarmup; ++i) {
        crowd.Tick();
        crowd.Walk();
        crowd.Draw();
    }
}

// One logic tick: the walkers' steps, the throws launched again, every effect's routine
// and every primitive. The drawing runs beside it, untimed.
void BM_WalkingCrowdTick(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxwalk.rsw", [&](CGameMode& mode) {
        Crowd crowd(mode);
        WarmUp(crowd);
        TimeBeside(
            state, mode, crowd, [&] { crowd.Tick(); }, [&] { crowd.Draw(); });
    });
}
BENCHMARK(BM_WalkingCrowdTick);

// One drawn frame of the same crowd: the footprints are left while the walkers draw. The
// tick runs beside it, untimed.
void BM_WalkingCrowdDrawnFrame(benchmark::State& state) {
    benchfx::RunInEffectGameMode(state, DataFolder(), "fxwalk.rsw", [&](CGameMode& mode) {
        Crowd crowd(mode);
        WarmUp(crowd);
        TimeBeside(
            state, mode, crowd,
            [&] {
                crowd.Walk();
                crowd.Draw();
            },
            [&] { crowd.Tick(); });
    });
}
BENCHMARK(BM_WalkingCrowdDrawnFrame);

} // namespace
