// Sprite afterimages, auras, drifting and ground sprites (152, 153, 167, 168) through the
// game mode's frame, and the effects of textured marks, walls and thunder balls (effects
// 93, 94, 114, 116, 118, 137, 159, 160, 196, 452, 1051) tick by tick.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "actors/game_actor.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/routine_fixture.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Steps primitives and effects tick by tick and compares their state and drawn quads with worked
// values. The sprite tests launch a primitive, attach a sprite written in SetUp, whose action is
// built from clips naming images by index, fill its scratch elements and call InitParts; its own
// quads are then found by comparing a frame with it hidden to one with it shown. The textured
// tests launch effects on an actor, read the launches back as text such as "0:15x4" and inspect
// the resulting primitives. The thunder ball is followed through whole frames until it leaves the
// mode.
CActWriterMotion Clips(std::initializer_list<int> indices) {
    CActWriterMotion motion;
    for (int index : indices) {
        CActClip clip;
        clip.spriteIndex = index;
        motion.clips.push_back(CActWriterClip{clip, 0, 0});
    }
    return motion;
}

// Supplies the sprite files and the helpers that separate a primitive's own quads from everything
// else drawn outside the primitives in the same frame.
class SpriteExtraTest : public RecordedPrimTest {
protected:
    void SetUp() override {
        RecordedPrimTest::SetUp();
        WriteSpark(3);
        // "gap": a first clip past the sprite's images, then a good one.
        CSprWriter spr;
        RawPalette palette{};
        palette[4] = 0xFF;
        spr.SetPalette(palette);
        spr.AddPaletteImage(4, 2, std::vector<BYTE>(8, 1));
        CActWriterFile act;
        act.actions.resize(1);
        // The sprite holds a single image, number 0, so clip index 7 has no image while the clip
        // after it does.
        act.actions[0] = {Clips({7, 0})};
        WriteSprite("gap", spr, act);
    }
    // The delay of 1000 ticks holds the sprite on one motion for as long as these tests run, so
    // changes in the drawing come from the primitive's own state. The caller still sets up the
    // elements and calls InitParts.
    CEffectPrim* LaunchSprite(CGameMode& mode, int primId, const char* name = "spark") {
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        prim->SetSprite((std::string(name) + ".spr").c_str());
        prim->SetAction((std::string(name) + ".act").c_str());
        prim->m_frameDelay = 1000;
        return prim;
    }
    // Colours of the sprite quads drawn outside the primitives in a frame without a tick.
    std::vector<std::uint32_t> Colors(CGameMode& mode) {
        Frame(mode, 0);
        std::vector<std::uint32_t> colors;
        for (const DrawnPrim* drawn : DrawnOutsidePrims(mode)) {
            // The mask leaves out the alpha byte, so a black quad is skipped however strong it is.
            // The first vertex stands for the whole quad.
            if ((drawn->vertices[0].diffuse & 0xFFFFFF) != 0) { // the screen's own dark fade
                colors.push_back(drawn->vertices[0].diffuse);
            }
        }
        // The set_difference in SpriteColors needs both of its lists in ascending order.
        std::sort(colors.begin(), colors.end());
        return colors;
    }
    // The colours of the sprite quads the primitive draws (the lists order them), sorted.
    std::vector<std::uint32_t> SpriteColors(CGameMode& mode, CEffectPrim* prim) {
        // No tick passes between the two frames, so hiding and showing the primitive is the only
        // thing that changes between them. It is left visible afterwards.
        prim->m_isVisible = 0;
        const std::vector<std::uint32_t> others = Colors(mode);
        prim->m_isVisible = 1;
        const std::vector<std::uint32_t> all = Colors(mode);
        std::vector<std::uint32_t> own;
        // Repeated colours are kept by count: three equal quads in the full frame and one among
        // the others leave two.
        std::set_difference(all.begin(), all.end(), others.begin(), others.end(), std::back_inserter(own));
        return own;
    }
    // Lets an expected list be written sprite by sprite and still match the sorted result.
    static std::vector<std::uint32_t> Sorted(std::vector<std::uint32_t> colors) {
        std::sort(colors.begin(), colors.end());
        return colors;
    }
};

