// The operations every primitive family shares: the triangle records, the quad and band
// drawers, the opacity step, the trail, frame stepping, vector angles and the element
// mechanics (camera angles, wandering angle, corner sets and the shape kernels).
#include <gtest/gtest.h>

#include <cmath>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "world/view.h"

namespace fxtest {
namespace {

// Checks the drawing, fading and stepping code that primitives share, one behaviour per test and
// usually from a table of cases. A test that needs a primitive launches a carrier effect inside
// RunInGame, sets the primitive's fields by hand, calls one method and reads back what it left in
// the triangle records, the parts or the fields themselves. Because the carrier's own routines do
// nothing, the values read come from the call under test. The angle, corner and arc functions work
// on plain numbers and are called directly, without a game.
constexpr int kCarrierId = 17; // an id whose own routines do nothing

class PrimSharedTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
    }
    static C3dMatrix Identity() {
        C3dMatrix m;
        m.MakeIdentity();
        return m;
    }
    // A unit quad in front of the camera, relative to the primitive.
    static constexpr C3dVector kQuad[4] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
};

// DrawQuad takes the index of the next free record through count and moves it on by two. The limit
// is tested on the incoming value, not on the value after the quad: 509 is still below 510, so
// records 509 and 510 are written and count becomes 511. From 510 on, nothing is queued and count
// stays as it was, so a caller can go on calling without harm to the index.
TEST_F(PrimSharedTest, QuadsTakeTwoRecordsUntilFiveHundredTenAreInUse) {
    struct Case {
        int count;
        int after;
        int queued;
    };
    const Case cases[] = {{0, 2, 2}, {508, 510, 2}, {509, 511, 2}, {510, 510, 0}, {511, 511, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, kCarrierId);
            // The queue is emptied for each case, otherwise triangles left by the previous one
            // would be counted again.
            g_renderer->ClearLists();
            int count = c.count;
            prim->DrawQuad(&count, 200, kQuad, mode.GetView()->viewMatrix, PrimQuadStyle{});
            EXPECT_EQ(count, c.after) << c.count;
            // The comma operator guarantees that the queue is taken before the triangles are
            // counted; the value of the first call is dropped.
            EXPECT_EQ((TakeQueued(), DrawnTriangles(mode)), c.queued) << c.count;
            EXPECT_EQ(StrayTriangles(mode), 0);
            if (c.count == 509) {
                // The pointers are compared, not the contents: the queued record refers to
                // vertices held inside the primitive, and the last one written is m_tris[510].
                EXPECT_EQ(Queued().back()->vertices, prim->m_tris[510].vertices) << "records 509 and 510";
            }
        }
    });
}

