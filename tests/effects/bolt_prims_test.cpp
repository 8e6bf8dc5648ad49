// Bolts and cards (ids 15, 16 and 22) stepped and drawn through the game mode's frame:
// homing and landing bolts, switch frames, colour holds and wraps, the scrolling texture
// and the three card shapes.
#include <gtest/gtest.h>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "world/view.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Tests set a bolt's members directly after launch and then step frames. The duration of 200
// outlasts the runs here, so a bolt that disappears sooner was ended by its own rule; tests with
// several cases write 0 to it to retire one bolt before the next. m_effect follows the latest
// launch.
class BoltPrimTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
    }
    CEffectPrim* LaunchBolt(CGameMode& mode, int primId) {
        CEffectPrim* prim = LaunchOn(mode, primId);
        prim->m_duration = 200;
        return prim;
    }
};

TEST_F(BoltPrimTest, AHomingBoltEndsWithinThreeUnitsWithoutCountingTheTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchBolt(mode, 16);
        prim->m_flags = 0x400;
        prim->m_dist = 2.0f;
        // The facing is written through the base class's m_angle, while the check below reads the
        // unqualified one, which has to take it over during the step.
        prim->CRenderObject::m_angle = 33.0f;
        // With 2 units a step the distance is never exactly 3. The third frame finds 2.5 and ends
        // the bolt before moving it again, which is why the count stands at 2 after the two frames
        // that did move it.
        m_effect->m_targetPos = C3dVector{0.0f, 0.0f, 6.5f};
        // The test looks at the place of the step before: 6.5, 4.5, then 2.5 units away.
        Frame(mode, 1);
        Frame(mode, 1);
        ASSERT_EQ(Prims(mode).size(), 1u);
        EXPECT_FLOAT_EQ(prim->m_angle, 33.0f) << "the heading takes the facing";
        EXPECT_EQ(prim->m_stateCnt, 2);
        m_effect->m_pos.x = 0.0f; // the effect keeps still
        Frame(mode, 1);
        EXPECT_TRUE(Prims(mode).empty()) << "arrived at tick 2";
    });
}

TEST_F(BoltPrimTest, AFallingBoltLandsTellsItsOwnerOnceAndLivesTwentyFiveMoreSteps) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchBolt(mode, 15);
        const float ground = mode.GetWorld()->attr->GetHeight(0.0f, 0.0f);
        // Downward is +y, so this starts the bolt 3 units above the ground, a few steps away at 1
        // unit each.
        prim->m_posOffset.y = ground - 3.0f;
        prim->m_flags = 0x4;
        prim->m_dist = 1.0f;
        // The heading points down, into the ground.
        prim->m_matrix.MakeIdentity();
        // A quarter turn around x: the third row becomes (0, 1, 0), so the forward z axis points
        // along +y.
        prim->m_matrix.m[1][1] = 0.0f;
        prim->m_matrix.m[1][2] = -1.0f;
        prim->m_matrix.m[2][1] = 1.0f;
        prim->m_matrix.m[2][2] = 0.0f;
        int frames = 0;
        // The limit of 20 frames turns a bolt that misses the ground into a failed check instead
        // of an endless loop.
        while (m_effect->m_isArrived == 0 && frames < 20) {
            Frame(mode, 1);
            ++frames;
        }
        ASSERT_EQ(m_effect->m_isArrived, 1);
        EXPECT_EQ(prim->m_flags & 0x4, 0u);
        EXPECT_FLOAT_EQ(prim->m_dist, 0.0f) << "it stops moving forward";
        const C3dVector landed = prim->m_pos;
        // The flag is cleared by hand so that a second report from the same bolt would set it
        // again and be seen at the end.
        m_effect->m_isArrived = 0;
        int more = 0;
        while (!Prims(mode).empty() && more < 50) {
            Frame(mode, 1);
            ++more;
            // The last frame removes the prim, so its place may be read only while the list still
            // holds it.
            if (!Prims(mode).empty()) {
                EXPECT_FLOAT_EQ(prim->m_pos.y, landed.y);
            }
        }
        EXPECT_EQ(more, 25);
        EXPECT_EQ(m_effect->m_isArrived, 0) << "told once";
    });
}

