// Orbs, coins and souls circling their owner: their angles, the counts that rebuild
// them, the bob, the coin's facing picture and the soul tiers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/game_actor.h"
#include "actors/game_object.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/energy_orb_effect.h"
#include "effects/particles/luck_coin_effect.h"
#include "effects/particles/soul_collect_effect.h"
#include "effects/particles/sun_stance_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Launches orbiting particle effects in a running game, gives them a count or a type, and checks
// the quads they build and where a tick or two of Process puts them. Building comes first and
// takes its input beforehand: orb draws are scripted before SetOrbCount, and a coin or soul count
// is stored before Init is called again. Most effects here have no owner and are launched at the
// player's position; two tests reach the energy orbs through an actor's status or level effect
// instead. Energy orbs and souls use two quads apiece, so quad k belongs to item k / 2.
constexpr float kPiValue = 3.141592f;

class OrbitEffects : public ParticleEffectTest {
protected:
    // Bob angle and bob step draws for `orbs` orbs.
    void ScriptOrbs(int orbs, int bob = 10, int step = 1) {
        // Two draws per orb, not per quad: both layers of an orb share its bob. The order has to
        // be bob angle first, then step.
        std::vector<int> draws;
        for (int i = 0; i < orbs; ++i) {
            draws.push_back(bob);
            draws.push_back(step);
        }
        ScriptRandom(draws);
    }
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

// Length of the first three numbers of a matrix row. A rotation leaves it unchanged, so it gives
// the scale of a quad however the quad is turned.
float RowLength(const C3dMatrix& m, int row) {
    return std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] + m.m[row][2] * m.m[row][2]);
}

TEST_F(OrbitEffects, OrbsSitAtWholeDegreeSharesOfTheCircle) {
    const struct {
        int count;
        std::vector<float> angles;
    } cases[] = {{3, {0, 120, 240}}, {7, {0, 51, 102, 153, 204, 255, 306}}};
    RunInGame([&](CGameMode& mode) {
        for (const auto& c : cases) {
            auto* orbs = Launch<CEnergyOrbEffect>(0, 735, PlayerPos(mode));
            ASSERT_NE(orbs, nullptr);
            EXPECT_TRUE(orbs->m_particles.empty()) << "no orbs before the count";
            EXPECT_TRUE(orbs->IsAlive()) << "without an owner it lives on";
            // The draws must be ready first, because SetOrbCount builds the orbs at once.
            ScriptOrbs(c.count);
            orbs->SetOrbCount(c.count);
            ASSERT_EQ(orbs->m_particles.size(), 2 * c.angles.size());
            for (std::size_t k = 0; k < orbs->m_particles.size(); ++k) {
                const CParticle* quad = orbs->m_particles[k];
                EXPECT_EQ(quad->m_rotation, c.angles[k / 2]) << c.count << " orbs, quad " << k;
                EXPECT_EQ(quad->m_data[2], static_cast<int>(k % 2)) << "layer";
                EXPECT_EQ(quad->m_data[3], static_cast<int>(k / 2)) << "orb";
                EXPECT_EQ(quad->m_size, 2.3f);
                // Quads begin invisible and fade in as Process runs.
                EXPECT_EQ(quad->m_alpha, 0);
                EXPECT_EQ(quad->m_destBlend, k % 2 == 0 ? 6 : 2) << "the base layer blends normally";
            }
        }
    });
}