TEST_F(PrimSharedTest, QuadStylesPickBlendDepthAndPlaceAndPackTheColoursLowBytes) {
    struct Case {
        PrimBlend blend;
        PrimDepth depth;
        PrimCoords coords;
        int alpha;
        int src, dest;
        std::uint32_t color;
    };
    // The colour is packed as alpha, red, green, blue with each component cut to its low byte, not
    // clamped. Alpha 128 gives 0x80, but 256 gives 0x00, which is fully transparent, and -3 gives
    // 0xFD. Each blend style must also yield its own pair of source and destination factors,
    // except that Alpha and Straight share 5 and 6.
    const Case cases[] = {
        {PrimBlend::Additive, PrimDepth::Normal, PrimCoords::Relative, 128, 5, 2, 0x802C20F7},
        {PrimBlend::Alpha, PrimDepth::Front, PrimCoords::Absolute, 256, 5, 6, 0x002C20F7},
        {PrimBlend::Opaque, PrimDepth::Normal, PrimCoords::Relative, -3, 2, 1, 0xFD2C20F7},
        {PrimBlend::Straight, PrimDepth::Nudged, PrimCoords::Relative, 255, 5, 6, 0xFF2C20F7},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, kCarrierId);
            prim->m_pos = C3dVector{10.0f, 0.0f, 0.0f};
            g_renderer->ClearLists();
            PrimQuadStyle style;
            style.blend = c.blend;
            style.depth = c.depth;
            style.coords = c.coords;
            style.red = 300; // low byte 0x2C
            style.green = 32;
            style.blue = -9; // low byte 0xF7
            int count = 0;
            const C3dMatrix& view = mode.GetView()->viewMatrix;
            prim->DrawQuad(&count, c.alpha, kQuad, view, style);
            ASSERT_EQ((TakeQueued(), DrawnTriangles(mode)), 2);
            const PrimTriangle& first = prim->m_tris[0];
            EXPECT_EQ(first.srcBlend, c.src);
            EXPECT_EQ(first.destBlend, c.dest);
            EXPECT_EQ(first.vertices[0].diffuse, c.color) << "alpha " << c.alpha;
            // Relative corners have the primitive's position added: (-1, -1, 0) with the primitive
            // at x 10 becomes (9, -1, 0). Absolute corners are used as given, so the same m_pos
            // must have no effect on them.
            const C3dVector placed = c.coords == PrimCoords::Relative ? C3dVector{9.0f, -1.0f, 0.0f} : kQuad[0];
            CScreenVertex expected{};
            // The expected place comes from the renderer's own projection, so the test follows the
            // camera set up by the game instead of fixed screen numbers.
            g_renderer->ProjectVertex(placed, view, &expected);
            EXPECT_NEAR(first.vertices[0].x, expected.x, 1e-3f);
            // Front replaces the projected depth by constants, while x above must still match the
            // projection: the quad keeps its place on the screen and only its depth changes.
            if (c.depth == PrimDepth::Front) {
                EXPECT_FLOAT_EQ(first.vertices[0].z, 1e-9f);
                EXPECT_FLOAT_EQ(first.vertices[0].rhw, 1.0f);
            } else if (c.depth == PrimDepth::Nudged) {
                // Nudged starts from the projected depth and moves it slightly nearer: rhw grows
                // by 0.000045 and z gets smaller. The tolerance of 1e-7 is far below that step, so
                // a missing nudge fails.
                EXPECT_NEAR(first.vertices[0].rhw, expected.rhw + 0.000045f, 1e-7f);
                EXPECT_LT(first.vertices[0].z, expected.z);
            } else {
                EXPECT_FLOAT_EQ(first.vertices[0].z, expected.z);
            }
            // Texture corners: p0 (left, top), p1 (right, top), p2 (right, bottom); then p3, p2, p0.
            EXPECT_EQ(first.vertices[1].u, 1.0f);
            // The v coordinate is 0 at p2 and 1 at p0, so the corner called top has the larger v.
            // Swapping the two would turn the picture upside down.
            EXPECT_EQ(first.vertices[2].v, 0.0f);
            EXPECT_EQ(prim->m_tris[1].vertices[0].u, 0.0f);
            EXPECT_EQ(prim->m_tris[1].vertices[2].v, 1.0f);
        }
    });
}

TEST_F(PrimSharedTest, TheOwnersColourOverrideReplacesOnlyItsSetComponents) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, kCarrierId);
        // Components 0 and 2 are red and blue; green is left as launched. The drawn colour
        // therefore mixes both sources: red 10 is 0x0A, the passed green 150 is 0x96 and blue 30
        // is 0x1E, giving 0xFF0A961E.
        m_effect->m_colorOverride[0] = 10;
        m_effect->m_colorOverride[2] = 30;
        int count = 0;
        prim->DrawBillboard(&count, 255, kQuad[0], kQuad[1], kQuad[2], kQuad[3], &mode.GetView()->viewMatrix, 0, 0,
                            false, 200, 150, 100, 0.0f, 1.0f, 0.0f, 1.0f, 0);
        EXPECT_EQ(prim->m_tris[0].vertices[0].diffuse, 0xFF0A961Eu);
    });
}