// Look 2 adds 3 a tick and look 0 adds 1, for each element in use: two elements of look 2 reach 5
// * 3 * 2 = 30 in five ticks. The rise does not go on for ever. After 40 ticks look 2 stands at
// 87, which is 29 steps of 3; the same rise from 50 would give 137 and is held at 100. Look 0
// stands at 10 after 20 ticks.
TEST_F(SpriteExtraTest, AfterimagesRaiseTheObjectAlphaOncePerElementByTheirLook) {
    struct Case {
        int look;
        int elements;
        int ticks;
        float start;
        float alpha;
    };
    const Case cases[] = {{2, 1, 10, 0.0f, 30.0f}, {2, 1, 40, 0.0f, 87.0f}, {2, 1, 40, 50.0f, 100.0f},
                          {0, 1, 5, 0.0f, 5.0f},   {0, 1, 20, 0.0f, 10.0f}, {2, 2, 5, 0.0f, 30.0f}};
    AllowUnscriptedDraws(); // new wander targets
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSprite(mode, 152);
            prim->m_alpha = c.start;
            for (int k = 0; k < c.elements; ++k) {
                // A kind of 1 marks the element as in use; the others add nothing to the alpha.
                prim->m_scratch[k].kind = 1;
                prim->m_scratch[k].flags[0] = static_cast<std::uint8_t>(c.look);
            }
            prim->InitParts();
            for (int t = 0; t < c.ticks; ++t) {
                Frame(mode, 1);
            }
            EXPECT_FLOAT_EQ(prim->m_alpha, c.alpha) << c.look << " x" << c.elements << " after " << c.ticks;
            // Clears the primitives away so that the next case starts with its own alone.
            EndAll(mode);
        }
    });
}

TEST_F(SpriteExtraTest, AfterimagesDrawTheSecondAtHalfAlphaAndEveryGlowWhole) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSprite(mode, 152);
        prim->m_alpha = 80.0f;
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.flags[0] = 2;
        e.points[0] = C3dVector{10.0f, 0.0f, 0.0f};
        prim->InitParts();
        // The top byte is the alpha: 80 is 0x50 and its half, 40, is 0x28. The three sprite quads
        // each come with a glow, and the glow of the second keeps 0x50 although its sprite is
        // halved.
        EXPECT_EQ(SpriteColors(mode, prim),
                  Sorted({0x50FFFFFF, 0x500AFF0A, 0x28FFFFFF, 0x500AFF0A, 0x50FFFFFF, 0x500AFF0A}));
        e.flags[0] = 0;
        // The look is changed after InitParts and still takes effect, since the glow's colour is
        // chosen when drawing.
        EXPECT_EQ(SpriteColors(mode, prim),
                  Sorted({0x50FFFFFF, 0x5064FF64, 0x28FFFFFF, 0x5064FF64, 0x50FFFFFF, 0x5064FF64}))
            << "the pale green glow";
        prim->m_alpha = 0.0f;
        EXPECT_TRUE(SpriteColors(mode, prim).empty());
    });
}

// The alpha of 100 appears as 0x64 in both quads, so only the three colour bytes vary. Kind and
// strength together choose the outline, while the red flag in the last case tints the sprite
// itself from white to 0xFF0101.
TEST_F(SpriteExtraTest, AnAuraOutlinesInTheColourOfItsKindAndStrength) {
    struct Case {
        int kind, strength, red;
        std::uint32_t sprite, outline;
    };
    const Case cases[] = {{13, 1, 0, 0x64FFFFFF, 0x646565FF},
                          {2, 0, 0, 0x64FFFFFF, 0x64FFFF01},
                          {8, 5, 0, 0x64FFFFFF, 0x64FFFFFF},
                          {9, 2, 0, 0x64FFFFFF, 0x6465FF65},
                          {4, 1, 1, 0x64FF0101, 0x64FF3333}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSprite(mode, 153);
            prim->m_alpha = 100.0f;
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[0] = static_cast<std::uint8_t>(c.kind);
            e.flags[1] = static_cast<std::uint8_t>(c.strength);
            e.flags[2] = static_cast<std::uint8_t>(c.red);
            prim->InitParts();
            EXPECT_EQ(SpriteColors(mode, prim), Sorted({c.sprite, c.outline})) << c.kind << " strength " << c.strength;
            EndAll(mode);
        }
    });
}

