// Star streams toward a target point (133, 134) and the processes of ids drawn by shared
// renderers (116, 117, 123, 124, 127, 128, 140), through the game mode's frame.
#include <gtest/gtest.h>

#include <cstdint>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/primitives/prim_routine_table.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Checks star streams and moving cards by running the game mode's frame and reading back scratch
// state, primitive fields and recorded triangles. Launch prepares the first scratch element, Stars
// aims it at a target, and StarCorner works out where a star's corner should appear from the view
// angles stored by the frame. Tests set their inputs after Launch and before Frame, and often
// start one tick or one degree early because the step runs before the drawing. The card tests look
// at motion and fading alone, since their drawing belongs to renderers shared with other ids.
class StarCardTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) {
        CEffectPrim* prim = LaunchFor(mode, primId, 5000);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 2.0f;
        return prim;
    }
    // A star element aimed along x at a target `distance` away.
    static PrimScratch& Stars(CEffectPrim* prim, float distance) {
        // The target shares the primitive's z and the tilt is 0, so a star's distance along the
        // line is simply its offset in x.
        PrimScratch& e = prim->m_scratch[0];
        e.points[0] = C3dVector{prim->m_pos.x + distance, 0.0f, prim->m_pos.z};
        e.tilt = 0;
        return e;
    }
    // The first corner drawn of a star at distance d along the line, by the corner order.
    static C3dVector StarCorner(const CEffectPrim& prim, float d, int shapeCorner, float size, int angle) {
        // One corner is filled in and the rest stay at the centre, which is enough because just
        // that corner is returned. The stars fly 12 units above the primitive, since up is
        // negative y. Call this after a frame, when the view angles are stored.
        C3dVector offsets[4] = {};
        offsets[shapeCorner] = C3dVector{size * CosDeg(angle), 0.0f, size * SinDeg(angle)};
        C3dVector corners[4];
        const C3dVector centre{prim.m_pos.x + d, prim.m_pos.y - 12.0f, prim.m_pos.z};
        CameraFacingQuad(offsets, centre, prim.m_scratch[0].param, prim.m_scratch[1].param, corners);
        return corners[shapeCorner];
    }
};

TEST_F(StarCardTest, RowsPairTheProcessesWithTheSharedRenderers) {
    // The first id of each pair has a process of its own, and the second is the id whose renderer
    // it borrows. A change to one of these renderers therefore shows in both ids.
    const int shared[][2] = {{116, 33}, {123, 33}, {127, 33}, {128, 82}, {140, 82}, {124, 5}, {117, 9}};
    for (const auto& pair : shared) {
        EXPECT_NE(FindPrimRoutines(pair[0])->process, nullptr) << pair[0];
        EXPECT_NE(FindPrimRoutines(pair[0])->process, FindPrimRoutines(pair[1])->process) << pair[0];
        EXPECT_EQ(FindPrimRoutines(pair[0])->render, FindPrimRoutines(pair[1])->render) << pair[0];
    }
    for (int id : {133, 134}) {
        EXPECT_NE(FindPrimRoutines(id)->render, nullptr) << id;
    }
}

TEST_F(StarCardTest, StarStreamLeaderCrossesTheLineInItsFlightTimeAndFlysOn) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 134);
        PrimScratch& e = Stars(prim, 100.0f);
        e.flags[5] = 20;
        // The arc gains a degree per tick, so it is 93 after four ticks and 110 after 21. The
        // second corner lies 90 degrees before it, hence the 3 and the 20 in the expected corners.
        e.arc = 89; // 90 after the tick
        // A hundred units in 20 ticks is 5 per tick, so the leader is at 20 now. At tick 21 it is
        // at 105, because reaching the target does not stop it.
        Frame(mode, 4);
        ASSERT_EQ(DrawnTriangles(mode), 10) << "the leader and four followers";
        EXPECT_EQ(e.alpha, 100);
        // The leader's first corner is P1, 90 degrees before P0.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], StarCorner(*prim, 20.0f, 1, 2.0f, 3)));
        EXPECT_TRUE(ShowsPoint(prim->m_tris[2].vertices[0], StarCorner(*prim, 18.0f, 1, 2.0f, 3)))
            << "the first follower 2 units behind";
        Frame(mode, 17); // tick 21: 5 past the target
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], StarCorner(*prim, 105.0f, 1, 2.0f, 110 - 90)));
    });
}