// DrawBandSegment has no colour arguments. It reads the whole part of m_curSize as the number of a
// colour scheme, so 3.7 picks scheme 3, and a number without an entry, such as 5 or -2, falls back
// to white with destination factor 2. The alpha of 200 passed below shows up as 0xC8 in every case
// but scheme 3, which sets its own 0x50.
TEST_F(PrimSharedTest, BandSegmentsTakeTheirColourFromTheSchemeTable) {
    struct Case {
        float curSize;
        int segment;
        std::uint32_t color;
        int dest;
        float uLeft, nearV;
    };
    const Case cases[] = {
        {3.7f, 0, 0x50FFFFFF, 6, 0.0f, 1.0f},           // scheme 3: white, alpha 80 whatever was asked
        {1.0f, 20, 0xC8FFAFAF, 2, 20.0f / 21.0f, 1.0f}, // segment 20: the last twenty-first
        {100.0f, 101, 0xC8FAFAFF, 6, 0.45f, 0.9f},      // scheme 100 keeps its near edge short
        {5.0f, 100, 0xC8FFFFFF, 2, 0.35f, 1.0f},        // not listed: white, additive
        {-2.0f, 150, 0xC8FFFFFF, 2, 0.55f, 1.0f},       {43.0f, 3, 0xC87DB6A0, 6, 3.0f / 21.0f, 1.0f},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, kCarrierId);
            prim->m_curSize = c.curSize;
            int count = 0;
            prim->DrawBandSegment(&count, c.segment, 200, 0, kQuad[0], kQuad[1], kQuad[2], kQuad[3],
                                  &mode.GetView()->viewMatrix, 0);
            ASSERT_EQ(count, 2);
            const PrimTriangle& first = prim->m_tris[0];
            EXPECT_EQ(first.vertices[0].diffuse, c.color) << c.curSize;
            EXPECT_EQ(first.srcBlend, 5);
            EXPECT_EQ(first.destBlend, c.dest) << c.curSize;
            // An ordinary segment starts at its number divided by 21 across the texture, so
            // segment 3 starts at 3/21. Segments 100, 101 and 150 have fixed starts of 0.35, 0.45
            // and 0.55 instead; dividing them by 21 would land far outside the texture.
            EXPECT_FLOAT_EQ(first.vertices[0].u, c.uLeft) << c.curSize;
            EXPECT_FLOAT_EQ(first.vertices[0].v, c.nearV) << c.curSize;
            EXPECT_FLOAT_EQ(first.vertices[2].v, 0.0f);
        }
    });
}

TEST_F(PrimSharedTest, ColouredBandSegmentsUseTheirOwnColourAndBlend) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, kCarrierId);
        int count = 0;
        const C3dMatrix* view = &mode.GetView()->viewMatrix;
        prim->DrawBandSegmentColored(&count, 2, 300, kQuad[0], kQuad[1], kQuad[2], kQuad[3], view, 0, 1, 2, 3);
        // The count carries over from the first call, so this quad lands in records 2 and 3. The
        // argument after the view picks the blend: 0 gives destination factor 2 and the 7 here
        // gives 6.
        prim->DrawBandSegmentColored(&count, 2, 90, kQuad[0], kQuad[1], kQuad[2], kQuad[3], view, 7, 1, 2, 3);
        EXPECT_EQ(prim->m_tris[0].vertices[0].diffuse, 0x2C010203u) << "alpha 300 keeps its low byte";
        EXPECT_EQ(prim->m_tris[0].destBlend, 2);
        EXPECT_EQ(prim->m_tris[2].destBlend, 6);
        EXPECT_FLOAT_EQ(prim->m_tris[2].vertices[1].u, 3.0f / 21.0f);
    });
}

TEST_F(PrimSharedTest, FadesStopAtZeroWithoutDividingByZero) {
    struct Case {
        const char* name;
        float alpha;
        int duration, fadeStart, masterLeft;
        float factor;
        float speed;
    };
    // The speed is minus alpha divided by the ticks left, times the fade factor. With the clock at
    // 10 and a duration of 60, 50 ticks are left and 200 / 50 gives -4; with 100 left and a factor
    // of 0.5 it is -1. A fade start of -1 counts the owner's remaining ticks instead: 120 / 3
    // gives -40. With no tick left, the whole alpha goes in one step, as if one tick remained.
    const Case cases[] = {
        {"50 ticks left", 200.0f, 60, 10, 1000, 1.0f, -4.0f},
        {"100 ticks left at half speed", 200.0f, 110, 10, 1000, 0.5f, -1.0f},
        {"fade starts at the last tick", 200.0f, 10, 10, 1000, 1.0f, -200.0f},
        {"owner with no tick left", 120.0f, 60, -1, 0, 1.0f, -120.0f},
        {"owner with three ticks left", 120.0f, 60, -1, 3, 1.0f, -40.0f},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, kCarrierId);
            m_effect->m_duration = 5000;
            // The owner's clock is set back from its end by the ticks the case wants left: 3 left
            // means a count of 4997 out of 5000.
            m_effect->m_stateCnt = 5000 - c.masterLeft;
            prim->m_alpha = c.alpha;
            prim->m_duration = c.duration;
            prim->m_fadeOutStart = c.fadeStart;
            prim->m_fadeFactor = c.factor;
            // The primitive's clock stands exactly on the fade start of 10 used by the first three
            // cases, the tick on which the speed is worked out.
            prim->m_stateCnt = 10;
            prim->UpdateAlpha();
            EXPECT_FLOAT_EQ(prim->m_alphaSpeed, c.speed) << c.name;
            EXPECT_TRUE(std::isfinite(prim->m_alpha)) << c.name;
        }
    });
}

