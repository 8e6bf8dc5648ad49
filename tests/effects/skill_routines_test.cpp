// The effect routines that launch primitives: the ring launchers, and for each effect id
// the primitives its first ticks launch and the sounds they play.
#include <gtest/gtest.h>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/effect_dispatch.h"
#include "effects/skill/effect_slots.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"

namespace fxtest {
namespace {

// Checks the launching routines at two depths. The ring and cylinder launchers are called directly
// and the primitive they make is read back field by field, with cases around their duration
// limits. The routines are run by effect id, and the primitives and waves of their ticks are
// compared with a table. Between the two, a run outside a game makes the launches fail and shows
// that launchers and routines get by without a primitive. Start gives an effect its level and
// duration ahead of its first tick, which matters because a launcher acts on the effect's tick
// count and duration.
constexpr const char* kBeginSpell = "effect\\EF_BeginSpell.wav";

// Launches id on an actor with the level and the duration (0 keeps the id's own).
CTesEffect* Start(CGameActor& actor, int id, int level = 0, int duration = 0) {
    // A failed launch is handed back as null with no message sent, which leaves it to the caller
    // to check and to name the id in the failure text.
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    if (effect != nullptr && level != 0) {
        effect->HandleMsg(nullptr, EM_SET_LEVEL, level, 0, 0);
    }
    if (effect != nullptr && duration != 0) {
        effect->HandleMsg(nullptr, EM_SET_DURATION, duration, 0, 0);
    }
    return effect;
}

// ---- The ring launchers ----

TEST_F(RoutineTest, TheRingLauncherRaisesShortDurationsAndPicksItsPrimitiveByStyle) {
    struct Case {
        int duration;
        int style;
        // Both the effect and its primitive must end up with this duration.
        int expectedDuration;
        int primId;
        float size;
    };
    // The limit is 70: 40 and 69 are raised to it, while 70, 100 and 250 stay. The style '!' gives
    // primitive 25 with size 0. The other styles here give primitive 23 with the style itself as
    // the size, so 3 becomes 3.0 and 0 becomes 0.0.
    const Case cases[] = {
        {40, 2, 70, 23, 2.0f}, {70, 1, 70, 23, 1.0f},   {100, '!', 100, 25, 0.0f},
        {69, 3, 70, 23, 3.0f}, {250, 0, 250, 23, 0.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, 57, 0, c.duration);
            // Moved off the owner first, so that the x of 3 read back below can only have been set
            // by the launcher.
            effect->m_pos = C3dVector{0.0f, 0.0f, 0.0f};
            effect->LaunchRingPrim("effect\\ring_blue.tga", c.style);
            EXPECT_EQ(effect->m_duration, c.expectedDuration) << c.duration;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 3.0f) << "the launcher takes the owner's place";
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim* prim = effect->m_primList.front();
            EXPECT_EQ(effect->m_curPrim, prim);
            EXPECT_EQ(prim->m_primId, c.primId) << c.style;
            EXPECT_EQ(prim->m_renderFlag, 5);
            EXPECT_EQ(prim->m_duration, c.expectedDuration);
            EXPECT_FLOAT_EQ(prim->m_curSize, c.size) << c.style;
            EXPECT_EQ(prim->m_texList[0], g_TexMgr.GetTexture("effect\\ring_blue.tga", 0));
            // The index is the band number. Bands 0 to 2 are open arcs of 315, each turned 90
            // further than the one before, with less height and tilt and a larger radius. Band 3
            // is a full circle, much taller and with a lower alpha. The same tables serve all
            // cases, as neither style nor duration changes the bands.
            const int alphas[4] = {180, 180, 180, 70};
            const int arcs[4] = {315, 315, 315, 360};
            const float heights[4] = {25.0f, 22.0f, 19.0f, 250.0f};
            const int angles[4] = {0, 90, 180, 0};
            const int tilts[4] = {70, 57, 45, 89};
            const float radii[4] = {4.5f, 5.0f, 5.5f, 4.0f};
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& band = prim->m_scratch[k];
                EXPECT_EQ(band.kind, 1);
                EXPECT_EQ(band.param, 0) << "the bands fade in";
                EXPECT_EQ(band.tick, 0);
                EXPECT_EQ(band.alpha, alphas[k]);
                EXPECT_EQ(band.arc, arcs[k]);
                EXPECT_FLOAT_EQ(band.height, heights[k]);
                EXPECT_EQ(band.angle, angles[k]);
                EXPECT_EQ(band.tilt, tilts[k]);
                EXPECT_FLOAT_EQ(band.radius, radii[k]);
            }
        }
    });
}

