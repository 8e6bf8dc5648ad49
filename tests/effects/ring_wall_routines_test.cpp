// The ring walls and pillars: ring sets, pulsing and tall pillars, the healing arcs, the
// vortex aura, the disc pair, rising pillars and ripples, through their effect ids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

CTesEffect& Start(CGameActor& actor, int id) {
    CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_NE(effect, nullptr) << id;
    return *effect;
}

const CTexture* Tex(const char* name) { return g_TexMgr.GetTexture(name, 0); }

// The primitives of that id the effect launched, in order.
std::vector<CEffectPrim*> OfId(const CTesEffect& effect, int primId) {
    std::vector<CEffectPrim*> out;
    for (CEffectPrim* prim : effect.m_primList) {
        if (prim->m_primId == primId) {
            out.push_back(prim);
        }
    }
    return out;
}

// Expected band: arc, full height, start angle, alpha, radius, tilt.
struct BandValues {
    int arc;
    float maxHeight;
    int spin;
    int alpha;
    float radius;
    int tilt;
};

void ExpectBand(const PrimScratch& layer, const BandValues& band, int fadeFrame) {
    EXPECT_EQ(layer.kind, 1);
    EXPECT_EQ(layer.tick, 0);
    EXPECT_EQ(layer.arc, band.arc);
    EXPECT_FLOAT_EQ(layer.height, band.maxHeight);
    EXPECT_EQ(layer.angle, band.spin);
    EXPECT_EQ(layer.alpha, band.alpha);
    EXPECT_FLOAT_EQ(layer.radius, band.radius);
    EXPECT_EQ(layer.tilt, band.tilt);
    EXPECT_EQ(layer.param, fadeFrame);
    EXPECT_FLOAT_EQ(layer.points[0].y, 0.0f);
}

TEST_F(RoutineTest, RingSetsOpenFourRingsWhoseShapeAndFadeComeFromTheKind) {
    const struct {
        int id;
        const char* texture;
        int kind;
        float maxHeight;
        int tilt;
        float size;
    } cases[] = {
        {223, "effect\\ring_white.tga", 2, 15.0f, 70, 0.0f},  {225, "effect\\ring_red.tga", 0, 25.0f, 80, 0.0f},
        {237, "effect\\magic_green.tga", 0, 25.0f, 80, 0.0f}, {263, "effect\\ring_yellow.tga", 1, 25.0f, 80, 0.0f},
        {773, "effect\\ring_purple.tga", 1, 25.0f, 80, 0.0f}, {886, "effect\\ring_blue.tga", 3, 25.0f, 80, 17.0f},
        {934, "effect\\ring_white.tga", 4, 25.0f, 80, 0.0f},  {937, "effect\\ring_yellow.tga", 4, 25.0f, 80, 0.0f},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            effect.m_pos = C3dVector{0.0f, 0.0f, 0.0f};
            EXPECT_EQ(Launches(effect, 4), "0:31") << c.id;
            EXPECT_FLOAT_EQ(effect.m_pos.x, 3.0f) << "follows the owner";
            const CEffectPrim& prim = *PrimsOf(effect)[0];
            EXPECT_EQ(prim.m_renderFlag, 5);
            EXPECT_EQ(prim.m_duration, effect.m_duration);
            EXPECT_EQ(prim.m_texList[0], Tex(c.texture)) << c.id;
            EXPECT_FLOAT_EQ(prim.m_curSize, c.size) << c.id;
            EXPECT_FLOAT_EQ(prim.m_distSpeed, 0.0f) << "the fast variant";
            for (int k = 0; k < 4; ++k) {
                ExpectBand(prim.m_scratch[k],
                           BandValues{360, c.maxHeight, 90 * k, 0, static_cast<float>(k) + 1.0f, c.tilt}, c.kind);
            }
        }
    });
}

