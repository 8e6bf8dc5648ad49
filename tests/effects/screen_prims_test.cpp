// Screen-space primitives (ids 0 to 4 and 19) stepped and drawn through the game mode's
// frame: movers, the orbiter, the kite, wedges, rings and the status-icon timer with its
// cool-time gauge, also during a replay.
#include <gtest/gtest.h>

#include "actors/game_actor.h"
#include "actors/player.h"
#include "app/frame_timer.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "modes/replay/replay_mgr.h"
#include "state/status_icon_list.h"
#include "ui/windows/hud/cooltimer_mgr.h"
#include "world/3d_ground.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Launches one primitive at a time, or a few, on an effect with a known screen anchor, sets its
// fields by hand and steps it with Frame, whose second argument is the number of ticks. Results
// are read from the primitive's fields, its triangles or the records drawn. The timer tests also
// need the global status list, the cool-time manager and a clock to agree on one status, and
// LaunchTimer sets up the first two together. Replay state and the occluder flag are globals too,
// so the fixture puts them back after each test.
constexpr int kStatus = 42;

class ScreenPrimTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
        // Remembers whether the manager was missing, so that TearDown destroys only the instance
        // this fixture created and leaves an existing one alone.
        m_ownGauges = CCooltimerMgr::GetInstance() == nullptr;
        if (m_ownGauges) {
            CCooltimerMgr::CreateInstance();
        }
    }
    void TearDown() override {
        // Resets globals that single tests change and do not restore. Doing it here also covers a
        // test that a failed ASSERT ended early.
        GetReplayMgr()->SetState(REPLAY_IDLE);
        g_IgnoreOccluders = 0;
        if (m_ownGauges) {
            CCooltimerMgr::DestroyInstance();
        }
        PrimTest::TearDown();
    }
    // A screen primitive on an effect whose screen anchor is (100, 50).
    CEffectPrim* Launch(CGameMode& mode, int primId) {
        // The anchor is set after the launch, which supplies the effect, and before the first
        // Frame. Expected positions below are therefore offsets from (100, 50).
        CEffectPrim* prim = LaunchOn(mode, primId);
        m_effect->m_screenX = 100.0f;
        m_effect->m_screenY = 50.0f;
        return prim;
    }
    // The drawn records that lie in no primitive and have the gauge colour.
    std::vector<const DrawnPrim*> Gauges(const CGameMode& mode) const {
        std::vector<const DrawnPrim*> found;
        for (const DrawnPrim* drawn : DrawnOutsidePrims(mode)) {
            // The empty check has to precede the look at the first vertex. The colour alone would
            // not do, so a record with a texture is left out as well.
            if (drawn->texture == nullptr && !drawn->vertices.empty() && drawn->vertices[0].diffuse == 0xAAFFFFFF) {
                found.push_back(drawn);
            }
        }
        return found;
    }
    // A status-icon timer for kStatus; the gauge is registered as the status notice does
    // (end = now + left, start = end - left, elapsed offset = total - left).
    CEffectPrim* LaunchTimer(CGameMode& mode, DWORD end, DWORD total, DWORD left) {
        // Example: with end = now + 5500, total 10000 and left 5500, the gauge starts at now with
        // 4500 ms already elapsed, and so is 45 percent through at once.
        CEffectPrim* prim = Launch(mode, 0);
        prim->m_scratch[0].kind = 'b';
        prim->m_scratch[0].angle = kStatus;
        // Long enough that the primitive does not run out by its own duration; what the tests
        // check depends on the status end time alone.
        prim->m_duration = 9999;
        prim->m_posOffset = C3dVector{20.0f, 10.0f, 0.0f};
        // The player's status list as the status notices leave it: the end time in the first value.
        g_statusIconList = {{7, {static_cast<std::int32_t>(m_now + 60000)}},
                            {kStatus, {static_cast<std::int32_t>(end)}}};
        // 999999 stands for a status without an end, for which no start can be derived, so no
        // gauge is registered. In the list above, status 7 comes first so that a timer taking the
        // first entry would be caught; kStatus must stay at index 1, where a later test changes
        // it.
        if (end != 999999) {
            CCooltimerMgr::GetInstance()->AddCooltime(kStatus, total, static_cast<int>(end - left),
                                                      static_cast<int>(total - left));
        }
        return prim;
    }

    bool m_ownGauges = false;
};