TEST_F(OrbitEffects, AChangedCountReplacesTheOrbsAndTheSameCountKeepsThem) {
    RunInGame([&](CGameMode& mode) {
        auto* orbs = Launch<CEnergyOrbEffect>(0, 737, PlayerPos(mode));
        ASSERT_NE(orbs, nullptr);
        ScriptOrbs(7);
        orbs->SetOrbCount(7);
        // A copy of the pointers. Comparing it after the second call shows that the very same
        // quads are still in place, not equal ones built anew.
        const std::vector<CParticle*> seven = orbs->m_particles;
        orbs->SetOrbCount(7);
        EXPECT_EQ(orbs->m_particles, seven) << "the same count draws nothing and builds nothing";

        // Read before the change, so the check below covers the whole exchange: 14 quads go back
        // to the pool and 10 are taken, leaving 4 more free.
        const std::size_t freeBefore = CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_QUAD]->GetFreeCount();
        ScriptOrbs(5);
        orbs->SetOrbCount(5);
        ASSERT_EQ(orbs->m_particles.size(), 10u) << "five orbs, not five beside seven";
        EXPECT_EQ(CEffectMemoryMgr::GetInstance()->GetPools()[PARTICLE_QUAD]->GetFreeCount(), freeBefore + 14 - 10);
        // Quad 8 is the base layer of the fifth orb, and 4 x 72 = 288.
        EXPECT_EQ(orbs->m_particles[8]->m_rotation, 288.0f);
    });
}

TEST_F(OrbitEffects, TheCountCapBuildsNoMoreThanTheBound) {
    // The capped number of orbs decides how many draws are made, so the test lets them run
    // unscripted instead of listing them.
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        auto* orbs = Launch<CEnergyOrbEffect>(0, 736, PlayerPos(mode));
        ASSERT_NE(orbs, nullptr);
        orbs->SetOrbCount(1000000);
        EXPECT_EQ(orbs->m_orbCount, CEnergyOrbEffect::kMaxOrbCount);
        EXPECT_EQ(orbs->m_particles.size(), 2u * CEnergyOrbEffect::kMaxOrbCount);
    });
}

TEST_F(OrbitEffects, ABobStepOfZeroKeepsOneHeightAndOneSize) {
    const struct {
        int stepDraw;
        bool steady;
    } cases[] = {{0, true}, {3, true}, {2, false}};
    RunInGame([&](CGameMode& mode) {
        for (const auto& c : cases) {
            auto* orbs = Launch<CEnergyOrbEffect>(0, 228, PlayerPos(mode));
            ASSERT_NE(orbs, nullptr);
            ScriptOrbs(1, 30, c.stepDraw);
            orbs->SetOrbCount(1);
            ASSERT_EQ(orbs->m_particles.size(), 2u);
            // Quad 1 is the upper layer, in yellow; quad 0 beneath it is blue.
            CParticle* top = orbs->m_particles[1];
            EXPECT_EQ(top->m_red, 255);
            EXPECT_EQ(top->m_green, 255);
            EXPECT_EQ(top->m_blue, 0);
            EXPECT_EQ(orbs->m_particles[0]->m_blue, 255);
            EXPECT_EQ(orbs->m_particles[0]->m_red, 0);
            orbs->Process();
            // Height and size are stored after the first tick, since the transform is written by
            // Process. Exact comparison with the second tick is fine: with a step of zero the same
            // inputs give the same result.
            const float height = top->m_transform.m[3][1];
            const float size = RowLength(top->m_transform, 0);
            orbs->Process();
            EXPECT_EQ(top->m_transform.m[3][1] == height && RowLength(top->m_transform, 0) == size, c.steady)
                << "step draw " << c.stepDraw;
            EXPECT_EQ(top->m_alpha, 2) << "fades in one step a tick";
            // Two ticks have passed by now, so the alpha is 2 and the turn is 2 x 0.75 = 1.5.
            EXPECT_FLOAT_EQ(top->m_rotation, 1.5f) << "0.75 degrees a tick";
        }
    });
}

