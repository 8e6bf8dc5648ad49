// Element primitives of several quads stepped and drawn through the game mode's frame:
// orbiting sprites, sphere cards, burst sparks, light rays and card shells (35, 43, 52,
// 54, 61, 99), boxes, the target beam and curtains (37, 38, 48, 64), sprites placed by
// element 0 (40, 46, 51), the glow orb (32), and the tier frames, dark panel and tile grid
// (68, 71, 72, 172).
#include <gtest/gtest.h>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/primitives/prim_routine_table.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "modes/game/game_mode.h"
#include "state/game_state.h"
#include "world/world.h"

namespace fxtest {
namespace {

// The tests share one pattern. They launch a primitive, write its elements straight into
// m_scratch, let Frame step and draw it for a number of ticks, then read both the element and the
// recorded triangles. Ticks add up over successive Frame calls, so inserting a Frame shifts the
// later expectations of that primitive. Loops over several kinds call EndAll between cases,
// because DrawnTriangles counts the whole mode and not one primitive.
class ElementShapeTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 5000); }
};

TEST_F(ElementShapeTest, EveryIdOfTheseFamiliesHasItsRoutinesAndSharesTheDrawers) {
    // Each id passed in must have a row, since the lookup result is dereferenced at once.
    const auto row = [](int id) { return *FindPrimRoutines(id); };
    for (int id : {26, 27, 28, 29, 32, 33, 35, 37, 38, 39, 40, 42, 43, 44, 45, 46, 47,
                   48, 49, 51, 52, 53, 54, 55, 56, 58, 59, 61, 64, 66, 67, 68, 71, 72}) {
        EXPECT_NE(row(id).process, nullptr) << id;
        EXPECT_NE(row(id).render, nullptr) << id;
    }
    // Sharing is tested by comparing routine pointers, so a second drawer with identical output
    // would still fail.
    for (int id : {28, 39, 67}) {
        EXPECT_EQ(row(id).render, row(26).render) << id << " draws square decals";
    }
    for (int id : {42, 45, 47, 49, 53, 58, 59}) {
        EXPECT_EQ(row(id).render, row(33).render) << id << " draws cards";
    }
    for (int id : {40, 46, 51}) {
        EXPECT_EQ(row(id).render, row(5).render) << id << " draws as the sprite particles";
    }
    // 99 and 172 are not in the list above; these two lines tie their process routines to those of
    // 35 and 72, which were just checked to be non-null.
    EXPECT_EQ(row(99).process, row(35).process);
    EXPECT_EQ(row(172).process, row(72).process);
}

