// The sprite-animation effects: the spears' flight, fade and end, the wild spirit, the
// facings of the circling fish and spirit orbs, and the rooting's place and sound.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/sprite_anim_effects.h"
#include "effects/particles/sprite_particle.h"
#include "effects/skill/effect_env.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Launches effects into a running game mode at the player's position, steps them by hand with
// Update or Process, and reads the age, place, speed and alpha of their particles directly. Where
// a target matters, AddActor puts an actor under a known id before Launch names that id as its
// fourth argument. The checks sit in the lambda given to RunInGame, so the mode and its world
// exist while the effect runs. A smaller y is higher up, which decides the sign of the expected
// offsets.
class SpriteAnimEffects : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

// The 28 ticks are the last spear's wait of 12 plus a flight of 16.
TEST_F(SpriteAnimEffects, SpearsLeaveFourTicksApartFadeToZeroAndEndAfter28Ticks) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        CGameActor& target = AddActor(mode, 61, at.x + 32.0f, at.z);
        auto* spears = Launch<CThornSpearEffect>(0, 1100, at, 61);
        ASSERT_NE(spears, nullptr);
        ASSERT_EQ(spears->m_particles.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            // A negative age is a wait: the spears begin at 0, -4, -8 and -12.
            EXPECT_EQ(spears->m_particles[i]->m_age, -4 * i);
            // The frame delay carries the spear's speed in units per tick here, 32 / 16 = 2.
            EXPECT_EQ(spears->m_particles[i]->m_frameDelay, 2.0f) << "32 units in 16 ticks";
        }
        (void)target;
        std::vector<int> lastDrawnTicks;
        int ticks = 0;
        // The cap of 100 turns an effect that never ends into a wrong tick count instead of a
        // hang.
        while (spears->IsAlive() && ticks < 100) {
            spears->Update(0);
            ++ticks;
            const CSpriteParticle* last = spears->m_particles[3];
            if (last->m_age > 0 && last->m_age < spears->m_duration) {
                lastDrawnTicks.push_back(ticks);
            }
            for (const CSpriteParticle* spear : spears->m_particles) {
                EXPECT_GE(spear->m_alpha, 0) << "tick " << ticks;
            }
        }
        EXPECT_EQ(ticks, 28);
        ASSERT_FALSE(lastDrawnTicks.empty());
        // Starting from -12, the last spear reaches age 1 on tick 13 and age 15 on tick 27; tick
        // 28 brings it to 16, its full duration.
        EXPECT_EQ(lastDrawnTicks.front(), 13);
        EXPECT_EQ(lastDrawnTicks.back(), 27);
        EXPECT_EQ(spears->m_particles[3]->m_alpha, 0) << "the fade stops at zero";
    });
}

// The speed comes from the horizontal distance, 32 / 16 = 2, but is applied along the slanted line
// of sqrt(32 * 32 + 24 * 24) = 40. In 16 ticks a spear therefore covers 25.6 of the 32 units.
TEST_F(SpriteAnimEffects, ASpearStopsShortOfATargetAtAnotherHeight) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        CGameActor& target = AddActor(mode, 62, at.x + 32.0f, at.z);
        target.m_pos.y = at.y - 24.0f;
        auto* spears = Launch<CThornSpearEffect>(0, 1100, at, 62);
        ASSERT_NE(spears, nullptr);
        const CSpriteParticle* first = spears->m_particles[0];
        for (int tick = 0; tick < 16; ++tick) {
            spears->Update(0);
        }
        // 32 of the 40 units are horizontal: 1.6 a tick instead of 2.
        EXPECT_NEAR(first->m_spriteVec[0], 25.6f, 1e-3f);
        EXPECT_NEAR(first->m_pos.x, at.x + 25.6f, 1e-3f);
        // The spear does not climb to the target 24 units up; its height is still the launch
        // point's, less 10.
        EXPECT_FLOAT_EQ(first->m_pos.y, at.y - 10.0f);
    });
}