TEST_F(SpriteExtraTest, AnAuraFadesInToItsCapAndOutOverItsLast50Ticks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSprite(mode, 153);
        prim->m_duration = 100;
        prim->m_alpha = 0.0f;
        prim->m_scratch[0].kind = 1;
        prim->InitParts();
        // Forty ticks are enough to reach the cap of 150, and the duration of 100 leaves the
        // fade-out still ten ticks away.
        Frame(mode, 40);
        EXPECT_FLOAT_EQ(prim->m_alpha, 150.0f);
        // This makes 51 ticks in all, one into the fade-out: 150 - 5 = 145.
        Frame(mode, 11);
        EXPECT_FLOAT_EQ(prim->m_alpha, 145.0f) << "from tick 51";
    });
}

// With flag 0x200 the look decides both colours; without it sprite and glow both take the part's
// colour, alpha included. Looks 0 and 1 draw the glow at 0x7F, fainter than the sprite at 0xD8,
// while look 7 gives both in full white.
TEST_F(SpriteExtraTest, ADriftingSpriteGlowsInItsLookOrThePartsColour) {
    struct Case {
        std::uint32_t flags;
        int look;
        std::uint32_t sprite, glow;
    };
    const Case cases[] = {{0x200, 0, 0xD8FFFFFF, 0x7FFF3737},
                          {0x200, 1, 0xD83737FF, 0x7F3737FF},
                          {0x200, 7, 0xFFFFFFFF, 0xFFFFFFFF},
                          {0, 1, 0x80112233, 0x80112233}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSprite(mode, 167);
            prim->m_flags = c.flags;
            prim->InitParts();
            // Set after InitParts, so that the set-up cannot overwrite it.
            prim->m_parts[0].color = 0x80112233;
            // The look goes into every element, because unused ones are drawn as well: the
            // expected list holds four pairs of sprite and glow though no kind is set.
            for (PrimScratch& e : prim->m_scratch) {
                e.flags[0] = static_cast<std::uint8_t>(c.look);
            }
            EXPECT_EQ(SpriteColors(mode, prim),
                      Sorted({c.sprite, c.glow, c.sprite, c.glow, c.sprite, c.glow, c.sprite, c.glow}))
                << c.flags << " look " << c.look << ": every element draws, in use or not";
            EndAll(mode);
        }
    });
}

TEST_F(SpriteExtraTest, ADriftingSpriteMovesItsElementsAlongTheirHeadings) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSprite(mode, 167);
        // The second element is the one in use, which leaves the first as the control that must
        // not move.
        PrimScratch& e = prim->m_scratch[1];
        e.kind = 1;
        e.angle = 90;
        e.values[0] = 2.0f;
        prim->InitParts();
        Frame(mode, 3);
        // Three ticks at 2 units along heading 90 give 6 on z. The x part comes from a cosine that
        // need not be exactly zero, hence the tolerance.
        EXPECT_NEAR(e.points[0].z, 6.0f, 1e-5f);
        EXPECT_NEAR(e.points[0].x, 0.0f, 1e-5f);
        EXPECT_FLOAT_EQ(prim->m_scratch[0].points[0].z, 0.0f) << "elements not in use stay";
    });
}