// The entries of 886 and 936 to 938 mark the owner for their ring set and tint it for
// 30 ticks; 934's blinks it between ticks 10 and 34.
TEST_F(RoutineTest, TheRingSetEntriesTintAndFlagTheirOwner) {
    const struct {
        int id;
        bool marked;
        int red, green, blue;
    } cases[] = {
        {886, true, 0, 0, 255}, {936, true, 255, 0, 0},      {937, true, 255, 255, 0},
        {938, true, 80, 40, 0}, {934, false, 255, 255, 255},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            for (int f = 0; f <= 40; ++f) {
                actor.m_effectFlags = 0;
                actor.m_color = 0xFFFFFFFF;
                RunAt(effect, f);
                const bool on = c.marked ? f <= 30 : f >= 10 && f <= 34 && f % 4 < 2;
                EXPECT_EQ(actor.m_effectFlags & 0x9u, on ? 0x9u : 0u) << c.id << " tick " << f;
                EXPECT_EQ((actor.m_effectFlags & 0x1000u) != 0, c.marked) << c.id;
                const DWORD rgb = static_cast<DWORD>(c.red << 16 | c.green << 8 | c.blue);
                EXPECT_EQ(actor.m_color & 0xFFFFFFu, c.marked && on ? rgb : 0xFFFFFFu) << c.id << " tick " << f;
                if (c.marked) {
                    EXPECT_EQ(actor.m_effectPhase, f);
                }
            }
            EXPECT_EQ(OfId(effect, 31).size(), 1u) << c.id;
        }
    });
}

TEST_F(RoutineTest, TheSlowRingSetIsTheKindZeroSetInPrimitive31sSlowVariant) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 261);
        EXPECT_EQ(Launches(effect, 3), "0:31");
        const CEffectPrim& prim = *PrimsOf(effect)[0];
        EXPECT_FLOAT_EQ(prim.m_distSpeed, 99.0f);
        EXPECT_FLOAT_EQ(prim.m_curSize, 0.0f);
        EXPECT_EQ(prim.m_texList[0], Tex("effect\\ring_yellow.tga"));
        ExpectBand(prim.m_scratch[2], BandValues{360, 25.0f, 180, 0, 3.0f, 80}, 0);
    });
}

TEST_F(RoutineTest, PulsePillarsRiseFromTheirStepAndKeepTheirHeightsAsSignedBytes) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 304);
        EXPECT_EQ(Launches(effect, 3), "0:57");
        EXPECT_EQ(TakeSounds(), "0:effect\\EF_Teleportation.wav");
        const CEffectPrim& prim = *PrimsOf(effect)[0];
        EXPECT_EQ(prim.m_texList[0], Tex("effect\\Magic_Violet.tga"));
        EXPECT_FLOAT_EQ(prim.m_curSize, 4.0f);
        const BandValues bands[4] = {
            {360, 100.0f, 180, 100, 1.5f, 90},
            {360, 70.0f, 270, 80, 3.0f, 89},
            {360, 40.0f, 0, 60, 4.0f, 88},
            {360, 15.0f, 90, 40, 5.0f, 87},
        };
        const int heights[4] = {100, 70, 40, 15};
        for (int k = 0; k < 4; ++k) {
            ExpectBand(prim.m_scratch[k], bands[k], 0);
            EXPECT_EQ(prim.m_scratch[k].flags[0], 0);
            EXPECT_EQ(static_cast<std::int8_t>(prim.m_scratch[k].flags[1]), heights[k]);
        }

        // Step 1 (no case passes it): 60 higher and 2 narrower; 160 and 130 do not fit a
        // signed byte and are held at 127 instead of turning negative.
        CTesEffect& stepped = Start(actor, 304);
        stepped.EffectPulsePillars("effect\\Magic_Violet.tga", 1);
        TakeSounds();
        const CEffectPrim& high = *PrimsOf(stepped)[0];
        const float expectedHeights[4] = {160.0f, 130.0f, 100.0f, 75.0f};
        const float radii[4] = {-0.5f, 1.0f, 2.0f, 3.0f};
        const int bytes[4] = {127, 127, 100, 75};
        for (int k = 0; k < 4; ++k) {
            EXPECT_FLOAT_EQ(high.m_scratch[k].height, expectedHeights[k]);
            EXPECT_FLOAT_EQ(high.m_scratch[k].radius, radii[k]);
            EXPECT_EQ(static_cast<std::int8_t>(high.m_scratch[k].flags[1]), bytes[k]) << k;
        }
    });
}

