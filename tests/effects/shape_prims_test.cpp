// Travelling rings, columns, the invisible mover and the falling streak (ids 12, 13, 18,
// 20), pyramids, helix ribbons and spheres (ids 9, 10, 11, 14), stepped and drawn
// through the game mode's frame; segment walks that would never end and shapes that need
// more triangle records than a primitive has.
#include <gtest/gtest.h>

#include <cmath>

#include "app/mode_mgr.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

namespace fxtest {
namespace {

// Steps launched primitives through the game mode's frame and checks what they leave behind. A
// test launches by id, overwrites the fields it cares about, advances a number of ticks with Frame
// and then reads the primitive's state and its m_tris records. Recording starts after the base
// set-up and before the test body, so the triangle counts cover a primitive's first frame as well.
class ShapePrimTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
    }
    // Ends every primitive of the last launch at the next tick.
    void EndAll(CGameMode& mode) {
        // The duration is zeroed and the primitives end in their own step instead of being deleted
        // here. Loops call this between cases because DrawnTriangles counts over the whole mode: a
        // primitive still alive would add its triangles to the next case. Pointers to the old
        // primitives must not be used afterwards.
        for (CEffectPrim* prim : Prims(mode)) {
            prim->m_duration = 0;
        }
        Frame(mode, 1);
    }
};

// The vertex sits where the fixed camera shows the world point.
// The vertex sits where the game mode's camera shows the world point.
::testing::AssertionResult ShowsPoint(const CScreenVertex& vertex, float x, float y, float z) {
    CScreenVertex expected{};
    const auto* mode = dynamic_cast<const CGameMode*>(g_modeMgr.GetGameMode());
    // A missing mode or view becomes a readable assertion failure instead of a null dereference;
    // the cast also gives null when the current mode is of another type.
    if (mode == nullptr || mode->GetView() == nullptr) {
        return ::testing::AssertionFailure() << "no game mode";
    }
    // The expected position comes from the view matrix as it is now, so the check belongs right
    // after the frame that drew the vertex. Only screen x and y are compared, within a hundredth
    // of a pixel; depth is not checked.
    ProjectToTLVertex(&expected, &mode->GetView()->viewMatrix, C3dVector{x, y, z});
    if (std::abs(vertex.x - expected.x) > 0.01f || std::abs(vertex.y - expected.y) > 0.01f) {
        return ::testing::AssertionFailure()
               << "vertex at (" << vertex.x << ", " << vertex.y << "), world point (" << x << ", " << y << ", " << z
               << ") shows at (" << expected.x << ", " << expected.y << ")";
    }
    return ::testing::AssertionSuccess();
}

TEST_F(ShapePrimTest, ATravellingRingIsABandUntilItsLimitAndAWholeDiscWithFlagOne) {
    struct Case {
        unsigned flags;
        float inner;
    };
    // The outer radius is 10 and the band 4 wide, so the inner edge lies at 10 - 4 = 6. With flag
    // 1 the inner edge collapses to the centre.
    const Case cases[] = {{0x0, 6.0f}, {0x1, 0.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, 12);
            prim->m_flags = c.flags;
            prim->m_scale = 10.0f;
            prim->m_maxSize = 4.0f;
            // A step of 90 degrees gives 360 / 90 = 4 segments, each drawn as two triangles.
            prim->m_size = 90.0f;
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 8) << "four segments of two triangles";
            const CScreenVertex* first = prim->m_tris[0].vertices;
            EXPECT_TRUE(ShowsPoint(first[0], c.inner, 0.0f, 0.0f)) << "inner edge at angle 0";
            EXPECT_TRUE(ShowsPoint(first[2], 10.0f, 0.0f, 0.0f)) << "outer edge";
            EXPECT_TRUE(ShowsPoint(first[1], 0.0f, c.inner, 0.0f)) << "inner edge at 90, in the ring's x-y plane";
            EXPECT_FLOAT_EQ(first[0].v, 1.0f);
            EXPECT_FLOAT_EQ(first[2].v, 0.0f);
            // Record 7 is the second triangle of the fourth segment, so its u has reached 4 * 0.25
            // = 1.
            EXPECT_FLOAT_EQ(prim->m_tris[7].vertices[0].u, 1.0f) << "u moves a quarter a segment";
            EndAll(mode);
        }
    });
}