TEST_F(SpriteExtraTest, AGroundSpriteStandsOnTheGroundUnderItsOwner) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSprite(mode, 168);
        const float ground = mode.GetWorld()->attr->GetHeight(m_effect->m_pos.x, m_effect->m_pos.z);
        // The sprite's quad with the owner on the ground and high above a cliff edge.
        std::vector<std::vector<float>> corners;
        for (float above : {0.0f, 40.0f}) {
            // Subtracting raises the owner, so the second pass puts it 40 units above the ground.
            m_effect->m_pos.y = ground - above;
            // As in SpriteColors, a frame without the primitive shows what else is drawn. Here
            // quads are told apart by their corners, because the place is what the test compares.
            prim->m_isVisible = 0;
            Frame(mode, 0);
            std::vector<const DrawnPrim*> others = DrawnOutsidePrims(mode);
            prim->m_isVisible = 1;
            Frame(mode, 0);
            std::vector<float> own;
            // Flattens a quad into its screen x and y values, so two quads count as the same when
            // all their corners agree.
            const auto points = [](const DrawnPrim* d) {
                std::vector<float> xy;
                for (const CScreenVertex& v : d->vertices) {
                    xy.push_back(v.x);
                    xy.push_back(v.y);
                }
                return xy;
            };
            for (const DrawnPrim* d : DrawnOutsidePrims(mode)) {
                bool seen = false;
                for (const DrawnPrim* o : others) {
                    seen = seen || points(o) == points(d);
                }
                if (!seen) {
                    const std::vector<float> xy = points(d);
                    own.insert(own.end(), xy.begin(), xy.end());
                }
            }
            // Without this check two empty lists would compare equal below, and a sprite that is
            // never drawn would pass.
            ASSERT_FALSE(own.empty()) << above << ": " << others.size() << " others, " << DrawnOutsidePrims(mode).size()
                                      << " in all";
            corners.push_back(own);
            // The primitive's own position keeps the owner's height; only the drawing is put on
            // the ground.
            EXPECT_FLOAT_EQ(prim->m_pos.y, m_effect->m_pos.y) << "it still follows its owner";
        }
        EXPECT_EQ(corners[0], corners[1]) << "drawn at the ground height, not at the owner's";
    });
}

TEST_F(SpriteExtraTest, AGroundSpriteStopsAtItsFirstClipWithoutAnImage) {
    RunInGame([&](CGameMode& mode) {
        // The first clip of "gap" asks for image 7, which does not exist. Drawing stops there
        // instead of skipping ahead to the good clip.
        EXPECT_TRUE(SpriteColors(mode, LaunchSprite(mode, 168, "gap")).empty()) << "the later clip is not drawn";
        // The control: the same primitive with a sprite whose image exists draws one quad, so the
        // empty result above is due to the clip.
        EXPECT_EQ(SpriteColors(mode, LaunchSprite(mode, 168)).size(), 1u);
    });
}

// ---- Textured marks, walls and thunder balls ----

class TexturedMarkerTest : public RoutineTest {
protected:
    // Level 0 means that no level message is sent, so the effect keeps the level it starts with. A
    // failed launch is returned as null.
    CTesEffect* Start(CGameActor& actor, int id, int level = 0) {
        CTesEffect* effect = actor.LaunchEffect(id, 0.0f, 0.0f, 0.0f, 0.0f);
        if (effect != nullptr && level != 0) {
            effect->HandleMsg(nullptr, EM_SET_LEVEL, level, 0, 0);
        }
        return effect;
    }
    // Compares texture pointers, which relies on the manager handing out the same texture again
    // for the same name. The slot is checked first, so a primitive with too few textures gives
    // false instead of a read past its count.
    static bool HasTexture(const CEffectPrim& prim, int slot, const char* name) {
        return slot < prim.m_texCount && prim.m_texList[slot] == g_TexMgr.GetTexture(name, 0);
    }
};

TEST_F(TexturedMarkerTest, TheLockOnMarkDeepensItsRedWithTheLevelAndTurnsGreenAt11) {
    struct Case {
        int id, level;
        int red, green, blue;
        float spin;
        const char* texture;
    };
    // Below 11 the red stays at 250 while green and blue lose 25 for each level: level 4 gives 250
    // - 4 * 25 = 150 and level 10 gives 0. Level 11 switches to pure green. The party mark of 160
    // has its own fixed colour and does not turn.
    const Case cases[] = {{159, 11, 0, 250, 0, 4.5f, "effect\\LockOn128.tga"},
                          {159, 10, 250, 0, 0, 4.5f, "effect\\LockOn128.tga"},
                          {159, 0, 250, 250, 250, 4.5f, "effect\\LockOn128.tga"},
                          {159, 4, 250, 150, 150, 4.5f, "effect\\LockOn128.tga"},
                          {160, 4, 50, 50, 253, 0.0f, "effect\\party.tga"}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, c.id, c.level);
            // The text reads as counter and primitive: one primitive 15 launched at counter 0 and
            // nothing more in three ticks.
            ASSERT_EQ(Launches(*effect, 3), "0:15") << c.id;
            const CEffectPrim& mark = *PrimsOf(*effect)[0];
            EXPECT_EQ(mark.m_duration, 9999);
            EXPECT_EQ(mark.m_red, c.red) << c.id << " level " << c.level;
            EXPECT_EQ(mark.m_green, c.green) << c.id << " level " << c.level;
            EXPECT_EQ(mark.m_blue, c.blue) << c.id << " level " << c.level;
            EXPECT_FLOAT_EQ(mark.m_angleSpeed, c.spin);
            EXPECT_FLOAT_EQ(mark.m_angle3, 90.0f);
            EXPECT_FLOAT_EQ(mark.m_width, 4.0f);
            EXPECT_TRUE(HasTexture(mark, 0, c.texture)) << c.id;
        }
    });
}

