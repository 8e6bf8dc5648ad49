// The thrown shield, axe and ivy and the boomerang trail: the flight each throw works out,
// the throws that are not launched, and the entries that call the routines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/prim_setup.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "support/map_generator.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Steps the effect routines that throw something and reads back what they wrote into a new
// primitive: layer 0 of m_scratch holds the flight of the picture, layers 1 to 3 its copies. Four
// tests launch an effect on an actor, set m_targetPos and call Launches, which reports
// frame:primitive pairs, while TakeSounds reports frame:wave. The target has to be set before the
// stepping, because the flight is worked out on frame 0. The other two tests run the game's frames
// on a map and call the routines with no world at all.
constexpr float kX = 3.0f;
constexpr float kY = -2.0f;
constexpr float kZ = 4.0f;
constexpr const char* kBoomerangWave = "effect\\cru_shield boomerang.wav";
constexpr const char* kIvyWave = "effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav"; // "effect\mon_탄지신통.wav"
constexpr const char* kShield = "effect\\shield_boomerang.bmp";
constexpr const char* kAxe =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB9\xE8\xC6\xB2\xBE\xD7\xBD\xBA.bmp";

// AddActor sets only x and z, so the height is added here. A height other than 0 makes a start
// that ignores the owner's y show up: the picture must start at -2 - 8 = -10.
CGameActor& Raised(CGameActor& actor) {
    actor.m_pos.y = kY;
    return actor;
}

// Compares bytes, without tolerance and with 0 and -0 as different, so the goal must be an exact
// copy of the target and not a recomputed value.
bool SameBits(const C3dVector& a, const C3dVector& b) { return std::memcmp(&a, &b, sizeof(C3dVector)) == 0; }

// The copies behind the picture: on, transparent.
void ExpectCopies(const CEffectPrim& p, const std::string& what) {
    for (int k = 1; k < 4; ++k) {
        EXPECT_EQ(p.m_scratch[k].kind, 1) << what;
        EXPECT_EQ(p.m_scratch[k].alpha, 0) << what;
    }
}

TEST_F(RoutineTest, AThrowFliesItsGroundLengthAndClimbsToTheTargetsHeight) {
    // The length is taken on the ground, from x and z: 18 and 24 give 30. The climb is the height
    // difference per step, height / length * 2 at speed 2: 15 / 30 * 2 = 1, -10 / 40 * 2 = -0.5,
    // and 1 / 0.5 * 2 = 4 for the very short throw.
    const struct {
        int id;
        const char* texture;
        C3dVector target; // from the owner
        float length;
        float climb;
    } cases[] = {
        {249, kShield, {18.0f, 15.0f, 24.0f}, 30.0f, 1.0f}, // 30 units away, 15 lower
        {494, "effect\\\xC5\xE4\xB8\xB6.bmp", {-30.0f, 0.0f, 0.0f}, 30.0f, 0.0f},
        {774, kAxe, {0.0f, -10.0f, 40.0f}, 40.0f, -0.5f},
        {249, kShield, {0.0f, 1.0f, -0.5f}, 0.5f, 4.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_targetPos = C3dVector{kX + c.target.x, kY + c.target.y, kZ + c.target.z};
            // Discards whatever was heard up to now, so that the check after the stepping sees
            // just this throw's sounds.
            TakeSounds();
            EXPECT_EQ(Launches(*effect, 4), "0:42") << c.id;
            EXPECT_EQ(TakeSounds(), std::string("0:") + kBoomerangWave) << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            // Launches steps the effect but not the new primitive, so these are the values of the
            // set-up: tick is still 0 and points[0] is still the start of the flight.
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, 499);
            EXPECT_EQ(p.GetTexSlot(0), fx::Texture(c.texture));
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            // Here m_offset holds the goal in world coordinates; the place of the picture itself
            // is in points[0].
            EXPECT_TRUE(SameBits(p.m_offset, effect->m_targetPos)) << "the goal is the target";
            EXPECT_EQ(layer.kind, 1);
            EXPECT_EQ(layer.tick, 0);
            EXPECT_FLOAT_EQ(layer.height, c.length) << c.id;
            EXPECT_FLOAT_EQ(layer.values[2], c.climb) << c.id;
            EXPECT_FLOAT_EQ(layer.values[1], 2.0f);
            EXPECT_FLOAT_EQ(layer.radius, 7.0f);
            EXPECT_EQ(layer.alpha, 255);
            EXPECT_FLOAT_EQ(layer.points[0].x, kX);
            EXPECT_FLOAT_EQ(layer.points[0].y, kY - 8.0f);
            EXPECT_FLOAT_EQ(layer.points[0].z, kZ);
            EXPECT_EQ(layer.angle, 0);
            EXPECT_EQ(layer.arc, 0);
            for (int f = 0; f < 3; ++f) {
                EXPECT_EQ(layer.flags[f], 0);
            }
            ExpectCopies(p, std::to_string(c.id));
        }
    });
}