TEST_F(StarCardTest, StarStreamFollowersFadeByRank) {
    struct Case {
        int alpha;
        int last;
    };
    // Each rank loses 45 opacity, so the fourth follower is 180 below the leader: 200 gives 20,
    // 255 gives 75, and 150 would give -30 and is held at 0.
    const Case cases[] = {{200, 20}, {150, 0}, {255, 75}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 134);
            PrimScratch& e = Stars(prim, 100.0f);
            e.flags[5] = 20;
            e.tick = 30;
            e.alpha = static_cast<std::int16_t>(c.alpha);
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 10);
            EXPECT_EQ(AlphaOf(*prim, 0), c.alpha);
            // Two triangles per star put the fourth follower at triangle 8.
            EXPECT_EQ(AlphaOf(*prim, 8), c.last) << c.alpha;
            EndAll(mode);
        }
    });
}

TEST_F(StarCardTest, StarStreamWithoutFlightTimeOrWithAnUnknownColourDrawsNothing) {
    struct Case {
        int flight;
        int colour;
        int triangles;
    };
    // A flight time of 0 gives no speed along the line, so nothing is drawn, but a negative one
    // still draws the five stars. Colour 3 is drawn and colour 5 is not.
    const Case cases[] = {{0, 0, 0}, {20, 5, 0}, {20, 3, 10}, {-20, 0, 10}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 134);
            PrimScratch& e = Stars(prim, 100.0f);
            // The flight time is a signed number kept in an unsigned byte: -20 is stored as 236
            // and has to be read back as signed.
            e.flags[5] = static_cast<std::uint8_t>(static_cast<std::int8_t>(c.flight));
            e.flags[2] = static_cast<std::uint8_t>(c.colour);
            e.alpha = 100;
            Frame(mode, 1);
            EXPECT_EQ(DrawnTriangles(mode), c.triangles) << c.flight << " " << c.colour;
            EndAll(mode);
        }
    });
}

TEST_F(StarCardTest, ShapeKindsStepTheCorners) {
    struct Case {
        int shape;
        int second; // P1's angle, drawn first
    };
    // From a first corner at 0 degrees the second lies 90, 60 or 130 degrees back, which wraps to
    // 270, 300 and 230.
    const Case cases[] = {{0, 270}, {1, 300}, {2, 230}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 134);
            // With the target at the primitive itself the star does not travel, so the corner
            // depends on the shape alone.
            PrimScratch& e = Stars(prim, 0.0f);
            e.flags[5] = 20;
            e.arc = 359; // 0 after the tick
            e.values[10] = static_cast<float>(c.shape);
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), 10);
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], StarCorner(*prim, 0.0f, 1, 2.0f, c.second)))
                << c.shape;
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[1], StarCorner(*prim, 0.0f, 0, 2.0f, 0))) << c.shape;
            EndAll(mode);
        }
    });
}

TEST_F(StarCardTest, StarTrailCyclesFramesAndGivesEachStarTheNextFrame) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 133);
        prim->m_frameCount = 8;
        // The list has a texture in slot 0 and none in the others, although the frame count is 8.
        // A triangle with a texture therefore tells which stars drew frame 0.
        prim->SetTexList(g_TexMgr.GetTexture("effect\\none.bmp", 0));
        PrimScratch& e = Stars(prim, 120.0f);
        e.flags[2] = 4;
        e.flags[0] = 3;
        Frame(mode, 4);
        EXPECT_EQ(e.flags[0], 4) << "one frame on every fourth tick";
        ASSERT_EQ(DrawnTriangles(mode), 28) << "fourteen stars";
        EXPECT_EQ(RgbOf(*prim, 0), 0xFF9696u);
        EXPECT_EQ(prim->m_tris[0].destBlend, 2);
        // Star i draws frame (4 + i) mod 8: slot 0 (the only texture) for stars 4 and 12.
        for (int star = 0; star < 14; ++star) {
            // Stars are numbered from 4 to 17. Star 4 shows frame (4 + 4) mod 8 = 0 and star 12
            // shows (4 + 12) mod 8 = 0.
            const int i = star + 4;
            EXPECT_EQ(prim->m_tris[2 * star].texture != nullptr, (4 + i) % 8 == 0) << i;
        }
        e.flags[0] = 7;
        Frame(mode, 4);
        EXPECT_EQ(e.flags[0], 0) << "wraps at the frame count";
        e.flags[2] = 5;
        Frame(mode, 1);
        EXPECT_EQ(DrawnTriangles(mode), 0) << "colour mode 5 draws nothing";
    });
}