TEST_F(ShapePrimTest, ATravellingRingMovesAlongItsHeadingAndLeavesATrail) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 12);
        prim->m_partCount = 3;
        prim->m_dist = 2.0f;
        prim->m_angle = 90.0f; // toward +x
        prim->m_scale = 5.0f;
        prim->m_scaleSpeed = 1.0f;
        prim->m_size = 180.0f;
        // The part count was changed after the launch, so the parts are set up again before the
        // first tick.
        prim->InitParts();
        Frame(mode, 3);
        EXPECT_NEAR(prim->m_pos.x, 6.0f, 1e-4f);
        // Part 0 is the newest and part 2 the oldest. After three ticks of 2 units the ring is at
        // 6, while part 2 still holds tick one: x = 2 and scale 5 + 1 = 6.
        EXPECT_NEAR(prim->m_parts[2].pos.x, 2.0f, 1e-4f) << "the oldest ring two ticks behind";
        EXPECT_FLOAT_EQ(prim->m_parts[2].scale, 6.0f);
        // Three rings of 360 / 180 = 2 segments, two triangles each.
        EXPECT_EQ(DrawnTriangles(mode), 3 * 2 * 2);
    });
}

TEST_F(ShapePrimTest, ColumnsGrowUpToTheirMaxHeightAndTheMoverMovesAlikeWithoutDrawing) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* column = LaunchOn(mode, 13);
        CEffectPrim* mover = m_effect->LaunchPrim(18, C3dVector{0.0f, 0.0f, 0.0f});
        // Both primitives get identical settings, so a difference in the checks below comes from
        // their own routines and not from the input.
        for (CEffectPrim* prim : {column, mover}) {
            prim->m_heightSpeed = 30.0f;
            prim->m_maxHeight = 50.0f;
            prim->m_dist = 2.0f;
            prim->m_angleSpeed = 10.0f;
            prim->m_maxSize = 6.0f;
            prim->m_maxSize2 = 3.0f;
            prim->m_size = 120.0f;
        }
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(column->m_angle, 20.0f) << "the column turns twice its speed a tick";
        EXPECT_FLOAT_EQ(mover->m_angle, 10.0f) << "the mover once";
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(column->m_height, 50.0f) << "60 held at the max height";
        EXPECT_FLOAT_EQ(mover->m_height, 50.0f);
        // Up is negative y in this world: two ticks of 2 units give -4.
        EXPECT_NEAR(mover->m_pos.y, -4.0f, 1e-4f) << "rises along its unturned axis";
        EXPECT_NEAR(column->m_pos.y, -4.0f, 1e-4f);
        ASSERT_EQ(DrawnTriangles(mode), 6) << "three segments of the column, nothing of the mover";
        const CScreenVertex* first = column->m_tris[0].vertices;
        // The column has turned since its launch, so local points go through its current matrix
        // first and its position is added afterwards.
        const C3dVector at = column->m_pos;
        // Bottom and top at a = 0 of the turned column: radius 6 on the ground, 3 at 50 up.
        const C3dVector bottom = column->m_matrix.TransformPoint(C3dVector{6.0f, 0.0f, 0.0f});
        // The height goes in as -50 because up is negative; the check on top.y below shows that
        // the turn leaves it unchanged.
        const C3dVector top = column->m_matrix.TransformPoint(C3dVector{3.0f, -50.0f, 0.0f});
        EXPECT_TRUE(ShowsPoint(first[0], at.x + bottom.x, at.y + bottom.y, at.z + bottom.z));
        EXPECT_TRUE(ShowsPoint(first[1], at.x + top.x, at.y + top.y, at.z + top.z));
        EXPECT_NEAR(top.y, -50.0f, 1e-4f);
        EXPECT_FLOAT_EQ(first[0].v, 1.0f);
        EXPECT_FLOAT_EQ(first[1].v, 0.0f) << "the top circle";
        EXPECT_EQ(mover->m_tris.ReadyCount(), 0) << "the mover takes no record";
    });
}