// Four sprites share one element. Each owns four consecutive values, of which the third is its
// slot and the fourth its orbit angle in degrees, so the angle of sprite i is values[4 * i + 3].
// Their heights are kept apart from these, in the y of the element's points.
TEST_F(ElementShapeTest, OrbitSpritesCycleAndFaceByTheirAngleAgainstTheView) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 35);
        // This frame runs before the element is put in use, so that param already holds the view
        // yaw from which the orbit angles below are built.
        Frame(mode, 1);
        const int yaw = prim->m_scratch[0].param;
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 2.0f;
        // Sprite 0 (points[2]) at orbit yaw + 70: d = 70, not front; slot 0: mirrored.
        // Sprite 1 (points[0]) at yaw + 10: front; slot 3: mirrored too.
        const float sprites[4][4] = {{0.0f, 100.0f, 0.0f, static_cast<float>(yaw + 70)},
                                     {0.0f, 100.0f, 3.0f, static_cast<float>(yaw + 10)},
                                     {0.0f, 100.0f, 2.0f, static_cast<float>(yaw + 10)},
                                     {9.0f, 20.0f, 1.0f, 0.0f}};
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                // Row i, column j of the table lands at 4 * i + j; the slot of sprite 3, for
                // example, is values[14].
                e.values[4 * i + j] = sprites[i][j];
            }
        }
        ScriptRandom({200, 3, 5}); // sprite 3 restarts at angle 200, slot 3, height -8
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.values[1], 125.0f);
        EXPECT_FLOAT_EQ(e.values[12], 0.0f) << "sprite 3 restarted";
        EXPECT_FLOAT_EQ(e.values[15], 200.0f);
        EXPECT_FLOAT_EQ(e.values[14], 3.0f);
        EXPECT_FLOAT_EQ(e.points[1].y, -8.0f);
        // Two triangles for each of four sprites, so sprite i starts at record 2 * i; the expect
        // calls below use records 0, 2 and 4.
        ASSERT_EQ(DrawnTriangles(mode), 8);
        EXPECT_EQ(RgbOf(*prim, 0), 0x6464FFu);
        C3dVector offsets[4];
        SquareCorners(2.0f, offsets);
        const auto expect = [&](int record, int sprite, bool mirrored) {
            // The angle is read back after the frame, so the expected place uses the same angle
            // the element holds once it has been stepped.
            const int orbit = static_cast<int>(e.values[4 * sprite + 3]);
            const C3dVector p{prim->m_pos.x + 4.0f * CosDeg(orbit), prim->m_pos.y,
                              prim->m_pos.z + 4.0f * SinDeg(orbit)};
            C3dVector corners[4];
            // The square of half-size 2 is turned to the camera with the angles that the first two
            // elements hold in param.
            CameraFacingQuad(offsets, p, prim->m_scratch[0].param, prim->m_scratch[1].param, corners);
            // Sprites do not take their points in order: 0, 1, 2 and 3 use points 2, 0, 3 and 1.
            // This is why the restarted sprite 3 was checked through points[1] above.
            const int point = sprite == 0 ? 2 : (sprite == 1 ? 0 : (sprite == 2 ? 3 : 1));
            // The sprite's height is added after the quad has been turned, so it shifts the corner
            // straight along y. A mirrored sprite starts at corner 1 instead of corner 0.
            const C3dVector at{corners[mirrored ? 1 : 0].x, corners[mirrored ? 1 : 0].y + e.points[point].y,
                               corners[mirrored ? 1 : 0].z};
            EXPECT_TRUE(ShowsPoint(prim->m_tris[record].vertices[0], at)) << sprite;
        };
        expect(0, 0, true);
        expect(2, 1, true);
        // Sprites 1 and 2 stand at the same angle and differ in their slots, 3 against 2, so here
        // it is the slot that decides about the mirroring.
        expect(4, 2, false);
        EXPECT_EQ(prim->m_tris[4].texture, nullptr);
    });
}

// Kinds 0, 7 and 8 pass through the same steps with the same growth. They differ in how fast alpha
// rises, in whether the card is placed in front, and in whether it is drawn.
TEST_F(ElementShapeTest, SphereCardGrowsFadesAndDrawsOnlyItsColourKinds) {
    RunInGame([&](CGameMode& mode) {
        for (int kind : {0, 7, 8}) {
            CEffectPrim* prim = Launch(mode, 43);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.flags[0] = static_cast<std::uint8_t>(kind);
            e.values[0] = 0.5f;
            e.values[1] = 2.0f;
            e.arc = 90; // the top of the sphere
            e.points[0] = C3dVector{1.0f, -5.0f, 1.0f};
            Frame(mode, 10);
            // Ten ticks give 150 for kind 0, which is 15 a tick, and 250 for the other two, which
            // is 25 a tick.
            EXPECT_EQ(e.alpha, kind == 0 ? 150 : 250);
            // The growth in values[0] is added once a tick: 10 * 0.5 = 5.
            EXPECT_FLOAT_EQ(e.radius, 5.0f);
            // Kind 8 has just passed the same alpha and radius checks as kind 7, so only its
            // drawing is left out.
            ASSERT_EQ(DrawnTriangles(mode), kind == 8 ? 0 : 2) << kind;
            if (kind != 8) {
                // Comparing two truth values checks both directions: kind 7 must have an rhw of
                // exactly 1 and kind 0 must not.
                EXPECT_EQ(prim->m_tris[0].vertices[0].rhw == 1.0f, kind == 7) << "kind 7 in front";
                // Top of the sphere, the card's first corner at angle 0 turned by b = 50.
                EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0],
                                       C3dVector{1.0f + 2.0f * CosDeg(50), -5.0f + 5.0f, 1.0f + 2.0f * SinDeg(50)}));
            }
            Frame(mode, 16); // tick 26
            EXPECT_EQ(e.alpha, kind == 0 ? 143 : 243);
            EndAll(mode);
        }
    });
}

