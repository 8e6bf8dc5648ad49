// Spikes of stone or ice (primitive 9, a shard standing at a pitch and a heading): one
// big spike ringed by small ones, a 5 x 5 grid, a short wall, three stones, a line of
// shards walking to the launch point and shards rained down in waves.
#include <algorithm>
#include <cstdio>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_blocks.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/effect_routines.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/3d_matrix.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "modes/game/game_mode_msg_ids.h"

namespace {

using fx::Rand;

// Builds groups of standing shards out of primitive 9. A builder launches the primitive, draws its
// random size, heading and tilt, and then has ShardSetup turn the angles into matrices; EndShard
// usually finishes it with a fade and a texture. The burst, grid, wall and triad are laid out
// whole on tick 0 and do not launch again later. The walk and the storm launch over time, and the
// walk carries its step, offset and arrival flag from tick to tick in the effect.
constexpr const char* kStone = "effect\\stone.bmp";
constexpr const char* kIce = "effect\\ice.tga";
constexpr float kWalkReach = 2.5f;
constexpr int kStormWaveTicks[] = {58, 87, 116, 145};
// Storm shards live until this tick whatever wave they belong to: one launched at 58 lasts 157
// ticks, one at 145 lasts 70. It must stay above the last wave tick, or a duration would be 0 or
// negative.
constexpr int kStormEnd = 215;
constexpr float kSpikeShake[3] = {1.0f, 0.24f, 0.2f};

// Ties an effect id to the kind given to ProcessSpikeBurst, where 2 selects ice and any other
// value stone.
struct SpikeBurstKind {
    int id;
    int kind;
};

constexpr SpikeBurstKind kSpikeBursts[] = {{79, 0}, {619, 2}};

float Frac(int value, float divisor) { return static_cast<float>(value) / divisor; }

// The shard's matrices from its heading and tilt, and its distance.
void ShardSetup(CEffectPrim& p, float dist) {
    // Callers must fill in m_angle and m_angle2 first. The tilt is applied before the heading,
    // since rotations in the other order give another orientation, and m_matrix2 is copied only
    // when both are in.
    fx::Pitch(p, p.m_angle2);
    fx::ThenYaw(p, p.m_angle);
    p.m_matrix2 = p.m_matrix;
    p.m_dist = dist;
}

void EndShard(CEffectPrim& p, const char* texture) {
    fx::FadeFrom(p, 10);
    fx::SetTexture(p, texture);
}

void SetShake(const float amplitudes[3]) {
    if (CGameMode* mode = fx::GameMode()) {
        // The message carries the addresses of the three floats, not their values, so the array
        // must still exist when the handler reads them. Without a game mode nothing is sent.
        mode->SendMsg(MM_SET_QUAKE, reinterpret_cast<std::intptr_t>(&amplitudes[0]),
                      reinterpret_cast<std::intptr_t>(&amplitudes[1]), reinterpret_cast<std::intptr_t>(&amplitudes[2]),
                      0);
    }
}

void BigSpike(CTesEffect& effect, const char* texture) {
    CEffectPrim* p = fx::Launch(effect, 9);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 240;
    // Plain assignment drops any flags set by Launch, and the next line brings the value to 3.
    // SmallSpike adds its bit to the existing flags instead.
    p->m_flags = 1;
    p->m_flags |= 2;
    // The results are dropped, but the calls still use up two draws; removing them would shift the
    // random values that follow.
    Rand();
    Rand();
    p->m_posOffset = C3dVector{0.0f, 10.0f, 0.0f};
    p->m_curSize = Frac(Rand(50) + 300, 100.0f);
    p->m_height = 18.0f;
    p->m_angle = static_cast<float>(Rand(360));
    p->m_angle2 = static_cast<float>(Rand(20) + 80);
    ShardSetup(*p, 1.0f);
    p->m_distSpeed = 0.01f;
    p->m_alpha = 250.0f;
    p->m_randPeriod = 15;
    p->m_switchFrame = 12;
    p->m_switchA = -1.2f;
    p->m_switchB = 0.0f;
    EndShard(*p, texture);
}

void SmallSpike(CTesEffect& effect, int heading, const char* texture) {
    CEffectPrim* p = fx::Launch(effect, 9);
    if (p == nullptr) {
        return;
    }
    p->m_duration = 240;
    p->m_flags |= 1;
    const int d = Rand(360);
    Rand();
    // The spike stands on a circle of radius 3.5 at its own random angle d, independent of the
    // heading passed in. For d = 90 the offset is (3.5, 20, 0).
    p->m_posOffset = C3dVector{SinDeg(d) * 3.5f, 20.0f, CosDeg(d) * -3.5f};
    p->m_curSize = Frac(Rand(100) + 400, 100.0f);
    p->m_height = 20.0f;
    p->m_angle = static_cast<float>(heading);
    p->m_angle2 = 100.0f;
    ShardSetup(*p, 1.5f);
    p->m_distSpeed = 0.0f;
    p->m_alpha = 250.0f;
    p->m_randPeriod = 2;
    EndShard(*p, texture);
}

void GridSpike(CTesEffect& effect, int x, int z) {
    CEffectPrim* p = fx::Launch(effect, 9);
    if (p == nullptr) {
        return;
    }
    // Starts from the effect's duration, which ProcessSpikeGrid has already lengthened. If that is
    // 150, a Rand(30) of 12 gives 152, so the spikes don't all end on one tick.
    p->m_duration = effect.m_duration + Rand(30) - 10;
    p->m_flags = 1;
    p->m_flags |= 2;
    Rand();
    Rand();
    const int e = Rand();
    // The arguments cross over, z going to the x offset and x to the z offset. Both loops of the
    // caller use the same five values, so the grid covers the same cells.
    p->m_posOffset = C3dVector{static_cast<float>(z), 10.0f, static_cast<float>(x)};
    p->m_curSize = Frac(Rand(50) + 300, 100.0f);
    // An e % 60 of 29 gives 3 + 9 = 12. For a non-negative e the height lies between 9.1 and 15.
    p->m_height = Frac(e % 60 + 1, 10.0f) + 9.0f;
    p->m_angle = static_cast<float>(Rand(360));
    p->m_angle2 = static_cast<float>(Rand(20) + 80);
    p->m_switchStep.y = -1.0f;
    p->m_switchVelocity.y = -0.01f;
    p->m_distSpeed = 0.01f;
    p->m_switchFrame = 11;
    p->m_switchA = -1.2f;
    p->m_switchB = 0.0f;
    p->m_randPeriod = 14;
    ShardSetup(*p, 1.0f);
    fx::SetTexture(*p, kStone);
}

void StormShard(CTesEffect& effect) {
    // Both draws come before the launch, so they are used up even when no primitive is available.
    const int b = Rand();
    const int c = Rand();
    CEffectPrim* p = fx::Launch(effect, 9);
    if (p == nullptr) {
        return;
    }
    // For a non-negative c the distance from the centre is 3 to 27; a c of 30 gives 8.
    const int d = 3 + c % 25;
    const int e = b % 360;
    p->m_duration = kStormEnd - effect.m_stateCnt;
    p->m_flags |= 1;
    const int f = Rand(360);
    p->m_posOffset = C3dVector{SinDeg(f) * static_cast<float>(d), 20.0f, -CosDeg(f) * static_cast<float>(d)};
    p->m_curSize = Frac(Rand(100) + 400, 100.0f);
    p->m_height = 20.0f;
    p->m_angle = static_cast<float>(e);
    p->m_angle2 = 100.0f;
    ShardSetup(*p, 1.5f);
    p->m_distSpeed = 0.0f;
    p->m_alpha = 250.0f;
    p->m_randPeriod = 3;
    EndShard(*p, kIce);
}

bool SlotSpikeBurst(CTesEffect& e, const EffectCall&) {
    // An id that has no row launches nothing, yet the slot still returns true.
    for (const SpikeBurstKind& row : kSpikeBursts) {
        if (row.id == e.m_effectId) {
            e.ProcessSpikeBurst(row.kind);
        }
    }
    return true;
}
// Wraps a routine that returns nothing as a slot. The member pointer is a template argument, so
// each routine gets a plain function of its own that fits the binding table.
template <void (CTesEffect::*Routine)()> bool SlotOf(CTesEffect& e, const EffectCall&) {
    (e.*Routine)();
    return true;
}
// ProcessIceStorm returns a bool that has to be passed on, so it does not fit SlotOf, which takes
// void routines.
bool SlotIceStorm(CTesEffect& e, const EffectCall&) { return e.ProcessIceStorm(); }

} // namespace