TEST_F(ShapePrimTest, WithFlagOneTheColumnsTopShrinksFromItsFadeOutTick) {
    RunInGame([&](CGameMode& mode) {
        // The run without the flag is the control: the same duration and fade-out tick must leave
        // the top radius alone.
        for (unsigned flags : {0x1u, 0x0u}) {
            CEffectPrim* prim = LaunchOn(mode, 13);
            prim->m_flags = flags;
            // Ticks count from 0, so a duration of 10 covers eleven ticks, 0 to 10. The three
            // Frame calls below add up to exactly that: 6 + 4 + 1.
            prim->m_duration = 10;
            prim->m_fadeOutStart = 5;
            prim->m_maxSize2 = 12.0f;
            Frame(mode, 6); // ticks 0..5: the speed is set at tick 5, after that tick's growth
            EXPECT_FLOAT_EQ(prim->m_maxSize2, 12.0f) << flags;
            // The speed is -12 / (10 - 5 + 1) = -2 and first acts at tick 6. Ticks 6 to 9 then
            // take 8 off, which leaves the 4 checked next.
            EXPECT_FLOAT_EQ(prim->m_maxSize2Speed, flags != 0 ? -2.0f : 0.0f) << "12 over the 6 ticks left";
            Frame(mode, 4); // ticks 6..9
            EXPECT_FLOAT_EQ(prim->m_maxSize2, flags != 0 ? 4.0f : 12.0f) << flags;
            Frame(mode, 1); // tick 10, its last
            // The primitive has ended by itself here, so the loop needs no EndAll before the next
            // launch.
            EXPECT_TRUE(Prims(mode).empty());
        }
    });
}

TEST_F(ShapePrimTest, AColumnEndsWhenItsTextureAnimationRunsOut) {
    RunInGame([&](CGameMode& mode) {
        for (int primId : {13, 18}) {
            CEffectPrim* prim = LaunchOn(mode, primId);
            prim->m_isLoop = 0;
            // With two frames and a delay of one tick, the first tick reaches frame 1 and the
            // second reaches 2, the frame count. Looping is off, so that ends the primitive
            // whatever its duration says. The mover follows the same rule although it draws
            // nothing.
            prim->m_frameCount = 2;
            prim->m_frameDelay = 1;
            prim->SetTexList(nullptr);
            Frame(mode, 1); // frame 1
            EXPECT_EQ(Prims(mode).size(), 1u) << primId;
            Frame(mode, 1); // frame 2: past the end
            EXPECT_TRUE(Prims(mode).empty()) << primId;
        }
    });
}

TEST_F(ShapePrimTest, TheStreakSinksOnlyOnTicksAndDrawsOneThinUntexturedTriangle) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 20);
        // A frame with zero ticks still draws but does not step, which separates movement from the
        // frame rate.
        Frame(mode, 0);
        EXPECT_FLOAT_EQ(prim->m_pos.y, 0.0f) << "no tick, no sinking";
        Frame(mode, 2);
        // Positive y is down, so the streak sinks 5 units a tick.
        EXPECT_FLOAT_EQ(prim->m_pos.y, 10.0f);
        ASSERT_EQ(DrawnTriangles(mode), 1);
        const CScreenVertex* v = prim->m_tris[0].vertices;
        EXPECT_TRUE(ShowsPoint(v[0], 0.0f, 10.0f, 0.0f));
        // The second vertex is one pixel to the right on screen, not one world unit, so the
        // streak's width does not depend on its distance.
        EXPECT_FLOAT_EQ(v[1].x, v[0].x + 1.0f);
        EXPECT_FLOAT_EQ(v[1].y, v[0].y);
        EXPECT_TRUE(ShowsPoint(v[2], 0.0f, 0.0f, 0.0f)) << "10 units above";
        EXPECT_EQ(v[0].diffuse, 0x9CFFFFFFu);
        EXPECT_EQ(v[1].diffuse, 0x9BFFFFFFu);
        EXPECT_EQ(v[2].diffuse, 0x9BFFFFFFu);
        EXPECT_FLOAT_EQ(v[2].rhw, 0.999999f);
        EXPECT_EQ(prim->m_tris[0].texture, nullptr);
    });
}

TEST_F(ShapePrimTest, WalksWithoutASegmentDrawNothingAndBigShapesDrawWhatFits) {
    struct Case {
        int primId;
        float size;
        int parts;
        int triangles;
    };
    // Rings and columns take 360 / size segments of two triangles; spheres take 360 / size columns
    // by 180 / size rows. So a sphere at 36 needs 10 * 5 * 2 = 100 and at 45 needs 8 * 4 * 2 = 64.
    // A sphere at 10 would need 36 * 18 * 2 = 1296 and is cut at 510, as are the ring and column
    // with tiny steps. Sizes of zero, below zero or above 360 give no segment. Ids 10 and 11 draw
    // two triangles a part and ignore the size.
    const Case cases[] = {
        {12, 0.0f, 1, 0},   {12, -5.0f, 1, 0},   {12, 1.0f, 3, 510}, {12, 400.0f, 1, 0},  {13, 0.0f, 1, 0},
        {13, 0.5f, 1, 510}, {14, 36.0f, 1, 100}, {14, 90.0f, 1, 16}, {14, 45.0f, 1, 64},  {14, 10.0f, 1, 510},
        {14, 0.0f, 1, 0},   {14, -1.0f, 1, 0},   {14, 400.0f, 1, 0}, {10, 0.0f, 50, 100}, {11, 0.0f, 1, 2},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, c.primId);
            prim->m_size = c.size;
            prim->m_partCount = c.parts;
            // The remaining sizes are the same for all cases, so only the step and the part count
            // decide how many triangles appear.
            prim->m_scale = 8.0f;
            prim->m_maxSize = 8.0f;
            prim->m_angleSpeed = 7.0f;
            prim->m_curSize = 4.0f;
            prim->InitParts();
            Frame(mode, 1);
            EXPECT_EQ(DrawnTriangles(mode), c.triangles) << c.primId << " size " << c.size;
            EXPECT_EQ(StrayTriangles(mode), 0);
            EndAll(mode);
        }
    });
}

