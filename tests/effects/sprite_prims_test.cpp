// Sprite particles (ids 5 to 8 and 21) stepped and drawn through the game mode's frame
// under the scripted random source: movers, drift and wander draws, the bounce with its
// coin sound, the orbit, the spiral, trails and the sprite clips they draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "actors/player.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/renderer.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Keeps wave requests as text, the name followed by x, y and z cut to whole numbers. Tests launch
// a particle, set its fields directly and advance it with Frame, the first of which runs tick 0.
class SpritePrimTest : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
        WriteSpark(3);
        fx::SetWaveSink([this](const char* name, float x, float y, float z) {
            m_waves.push_back(std::string(name) + " " + std::to_string(static_cast<int>(x)) + " " +
                              std::to_string(static_cast<int>(y)) + " " + std::to_string(static_cast<int>(z)));
        });
    }
    // The sink captures this, so it is removed before the fixture goes away; a later sound would
    // otherwise call into a destroyed object.
    void TearDown() override {
        fx::SetWaveSink(nullptr);
        PrimTest::TearDown();
    }
    // A duration of 1000 outlasts the few frames a test runs, so a particle that ends early does
    // so for the reason under test.
    CEffectPrim* LaunchSpark(CGameMode& mode, int primId, float x = 0.0f, float z = 0.0f) {
        CEffectPrim* prim = LaunchOn(mode, primId, x, z);
        prim->SetSprite("spark.spr");
        prim->SetAction("spark.act");
        prim->m_duration = 1000;
        return prim;
    }
    std::vector<std::string> m_waves;
};

// With m_moveStart at 1 the move begins once the tick is greater than 1, that is on the third
// Frame. Growth and rotation wait for the same tick, and the untouched heading points along z.
TEST_F(SpritePrimTest, AMoverWaitsForItsStartThenFliesAlongItsHeading) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 5, 10.0f, 0.0f);
        prim->m_moveStart = 1;
        prim->m_dist = 2.0f;
        prim->m_curSizeSpeed = 0.5f;
        prim->m_angle3Speed = 10.0f;
        Frame(mode, 1);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_pos.z, 0.0f) << "ticks 0 and 1 are not past the start";
        EXPECT_FLOAT_EQ(prim->m_curSize, 1.0f);
        EXPECT_FLOAT_EQ(prim->m_angle3, 0.0f);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_pos.z, 2.0f);
        EXPECT_FLOAT_EQ(prim->m_pos.x, 10.0f);
        EXPECT_FLOAT_EQ(prim->m_curSize, 1.5f);
        EXPECT_FLOAT_EQ(prim->m_angle3, 10.0f);
    });
}

TEST_F(SpritePrimTest, AMoverFollowsItsOwnerAndAFixedOneStaysWhereItWasLaunched) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* follower = LaunchSpark(mode, 5, 4.0f, 0.0f);
        // m_effect is the owner from the latest launch, so the first owner is saved before the
        // second launch replaces it.
        CTesEffect* first = m_effect;
        CEffectPrim* fixed = LaunchSpark(mode, 21, 4.0f, 0.0f);
        for (CEffectPrim* prim : {follower, fixed}) {
            prim->m_posOffset = C3dVector{0.0f, -1.0f, 0.0f};
        }
        first->m_pos.x = 30.0f;
        m_effect->m_pos.x = 30.0f;
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(follower->m_pos.x, 30.0f);
        EXPECT_FLOAT_EQ(fixed->m_pos.x, 4.0f);
        EXPECT_FLOAT_EQ(fixed->m_pos.y, -1.0f) << "the offset still counts";
    });
}