void CTesEffect::ProcessSpikeBurst(int kind) {
    if (m_stateCnt != 0) {
        return;
    }
    const char* texture = kStone;
    if (kind == 2) {
        char wave[64];
        std::snprintf(wave, sizeof(wave), "effect\\EF_IceArrow%d.wav", 1 + Rand(3));
        fx::SoundWithoutCopy(*this, wave);
        texture = kIce;
    } else {
        fx::SoundWithoutCopy(*this, "effect\\wizard_earthspike.wav");
    }
    fx::Quake(1);
    SetShake(kSpikeShake);
    BigSpike(*this, texture);
    for (int o = 60; o <= 360; o += 60) {
        // The random span grows with o, so later headings overlap earlier ones, and the cap keeps
        // them within 360. At o = 180 a draw of 100 gives 220; at o = 300 a draw of 290 would give
        // 530 and becomes 360.
        const int w = std::min(o - 60 + Rand(o), 360);
        SmallSpike(*this, w, texture);
    }
}

void CTesEffect::ProcessSpikeGrid() {
    fx::FollowOwner(*this);
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\wizard_earthspike.wav");
    fx::Quake(0);
    // Must come before the loops, because each GridSpike reads m_duration. The tick test above
    // keeps it from being added again.
    m_duration += 50;
    for (int x = -10; x <= 10; x += 5) {
        for (int z = -10; z <= 10; z += 5) {
            GridSpike(*this, x, z);
        }
    }
}

