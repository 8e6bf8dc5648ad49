// The rising walls: the 3 x 3 grid of closed square walls, the first tick without
// height, the breathing height and the blue range, the fade from age 1881, a wall whose
// first edge the pool did not give, the start sound and the owner rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/rect_up_effect.h"
#include "effects/skill/effect_env.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The launches draw random numbers for each edge, so the tests script them first with ScriptEdges
// or a list of their own. They then step the walls either through the manager or by calling
// Process on the effect itself.
class RectUpTest : public ParticleEffectTest {
protected:
    // The height phase and blue draw of every edge, the same for all.
    void ScriptEdges(int phase, int blue) {
        std::vector<int> draws;
        // 45 pairs for 9 walls of 5 edges. Within a pair the phase comes before the blue, the
        // order in which the launch takes them; swapping the two would exchange the height phase
        // and the blue base.
        for (int i = 0; i < 45; ++i) {
            draws.push_back(phase);
            draws.push_back(blue);
        }
        ScriptRandom(draws);
    }
    CRectUpEffect* LaunchWalls(CGameMode& mode, int owner = 0) { return Launch<CRectUpEffect>(owner, 1088, At(mode)); }
    static C3dVector At(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

TEST_F(RectUpTest, NineWallsOfFiveEdgesStandFiveUnitsApartAndSoundOnTheirFirstTick) {
    std::vector<std::string> heard;
    // The sink writes into the local list by reference, so it is replaced with an empty one at the
    // end of the test, before the list goes out of scope.
    fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(wave); });
    RunInGame([&](CGameMode& mode) {
        ScriptEdges(10, 20);
        CRectUpEffect* walls = LaunchWalls(mode);
        ASSERT_NE(walls, nullptr);
        EXPECT_EQ(walls->m_fadeStartAge, 1880);
        ASSERT_EQ(walls->m_particles.size(), 45u);
        for (int i = 0; i < 45; ++i) {
            const CParticle* p = walls->m_particles[i];
            // Particles lie wall by wall, five edges each. Element 23 is wall 4, edge 3: the
            // centre wall, with offset 5 x 1 - 5 = 0 on both axes, and rotation 45 + 270 = 315.
            const int wall = i / 5;
            const int k = i % 5;
            EXPECT_EQ(p->m_offset.x, static_cast<float>(5 * (wall % 3) - 5)) << i;
            EXPECT_EQ(p->m_offset.z, static_cast<float>(5 * (wall / 3) - 5)) << i;
            EXPECT_EQ(p->m_data[2], k);
            // Edge 4 stands at 405 degrees, the same direction as edge 0 at 45, which closes the
            // square.
            EXPECT_EQ(p->m_rotation, static_cast<float>(45 + 90 * k));
            // 100 plus the scripted draw of 20.
            EXPECT_EQ(p->m_work[0].i, 120) << "blue base";
            EXPECT_EQ(p->m_work[2].i, 10) << "height phase";
            EXPECT_EQ(p->m_alpha, 120);
            ASSERT_NE(p->m_texture, nullptr);
            EXPECT_STREQ(p->m_texture->GetName(), "effect\\ring_yellow.tga");
        }
        // The launch itself is silent; the sound comes with the first ProcessEffects.
        EXPECT_TRUE(heard.empty());
        CEffectMgr::GetInstance()->ProcessEffects();
        EXPECT_EQ(heard, std::vector<std::string>{"effect\\EF_FireWall.wav"});
        // Each edge follows the effect position by its offset.
        const CParticle* corner = walls->m_particles[8 * 5];
        EXPECT_EQ(corner->m_pos.x, At(mode).x + 5.0f);
        EXPECT_EQ(corner->m_pos.z, At(mode).z + 5.0f);
    });
    fx::SetWaveSink({});
}