TEST_F(SpritePrimTest, AMoverEndsNearItsOwnersTargetEvenWhileItsActionLoops) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 5);
        prim->m_flags = 0x100 | 0x1;
        prim->m_dist = 2.0f;
        // The particle covers 2 units a tick towards z 8: after two frames it is 4 away, after the
        // third only 2, inside the limit of 3. The duration is far from used up, so distance alone
        // ends it.
        m_effect->m_targetPos = C3dVector{0.0f, 0.0f, 8.0f};
        Frame(mode, 1);
        Frame(mode, 1);
        ASSERT_EQ(Prims(mode).size(), 1u) << "4 units away";
        Frame(mode, 1);
        EXPECT_TRUE(Prims(mode).empty()) << "within 3 units at tick 2";
    });
}

TEST_F(SpritePrimTest, DriftDrawsBothAxesButMovesOnlyAlongX) {
    RunInGame([&](CGameMode& mode) {
        // The five draws serve, in order, the period, the x size, the x sign, the z size and the z
        // sign; a sign draw of 1 keeps the value and 0 negates it. With the period now 15 the
        // second frame draws nothing and adds the same 0.07 again.
        CEffectPrim* prim = LaunchSpark(mode, 21);
        prim->m_flags = 0x2; // m_randPeriod left at 0: every tick at first
        // period 12 + 3, x (5 + 2) / 100 kept positive, z (5 + 4) / 100 negated
        ScriptRandom({3, 2, 1, 4, 0});
        Frame(mode, 1);
        EXPECT_EQ(prim->m_randPeriod, 15);
        EXPECT_FLOAT_EQ(prim->m_drift.x, 0.07f);
        EXPECT_FLOAT_EQ(prim->m_drift.z, -0.09f);
        EXPECT_FLOAT_EQ(prim->m_pos.x, 0.07f);
        EXPECT_FLOAT_EQ(prim->m_pos.z, 0.0f) << "the z drift is drawn but not applied";
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_pos.x, 0.14f) << "no draws until the period is up";
    });
}

TEST_F(SpritePrimTest, WanderAndHeadingDriftTurnTheHeadingOnTheirPeriods) {
    struct Case {
        std::uint32_t flags;
        std::vector<int> draws;
        float angle, angle2;
        int period;
    };
    const Case cases[] = {
        {0x4, {20, 50, 30, 3}, 10.0f, -10.0f, 8}, // dist (15 + 20) / 100, +10, -10, 5 + 3
        {0x8, {9, 2, 20}, 4.0f, -3.0f, 10},       // +4, -3, 5 + 20 % 15
    };
    for (const Case& c : cases) {
        RunInGame([&](CGameMode& mode) {
            CEffectPrim* prim = LaunchSpark(mode, 5);
            prim->m_flags = c.flags;
            prim->m_randPeriod = 7;
            ScriptRandom(c.draws);
            Frame(mode, 1); // tick 0: 0 % 7 == 0
            EXPECT_FLOAT_EQ(prim->m_angle, c.angle) << c.flags;
            EXPECT_FLOAT_EQ(prim->m_angle2, c.angle2) << c.flags;
            EXPECT_EQ(prim->m_randPeriod, c.period) << c.flags;
            if (c.flags == 0x4) {
                EXPECT_FLOAT_EQ(prim->m_dist, 0.35f);
            }
            // Nothing may be left over: a branch that drew fewer numbers than listed would shift
            // the meaning of those that follow.
            EXPECT_EQ(RandomLeft(), 0u);
        });
    }
}

