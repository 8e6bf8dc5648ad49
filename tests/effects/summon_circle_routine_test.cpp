// The summon circle: one monster sprite a frame, placed by variant on the ground around
// the owner, each ending with the effect.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

const std::string kMonsterFolder = "\xB8\xF3\xBD\xBA\xC5\xCD\\"; // the monster sprite folder

class SummonCircleRoutineTest : public RoutineTest {
protected:
    // A sprite of 64 actions with one frame each, under every monster name the circle uses.
    void WriteMonsters() {
        CSprWriter spr;
        spr.AddPaletteImage(4, 4, std::vector<BYTE>(16, 1));
        CActWriterFile act;
        CActWriterMotion motion;
        CActClip clip;
        clip.spriteIndex = 0;
        motion.clips = {CActWriterClip{clip, 0, 0}};
        act.actions = std::vector<std::vector<CActWriterMotion>>(64, std::vector<CActWriterMotion>(1, motion));
        for (const char* name : {"geographer", "\xBF\xF6\xB1\xD7", "fiddler", "succubus", "mineral", "frostbeast",
                                 "icewolf", "doll_miya", "garden_keeper", "ifrit", "ginseng_bullet",
                                 "nepenthes2_bullet", "imp"}) {
            WriteSprite(kMonsterFolder + name, spr, act);
        }
    }
};

// Where sprite i stands relative to the owner: angle by sine for x and cosine for z.
void ExpectPlaced(const CEffectPrim& prim, const C3dVector& owner, int angle, float distance, const char* what) {
    EXPECT_NEAR(prim.m_pos.x - owner.x, SinDeg(angle) * distance, 1e-3f) << what;
    EXPECT_NEAR(prim.m_pos.z - owner.z, CosDeg(angle) * distance, 1e-3f) << what;
}

TEST_F(SummonCircleRoutineTest, VariantsSetTheirCountPatternAndSize) {
    WriteMonsters();
    struct Case {
        int id;
        int count;
        int angleStep;
        float distances[3];
        float sizes[3];
        int cycle;
        int shape;
    } cases[] = {
        {866, 10, 36, {40, 40, 40}, {0.6f, 0.6f, 0.6f}, 1, 2},
        {870, 10, 36, {40, 40, 40}, {1.0f, 1.0f, 1.0f}, 1, 4},
        {915, 20, 18, {12, 24, 0}, {0.85f, 0.95f, 0}, 2, 9},
        {922, 30, 12, {8, 15, 22}, {0.9f, 1.0f, 1.1f}, 3, 13},
        {927, 30, 12, {8, 14, 20}, {0.5f, 0.65f, 0.8f}, 3, 8},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 6.0f, 7.0f);
            DrawsAlways(2);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_duration = 200;
            for (int tick = 0; tick < c.count + 5; ++tick) {
                RunAt(*effect, tick);
            }
            const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
            ASSERT_EQ(static_cast<int>(prims.size()), c.count) << c.id;
            for (int f = 0; f < c.count; ++f) {
                const CEffectPrim& sprite = *prims[static_cast<std::size_t>(f)];
                const int i = c.cycle == 1 ? 0 : f % c.cycle;
                const std::string what = std::to_string(c.id) + " sprite " + std::to_string(f);
                EXPECT_EQ(sprite.m_primId, 153);
                ExpectPlaced(sprite, actor.m_pos, c.angleStep * f, c.distances[i], what.c_str());
                EXPECT_FLOAT_EQ(sprite.m_curSize, c.sizes[i]) << what;
                EXPECT_EQ(sprite.m_duration, 200 - f) << what << " ends with the effect";
                EXPECT_EQ(sprite.m_scratch[0].flags[0], c.shape) << what;
                EXPECT_FLOAT_EQ(sprite.m_alpha, 0.0f);
                EXPECT_NE(sprite.m_sprRes, nullptr) << what;
            }
        });
    }
}

// The first of the ring stands on the owner's +z side; the random spots draw angle then
// distance; the succubus draws its delay, then its action group, then the action.
TEST_F(SummonCircleRoutineTest, DrawsComeInTheVariantsOrder) {
    WriteMonsters();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 6.0f, 7.0f);
        CTesEffect* geographers = actor.LaunchEffect(853, 0, 0, 0, 0);
        ASSERT_NE(geographers, nullptr);
        ScriptRandom({90, 20, 1}); // angle, distance 5 + 20, layer 1's flag
        RunAt(*geographers, 0);
        EXPECT_EQ(RandomLeft(), 0u);
        const CEffectPrim& spot = *PrimsOf(*geographers).front();
        ExpectPlaced(spot, actor.m_pos, 90, 25.0f, "random spot");
        EXPECT_FLOAT_EQ(spot.m_curSize, 0.7f);
        EXPECT_EQ(spot.m_scratch[1].flags[1], 1);
        EXPECT_EQ(spot.m_frameDelay, 4);

        CTesEffect* succubi = actor.LaunchEffect(870, 0, 0, 0, 0); // variant 4
        ASSERT_NE(succubi, nullptr);
        ScriptRandom({2, 1, 1, 5}); // flag, delay 6 + 1, group 1 (48), action 48 + 5
        RunAt(*succubi, 0);
        EXPECT_EQ(RandomLeft(), 0u);
        const CEffectPrim& succubus = *PrimsOf(*succubi).front();
        EXPECT_EQ(succubus.m_frameDelay, 7);
        EXPECT_EQ(succubus.m_curAction, 53);
        ExpectPlaced(succubus, actor.m_pos, 0, 40.0f, "the ring starts on +z");
    });
}

TEST_F(SummonCircleRoutineTest, FireAndImpSizesDrawByParity) {
    WriteMonsters();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(929, 0, 0, 0, 0); // variant 15: imp
        ASSERT_NE(effect, nullptr);
        ScriptRandom({10, 0, 3, 4, 0, 3}); // size, flag, action, for frames 0 and 1
        RunAt(*effect, 0);
        RunAt(*effect, 1);
        EXPECT_EQ(RandomLeft(), 0u);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 2u);
        EXPECT_FLOAT_EQ(prims[0]->m_curSize, 2.0f) << "1.5 + 10 x 0.05";
        EXPECT_FLOAT_EQ(prims[1]->m_curSize, 2.2f) << "2.0 + 4 x 0.05";
        EXPECT_EQ(prims[0]->m_scratch[0].flags[2], 1);
        EXPECT_EQ(prims[0]->m_scratch[0].flags[0], 8);
    });
}

// Through the real frame: an effect shorter than its count launches one sprite a frame
// while it lasts, and a sprite off the ground grid stands at height 0.
TEST_F(SummonCircleRoutineTest, AShortEffectLaunchesOnlyWhileItLasts) {
    WriteMonsters();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 2.0f);
        AllowUnscriptedDraws();
        CTesEffect* effect = actor.LaunchEffect(866, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->SetDuration(4);
        int most = 0;
        for (int frame = 0; frame < 3; ++frame) {
            Frame(mode, 1);
            most = std::max(most, static_cast<int>(effect->m_primList.size()));
        }
        EXPECT_EQ(most, 3);
        EXPECT_EQ(effect->m_primList.back()->m_duration, 2) << "the sprite of frame 2 lives duration - 2";

        CGameActor& far = AddActor(mode, 6, 5000.0f, 5000.0f);
        CTesEffect* outside = far.LaunchEffect(866, 0, 0, 0, 0);
        ASSERT_NE(outside, nullptr);
        RunAt(*outside, 0);
        EXPECT_FLOAT_EQ(outside->m_primList.front()->m_pos.y, 0.0f);
    });
}

} // namespace
} // namespace fxtest