TEST_F(OrbitEffects, TheOwnersStatusStartsTenFogOrbs) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        CGameActor& actor = AddActor(mode, 77, at.x + 1.0f, at.z);
        // The orbs are not launched here: the status message to the actor is what makes effect
        // 1005 appear under its id 77.
        actor.SendMsg(nullptr, AM_STATE_CHANGE, 659, 1, 0, 0);
        // The cast gives null for a missing effect and also for one of another class, so the check
        // below covers both.
        auto* orbs = dynamic_cast<CEnergyOrbEffect*>(CEffectMgr::GetInstance()->FindEffect(77, 1005));
        ASSERT_NE(orbs, nullptr);
        EXPECT_EQ(orbs->m_orbCount, 10);
        ASSERT_EQ(orbs->m_particles.size(), 20u);
        EXPECT_EQ(orbs->m_particles[0]->m_size, 6.0f);
        EXPECT_EQ(orbs->m_particles[0]->m_speed, 0.05f);
        EXPECT_EQ(orbs->m_particles[0]->m_rotation, 0.0f);
        // Quad 2 is the base of the second orb, 360 / 10 = 36 degrees on.
        EXPECT_EQ(orbs->m_particles[2]->m_rotation, 36.0f);
    });
}

TEST_F(OrbitEffects, TheLevelEffectGivesItsValueAsTheOrbCount) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        CGameActor& actor = AddActor(mode, 78, at.x + 1.0f, at.z);
        // The second argument, 4, becomes the orb count, which makes 8 quads.
        actor.SetLevelEffect(3, 4);
        auto* orbs = dynamic_cast<CEnergyOrbEffect*>(CEffectMgr::GetInstance()->FindEffect(78, 735));
        ASSERT_NE(orbs, nullptr);
        EXPECT_EQ(orbs->m_orbCount, 4);
        EXPECT_EQ(orbs->m_particles.size(), 8u);
        EXPECT_FALSE(actor.HasEffect(735)) << "no skill effect beside it";
    });
}

TEST_F(OrbitEffects, CoinsUpToFiveThenOneLightPerFurtherCoin) {
    const struct {
        int count;
        std::size_t coins;
        std::size_t lights;
    } cases[] = {{0, 0, 0}, {3, 3, 0}, {5, 5, 0}, {8, 5, 3}};
    RunInGame([&](CGameMode& mode) {
        for (const auto& c : cases) {
            auto* coins = Launch<CLuckCoinEffect>(0, 1135, PlayerPos(mode));
            ASSERT_NE(coins, nullptr);
            EXPECT_TRUE(coins->m_coins.empty()) << "the launch's Init has no count yet";
            // The count is a plain member, so it takes effect only when Init runs again. Init is
            // called twice to show that it clears what it built before.
            coins->m_coinCount = c.count;
            coins->Init();
            coins->Init();
            ASSERT_EQ(coins->m_coins.size(), c.coins) << c.count << ": a second Init rebuilds, it does not add";
            ASSERT_EQ(coins->m_lights.size(), c.lights) << c.count;
            // Whole-degree spacing, 120 for three coins and 72 for five. The test for zero coins
            // avoids dividing by zero.
            const int step = c.coins > 0 ? 360 / static_cast<int>(c.coins) : 0;
            for (std::size_t i = 0; i < c.coins; ++i) {
                // The 10 is taken off after the change to radians. The second of three coins
                // starts at 2.094 - 10 = -7.906.
                EXPECT_FLOAT_EQ(coins->m_coins[i]->m_work[3].f,
                                static_cast<float>(static_cast<int>(i) * step) / 180.0f * kPiValue - 10.0f);
            }
            for (std::size_t j = 0; j < c.lights; ++j) {
                const CParticle* light = coins->m_lights[j];
                // Lights stand at 72-degree steps from the same start, so with eight coins the
                // three lights share the angles of the first three coins.
                EXPECT_FLOAT_EQ(light->m_work[3].f, static_cast<float>(72 * j) / 180.0f * kPiValue - 10.0f);
                EXPECT_EQ(light->m_size, 1.5f);
                EXPECT_EQ(light->m_alpha, 70);
                EXPECT_EQ(light->m_transform.m[0][0], 1.5f);
            }
        }
    });
}