TEST_F(RectUpTest, TheFirstTickShowsNoHeightAndTheWallsRiseOverNinetyTicks) {
    RunInGame([&](CGameMode& mode) {
        // The phase moves one degree a tick and is moved before it is used: from 89 the first
        // tick, age 0, shows 90, and age 30 shows 120.
        ScriptEdges(89, 0);
        CRectUpEffect* walls = LaunchWalls(mode);
        ASSERT_NE(walls, nullptr);
        walls->Process();
        // Cleared so that the count below covers this Render alone.
        g_renderer->ClearLists();
        walls->Render();
        EXPECT_EQ(Queued().size(), 36u) << "four panels a wall; edge 0 is not drawn";
        for (const CParticle* p : walls->m_particles) {
            EXPECT_EQ(p->m_work[3].f, 0.0f);
            EXPECT_EQ(p->m_corners[1].y, 0.0f) << "top and bottom meet";
        }
        // At age 30 (height phase 120) the wall stands at sin 30 of its breathing height.
        for (int age = 1; age <= 30; ++age) {
            walls->Process();
        }
        // 16 x 0.5 x (0.35 x 0.866 + 0.65), about 7.62. The factor 0.5 is the rise, sin 30, and
        // the bracket is the breathing.
        EXPECT_NEAR(walls->m_particles[0]->m_work[3].f, 16.0 * 0.5 * (0.35 * std::sin(120 * 3.14159265 / 180) + 0.65),
                    1e-4);
        // From age 90 on the height breathes between 4.8 and 16.
        float low = 100.0f;
        float high = 0.0f;
        // Ages 90 to 449 cover a full turn of 360 phase degrees, so both extremes occur: 16 x
        // (0.65 - 0.35) = 4.8 and 16 x (0.65 + 0.35) = 16. The ages before 90 are run but not
        // measured, as the wall is still rising.
        for (int age = 31; age < 90 + 360; ++age) {
            walls->Process();
            if (age >= 90) {
                low = std::min(low, walls->m_particles[0]->m_work[3].f);
                high = std::max(high, walls->m_particles[0]->m_work[3].f);
            }
        }
        EXPECT_NEAR(low, 4.8f, 1e-4f);
        EXPECT_NEAR(high, 16.0f, 1e-4f);
    });
}

TEST_F(RectUpTest, TheBlueStaysWithinZeroTo249) {
    // The blue swings 100 to either side of its base of 100 plus the draw: base 100 gives 0 to
    // 200, base 149 gives 49 to 249. Neither end leaves the range of a colour byte.
    const struct {
        int draw;
        int low;
        int high;
    } cases[] = {{0, 0, 200}, {49, 49, 249}};
    RunInGame([&](CGameMode& mode) {
        for (const auto& c : cases) {
            ScriptEdges(0, c.draw);
            CRectUpEffect* walls = LaunchWalls(mode);
            ASSERT_NE(walls, nullptr);
            // Both start outside the range of a colour, so the first tick replaces them.
            int low = 1000;
            int high = -1000;
            for (int tick = 0; tick < 360; ++tick) {
                walls->Process();
                const CParticle* p = walls->m_particles[17];
                EXPECT_EQ(p->m_red, 255);
                EXPECT_EQ(p->m_green, 255);
                low = std::min<int>(low, p->m_blue);
                high = std::max<int>(high, p->m_blue);
            }
            EXPECT_EQ(low, c.low) << "blue base " << 100 + c.draw;
            EXPECT_EQ(high, c.high) << "blue base " << 100 + c.draw;
            // Stops this case's walls before the next case scripts its draws and launches again.
            CEffectMgr::GetInstance()->StopEffectObject(walls, true);
        }
    });
}

TEST_F(RectUpTest, FromAge1881ThePanelsFadeByTwoATickToNothing) {
    RunInGame([&](CGameMode& mode) {
        ScriptEdges(0, 0);
        CRectUpEffect* walls = LaunchWalls(mode);
        ASSERT_NE(walls, nullptr);
        const CParticle* p = walls->m_particles[0];
        // From age 1881 on, alpha is 120 - 2 x (age - 1880), held at 0: 116 at 1882, 0 at 1940,
        // and still 0 at 1960 instead of going negative.
        const struct {
            int lastAge;
            int alpha;
        } cases[] = {{1880, 120}, {1881, 118}, {1882, 116}, {1940, 0}, {1960, 0}};
        for (const auto& c : cases) {
            // A tick sets the alpha for the current age and then counts the age up. The loop
            // therefore runs until m_age is lastAge + 1, when the alpha seen is that of lastAge.
            while (p->m_age <= c.lastAge) {
                walls->Process();
            }
            EXPECT_EQ(p->m_alpha, c.alpha) << "age " << c.lastAge;
        }
        EXPECT_TRUE(walls->IsAlive()) << "faded walls without an owner stay";
    });
}