TEST_F(BoltPrimTest, SwitchValuesAreSpentByBoltsAndKeptByTheFixedCard) {
    struct Case {
        int primId;
        bool switched;
        float switchAAfter;
        float velocityX;
    };
    // Both bolt ids put 0.0001 back into the spent value, mark themselves switched and leave the
    // velocity alone. The fixed card keeps its 6, stays unmarked and does take the velocity of 2.
    const Case cases[] = {{15, true, 0.0001f, 0.0f}, {16, true, 0.0001f, 0.0f}, {22, false, 6.0f, 2.0f}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchBolt(mode, c.primId);
            // The count is compared before it moves on: the first frame runs at count 0 and must
            // leave the width speed at 9, the second runs at count 1 and switches.
            prim->m_switchFrame = 1;
            prim->m_switchA = 6.0f;
            prim->m_switchD = 0.5f;
            // 0.0001 is the mark for no change, so a switch can set x and leave y and z as they
            // are; a plain 0 would be a real new value.
            prim->m_switchVelocity = C3dVector{2.0f, 0.0001f, 0.0001f};
            prim->m_widthSpeed = 9.0f;
            prim->m_heightSpeed = 4.0f;
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(prim->m_widthSpeed, 9.0f);
            Frame(mode, 1);
            EXPECT_EQ(prim->m_isSwitched, c.switched ? 1 : 0) << c.primId;
            EXPECT_FLOAT_EQ(prim->m_dist, 6.0f) << c.primId;
            EXPECT_FLOAT_EQ(prim->m_widthSpeed, 0.5f) << c.primId;
            EXPECT_FLOAT_EQ(prim->m_heightSpeed, 4.0f) << "0.0001 changes nothing";
            EXPECT_FLOAT_EQ(prim->m_switchA, c.switchAAfter) << c.primId;
            EXPECT_FLOAT_EQ(prim->m_velocity.x, c.velocityX) << c.primId;
            prim->m_duration = 0;
        }
    });
}

TEST_F(BoltPrimTest, TheFixedCardStaysWhereItWasLaunched) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* bolt = LaunchBolt(mode, 15);
        // The second launch points m_effect at a new effect, so the first one must be kept here to
        // be moved later.
        CTesEffect* first = m_effect;
        CEffectPrim* card = LaunchBolt(mode, 22);
        first->m_pos.x = 50.0f;
        m_effect->m_pos.x = 50.0f;
        // The card's own offset still counts after launch. It is added to the launch place at 0,
        // not to the effect's new 50, so the card ends at 1 while the bolt goes along.
        card->m_posOffset.x = 1.0f;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(bolt->m_pos.x, 50.0f);
        EXPECT_FLOAT_EQ(card->m_pos.x, 1.0f);
    });
}

TEST_F(BoltPrimTest, ColoursHoldAt254ForTheirTicksOrWrapRedAndClampTheRest) {
    struct Case {
        std::uint32_t flags;
        int hold;
        int start[3];
        int speed[3];
        int ticks;
        int after[3];
    };
    // Without 0x800, red passing either end jumps to the other: 250 + 6 gives 0 and 3 - 6 gives
    // 255, while green stops at 255 and blue at 0. With 0x800 the top is 254 and green wraps as
    // well, so 10 - 20 becomes 254. During the hold the three colours stand still together, not
    // just the one at 254.
    const Case cases[] = {
        {0x0, 0, {250, 250, 5}, {6, 6, -6}, 1, {0, 255, 0}}, // red wraps, green and blue stop
        {0x0, 0, {3, 0, 0}, {-6, 0, 0}, 1, {255, 0, 0}},
        {0x800, 30, {254, 100, 0}, {1, 1, 1}, 29, {254, 100, 0}}, // holding for 30 ticks
        {0x800, 30, {254, 100, 0}, {1, 1, 1}, 30, {0, 101, 1}},   // then moves on: 255 wraps to 0
        {0x800, 0, {254, 10, 10}, {1, -20, 1}, 1, {0, 254, 11}},  // no hold ticks: every tick
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchBolt(mode, 16);
            prim->m_flags = c.flags;
            prim->m_colorHoldTicks = c.hold;
            prim->m_red = c.start[0];
            prim->m_green = c.start[1];
            prim->m_blue = c.start[2];
            prim->m_redSpeed = c.speed[0];
            prim->m_greenSpeed = c.speed[1];
            prim->m_blueSpeed = c.speed[2];
            for (int t = 0; t < c.ticks; ++t) {
                Frame(mode, 1);
            }
            EXPECT_EQ(prim->m_red, c.after[0]) << c.flags << " " << c.ticks;
            EXPECT_EQ(prim->m_green, c.after[1]) << c.flags << " " << c.ticks;
            EXPECT_EQ(prim->m_blue, c.after[2]) << c.flags << " " << c.ticks;
            prim->m_duration = 0;
        }
    });
}