TEST_F(RoutineTest, TheIvyWaitsFifteenFramesAndGrowsWithTheLevel) {
    // The radius is 2 + 0.4 * level: level 0 gives 2, level 5 gives 4 and level 50 gives 22, so no
    // cap applies up to there. The two ids share the flight but differ in primitive and sound, 412
    // being silent.
    const struct {
        int id;
        int level;
        int primId;
        const char* sounds;
        float radius;
    } cases[] = {
        {412, 5, 97, "", 4.0f},
        {412, 0, 97, "", 2.0f},
        {265, 5, 42, "0:effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav", 4.0f},
        {265, 50, 42, "0:effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav", 22.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            // The level has to arrive before Launches runs, since the radius is fixed when the
            // primitive is set up on frame 0.
            effect->HandleMsg(nullptr, EM_SET_LEVEL, c.level, 0, 0);
            effect->m_targetPos = C3dVector{kX + 18.0f, kY + 15.0f, kZ + 24.0f};
            TakeSounds();
            EXPECT_EQ(Launches(*effect, 4), "0:" + std::to_string(c.primId)) << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id;
            const CEffectPrim& p = *effect->m_primList.front();
            const PrimScratch& layer = p.m_scratch[0];
            EXPECT_EQ(p.GetTexSlot(0), fx::Texture("effect\\blue_ivy.bmp"));
            // The wait is a negative tick that counts up to 0. Until then the ivy stays almost
            // invisible, with an alpha of 5.
            EXPECT_EQ(layer.tick, -15);
            EXPECT_FLOAT_EQ(layer.radius, c.radius) << c.id << " level " << c.level;
            EXPECT_EQ(layer.alpha, 5);
            EXPECT_EQ(layer.flags[2], 1);
            EXPECT_FLOAT_EQ(layer.values[7], 0.0f);
            EXPECT_FLOAT_EQ(layer.height, 30.0f);
            EXPECT_FLOAT_EQ(layer.values[2], 1.0f);
            ExpectCopies(p, std::to_string(c.id));
        }
    });
}

