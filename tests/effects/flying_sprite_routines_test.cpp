// Sprite routines: fists and fireballs flying at the target, festive sprites, the sprite
// ring, the looping space picture and the forest figures.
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

const std::string kEffectFolder = "\xC0\xCC\xC6\xD1\xC6\xAE\\"; // the effect sprite folder
// Both folder strings end in a backslash, so a sprite name can be appended as it is.
const std::string kMonsterFolder = "\xB8\xF3\xBD\xBA\xC5\xCD\\";

// Supplies the sprite files for the tests below. Each test writes them before it launches
// anything, as the routines look them up by name and several tests check that a sprite was found.
class FlyingSpriteRoutineTest : public RoutineTest {
protected:
    // Sprites of eight single-frame actions under every name these routines load.
    void WriteSprites() {
        CSprWriter spr;
        // Sixteen pixels for the 4 by 4 image, all with palette index 1.
        spr.AddPaletteImage(4, 4, std::vector<BYTE>(16, 1));
        CActWriterFile act;
        CActWriterMotion motion;
        CActClip clip;
        clip.spriteIndex = 0;
        motion.clips = {CActWriterClip{clip, 0, 0}};
        // Eight actions with one frame each, all showing the same clip. More than one action is
        // needed because 364 plays action 1.
        act.actions = std::vector<std::vector<CActWriterMotion>>(8, std::vector<CActWriterMotion>(1, motion));
        for (const char* name :
             {"\xB3\xB2_\xB7\xCE\xC4\xCF\xC6\xAE\xC6\xDD\xC4\xA1", "fireball", "heartday", "05heartday", "fast",
              "ts2effect", "m_ef03", "m_ef05", "digital_space\\digital_space"}) {
            WriteSprite(kEffectFolder + name, spr, act);
        }
        WriteSprite(kMonsterFolder + "forestmaid", spr, act);
    }
};

TEST_F(FlyingSpriteRoutineTest, EachIdLaunchesOnItsFrames) {
    WriteSprites();
    struct Case {
        int id;
        const char* launches; // ticks 0..19
    } cases[] = {
        {806, "0:5 2:5 4:5 6:5"},
        {935, "0:5 2:5 4:5 6:5"},
        {891, "0:5 1:5 2:5 3:5 6:5 7:5 8:5 9:5 12:5 13:5 14:5 15:5"},
        {913, "0:5 1:5 2:5 3:5 6:5 7:5 8:5 9:5 12:5 13:5 14:5 15:5"},
        {364, "0:5"},
        {545, "0:5"},
        {901, "0:167 1:167"},
        {941, "0:167 1:167"},
        {1240, "0:168"},
        {851, "0:152 1:152 2:152 3:152 4:152 5:152 6:152 7:152 8:152 9:152"},
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 2.0f, 3.0f);
            DrawsAlways(5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            // The target lies 38 units from the owner along x, well outside the 3 units at which a
            // flying sprite ends.
            effect->m_targetPos = {40.0f, 0.0f, 3.0f};
            EXPECT_EQ(Launches(*effect, 20), c.launches) << c.id;
        });
    }
}

