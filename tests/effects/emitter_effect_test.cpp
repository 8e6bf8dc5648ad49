// The particle emitter: its set of live particles, emission with the carried fraction,
// the particles' fade and flight, culling out of range, its lifetime, the count and
// speed setters and the colour and texture setters.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "effects/effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/emitter_effect.h"
#include "effects/particles/particle.h"

namespace fxtest {
namespace {

// An emitter whose every range is a single value (so it draws nothing at random) and
// that counts its particle starts.
class FixedEmitter : public CEmitterEffect {
public:
    // A rate of 0 makes an emitter that starts its particles in Init and emits none afterwards.
    // The ranges must be in place before Init, which already starts each particle from them.
    explicit FixedEmitter(int count, float life = 5.0f, float rate = 0.0f) {
        m_particleCount = count;
        m_lifeMin = m_lifeMax = life;
        m_sizeMin = m_sizeMax = 4.0f;
        m_velocityMin = m_velocityMax = C3dVector{1.0f, 2.0f, 3.0f};
        m_spread = C3dVector{0.0f, 0.0f, 0.0f};
        m_rateMin = m_rateMax = rate;
    }
    // Gives the particles back when a test leaves its scope, also after a failed ASSERT. A plain
    // CEmitterEffect in these tests calls ReleaseParticles by hand after Init.
    ~FixedEmitter() override { ReleaseParticles(); }
    // Init calls this too, so starts equals the particle count before the first tick, and the
    // totals below are that count plus the emissions.
    void EmitParticle(CParticle* particle) override {
        ++starts;
        CEmitterEffect::EmitParticle(particle);
    }
    // One tick as the manager runs it.
    void Tick() { Update(0); }
    int starts = 0;
};

class EmitterTest : public EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        StartRecording();
    }
};

TEST_F(EmitterTest, TheActiveSetHandsOutInactiveParticlesInAddressOrderUntilAllLive) {
    // An array gives the particles rising addresses, so the order expected from Activate is known
    // although they are added as 2, 0, 1.
    CParticle particles[3]{{C3dVector{}, 0}, {C3dVector{}, 0}, {C3dVector{}, 0}};
    CParticleActiveSet set;
    set.Add(&particles[2]);
    set.Add(&particles[0]);
    set.Add(&particles[1]);
    set.Add(&particles[0]); // present already: stays as it is
    EXPECT_EQ(set.GetSize(), 3);
    EXPECT_EQ(set.Activate(), &particles[0]);
    EXPECT_EQ(set.Activate(), &particles[1]);
    set.Add(&particles[1]);
    EXPECT_TRUE(set.IsActive(&particles[1])) << "adding again keeps the flag";
    set.Deactivate(&particles[0]);
    set.Deactivate(&particles[0]);
    EXPECT_EQ(set.GetActiveCount(), 1) << "a second deactivation changes nothing";
    // The lowest free address wins: particle 0 comes back before particle 2, which has not been
    // handed out yet.
    EXPECT_EQ(set.Activate(), &particles[0]);
    EXPECT_EQ(set.Activate(), &particles[2]);
    EXPECT_EQ(set.Activate(), nullptr);
    EXPECT_FALSE(set.IsActive(nullptr));
    set.Clear();
    EXPECT_EQ(set.GetActiveCount(), 0);
    // Clear removes the particles and not just their flags; otherwise particle 0 would be handed
    // out again here.
    EXPECT_EQ(set.Activate(), nullptr);
}