// Position is anchor plus offset plus distance travelled. Tick 1 gives 100 + 5 + 2 = 107, tick 2
// gives 120 + 5 + 4 = 129, and with flag 0x4 the anchor drops out, 5 + 6 = 11. The distance is
// kept apart from the anchor, so moving the anchor does not lose it.
TEST_F(ScreenPrimTest, AMoverTravelsAlongItsHeadingFromItsAnchor) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 0);
        prim->m_posOffset = C3dVector{5.0f, -4.0f, 0.0f};
        prim->m_dist = 2.0f;
        prim->m_angle = 90.0f; // to the right of the screen
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_pos.x, 107.0f);
        EXPECT_NEAR(prim->m_pos.y, 46.0f, 1e-4f);
        m_effect->m_screenX = 120.0f;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_pos.x, 129.0f) << "anchor moved, the offset keeps growing";
        prim->m_flags = 0x4;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_pos.x, 11.0f) << "a fixed screen position: the offset alone";
    });
}

// Red at 250 + 10 passes 255 and restarts at 0, not at the remainder 4, while green stops at 255
// and blue at 0. Going down, red passes 0 and restarts at 255.
TEST_F(ScreenPrimTest, MoverColoursWrapRedAndClampGreenAndBlue) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 2);
        prim->m_red = 250;
        prim->m_green = 250;
        prim->m_blue = 5;
        prim->m_redSpeed = prim->m_greenSpeed = 10;
        prim->m_blueSpeed = -10;
        Frame(mode, 1);
        EXPECT_EQ(prim->m_red, 0);
        EXPECT_EQ(prim->m_green, 255);
        EXPECT_EQ(prim->m_blue, 0);
        prim->m_redSpeed = -5;
        Frame(mode, 1);
        EXPECT_EQ(prim->m_red, 255);
        EXPECT_EQ(prim->m_color & 0x00FFFFFF, 0x00FFFF00u);
    });
}

// The period of 0 must not be used as a divisor or a wait: the first tick draws at once. Of the
// two scripted numbers, 3 gives the heading and 4 leads to the new period of 14.
TEST_F(ScreenPrimTest, HeadingDriftWithNoPeriodDrawsAtEveryTickAndSwitchValuesApplyOnce) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 0);
        prim->m_flags = 0x8; // m_randPeriod left at 0
        prim->m_switchFrame = 1;
        prim->m_switchA = 3.0f;
        prim->m_widthSpeed = 1.5f;
        ScriptRandom({3, 4});
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_angle, -5.0f) << "3 % 16 - 8";
        EXPECT_EQ(prim->m_randPeriod, 14);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_dist, 3.0f) << "the switch frame sets the distance";
        EXPECT_FLOAT_EQ(prim->m_widthSpeed, 1.5f) << "switch values at 0.0001 change nothing";
        // Both numbers went in the first tick and the second tick drew none, as the new period had
        // not passed.
        EXPECT_EQ(RandomLeft(), 0u);
    });
}

// The scale is the radius, and the angle is advanced before the position is set: the first tick is
// already at 90 degrees, right of the anchor. Angle 0 would be straight up.
TEST_F(ScreenPrimTest, AnOrbiterCirclesItsAnchor) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 1);
        prim->m_scale = 10.0f;
        prim->m_angleSpeed = 90.0f;
        Frame(mode, 1);
        EXPECT_NEAR(prim->m_pos.x, 110.0f, 1e-3f);
        EXPECT_NEAR(prim->m_pos.y, 50.0f, 1e-3f);
        Frame(mode, 1);
        EXPECT_NEAR(prim->m_pos.x, 100.0f, 1e-3f);
        EXPECT_NEAR(prim->m_pos.y, 60.0f, 1e-3f) << "angle 180 is below the anchor";
    });
}