// The fists: their flight covers the distance in 20 frames, the first keeps the action's
// colours, the after-images fade (60, 40, 20), the green ones take their own alphas down
// to -40, which draws nothing.
TEST_F(FlyingSpriteRoutineTest, FistsFlyAtTheTargetWithFainterAfterImages) {
    WriteSprites();
    struct Case {
        int id;
        float alphas[3]; // frames 2, 4, 6
        int red;
    } cases[] = {{806, {60, 40, 20}, 255}, {935, {120, 40, -40}, 105}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            // Start and target are set so that they lie exactly 40 units apart along z, which
            // makes the expected step 40 / 20 = 2. It is stored with a minus sign.
            effect->m_pos = {0.0f, 0.0f, 0.0f};
            effect->m_targetPos = {0.0f, 0.0f, 40.0f};
            for (int tick = 0; tick <= 6; ++tick) {
                RunAt(*effect, tick);
            }
            const std::vector<CEffectPrim*> fists = PrimsOf(*effect);
            ASSERT_EQ(fists.size(), 4u);
            // Of the four fists only the first carries flag 0x200. The after-images are checked
            // below to be without it.
            EXPECT_NE(fists[0]->m_flags & 0x200u, 0u) << c.id;
            for (std::size_t i = 0; i < fists.size(); ++i) {
                const CEffectPrim& fist = *fists[i];
                EXPECT_NE(fist.m_flags & 0x100u, 0u) << "ends at the target";
                EXPECT_NEAR(fist.m_dist, -2.0f, 1e-3f) << c.id << " 40 units in 20 frames";
                EXPECT_EQ(fist.m_red, c.red);
                // The first fist has no entry in the table, so fist i uses alphas[i - 1]. For 935
                // the alphas fall by 80 from the first fist's 200, to 120, 40 and -40.
                if (i > 0) {
                    EXPECT_FLOAT_EQ(fist.m_alpha, c.alphas[i - 1]) << c.id << " fist " << i;
                    EXPECT_EQ(fist.m_flags & 0x200u, 0u);
                }
            }
            if (c.id == 935) {
                EXPECT_FLOAT_EQ(fists[0]->m_alpha, 200.0f);
                // Packing keeps the low eight bits: 256 - 40 = 216, which is 0xD8. The float alpha
                // beside it keeps the sign, so the two disagree on purpose.
                EXPECT_EQ(fists[3]->m_parts[0].color >> 24, 0xD8u) << "-40 packs as its low byte";
                EXPECT_FLOAT_EQ(fists[3]->m_parts[0].alpha, -40.0f) << "which the sprite drawing does not draw";
            }
        });
    }
}

// A fist whose target is within 3 units of it ends on its first frame (through the frame).
TEST_F(FlyingSpriteRoutineTest, AFistAtItsTargetEndsAtOnce) {
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 2.0f, 2.0f);
        CTesEffect* effect = actor.LaunchEffect(806, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        // Owner and target share x and differ by 1 in z, which is inside the 3 units.
        effect->m_targetPos = {2.0f, 0.0f, 3.0f};
        Frame(mode, 1);
        Frame(mode, 1);
        // The effect pointer is only compared here and not followed, so the check does not depend
        // on the effect still existing after the two frames.
        for (const CEffectPrim* prim : Prims(mode)) {
            EXPECT_NE(prim->m_master, effect) << "the fist at its target is gone";
        }
    });
}

TEST_F(FlyingSpriteRoutineTest, BlueVolleysTurnTheirBurstsApartInTheirColours) {
    WriteSprites();
    struct Case {
        int id;
        int blues[3][2]; // red (= green) by burst
    } cases[] = {{891, {{55, 0}, {30, 0}, {5, 0}}}, {913, {{155, 0}, {130, 0}, {105, 0}}}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_pos = {0.0f, 0.0f, 0.0f};
            effect->m_targetPos = {0.0f, 0.0f, 40.0f};
            for (int tick = 0; tick < 16; ++tick) {
                RunAt(*effect, tick);
            }
            // One sound for the whole volley, on frame 5 between the first and second burst, and
            // none for the later ones.
            EXPECT_EQ(TakeSounds(), "5:effect\\EF_FireBall.wav");
            const std::vector<CEffectPrim*> shots = PrimsOf(*effect);
            ASSERT_EQ(shots.size(), 12u);
            // The first burst is not turned, so its first shot gives the plain direction to the
            // target, from which the other turns are measured.
            const float aim = shots[0]->m_angle;
            for (int burst = 0; burst < 3; ++burst) {
                // Shots 1, 5 and 9, the second of each burst of four. Red and green drop by 25
                // from burst to burst, 55, 30 and 5 for 891, while blue stays at 255.
                const CEffectPrim& shot = *shots[static_cast<std::size_t>(burst * 4 + 1)];
                EXPECT_EQ(shot.m_red, c.blues[burst][0]) << c.id << " burst " << burst;
                EXPECT_EQ(shot.m_green, c.blues[burst][0]);
                EXPECT_EQ(shot.m_blue, 255);
                EXPECT_FLOAT_EQ(shot.m_alpha, 160.0f) << "the second shot of each burst";
                const float turn = burst == 0 ? 0.0f : burst == 1 ? 5.0f : -5.0f;
                // The remainder makes angles a full turn apart equal: with an aim of 0 a shot
                // stored as 355 and turned by -5 leaves 360, which becomes 0.
                EXPECT_NEAR(std::remainder(shot.m_angle - aim - turn, 360.0f), 0.0f, 1e-3f) << burst;
            }
        });
    }
}