TEST_F(EmitterTest, ANewEmitterHasItsDefaultsAndItsParticlesStartInactiveAtTheEmitter) {
    CEmitterEffect emitter;
    EXPECT_EQ(emitter.m_type, 974);
    EXPECT_EQ(emitter.m_textureName, "smoke2.bmp");
    EXPECT_EQ(emitter.m_particleCount, 40);
    EXPECT_EQ(emitter.m_lifetime, -1);
    emitter.m_pos = C3dVector{1.0f, 2.0f, 3.0f};
    // The default ranges are real ranges, so unlike FixedEmitter this emitter draws random numbers
    // in Init.
    AllowUnscriptedDraws();
    emitter.Init();
    ASSERT_EQ(emitter.m_particles.size(), 40u);
    EXPECT_EQ(emitter.m_active.GetActiveCount(), 0);
    for (const CParticle* p : emitter.m_particles) {
        EXPECT_EQ(p->m_alpha, 0);
        EXPECT_EQ(p->m_renderFlags, 5);
        EXPECT_FLOAT_EQ(p->m_speed, 1.0f);
        EXPECT_EQ(p->m_srcBlend, 5);
        EXPECT_EQ(p->m_destBlend, 2);
        // The default ranges: y velocity 2 to 5, x and z offsets 1 to 3 (bounds in either order).
        EXPECT_GE(p->m_velocity.y, 2.0f - 1e-5f);
        EXPECT_LE(p->m_velocity.y, 5.0f + 1e-5f);
        EXPECT_GE(p->m_offset.x, 1.0f - 1e-5f);
        EXPECT_LE(p->m_offset.x, 3.0f + 1e-5f);
        EXPECT_GE(p->m_life, 5.0f - 1e-5f);
        EXPECT_LE(p->m_life, 10.0f + 1e-5f);
    }
    emitter.ReleaseParticles();
}

TEST_F(EmitterTest, OneSecondEmitsAboutTheDrawnRate) {
    for (const int rate : {30, 60, 100}) {
        SCOPED_TRACE(rate);
        // 200 particles that live five seconds neither run out at 100 a second nor die within the
        // one second tested, so the active count equals the number emitted.
        FixedEmitter emitter(200);
        emitter.m_rateMin = 20.0f;
        emitter.m_rateMax = 100.0f;
        emitter.Init();
        // Each tick draws the rate between 20 and 100 in tenths.
        ScriptRandom(std::vector<int>(60, rate * 10 - 200));
        for (int tick = 0; tick < 60; ++tick) {
            emitter.Tick();
        }
        // The fraction of a particle left after a tick is carried to the next, so at 30 a second
        // one starts every second tick. Rounding in that sum can shift the total by one.
        EXPECT_NEAR(emitter.m_active.GetActiveCount(), rate, 1);
        EXPECT_EQ(emitter.starts, 200 + emitter.m_active.GetActiveCount());
        EXPECT_GE(emitter.m_emitCarry, 0.0f);
        EXPECT_LE(emitter.m_emitCarry, 1.0f);
    }
}

TEST_F(EmitterTest, ARateOfMillionsATickFillsTheSetOnceAndLosesTheRest) {
    // Converting a float as large as 1e30, or infinity, to an integer is undefined in C++, so the
    // number to emit has to be limited while it is still a float.
    for (const float rate : {1.0e8f, 1.0e30f, INFINITY}) {
        SCOPED_TRACE(rate);
        FixedEmitter emitter(40, 5.0f, rate);
        emitter.Init();
        emitter.Tick();
        EXPECT_EQ(emitter.m_active.GetActiveCount(), 40);
        EXPECT_EQ(emitter.starts, 80) << "each particle started at Init and once by the tick";
        emitter.Tick();
        EXPECT_EQ(emitter.starts, 80) << "nothing left to start";
    }
}

// One particle at 60 a second is emitted by the first tick and stepped in that same tick. Results
// are stored under the age it had before the tick, so entry 0 is the alpha after its first step.
TEST_F(EmitterTest, AParticleFadesInByFourAFallsByFiveInItsLastSecondAndDiesAtItsLife) {
    FixedEmitter emitter(1, 5.0f, 60.0f);
    emitter.Init();
    CParticle* p = emitter.m_particles.at(0);
    std::vector<int> alphaAfterAge(302, -1);
    for (int tick = 0; tick < 302; ++tick) {
        const int age = p->m_age;
        emitter.Tick();
        if (tick == 0) {
            // Without this the emitter would start the particle again after its death, and both
            // the entry for age 300 and the count of starts would be wrong.
            emitter.m_rateMin = emitter.m_rateMax = 0.0f; // only the first emission
        }
        if (age < static_cast<int>(alphaAfterAge.size())) {
            alphaAfterAge[age] = emitter.m_active.IsActive(p) ? p->m_alpha : -1;
        }
    }
    EXPECT_EQ(alphaAfterAge[0], 4);
    EXPECT_EQ(alphaAfterAge[1], 8);
    EXPECT_EQ(alphaAfterAge[62], 252);
    // 64 steps of 4 make 256, which is held at 255.
    EXPECT_EQ(alphaAfterAge[63], 255);
    EXPECT_EQ(alphaAfterAge[240], 255);
    EXPECT_EQ(alphaAfterAge[241], 250) << "the last second starts at age 241";
    EXPECT_EQ(alphaAfterAge[242], 245);
    // Age 299 is the 59th step of the fall. 255 - 5 * 59 would be -40, so alpha must stop at 0.
    EXPECT_EQ(alphaAfterAge[299], 0);
    EXPECT_EQ(alphaAfterAge[300], -1) << "active for 300 ticks";
    EXPECT_EQ(emitter.starts, 2);
}