TEST_F(RoutineTest, AThrowAtTheEffectsOwnGroundPositionIsNotLaunched) {
    // The heights vary to show that they do not matter: with a ground length of 0 there is no
    // direction to fly in and the climb would divide by zero, so even a target straight above or
    // below is skipped.
    const struct {
        int id;
        float height; // of the target over the owner
        const char* sounds;
    } cases[] = {
        {249, 0.0f, "0:effect\\cru_shield boomerang.wav"},
        {494, 20.0f, "0:effect\\cru_shield boomerang.wav"},
        {774, -15.0f, "0:effect\\cru_shield boomerang.wav"},
        {412, 0.0f, ""},
        {265, 10.0f, "0:effect\\mon_\xC5\xBA\xC1\xF6\xBD\xC5\xC5\xEB.wav"},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        for (const auto& c : cases) {
            CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
            effect->m_targetPos = C3dVector{kX, kY + c.height, kZ};
            TakeSounds();
            EXPECT_EQ(Launches(*effect, 4), "") << c.id;
            EXPECT_EQ(TakeSounds(), c.sounds) << c.id << ": the throw's own sound still plays";
        }
        // Through the game's frame the effect simply lives on without a picture.
        CTesEffect* effect = actor.LaunchEffect(249, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->m_targetPos = C3dVector{kX, kY, kZ};
        // A skipped launch must not stop the effect: m_stateCnt still counts one per frame.
        for (int frame = 0; frame < 3; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_EQ(effect->m_stateCnt, 3);
        EXPECT_TRUE(effect->m_primList.empty());
    });
}

TEST_F(RoutineTest, TheBoomerangTrailSetsFiveImagesBackAlongFiveRandomFlights) {
    const int angles[5] = {0, 90, 180, 270, 405};
    // The routine draws one angle per image, in launch order. The last one, 405, lies beyond a
    // full circle and has to be reduced to 45.
    ScriptRandom({angles[0], angles[1], angles[2], angles[3], angles[4]});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = Raised(AddActor(mode, 5, kX, kZ));
        CTesEffect* effect = actor.LaunchEffect(520, 0.0f, 0.0f, 0.0f, 0.0f);
        effect->m_targetPos = C3dVector{kX, kY, kZ}; // the trail has no goal: nothing skips it
        // One image every third frame. Stepping on to 20 frames shows that none follows the fifth,
        // as a sixth would be due at frame 15.
        EXPECT_EQ(Launches(*effect, 20), "0:116 3:116 6:116 9:116 12:116");
        EXPECT_EQ(TakeSounds(), std::string("0:") + kBoomerangWave);
        const std::vector<CEffectPrim*> prims = PrimsOf(*effect);
        ASSERT_EQ(prims.size(), 5u);
        for (int i = 0; i < 5; ++i) {
            const CEffectPrim& p = *prims[static_cast<std::size_t>(i)];
            const PrimScratch& layer = p.m_scratch[0];
            const int a = angles[i] % 360;
            EXPECT_EQ(p.m_renderFlag, 5);
            EXPECT_EQ(p.m_duration, 499);
            EXPECT_EQ(p.GetTexSlot(0), fx::Texture(kShield));
            EXPECT_FLOAT_EQ(p.m_curSize, 0.0f);
            EXPECT_EQ(layer.kind, 1);
            EXPECT_EQ(layer.tick, 0);
            EXPECT_FLOAT_EQ(layer.radius, 5.0f);
            EXPECT_EQ(layer.alpha, 25);
            EXPECT_EQ(layer.angle, a) << i;
            EXPECT_FLOAT_EQ(layer.values[1], 2.5f);
            // The image starts 37.5 units behind the owner along its own direction, which at a
            // speed of 2.5 is 15 steps away. For 0 degrees x is 3 - 37.5 = -34.5.
            EXPECT_NEAR(layer.points[0].x, kX - 37.5f * CosDeg(a), 1e-4f) << i;
            EXPECT_FLOAT_EQ(layer.points[0].y, kY - 8.0f);
            EXPECT_NEAR(layer.points[0].z, kZ - 37.5f * SinDeg(a), 1e-4f) << i;
            EXPECT_EQ(layer.arc, 0);
            ExpectCopies(p, "image " + std::to_string(i));
        }
    });
}