// The two shapes read their sizes differently. The quad's width and height reach out from the
// centre and are shifted by half a pixel, 100 - 10 - 0.5 = 89.5, whereas the kite's are full
// extents, 100 - 20 / 2 = 90 and 50 + 12 / 2 = 56.
TEST_F(ScreenPrimTest, ScreenQuadsAndKitesLieInFrontOfEverything) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* quad = Launch(mode, 0);
        quad->m_width = 10.0f;
        quad->m_height = 5.0f;
        CEffectPrim* kite = Launch(mode, 2);
        kite->m_width = 20.0f;
        kite->m_height = 12.0f;
        kite->m_alpha = 80.0f;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 4);
        const PrimTriangle& first = quad->m_tris[0];
        EXPECT_FLOAT_EQ(first.vertices[0].x, 89.5f) << "left bottom corner";
        EXPECT_FLOAT_EQ(first.vertices[0].y, 54.5f);
        EXPECT_FLOAT_EQ(first.vertices[1].y, 44.5f);
        EXPECT_FLOAT_EQ(first.vertices[0].z, 0.000001f);
        EXPECT_FLOAT_EQ(first.vertices[0].rhw, 0.999999f);
        EXPECT_EQ(first.vertices[2].u, 1.0f);
        const PrimTriangle& kiteLeft = kite->m_tris[0];
        EXPECT_EQ(kiteLeft.vertices[1].diffuse, 0xFFFFFFFFu) << "the bottom point is opaque white";
        EXPECT_EQ(kiteLeft.vertices[0].diffuse >> 24, 80u);
        EXPECT_FLOAT_EQ(kiteLeft.vertices[1].y, 56.0f);
        EXPECT_FLOAT_EQ(kiteLeft.vertices[0].x, 90.0f);
        EXPECT_EQ(StrayTriangles(mode), 0);
    });
}

// The height that falls below zero stays for one frame and is dealt with on the next tick. There
// it restarts from 0 with the speed reversed, giving 3 and not -1 + 3 = 2; with flag 0x1 it goes
// to 0 and stays.
TEST_F(ScreenPrimTest, WedgesBounceOffZeroUnlessTheyStopThere) {
    struct Case {
        int primId;
        std::uint32_t flags;
        float heights[3];
    };
    const Case cases[] = {
        {3, 0x0, {-1.0f, 3.0f, 6.0f}},
        {19, 0x0, {-1.0f, 3.0f, 6.0f}},
        {3, 0x1, {-1.0f, 0.0f, 0.0f}},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, c.primId);
            prim->m_flags = c.flags;
            prim->m_height = 2.0f;
            prim->m_heightSpeed = -3.0f;
            for (float expected : c.heights) {
                Frame(mode, 1);
                EXPECT_FLOAT_EQ(prim->m_height, expected) << c.primId << " flags " << c.flags;
            }
            // Ends this primitive, so that it does not go on through the frames of the next case.
            prim->m_duration = 0;
        }
    });
}

// m_size is the opening to each side of the angle, so 90 around 90 spans directions 0 to 180.
// Direction 0 points right here, unlike a mover's heading, where 90 does.
TEST_F(ScreenPrimTest, AWedgeIsOneTriangleOpeningAroundItsAngle) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 19);
        prim->m_height = 10.0f;
        prim->m_angle = 90.0f;
        prim->m_size = 90.0f;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 1);
        const PrimTriangle& tri = prim->m_tris[0];
        EXPECT_FLOAT_EQ(tri.vertices[0].x, 100.0f);
        EXPECT_NEAR(tri.vertices[1].x, 110.0f, 1e-3f) << "direction 0: to the right";
        EXPECT_NEAR(tri.vertices[2].x, 90.0f, 1e-3f) << "direction 180: to the left";
        EXPECT_EQ(tri.vertices[1].u, 1.0f);
    });
}