TEST_F(PrimSharedTest, AFadeFromTheStartReachesItsEndAsPlanned) {
    struct Case {
        float factor;
        float endAlpha;
    };
    // A factor of 0.5 takes away half of the opacity: 200 / 100 * 0.5 is 1 a tick, which leaves
    // 100 after 100 ticks. This holds only if the speed is fixed once, when the fade starts.
    // Worked out anew each tick from the shrinking alpha, it would end far below 100, while a
    // factor of 1 would not show the difference.
    for (const Case c : {Case{1.0f, 0.0f}, Case{0.5f, 100.0f}}) {
        RunInGame([&](CGameMode& mode) {
            CEffectPrim* prim = LaunchOn(mode, kCarrierId);
            prim->m_alpha = 200.0f;
            prim->m_duration = 100;
            prim->m_fadeOutStart = 0;
            prim->m_fadeFactor = c.factor;
            for (int t = 0; t < 100; ++t) {
                prim->m_stateCnt = t;
                prim->UpdateAlpha();
            }
            EXPECT_NEAR(prim->m_alpha, c.endAlpha, 0.01f) << c.factor;
            // The packed colour must follow the opacity in the same step; its top byte is the
            // alpha with the fraction cut off.
            EXPECT_EQ(prim->m_color >> 24, static_cast<std::uint32_t>(prim->m_alpha));
        });
    }
}

TEST_F(PrimSharedTest, KeyedAlphaAndPingPongStepTheOpacity) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, kCarrierId);
        prim->m_alphaKeyed = 1;
        // The three key lists run in parallel: entry i gives the tick, the alpha set on that tick
        // and the maximum that holds from then on.
        prim->m_keyFrames = {0.0f, 2.0f};
        prim->m_keyValues = {40.0f, 90.0f};
        prim->m_keyMaxValues = {200.0f, 100.0f};
        prim->m_alphaSpeed = 30.0f;
        // With flag 0x80 the speed changes sign at the maximum. On tick 2 the key sets 90, adding
        // 30 gives 120 and the maximum cuts it to 100; on tick 3 the speed is -30 and the alpha
        // drops to 70. Without the turn it would stay at 100.
        prim->m_flags = 0x80;
        float seen[4];
        for (int t = 0; t < 4; ++t) {
            prim->m_stateCnt = t;
            prim->UpdateAlpha();
            seen[t] = prim->m_alpha;
        }
        EXPECT_FLOAT_EQ(seen[0], 70.0f) << "key 0 sets 40, then the speed";
        EXPECT_FLOAT_EQ(seen[1], 100.0f);
        EXPECT_FLOAT_EQ(seen[2], 100.0f) << "key 1 sets 90 under a maximum of 100";
        EXPECT_FLOAT_EQ(seen[3], 70.0f) << "at the maximum the speed turns";
    });
}

TEST_F(PrimSharedTest, AFourPartTrailFadesAndShrinksTowardItsTail) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, kCarrierId);
        prim->m_partCount = 4;
        prim->m_alpha = 200.0f;
        prim->m_curSize = 2.0f;
        prim->m_red = 16;
        prim->m_green = 32;
        prim->m_blue = 48;
        // Four shifts fill all four parts, each call putting the object's present state at the
        // front and pushing older positions back. Part 0 ends with x 3 and part 3 with x 0.
        for (int step = 0; step < 4; ++step) {
            prim->m_pos = C3dVector{static_cast<float>(step), 0.0f, 0.0f};
            prim->ShiftTrail();
        }
        // Alpha falls by a quarter of the object's 200 for each part, while size falls by only an
        // eighth of 2.0, so the last part is still more than half as large as the first.
        const float alphas[] = {200.0f, 150.0f, 100.0f, 50.0f};
        const float sizes[] = {2.0f, 1.75f, 1.5f, 1.25f};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(prim->m_parts[i].alpha, alphas[i]) << i;
            EXPECT_FLOAT_EQ(prim->m_parts[i].size, sizes[i]) << i;
            EXPECT_FLOAT_EQ(prim->m_parts[i].pos.x, static_cast<float>(3 - i)) << "the path of the last ticks";
        }
        // The faded alpha of 50 is 0x32 in the top byte; red 16, green 32 and blue 48 are the
        // object's own and do not fade.
        EXPECT_EQ(prim->m_parts[3].color, 0x32102030u);
    });
}

