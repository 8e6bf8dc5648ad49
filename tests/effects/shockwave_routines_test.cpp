// Shockwaves: balls of discs, four discs a primitive, launched on the first frames.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

using ShockwaveRoutineTest = RoutineTest;

// Joins the tilts of discs 0 to 3 with commas, so that the spread of a whole primitive compares as
// one string: 0, 30, 60 and 90 give "0,30,60,90".
std::string Tilts(const CEffectPrim& prim) {
    std::string out;
    for (int k = 0; k < 4; ++k) {
        out += (k == 0 ? "" : ",") + std::to_string(prim.m_scratch[k].tilt);
    }
    return out;
}

TEST_F(ShockwaveRoutineTest, EachRoutineLaunchesItsDiscsOnItsFirstFrames) {
    struct Case {
        int id;
        // Each entry reads tick:primitive, with x2 for two launches on the same tick. Ticks 3 and
        // 4 are run as well and must add nothing to the string.
        const char* launches; // ticks 0..4
        float radius;
        float maxHeight;
        int alpha;
        // Discs 30 degrees apart put the third primitive at disc 8, so it starts at 8 * 30 = 240.
        // Effect 900 spaces them by 45, and its second tick starts at 4 * 45 = 180.
        const char* lastTilts; // the last primitive's discs
    } cases[] = {
        {896, "0:163 1:163 2:163", 50.0f, 0.0f, 255, "240,270,300,330"},
        {897, "0:164 1:164 2:164", 100.0f, 15.0f, 255, "240,270,300,330"},
        {898, "0:165 1:165 2:165", 0.0f, 15.0f, 0, "240,270,300,330"},
        {895, "0:162 1:162 2:162", 100.0f, 0.0f, 255, "240,270,300,330"},
        {900, "0:166x2 1:166x2", 10.5f, 0.0f, 255, "180,225,270,315"},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            // Moves the effect away from the actor at x 2, so the 2 expected after the run can
            // only come from following the owner.
            effect->m_pos = {0.0f, 0.0f, 0.0f};
            EXPECT_EQ(Launches(*effect, 5), c.launches) << c.id;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 2.0f) << c.id << " follows its owner";
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_FALSE(prims.empty());
            const CEffectPrim& last = *prims.back();
            EXPECT_EQ(Tilts(last), c.lastTilts) << c.id;
            EXPECT_EQ(Tilts(*prims.front()), c.id == 900 ? "0,45,90,135" : "0,30,60,90") << c.id;
            EXPECT_EQ(last.m_renderFlag, 5);
            EXPECT_EQ(last.m_duration, effect->m_duration);
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& disc = last.m_scratch[k];
                EXPECT_EQ(disc.kind, 1) << c.id;
                EXPECT_FLOAT_EQ(disc.radius, c.radius) << c.id;
                EXPECT_FLOAT_EQ(disc.height, c.maxHeight) << c.id;
                EXPECT_EQ(disc.alpha, c.alpha) << c.id;
                EXPECT_EQ(disc.angle, 0) << c.id;
                EXPECT_FLOAT_EQ(disc.values[0], -5.0f) << c.id;
            }
        });
    }
}

TEST_F(ShockwaveRoutineTest, TheDoubleBallsTwoSizesScrollAtTheirOwnSteps) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(900, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // Only tick 0 is run, so one pair exists. Effect 900 launches another pair on tick 1,
        // which would break the count of 2.
        RunAt(*effect, 0);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 2u);
        struct Expect {
            float radius;
            int alpha;
            float step;
            float extra;
        } expected[] = {{6.0f, 205, 0.01f, 0.0f}, {10.5f, 255, 0.015f, 1.0f}};
        // The order matters: the smaller, fainter ball is launched first and the larger one
        // second. That is why the last primitive of 900 has radius 10.5 in the launch test.
        for (std::size_t i = 0; i < 2; ++i) {
            const PrimScratch& disc = prims[i]->m_scratch[2];
            EXPECT_FLOAT_EQ(disc.radius, expected[i].radius) << i;
            EXPECT_EQ(disc.alpha, expected[i].alpha) << i;
            EXPECT_FLOAT_EQ(disc.values[2], expected[i].step) << i;
            EXPECT_FLOAT_EQ(disc.values[3], expected[i].extra) << i;
            EXPECT_FLOAT_EQ(disc.values[9], 0.0f) << i;
        }
    });
}

// The growing ball starts unseen and the primitive brings it up: alpha by 2 a frame and
// its size wrapped to 15 below 0.
TEST_F(ShockwaveRoutineTest, TheGrowingBallStartsUnseenAndComesUp) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(898, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        Frame(mode, 1);
        std::vector<CEffectPrim*> prims = Prims(mode);
        // One frame gives one primitive, since this ball launches one a tick. Later frames add
        // more, so the disc is picked now.
        ASSERT_EQ(prims.size(), 1u);
        // A reference, not a copy: the checks after the loop read the same disc as the primitive
        // has stepped it since.
        const PrimScratch& disc = prims.front()->m_scratch[0];
        // Alpha starts at 0 and gains 2 a frame, so the bound holds whether or not the launch
        // frame has already stepped the disc.
        EXPECT_LE(disc.alpha, 2);
        for (int frame = 0; frame < 5; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_GT(disc.alpha, 2);
        EXPECT_GT(disc.radius, 0.0f);
        EXPECT_LE(disc.radius, 15.0f);
    });
}

} // namespace
} // namespace fxtest