void CTesEffect::ProcessStoneIceWall() {
    if (m_stateCnt != 0) {
        return;
    }
    fx::SoundWithoutCopy(*this, "effect\\wizard_icewall.wav");
    m_duration = 9999;
    for (int i = -2; i <= 2; i += 2) {
        CEffectPrim* p = fx::Launch(*this, 9);
        if (p == nullptr) {
            continue;
        }
        p->m_duration = m_duration;
        p->m_flags |= 1;
        const int c = Rand(360);
        // The middle stone, i = 0, stays at z 0. The outer two move by a random cosine: i = -2
        // with c = 60 gives z = 1.
        p->m_posOffset = C3dVector{0.0f, 30.0f, static_cast<float>(-i) * CosDeg(c)};
        Rand();
        p->m_curSize = 2.5f;
        p->m_height = Frac(Rand(100) + 300, 10.0f);
        p->m_angle = static_cast<float>(Rand(360));
        p->m_angle2 = static_cast<float>(87 + Rand(6));
        p->m_randPeriod = 20;
        p->m_alpha = 200.0f;
        ShardSetup(*p, 3.0f);
        // Reads the distance that ShardSetup has just stored. 3 / 40 * -2 is -0.15 a tick, which
        // covers the distance in 20 ticks, the same number as m_randPeriod.
        p->m_distSpeed = p->m_dist / 40.0f * -2.0f;
        EndShard(*p, kStone);
    }
}

void CTesEffect::ProcessStoneTriad() {
    if (m_stateCnt != 0) {
        return;
    }
    const C3dVector places[3] = {{0.0f, 40.0f, -12.0f}, {12.0f, 40.0f, 6.0f}, {-12.0f, 40.0f, 6.0f}};
    for (int i = 0; i < 3; ++i) {
        CEffectPrim* p = fx::Launch(*this, 9);
        if (p == nullptr) {
            continue;
        }
        p->m_flags |= 1;
        p->m_renderFlag |= 0x200;
        // Set only after a successful launch, so the effect keeps its former duration if all three
        // fail.
        m_duration = 1000;
        p->m_duration = 1000;
        p->m_posOffset = places[i];
        p->m_curSize = 0.9f;
        p->m_height = 25.0f;
        // Gives 720, 600 and 480, which are headings of 0, 240 and 120 degrees once full turns are
        // taken off.
        p->m_angle = static_cast<float>(720 - 120 * i);
        p->m_angle2 = 75.0f;
        ShardSetup(*p, 3.5f);
        p->m_distSpeed = 0.001f;
        p->m_randPeriod = 10;
        EndShard(*p, kStone);
    }
}