TEST_F(PrimSharedTest, InitPartsCopiesTheObjectIntoEveryPartInUse) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, kCarrierId);
        prim->m_partCount = 3;
        prim->m_pos = C3dVector{1.0f, 2.0f, 3.0f};
        prim->m_alpha = 100.0f;
        prim->m_red = 0x101; // only the low byte shows
        prim->InitParts();
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(prim->m_parts[i].pos.z, 3.0f);
            EXPECT_EQ(prim->m_parts[i].color, 0x6401FFFFu) << "each component's low byte";
        }
        EXPECT_FLOAT_EQ(prim->m_parts[3].pos.z, 0.0f) << "parts beyond the count stay";
    });
}

// A step happens when the tick is a multiple of the delay, and a delay of 0 must not be used as a
// divisor. In C++ -3 % 4 is -3, not zero, so a negative tick waits like a positive one. When frame
// 2 of 3 is passed, a loop returns to 0, flag 0x800 keeps frame 2, and otherwise the method
// answers false and leaves the frame at 3, one past the last.
TEST_F(PrimSharedTest, FramesStepEveryDelayAndLoopHoldOrEnd) {
    struct Case {
        const char* name;
        int tick, delay, frame, count;
        bool loop;
        std::uint32_t flags;
        bool alive;
        int after;
    };
    const Case cases[] = {
        {"between steps", 3, 4, 1, 3, true, 0, true, 1},
        {"a negative tick between steps", -3, 4, 1, 3, true, 0, true, 1},
        {"loops", 8, 4, 2, 3, true, 0, true, 0},
        {"ends", 8, 4, 2, 3, false, 0, false, 3},
        {"holds the last frame", 8, 4, 2, 3, false, 0x800, true, 2},
        {"delay 0 steps every tick", 5, 0, 0, 3, true, 0, true, 1},
    };
    WriteSpark(3);
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchOn(mode, kCarrierId);
            prim->SetAction("spark.act");
            prim->m_stateCnt = c.tick;
            prim->m_frameDelay = c.delay;
            prim->m_isLoop = c.loop ? 1 : 0;
            prim->m_flags = c.flags;
            prim->m_curFrame = c.frame;
            EXPECT_EQ(prim->AdvanceSpriteFrame(), c.alive) << c.name;
            EXPECT_EQ(prim->m_curFrame, c.after) << c.name;
            if (c.flags != 0) {
                continue; // texture frames know no hold
            }
            // The sprite call has already moved the frame, so it is put back to let the texture
            // call start from the same state and be held to the same results.
            prim->m_curFrame = c.frame;
            prim->m_frameCount = c.count;
            EXPECT_EQ(prim->AdvanceTexFrame(), c.alive) << c.name;
            EXPECT_EQ(prim->m_curFrame, c.after) << c.name;
        }
    });
}

TEST(PrimAngles, VectorsTurnIntoWholeDegreesByTheTable) {
    struct Case {
        float x, y;
        int angle;
    };
    // The vector need not have length 1, as (1, 1) gives 45. A zero vector has no direction and
    // must still give a fixed answer, 180, the same as for (-1, 0).
    const Case cases[] = {{0, 1, 90}, {0, -1, 270}, {-1, 0, 180}, {1, 0, 0}, {1, 1, 45}, {0, 0, 180}};
    for (const Case& c : cases) {
        // The start value of -1 is not among the expected angles, so a call that writes nothing
        // fails.
        std::int16_t angle = -1;
        AngleFromVectorByTable(c.x, c.y, &angle);
        EXPECT_EQ(angle, c.angle) << c.x << "," << c.y;
    }
}