TEST_F(RoutineTest, TheCylinderLauncherSizesByStyleAndStaggersItsRingsOnShortEffects) {
    struct Case {
        int duration;
        int alphaBase;
        int style;
        int expectedDuration;
        float size;
        // The height of ring 0. Each further ring is 1 lower, so 20 stands for 20, 19, 18 and 17.
        float topHeight;
        bool staggered;
    };
    // Two limits show here. A duration of 40 is raised to 56, and the rings are staggered at 60
    // but no longer at 61. The size depends on the style without one plain rule: 22 gives 26, 43
    // gives 43, but 15 gives 7.
    const Case cases[] = {
        {40, 45, 1, 56, 8.0f, 20.0f, true},      {60, 25, 2, 60, 5.0f, 25.0f, true},
        {61, 45, 22, 61, 26.0f, 15.0f, false},   {70, 45, 7, 70, 5.0f, 20.0f, false},
        {100, 25, 43, 100, 43.0f, 20.0f, false}, {100, 45, 15, 100, 7.0f, 20.0f, false},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, 58, 0, c.duration);
            effect->m_pos = C3dVector{1.0f, 0.0f, 1.0f};
            effect->LaunchCylinderPrim(c.alphaBase, "effect\\ring_white.tga", c.style);
            EXPECT_EQ(effect->m_duration, c.expectedDuration) << c.duration;
            EXPECT_FLOAT_EQ(effect->m_pos.x, 1.0f) << "the cylinder launcher leaves the place alone";
            ASSERT_EQ(effect->m_primList.size(), 1u);
            const CEffectPrim* prim = effect->m_primList.front();
            EXPECT_EQ(prim->m_primId, 30);
            EXPECT_EQ(prim->m_renderFlag, 5);
            EXPECT_EQ(prim->m_duration, c.expectedDuration);
            EXPECT_FLOAT_EQ(prim->m_curSize, c.size) << c.style;
            const int angles[4] = {180, 270, 0, 90};
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& ring = prim->m_scratch[k];
                EXPECT_EQ(ring.kind, 1);
                EXPECT_EQ(ring.param, c.style);
                EXPECT_EQ(ring.arc, 360);
                EXPECT_FLOAT_EQ(ring.radius, 4.1f);
                EXPECT_EQ(ring.tilt, 80);
                EXPECT_EQ(ring.angle, angles[k]);
                EXPECT_FLOAT_EQ(ring.height, c.topHeight - static_cast<float>(k)) << c.style;
                // Without the stagger an alpha base of 45 gives the rings 180, 135, 90 and 45, and
                // a base of 25 gives 160, 115, 70 and 25. Staggered rings start at 0 whatever the
                // base.
                EXPECT_EQ(ring.alpha, c.staggered ? 0 : c.alphaBase + 45 * (3 - k)) << c.duration;
                // A start tick below 0 holds a ring back: the staggered rings get 0, -5, -10 and
                // -15, so the last one comes 15 ticks after the first.
                EXPECT_EQ(ring.tick, c.staggered ? -5 * k : 0) << c.duration;
            }
            // Only the first tick launches.
            effect->m_stateCnt = 1;
            effect->LaunchCylinderPrim(c.alphaBase, "effect\\ring_white.tga", c.style);
            EXPECT_EQ(effect->m_primList.size(), 1u);
        }
    });
}