TEST_F(EmitterTest, AParticleWithoutLifeNeverDiesAndItsAlphaOnlyFalls) {
    // A life of 0 means no end. There is no fade in either: the first tick leaves alpha at 0, and
    // a value set by hand sinks to 0 and stays there.
    FixedEmitter emitter(1, 0.0f, 60.0f);
    emitter.Init();
    CParticle* p = emitter.m_particles.at(0);
    emitter.Tick();
    EXPECT_EQ(p->m_alpha, 0);
    p->m_alpha = 100;
    for (int tick = 0; tick < 1000; ++tick) {
        emitter.Tick();
    }
    EXPECT_TRUE(emitter.m_active.IsActive(p));
    EXPECT_EQ(p->m_alpha, 0);
    // The emitter still wants one particle a tick, but its only one never becomes free, so there
    // is no third start.
    EXPECT_EQ(emitter.starts, 2);
}

// The order of the step matters: the particle moves with its old velocity and only then
// accelerates. Accelerating first would move x by 2.2 / 60 instead of 2 / 60, far outside the
// tolerance.
TEST_F(EmitterTest, ALiveParticleFliesAtItsStartVelocityThenAccelerates) {
    FixedEmitter emitter(1, 5.0f, 60.0f);
    emitter.m_pos = C3dVector{10.0f, 0.0f, -10.0f};
    emitter.m_accel = C3dVector{6.0f, 0.0f, -12.0f};
    emitter.m_speed = 2.0f;
    emitter.m_red = 10;
    emitter.m_green = 20;
    emitter.m_blue = 30;
    emitter.Init();
    CParticle* p = emitter.m_particles.at(0);
    EXPECT_FLOAT_EQ(p->m_offset.y, -10.0f) << "ten units up";
    emitter.Tick();
    EXPECT_NEAR(p->m_offset.x, 2.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(p->m_offset.z, 6.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(p->m_pos.x, 10.0f + 2.0f / 60.0f, 1e-5f);
    EXPECT_NEAR(p->m_pos.y, -10.0f + 4.0f / 60.0f, 1e-5f);
    // The acceleration is divided by 60 but not multiplied by the speed of 2: 1 + 6 / 60 = 1.1,
    // and for z 3 - 12 / 60 = 2.8.
    EXPECT_NEAR(p->m_velocity.x, 1.1f, 1e-5f);
    EXPECT_NEAR(p->m_velocity.z, 2.8f, 1e-5f);
    EXPECT_FLOAT_EQ(p->m_transform.m[0][0], 4.0f) << "scaled by its size";
    EXPECT_EQ(p->m_red, 10);
    EXPECT_EQ(p->m_blue, 30);
}

TEST_F(EmitterTest, OutOfRangeTheEmitterStopsEmittingAndHidesOnceItsLastParticleDied) {
    FixedEmitter emitter(5, 1.0f, 180.0f);
    emitter.Init();
    emitter.Tick();
    ASSERT_EQ(emitter.m_active.GetActiveCount(), 3) << "three a tick at 180 a second";
    emitter.m_pos = C3dVector{500.0f, 0.0f, 0.0f};
    int ticks = 1;
    // The limit of 200 ends the loop if the emitter never hides. Traced: the particles live
    // through ticks 1 to 60 and die on tick 61, and tick 62 finds none left and hides the emitter.
    while (emitter.m_culled == 0 && ticks < 200) {
        emitter.Tick();
        ++ticks;
        EXPECT_EQ(emitter.m_outOfRange, 1);
        EXPECT_LE(emitter.m_active.GetActiveCount(), 3) << "no emission out of range";
    }
    EXPECT_EQ(ticks, 62) << "the three live 60 ticks; the emitter hides on the tick after";
    EXPECT_FALSE(emitter.UpdateCulling()) << "its answer is whether it is in range";
    EXPECT_EQ(emitter.m_active.GetActiveCount(), 0);
    const int frame = emitter.m_frame;
    emitter.Tick();
    EXPECT_EQ(emitter.m_frame, frame) << "a culled emitter is not processed";
    emitter.m_pos = C3dVector{0.0f, 0.0f, 0.0f};
    emitter.Tick();
    // One tick in range is enough to show the emitter again and to emit in that same tick.
    EXPECT_EQ(emitter.m_culled, 0);
    EXPECT_EQ(emitter.m_outOfRange, 0);
    EXPECT_EQ(emitter.m_active.GetActiveCount(), 3) << "back in range it emits again";
}

TEST_F(EmitterTest, ALifetimeEndsTheEmitterAfterThatManyFrames) {
    FixedEmitter emitter(0);
    EXPECT_TRUE(emitter.IsAlive()) << "unlimited";
    emitter.m_lifetime = 100;
    emitter.m_frame = 100;
    // The last frame is included: at 100 of 100 the emitter lives, and at 101 it ends.
    EXPECT_TRUE(emitter.IsAlive());
    emitter.m_frame = 101;
    EXPECT_FALSE(emitter.IsAlive());
    emitter.m_lifetime = 0;
    emitter.m_ownerId = 12345; // no such actor
    EXPECT_FALSE(emitter.IsAlive()) << "it dies with its owner";
}

TEST_F(EmitterTest, ANewParticleCountRebuildsTheSetAndTheSameCountChangesNothing) {
    FixedEmitter emitter(4, 5.0f, 120.0f);
    emitter.Init();
    emitter.Tick();
    // The cases run on one emitter, each starting from the count the previous one left, so their
    // order matters. A negative count becomes 0, which makes the following 0 a repeat that
    // rebuilds nothing.
    const struct {
        int count;
        std::size_t particles;
        bool rebuilt;
    } cases[] = {{4, 4, false},
                 {6, 6, true},
                 {-3, 0, true},
                 {0, 0, false},
                 {CEmitterEffect::kMaxParticleCount + 5, CEmitterEffect::kMaxParticleCount, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const int startsBefore = emitter.starts;
        const std::size_t freeBefore = CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_QUAD]->GetFreeCount();
        const std::size_t owned = emitter.m_particles.size();
        emitter.SetParticleCount(c.count);
        EXPECT_EQ(emitter.m_particles.size(), c.particles);
        EXPECT_EQ(emitter.m_active.GetSize(), static_cast<int>(c.particles));
        if (c.rebuilt) {
            EXPECT_EQ(emitter.m_active.GetActiveCount(), 0) << "the new set starts inactive";
            EXPECT_EQ(emitter.starts - startsBefore, static_cast<int>(c.particles));
            const std::size_t freeAfter = CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_QUAD]->GetFreeCount();
            // The old particles return to the pool before the new ones are taken. With 10 free and
            // 4 owned, a count of 6 leaves 14 - 6 = 8. A count above the pool's stock empties it,
            // hence the minimum.
            EXPECT_EQ(freeBefore + owned, freeAfter + std::min(freeBefore + owned, c.particles));
        } else {
            EXPECT_EQ(emitter.starts, startsBefore);
        }
    }
}

TEST_F(EmitterTest, SpeedReachesEveryParticleOnlyWhenItChanges) {
    FixedEmitter emitter(3);
    emitter.Init();
    // A value no setter gave marks this particle, so a needless pass over the particles would
    // show.
    emitter.m_particles[1]->m_speed = 9.0f;
    emitter.SetSpeed(1.0f);
    EXPECT_FLOAT_EQ(emitter.m_particles[1]->m_speed, 9.0f) << "the same speed changes nothing";
    emitter.SetSpeed(0.5f);
    for (const CParticle* p : emitter.m_particles) {
        EXPECT_FLOAT_EQ(p->m_speed, 0.5f);
    }
}

TEST_F(EmitterTest, UpdateEmittersRestartsEveryParticleAndKeepsWhichLive) {
    FixedEmitter emitter(3, 5.0f, 60.0f);
    emitter.Init();
    emitter.Tick();
    emitter.Tick();
    emitter.m_textureName = "other.bmp";
    emitter.m_sizeMin = emitter.m_sizeMax = 7.0f;
    emitter.UpdateEmitters();
    // Two ticks at 60 a second made two of the three live. The restart resets age and alpha of
    // live and inactive particles alike without touching that flag.
    EXPECT_EQ(emitter.m_active.GetActiveCount(), 2);
    for (const CParticle* p : emitter.m_particles) {
        EXPECT_FLOAT_EQ(p->m_size, 7.0f);
        EXPECT_EQ(p->m_age, 0);
        EXPECT_EQ(p->m_alpha, 0);
    }
}

TEST_F(EmitterTest, BlendsOfMinusOneLeaveTheParticlesOwn) {
    FixedEmitter emitter(1);
    emitter.m_srcBlend = -1;
    // This replaces the particle's default of 2, while -1 on the other side leaves its default of
    // 5.
    emitter.m_destBlend = 9;
    emitter.Init();
    EXPECT_EQ(emitter.m_particles[0]->m_srcBlend, 5) << "the particle's own";
    EXPECT_EQ(emitter.m_particles[0]->m_destBlend, 9);
}

TEST_F(EmitterTest, TheColourAndTextureSettersStoreWhatTheyAreGiven) {
    CEmitterEffect emitter;
    emitter.SetColor(255, 255, 100, 100);
    EXPECT_EQ(emitter.m_red, 255);
    EXPECT_EQ(emitter.m_green, 255);
    EXPECT_EQ(emitter.m_blue, 100);
    EXPECT_EQ(emitter.m_alphaMax, 100);
    EXPECT_EQ(emitter.m_textureName, "smoke2.bmp");
    emitter.SetColor(300, -5, 0, 1);
    EXPECT_EQ(emitter.m_red, 300) << "no range check here";
    EXPECT_EQ(emitter.m_green, -5);
    emitter.SetParticleTexture("");
    EXPECT_EQ(emitter.m_textureName, "");
    emitter.SetParticleTexture("effect\\spark.bmp");
    EXPECT_EQ(emitter.m_textureName, "effect\\spark.bmp");
}

TEST_F(EmitterTest, EveryParticleIsDrawnLiveOrNotWithTheEmittersDepthFlag) {
    for (const BYTE useDepth : {BYTE{1}, BYTE{0}}) {
        SCOPED_TRACE(static_cast<int>(useDepth));
        FixedEmitter emitter(3, 5.0f, 60.0f);
        emitter.m_useDepth = useDepth;
        emitter.Init();
        RunInGame([&](CGameMode&) {
            // The centre is read inside the running game and the emitter moved there, so it is in
            // range and its tick emits one of the three particles.
            emitter.m_pos = GetCullingCenter();
            emitter.Tick();
            emitter.Render();
            const std::vector<CRenderPrim*> queued = Queued();
            ASSERT_EQ(queued.size(), 3u) << "inactive particles are drawn too, at alpha 0";
            int atDepthZero = 0;
            for (const CRenderPrim* prim : queued) {
                for (int i = 0; i < prim->vertexCount; ++i) {
                    atDepthZero += prim->vertices[i].z == 0.0f ? 1 : 0;
                }
            }
            // Three quads of four vertices make 12. Without depth each vertex must lie at z 0, and
            // with depth they must not all do so.
            EXPECT_EQ(atDepthZero == 12, useDepth == 0);
        });
    }
}

TEST_F(EmitterTest, RandomStepsWithBoundsFromScriptsStayFinite) {
    AllowUnscriptedDraws();
    // NaN compares false with everything, so a plain test against an upper and a lower limit would
    // let it through; it needs its own case beside the infinite and the huge bounds.
    for (const float bound : {1.0e30f, -1.0e30f, INFINITY, NAN}) {
        SCOPED_TRACE(bound);
        const float value = RandomFloatStep(bound, 0.0f);
        EXPECT_TRUE(std::isfinite(value));
        EXPECT_LE(std::fabs(value), 1.0e8f + 1.0f);
    }
}

} // namespace
} // namespace fxtest