// The corners are turned in place, and the order of the two turns matters. The second corner shows
// it: pitch takes y to -z and yaw then takes -z to x. With yaw first, y would not move and pitch
// would leave it on -z, with x at 0.
TEST(PrimAngles, CornersTurnByPitchThenYaw) {
    C3dVector corners[4] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {2, 0, 0}};
    RotateCornersToCamera(corners, 90, 90);
    // Pitch 90 lays y onto -z... then yaw 90 turns x onto z.
    EXPECT_NEAR(corners[0].x, 0.0f, 1e-5f);
    EXPECT_NEAR(corners[0].z, 1.0f, 1e-5f);
    EXPECT_NEAR(corners[1].y, 0.0f, 1e-5f);
    EXPECT_NEAR(corners[1].x, 1.0f, 1e-5f) << "y -> -z -> x";
    EXPECT_NEAR(corners[2].y, 1.0f, 1e-5f);
    C3dVector full[4] = {{1, 2, 3}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    RotateCornersToCamera(full, 360, -360);
    EXPECT_NEAR(full[0].x, 1.0f, 1e-4f) << "a full turn either way is no turn";
    EXPECT_NEAR(full[0].z, 3.0f, 1e-4f);
}

TEST_F(PrimSharedTest, TheCameraAnglesAreStoredAsYawAndPitch) {
    struct Case {
        float longitude, latitude;
        int yaw, pitch;
    };
    // Yaw is 360 minus the longitude and pitch is 90 minus the latitude. The longitude loses its
    // fraction before the subtraction: 30.7 becomes 30 and gives 330, whereas subtracting first
    // would give 329. Longitude 0 is stored as 360, not 0, so code that uses the yaw has to accept
    // a full turn.
    const Case cases[] = {{0.0f, -45.0f, 360, 135}, {30.7f, 45.0f, 330, 45}, {90.0f, 90.0f, 270, 0}};
    for (const Case& c : cases) {
        RunInGame(
            [&](CGameMode& mode) {
                CEffectPrim* prim = LaunchOn(mode, kCarrierId);
                prim->FaceCameraAngles();
                EXPECT_EQ(prim->m_scratch[0].param, c.yaw) << c.longitude;
                EXPECT_EQ(prim->m_scratch[1].param, c.pitch) << c.latitude;
            },
            c.longitude, c.latitude);
    }
}

TEST_F(PrimSharedTest, AWanderingAngleDrawsNewTargetsAndNeverDividesByZero) {
    struct Case {
        float current, target, down, up;
        std::vector<int> draws;
        float afterCurrent, afterTarget;
    };
    // Below its target the angle rises by up, otherwise it falls by down, held within 0 to 359. On
    // reaching the target it picks a new one, using a random draw modulo the new angle cut to a
    // whole number. From 100 with target 101 it rises to 103, and 250 % 103 gives 44. When that
    // whole number is 0 the modulo would divide by zero, so a fixed 359 or 0 is taken without a
    // draw.
    const Case cases[] = {
        {0.0f, 0.0f, 3.0f, 2.0f, {}, 0.0f, 359.0f},         // falling at 0: 359 without a draw
        {5.0f, 2.0f, 4.0f, 2.0f, {7}, 1.0f, 359.0f},        // 359 - 7 % 1
        {30.0f, 10.0f, 5.0f, 2.0f, {}, 25.0f, 10.0f},       // still falling
        {0.0f, 0.2f, 1.0f, 0.5f, {}, 0.5f, 0.0f},           // rising branch at 0: 0 without a draw
        {100.0f, 101.0f, 1.0f, 3.0f, {250}, 103.0f, 44.0f}, // 250 % 103
        {358.0f, 400.0f, 1.0f, 5.0f, {}, 359.0f, 400.0f},   // capped at 359
    };
    for (const Case& c : cases) {
        ScriptRandom(c.draws);
        float pair[2] = {c.current, c.target};
        WanderAngle(pair, c.down, c.up);
        EXPECT_FLOAT_EQ(pair[0], c.afterCurrent) << c.current << "->" << c.target;
        EXPECT_FLOAT_EQ(pair[1], c.afterTarget) << c.current << "->" << c.target;
        // Nothing may be left over, which proves that each scripted number was really drawn.
        EXPECT_EQ(RandomLeft(), 0u);
    }
}