TEST_F(TexturedMarkerTest, MarksLieOnTheGroundUnderAMovingOwnerAndRelaunchWhenTheCounterWraps) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        for (int id : {159, 160}) {
            CTesEffect* effect = Start(actor, id);
            RunAt(*effect, 0);
            // One place lies far above the ground level's y and one below it, so a mark that
            // copied the actor's height would be caught.
            for (const C3dVector& to : {C3dVector{10.0f, -50.0f, 12.0f}, C3dVector{-6.0f, 3.0f, 2.0f}}) {
                actor.m_pos = to;
                RunAt(*effect, 5);
                EXPECT_FLOAT_EQ(effect->m_pos.x, to.x);
                EXPECT_FLOAT_EQ(effect->m_pos.z, to.z);
                // The 2 is subtracted, which holds the mark slightly above the ground.
                EXPECT_FLOAT_EQ(effect->m_pos.y, mode.GetWorld()->attr->GetHeight(to.x, to.z) - 2.0f) << id;
            }
            // The runs at counter 5 move the effect but launch nothing.
            EXPECT_EQ(effect->m_primList.size(), 1u);
            // At 9998 the counter wraps to 0, where the launch happens. The new mark thus arrives
            // as the first one nears the end of its 9999 ticks.
            RunAt(*effect, 9998);
            EXPECT_EQ(effect->m_stateCnt, 0);
            EXPECT_EQ(effect->m_primList.size(), 2u) << "launched again";
        }
    });
}

TEST_F(TexturedMarkerTest, ThunderBurstsFlashEveryTwentyTicksAroundOnePlasmaBall) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* plain = Start(actor, 94);
        CTesEffect* other = Start(actor, 452);
        // The flashes come at 0, 20 and 40 and the ball at 10, so index 1 is the ball in both
        // lists and index 0 the first flash.
        ASSERT_EQ(Launches(*plain, 45), "0:15 10:15 20:15 40:15");
        ASSERT_EQ(Launches(*other, 45), "0:15 10:15 20:15 40:15");
        const std::vector<CEffectPrim*> a = PrimsOf(*plain);
        const std::vector<CEffectPrim*> b = PrimsOf(*other);
        EXPECT_EQ(a[0]->m_duration, 10);
        EXPECT_EQ(a[1]->m_duration, 300);
        EXPECT_EQ(a[1]->m_frameCount, 5);
        // The equal launch texts above guarantee lists of the same length, which makes b[i] valid.
        // The two effects share their timing and sizes and differ in their textures.
        for (std::size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i]->m_duration, b[i]->m_duration);
            EXPECT_EQ(a[i]->m_flags, b[i]->m_flags);
            EXPECT_EQ(a[i]->m_renderFlag, b[i]->m_renderFlag);
            EXPECT_FLOAT_EQ(a[i]->m_width, b[i]->m_width);
            EXPECT_FLOAT_EQ(a[i]->m_widthSpeed, b[i]->m_widthSpeed);
            EXPECT_EQ(a[i]->m_fadeOutStart, b[i]->m_fadeOutStart);
        }
        EXPECT_EQ(a[0]->m_renderFlag, 1 | 2 | 0x200);
        EXPECT_TRUE(HasTexture(*a[0], 0, "effect\\thunder_pang.bmp"));
        EXPECT_TRUE(HasTexture(*b[0], 0, "effect\\pokjuk_d.bmp"));
        EXPECT_TRUE(HasTexture(*a[1], 1, "effect\\thunder_plazma_blast_b.bmp"));
        EXPECT_TRUE(HasTexture(*b[1], 1, "effect\\thunder_ball_b.bmp"));
        EXPECT_TRUE(HasTexture(*b[1], 4, "effect\\twirl_soft.bmp"));
    });
}