TEST_F(BoltPrimTest, TheHeightSpeedFlipsOnItsPeriodAndAPeriodOfZeroNeverFlips) {
    struct Case {
        int period;
        float speeds[4];
    };
    // The speed changes sign when the count is a multiple of the period, and 0 is one: period 2
    // flips at ticks 0 and 2. A period of 0 has no multiples to test and must be handled apart
    // from the remainder.
    const Case cases[] = {{2, {-1.0f, -1.0f, 1.0f, 1.0f}}, {0, {1.0f, 1.0f, 1.0f, 1.0f}}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchBolt(mode, 15);
            prim->m_flags = 0x20;
            prim->m_flipPeriod = c.period;
            prim->m_heightSpeed = 1.0f;
            prim->m_stateCnt = 0; // ticks 0..3; the test looks at the count before it moves on
            for (float expected : c.speeds) {
                Frame(mode, 1);
                // The frame has already advanced the count, so the message takes one off to name
                // the tick that was tested.
                EXPECT_FLOAT_EQ(prim->m_heightSpeed, expected) << c.period << " tick " << prim->m_stateCnt - 1;
            }
            prim->m_duration = 0;
        }
    });
}

TEST_F(BoltPrimTest, TheScrollingTextureCountsTenthsAndTheBodyReportsItsPlace) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchBolt(mode, 15);
        prim->m_flags = 0x2 | 0x10;
        // The counter starts at 8 tenths and is shown before it advances, so the frames give 0.8,
        // 0.9 and then 0 after the wrap at ten. The second edge stays one whole texture ahead,
        // including across the wrap.
        prim->m_randPeriod = 8;
        prim->m_dist = 2.0f;
        prim->m_posOffset = C3dVector{0.0f, -5.0f, 0.0f};
        const float seen[] = {0.8f, 0.9f, 0.0f};
        for (float v : seen) {
            Frame(mode, 1);
            EXPECT_FLOAT_EQ(prim->m_vScroll0, v);
            EXPECT_FLOAT_EQ(prim->m_vScroll1, v + 1.0f);
        }
        // Three frames of 2 units bring the body to z = 6, and it writes that place into its
        // effect's target position, with the height of -5 carried along.
        EXPECT_FLOAT_EQ(m_effect->m_targetPos.z, 6.0f);
        EXPECT_FLOAT_EQ(m_effect->m_targetPos.y, -5.0f);
    });
}

TEST_F(BoltPrimTest, EachCardShapeDrawsItsTriangles) {
    struct Case {
        int primId;
        int triangles;
    };
    RunInGame([&](CGameMode& mode) {
        // The counts are two triangles a quad, so id 16 is made of two quads and the others of
        // one.
        for (const Case& c : {Case{15, 2}, Case{16, 4}, Case{22, 2}}) {
            CEffectPrim* prim = LaunchBolt(mode, c.primId);
            prim->m_width = 4.0f;
            prim->m_height = 3.0f;
            Frame(mode, 1);
            EXPECT_EQ(DrawnTriangles(mode), c.triangles) << c.primId;
            EXPECT_EQ(StrayTriangles(mode), 0);
            prim->m_duration = 0;
            // One more frame lets the finished prim go before the next launch; otherwise its
            // triangles could be counted with those of the next shape.
            Frame(mode, 1);
        }
    });
}

TEST_F(BoltPrimTest, TheScreenCardScalesByDistanceAndLiesAtDepthPointEight) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchBolt(mode, 22);
        prim->m_width = 4.0f;
        prim->m_height = 3.0f;
        Frame(mode, 1);
        ScreenPoint p{};
        // The expected corners are worked out from the renderer's own projection: x and y are
        // filled in, and the returned rhw gives the pixels per unit k, so a more distant card
        // comes out smaller.
        p.rhw = g_renderer->ProjectPoint(prim->m_pos, mode.GetView()->viewMatrix, &p.x, &p.y);
        const float k = g_renderer->ScaleByFocal(p.rhw);
        const PrimTriangle& first = prim->m_tris[0];
        EXPECT_NEAR(first.vertices[0].x, p.x, 1e-3f);
        EXPECT_NEAR(first.vertices[1].x, p.x + 4.0f * k, 1e-3f);
        // Screen y grows downward, so the height is subtracted: the projected place is the lower
        // left corner and the card extends right and up from it.
        EXPECT_NEAR(first.vertices[2].y, p.y - 3.0f * k, 1e-3f);
        // Depth and rhw are fixed numbers here, since the distance has already gone into the size
        // and must not act a second time.
        EXPECT_FLOAT_EQ(first.vertices[0].z, 0.8f);
        EXPECT_FLOAT_EQ(first.vertices[0].rhw, 1.0f);
        EXPECT_FLOAT_EQ(prim->m_tris[1].vertices[2].u, 1.0f);
    });
}

} // namespace
} // namespace fxtest