// The run stops on both sides of two edges: ticks 154 and 155 around the burst, and ticks 174 and
// 175 around the white flash. Changing one Frame count moves the checks off those edges.
TEST_F(ElementShapeTest, BurstSparksRiseBurstAndFlashWhiteAtAQuarterAlpha) {
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws();
        CEffectPrim* prim = Launch(mode, 52);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.height = 2.0f;
        e.radius = 1.0f;
        e.flags[0] = 1;
        e.points[0] = C3dVector{0.0f, -10.0f, 0.0f};
        Frame(mode, 154);
        EXPECT_EQ(e.flags[1], 0);
        // Up is negative y. At a quarter unit a tick the spark climbs 38.5 in 154 ticks, from -10
        // to -48.5.
        EXPECT_FLOAT_EQ(e.points[0].y, -10.0f - 0.25f * 154.0f);
        Frame(mode, 1);
        EXPECT_EQ(e.flags[1], 1);
        EXPECT_EQ(e.alpha, 250);
        Frame(mode, 19); // tick 174
        EXPECT_EQ(e.flags[3], 0);
        // Two quads: the spark in records 0 and 1, its trail in records 2 and 3.
        ASSERT_EQ(DrawnTriangles(mode), 4);
        EXPECT_EQ(RgbOf(*prim, 0), 0xFF4646u);
        const int alpha = e.alpha;
        Frame(mode, 1); // tick 175: 175 mod 20 = 15
        EXPECT_EQ(e.flags[3], 1);
        EXPECT_EQ(RgbOf(*prim, 0), 0xFFFFFFu);
        // Only a fall of at least one is required here, so the checks below use the alpha read
        // from the element and no fixed number.
        EXPECT_LE(e.alpha, alpha - 1);
        EXPECT_EQ(AlphaOf(*prim, 0), e.alpha / 4);
        // The halvings are separate integer divisions, each dropping its remainder, as the
        // expected value must do too.
        EXPECT_EQ(AlphaOf(*prim, 2), e.alpha / 2 / 4) << "the trail at half alpha";
    });
}

TEST_F(ElementShapeTest, LightRaysAndCardShellDrawTheirQuads) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* rays = Launch(mode, 54);
        rays->m_scratch[0].kind = 1;
        rays->m_scratch[0].radius = 20.0f;
        rays->m_scratch[0].tilt = 1; // the wedge crosses 0 degrees
        CEffectPrim* shell = Launch(mode, 61);
        for (int k = 0; k < 2; ++k) {
            shell->m_scratch[k].kind = 1;
            shell->m_scratch[k].height = 5.0f;
            shell->m_scratch[k].flags[0] = static_cast<std::uint8_t>(k == 0 ? 0 : 5);
        }
        shell->m_scratch[1].flags[0] = 5;
        Frame(mode, 1);
        EXPECT_EQ(rays->m_scratch[0].alpha, 18);
        EXPECT_EQ(shell->m_scratch[0].alpha, 20);
        // One ray element gives 4 triangles, and each of the two shell elements gives 90. The
        // count covers both primitives, as neither is ended before the check.
        ASSERT_EQ(DrawnTriangles(mode), 4 + 2 * 90);
        // The first ray quad has half the element's alpha, 18 / 2 = 9, and the second, from record
        // 2, has it in full.
        EXPECT_EQ(AlphaOf(*rays, 0), 9);
        EXPECT_EQ(AlphaOf(*rays, 2), 18);
        EXPECT_EQ(RgbOf(*rays, 2), 0x8282FFu);
        EXPECT_TRUE(ShowsPoint(rays->m_tris[0].vertices[0], rays->m_pos));
        // Layer 3 of the plain kind blends by alpha with slot 1; kind 5 stays additive.
        EXPECT_EQ(RgbOf(*shell, 0), 0xCDFFCDu);
        EXPECT_EQ(shell->m_tris[4].destBlend, 6);
        EXPECT_EQ(RgbOf(*shell, 4), 0xE1FFE1u);
        // The second shell element starts at record 90, so this is the same place in the shell as
        // record 4 of the first element and the two blends can be compared directly.
        EXPECT_EQ(shell->m_tris[90 + 4].destBlend, 2);
        EXPECT_EQ(RgbOf(*shell, 90 + 4), 0x6464FFu);
        // The test never sets this radius; after the frame it holds what the last row left there,
        // so a value written before drawing would not survive.
        EXPECT_FLOAT_EQ(shell->m_scratch[0].radius, 2.0f) << "the last row's half-size";
    });
}