TEST_F(StarCardTest, StarTrailWithoutFramesCountsOneAndBlendsInTheFirstModes) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 133);
        // Mode 4 takes the frame modulo the count, and a modulo by zero is undefined in C++, so a
        // count of 0 has to be treated as 1.
        prim->m_frameCount = 0;
        PrimScratch& e = Stars(prim, 120.0f);
        e.flags[2] = 3;
        Frame(mode, 8);
        EXPECT_EQ(e.flags[0], 0);
        ASSERT_EQ(DrawnTriangles(mode), 28);
        EXPECT_EQ(prim->m_tris[0].destBlend, 6);
        EXPECT_EQ(RgbOf(*prim, 0), 0xFFFFFFu);
        e.flags[2] = 4;
        Frame(mode, 1);
        EXPECT_EQ(DrawnTriangles(mode), 28) << "frame cycling over a count of 0 counts it as 1";
    });
}

TEST_F(StarCardTest, DescendingCardSinksUntilItsRiseDurationThenFades) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 127);
        PrimScratch& e = prim->m_scratch[0];
        // Twenty is the tick at which sinking ends. At 1 unit per tick the card goes from -20 to
        // -1 in 19 ticks, and on tick 20 it stays there and loses 10 opacity instead.
        e.flags[4] = 20;
        e.values[1] = 1.0f;
        e.points[2] = C3dVector{0.0f, -20.0f, 0.0f};
        for (int k = 1; k < 4; ++k) {
            prim->m_scratch[k].kind = 1;
        }
        Frame(mode, 19);
        EXPECT_FLOAT_EQ(e.points[2].y, -1.0f) << "moved on ticks 1 to 19";
        // The card spins back 15 degrees per tick. The product is reduced before the subtraction:
        // 19 * 15 = 285, and 360 - 285 = 75.
        EXPECT_EQ(e.arc, 360 - 19 * 15 % 360);
        EXPECT_EQ(e.alpha, 200);
        EXPECT_EQ(prim->m_scratch[1].alpha, 100) << "copy 1 100 fainter";
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(e.points[2].y, -1.0f) << "stopped";
        EXPECT_EQ(e.alpha, 190);
    });
}

TEST_F(StarCardTest, CardStreakCopiesOnEveryThirdTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 116);
        PrimScratch& e = prim->m_scratch[0];
        e.values[1] = 2.0f;
        for (int k = 1; k < 4; ++k) {
            prim->m_scratch[k].kind = 1;
            prim->m_scratch[k].arc = static_cast<std::int16_t>(10 * k);
        }
        Frame(mode, 3);
        EXPECT_EQ(e.alpha, 135);
        // Copies pass their state down the row, each taking what the one before it held before
        // this tick. Copy 2 thus gets the 10 that copy 1 started with, and on tick 6 copy 3 gets
        // that same 10 from copy 2.
        EXPECT_EQ(prim->m_scratch[2].arc, 10) << "copy 2 takes copy 1's launch state";
        // The card's state is from the end of tick 2: 360 - 2 * 15 = 330 degrees and an opacity of
        // 2 * 45 = 90. A copy is 150 fainter, which is held at 0 here.
        EXPECT_EQ(prim->m_scratch[1].arc, 330) << "copy 1 the card's before this tick's spin";
        EXPECT_EQ(prim->m_scratch[1].alpha, 0) << "alpha 90 - 150";
        EXPECT_EQ(prim->m_scratch[3].arc, 30) << "copy 3 first filled at tick 6";
        Frame(mode, 3);
        EXPECT_EQ(prim->m_scratch[3].arc, 10);
        EXPECT_NEAR(e.points[0].x - prim->m_pos.x, 12.0f, 1e-4f);
    });
}

TEST_F(StarCardTest, DriftCardsRiseHoldAndFall) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 123);
        PrimScratch& e = prim->m_scratch[0];
        e.angle = 30;
        e.values[0] = e.values[2] = 100.0f;
        e.values[1] = e.values[3] = 359.0f;
        // The opacity rises by 5 per tick to 150 at tick 30. It falls by 5 again from tick 50, so
        // two falling ticks leave 140 at tick 51.
        Frame(mode, 30);
        EXPECT_EQ(e.alpha, 150);
        Frame(mode, 19);
        EXPECT_EQ(e.alpha, 150) << "ticks 31 to 49 hold";
        Frame(mode, 2);
        EXPECT_EQ(e.alpha, 140);
        EXPECT_FLOAT_EQ(e.values[8], 51.0f);
        EXPECT_EQ(e.arc, 51);
    });
}

