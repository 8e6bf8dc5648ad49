// Meteors and showers (object counts, start ages, spread and the quake on landing) and
// the falling petals (their fall, fade and lifetime).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/player.h"
#include "effects/particle_effect_fixture.h"
#include "effects/particles/meteor_effect.h"
#include "effects/particles/scatter_effect.h"
#include "effects/particles/sprite_particle.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// "이팩트\" in the client's code page.
const std::string kDir = "\xC0\xCC\xC6\xD1\xC6\xAE\\";

// Shared by the meteor and petal tests, which script the random numbers so that every start
// position and speed can be predicted.
class MeteorAndPetals : public ParticleEffectTest {
protected:
    static C3dVector PlayerPos(CGameMode& mode) { return mode.GetWorld()->player->m_pos; }
};

// Follows each shower from its launch to its last landing. Params 0 and -1 both give two objects
// on a square of side 5, while 3 gives ten objects on one of side 25.
TEST_F(MeteorAndPetals, AShowerReleasesItsObjectsInTurnAndShakesTheViewAsEachLands) {
    const struct {
        int param;
        std::vector<int> ages;
        int side;
    } cases[] = {
        {0, {0, -52}, 5},
        {-1, {0, -52}, 5},
        {3, {0, -10, -20, -30, -40, -50, -60, -70, -80, -90}, 25},
    };
    WriteSpriteFiles(kDir + "su_carrotstorm\\su_carrotstorm.spr", 3);
    // The quake option is global state, so it is saved here and put back after the last case.
    const auto quake = g_gameState.m_optQuake;
    g_gameState.m_optQuake = 1;
    for (const auto& c : cases) {
        RunInGame([&](CGameMode& mode) {
            // Each object draws x then z: the first the square's near corner, the others its far one.
            std::vector<int> draws;
            for (std::size_t i = 0; i < c.ages.size(); ++i) {
                draws.push_back(i == 0 ? 0 : c.side - 1);
                draws.push_back(i == 0 ? 0 : c.side - 1);
            }
            // Has to come before the launch, since the objects draw their places while they are
            // being created.
            ScriptRandom(draws);
            const C3dVector at = PlayerPos(mode);
            auto* shower = Launch<CMeteorEffect>(0, 1099, at, 0, c.param);
            ASSERT_NE(shower, nullptr);
            ASSERT_EQ(shower->m_drops.size(), c.ages.size()) << c.param;
            for (std::size_t i = 0; i < c.ages.size(); ++i) {
                const CSpriteParticle* drop = shower->m_drops[i];
                // A negative age holds an object back: one that starts at -52 begins its fall 52
                // ticks after the first.
                EXPECT_EQ(drop->m_age, c.ages[i]) << c.param << " object " << i;
                // The halving is in whole numbers, so side 5 spans -2 to 2 and side 25 spans -12
                // to 12.
                const float corner = static_cast<float>(i == 0 ? -(c.side / 2) : c.side - 1 - c.side / 2);
                EXPECT_EQ(drop->m_spriteVec[0], corner);
                EXPECT_EQ(drop->m_spriteVec[2], corner);
                EXPECT_EQ(drop->m_alpha, 100);
                EXPECT_EQ(drop->m_endMode, CSpriteParticle::END_ONCE);
                EXPECT_NE(drop->m_spr, nullptr);
            }
            CView& view = *mode.GetView();
            std::vector<int> shakes;
            for (int tick = 0; tick < 200; ++tick) {
                // Cleared before each update so that every landing shows as a new shake, even
                // while an earlier one would still be going on.
                view.isShaking = 0;
                // Taken before the update, so that a shake is noted under the frame number the
                // update began with.
                const int frame = shower->m_frame;
                shower->Update(0);
                if (view.isShaking != 0) {
                    shakes.push_back(frame);
                }
            }
            std::vector<int> expected;
            // An object lands when its age reaches 48. Ages 0 and -52 give frames 48 and 100, and
            // the ten objects give 48, 58 and so on up to 138, well within the 200 ticks run.
            // Comparing whole lists also rules out extra shakes.
            for (const int age : c.ages) {
                expected.push_back(48 - age);
            }
            EXPECT_EQ(shakes, expected) << c.param;
        });
    }
    g_gameState.m_optQuake = quake;
}