TEST_F(RoutineTest, HealArcsOpenFourCloudArcsWithPresetPointHeights) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 224);
        EXPECT_EQ(Launches(effect, 3), "0:62");
        EXPECT_EQ(TakeSounds(), "0:_heal_effect.wav");
        const CEffectPrim& prim = *PrimsOf(effect)[0];
        EXPECT_EQ(prim.m_texList[0], Tex("effect\\cloud11.tga"));
        EXPECT_FLOAT_EQ(prim.m_curSize, 4.0f);
        const BandValues bands[4] = {
            {90, 8.0f, 0, 0, 3.0f, 90},
            {70, 8.0f, 10, 0, 3.2f, 90},
            {50, 8.0f, 20, 0, 3.4f, 90},
            {30, 8.0f, 30, 0, 3.6f, 90},
        };
        const float points[4] = {3.0f, 2.5f, 2.0f, 1.5f};
        for (int k = 0; k < 4; ++k) {
            ExpectBand(prim.m_scratch[k], bands[k], 0);
            EXPECT_FLOAT_EQ(prim.m_scratch[k].values[0], points[k]);
            EXPECT_FLOAT_EQ(prim.m_scratch[k].values[20], points[k]);
            EXPECT_EQ(prim.m_scratch[k].flags[5], 0);
        }
    });
}

TEST_F(RoutineTest, TheVortexAuraGlowsAtOnceRingsOnTicksOneAndTwoAndSendsAParticleEveryTenTicks) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 321);
        // Per particle: reach, heading, turn, turn sign.
        ScriptRandom({150, 30, 4, 1, 0, 0, 0, 0, 199, 359, 10, 2});
        std::string launches;
        for (int t = 0; t < 25; ++t) {
            if (t == 1) {
                actor.m_pos.x = 9.0f;
            }
            const std::size_t before = effect.m_primList.size();
            RunAt(effect, t);
            for (auto it = std::next(effect.m_primList.begin(), static_cast<long>(before));
                 it != effect.m_primList.end(); ++it) {
                launches += " " + std::to_string(t) + ":" + std::to_string((*it)->m_primId);
            }
        }
        EXPECT_EQ(launches, " 0:12 0:7 1:65 2:65 10:7 20:7");
        EXPECT_FLOAT_EQ(effect.m_pos.x, 9.0f) << "tick 1 takes the owner's place";

        const std::vector<CEffectPrim*> prims = PrimsOf(effect);
        const CEffectPrim& glow = *prims[0];
        EXPECT_EQ(glow.m_renderFlag, 1) << "left at its default";
        EXPECT_EQ(glow.m_duration, 99999999);
        EXPECT_EQ(glow.m_flags & 0x1u, 0x1u);
        EXPECT_FLOAT_EQ(glow.m_scale, 15.0f);
        EXPECT_FLOAT_EQ(glow.m_posOffset.y, -1.5f);
        EXPECT_FLOAT_EQ(glow.m_angle2, 90.0f);
        EXPECT_FLOAT_EQ(glow.m_alpha, 0.0f);
        EXPECT_FLOAT_EQ(glow.m_alphaMax, 128.0f);
        EXPECT_FLOAT_EQ(glow.m_alphaSpeed, 12.8f);
        EXPECT_EQ(glow.m_fadeOutStart, 99999989);
        EXPECT_EQ(glow.m_texList[0], Tex("effect\\alpha_down.tga"));

        const CEffectPrim& mote = *prims[1];
        EXPECT_EQ(mote.m_renderFlag, 1);
        EXPECT_EQ(mote.m_duration, 70);
        EXPECT_FLOAT_EQ(mote.m_scale, 5.25f);
        EXPECT_FLOAT_EQ(mote.m_scaleSpeed, 0.0005f);
        EXPECT_FLOAT_EQ(mote.m_angle, 30.0f);
        EXPECT_FLOAT_EQ(mote.m_angleSpeed, -2.1f) << "an odd sign draw turns it the other way";
        EXPECT_FLOAT_EQ(mote.m_riseSpeed, -0.3f);
        EXPECT_NEAR(mote.m_riseAccel, 0.002857f, 1e-6f);
        EXPECT_FLOAT_EQ(std::hypot(mote.m_posOffset.x, mote.m_posOffset.z), 5.25f);
        EXPECT_FLOAT_EQ(mote.m_curSize, 0.7f);
        EXPECT_EQ(mote.m_fadeOutStart, 47);
        EXPECT_FLOAT_EQ(prims[4]->m_scale, 4.5f);
        EXPECT_FLOAT_EQ(prims[4]->m_angleSpeed, 2.5f);
        EXPECT_FLOAT_EQ(prims[5]->m_scale, 5.25f);
        EXPECT_FLOAT_EQ(prims[5]->m_angle, 359.0f);
        EXPECT_FLOAT_EQ(prims[5]->m_angleSpeed, 1.5f);

        const CEffectPrim& outer = *prims[2];
        const CEffectPrim& inner = *prims[3];
        EXPECT_EQ(outer.m_texList[0], Tex("effect\\ring_blue.tga"));
        EXPECT_FLOAT_EQ(outer.m_curSize, 11.0f);
        EXPECT_FLOAT_EQ(inner.m_curSize, 4.0f);
        ExpectBand(outer.m_scratch[0], BandValues{360, 2.5f, 270, 0, 2.5f, 53}, 0);
        ExpectBand(outer.m_scratch[3], BandValues{360, 10.0f, 180, 0, 10.0f, 50}, 0);
        ExpectBand(inner.m_scratch[1], BandValues{360, 5.2f, 1, 0, 5.2f, 59}, 0);
        ExpectBand(inner.m_scratch[3], BandValues{360, 10.2f, 181, 0, 10.2f, 49}, 0);

        // At 99999998 the counter starts over (the duration stays) and the glow comes again.
        effect.m_duration = 500;
        ScriptRandom({0, 0, 0, 0});
        const std::size_t before = effect.m_primList.size();
        RunAt(effect, 99999998);
        EXPECT_EQ(effect.m_stateCnt, 0);
        EXPECT_EQ(effect.m_duration, 500);
        EXPECT_EQ(effect.m_primList.size(), before + 2);

        CTesEffect& red = Start(actor, 1185);
        ScriptRandom({0, 0, 0, 0});
        for (int t = 0; t < 3; ++t) {
            RunAt(red, t);
        }
        EXPECT_EQ(OfId(red, 65)[0]->m_texList[0], Tex("effect\\ring_red.tga"));
        EXPECT_FLOAT_EQ(OfId(red, 65)[0]->m_curSize, 18.0f);
        EXPECT_FLOAT_EQ(OfId(red, 65)[1]->m_curSize, 18.0f);
    });
}