TEST_F(OrbitEffects, TheFirstCoinShowsItsFifthPictureAfterOneTickAtLongitudeZero) {
    // The five pictures must exist on disk before the game runs, or the coin would have no texture
    // to name.
    for (int frame = 1; frame <= 5; ++frame) {
        WriteTexture("effect\\rl_luck_coin_b\\rcoin" + std::to_string(frame) + ".bmp", 4, 4, 0xFF808080);
    }
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        auto* coins = Launch<CLuckCoinEffect>(0, 1135, at);
        ASSERT_NE(coins, nullptr);
        coins->m_coinCount = 1;
        coins->Init();
        ASSERT_EQ(coins->m_coins.size(), 1u);
        coins->Process();
        const CParticle* coin = coins->m_coins[0];
        ASSERT_NE(coin->m_texture, nullptr);
        EXPECT_STREQ(coin->m_texture->GetName(), "effect\\rl_luck_coin_b\\rcoin5.bmp");
        // Starting angle plus one tick's step of 0.015 radians. At -9.985 the coin lies about 3.7
        // along x and -5.9 along z from the centre, and y puts it 10 up.
        const float angle = -10.0f + 0.015f;
        EXPECT_NEAR(coin->m_pos.x, at.x + std::sin(angle) * 7.0f, 1e-4f);
        EXPECT_NEAR(coin->m_pos.y, at.y - 10.0f, 1e-4f);
        EXPECT_NEAR(coin->m_pos.z, at.z + std::cos(angle) * 7.0f, 1e-4f);
        EXPECT_EQ(coin->m_age, 1);
    });
}

TEST_F(OrbitEffects, SevenSoulsShowTheFiveNewestInTheirTiers) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        auto* souls = Launch<CSoulCollectEffect>(0, 1225, at, 0, 7);
        ASSERT_NE(souls, nullptr);
        ASSERT_EQ(souls->m_souls.size(), 14u);
        souls->Process();
        const struct {
            int pair;
            int alpha;
            float size;
            int red;
            int green;
        } rows[] = {{0, 0, 1.0f, 255, 255}, {1, 0, 1.0f, 255, 255}, {2, 2, 2.0f, 0, 255},
                    {4, 2, 2.0f, 0, 255},   {5, 2, 3.5f, 0, 255},   {6, 2, 3.5f, 0, 255}};
        for (const auto& row : rows) {
            const CParticle* orb = souls->m_souls[2 * row.pair];
            const CParticle* core = souls->m_souls[2 * row.pair + 1];
            EXPECT_EQ(orb->m_alpha, row.alpha) << row.pair;
            EXPECT_EQ(orb->m_size, row.size) << row.pair;
            EXPECT_EQ(orb->m_red, row.red) << row.pair;
            EXPECT_EQ(orb->m_green, row.green) << row.pair;
            if (row.alpha > 0) {
                EXPECT_EQ(core->m_size, row.size * 0.5f) << row.pair;
                EXPECT_EQ(core->m_red, 255);
                EXPECT_EQ(core->m_blue, 255);
                // Five places 72 degrees apart, reused in turn. Pairs 5 and 6 take the places of
                // the hidden 0 and 1, while pair 2 stays at 144 degrees.
                const float slot = DegreesToRadians(static_cast<float>(72 * (row.pair % 5)));
                EXPECT_NEAR(orb->m_pos.x, at.x + std::sin(slot) * 10.0f, 1e-4f) << row.pair;
                EXPECT_NEAR(orb->m_pos.z, at.z + std::cos(slot) * 10.0f, 1e-4f) << row.pair;
            }
        }
        // Had the ring turned first, the places checked above would already be off by this half
        // step.
        EXPECT_EQ(souls->m_info18, 0.5f) << "the ring turns after the souls are placed";
    });
}