TEST_F(MeteorAndPetals, AMeteorIsOneObjectAtThePointWithItsTypesAlpha) {
    WriteSpriteFiles(kDir + "su_cn_meteor\\su_cn_meteor.spr", 3);
    const struct {
        int type;
        int alpha;
    } cases[] = {{1106, 100}, {1112, 255}};
    RunInGame([&](CGameMode& mode) {
        for (const auto& c : cases) {
            auto* meteor = Launch<CMeteorEffect>(0, c.type, PlayerPos(mode));
            ASSERT_NE(meteor, nullptr);
            ASSERT_EQ(meteor->m_drops.size(), 1u);
            EXPECT_EQ(meteor->m_drops[0]->m_alpha, c.alpha) << c.type;
            EXPECT_EQ(meteor->m_drops[0]->m_age, 0);
            EXPECT_NE(meteor->m_drops[0]->m_spr, nullptr);
            EXPECT_EQ(meteor->m_impactFrame, 48);
            EXPECT_TRUE(meteor->IsAlive());
            // Ends the object by hand instead of playing its animation, to show that the meteor
            // lives just as long as its only object.
            meteor->m_drops[0]->m_life = -1.0f;
            EXPECT_FALSE(meteor->IsAlive()) << "its object played through";
        }
    });
}

TEST_F(MeteorAndPetals, PetalsFallFadeAfter84TicksAndTheEffectRunsTo300) {
    WriteSpriteFiles(kDir + "sakura01.spr", 3);
    RunInGame([&](CGameMode& mode) {
        std::vector<int> draws;
        for (int i = 0; i < CScatterEffect::kPetalCount; ++i) {
            // Each petal takes four random numbers. All petals get the same four, so the last one
            // can stand for the others and also shows that the draws stayed in step.
            draws.insert(draws.end(), {5, 2, 7, 90});
        }
        ScriptRandom(draws);
        auto* petals = Launch<CScatterEffect>(0, 1002, PlayerPos(mode));
        ASSERT_NE(petals, nullptr);
        ASSERT_EQ(petals->m_petals.size(), 50u);
        const CSpriteParticle* petal = petals->m_petals[49];
        EXPECT_EQ(petal->m_data[2], 49);
        EXPECT_FLOAT_EQ(petal->m_size, 27.0f / 70.0f);
        EXPECT_FLOAT_EQ(petal->m_speed, 0.6f);
        EXPECT_EQ(petal->m_rotation, 7.0f);
        EXPECT_EQ(petal->m_alpha, 250);
        EXPECT_EQ(petal->m_destBlend, 6);
        EXPECT_NE(petal->m_spr, nullptr);
        petals->Update(0);
        EXPECT_NEAR(petal->m_transform.m[3][0], 0.0f, 1e-5f);
        // One tick moves the petal by its speed from a start of -40, to -39.4. y grows as the
        // petal falls.
        EXPECT_FLOAT_EQ(petal->m_transform.m[3][1], 0.6f - 40.0f);
        EXPECT_FLOAT_EQ(petal->m_transform.m[3][2], 0.2f);
        // Starts at 1 because the update above has already used one tick.
        int visibleTicks = 1;
        while (petal->m_alpha > 0) {
            petals->Update(0);
            ++visibleTicks;
        }
        EXPECT_EQ(visibleTicks, 84);
        // The count goes on from the fade: the effect stays alive for another 216 ticks with its
        // petals invisible, until tick 300.
        int ticks = visibleTicks;
        while (petals->IsAlive()) {
            petals->Update(0);
            ++ticks;
        }
        EXPECT_EQ(ticks, 300);
    });
}

TEST_F(MeteorAndPetals, AnotherTypeHoldsFiftyBarePetalsForTheDefaultLifetime) {
    RunInGame([&](CGameMode&) {
        // Set up through Init alone, without a launch. A type other than 1002 still gets its 50
        // petals, but they carry no sprite or action, and the duration stays at 60.
        CScatterEffect petals;
        petals.m_type = 1003;
        petals.Init();
        ASSERT_EQ(petals.m_petals.size(), 50u);
        EXPECT_EQ(petals.m_petals[0]->m_spr, nullptr);
        EXPECT_EQ(petals.m_petals[0]->m_act, nullptr);
        EXPECT_EQ(petals.m_duration, 60);
        // The petals are released by hand because this effect is a local object; the list must be
        // empty afterwards.
        petals.ReleaseParticles();
        EXPECT_TRUE(petals.m_petals.empty());
    });
}

} // namespace
} // namespace fxtest