TEST_F(RoutineTest, TallPillarsAreThreeThinWallsAtRandomAngles) {
    ScriptRandom({10, 20, 30});
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect& effect = Start(actor, 884);
        EXPECT_EQ(Launches(effect, 3), "0:60");
        const CEffectPrim& prim = *PrimsOf(effect)[0];
        EXPECT_EQ(prim.m_texList[0], Tex("effect\\white02.bmp"));
        EXPECT_FLOAT_EQ(prim.m_curSize, 16.0f);
        ExpectBand(prim.m_scratch[0], BandValues{360, 74.0f, 10, 0, 1.3f, 90}, 3080);
        ExpectBand(prim.m_scratch[1], BandValues{360, 77.0f, 20, 0, 1.0f, 90}, 3080);
        ExpectBand(prim.m_scratch[2], BandValues{360, 80.0f, 30, 0, 0.7f, 90}, 3080);
        EXPECT_EQ(prim.m_scratch[3].kind, 0);
    });
}

TEST_F(RoutineTest, TheDiscPairTakesItsSizeAndRadiusFromTheKind) {
    const struct {
        int kind;
        float size;
        float radius;
    } cases[] = {{0, 4.0f, 15.0f}, {1, 15.0f, 15.0f}, {2, 17.0f, 15.0f}, {3, 18.0f, 24.0f}};
    AllowUnscriptedDraws();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // Effect 831 passes "effect\cir0002.bmp" and kind 3 after its spell column.
        CTesEffect& effect = Start(actor, 831);
        for (int t = 0; t < 3; ++t) {
            RunAt(effect, t);
        }
        ASSERT_EQ(OfId(effect, 161).size(), 1u);
        const CEffectPrim& pair = *OfId(effect, 161)[0];
        EXPECT_EQ(pair.m_texList[0], Tex("effect\\cir0002.bmp"));
        EXPECT_FLOAT_EQ(pair.m_curSize, 18.0f);
        for (const auto& c : cases) {
            CTesEffect& direct = Start(actor, 831);
            direct.EffectDiscPair("effect\\cir0002.bmp", c.kind);
            const CEffectPrim& prim = *PrimsOf(direct)[0];
            EXPECT_FLOAT_EQ(prim.m_curSize, c.size) << c.kind;
            for (int k = 0; k < 2; ++k) {
                const PrimScratch& disc = prim.m_scratch[k];
                EXPECT_EQ(disc.kind, 1);
                EXPECT_FLOAT_EQ(disc.radius, c.radius) << c.kind;
                EXPECT_EQ(disc.tick, 0);
                EXPECT_EQ(disc.tilt, 180 * k);
                EXPECT_EQ(disc.alpha, 200);
                EXPECT_FLOAT_EQ(disc.values[0], -1.0f);
            }
            EXPECT_EQ(prim.m_scratch[2].kind, 0);
            EXPECT_EQ(prim.m_scratch[3].kind, 0);
        }
    });
}