// The segment count is 360 / size: 36 gives 10 segments and 20 triangles. Size 1 would need 360
// segments but stops at 255, hence 510 triangles. At 400 not one segment fits, and a size of 0 has
// to draw nothing rather than divide by zero.
TEST_F(ScreenPrimTest, RingsDrawTwoTrianglesASegmentAndOnlyWhatFits) {
    struct Case {
        float size;
        int triangles;
    };
    const Case cases[] = {{36.0f, 20}, {90.0f, 8}, {1.0f, 510}, {400.0f, 0}, {0.0f, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            // Clears the draws of the previous case, as the triangle count covers whatever is in
            // the lists.
            g_renderer->ClearLists();
            CEffectPrim* prim = Launch(mode, 4);
            prim->m_size = c.size;
            prim->m_scale = 10.0f;
            prim->m_maxSize = 20.0f;
            prim->m_alpha = 254.0f;
            Frame(mode, 1);
            EXPECT_EQ(DrawnTriangles(mode), c.triangles) << c.size;
            EXPECT_EQ(StrayTriangles(mode), 0);
            // The band is 10 wide and the outer radius is 10, so the inner radius is 0 and the
            // inner vertices fall on the anchor.
            EXPECT_FLOAT_EQ(prim->m_curSize, 10.0f) << "below its limit the band is the radius";
            if (c.triangles > 0) {
                EXPECT_FLOAT_EQ(prim->m_tris[0].vertices[0].x, 100.0f) << "inner radius 0: a full disc";
                EXPECT_FLOAT_EQ(prim->m_tris[0].vertices[0].v, 1.0f);
                EXPECT_FLOAT_EQ(prim->m_tris[0].vertices[1].u, 0.25f);
            }
            prim->m_duration = 0;
            // One more frame with the duration at 0 lets this ring end before the next case is
            // launched and counted.
            Frame(mode, 1);
        }
    });
}

// Both grow from 10 to 15 in one tick; only the ring without the flag is held at its limit of 12.
// They are stepped in the same frame, so the flag is the only difference.
TEST_F(ScreenPrimTest, ARingWithoutFlagOneKeepsItsBandUnderItsLimit) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* limited = Launch(mode, 4);
        CEffectPrim* free = Launch(mode, 4);
        for (CEffectPrim* prim : {limited, free}) {
            prim->m_scale = 10.0f;
            prim->m_scaleSpeed = 5.0f;
            prim->m_maxSize = 12.0f;
        }
        free->m_flags = 0x1;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(limited->m_curSize, 12.0f);
        EXPECT_FLOAT_EQ(free->m_curSize, 15.0f);
    });
}

TEST_F(ScreenPrimTest, AnEndlessStatusCountsNoSecondsAndDrawsNoGauge) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchTimer(mode, 999999, 0, 0);
        // LaunchTimer registers nothing for an endless status, so a gauge is added here by hand.
        // Without it the empty result would only show that there was no gauge to draw.
        CCooltimerMgr::GetInstance()->AddCooltime(kStatus, 10000, static_cast<int>(m_now), 0);
        // The player's own status column would show the same statuses.
        if (CPlayer* player = mode.GetWorld()->player) {
            player->SendMsg(nullptr, AM_REMOVE_EFFECT, 164, 0, 0, 0);
        }
        Frame(mode, 1);
        // 999 is the value that stands for no seconds to count; an ended status gets it as well.
        EXPECT_EQ(prim->m_scratch[0].tick, 999);
        EXPECT_TRUE(Gauges(mode).empty());
        EXPECT_EQ(DrawnTriangles(mode), 2) << "the icon quad itself";
    });
}

