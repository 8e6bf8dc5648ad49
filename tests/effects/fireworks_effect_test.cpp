// The fireworks display, constructed directly (no effect type creates it).
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "actors/player.h"
#include "direct_effect_runner.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/heal_effect.h"
#include "effects/particles/pok_juk_effect.h"
#include "graphics/3d_device.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Drives one firework effect straight from the stack, so type registration plays no part in
// launching it. The first three tests script the draws that shape rocket 0, then call its step or
// draw method by hand and compare positions, alpha and blink state with worked values. The last
// test lets the runner do the stepping and drawing for 2400 ticks and checks the pool counts.
// Per-rocket state lives in arrays indexed by slot, parallel to the particle list. Where a test
// steps the effect itself, it must also advance the age and call ReleaseParticles before the
// effect leaves scope.
class FireworksTest : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

// The first rocket's draws: start delay 10, spin 45, size 50, elevation 30, direction 0,
// colour 3, blink delay 2 (40 ticks); the rest count up from 0.
const std::vector<int> kFirstRocket = {10, 45, 50, 30, 0, 3, 2};

TEST_F(FireworksTest, InitGives640WaitingRocketsInRandOrder) {
    ScriptRandom(kFirstRocket);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CPokJukEffect fireworks;
        EXPECT_EQ(fireworks.m_type, 297);
        EXPECT_FALSE(CEffectMgr::GetInstance()->IsRegisteredType(297)) << "no type creates it";
        LaunchDirect(fireworks, 0, 0, PlayerPos(mode), 297);
        ASSERT_EQ(fireworks.m_rockets.size(), 640u);
        const CParticle* p = fireworks.m_rockets[0];
        // A negative age is the wait before lift-off. The scripted start delay of 10 ends up as
        // -310, so this rocket needs over 300 ticks before it moves.
        EXPECT_EQ(p->m_age, -310);
        EXPECT_EQ(p->m_rotation, 45.0f);
        EXPECT_NEAR(p->m_size, 0.6f, 1e-6);
        EXPECT_EQ(p->m_alpha, 0);
        EXPECT_EQ(p->m_red, 255);
        EXPECT_EQ(p->m_green, 255);
        EXPECT_EQ(p->m_blue, 90);
        EXPECT_EQ(fireworks.m_blinkDelay[0], 40);
        // The far trail points begin in the rocket's own column too, so the tail does not stretch
        // in from the origin on the first ticks.
        EXPECT_EQ(fireworks.m_trail[0][3].x, -15.0f);
        const CParticle* last = fireworks.m_rockets[639];
        EXPECT_EQ(CPokJukEffect::Slot(last), 639);
        fireworks.ReleaseParticles();
    });
}

TEST_F(FireworksTest, ARocketRises155TicksThenBurstsFadesBlinksAndRestarts) {
    ScriptRandom(kFirstRocket);
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CPokJukEffect fireworks;
        LaunchDirect(fireworks, 0, 0, PlayerPos(mode), 297);
        CParticle* p = fireworks.m_rockets[0];
        // Skips the wait. StepRocket reads the age but does not advance it, which is why the loop
        // increments it after each step.
        p->m_age = 1;
        for (int age = 1; age <= 155; ++age) {
            fireworks.StepRocket(p);
            ++p->m_age;
        }
        EXPECT_NEAR(fireworks.m_trail[0][0].y, -0.25f * 155, 1e-3) << "rising: y grows downward";
        EXPECT_EQ(fireworks.m_trail[0][0].x, -15.0f);
        EXPECT_EQ(fireworks.m_phase[0], CPokJukEffect::kBurst);
        EXPECT_EQ(p->m_alpha, 250);
        // The last shift falls on age 153, the last multiple of three up to 155. It copies the
        // head before that tick's rise, when only 152 rises of 0.25 had been made, so the point
        // stands at -38.
        EXPECT_EQ(fireworks.m_trail[0][1].y, -0.25f * 152) << "the trail shifts every third tick, before the rise";
        const float x = fireworks.m_trail[0][0].x;
        const float y = fireworks.m_trail[0][0].y;
        fireworks.StepRocket(p); // age 156: elevation 30, direction 0, size 0.6
        ++p->m_age;
        // The size doubles as the speed. Direction 0 puts the horizontal part wholly into x, cos
        // 30 x 0.6 = 0.52, while y gains 0.3 plus a constant fall of 0.02. The step uses the size
        // from before the 0.98 shrink.
        EXPECT_NEAR(fireworks.m_trail[0][0].x - x, std::cos(30 * 3.14159265 / 180) * 0.6, 1e-4);
        EXPECT_NEAR(fireworks.m_trail[0][0].y - y, 0.5 * 0.6 + 0.02, 1e-4);
        EXPECT_NEAR(p->m_size, 0.6f * 0.98f, 1e-6);
        EXPECT_GE(p->m_alpha, 248);
        EXPECT_LE(p->m_alpha, 249);
        // Blink window of delay 40: ages 200..220.
        const struct {
            int age;
            int blink;
        } kBlinks[] = {{195, 0}, {215, 1}, {216, 0}, {217, 2}, {219, 1}, {235, 0}};
        // Blinking depends on the age alone, so ages can be jumped to directly. 195 and 235 lie
        // outside the window and must stay at 0.
        for (const auto& c : kBlinks) {
            p->m_age = c.age;
            fireworks.StepRocket(p);
            EXPECT_EQ(fireworks.m_blink[0], c.blink) << "age " << c.age;
        }
        // A restart goes to age 0 and the launch point, without repeating the negative wait.
        p->m_age = 2001;
        fireworks.StepRocket(p);
        EXPECT_EQ(p->m_age, 0);
        EXPECT_EQ(fireworks.m_phase[0], CPokJukEffect::kRising);
        EXPECT_EQ(fireworks.m_trail[0][0].x, -15.0f);
        EXPECT_EQ(fireworks.m_trail[0][0].y, 0.0f);
        fireworks.ReleaseParticles();
    });
}