TEST_F(RoutineTest, LaunchersAndRoutinesSkipTheSetUpWhenNoPrimitiveComes) {
    // Outside a game there is no world: every launch fails.
    AllowUnscriptedDraws();
    CTesEffect effect;
    effect.m_duration = 30;
    effect.LaunchRingPrim("effect\\ring_blue.tga", '!');
    effect.LaunchCylinderPrim(45, "effect\\ring_white.tga", 1);
    // The ring launcher raises 30 to 70 although it gets no primitive. The cylinder launcher,
    // whose lower limit is 56, then leaves the 70 as it is.
    EXPECT_EQ(effect.m_duration, 70);
    EXPECT_EQ(effect.m_curPrim, nullptr);
    // One effect object plays these ids in turn, which works because its list stays empty. Level
    // and arrival flag are set in case a routine asks for them before it launches.
    for (int id : {0,  1,  2,  3,  4,  6,  7,  8,  9,  10, 11, 12, 14, 15, 16, 18, 20, 21, 22, 24, 26, 31, 32, 33,
                   34, 35, 36, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47, 48, 50, 53, 54, 56, 58, 61, 62, 71, 72, 73}) {
        effect.m_effectId = id;
        effect.m_level = 3;
        effect.m_isArrived = 1;
        // 36 ticks reach the late launches listed in the table further down, such as tick 30 for
        // id 40 and tick 32 for id 24.
        for (int tick = 0; tick < 36; ++tick) {
            // RunEntry is given no tick, so the effect's own count has to be set ahead of each
            // call.
            effect.m_stateCnt = tick;
            fx::RunEntry(effect, id);
        }
        // Getting this far is part of the check, since a routine that wrote through a missing
        // primitive would be likely to crash in the loop above.
        EXPECT_TRUE(effect.m_primList.empty()) << id;
    }
}

// ---- What each effect id launches on its first ticks ----

struct CensusRow {
    int id;
    // The row sees ticks 0 to ticks - 1. Many rows run past their last launch to show that it is
    // the last: 32 launches on ticks 0 to 14, and its 17 ticks show 15 and 16 to be quiet.
    int ticks;
    const char* launches;
    // Items of the form tick:wave in the order played. Two waves on one tick make two items, as
    // for 20.
    const char* sounds;
    // 0 keeps the level the launch gave. Over the same 18 ticks, 15 with level 2 launches at ticks
    // 6 and 17, and 451 with level 1 at tick 6 alone.
    int level = 0;
    // Reduced effects may thin out rather than stop: 9 loses its launches at ticks 5 and 10 but
    // keeps those at 0 and 15, and the second launch of 21 moves from tick 5 to tick 15.
    bool reduced = false;
};