TEST_F(OrbitEffects, PastTheLastTierTheCoreShrinksEveryTick) {
    RunInGame([&](CGameMode& mode) {
        auto* souls = Launch<CSoulCollectEffect>(0, 1225, PlayerPos(mode), 0, 21);
        ASSERT_NE(souls, nullptr);
        ASSERT_EQ(souls->m_souls.size(), 42u);
        // Pair 20, the first one past tier 3. Pair 19, at quads 38 and 39, is the last of tier 3
        // and serves for comparison.
        const CParticle* orb = souls->m_souls[40];
        const CParticle* core = souls->m_souls[41];
        souls->Process();
        souls->Process();
        EXPECT_EQ(orb->m_size, 1.0f) << "tier 4 sets no size";
        EXPECT_EQ(orb->m_green, 255);
        // With no tier size to reset it, the core keeps halving: 1, then 0.5 after one tick and
        // 0.25 after two.
        EXPECT_EQ(core->m_size, 0.25f);
        EXPECT_EQ(souls->m_souls[38]->m_size, 5.5f) << "tier 3";
        EXPECT_EQ(souls->m_souls[38]->m_red, 255);
        EXPECT_EQ(souls->m_souls[38]->m_green, 0);
    });
}

TEST_F(OrbitEffects, ALowerSoulCountFreesTheNewestPairsAndTheCountIsCapped) {
    RunInGame([&](CGameMode& mode) {
        auto* souls = Launch<CSoulCollectEffect>(0, 1225, PlayerPos(mode), 0, 7);
        ASSERT_NE(souls, nullptr);
        const std::vector<CParticle*> seven = souls->m_souls;
        // m_param holds the wanted count and Init brings the list to it, removing pairs from the
        // end or adding new ones.
        souls->m_param = 4;
        souls->Init();
        ASSERT_EQ(souls->m_souls.size(), 8u);
        // Compares the eight remaining pointers with the first eight of the old list, so both the
        // quads and their order must be kept.
        EXPECT_TRUE(std::equal(souls->m_souls.begin(), souls->m_souls.end(), seven.begin())) << "the oldest stay";
        souls->m_param = -1;
        souls->Init();
        EXPECT_EQ(souls->m_souls.size(), 8u) << "a negative count changes nothing";
        souls->m_param = CSoulCollectEffect::kMaxSoulCount + 50;
        souls->Init();
        EXPECT_EQ(souls->m_souls.size(), 2u * CSoulCollectEffect::kMaxSoulCount);
    });
}

TEST_F(OrbitEffects, StanceOrbsShowTheirTypesPicturesAThirdOfATurnApart) {
    const char* const names[] = {"effect\\sun_stance\\sun_stance.tga", "effect\\sun_stance\\lunar_stance.tga",
                                 "effect\\sun_stance\\star_stance.tga"};
    const struct {
        int type;
        int pictures[3];
    } cases[] = {{1215, {1, 1, 1}}, {1217, {0, 1, 2}}};
    for (const char* name : names) {
        WriteTexture(name, 4, 4, 0xFFFFFFFF);
    }
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        for (const auto& c : cases) {
            auto* stance = Launch<CSunStanceEffect>(0, c.type, at);
            ASSERT_NE(stance, nullptr);
            ASSERT_EQ(stance->m_orbs.size(), 3u);
            stance->Process();
            for (int i = 0; i < 3; ++i) {
                const CParticle* orb = stance->m_orbs[i];
                ASSERT_NE(orb->m_texture, nullptr);
                EXPECT_STREQ(orb->m_texture->GetName(), names[c.pictures[i]]) << c.type << " orb " << i;
                // 2.0943947 is 120 degrees in radians, and 0.02 is the turn made by the single
                // Process call. The orbs circle at a distance of 8.
                const float angle = static_cast<float>(i) * 2.0943947f + 0.02f;
                EXPECT_NEAR(orb->m_pos.x, at.x + std::sin(angle) * 8.0f, 1e-4f);
                EXPECT_NEAR(orb->m_pos.z, at.z + std::cos(angle) * 8.0f, 1e-4f);
                EXPECT_EQ(orb->m_transform.m[0][0], 3.0f);
                EXPECT_EQ(orb->m_age, 0) << "the stance orbs do not age";
            }
        }
    });
}

} // namespace
} // namespace fxtest
