// The casting circles: what each type sets up (564's pass alphas overwritten), the spell
// sound, a ring's fade and restart, and every type's whole life run directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "effects/direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/saint_casting_effect.h"
#include "effects/skill/effect_env.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

class SaintCastingTest : public ParticleEffectTest {
protected:
    void SetUp() override {
        ParticleEffectTest::SetUp();
        fx::SetWaveSink([this](const char* name, float, float, float) { m_waves.emplace_back(name); });
    }
    void TearDown() override {
        // The sink writes to m_waves of this fixture, so it is removed before the fixture goes
        // away.
        fx::SetWaveSink(nullptr);
        ParticleEffectTest::TearDown();
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }

    std::vector<std::string> m_waves;
};

// Each case looks at the state straight after the launch, before any tick, so the sound must come
// from the launch itself. Type 342 differs most: it has visible alphas from the start, a life of
// 1000, and a ring 1 that begins at age 0 where the others have -5.
TEST_F(SaintCastingTest, TheTypeSetsTexturesAlphasColourLifeAndSound) {
    const struct {
        int type;
        const char* textures[2];
        int alphas[4]; // pass 0 ring 0, pass 0 ring 3, pass 1 ring 0, pass 1 ring 3
        int lifetime;
        int green;
        float bandHeight; // ring 1
        bool sound;
    } cases[] = {
        {564, {"effect\\ring_red.tga", "effect\\ring_red.tga"}, {0, 0, 0, 0}, 60, 89, 19.0f, true},
        {342, {"effect\\ring_red.tga", "effect\\ring_red.tga"}, {180, 45, 160, 25}, 1000, 89, 19.0f, true},
        {367, {"effect\\ring_white.tga", "effect\\ring_yellow.tga"}, {0, 0, 0, 0}, 60, 255, 14.0f, false},
        {911, {"effect\\ring_white.tga", "effect\\ring_white.tga"}, {0, 0, 0, 0}, 60, 255, 19.0f, true},
        {826, {"effect\\ring_black.tga", "effect\\ring_black.tga"}, {0, 0, 0, 0}, 60, 50, 19.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        m_waves.clear();
        RunInGame([&](CGameMode& mode) {
            CSaintCastingEffect effect;
            EXPECT_EQ(effect.m_type, -1);
            LaunchDirect(effect, 0, 0, PlayerPos(mode), c.type);
            ASSERT_EQ(effect.m_rings.size(), 2u * 4u * 21u);
            EXPECT_EQ(effect.m_duration, c.lifetime);
            // The list runs by pass, then ring, then segment: 4 rings of 21 make 84 per pass, so
            // pass 1, ring 3 begins at 84 + 63 = 147. The 2 added below picks a segment inside the
            // ring.
            const int at[4] = {0, 3 * 21, 84, 84 + 3 * 21};
            for (int n = 0; n < 4; ++n) {
                const CParticle* p = effect.m_rings[at[n] + 2];
                // n / 2 below turns the four samples into their pass: 0 and 1 use the first
                // texture, 2 and 3 the second.
                EXPECT_EQ(p->m_alpha, c.alphas[n]) << n;
                EXPECT_EQ(p->m_texture, g_TexMgr.GetTexture(c.textures[n / 2], 0)) << n;
            }
            const CParticle* ring1 = effect.m_rings[21 + 4];
            EXPECT_EQ(ring1->m_green, c.green);
            EXPECT_FLOAT_EQ(ring1->m_work[3].f, c.bandHeight);
            EXPECT_FLOAT_EQ(ring1->m_rotation, 270.0f);
            EXPECT_FLOAT_EQ(ring1->m_size, 4.1f);
            EXPECT_EQ(ring1->m_age, c.type == 342 ? 0 : -5);
            EXPECT_EQ(m_waves, c.sound ? std::vector<std::string>{"effect\\EF_BeginSpell.wav"}
                                       : std::vector<std::string>{});
            effect.ReleaseParticles();
        });
    }
}

TEST_F(SaintCastingTest, AnUnknownTypeHasNoRingsAndTheDefaultLife) {
    RunInGame([&](CGameMode& mode) {
        CSaintCastingEffect effect;
        const int ticks = RunWholeLife(effect, PlayerPos(mode), 13, 500, [&]() { return effect.m_rings; });
        EXPECT_EQ(ticks, 60);
        EXPECT_TRUE(m_waves.empty());
    });
}

// Follows one segment by hand. Each step adds 0.07 to the size and takes 1 from m_work[1]; alpha
// gains 10 while the size is on its way to 4.0 and loses 3 beyond it. A restart puts the size back
// to 3.37 and alpha to 0.
TEST_F(SaintCastingTest, ARingFadesOutAndStartsAgainButNotInItsLastThirtyTicks) {
    RunInGame([&](CGameMode& mode) {
        CSaintCastingEffect effect;
        LaunchDirect(effect, 0, 0, PlayerPos(mode), 12);
        CParticle* p = effect.m_rings[5]; // ring 0: steps from its second tick
        effect.Process();
        EXPECT_FLOAT_EQ(p->m_size, 4.1f) << "age 0 is not stepped";
        effect.Process();
        // 4.17 is past 4.0 and alpha 0 - 3 is spent: the ring starts again.
        EXPECT_FLOAT_EQ(p->m_size, 3.37f);
        EXPECT_EQ(p->m_work[1].i, 74);
        EXPECT_EQ(p->m_alpha, 0);
        effect.Process();
        EXPECT_EQ(p->m_alpha, 10);
        EXPECT_EQ(p->m_work[1].i, 73);
        // Up to 4.0 in nine ticks, then 3 a tick down from 90: spent at an age past 56 - 30,
        // so it stays out.
        int restarts = 0;
        while (p->m_age < 56) {
            effect.Process();
            // A restart leaves the size at 3.37 and the next tick makes it 3.44, so a size below
            // 3.4 is seen for just one tick and each restart counts once.
            restarts += p->m_size < 3.4f ? 1 : 0;
        }
        EXPECT_EQ(restarts, 0);
        EXPECT_EQ(p->m_alpha, 0);
        // A size above 5 shows that the ring kept growing after its fade and was not put back.
        EXPECT_GT(p->m_size, 5.0f);
        effect.ReleaseParticles();
    });
}

// The expected life comes from the effect's own table, so a changed lifetime needs no change here.
// FindLook's result is used without a null check, so a type added to this list must have an entry
// in that table.
TEST_F(SaintCastingTest, EveryTypeRunsItsWholeLife) {
    for (int type : {12, 58, 342, 367, 441, 454, 564, 826, 911}) {
        SCOPED_TRACE(type);
        RunInGame([&](CGameMode& mode) {
            CSaintCastingEffect effect;
            const int ticks = RunWholeLife(effect, PlayerPos(mode), type, 2000, [&]() { return effect.m_rings; });
            EXPECT_EQ(ticks, CSaintCastingEffect::FindLook(type)->lifetime);
            EXPECT_TRUE(effect.m_rings.empty());
        });
    }
}

} // namespace
} // namespace fxtest