TEST_F(RoutineTest, RisingPillarsLaunchOncePerCallOnTheirFirstTick) {
    const struct {
        int id;
        std::size_t pillars;
    } cases[] = {{718, 3}, {800, 3}, {899, 6}, {804, 7}, {970, 7}};
    AllowUnscriptedDraws(); // the other routines of these entries draw too
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            RunAt(effect, 0);
            EXPECT_EQ(OfId(effect, 137).size(), c.pillars) << c.id;
            actor.m_pos.x = 40.0f;
            for (int t = 1; t < 5; ++t) {
                RunAt(effect, t);
            }
            EXPECT_EQ(OfId(effect, 137).size(), c.pillars) << c.id << " launches on tick 0 only";
            actor.m_pos.x = 3.0f;
        }
    });
}

TEST_F(RoutineTest, RisingPillarValuesComeFromTheKindsRowInDrawOrder) {
    struct Pillar {
        int tick;
        float x, z, radius, maxHeight;
    };
    const struct {
        int kind;
        bool targeted;
        std::vector<int> draws;
        float size;
        int alpha;
        Pillar first;
        Pillar last;
    } cases[] = {
        // Per pillar: start, distance, angle, thickness (kinds 2 and 3 place at 5.0).
        {11,
         false,
         {39, 30, 0, 10, 0, 0, 90, 0, 0, 0, 0, 0, 1, 1, 180, 1},
         5.0f,
         50,
         {99, 9.0f, 0.0f, 0.3f, 60.0f},
         {61, -6.1f, 0.0f, 0.165f, 120.0f}},
        {10,
         false,
         {3, 99, 40, 90, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5, 5, 270, 10},
         7.0f,
         150,
         {99, 0.0f, 40.0f, 0.15f, 120.0f},
         {5, 0.0f, -5.0f, 0.3f, 120.0f}},
        {12,
         false,
         {1, 49, 16, 180, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         40.0f,
         130,
         {99, -16.0f, 0.0f, 0.225f, 30.0f},
         {50, 0.0f, 0.0f, 0.15f, 120.0f}},
        {2,
         false,
         {0, 90, 0, 0, 0, 0, 0, 0, 0, 39, 0, 0},
         7.0f,
         150,
         {60, 0.0f, 5.0f, 0.15f, 120.0f},
         {99, 5.0f, 0.0f, 0.15f, 120.0f}},
        // The targeted pillars know no kind 12: the plain row, nothing picked.
        {12,
         true,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         4.0f,
         150,
         {60, 5.0f, 0.0f, 0.15f, 120.0f},
         {60, 5.0f, 0.0f, 0.15f, 120.0f}},
    };
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, 800);
            effect.m_targetPos = C3dVector{13.0f, -2.0f, 24.0f};
            ScriptRandom(c.draws);
            if (c.targeted) {
                effect.EffectRisingPillarsTargeted("effect\\ring_red.tga", c.kind);
            } else {
                effect.EffectRisingPillars("effect\\ring_red.tga", c.kind);
            }
            EXPECT_EQ(RandomLeft(), 0u) << c.kind;
            const CEffectPrim& prim = *PrimsOf(effect)[0];
            EXPECT_FLOAT_EQ(prim.m_curSize, c.size) << c.kind;
            for (int k : {0, 3}) {
                const PrimScratch& pillar = prim.m_scratch[k];
                const Pillar& want = k == 0 ? c.first : c.last;
                EXPECT_EQ(pillar.kind, 1);
                EXPECT_EQ(pillar.arc, 360);
                EXPECT_EQ(pillar.angle, 90 * k);
                EXPECT_EQ(pillar.alpha, c.alpha) << c.kind;
                EXPECT_EQ(pillar.tick, want.tick) << c.kind << " " << k;
                EXPECT_NEAR(pillar.points[0].x, want.x, 1e-4f) << c.kind << " " << k;
                EXPECT_NEAR(pillar.points[0].z, want.z, 1e-4f) << c.kind << " " << k;
                EXPECT_FLOAT_EQ(pillar.points[0].y, 0.0f);
                EXPECT_FLOAT_EQ(pillar.radius, want.radius) << c.kind << " " << k;
                EXPECT_FLOAT_EQ(pillar.height, want.maxHeight) << c.kind << " " << k;
                EXPECT_EQ(pillar.param, 0);
                EXPECT_EQ(pillar.tilt, 90);
                EXPECT_FLOAT_EQ(pillar.points[3].x, c.targeted ? 10.0f : 0.0f);
                EXPECT_FLOAT_EQ(pillar.points[3].y, c.targeted ? -2.0f : 0.0f);
                EXPECT_FLOAT_EQ(pillar.points[3].z, c.targeted ? 20.0f : 0.0f);
            }
        }
    });
}