TEST_F(ShapePrimTest, APyramidWithFlagTwoKeepsItsAlphaAndMakesALastMoveThirtyTicksBeforeItsEnd) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 9);
        prim->m_flags = 0x2;
        // The last move starts 30 ticks before the end: 40 - 30 = tick 10.
        prim->m_duration = 40;
        prim->m_dist = 1.0f;
        prim->m_alpha = 100.0f;
        prim->m_alphaSpeed = -5.0f;
        prim->m_switchStep.y = 3.0f;
        Frame(mode, 11); // ticks 0..10, the last move set at tick 10
        // Tick 10 itself still moves by the old distance of 1, which makes eleven steps. The new
        // distance of 3 replaces the old one from the next tick on, hence 14 and not 15.
        EXPECT_NEAR(prim->m_pos.z, 11.0f, 1e-4f);
        Frame(mode, 1);
        EXPECT_NEAR(prim->m_pos.z, 14.0f, 1e-4f);
        // Twelve ticks at -5 would have brought the alpha down to 40, so an unchanged 100 shows
        // that flag 2 holds it.
        EXPECT_FLOAT_EQ(prim->m_alpha, 100.0f);
    });
}

TEST_F(ShapePrimTest, APyramidWithFlagOneStopsAtItsStopTickAndStaysThere) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 9);
        prim->m_flags = 0x1;
        // For this flag the field acts as the stop tick: tick 20 is the last one that moves the
        // pyramid.
        prim->m_randPeriod = 20;
        prim->m_dist = 1.0f;
        prim->m_distSpeed = 0.5f;
        // At tick 5 switchA replaces the distance and switchB its speed, so the growth of 0.5 a
        // tick ends there.
        prim->m_switchFrame = 5;
        prim->m_switchA = 2.0f;
        prim->m_switchB = 0.0f;
        Frame(mode, 21);
        // 1.5 .. 3.0 over ticks 0..4, then 2 a tick from the switch to tick 20.
        const float at20 = 1.5f + 2.0f + 2.5f + 3.0f + 3.5f + 16 * 2.0f;
        EXPECT_NEAR(prim->m_pos.z, at20, 1e-3f);
        Frame(mode, 9);
        EXPECT_NEAR(prim->m_pos.z, at20, 1e-3f);
    });
}

TEST_F(ShapePrimTest, PyramidsDrawFourFacesAndTheColouredOneDrawsItsColourEveryFrame) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* plain = LaunchOn(mode, 9);
        plain->m_curSize = 2.0f;
        plain->m_height = 6.0f;
        plain->m_alphaSpeed = 0.0f;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 4);
        const CScreenVertex* face = plain->m_tris[0].vertices;
        // The current size is half the base edge: the corner sits at -2, -2 and the apex stands 6
        // along z.
        EXPECT_TRUE(ShowsPoint(face[0], -2.0f, -2.0f, 0.0f));
        EXPECT_TRUE(ShowsPoint(face[1], 0.0f, 0.0f, 6.0f)) << "the apex";
        EXPECT_FLOAT_EQ(plain->m_tris[3].vertices[2].u, 0.8f);
        EXPECT_FLOAT_EQ(plain->m_tris[3].vertices[1].v, 0.0f);
        EndAll(mode);

        CEffectPrim* colored = LaunchOn(mode, 9);
        colored->m_scratch[0].flags[0] = 3;
        colored->m_curSize = 2.0f;
        colored->m_height = 6.0f;
        // The first draw sets red and the second green, while blue stays 255. Green is 40 plus the
        // draw, 7 giving 47; red wraps a large draw, so 25 gives 43 whereas 10 gives 50 below.
        ScriptRandom({25, 7});
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 4);
        EXPECT_EQ(colored->m_tris[0].vertices[0].diffuse, 0xFF2B2FFFu) << "43, 47, 255, opaque";
        EXPECT_EQ(colored->m_tris[3].srcBlend, 5);
        EXPECT_EQ(colored->m_tris[3].destBlend, 2) << "additive";
        ScriptRandom({10, 0});
        // The two new draws are consumed although no tick passes, so the colour is picked while
        // drawing and not while stepping.
        Frame(mode, 0);
        EXPECT_EQ(colored->m_tris[0].vertices[0].diffuse, 0xFF3228FFu) << "drawn anew on a frame without a tick";
    });
}