TEST_F(RectUpTest, AWallWithoutItsFirstEdgeJoinsThePreviousWallsLastEdge) {
    RunInGame([&](CGameMode& mode) {
        // Phases 7 degrees apart give neighbouring edges different heights, so a corner shows
        // which edge it was joined to.
        std::vector<int> draws;
        for (int i = 0; i < 45; ++i) {
            draws.push_back(i * 7); // every edge breathes differently
            draws.push_back(0);
        }
        ScriptRandom(draws);
        CRectUpEffect* walls = LaunchWalls(mode);
        ASSERT_NE(walls, nullptr);
        // As if the pool had given no particle for the first edge of wall 1.
        FreeParticle(walls->m_particles[5]);
        walls->m_particles.erase(walls->m_particles.begin() + 5);
        // The walls have no height on the first tick, so they are run for 40 to let the edges grow
        // apart.
        for (int tick = 0; tick < 40; ++tick) {
            walls->Process();
        }
        g_renderer->ClearLists();
        walls->Render();
        // Edge 0 only lends its points to edge 1 and draws no panel, so losing it does not change
        // the count.
        EXPECT_EQ(Queued().size(), 36u) << "wall 1 still draws its four panels";
        const CParticle* lastOfWall0 = walls->m_particles[4];
        const CParticle* firstOfWall1 = walls->m_particles[5];
        ASSERT_EQ(firstOfWall1->m_data[2], 1);
        // With equal heights the comparison below could not tell the two edges apart.
        ASSERT_NE(lastOfWall0->m_work[3].f, firstOfWall1->m_work[3].f);
        // Corners 0 and 2 take the top and bottom of the edge before, corners 1 and 3 those of the
        // edge itself. With no edge 0 to restart the chain, wall 1 is joined to the edge processed
        // last, in wall 0.
        EXPECT_EQ(firstOfWall1->m_corners[0].y, lastOfWall0->m_corners[1].y) << "the top of wall 0's last edge";
        EXPECT_EQ(firstOfWall1->m_corners[0].x, lastOfWall0->m_corners[1].x);
        EXPECT_EQ(firstOfWall1->m_corners[2].y, 0.0f);
        // A complete wall joins its own first edge.
        const CParticle* edge0 = walls->m_particles[9];
        const CParticle* edge1 = walls->m_particles[10];
        ASSERT_EQ(edge0->m_data[2], 0);
        // Up is negative y, so the top of an edge lies at minus its height.
        EXPECT_EQ(edge1->m_corners[0].y, -edge0->m_work[3].f);
        EXPECT_EQ(edge1->m_corners[1].y, -edge1->m_work[3].f);
    });
}

TEST_F(RectUpTest, TheWallsEndWithTheirOwner) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& owner = AddActor(mode, 500, At(mode).x + 1.0f, At(mode).z);
        ScriptEdges(0, 0);
        ASSERT_NE(LaunchWalls(mode, 500), nullptr);
        CEffectMgr& manager = *CEffectMgr::GetInstance();
        // A few ticks with the owner present show that the walls last, so their end below is down
        // to the owner.
        for (int tick = 0; tick < 3; ++tick) {
            manager.ProcessEffects();
        }
        EXPECT_NE(manager.FindEffect(500, 1088), nullptr);
        // The actor stays in the world, but no longer answers to id 500, which is enough to end
        // the walls on the next tick.
        owner.m_id = 0;
        manager.ProcessEffects();
        EXPECT_EQ(manager.FindEffect(500, 1088), nullptr);
    });
}

} // namespace
} // namespace fxtest