// The blue volleys draw their fireballs additively (render flags 5); the older volley of
// effect 751 keeps the primitive's own flags.
TEST_F(FlyingSpriteRoutineTest, BlueVolleysDrawTheirFireballsAdditively) {
    WriteSprites();
    struct Case {
        int id;
        int renderFlag;
    } cases[] = {{891, 5}, {913, 5}, {751, 1}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5, 0.0f, 0.0f);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            effect->m_targetPos = {0.0f, 0.0f, 40.0f};
            // Sixteen frames reach the end of the last burst, so all twelve shots are there to be
            // checked, for 751 as well.
            for (int tick = 0; tick < 16; ++tick) {
                RunAt(*effect, tick);
            }
            TakeSounds();
            const std::vector<CEffectPrim*> shots = PrimsOf(*effect);
            ASSERT_EQ(shots.size(), 12u) << c.id;
            for (const CEffectPrim* shot : shots) {
                EXPECT_EQ(shot->m_renderFlag, c.renderFlag) << c.id;
            }
        });
    }
}

TEST_F(FlyingSpriteRoutineTest, FestiveSpritesPickTheirFileDelayAndAction) {
    WriteSprites();
    struct Case {
        int id;
        int delay;
        int action;
        bool addedFlag;
    } cases[] = {{363, 2, 0, false}, {364, 2, 1, false}, {509, 4, 0, false}, {519, 4, 0, false}, {545, 4, 0, true}};
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CGameActor& actor = AddActor(mode, 5);
            CTesEffect* effect = actor.LaunchEffect(c.id, 0, 0, 0, 0);
            ASSERT_NE(effect, nullptr);
            RunAt(*effect, 0);
            // The vector returned here is gone after this line, but the reference stays good
            // because the primitive belongs to the effect. front() needs at least one primitive,
            // so frame 0 must have launched.
            const CEffectPrim& sprite = *PrimsOf(*effect).front();
            EXPECT_EQ(sprite.m_frameDelay, c.delay) << c.id;
            EXPECT_EQ(sprite.m_curAction, c.action) << c.id;
            // Only 545 adds bit 0x200 to its render flags. The other bits are left out of the
            // comparison.
            EXPECT_EQ((sprite.m_renderFlag & 0x200) != 0, c.addedFlag) << c.id;
            EXPECT_EQ(sprite.m_duration, effect->m_duration);
            EXPECT_NE(sprite.m_sprRes, nullptr) << c.id;
            EXPECT_EQ(TakeSounds(), "0:effect\\heartday.wav");
        });
    }
}

TEST_F(FlyingSpriteRoutineTest, TheRingPlacesEightSpritesEvery45Degrees) {
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(923, 0, 0, 0, 0); // kind 10
        ASSERT_NE(effect, nullptr);
        // The ring takes two frames: each launches one primitive with four layers, and together
        // they hold the eight sprites.
        RunAt(*effect, 0);
        RunAt(*effect, 1);
        const std::vector<CEffectPrim*> rings = PrimsOf(*effect);
        ASSERT_EQ(rings.size(), 2u);
        for (std::size_t r = 0; r < 2; ++r) {
            for (int k = 0; k < 4; ++k) {
                const PrimScratch& layer = rings[r]->m_scratch[k];
                // The first primitive covers 0 to 135 degrees and the second 180 to 315. For r = 1
                // and k = 2 this is (4 + 2) * 45 = 270, which puts the sprite at x 0 and z -5.
                const int spin = static_cast<int>(r * 4 + static_cast<std::size_t>(k)) * 45;
                EXPECT_EQ(layer.angle, spin);
                EXPECT_NEAR(layer.points[0].x, CosDeg(spin) * 5.0f, 1e-4f);
                EXPECT_FLOAT_EQ(layer.points[0].y, -5.0f);
                EXPECT_NEAR(layer.points[0].z, SinDeg(spin) * 5.0f, 1e-4f);
                EXPECT_EQ(layer.flags[0], 1);
            }
        }
    });
}