TEST_F(ScreenPrimTest, ATimedStatusCountsItsSecondsEveryFrameAndDrawsItsGauge) {
    RunInGame([&](CGameMode& mode) {
        // Both times are cut to whole seconds before they are subtracted, which can differ from
        // cutting the difference: an end of 105500 and a clock of 100900 give 105 - 100 = 5, while
        // 4600 ms cut down would give 4.
        const DWORD end = m_now + 5500;
        CEffectPrim* prim = LaunchTimer(mode, end, 10000, 5500);
        // A value other than 0, so that the check below can tell a reset from a field never
        // touched.
        prim->m_curFrame = 3;
        Frame(mode, 1);
        EXPECT_EQ(prim->m_scratch[0].tick, static_cast<int>(end / 1000 - m_now / 1000));
        EXPECT_EQ(prim->m_curFrame, 0) << "the timer draws texture 0";
        std::vector<const DrawnPrim*> gauges = Gauges(mode);
        ASSERT_EQ(gauges.size(), 1u);
        // 4.5 s of 10 s elapsed: angle 162, octant 3, four triangles.
        EXPECT_EQ(gauges[0]->vertices.size(), 12u);
        // Anchor plus the icon's offset, 100 + 20 and 50 + 10.
        EXPECT_FLOAT_EQ(gauges[0]->vertices[0].x, 120.0f) << "centred on the icon's place";
        EXPECT_FLOAT_EQ(gauges[0]->vertices[0].y, 60.0f);
        EXPECT_EQ(CCooltimerMgr::GetInstance()->WorldPrimitiveCount(), 0u) << "flushed";
        const int steps = prim->m_stateCnt;
        // Frames with zero ticks: the timer must step and queue its gauge anew on each of them, or
        // the gauge would flicker between ticks.
        for (int i = 0; i < 3; ++i) {
            Frame(mode, 0);
        }
        EXPECT_EQ(prim->m_stateCnt, steps + 3) << "the timer steps on frames without a tick";
        EXPECT_EQ(Gauges(mode).size(), 1u);
        // Frame adds one tick to the clock itself, so the jump is shortened by that much and the
        // total comes to 2000 ms.
        m_now += 2000 - kTickMs;
        Frame(mode, 1);
        EXPECT_EQ(prim->m_scratch[0].tick, static_cast<int>(end / 1000 - m_now / 1000));
        // Puts the end exactly where the clock will be after the next frame. A status with nothing
        // left counts as ended, not as 0 seconds.
        g_statusIconList[1].values[0] = static_cast<std::int32_t>(m_now + kTickMs);
        const int before = prim->m_stateCnt;
        Frame(mode, 1);
        // Proves that the timer did step in this frame, so the 999 below comes from the new end
        // time.
        ASSERT_GT(prim->m_stateCnt, before);
        EXPECT_EQ(prim->m_scratch[0].tick, 999) << "ended: no seconds";
        EXPECT_TRUE(Gauges(mode).empty());
    });
}

// The gauge started at 20000 - 5000 = 15000 with 5000 ms elapsed. At replay time 17000 that makes
// 7000 of 10000, and the six triangles need 18 vertices. Seconds and gauge must both read the
// replay clock, or one of them would show the status as long over.
TEST_F(ScreenPrimTest, DuringAReplayTheStatusTimerRunsOnTheReplayClock) {
    RunInGame([&](CGameMode& mode) {
        const DWORD end = 20000;
        CEffectPrim* prim = LaunchTimer(mode, end, 10000, 5000);
        GetReplayMgr()->SetState(REPLAY_PLAY_STOP); // paused: the replay clock stays where it is put
        GetReplayMgr()->m_playClock = end - 3000;
        Frame(mode, 1);
        EXPECT_EQ(prim->m_scratch[0].tick, 3) << "the client clock (100 s) is long past the end";
        ASSERT_EQ(Gauges(mode).size(), 1u);
        EXPECT_EQ(Gauges(mode)[0]->vertices.size(), 18u) << "7 of 10 s: angle 252, octant 5";
        GetReplayMgr()->m_playClock = end + 10;
        Frame(mode, 1);
        EXPECT_EQ(prim->m_scratch[0].tick, 999) << "a status ended on the replay clock counts nothing";
        EXPECT_TRUE(Gauges(mode).empty());
    });
}

// The gauge is registered and its status still has time left, so only the flag can keep it off the
// screen. The manager's list must be emptied all the same, or undrawn gauges would pile up and
// appear later.
TEST_F(ScreenPrimTest, ABlindedPlayerSeesNoGauge) {
    RunInGame([&](CGameMode& mode) {
        LaunchTimer(mode, m_now + 5000, 10000, 5000);
        g_IgnoreOccluders = 1;
        Frame(mode, 1);
        EXPECT_TRUE(Gauges(mode).empty());
        EXPECT_EQ(CCooltimerMgr::GetInstance()->WorldPrimitiveCount(), 0u) << "dropped undrawn";
    });
}

} // namespace
} // namespace fxtest