// Each effect launches two pairs of walls at once, one pair on each side, turned with the owner.
// The green ones start at alpha 180 with no alpha speed; the violet ones start at 0 with a speed
// of 30 and a maximum of 180.
TEST_F(TexturedMarkerTest, WallsStandOnBothSidesOfTheOwnersFacing) {
    struct Case {
        int id;
        float half;
        float alpha, alphaMax, alphaSpeed;
        const char* texture;
    };
    const Case cases[] = {{137, 2.5f, 180.0f, 254.0f, 0.0f, "effect\\magic_green.tga"},
                          {114, 5.0f, 0.0f, 180.0f, 30.0f, "effect\\magic_violet.tga"}};
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        // The facing is 180 less the actor's angle: 180 - 150 = 30.
        actor.m_angle = 150.0f; // owner facing 30
        for (const Case& c : cases) {
            CTesEffect* effect = Start(actor, c.id);
            ASSERT_EQ(Launches(*effect, 2), "0:15x4") << c.id;
            EXPECT_EQ(effect->m_duration, 9999);
            const std::vector<CEffectPrim*> walls = PrimsOf(*effect);
            C3dMatrix turn;
            // Turning the offset (0, 0, half) by the facing gives the place of the first wall. For
            // a half of 2.5 it lies about 1.25 from the owner along x and 2.17 along z.
            turn.MakeRotationY(DegToRad(30));
            const C3dVector across = turn.TransformPoint(C3dVector{0.0f, 0.0f, c.half});
            EXPECT_FLOAT_EQ(walls[0]->m_posOffset.x, across.x);
            EXPECT_FLOAT_EQ(walls[0]->m_posOffset.z, across.z);
            // The first wall stands square to the facing, 30 + 90 = 120, and the second runs along
            // it at 30.
            EXPECT_FLOAT_EQ(walls[0]->m_angle, 120.0f);
            EXPECT_FLOAT_EQ(walls[1]->m_angle, 30.0f);
            EXPECT_FLOAT_EQ(walls[2]->m_posOffset.x, -across.x) << "the other side";
            for (const CEffectPrim* wall : walls) {
                EXPECT_EQ(wall->m_flags, 0x28u);
                EXPECT_EQ(wall->m_flipPeriod, 50);
                // The fade begins 35 ticks before the effect's duration of 9999 is over.
                EXPECT_EQ(wall->m_fadeOutStart, 9964);
                EXPECT_FLOAT_EQ(wall->m_alpha, c.alpha);
                EXPECT_FLOAT_EQ(wall->m_alphaMax, c.alphaMax);
                EXPECT_FLOAT_EQ(wall->m_alphaSpeed, c.alphaSpeed);
                EXPECT_TRUE(HasTexture(*wall, 0, c.texture));
            }
        }
    });
}

TEST_F(TexturedMarkerTest, PatchesAndTheCurseMarkSetUpTheirCards) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* water = Start(actor, 116);
        CTesEffect* ivy = Start(actor, 118);
        CTesEffect* curse = Start(actor, 196);
        // Throws away any sounds recorded up to here, so the list checked below holds only those
        // of the three runs.
        TakeSounds();
        EXPECT_EQ(Launches(*water, 3), "0:15");
        EXPECT_EQ(Launches(*ivy, 3), "0:15");
        EXPECT_EQ(Launches(*curse, 3), "0:15");
        // The curse mark was run as well, so its absence from this list shows that it makes no
        // sound.
        EXPECT_EQ(TakeSounds(), "0:effect\\wizard_waterball_chulung.wav 0:effect\\wizard_fire_ivy.wav");
        const CEffectPrim& w = *PrimsOf(*water)[0];
        EXPECT_EQ(w.m_flags, 0x140u);
        EXPECT_EQ(w.m_duration, water->m_duration);
        // The step is sized to the duration, so the card rises 25 units over its whole life
        // however long that is.
        EXPECT_FLOAT_EQ(w.m_step.y, -25.0f / static_cast<float>(water->m_duration));
        EXPECT_EQ(w.m_frameCount, 3);
        EXPECT_TRUE(HasTexture(w, 2, "effect\\water_out_c.bmp"));
        EXPECT_TRUE(HasTexture(*PrimsOf(*ivy)[0], 0, "effect\\fire_ivy.bmp"));
        const CEffectPrim& c = *PrimsOf(*curse)[0];
        EXPECT_FLOAT_EQ(c.m_posOffset.y, -30.0f);
        EXPECT_FLOAT_EQ(c.m_angleSpeed, 4.5f);
        EXPECT_TRUE(HasTexture(c, 0, "effect\\curse.bmp"));
    });
}