TEST_F(RoutineTest, RipplesStartAgainEveryHundredTicksWhereTheyWereMade) {
    const struct {
        int id;
        float size;
        int mode;
    } cases[] = {{822, 4.0f, 4}, {825, 4.0f, 4}, {827, 8.0f, 4}, {828, 6.0f, 4}, {1569, 28.0f, 1}};
    AllowUnscriptedDraws(); // the other routines of these entries draw too
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const auto& c : cases) {
            CTesEffect& effect = Start(actor, c.id);
            effect.m_pos = C3dVector{-1.0f, 0.0f, -1.0f};
            std::vector<int> ticks;
            for (int t = 0; t < 250; ++t) {
                const std::size_t before = OfId(effect, 63).size();
                RunAt(effect, t);
                if (OfId(effect, 63).size() != before) {
                    ticks.push_back(t);
                }
            }
            EXPECT_EQ(ticks, (std::vector<int>{0, 100, 200})) << c.id;
            const CEffectPrim& prim = *OfId(effect, 63)[0];
            EXPECT_EQ(prim.m_texList[0], Tex("effect\\ring_white.tga"));
            EXPECT_FLOAT_EQ(prim.m_curSize, c.size) << c.id;
            for (int k = 0; k < 3; ++k) {
                const PrimScratch& ring = prim.m_scratch[k];
                EXPECT_EQ(ring.kind, 1);
                EXPECT_EQ(ring.tick, -10 * k);
                EXPECT_FLOAT_EQ(ring.height, 6.001f);
                EXPECT_FLOAT_EQ(ring.radius, 0.0f);
                EXPECT_EQ(ring.angle, 25 * k);
                EXPECT_EQ(ring.tilt, 2 + k);
                EXPECT_EQ(ring.param, 100);
                EXPECT_EQ(ring.flags[0], 1);
                EXPECT_EQ(ring.flags[20], 1);
            }
            EXPECT_EQ(prim.m_scratch[3].kind, 0);
            EXPECT_EQ(prim.m_scratch[3].param, c.mode) << c.id << ": the mode of primitive 63";
        }
        // They stay where they were made; 29 is the scaled ripples' slow-fading mode.
        CTesEffect& still = Start(actor, 822);
        still.m_pos = C3dVector{-1.0f, 0.0f, -1.0f};
        still.EffectRipples(0);
        still.EffectRipplesScaled(29);
        EXPECT_FLOAT_EQ(still.m_pos.x, -1.0f);
        EXPECT_EQ(PrimsOf(still)[1]->m_scratch[3].param, 5);
        EXPECT_FLOAT_EQ(PrimsOf(still)[1]->m_curSize, 29.0f);
        EXPECT_NE(TakeSounds().find("1:effect\\dimension.wav"), std::string::npos) << "825's own sound";
    });
}

} // namespace
} // namespace fxtest