TEST_F(StarCardTest, FrameCardsStepTheirFrames) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 128);
        PrimScratch& e = prim->m_scratch[0];
        prim->m_frameCount = 4;
        e.flags[4] = 1;
        e.points[2].y = -7.0f;
        // The frame moves on every sixth tick and wraps at the count of 4. Checking after five
        // ticks and again after one more pins the change to that very tick.
        const int frames[] = {1, 2, 3, 0, 1};
        for (int frame : frames) {
            Frame(mode, 5);
            EXPECT_NE(e.flags[0], frame);
            Frame(mode, 1);
            EXPECT_EQ(e.flags[0], frame) << e.tick;
        }
        EXPECT_FLOAT_EQ(e.points[0].y, -7.0f);
        EXPECT_FLOAT_EQ(e.points[0].x, prim->m_pos.x);

        CEffectPrim* fading = Launch(mode, 140);
        PrimScratch& f = fading->m_scratch[0];
        fading->m_frameCount = 5;
        f.alpha = 100;
        Frame(mode, 12);
        EXPECT_EQ(f.flags[0], 4) << "the last frame at tick 12";
        EXPECT_EQ(f.alpha, 100);
        // After the last frame is reached at tick 12 the opacity drops by 15 on every third tick:
        // 85 at tick 15, the same at 17, and 70 at 18.
        Frame(mode, 3);
        EXPECT_EQ(f.flags[0], 4);
        EXPECT_EQ(f.alpha, 85);
        Frame(mode, 2);
        EXPECT_EQ(f.alpha, 85);
        Frame(mode, 1);
        EXPECT_EQ(f.alpha, 70);
    });
}

TEST_F(StarCardTest, FloatUpSpriteRisesAndFades) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 124);
        PrimScratch& e = prim->m_scratch[0];
        e.height = 0.5f;
        // Each wander angle gains 3 degrees before it is used, so the two ticks sway by the sines
        // of 180 and 183. The targets of 359 are far enough away not to be reached in this test.
        e.values[0] = e.values[2] = 177.0f;
        e.values[1] = e.values[3] = 359.0f;
        e.points[2] = C3dVector{3.0f, 0.0f, 4.0f};
        prim->m_alpha = 10.0f;
        Frame(mode, 2);
        EXPECT_FLOAT_EQ(prim->m_alpha, 4.0f);
        EXPECT_FLOAT_EQ(prim->m_pos.y, -1.0f);
        EXPECT_NEAR(prim->m_pos.x, 3.0f + 0.15f * (SinDeg(180) + SinDeg(183)), 1e-5f);
        // The opacity loses 3 per tick, going 10, 7, 4. The next step leaves 1, which is cut to 0,
        // so no faint remainder lingers.
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_alpha, 0.0f) << "below 3 becomes 0";
    });
}

TEST_F(StarCardTest, StutterMoverAlternatesItsSpeedsBySixTicks) {
    struct Case {
        int count;
        float dist;
    };
    // Starting counts six apart give the same distance: 2, 8 and 14 yield 3.5, and 5 and 11 yield
    // 1.19. From 551 the alternation is over and the distance just grows by its speed, 7 + 0.5 =
    // 7.5.
    const Case cases[] = {{2, 3.5f}, {8, 3.5f}, {14, 3.5f}, {5, 1.19f}, {11, 1.19f}, {550, 3.5f}, {551, 7.5f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 117);
            prim->m_switchA = 3.0f;
            prim->m_switchB = 0.5f;
            prim->m_dist = 7.0f;
            prim->m_distSpeed = 0.5f;
            prim->m_stateCnt = c.count;
            // Forward is plain z and the matrix has no translation, so the whole distance appears
            // in the z offset.
            prim->m_matrix.SetRow(2, 0.0f, 0.0f, 1.0f);
            prim->m_matrix.SetRow(3, 0.0f, 0.0f, 0.0f);
            // Read before the frame, because the step adds the new distance to the offset already
            // there.
            const float z = prim->m_offset.z;
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(prim->m_dist, c.dist) << c.count;
            EXPECT_NEAR(prim->m_offset.z, z + c.dist, 1e-5f) << c.count;
            EXPECT_NEAR(prim->m_pos.z, prim->m_offset.z + prim->m_basePos.z, 1e-5f);
            EndAll(mode);
        }
    });
}

} // namespace
} // namespace fxtest
