// The streak routines: their launches and sounds per id, the order and use of their
// random draws, the heading towards the target (180 for a target on the effect), and
// streaks that wait longer than their effect lives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Goes through the same manager as the effects, so comparing with a primitive's texture is a
// comparison of pointers.
CTexture* Tex(const char* name) { return g_TexMgr.GetTexture(name, 0); }

TEST_F(RoutineTest, EachStreakIdLaunchesOnItsFirstFramesWithItsSounds) {
    const struct {
        int id;
        const char* launches;
        const char* sounds;
    } rows[] = {
        {388, "0:69 1:69 2:69 3:69", "30:effect\\\xBB\xFE\xC7\xC1\xBD\xB4\xC6\xC3.wav"}, // "effect\샤프슈팅.wav"
        {393, "0:69 1:69 2:69 3:69 4:69 5:69 6:69 7:69 8:69",
         "30:effect\\\xBE\xD6\xB7\xCE\xBF\xEC \xB9\xDF\xC4\xAD.wav"}, // "effect\애로우 발칸.wav"
        {329, "0:69 1:69", "10:effect\\EF_hit2.wav 20:effect\\EF_hit4.wav 30:effect\\EF_hit2.wav"},
        {892, "0:69 1:69", "10:effect\\EF_hit2.wav 20:effect\\EF_hit4.wav"},
        {1030, "0:69 1:69", "10:effect\\EF_hit2.wav 20:effect\\EF_hit4.wav"},
    };
    // One fixed value for all random draws keeps the launches and sounds the same on each run.
    DrawsAlways(4);
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& row : rows) {
            CTesEffect* effect = actor.LaunchEffect(row.id, 20.0f, 0.0f, 10.0f, 0.0f);
            ASSERT_NE(effect, nullptr) << row.id;
            // Throws away the sounds recorded so far, so the list read after the 40 frames belongs
            // to this row alone.
            TakeSounds();
            EXPECT_EQ(Launches(*effect, 40), row.launches) << row.id;
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id;
        }
    });
}

// One streak kind as the routine table gives it, the draws in their order.
struct StreakRow {
    const char* name;
    void (CTesEffect::*routine)();
    const char* texture;
    int delayBase;    // frame = delayBase - draw
    float jitterStep; // start = pos + draw x step + jitterBase
    float jitterBase;
    // When false the routine takes no draw for the set-back, so the script must be one value
    // shorter per streak. The same goes for the thickness flag below.
    bool drawsSetBack;
    float setBackStep; // or the fixed set-back
    bool drawsThickness;
    float thickness; // fixed, or the base with 0.008 per draw
    float spreadStep;
    float spreadBase;
    float lengthStep;
    float lengthBase;
    // Adds the ground distance to the target to the streak's length.
    bool reachesTarget;
    float mode;
};

// The first two dust rows differ only in their mode. The long one uses a fixed set-back of 100 in
// place of a draw, and the volley is the only row that draws its thickness.
const StreakRow kRows[] = {
    {"shot", &CTesEffect::EffectShotStreaks, "effect\\alpha_center.tga", -45, 0.08f, -4.0f, true, 0.15f, false, 0.05f,
     0.04f, 8.0f, 0.6f, 0.0f, true, 2.0f},
    {"volley", &CTesEffect::EffectVolleyStreaks, "effect\\alpha_center.tga", -30, 0.08f, -4.0f, true, 0.15f, true,
     0.02f, 0.06f, 4.0f, 0.3f, 0.0f, true, 3.0f},
    {"dust", &CTesEffect::EffectDustStreaks, "effect\\cloud11.tga", 0, 0.06f, -3.0f, true, 0.15f, false, 0.25f, 0.04f,
     8.0f, 0.2f, 20.0f, false, 0.0f},
    {"dust short", &CTesEffect::EffectDustStreaksShort, "effect\\cloud11.tga", 0, 0.06f, -3.0f, true, 0.15f, false,
     0.25f, 0.04f, 8.0f, 0.2f, 20.0f, false, 4.0f},
    {"dust long", &CTesEffect::EffectDustStreaksLong, "effect\\cloud11.tga", 0, 0.3f, -15.0f, false, 100.0f, false,
     0.25f, 0.04f, 8.0f, 0.5f, 100.0f, false, 5.0f},
};