TEST_F(ElementShapeTest, LightBoxFadesAndSwitchesOffAfterTickThirtyWithADoubleFloor) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 37);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.values[0] = 4.0f;
        e.values[1] = 2.0f;
        e.height = 10.0f;
        Frame(mode, 9);
        EXPECT_EQ(e.alpha, 81);
        // Records 0 to 7 belong to the walls, blended by alpha (6). Records 8 to 11 are the
        // doubled floor, added to the picture (2) at half alpha: 81 / 2 = 40 in whole numbers.
        ASSERT_EQ(DrawnTriangles(mode), 12);
        EXPECT_EQ(prim->m_tris[0].destBlend, 6);
        EXPECT_EQ(prim->m_tris[8].destBlend, 2);
        EXPECT_EQ(AlphaOf(*prim, 8), 40);
        // Heading 0: P2 = (w, -1, d).
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], C3dVector{prim->m_pos.x + e.values[0], prim->m_pos.y - 1.0f,
                                                                      prim->m_pos.z + e.values[1]}));
        // Lowering alpha by hand places its zero on tick 34 at one step a tick. That is past tick
        // 30, so the same run shows the fade and the switch-off, while at tick 29 the element must
        // still be in use.
        e.alpha = 25;
        Frame(mode, 20); // tick 29: 25 - 20 = 5
        EXPECT_EQ(e.kind, 1);
        Frame(mode, 5); // tick 34: 0 at tick 34
        EXPECT_EQ(e.alpha, 0);
        EXPECT_EQ(e.kind, 0) << "faded after tick 30";
    });
}

TEST_F(ElementShapeTest, TintBoxKindsColourTheWallsAndKindTwoAddsCappedPlanes) {
    struct Case {
        // A float because it is written into values[3], which selects the box's look; the
        // element's own kind is 1 in each case and only marks it as in use.
        float kind;
        int triangles;
        std::uint32_t rgb;
        int destBlend;
    };
    // Kind 3 expects the same result as kind 0, white walls that are added to the picture. For
    // kind 4 the blue byte comes from values[4]: 301 - 256 = 45, which is 0x2D.
    const Case cases[] = {{0.0f, 8, 0xFFFFFF, 2},
                          {1.0f, 8, 0xEBFFEB, 6},
                          {2.0f, 12, 0x505050, 6},
                          {4.0f, 8, 0xFFFF00 | 0x2D, 6},
                          {3.0f, 8, 0xFFFFFF, 2}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 64);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 200;
            e.param = 100;
            e.values[0] = 3.0f;
            e.values[1] = 3.0f;
            e.height = 10.0f;
            e.values[3] = c.kind;
            e.values[4] = 300.0f; // 300 + 1 = 301: low byte 45
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.kind;
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb) << c.kind;
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend) << c.kind;
            if (c.triangles == 12) {
                // Kind 2 has 8 wall triangles like the others, so record 8 is the first of its
                // added planes. Twice 200 is 400, which does not fit a byte and has to stop at
                // 255.
                EXPECT_EQ(AlphaOf(*prim, 8), 255) << "twice 200, capped";
            }
            EndAll(mode);
        }
    });
}