TEST(PrimCorners, DiamondsSitOnTheAxesAndSquaresOnTheDiagonals) {
    C3dVector diamond[4];
    C3dVector square[4];
    DiamondCorners(2.0f, diamond);
    SquareCorners(2.0f, square);
    EXPECT_NEAR(diamond[1].z, 2.0f, 1e-5f);
    EXPECT_NEAR(diamond[2].x, -2.0f, 1e-5f);
    // The size is the distance from the centre to a corner, not the side: on the diagonal, 2 gives
    // x and z of about 1.414 each.
    EXPECT_NEAR(square[0].x, std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(square[3].z, -std::sqrt(2.0f), 1e-3f);
    C3dVector facing[4];
    CameraFacingQuad(square, C3dVector{10.0f, 0.0f, 0.0f}, 360, 90, facing);
    EXPECT_NEAR(facing[0].x, 10.0f + std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(facing[0].y, std::sqrt(2.0f), 1e-3f) << "pitch 90 stands the lying square up";
    EXPECT_NEAR(facing[0].z, 0.0f, 1e-3f);
}

TEST(PrimKernels, ArcWalksCloseFullTurnsAndStopOnAStepOfZero) {
    struct Case {
        int start, arc, step;
        ArcRule rule;
        int points, lastAngle, lastIndex;
    };
    constexpr ArcRule kOpen{ArcEnd::Exclusive, ArcClose::Never};
    constexpr ArcRule kRepeatClose{ArcEnd::Exclusive, ArcClose::FromLastIndex};
    // The walk goes from start in steps, and its index stops at 20, the last index passed below.
    // The default rule includes the end of the sweep: 360 in steps of 18 gives offsets 0 to 360,
    // hence 21 points, the last back at 30. Steps of 17 miss the end: the point with index 20 is
    // moved onto the start, and one more follows at offset 357, which is 387 or 27 degrees, unless
    // the rule closes every point from the last index on.
    const Case cases[] = {
        {30, 360, 18, {}, 21, 30, 20}, // closes on its start exactly
        {350, 180, 9, {}, 21, 170, 20},
        {0, 90, 4, {}, 23, 88, 20},    // the index stops growing at 20
        {0, 10, 0, {}, 0, 0, 0},       // a step of 0 gives nothing
        {0, 10, -1, {}, 0, 0, 0},      // nor does a negative one
        {10, 90, 10, kOpen, 9, 90, 8}, // the end of the sweep left out
        {10, 360, 40, kOpen, 9, 330, 8},
        {30, 360, 17, kRepeatClose, 22, 30, 20}, // the twentieth point closes, the next repeats it
        {30, 360, 17, {}, 22, 27, 20},           // only the twentieth closes: the next goes on past the start
    };
    for (const Case& c : cases) {
        ArcWalk walk(c.start, c.arc, c.step, 20, c.rule);
        ArcPoint point{};
        ArcPoint last{};
        int points = 0;
        // The bound of 1000 turns a walk that never ends into a wrong count instead of a hanging
        // test.
        while (walk.Next(&point) && points < 1000) {
            last = point;
            ++points;
        }
        EXPECT_EQ(points, c.points) << c.arc;
        if (points > 0) {
            EXPECT_EQ(last.angle, c.lastAngle) << c.arc;
            EXPECT_EQ(last.index, c.lastIndex) << c.arc;
        }
    }
}

TEST(PrimKernels, BandTopsRiseAtTiltNinetyAndReachOutwardAtTiltZero) {
    C3dVector foot;
    C3dVector top;
    // Height counts toward negative y. The foot sits at y -2 from the lift, and the upright band
    // of height 4 puts the top at -6. Laid flat, the same height adds to the radius instead: 10 +
    // 4 gives x 14.
    BandPoint(10.0f, 90, 4.0f, 90, -2.0f, &foot, &top);
    EXPECT_NEAR(foot.z, 10.0f, 1e-5f);
    EXPECT_FLOAT_EQ(foot.y, -2.0f);
    EXPECT_NEAR(top.z, 10.0f, 1e-4f) << "the top over the foot";
    EXPECT_NEAR(top.y, -6.0f, 1e-4f) << "risen by the height, lifted like the foot";
    BandPoint(10.0f, 0, 4.0f, 0, 0.0f, &foot, &top);
    EXPECT_NEAR(top.x, 14.0f, 1e-4f) << "tilt 0 lays the band outward";
    EXPECT_NEAR(top.y, 0.0f, 1e-5f);
}

} // namespace
} // namespace fxtest