TEST_F(SpriteAnimEffects, WithoutATargetTheyHeadForTheOriginAndOnTheirOwnPlaceTheyStay) {
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        auto* spirit = Launch<CWildSpiritEffect>(0, 1128, at);
        ASSERT_NE(spirit, nullptr);
        ASSERT_NE(spirit->m_particle, nullptr);
        EXPECT_EQ(spirit->m_particle->m_age, 0);
        spirit->Update(0);
        const float horizontal = std::sqrt(at.x * at.x + at.z * at.z);
        const float full = std::sqrt(horizontal * horizontal + at.y * at.y);
        // The expected step is the direction to the zero vector, -at / full, times the horizontal
        // distance spread over 16 ticks.
        const float speed = horizontal / 16.0f;
        EXPECT_NEAR(spirit->m_particle->m_spriteVec[0], -at.x / full * speed, 1e-3f);
        EXPECT_NEAR(spirit->m_particle->m_spriteVec[2], -at.z / full * speed, 1e-3f);

        // The height has to match too, because the case needs a full distance of exactly zero,
        // where normalising the direction would divide zero by zero.
        AddActor(mode, 63, at.x, at.z).m_pos.y = at.y;
        auto* inPlace = Launch<CThornSpearEffect>(0, 1100, at, 63);
        ASSERT_NE(inPlace, nullptr);
        // Twenty ticks take even the last spear from age -12 to 8, so all four have had time to
        // move.
        for (int tick = 0; tick < 20; ++tick) {
            inPlace->Update(0);
        }
        for (const CSpriteParticle* spear : inPlace->m_particles) {
            EXPECT_EQ(spear->m_spriteVec[0], 0.0f);
            EXPECT_EQ(spear->m_spriteVec[2], 0.0f);
            EXPECT_TRUE(std::isfinite(spear->m_pos.x) && std::isfinite(spear->m_pos.z));
        }
        // The spirit was already updated once above, so the fifteenth pass makes the sixteenth
        // update, the one that ends it.
        for (int tick = 1; tick < 16; ++tick) {
            EXPECT_TRUE(spirit->IsAlive());
            spirit->Update(0);
        }
        EXPECT_FALSE(spirit->IsAlive()) << "16 ticks";
    });
}

TEST_F(SpriteAnimEffects, CirclingSpritesTakeTheirFacingFromTheCamera) {
    const struct {
        float longitude;
        int orbMotion;
        int fishMotion;
    } cases[] = {{0.0f, 10, 5}, {90.0f, 6, 2}};
    for (const auto& c : cases) {
        // The camera's longitude is an argument of the whole game run, so each case needs a run of
        // its own.
        RunInGame(
            [&](CGameMode& mode) {
                const C3dVector at = PlayerPos(mode);
                auto* orbs = Launch<CSpiritOrbEffect>(0, 1096, at);
                auto* fish = Launch<CFishFeastEffect>(0, 1097, at);
                ASSERT_NE(orbs, nullptr);
                ASSERT_NE(fish, nullptr);
                ASSERT_EQ(orbs->m_particles.size(), 3u);
                orbs->Process();
                fish->Process();
                const CSpriteParticle* orb = orbs->m_particles[0];
                EXPECT_EQ(orb->m_motion, c.orbMotion) << c.longitude;
                // One tick gives an angle of 0.02 and a bobbing phase of 0.05 radians: about 0.12
                // units along x and 5.85 up.
                EXPECT_NEAR(orb->m_pos.x, at.x + std::sin(0.02f) * 6.0f, 1e-4f);
                EXPECT_NEAR(orb->m_pos.y, at.y + std::sin(0.05f) * 3.0f - 6.0f, 1e-4f);
                EXPECT_EQ(orb->m_size, 0.3f);
                EXPECT_EQ(orb->m_alpha, 200);
                EXPECT_EQ(orbs->m_particles[1]->m_data[2], 1);
                EXPECT_EQ(fish->m_particles[0]->m_motion, c.fishMotion) << c.longitude;
                EXPECT_EQ(fish->m_particles[0]->m_data[2], 1);
                EXPECT_EQ(fish->m_duration, 9999);
            },
            c.longitude);
    }
}

TEST_F(SpriteAnimEffects, TheRootingSitsBelowItsOwnerAndSoundsOnItsFirstTick) {
    std::vector<std::string> heard;
    fx::SetWaveSink([&](const char* wave, float, float, float) { heard.emplace_back(wave); });
    RunInGame([&](CGameMode& mode) {
        const C3dVector at = PlayerPos(mode);
        auto* root = Launch<CRootBindEffect>(0, 1110, at);
        ASSERT_NE(root, nullptr);
        root->Update(0);
        // Comparing the whole list also fails on an extra sound.
        EXPECT_EQ(heard, std::vector<std::string>{"effect\\su_rootbind.wav"});
        ASSERT_EQ(root->m_particles.size(), 1u);
        EXPECT_FLOAT_EQ(root->m_particles[0]->m_pos.y, at.y + 3.0f);
        EXPECT_EQ(root->m_particles[0]->m_frameDelay, 8.0f);
    });
    // The sink refers to the local list, so it must be removed before the test returns. A failed
    // ASSERT above leaves only the lambda, so this line is still reached.
    fx::SetWaveSink({});
}

} // namespace
} // namespace fxtest