TEST_F(SpritePrimTest, ABouncerBouncesAtTwoThirdsOfItsSpeedAndPlaysACoin) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 6, 2.0f, 3.0f);
        const float ground = mode.GetWorld()->attr->GetHeight(2.0f, 3.0f);
        // Height grows downwards, hence the subtraction. A speed of 3 carries the particle past
        // the ground within one tick, and the bounce turns it into -3 * 2 / 3 = -2, where a
        // negative speed means rising.
        m_effect->m_pos.y = ground - 2.0f; // 2 above the ground
        prim->m_riseSpeed = 3.0f;
        prim->m_playSound = 1;
        ScriptRandom({1}); // EF_Coin2
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_riseSpeed, -2.0f);
        ASSERT_EQ(m_waves.size(), 1u);
        const CPlayer* player = mode.GetWorld()->player;
        // Sound positions are relative to the player, or to the origin when the world has none.
        // The expected text cuts the differences to whole numbers just as the sink does, or the
        // strings would not match.
        const C3dVector listener = player != nullptr ? player->m_pos : C3dVector{0.0f, 0.0f, 0.0f};
        const std::string expected = "effect\\EF_Coin2.wav " +
                                     std::to_string(static_cast<int>(prim->m_pos.x - listener.x)) + " 0 " +
                                     std::to_string(static_cast<int>(prim->m_pos.z - listener.z));
        EXPECT_EQ(m_waves[0], expected) << "at the particle's offset from the listener";
        Frame(mode, 1);
        EXPECT_EQ(m_waves.size(), 1u) << "rising: no bounce";
    });
}

TEST_F(SpritePrimTest, AnOrbiterCirclesItsOwnerAndClimbs) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 7);
        prim->m_scale = 10.0f;
        prim->m_angleSpeed = 90.0f;
        prim->m_riseSpeed = -1.0f;
        Frame(mode, 1);
        // m_scale acts as the radius, checked without assuming a starting angle. Further down, a
        // dot product of 0 in the x-z plane shows that two successive positions lie 90 degrees
        // apart.
        EXPECT_NEAR(std::hypot(prim->m_pos.x, prim->m_pos.z), 10.0f, 1e-3f);
        EXPECT_FLOAT_EQ(prim->m_pos.y, -1.0f);
        const C3dVector first = prim->m_pos;
        Frame(mode, 1);
        EXPECT_NEAR(first.x * prim->m_pos.x + first.z * prim->m_pos.z, 0.0f, 1e-2f) << "a quarter turn a tick";
        EXPECT_FLOAT_EQ(prim->m_pos.y, -2.0f);
    });
}

TEST_F(SpritePrimTest, AnOrbiterTakesItsScaleSpeedFromItsKeys) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 7);
        prim->m_scaleSpeedKeyed = 1;
        // The key arrays go together by index: at frame 1 the scale speed becomes 4, and
        // m_keyMaxValues holds the acceleration. Tick 0 comes before the key, so the first frame
        // leaves the scale at 0.
        prim->m_keyFrames = {1.0f};
        prim->m_keyValues = {4.0f};
        prim->m_keyMaxValues = {1.0f};
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_scale, 0.0f);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_scaleSpeed, 4.0f);
        Frame(mode, 1);
        EXPECT_FLOAT_EQ(prim->m_scale, 5.0f) << "the key's speed 4 plus its acceleration 1";
    });
}

TEST_F(SpritePrimTest, ASpiralTurnsAroundItsForwardAxis) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 8);
        prim->m_forward = C3dVector{0.0f, 0.0f, 1.0f};
        // The resulting offset is kept in m_drift, at right angles to m_forward. Turning it by 90
        // degrees puts it on the x axis, and fabs below leaves open on which side.
        prim->m_angle2 = 5.0f; // the radius
        prim->m_angle3 = 90.0f;
        Frame(mode, 1);
        EXPECT_NEAR(std::hypot(prim->m_drift.x, prim->m_drift.y), 5.0f, 1e-3f);
        EXPECT_NEAR(prim->m_drift.z, 0.0f, 1e-4f);
        EXPECT_NEAR(std::fabs(prim->m_drift.x), 5.0f, 1e-3f) << "turned a quarter about z";
    });
}