TEST_F(ElementShapeTest, TargetBeamFollowsThePlayerAndABigIdAndEndsForGoodWhenTheTargetLeaves) {
    RunInGame([&](CGameMode& mode) {
        // 16777217 is 2 to the 24th plus 1, the first whole number a float cannot hold. The two
        // actors stand at opposite x, so an id rounded on its way through the float slot would
        // show as -40 instead of 40.
        AddActor(mode, 16777217, 40.0f, 0.0f);
        AddActor(mode, 16777216, -40.0f, 0.0f); // the id a float rounds the other to
        CPlayer* player = mode.GetPlayer();
        ASSERT_NE(player, nullptr);
        player->m_pos = C3dVector{-20.0f, 0.0f, 7.0f};
        // The account id is global state that outlives this test, so it is kept here and put back
        // at the end.
        const std::int32_t accountBefore = g_gameState.m_accountId;
        g_gameState.m_accountId = 2000001;
        struct Case {
            std::int32_t id;
            float x;
        };
        // The second case reads the account id, so this table must be built after the assignment
        // above. It stands for the player, who was placed at x = -20.
        const Case cases[] = {{16777217, 40.0f}, {g_gameState.m_accountId, -20.0f}};
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 38);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.height = 1.0f;
            e.values[0] = ActorIdToSlot(c.id);
            e.values[4] = 2.0f;
            Frame(mode, 19);
            // Alpha gains 6 a tick: 19 * 6 = 114. It is the same at tick 40 and loses 3 on tick
            // 41.
            EXPECT_EQ(e.alpha, 114);
            EXPECT_FLOAT_EQ(e.points[3].x, c.x) << c.id;
            EXPECT_FLOAT_EQ(e.points[1].y, prim->m_pos.y - 8.0f);
            // The beam has two parts of 20 triangles each. The second starts at record 20 and has
            // twice the element's alpha: 2 * 114 = 228.
            ASSERT_EQ(DrawnTriangles(mode), 40);
            EXPECT_EQ(RgbOf(*prim, 0), 0x006496u);
            EXPECT_EQ(AlphaOf(*prim, 0), 114);
            EXPECT_EQ(RgbOf(*prim, 20), 0xFF3200u);
            EXPECT_EQ(AlphaOf(*prim, 20), 228);
            Frame(mode, 21); // tick 40: holds
            EXPECT_EQ(e.alpha, 114);
            Frame(mode, 1);
            EXPECT_EQ(e.alpha, 111);
            EndAll(mode);
        }
        // This launch leaves values[4] alone, where the cases above set it to 2, and expects other
        // colours and a flickering alpha.
        CEffectPrim* prim = Launch(mode, 38);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 200;
        e.height = 1.0f;
        e.values[0] = ActorIdToSlot(16777217);
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 202) << "the flicker rises on ticks 0 to 4 of ten";
        ASSERT_EQ(DrawnTriangles(mode), 40);
        EXPECT_EQ(RgbOf(*prim, 0), 0xFFFF00u);
        EXPECT_EQ(AlphaOf(*prim, 20), 255) << "the doubled alpha is capped";
        EXPECT_EQ(RgbOf(*prim, 20), 0x0000FFu);
        // Removal must be noticed on the very next frame. The element is then unused and draws
        // nothing, but its primitive stays in the list, which is why the number of primitives is
        // checked as well.
        mode.GetWorld()->RemoveActor(16777217);
        Frame(mode, 1);
        EXPECT_EQ(e.kind, 0);
        EXPECT_EQ(e.alpha, 0);
        EXPECT_EQ(DrawnTriangles(mode), 0);
        EXPECT_EQ(Prims(mode).size(), 1u) << "the primitive lives on";
        g_gameState.m_accountId = accountBefore;
    });
}

TEST_F(ElementShapeTest, CurtainPulsesByItsKind) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 48);
        for (int k = 0; k < 2; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.alpha = 50;
            e.values[0] = static_cast<float>(k + 1);
            // 99 matches no height expected below, so a drawer that used the points' y would fail
            // the last check.
            e.points[0] = C3dVector{-5.0f, 99.0f, 0.0f};
            e.points[2] = C3dVector{5.0f, 99.0f, 0.0f};
        }
        Frame(mode, 15);
        // After 15 ticks the first kind has turned 60 degrees, 4 a tick. The second kind's height
        // uses 30 degrees, 2 a tick: 20 + 10 * 0.5 = 25.
        EXPECT_EQ(prim->m_scratch[0].arc, 60);
        EXPECT_FLOAT_EQ(prim->m_scratch[1].height, 20.0f + 10.0f * SinDeg(30));
        ASSERT_EQ(DrawnTriangles(mode), 4);
        EXPECT_EQ(RgbOf(*prim, 0), 0xFF9B9Bu);
        EXPECT_EQ(RgbOf(*prim, 2), 0x9BFF9Bu);
        EXPECT_TRUE(
            ShowsPoint(prim->m_tris[0].vertices[2],
                       C3dVector{prim->m_pos.x + 5.0f, prim->m_pos.y - prim->m_scratch[0].height, prim->m_pos.z}))
            << "the points' own height is not used";
    });
}