// An item such as 12:16,5 for id 31 means one primitive 16 and then one primitive 5 on tick 12.
// Rows with equal text, such as those of 54, 55 and 57, show that a row proves what is launched
// and when, and not how it looks.
const CensusRow kCensus[] = {
    // Cast circles.
    {54, 3, "0:23", "0:effect\\EF_BeginSpell.wav"},
    {55, 3, "0:23", "0:effect\\EF_BeginSpell.wav"},
    {56, 3, "0:25", "0:effect\\EF_BeginSpell.wav"},
    {57, 3, "0:23", "0:effect\\EF_BeginSpell.wav"},
    {59, 3, "0:25", "0:effect\\EF_BeginSpell.wav"},
    {1664, 3, "0:25", "0:effect\\EF_BeginSpell.wav"},
    {58, 3, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
    {12, 3, "0:30x2", "0:effect\\EF_BeginSpell.wav"},
    // Impact rings and sprays.
    {0, 3, "0:13,5x2,6x2", ""},
    {0, 3, "0:13", "", 0, true},
    {2, 3, "0:13x2,5x8", "0:effect\\EF_hit3.wav"},
    {2, 3, "0:13x2,5x8", "0:effect\\EF_hit3.wav", 0, true},
    {3, 3, "0:13,5x5", "0:effect\\EF_hit4.wav", 0, true},
    {18, 3, "0:6x10", "0:effect\\EF_Steal.wav", 0, true},
    {10, 22, "20:6x5", ""},
    {10, 22, "", "", 0, true},
    // Screen flashes.
    {1, 3, "0:0x8", "0:effect\\EF_hit2.wav"},
    {183, 3, "0:0x8", "0:effect\\EF_hit2.wav"},
    {4, 3, "0:0x2", "0:effect\\EF_hit5.wav"},
    {5, 3, "0:0x2", "0:effect\\EF_hit6.wav"},
    {50, 3, "0:0", ""},
    {32, 17, "0:0 1:0 2:0 3:0 4:0 5:0 6:0 7:0 8:0 9:0 10:0 11:0 12:0 13:0 14:0", "0:effect\\EF_MindBlast.wav"},
    {46, 6, "0:0 2:0 4:0", ""},
    {401, 61, "",
     "20:effect\\EF_MindBlast.wav 30:effect\\EF_MindBlast.wav 40:effect\\EF_MindBlast.wav "
     "50:effect\\EF_MindBlast.wav 60:effect\\EF_MindBlast.wav"},
    // Shock bursts.
    {16, 3, "0:4,3x20", "0:effect\\EF_Bash.wav"},
    {16, 3, "", "", 0, true},
    {40, 32, "30:4,3x20", "30:effect\\EF_Signum.wav 30:effect\\EF_Bash.wav", 0, true},
    // Banners.
    {43, 4, "0:0,16 2:16", "0:effect\\EF_IncAgiDex.wav"},
    {37, 4, "0:0,16 2:16", "0:effect\\EF_IncAgility.wav"},
    {38, 4, "0:0,16 2:16", "0:effect\\EF_DecAgility.wav"},
    {11, 3, "0:0x2 1:0 2:0", "0:effect\\EF_Endure.wav"},
    // Healing and light.
    {7, 10, "0:13,7 9:7", "0:_heal_effect.wav"},
    {7, 10, "0:13", "0:_heal_effect.wav", 0, true},
    {14, 3, "0:13x3,7 2:7", "0:_heal_effect.wav", 0, true},
    {42, 5, "0:12,5x2 3:5 4:5", "0:effect\\EF_Blessing.wav", 0, true},
    {9, 16, "0:12,13,16 5:16 10:16 15:16", ""},
    {9, 16, "0:12,13,16 15:16", "", 0, true},
    // Ground rings, portals and the pond.
    {73, 6, "0:13,12 5:13", ""},
    {6, 3, "0:13x2", ""},
    {36, 15, "0:13x2,12 14:12", ""},
    {35, 15, "0:12 14:12", "0:effect\\EF_ReadyPortal.wav 14:effect\\EF_ReadyPortal.wav"},
    {34, 3, "0:13", "0:effect\\EF_Teleportation.wav"},
    {8, 4, "0:12,7 2:7", ""},
    {61, 11, "0:12x2,7 10:7", ""},
    {48, 21, "0:15x16,12 10:15x8 20:15x8,12", ""},
    // Particle streams.
    {20, 6, "0:5 5:5", "0:effect\\assasin_coatpoison.wav 0:effect\\EF_PoisonAttack.wav"},
    {125, 6, "0:5 5:5", "0:effect\\assasin_coatpoison.wav 0:effect\\EF_PoisonAttack.wav"},
    {772, 10, "0:5 9:5", ""},
    {924, 10, "0:5 9:5", ""},
    {21, 6, "0:5 5:5", "0:effect\\EF_Detoxication.wav"},
    {21, 16, "0:5 15:5", "0:effect\\EF_Detoxication.wav", 0, true},
    {71, 3, "0:7", ""},
    {72, 11, "0:7 10:7", ""},
    {45, 3, "0:5", ""},
    {44, 3, "0:5", ""},
    // Attached sprites.
    {39, 3, "0:5", "0:effect\\EF_Aqua.wav"},
    {53, 3, "0:5", ""},
    {47, 3, "0:5", ""},
    // Orbiting lights.
    {22, 5, "0:5x2 2:5x2 4:5x2", ""},
    {33, 4, "0:5x2 3:5x2", ""},
    {62, 16, "0:5x16 5:5x16 10:5x16,12 15:5x16", "0:effect\\wizard_flamering.wav"},
    // Bolts and spirits.
    {31, 23, "4:5 8:5 12:16,5 16:5 20:5 22:16", "12:effect\\EF_FireArrow1.wav", 2},
    {26, 23, "12:16 22:16", "12:effect\\EF_IceArrow1.wav", 2},
    {15, 18, "6:8 17:8", "6:effect\\EF_SpiritBolt.wav 17:effect\\EF_SpiritBolt.wav", 2},
    {451, 18, "6:8", "6:effect\\EF_SpiritBolt.wav", 1},
    {24, 33, "20:5 24:5 28:5 32:5",
     "20:effect\\EF_FireBall.wav 24:effect\\EF_FireBall.wav 28:effect\\EF_FireBall.wav 32:effect\\EF_FireBall.wav"},
};

TEST_F(RoutineTest, EachEffectIdLaunchesItsPrimitivesAndSoundsOnItsTicks) {
    DrawsAlways(0);
    RunInGame([&](CGameMode& mode) {
        // One actor owns the effects of all rows. The launches are read from the row's own effect,
        // so those of earlier rows do not mix in.
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const CensusRow& row : kCensus) {
            g_gameState.m_reducedEffectMap = row.reduced ? 1 : 0;
            CTesEffect* effect = Start(actor, row.id, row.level);
            ASSERT_NE(effect, nullptr) << row.id;
            // Empties the record of sounds, so that neither the launch nor the row before adds to
            // this row's text.
            TakeSounds();
            // Launches runs the ticks, so it has to come before the TakeSounds that collects what
            // those ticks played.
            EXPECT_EQ(Launches(*effect, row.ticks), row.launches) << row.id << (row.reduced ? " reduced" : "");
            EXPECT_EQ(TakeSounds(), row.sounds) << row.id << (row.reduced ? " reduced" : "");
        }
        // The switch is global, so it is turned off again for the tests that follow.
        g_gameState.m_reducedEffectMap = 0;
    });
}