TEST_F(ShapePrimTest, AHelixRibbonOfTwelvePartsShowsOneFullTurnAfterTwelveTicks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 10);
        prim->m_partCount = 12;
        // Twelve parts of 30 degrees make exactly 360, which lets the two ends of the ribbon be
        // compared directly.
        prim->m_angleSpeed = 30.0f;
        prim->m_scale = 10.0f;
        prim->m_curSize = 5.0f;
        prim->m_heightSpeed = -2.0f;
        prim->InitParts();
        Frame(mode, 12);
        // New parts enter at index 0, so after twelve ticks part 11 holds tick 0 and part 8 holds
        // tick 3, at 3 * 30 = 90 degrees.
        const PrimPart& oldest = prim->m_parts[11];
        const PrimPart& newest = prim->m_parts[0];
        EXPECT_NEAR(oldest.corner[0].x, 0.0f, 1e-4f);
        EXPECT_NEAR(oldest.corner[0].z, -10.0f, 1e-4f) << "angle 0 lies toward -z";
        EXPECT_NEAR(oldest.corner[0].y, 0.0f, 1e-4f);
        EXPECT_NEAR(newest.corner[1].x, oldest.corner[0].x, 1e-3f) << "the turn closes at 360";
        EXPECT_NEAR(newest.corner[1].z, oldest.corner[0].z, 1e-3f);
        // Corners 0 and 1 are the start and the end of a segment's lower edge, and corner 3 lies
        // above corner 1. The speed of -2 lifts the end to 12 * -2 = -24, and the ribbon height of
        // 5 takes corner 3 to -29.
        EXPECT_NEAR(newest.corner[1].y, -24.0f, 1e-4f) << "twelve segments up by 2";
        EXPECT_NEAR(newest.corner[3].y, -29.0f, 1e-4f) << "the ribbon 5 high";
        EXPECT_NEAR(prim->m_parts[8].corner[0].x, 10.0f, 1e-3f) << "the segment of tick 3 starts at 90 degrees";
        EXPECT_LT(oldest.alpha, newest.alpha) << "older segments fade";
        EXPECT_EQ(DrawnTriangles(mode), 24);
    });
}

TEST_F(ShapePrimTest, ASphereGrowsSpinsAndCutsItsCellsFromTheSouthPole) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 14);
        prim->m_size = 90.0f;
        prim->m_scale = 4.0f;
        prim->m_scaleSpeed = 1.0f;
        prim->m_scaleAccel = 0.5f;
        prim->m_angleSpeed = 10.0f;
        Frame(mode, 2);
        // The acceleration is added to the speed before the speed is added to the scale: 1.5 on
        // the first tick and 2.0 on the second, together 7.5.
        EXPECT_FLOAT_EQ(prim->m_scale, 4.0f + 1.5f + 2.0f);
        EXPECT_FLOAT_EQ(prim->m_angle, 20.0f);
        // Cells of 90 degrees give four columns and two rows, 8 cells of two triangles. Records 0
        // to 7 are the row at the pole and the second row starts at record 8.
        ASSERT_EQ(DrawnTriangles(mode), 16);
        const CScreenVertex* first = prim->m_tris[0].vertices;
        EXPECT_FLOAT_EQ(first[0].u, 0.0f);
        EXPECT_FLOAT_EQ(first[1].v, 0.5f) << "a row of 90 degrees is half the texture";
        EXPECT_FLOAT_EQ(first[2].u, 0.25f);
        EXPECT_FLOAT_EQ(prim->m_tris[15].vertices[0].v, 1.0f);
        // The second row's first corner lies on the equator at longitude 20.
        const CScreenVertex* equator = prim->m_tris[8].vertices;
        const float r = prim->m_scale;
        EXPECT_TRUE(ShowsPoint(equator[0], r * SinDeg(20), 0.0f, r * CosDeg(20)))
            << "longitude turns from +z toward +x";
    });
}

} // namespace
} // namespace fxtest