// Through the real frame: the space picture and its sprite start over one frame before
// the end, so both run on; another id launches its primitive without a sprite.
TEST_F(FlyingSpriteRoutineTest, TheSpacePictureRunsOnUntilTheOwnerGoes) {
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(1240, 0, 0, 0, 0);
        ASSERT_NE(effect, nullptr);
        effect->SetDuration(5);
        Frame(mode, 1);
        ASSERT_EQ(effect->m_primList.size(), 1u);
        CEffectPrim* picture = effect->m_primList.front();
        // Shortened as well as the effect, and only now, because the primitive does not exist
        // until the first frame has run.
        picture->m_duration = 5;
        EXPECT_NE(picture->m_sprRes, nullptr);
        EXPECT_EQ(picture->m_renderFlag, 0x209);
        // Twelve more frames are over twice the duration of 5, so an effect or picture that did
        // not start over would have ended by now. Counters still below 5 afterwards show that both
        // did.
        for (int frame = 0; frame < 12; ++frame) {
            Frame(mode, 1);
        }
        EXPECT_TRUE(actor.HasEffect(1240));
        EXPECT_LT(effect->m_stateCnt, 5);
        ASSERT_EQ(effect->m_primList.size(), 1u);
        EXPECT_LT(picture->m_stateCnt, 5);

        CTesEffect* plain = actor.LaunchEffect(1240, 0, 0, 0, 0);
        // Called directly with an id the routine has no sprite for. No frame has run on this
        // effect yet, so the one primitive in its list comes from this call.
        plain->EffectDigitalSpace(7);
        ASSERT_EQ(plain->m_primList.size(), 1u);
        EXPECT_EQ(plain->m_primList.front()->m_sprRes, nullptr) << "another id gives no sprite";
        // Runs a frame with the primitive that has no sprite, to show that it leaves no stray
        // triangles behind.
        Frame(mode, 1);
        EXPECT_EQ(StrayTriangles(mode), 0);
    });
}

TEST_F(FlyingSpriteRoutineTest, ForestFiguresDrawTwelveAnglesPerLayer) {
    WriteSprites();
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5);
        CTesEffect* effect = actor.LaunchEffect(852, 0, 0, 0, 0); // kind 2
        ASSERT_NE(effect, nullptr);
        std::vector<int> draws;
        // Four layers with twelve angles each make 48 draws. Multiples of 7 give every draw a
        // different value, at most 47 * 7 = 329, so an angle stored in the wrong place is noticed.
        for (int i = 0; i < 48; ++i) {
            draws.push_back(i * 7);
        }
        ScriptRandom(draws);
        RunAt(*effect, 0);
        EXPECT_EQ(RandomLeft(), 0u);
        const CEffectPrim& figure = *PrimsOf(*effect).front();
        // The last angle of layer 2 is draw 2 * 12 + 11 = 35, so 35 * 7 = 245 is expected. This
        // holds only if the layers are filled one after the other, twelve draws at a time.
        EXPECT_FLOAT_EQ(figure.m_scratch[2].values[11], static_cast<float>((2 * 12 + 11) * 7 % 360));
        EXPECT_EQ(figure.m_scratch[3].flags[0], 2);
        EXPECT_FLOAT_EQ(figure.m_curSize, 0.3f);
        EXPECT_EQ(figure.m_renderFlag & 0x200, 0x200);
        EXPECT_EQ(figure.m_frameDelay, 8);
        EXPECT_FLOAT_EQ(figure.m_alpha, 0.0f);
    });
}

} // namespace
} // namespace fxtest