TEST_F(ElementShapeTest, PlacedSpritesStandOnTheOwnerAPointOrFallFromAbove) {
    WriteSpark(2);
    RunInGame([&](CGameMode& mode) {
        const auto sprite = [&](int primId) {
            CEffectPrim* prim = Launch(mode, primId);
            prim->SetSprite("spark.spr");
            prim->SetAction("spark.act");
            prim->InitParts();
            return prim;
        };
        CEffectPrim* anchored = sprite(51);
        CEffectPrim* point = sprite(46);
        point->m_offset = C3dVector{3.0f, -4.0f, 5.0f};
        anchored->m_red = 0x11;
        anchored->m_green = 0x22;
        anchored->m_blue = 0x33;
        // The colour was set after the helper had already called InitParts, so the parts are
        // initialised once more with it.
        anchored->InitParts();
        CEffectPrim* falling = sprite(40);
        PrimScratch& f = falling->m_scratch[0];
        f.kind = 1;
        f.height = 5.0f;
        f.points[2] = C3dVector{0.0f, m_effect->m_pos.y - 3.0f, 0.0f};
        ScriptRandom({7, 260}); // the wander pairs at 0 draw nothing
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(anchored->m_pos.x, m_effect->m_pos.x) << "unused element 0: on the owner";
        EXPECT_FLOAT_EQ(point->m_pos.y, -4.0f) << "unused element 0: the last offset";
        EXPECT_FLOAT_EQ(falling->m_pos.y, m_effect->m_pos.y - 200.0f);
        // The two scripted draws place the falling sprite in a field that starts 150 before the
        // owner on each axis: 7 goes to x, giving -143, and 260 to z, giving +110. It begins 200
        // above the owner.
        EXPECT_FLOAT_EQ(falling->m_pos.x, m_effect->m_pos.x - 150.0f + 7.0f);
        EXPECT_FLOAT_EQ(falling->m_pos.z, m_effect->m_pos.z - 150.0f + 260.0f);
        int tagged = 0;
        // These primitives draw through the sprite particles, so their output is searched for
        // outside the primitives' own triangles. The mask drops the alpha byte, leaving the colour
        // set above as the tag.
        for (const DrawnPrim* drawn : DrawnOutsidePrims(mode)) {
            tagged += (drawn->vertices[0].diffuse & 0xFFFFFF) == 0x112233 ? 1 : 0;
        }
        EXPECT_EQ(tagged, 1) << "drawn as a sprite particle";
        EXPECT_EQ(RandomLeft(), 0u);
        anchored->m_scratch[0].kind = 1;
        anchored->m_scratch[0].points[2] = C3dVector{9.0f, -1.0f, 9.0f};
        // From here on draws need no script. This has to follow the RandomLeft check, which proves
        // that the first frame used exactly the two numbers.
        AllowUnscriptedDraws();
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(anchored->m_pos.x, 9.0f);
        // flags[4] overrides an element in use: the sprite returns to the owner although kind and
        // points[2] are unchanged.
        anchored->m_scratch[0].flags[4] = 1;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(anchored->m_pos.x, m_effect->m_pos.x);
    });
}