TEST_F(RoutineTest, TheThrownIdsPlayOnTestmapThroughTheGameModesFrame) {
    // Id 520 draws random angles and this test scripts none.
    AllowUnscriptedDraws();
    const struct {
        int id;
        int primId;
        int count;
    } cases[] = {{249, 42, 1}, {494, 42, 1}, {774, 42, 1}, {412, 97, 1}, {265, 42, 1}, {520, 116, 4}};
    RunOnMap(
        testsupport::MakeTestmap(), "testmap.rsw",
        [&](CGameMode& mode) {
            const C3dVector at = mode.GetWorld()->player->m_pos;
            CGameActor& actor = AddActor(mode, 700, at.x, at.z);
            for (const auto& c : cases) {
                CTesEffect* effect = actor.LaunchEffect(c.id, 0.0f, 0.0f, 0.0f, 0.0f);
                ASSERT_NE(effect, nullptr) << c.id;
                effect->m_targetPos = C3dVector{at.x + 18.0f, at.y + 15.0f, at.z + 24.0f};
                for (int frame = 0; frame < 10; ++frame) {
                    Frame(mode, 1);
                }
                std::vector<const CEffectPrim*> mine;
                for (const CEffectPrim* p : Prims(mode)) {
                    // Both conditions are needed: primitives live for 499 ticks, so those of
                    // earlier rows are still around, and four of the ids share primitive 42.
                    if (p->m_master == effect && p->m_primId == c.primId) {
                        mine.push_back(p);
                    }
                }
                ASSERT_EQ(static_cast<int>(mine.size()), c.count) << c.id;
                const PrimScratch& flying = mine.front()->m_scratch[0];
                EXPECT_TRUE(std::isfinite(flying.points[0].x) && std::isfinite(flying.points[0].y) &&
                            std::isfinite(flying.points[0].z))
                    << c.id;
                // Id 265 also uses primitive 42 but starts at tick -15, so after 10 frames it is
                // still waiting and is left out. The others started 30 units away on the ground
                // and at 2 units a tick cannot have overshot.
                if (flying.tick > 0 && c.primId == 42) {
                    // Ticks toward the target bring it nearer on the ground.
                    const float dx = effect->m_targetPos.x - flying.points[0].x;
                    const float dz = effect->m_targetPos.z - flying.points[0].z;
                    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 30.0f) << c.id;
                }
            }
        },
        testsupport::testmap::kStartX, testsupport::testmap::kStartY);
}

// Without a world no primitive can be launched: every routine of these families then
// skips its set-up (and the draws that go with it) and goes on.
TEST_F(RoutineTest, WithoutAWorldTheseRoutinesLaunchNothingAndGoOn) {
    const struct {
        const char* name;
        void (*call)(CTesEffect&);
    } routines[] = {
        {"angel", [](CTesEffect& e) { e.EffectAngel(0, 0); }},
        {"leaves", [](CTesEffect& e) { e.EffectFallingLeaves(); }},
        {"petals", [](CTesEffect& e) { e.EffectFallingPetals(); }},
        {"shower", [](CTesEffect& e) { e.EffectPetalShower(); }},
        {"stop", [](CTesEffect& e) { e.EffectStopSprite(2); }},
        {"wind blade", [](CTesEffect& e) { e.EffectWindBlade("effect\\a.tga", 1); }},
        {"wind gust", [](CTesEffect& e) { e.EffectWindGust("effect\\a.tga", 1); }},
        {"wind cross", [](CTesEffect& e) { e.EffectWindCross("effect\\a.tga"); }},
        {"wind slash", [](CTesEffect& e) { e.EffectWindSlash("effect\\a.tga"); }},
        {"slash fan", [](CTesEffect& e) { e.EffectSlashFan(99); }},
        {"purple", [](CTesEffect& e) { e.EffectPurpleSlash(45); }},
        {"sonic", [](CTesEffect& e) { e.EffectSonicSlash(1); }},
        {"flare", [](CTesEffect& e) { e.EffectLensFlare("effect\\a.tga", 0); }},
        {"small flare", [](CTesEffect& e) { e.EffectLensFlareSmall("effect\\a.tga", 2); }},
        {"thrown", [](CTesEffect& e) { e.EffectThrownItem(kShield); }},
        {"ivy", [](CTesEffect& e) { e.EffectIvyProjectile(); }},
        {"ivy bolt", [](CTesEffect& e) { e.EffectIvyBolt(); }},
        {"trail", [](CTesEffect& e) { e.EffectBoomerangTrail(kShield); }},
    };
    for (const auto& r : routines) {
        // A fresh effect for each routine, so nothing carries over from the one before.
        CTesEffect effect;
        effect.m_duration = 100;
        // Placed away from the effect's own position, so that the throws are not skipped for
        // having no distance and the missing world is what stops them.
        effect.m_targetPos = C3dVector{30.0f, 0.0f, 0.0f};
        r.call(effect);
        EXPECT_TRUE(effect.m_primList.empty()) << r.name;
        // A failed launch leaves m_curPrim null, so a routine has to check it before writing its
        // set-up; one that did not would crash in this loop.
        EXPECT_EQ(effect.m_curPrim, nullptr) << r.name;
    }
    EXPECT_EQ(m_unexpectedDraws, 0) << "no draws for primitives that were not launched";
}

} // namespace
} // namespace fxtest