TEST(SkillRoutineSlotTest, TheRoutinesOfTheseFamiliesFillTheirSlots) {
    for (const char* slot : {"ProcessCastCircle",   "ProcessCastCylinder", "ProcessHitRing",    "ProcessHitRingDouble",
                             "ProcessHitRingSpray", "ProcessSteal",        "ProcessCoinShower", "ProcessHitFlash",
                             "ProcessHitCross",     "ProcessFireRing",     "ProcessMindBlast",  "ProcessSandStorm",
                             "ProcessBash",         "ProcessSignum",       "ProcessStatBanner", "ProcessEndure",
                             "ProcessHealColumn",   "ProcessHealTriple",   "ProcessBlessing",   "ProcessLightPillar",
                             "ProcessRingPulse",    "ProcessRingBurst",    "ProcessPortalOpen", "ProcessPortalReady",
                             "ProcessTeleport",     "ProcessRingFountain", "ProcessRingLoop",   "ProcessPondWater",
                             "ProcessDetoxify",     "ProcessPoisonMist",   "ProcessBubbleSlow", "ProcessBubbleFast",
                             "ProcessWisp",         "ProcessChimneySmoke", "ProcessHolyWater",  "ProcessPoisonHit",
                             "ProcessTorch",        "ProcessSight",        "ProcessOrbitLight", "ProcessFlameRing",
                             "ProcessFireArrow",    "ProcessIceArrow",     "ProcessSpiritBolt", "ProcessFireBall"}) {
        // Checks the binding by name alone. What a bound routine does is left to the table above.
        EXPECT_NE(fx::EffectSlotFunction(fx::FindEffectSlot(slot)), nullptr) << slot;
    }
}

} // namespace
} // namespace fxtest