// The "x4" in the launch text means four primitives at the same counter. They share every value
// checked here except the starting angle of the orbit.
TEST_F(TexturedMarkerTest, OrbitGlintsLaunchFourOrbsAroundTheOwner) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* effect = Start(actor, 1051);
        EXPECT_EQ(Launches(*effect, 3), "0:171x4");
        const std::vector<CEffectPrim*> glints = PrimsOf(*effect);
        // A quarter turn apart, so the four are spread evenly round the owner; the order follows
        // the order of launching.
        const float orbits[4] = {0.0f, 90.0f, 180.0f, 270.0f};
        for (int i = 0; i < 4; ++i) {
            const CEffectPrim& g = *glints[static_cast<std::size_t>(i)];
            EXPECT_EQ(g.m_renderFlag, 5);
            EXPECT_EQ(g.m_duration, effect->m_duration);
            EXPECT_EQ(g.m_scratch[0].kind, 1);
            // The glint starts out invisible.
            EXPECT_EQ(g.m_scratch[0].alpha, 0);
            EXPECT_FLOAT_EQ(g.m_scratch[0].values[6], orbits[i]);
            EXPECT_FLOAT_EQ(g.m_scratch[0].values[7], -8.0f);
            EXPECT_FLOAT_EQ(g.m_scratch[0].radius, 8.0f);
            EXPECT_TRUE(HasTexture(g, 0, "effect\\lg_kings_grace.tga"));
        }
        EXPECT_TRUE(RunAt(*effect, 5)) << "it never ends the effect";
    });
}

// Uses the recorded frames of the game mode instead of running the routine alone, because the ball
// has to be moved and removed by the mode.
class ThunderBallTest : public RecordedPrimTest {};

TEST_F(ThunderBallTest, TheThunderBallReachesTheLaunchPointAtItsLastTick) {
    RunInGame([&](CGameMode& mode) {
        CGameActor& actor = AddActor(mode, 5, 3.0f, 4.0f);
        CTesEffect* effect = actor.LaunchEffect(93, 0.0f, 0.0f, 0.0f, 0.0f);
        ASSERT_NE(effect, nullptr);
        effect->m_forceRender = 1;
        effect->HandleMsg(nullptr, EM_SET_DURATION, 100, 0, 0); // the ball ends first
        // Set before the first frame, so the ball flies to this point. From the actor at (3, 4) it
        // is 30 along x and 40 along z, a distance of 50.
        effect->m_targetPos = C3dVector{33.0f, 0.0f, 44.0f};
        Frame(mode, 1);
        ASSERT_EQ(effect->m_primList.size(), 2u);
        // The ball is the later of the two primitives launched.
        CEffectPrim* ball = effect->m_primList.back();
        EXPECT_EQ(ball->m_frameCount, 6);
        // Searches the mode's list by address without reading through the pointer, so it can be
        // asked after the ball has been removed.
        const auto alive = [&] {
            const std::vector<CEffectPrim*> prims = Prims(mode);
            return std::find(prims.begin(), prims.end(), ball) != prims.end();
        };
        C3dVector last = ball->m_pos;
        int lastStep = 0;
        // The ball may only be read while it is alive, so that is tested first, and its place and
        // counter are saved before the frame that might end it. The limit of 40 stops the loop if
        // it never arrives.
        while (alive() && lastStep < 40) {
            last = ball->m_pos;
            lastStep = ball->m_stateCnt;
            Frame(mode, 1);
        }
        // Its twentieth step (counter 19) brings it within arrival distance of the point, one
        // step of 50 / 20 away, and ends it there.
        EXPECT_EQ(lastStep, 19);
        // The saved place is the one before the final step, so a full step of 2.5 still remains.
        EXPECT_NEAR(std::hypot(33.0f - last.x, 44.0f - last.z), 2.5f, 0.05f);
    });
}

} // namespace
} // namespace fxtest
