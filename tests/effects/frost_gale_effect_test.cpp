// The ice gust: its two shards' set-up, their three-tick flight and stand, nothing at all
// on maps with reduced effects, and its whole life.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "direct_effect_runner.h"
#include "direct_life_check.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/frost_gale_effect.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Actor id of the gust's owner in the two tests that run its whole life. The first test launches
// with owner 0 instead, since it only looks at the shards.
constexpr int kOwner = 500;

// Adds two things to the particle fixture: a small white ice.tga, so that the shards get a texture
// whose name can be checked, and the reset of the map flag that one of the tests sets.
class FrostGaleTest : public ParticleEffectTest {
protected:
    void SetUp() override {
        ParticleEffectTest::SetUp();
        WriteTexture("effect\\ice.tga", 4, 4, 0xFFFFFFFF);
    }
    void TearDown() override {
        // The game state is global and outlives the test. Left at 1, the flag would make the next
        // gust come up without shards.
        g_gameState.m_reducedEffectMap = 0;
        ParticleEffectTest::TearDown();
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

// The direction a shard flies in: 100 degrees about X, then the shard's own turn about Y. Row 2 of
// the matrix is where the local z axis ends up. It has length 1, so multiplying it by a distance
// gives the offset flown.
C3dVector Heading(float turnDegrees) {
    C3dMatrix d;
    d.MakeRotationX(100.0f / 180.0f * 3.14159265f);
    d.RotateY(turnDegrees / 180.0f * 3.14159265f);
    return C3dVector{d.m[2][0], d.m[2][1], d.m[2][2]};
}

TEST_F(FrostGaleTest, EachShardFliesOutForThreeTicksThenStands) {
    // Shard 0: bearing 90, distance 3 + 7, size 4.5, turn 0; shard 1: bearing 180, distance 3,
    // size 4.0, turn 90.
    ScriptRandom({90, 7, 50, 0, 180, 0, 0, 90});
    RunInGame([&](CGameMode& mode) {
        CFrostGaleEffect gust;
        EXPECT_EQ(gust.m_type, 89);
        LaunchDirect(gust, 0, 0, PlayerPos(mode), 89);
        ASSERT_EQ(gust.m_particles.size(), 2u);
        // A bearing of 90 at distance 10 puts shard 0 at x 10, and 180 at distance 3 puts shard 1
        // at z 3. The size draw counts in hundredths on top of 4.0, so 50 gives 4.5.
        struct Want {
            C3dVector start;
            float size;
            float turn;
        } const want[] = {{{10.0f, 20.0f, 0.0f}, 4.5f, 0.0f}, {{0.0f, 20.0f, 3.0f}, 4.0f, 90.0f}};
        for (int i = 0; i < 2; ++i) {
            const CParticle* p = gust.m_particles[static_cast<std::size_t>(i)];
            EXPECT_EQ(p->m_data[1], i);
            EXPECT_EQ(p->m_renderFlags, 1);
            EXPECT_EQ(p->m_alpha, 250);
            ASSERT_NE(p->m_texture, nullptr);
            EXPECT_STREQ(p->m_texture->GetName(), "effect\\ice.tga");
            // x and z come out of a sine and cosine and may miss by a rounding error, while the
            // height of 20 is compared exactly.
            EXPECT_NEAR(p->m_offset.x, want[i].start.x, 1e-4);
            EXPECT_EQ(p->m_offset.y, 20.0f);
            EXPECT_NEAR(p->m_offset.z, want[i].start.z, 1e-4);
            EXPECT_EQ(p->m_size, want[i].size);
        }
        // Offset after each tick: 1.5 along the heading for ages 0, 1, 2, then still.
        const int flown[] = {1, 2, 3, 3, 3, 3};
        for (const int steps : flown) {
            gust.Process();
            for (int i = 0; i < 2; ++i) {
                const CParticle* p = gust.m_particles[static_cast<std::size_t>(i)];
                const C3dVector h = Heading(want[i].turn);
                // 1.5 after the first tick, 3.0 after the second, 4.5 from the third on. The
                // repeated 3s in the table make sure the shard has stopped.
                const float d = 1.5f * static_cast<float>(steps);
                EXPECT_NEAR(p->m_offset.x, want[i].start.x + d * h.x, 1e-3) << i << " " << steps;
                EXPECT_NEAR(p->m_offset.y, want[i].start.y + d * h.y, 1e-3) << i << " " << steps;
                EXPECT_NEAR(p->m_offset.z, want[i].start.z + d * h.z, 1e-3) << i << " " << steps;
                // The size scales the quad's own plane and leaves the third axis at 1. Shard 1 has
                // a turn of 90 and still shows its full 4.0 here, so the turn steers the flight
                // and is not in the matrix.
                EXPECT_EQ(p->m_transform.m[0][0], want[i].size);
                EXPECT_EQ(p->m_transform.m[2][2], 1.0f);
                // Scaling after the placing would multiply the offset too: a height of 20 would
                // become 90 for shard 0.
                EXPECT_EQ(p->m_transform.m[3][1], p->m_offset.y) << "placed after the scale";
            }
        }
        g_renderer->ClearLists();
        gust.Render();
        EXPECT_EQ(Queued().size(), 2u);
        gust.ReleaseParticles();
    });
}

TEST_F(FrostGaleTest, WithReducedEffectsNothingIsMadeOrDrawnButTheGustFollowsItsOwner) {
    ScriptRandom({}); // any draw fails the test
    RunInGame([&](CGameMode& mode) {
        // Has to be set before the launch, because the gust looks at it in Init.
        g_gameState.m_reducedEffectMap = 1;
        const C3dVector at = PlayerPos(mode);
        AddActor(mode, kOwner, at.x + 1.0f, at.z);
        CFrostGaleEffect gust;
        LaunchDirect(gust, kOwner, 0, at, 89);
        EXPECT_TRUE(gust.m_particles.empty());
        g_gameState.m_reducedEffectMap = 0; // only the flag at Init counts
        const SDirectLife life = RunDirectLife(
            gust, kOwner, 500, {}, [](const CParticle&) { return true; },
            [&](int tick) {
                // Taking the owner away is what ends the gust. The tick count of 40 below shows
                // that it ends with the owner even though it has no shards.
                if (tick == 40) {
                    mode.GetWorld()->RemoveActor(kOwner);
                }
            });
        EXPECT_EQ(life.ticks, 40);
        EXPECT_EQ(life.drawnPrims, 0);
    });
}

TEST_F(FrostGaleTest, TheGustLastsWhileItsOwnerLives) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        AddActor(mode, kOwner, at.x + 1.0f, at.z);
        CFrostGaleEffect gust;
        LaunchDirect(gust, kOwner, 0, at, 89);
        ASSERT_EQ(gust.m_particles.size(), 2u);
        // A copy of the list, which keeps both pointers even if the gust empties its own.
        const std::vector<CParticle*> particles = gust.m_particles;
        const SDirectLife life = RunDirectLife(
            gust, kOwner, 500, particles, [](const CParticle&) { return true; },
            [&](int tick) {
                if (tick == 100) {
                    mode.GetWorld()->RemoveActor(kOwner);
                }
            });
        EXPECT_EQ(life.ticks, 100);
        // Two shards on each of 100 ticks, so both are drawn right up to the end.
        EXPECT_EQ(life.drawnPrims, 200);
    });
}

} // namespace
} // namespace fxtest