void CTesEffect::ProcessShardWalk() {
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\EF_IceLance.wav");
        LookAt(m_targetPos.x, m_targetPos.z);
        C3dMatrix turn;
        // The cast cuts the heading to whole degrees, so -37.8 becomes -37. LookAt has to run
        // before this angle is read.
        turn.MakeRotationY(DegToRad(static_cast<int>(-CRenderObject::m_angle)));
        m_stepVec = turn.TransformPoint(C3dVector{0.0f, 0.0f, 2.0f});
        m_travelOffset = fx::Minus(C3dVector{0.0f, 0.0f, 0.0f}, m_stepVec);
    }
    if (m_isArrived != 0) {
        return;
    }
    if (m_stateCnt % 3 == 0) {
        // The walk ends where its head reaches the launch point.
        const C3dVector home = m_pos;
        // DistanceTo measures from m_pos, so the effect is moved to the walk's head for the test
        // and put back before Launch. Otherwise the travel would count twice, as it is also part
        // of the shard's own offset.
        m_pos = fx::Plus(m_pos, m_travelOffset);
        if (DistanceTo(m_targetPos.x, m_targetPos.z) <= kWalkReach) {
            // The flag is tested at the top of the routine, so the shard of the arriving tick is
            // still launched.
            m_isArrived = 1;
        }
        m_pos = home;
        if (CEffectPrim* p = fx::Launch(*this, 9)) {
            p->m_flags |= 1;
            p->m_duration = 40;
            Rand();
            Rand();
            p->m_posOffset = fx::Plus(C3dVector{0.0f, 20.0f, 0.0f}, m_travelOffset);
            p->m_curSize = Frac(Rand(40) + 60, 100.0f);
            p->m_height = 10.0f;
            p->m_angle = static_cast<float>(Rand(360));
            p->m_angle2 = static_cast<float>(Rand(30) + 75);
            ShardSetup(*p, 3.0f);
            p->m_distSpeed = p->m_dist / static_cast<float>(p->m_duration) * -2.0f;
            p->m_randPeriod = 6;
            EndShard(*p, kStone);
        }
    }
    // Runs on every tick until arrival, while shards come on every third. The head is 2 units out
    // at tick 0 and 8 at tick 3, which puts shards 6 units apart.
    m_travelOffset = fx::Minus(m_travelOffset, m_stepVec);
}

bool CTesEffect::ProcessIceStorm() {
    if (m_stateCnt == 0) {
        fx::SoundWithoutCopy(*this, "effect\\wizard_frostgale.wav");
    }
    // Reduced effects leave out only the shards; the sound and the animation still play.
    if (fx::ReducedEffects() == 0) {
        for (int tick : kStormWaveTicks) {
            // The test is for equality, so a wave whose tick is skipped by the counter is not made
            // up later.
            if (m_stateCnt == tick) {
                StormShard(*this);
                StormShard(*this);
            }
        }
    }
    return ProcessStrAnim(0.0f, -80.0f, 0.0f);
}

namespace fx {

void AddStoneSpikeSlots(std::vector<EffectSlotBinding>& bindings) {
    bindings.push_back({"ProcessSpikeBurst", SlotSpikeBurst});
    bindings.push_back({"ProcessSpikeGrid", SlotOf<&CTesEffect::ProcessSpikeGrid>});
    bindings.push_back({"ProcessStoneIceWall", SlotOf<&CTesEffect::ProcessStoneIceWall>});
    bindings.push_back({"ProcessStoneTriad", SlotOf<&CTesEffect::ProcessStoneTriad>});
    bindings.push_back({"ProcessShardWalk", SlotOf<&CTesEffect::ProcessShardWalk>});
    bindings.push_back({"ProcessIceStorm", SlotIceStorm});
}

} // namespace fx