TEST_F(RoutineTest, TheStreaksDrawTheirValuesInTheTablesOrderAndHeadForTheTarget) {
    // Targets from the owner at (3, -2, 4): their heading and ground distance.
    const struct {
        C3dVector target;
        int heading;
        float distance;
    } targets[] = {
        {{53.0f, 0.0f, 4.0f}, 0, 50.0f},
        {{3.0f, 0.0f, -16.0f}, 270, 20.0f},
        {{3.0f, 9.0f, 4.0f}, 180, 0.0f}, // on the effect: the zero vector's 180
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        actor.m_pos.y = -2.0f;
        for (const StreakRow& row : kRows) {
            for (const auto& t : targets) {
                // The launch only supplies an effect at the actor's position. The routine is
                // called directly before any frame runs, so the primitive list holds just what
                // that call made.
                CTesEffect* effect = actor.LaunchEffect(388, 0.0f, 0.0f, 0.0f, 0.0f);
                effect->m_targetPos = t.target;
                std::vector<int> draws;
                for (int k = 0; k < 4; ++k) {
                    // delay, start x, start z, set-back, thickness, spread, length
                    draws.insert(draws.end(), {10 + k, 20 + k, 30 + k});
                    if (row.drawsSetBack) {
                        draws.push_back(40 + k);
                    }
                    if (row.drawsThickness) {
                        draws.push_back(5 + k);
                    }
                    draws.insert(draws.end(), {60 + k, 70 + k});
                }
                ScriptRandom(draws);
                (effect->*row.routine)();
                const std::string what = std::string(row.name) + " heading " + std::to_string(t.heading);
                // Reading on with a wrong number of draws would make all later checks misleading,
                // so the test stops here.
                ASSERT_EQ(RandomLeft(), 0u) << what;
                ASSERT_EQ(effect->m_primList.size(), 1u) << what;
                const CEffectPrim& p = *effect->m_primList.front();
                EXPECT_EQ(p.m_primId, 69);
                EXPECT_EQ(p.m_renderFlag, 5);
                EXPECT_EQ(p.m_duration, effect->m_duration);
                EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
                EXPECT_EQ(p.m_texList[0], Tex(row.texture)) << what;
                EXPECT_FLOAT_EQ(p.m_offset.x, t.target.x) << what;
                EXPECT_FLOAT_EQ(p.m_offset.z, t.target.z) << what;
                for (int k = 0; k < 4; ++k) {
                    const PrimScratch& s = p.m_scratch[k];
                    const std::string streak = what + " streak " + std::to_string(k);
                    EXPECT_EQ(s.kind, 1) << streak;
                    // The tick starts below zero and the streak waits until it has counted up: for
                    // the shot row, -45 - 10 = -55 for streak 0.
                    EXPECT_EQ(s.tick, row.delayBase - (10 + k)) << streak;
                    EXPECT_EQ(s.angle, t.heading) << streak;
                    EXPECT_EQ(s.alpha, 0) << streak;
                    const float back = row.drawsSetBack ? (40 + k) * row.setBackStep : row.setBackStep;
                    EXPECT_NEAR(s.values[1], back, 1e-4) << streak;
                    // The set-back is taken off along the heading, so the streak starts behind the
                    // owner as seen from the target. Shot row, streak 0, heading 0: the set-back
                    // is 40 x 0.15 = 6 and x = 3 + 1.6 - 4 - 6 = -5.4.
                    const float x = 3.0f + (20 + k) * row.jitterStep + row.jitterBase - CosDeg(t.heading) * back;
                    const float z = 4.0f + (30 + k) * row.jitterStep + row.jitterBase - SinDeg(t.heading) * back;
                    EXPECT_NEAR(s.points[0].x, x, 1e-3) << streak;
                    EXPECT_NEAR(s.points[0].z, z, 1e-3) << streak;
                    EXPECT_FLOAT_EQ(s.points[0].y, -2.0f) << streak;
                    // Both ends start at the same ground point, so the streak has no extent until
                    // it begins to move.
                    EXPECT_FLOAT_EQ(s.points[1].x, s.points[0].x) << streak;
                    EXPECT_FLOAT_EQ(s.points[1].z, s.points[0].z) << streak;
                    const float thickness = row.drawsThickness ? row.thickness + 0.008f * (5 + k) : row.thickness;
                    EXPECT_NEAR(s.height, thickness, 1e-5) << streak;
                    EXPECT_NEAR(s.values[0], row.spreadBase + row.spreadStep * (60 + k), 1e-4) << streak;
                    const float reach = row.reachesTarget ? t.distance : 0.0f;
                    // Shot row, streak 0, target 50 away: 0 + 0.6 x 70 + 50 = 92. The dust rows
                    // leave the distance out.
                    EXPECT_NEAR(s.radius, row.lengthBase + row.lengthStep * (70 + k) + reach, 1e-3) << streak;
                    EXPECT_FLOAT_EQ(s.values[4], row.mode) << streak;
                }
            }
        }
    });
}

// Triangles the streak primitives queued in the last frame.
int StreakTriangles(const std::string& trace) {
    int count = 0;
    // The space after 69 keeps longer ids that begin with 69 from matching. Searching on from one
    // past the last hit makes the loop move forward.
    for (std::size_t at = trace.find("prim 69 "); at != std::string::npos; at = trace.find("prim 69 ", at + 1)) {
        ++count;
    }
    return count;
}

TEST_F(RoutineTest, AVolleyStreakWaitingLongerThanItsEffectNeverShows) {
    const struct {
        int delayDraw; // rand() % 110: the streak waits 30 + the draw frames
        // Against a life of 100 frames, draw 109 waits 139 and never shows, draw 50 waits 80 and
        // still does, and draw 0 waits 30.
        bool shows;
    } cases[] = {{109, false}, {0, true}, {50, true}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            DrawsAlways(c.delayDraw);
            CTesEffect* effect = actor.LaunchEffect(393, 40.0f, 0.0f, 0.0f, 0.0f);
            ASSERT_NE(effect, nullptr);
            // Shortened before the first frame, because the streak primitives take over the
            // effect's duration when they are made.
            effect->m_duration = 100;
            int drawn = 0;
            // Runs ten frames past the effect's duration, so the count of leftover primitives
            // below is taken after the effect should be gone.
            for (int frame = 0; frame < 110; ++frame) {
                Frame(mode, 1);
                drawn += StreakTriangles(Trace(mode));
            }
            EXPECT_EQ(drawn > 0, c.shows) << c.delayDraw << ": " << drawn;
            int left = 0;
            for (const CEffectPrim* p : Prims(mode)) {
                left += p->m_primId == 69 ? 1 : 0;
            }
            EXPECT_EQ(left, 0) << c.delayDraw << ": the streaks end with their effect";
        }
    });
}

} // namespace
} // namespace fxtest