TEST_F(FireworksTest, ABurstRocketDrawsTwoCameraFacingSquaresAtHalfAlphaAlongItsTrail) {
    ScriptRandom(kFirstRocket);
    AllowUnscriptedDraws();
    RunInGame(
        [&](CGameMode& mode) {
            CPokJukEffect fireworks;
            LaunchDirect(fireworks, 0, 0, PlayerPos(mode), 297);
            CParticle* p = fireworks.m_rockets[0];
            p->m_alpha = 200;
            // Moves the second square's centre away from the head, so the corner checks below can
            // tell the two apart.
            fireworks.m_trail[0][1] = C3dVector{1.0f, -3.0f, 2.0f};
            // A blinking rocket swaps its texture and halves both squares: 200 and 100 become 100
            // and 50.
            const struct {
                int blink;
                const char* texture;
                unsigned alpha0;
                unsigned alpha1;
            } kCases[] = {{0, "effect\\pok1.tga", 200, 100}, {1, "effect\\pok3.tga", 100, 50},
                          {2, "effect\\pok2.tga", 100, 50}};
            for (const auto& c : kCases) {
                fireworks.m_blink[0] = c.blink;
                g_renderer->ClearLists();
                fireworks.DrawRocket(p);
                const std::vector<CRenderPrim*> drawn = Queued();
                ASSERT_EQ(drawn.size(), 2u);
                EXPECT_NE(drawn[0], drawn[1]) << "each square keeps its own record";
                EXPECT_EQ(drawn[0]->vertices[0].diffuse >> 24, c.alpha0);
                EXPECT_EQ(drawn[1]->vertices[0].diffuse >> 24, c.alpha1);
                ASSERT_NE(p->m_texture, nullptr);
                EXPECT_STREQ(p->m_texture->GetName(), c.texture);
                EXPECT_EQ(p->m_alpha, 200) << "restored after the draw";
                EXPECT_EQ(p->m_srcBlend, 5);
                EXPECT_EQ(p->m_destBlend, 2);
            }
            // The last square drawn: trail point 1, half-diagonal 1.5, turned as the heal
            // sparkles are.
            C3dVector points[4];
            for (int k = 0; k < 4; ++k) {
                const double a = (45 + 90 * k) * 3.14159265 / 180;
                points[k] = C3dVector{static_cast<float>(std::cos(a) * 1.5), 0.0f,
                                      static_cast<float>(std::sin(a) * 1.5)};
            }
            CHealEffect::FaceCamera(points);
            // Maps each stored corner to its point on the circle: corner 0 is point 3 at 315
            // degrees, corner 1 is point 0 at 45 degrees.
            const int kCornerPoint[4] = {3, 0, 2, 1};
            for (int c = 0; c < 4; ++c) {
                const CScreenVertex& v = p->m_corners[c];
                // The distance from the centre holds for any camera turn. The two checks after it
                // pin the turn itself.
                EXPECT_NEAR(std::hypot(v.x - 1.0f, v.y + 3.0f, v.z - 2.0f), 1.5f, 1e-4);
                EXPECT_NEAR(v.x, 1.0f + points[kCornerPoint[c]].x, 1e-3);
                EXPECT_NEAR(v.y, -3.0f + points[kCornerPoint[c]].y, 1e-3);
            }
            fireworks.ReleaseParticles();
        },
        30.0f, 40.0f);
}

TEST_F(FireworksTest, TheDisplayRunsPastARestartHeadless) {
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CEffectMemoryMgr* pools = CEffectMemoryMgr::GetInstance();
        CPokJukEffect fireworks;
        LaunchDirect(fireworks, 0, 0, PlayerPos(mode), 297);
        const std::vector<CParticle*> rockets = fireworks.m_rockets;
        // Taken after the launch, when the particles are already out of the pool, so the end of
        // the run must raise it by 1280.
        const std::size_t freeBefore = pools->GetPools()[PARTICLE_QUAD]->GetFreeCount();
        int bad = 0;
        int restarted = 0;
        int drawnFrames = 0;
        const int ticks = RunDirect(fireworks, 0, 2400, [&](int tick) {
            drawnFrames += Queued().empty() ? 0 : 1;
            for (const CParticle* p : rockets) {
                const int s = CPokJukEffect::Slot(p);
                const C3dVector& at = fireworks.m_trail[s][0];
                bool ok = std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z);
                ok = ok && p->m_alpha >= 0 && p->m_alpha <= 255;
                bad += ok ? 0 : 1;
                // The tick limit leaves out the first lift-off, which also passes age 1. A rocket
                // starting at -310 restarts after about 2311 ticks, inside the 2400 run.
                restarted += (tick > 2000 && p->m_age == 1) ? 1 : 0;
            }
            g_renderer->ClearLists();
        });
        EXPECT_EQ(ticks, 2400) << "without an owner id it goes on";
        EXPECT_EQ(bad, 0);
        EXPECT_GT(restarted, 0);
        EXPECT_GT(drawnFrames, 250) << "from the first bursts on";
        EXPECT_EQ(pools->GetPools()[PARTICLE_QUAD]->GetFreeCount(), freeBefore + 2u * 640u)
            << "rockets and trail helpers";
        EXPECT_EQ(pools->GetRefusedFrees(), 0);
    });
}

} // namespace
} // namespace fxtest