TEST_F(SpritePrimTest, ATrailOfFiveDrawsFiveFadingSprites) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchSpark(mode, 5);
        prim->m_partCount = 5;
        prim->m_alpha = 250.0f;
        prim->m_alphaMax = 250.0f;
        prim->m_flags = 0x1;
        prim->m_dist = 3.0f;
        prim->m_red = 0x11;
        prim->m_green = 0x22;
        prim->m_blue = 0x33;
        // The part count has to be set before the parts are built. Alpha falls in equal steps of
        // 250 / 5 = 50, from 250 for part 0 to 50 for part 4.
        prim->InitParts();
        for (int i = 0; i < 5; ++i) {
            Frame(mode, 1);
        }
        std::vector<const DrawnPrim*> sprites;
        for (const DrawnPrim* drawn : DrawnOutsidePrims(mode)) {
            // Colour picks the trail out from whatever else was drawn; the mask drops alpha, which
            // differs from sprite to sprite.
            if ((drawn->vertices[0].diffuse & 0xFFFFFF) == 0x112233) {
                sprites.push_back(drawn);
            }
        }
        ASSERT_EQ(sprites.size(), 5u);
        const std::uint32_t alphas[] = {250, 200, 150, 100, 50};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(prim->m_parts[i].color >> 24, alphas[i]) << i;
        }
        EXPECT_FLOAT_EQ(prim->m_parts[4].size, 0.6f);
        std::vector<std::uint32_t> drawnAlphas;
        for (const DrawnPrim* sprite : sprites) {
            drawnAlphas.push_back(sprite->vertices[0].diffuse >> 24);
        }
        // Sorted because the test does not fix the order of drawing.
        std::sort(drawnAlphas.begin(), drawnAlphas.end());
        EXPECT_EQ(drawnAlphas, (std::vector<std::uint32_t>{50, 100, 150, 200, 250}));
    });
}

TEST_F(SpritePrimTest, FramesAndClipsTheSpriteLacksDrawNothing) {
    struct Case {
        int action, frame;
        std::uint32_t flags;
        size_t drawn;
        // Matches the 0x80 alpha byte of the colour set below, so rows that omit it describe a
        // consistent part. In the other rows -40, cut to a byte, would be 216 and draw a clearly
        // visible sprite.
        float alpha = 128.0f;
    };
    const Case cases[] = {
        {0, 0, 0, 1},
        {0, 2, 0, 1},
        {0, 3, 0, 0}, // past the action's three motions
        {0, -1, 0, 0},
        {1, 0, 0, 0}, // a clip pointing past the sprite's one image
        {0, 0, 0x200, 1},
        {0, 0, 0, 0, -40.0f},     // a part faded below 0 is not drawn with its wrapped byte
        {0, 0, 0x200, 1, -40.0f}, // the clip's colour does not look at the part's alpha
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchSpark(mode, 5);
            prim->m_curAction = c.action;
            prim->m_curFrame = c.frame;
            prim->m_flags = c.flags;
            prim->m_frameDelay = 1000;
            // RenderSpriteParts is called below without a Frame before it, so the part's colour,
            // alpha, size and position are filled in by hand.
            prim->m_color = 0x80112233;
            prim->m_parts[0].color = 0x80112233;
            prim->m_parts[0].alpha = c.alpha;
            prim->m_parts[0].size = 1.0f;
            prim->m_parts[0].pos = C3dVector{0.0f, 0.0f, 0.0f};
            g_renderer->ClearLists();
            C3dMatrix view;
            view.MakeIdentity();
            // Moves the origin away from the camera along z; with a plain identity matrix the
            // particle would sit at the camera itself.
            view.m[3][2] = kCameraDistance;
            prim->RenderSpriteParts(view);
            TakeQueued();
            EXPECT_EQ(DrawnOutsidePrims(mode).size(), c.drawn) << c.action << " " << c.frame << " " << c.alpha;
            // The colour is read only when something was drawn, since element 0 does not exist in
            // an empty list. Flag 0x200 yields the clip's opaque white in place of the part's
            // colour.
            if (c.drawn == 1) {
                const std::uint32_t colour = DrawnOutsidePrims(mode)[0]->vertices[0].diffuse;
                EXPECT_EQ(colour, c.flags == 0x200 ? 0xFFFFFFFFu : 0x80112233u) << "the part's or the clip's colour";
            }
            prim->m_duration = 0;
        }
    });
}

} // namespace
} // namespace fxtest