TEST_F(ElementShapeTest, GlowOrbKindsDrawTheirLayersAndSubModeSetsTheOrbit) {
    struct Case {
        int g;
        int subMode;
        int quads;
        std::uint32_t bodyRgb;
        int bodyDest; // 1: opaque
    };
    const Case cases[] = {{21, 0, 4, 0x2828FF, 2}, {20, 0, 3, 0x2828FF, 2}, {10, 0, 2, 0xFF3232, 1},
                          {10, 1, 2, 0xFF3232, 2}, {1, 0, 2, 0x442A1E, 2},  {30, 0, 2, 0x0000FF, 2}};
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws();
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 32);
            prim->m_subMode = c.subMode;
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            e.radius = 4.0f;
            e.flags[0] = static_cast<std::uint8_t>(c.g);
            Frame(mode, 6);
            ASSERT_EQ(DrawnTriangles(mode), 2 * c.quads) << c.g;
            // The body is the last quad but one, with any halos before it. Four quads put it at
            // record 4, three at record 2 and two at record 0.
            const int body = 2 * (c.quads - 2);
            EXPECT_EQ(RgbOf(*prim, body), c.bodyRgb) << c.g;
            EXPECT_EQ(prim->m_tris[body].destBlend, c.bodyDest) << c.g;
            if (c.g == 21) {
                // Alpha has gone from 100 to 106 in six ticks, and half of that is 53.
                EXPECT_EQ(AlphaOf(*prim, 0), 53) << "the outer halo at half alpha";
            }
            EndAll(mode);
        }
        CEffectPrim* slow = Launch(mode, 32);
        slow->m_scratch[0].kind = 1;
        slow->m_scratch[0].flags[0] = 15;
        CEffectPrim* rising = Launch(mode, 32);
        rising->m_subMode = 1;
        rising->m_scratch[0].kind = 1;
        rising->m_scratch[0].flags[0] = 10;
        // Starting just below 10 makes the radius reach its upper bound within the 12 ticks.
        rising->m_scratch[0].radius = 9.99f;
        CEffectPrim* small = Launch(mode, 32);
        small->m_scratch[0].kind = 1;
        small->m_scratch[0].values[10] = 1.0f;
        Frame(mode, 12);
        EXPECT_FLOAT_EQ(slow->m_scratch[0].values[6], 2.0f) << "every sixth tick";
        EXPECT_FLOAT_EQ(slow->m_scratch[0].radius, 6.0f);
        EXPECT_FLOAT_EQ(slow->m_scratch[0].values[7], -15.0f);
        EXPECT_FLOAT_EQ(rising->m_scratch[0].values[6], 180.0f) << "15 every tick";
        EXPECT_FLOAT_EQ(rising->m_scratch[0].radius, 10.0f);
        // Twelve steps of -0.1 add up with rounding, so this is compared with a tolerance.
        EXPECT_NEAR(rising->m_scratch[0].values[7], -1.2f, 1e-4f);
        const PrimScratch& s = small->m_scratch[0];
        const float a = SinDeg(static_cast<int>(s.values[0]));
        // The orbit angle equals the 12 ticks run, one degree a tick. The angle in values[0] is
        // read back from the element after the frames.
        EXPECT_NEAR(s.points[0].x, 0.7f * a + 5.5f * SinDeg(12), 1e-4f) << "the small orbit";
    });
}

TEST_F(ElementShapeTest, TierFramesRiseToTheirCapsAndFadeByKind) {
    RunInGame([&](CGameMode& mode) {
        struct Case {
            int k;
            float cap9, cap10;
        };
        for (const Case& c : {Case{0, 230.0f, 247.0f}, Case{2, 217.0f, 240.0f}, Case{4, 230.0f, 247.0f}}) {
            CEffectPrim* prim = Launch(mode, 68);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 10.0f;
            e.flags[4] = static_cast<std::uint8_t>(c.k);
            Frame(mode, 19);
            EXPECT_FLOAT_EQ(e.values[1], c.k == 2 ? 33.0f : 70.0f) << c.k;
            EXPECT_FLOAT_EQ(e.values[9], c.cap9) << c.k;
            EXPECT_FLOAT_EQ(e.values[10], c.cap10) << c.k;
            // Kind 0 shrinks by 0.1 a tick, 10 - 1.9 = 8.1, while kinds 2 and 4 keep their size.
            EXPECT_NEAR(e.radius, c.k == 2 || c.k == 4 ? 10.0f : 8.1f, 1e-4f) << c.k;
            ASSERT_EQ(DrawnTriangles(mode), 20) << c.k;
            EXPECT_EQ(RgbOf(*prim, 0), c.k == 0 ? 0u : 0xFFFFFFu);
            EXPECT_EQ(AlphaOf(*prim, 0), static_cast<int>(c.cap10)) << "frame 10 first";
            Frame(mode, 8); // tick 27
            // In 8 ticks the first frame loses 16 for kind 2 and 40 for the others, and of the
            // three kinds only kind 4 has also begun to lower frame 10.
            EXPECT_FLOAT_EQ(e.values[1], c.k == 2 ? 17.0f : 30.0f) << c.k;
            EXPECT_FLOAT_EQ(e.values[10], c.k == 4 ? c.cap10 - 10.0f : c.cap10) << c.k;
            EndAll(mode);
        }
    });
}

TEST_F(ElementShapeTest, TierFrameKindsThreeAndSixAddTheirExtraQuads) {
    RunInGame([&](CGameMode& mode) {
        for (int k : {3, 6}) {
            CEffectPrim* prim = Launch(mode, 68);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.radius = 10.0f;
            e.flags[4] = static_cast<std::uint8_t>(k);
            // With the tick this far below zero the single frame leaves frame 10 at the 100 set
            // below, so its half-alpha copy is exactly 50.
            e.tick = -100;
            // The ten frames use values 1 to 10; index 0 is not one of them.
            for (int i = 1; i <= 10; ++i) {
                e.values[i] = 100.0f;
            }
            Frame(mode, 1);
            // Ten frames make 20 triangles. Kind 3 adds one quad, and kind 6 adds one for each
            // frame.
            ASSERT_EQ(DrawnTriangles(mode), k == 3 ? 22 : 40) << k;
            if (k == 3) {
                EXPECT_EQ(AlphaOf(*prim, 0), 50) << "the half-alpha copy first";
                EXPECT_EQ(RgbOf(*prim, 0), 0x0A0A0Au);
            } else {
                EXPECT_EQ(RgbOf(*prim, 2), 0x0505FFu) << "the glow copy";
                EXPECT_EQ(prim->m_tris[2].destBlend, 2);
            }
            EndAll(mode);
        }
    });
}

TEST_F(ElementShapeTest, DarkPanelGreysLaterElementsAndTileGridScrollsFortyTwoTiles) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* panel = Launch(mode, 71);
        for (int k = 0; k < 3; ++k) {
            panel->m_scratch[k].kind = 1;
            panel->m_scratch[k].radius = 10.0f;
        }
        panel->m_scratch[1].flags[0] = 1;
        CEffectPrim* grid = Launch(mode, 72);
        grid->m_scratch[0].kind = 1;
        grid->m_scratch[0].radius = 30.0f;
        grid->m_scratch[0].height = 45.0f;
        grid->m_scratch[0].flags[10] = 1;
        Frame(mode, 1);
        // The scroll wraps by one tile: 45 - 30 = 15.
        EXPECT_FLOAT_EQ(grid->m_scratch[0].height, 15.0f);
        EXPECT_EQ(grid->m_scratch[0].alpha, 10);
        ASSERT_EQ(DrawnTriangles(mode), 3 * 16 + 84);
        EXPECT_EQ(RgbOf(*panel, 0), 0x0A0A0Au);
        EXPECT_EQ(RgbOf(*panel, 16), 0x1E1E1Eu);
        // The third element has no flag set, yet is as grey as the second, so the lighter grey
        // follows from its place and not from the flag.
        EXPECT_EQ(RgbOf(*panel, 32), 0x1E1E1Eu);
        EXPECT_EQ(RgbOf(*grid, 0), 0xFF0000u);
        // With tile size 30 the tiles touch: the next tile of a row starts on the edge p3 of
        // the one before.
        EXPECT_NEAR(grid->m_tris[2].vertices[0].x, grid->m_tris[1].vertices[0].x, 1e-3f);
        EXPECT_NEAR(grid->m_tris[2].vertices[0].y, grid->m_tris[1].vertices[0].y, 1e-3f);
        Frame(mode, 8);
        // Steps of 10 pass 45 at 50 on the fifth tick, and there alpha stays for the remaining
        // ticks.
        EXPECT_EQ(grid->m_scratch[0].alpha, 50) << "stops once above 45";
        Frame(mode, 57); // tick 66
        EXPECT_EQ(grid->m_scratch[0].alpha, 40) << "fades after tick 65 while at least 10";
    });
}

} // namespace
} // namespace fxtest
