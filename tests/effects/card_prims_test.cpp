// Flying cards (33, 42, 45, 47, 49, 53, 58, 59) stepped and drawn through the game
// mode's frame: the card drawer's colour schemes and corner orders, the card motions,
// trails, echoes and fades, and a texture slot outside the list.
#include <gtest/gtest.h>

#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "modes/game/game_mode.h"

namespace fxtest {
namespace {

// Base for the card tests. A card is one element of the primitive's m_scratch array, and the tests
// set its fields by hand, step the game mode with Frame and read the same element back. What a
// field means depends on the primitive: flags[1] is a flight phase for 42 but the length of the
// flight in ticks for 53.
class CardPrimTest : public RecordedPrimTest {
protected:
    // Prepares element 0 alone as a card in use, with alpha 100, radius 4 and a fixed place. The
    // scheme goes into flags[2]. Tests that need trails or echoes must switch on the further
    // elements themselves.
    CEffectPrim* LaunchCard(CGameMode& mode, int primId, int scheme = 0) {
        CEffectPrim* prim = LaunchFor(mode, primId, 1000);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 100;
        e.radius = 4.0f;
        e.flags[2] = static_cast<std::uint8_t>(scheme);
        e.points[0] = C3dVector{5.0f, -10.0f, 5.0f};
        return prim;
    }
};

// Draws one card per scheme and checks the triangles it leaves. Blend and corner order are
// separate choices: scheme 0 has blend 6 with order A, while scheme 9 with sub 2 has blend 6 with
// the other order.
TEST_F(CardPrimTest, SchemesPickColourBlendCornerOrderAlphaAndLift) {
    struct Case {
        int scheme;
        // Stored in flags[3]. The rows vary it for scheme 9, where 2 and 6 give different colours
        // and 7 draws nothing.
        int sub;
        // When false, no triangles are expected and the remaining columns are not looked at.
        bool drawn;
        std::uint32_t rgb;
        int destBlend;
        // True when the first two vertices are corners 0 and 1; false when these two are swapped.
        bool orderA;
        int alpha;
        // Added to the card's y before the corners are worked out. Scheme 25 moves the card by
        // -110.
        float lift;
    };
    const Case cases[] = {
        {0, 0, true, 0xFFFFFF, 6, true, 100, 0.0f},
        {2, 0, true, 0x8282FA, 2, false, 100, 0.0f},
        {9, 2, true, 0xFFCD87, 6, false, 100, 0.0f},
        {9, 6, true, 0xFFFFFF, 2, false, 100, 0.0f},
        {9, 7, false, 0, 0, false, 0, 0.0f},
        {18, 0, true, 0xFFFFFF, 2, false, 50, 0.0f},
        {25, 0, true, 0xFFFFFF, 2, false, 100, -110.0f},
        {15, 0, true, 0xFFC8FF, 6, true, 100, 0.0f},
        {5, 0, false, 0, 0, false, 0, 0.0f},
        {24, 0, false, 0, 0, false, 0, 0.0f},
        {26, 0, false, 0, 0, false, 0, 0.0f},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = LaunchCard(mode, 58, c.scheme);
            prim->m_scratch[0].flags[3] = static_cast<std::uint8_t>(c.sub);
            prim->m_scratch[0].alpha = 96; // +4 on the first tick
            prim->m_scratch[0].arc = 10;
            prim->m_scratch[0].values[8] = 357.0f; // +3 wraps to 0: no pulse
            Frame(mode, 1);
            // A card is two triangles, so the count is 2 or 0. This holds only because the
            // previous case's primitives were ended.
            ASSERT_EQ(DrawnTriangles(mode), c.drawn ? 2 : 0) << c.scheme << "/" << c.sub;
            if (!c.drawn) {
                EndAll(mode);
                continue;
            }
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb) << c.scheme;
            EXPECT_EQ(AlphaOf(*prim, 0), c.alpha) << c.scheme;
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend) << c.scheme;
            C3dVector r[4];
            for (int i = 0; i < 4; ++i) {
                // The corners lie a quarter turn apart starting at the arc of 10: 10, 100, 190 and
                // 280 degrees on a circle of radius 4.
                const int theta = 10 + 90 * i;
                r[i] = C3dVector{4.0f * CosDeg(theta), 0.0f, 4.0f * SinDeg(theta)};
            }
            C3dVector turned[4];
            // Turns the expected corners with the two angles the primitive holds in the param
            // fields of elements 0 and 1, read after the frame has run.
            CameraFacingQuad(r, C3dVector{5.0f, -10.0f + c.lift, 5.0f}, prim->m_scratch[0].param,
                             prim->m_scratch[1].param, turned);
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], turned[c.orderA ? 0 : 1])) << c.scheme;
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[1], turned[c.orderA ? 1 : 0])) << c.scheme;
            EndAll(mode);
        }
    });
}

TEST_F(CardPrimTest, ACardSlotOutsideTheTextureListDrawsTheBlankTexture) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchCard(mode, 58);
        prim->m_frameCount = 2;
        prim->SetTexList(g_TexMgr.GetTexture("effect\\none.bmp", 0));
        prim->m_texList[1] = prim->m_texList[0];
        // Elements 1 and 2 are full copies of the card, so only the texture slot in flags[0] sets
        // them apart. Slot 1 is the last of the two in the list and slot 9 lies beyond it.
        for (int k = 1; k < 3; ++k) {
            prim->m_scratch[k] = prim->m_scratch[0];
            prim->m_scratch[k].flags[0] = static_cast<std::uint8_t>(k == 1 ? 1 : 9);
        }
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 6);
        // With two triangles per card, the cards begin at triangles 0, 2 and 4.
        EXPECT_EQ(prim->m_tris[0].texture, prim->m_texList[0]);
        EXPECT_EQ(prim->m_tris[2].texture, prim->m_texList[1]);
        EXPECT_EQ(prim->m_tris[4].texture, nullptr) << "slot 9 of two: the blank texture";
    });
}

// The phase in flags[1] runs 0 (out), 1 (turning home), 2 (fading). At speed 2 and a reach of 10,
// five ticks cover exactly 10 and the card flies on; the sixth makes 12 and starts the turn. In
// the same six ticks y changes by 6 x -0.5 = -3.
TEST_F(CardPrimTest, BoomerangCardFliesOutTurnsHomeFiveDegreesATickThenFadesAndSinks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchCard(mode, 42);
        PrimScratch& e = prim->m_scratch[0];
        e.points[0] = prim->m_pos;
        e.values[1] = 2.0f;
        e.values[2] = -0.5f;
        e.height = 10.0f;
        prim->m_offset = C3dVector{e.points[0].x + 10.0f, 0.0f, e.points[0].z}; // heading 0
        // The trail is copied into elements 1 to 3, which are marked as in use here.
        for (int k = 1; k < 4; ++k) {
            prim->m_scratch[k].kind = 1;
        }
        Frame(mode, 5);
        EXPECT_EQ(e.angle, 0);
        EXPECT_EQ(e.flags[1], 0);
        Frame(mode, 1); // 6 x 2 > 10
        EXPECT_EQ(e.flags[1], 1) << "the slow kind turns home";
        EXPECT_FLOAT_EQ(e.points[0].y, prim->m_pos.y - 3.0f);
        // The card's alpha of 100 less 150 would be negative, so the copy is held at 0.
        EXPECT_EQ(prim->m_scratch[1].alpha, 0) << "the trail copies every third tick, 150 less";
        EXPECT_EQ(prim->m_scratch[1].arc, e.arc + 15 >= 360 ? e.arc + 15 - 360 : e.arc + 15);
        int turns = 0;
        // The cap keeps the test from hanging if the phase never changes. At 5 degrees a tick a
        // full circle takes 72 ticks, so 100 is more than one turn.
        while (e.flags[1] == 1 && turns < 100) {
            const int before = e.angle;
            Frame(mode, 1);
            // The tick that ends the turn is left out, because the angle is only checked while the
            // phase is still 1.
            if (e.flags[1] == 1) {
                EXPECT_EQ(e.angle, before + 5 >= 360 ? before + 5 - 360 : before + 5);
            }
            ++turns;
        }
        ASSERT_EQ(e.flags[1], 2);
        const int alpha = e.alpha;
        const float y = e.points[0].y;
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, alpha - 12);
        EXPECT_FLOAT_EQ(e.points[0].y, y + 0.5f) << "sinks";
    });
}

// Scheme 1 is the fast kind. With speed 4 and reach 6 the first tick covers 4 and only fades the
// card in by 25; the second makes 8 and triggers the turn. It goes straight to phase 2 without
// turning home, and the speed becomes 3 x 4 = 12.
TEST_F(CardPrimTest, FastBoomerangTriplesItsSpeedAndTurnsAside) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchCard(mode, 42, 1);
        PrimScratch& e = prim->m_scratch[0];
        e.alpha = 0;
        e.points[0] = prim->m_pos;
        e.values[1] = 4.0f;
        e.height = 6.0f;
        prim->m_offset = C3dVector{e.points[0].x + 10.0f, 0.0f, e.points[0].z};
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 25);
        // The first draw is the size of the turn and the second its side: 20 with an odd 3 gives
        // 360 - 20 = 340.
        ScriptRandom({20, 3}); // 20 degrees, odd: the other side
        Frame(mode, 1);
        EXPECT_EQ(e.flags[1], 2);
        EXPECT_FLOAT_EQ(e.values[1], 12.0f);
        EXPECT_EQ(e.angle, 340);
        EXPECT_EQ(RandomLeft(), 0u);
    });
}

// The height follows half a sine wave over the flight of 20 ticks: tick 10 is 180 x 10 / 20 = 90
// degrees, the top, and up is negative y. The fade waits until the ticks exceed 1.05 times the
// flight, so 21 / 20 is just not enough and 22 / 20 = 1.1 takes off the first 20.
TEST_F(CardPrimTest, ThrownCardPeaksAtHalfItsFlightAndFadesAfterLanding) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchCard(mode, 53);
        PrimScratch& e = prim->m_scratch[0];
        e.flags[1] = 20;
        e.values[1] = 1.0f;
        e.points[0] = prim->m_pos;
        e.points[2].y = 0.0f;
        prim->m_offset = C3dVector{prim->m_pos.x, 0.0f, prim->m_pos.z + 10.0f}; // heading 90
        Frame(mode, 10);
        EXPECT_FLOAT_EQ(e.points[0].y, -10.0f) << "b = 90 at tick 10";
        EXPECT_EQ(e.angle, 90);
        Frame(mode, 11); // tick 21: f = 1.05 is not above 1.05
        EXPECT_EQ(e.alpha, 100);
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 80) << "fades from tick 22";
        EXPECT_EQ(prim->m_scratch[1].alpha, 0) << "the trail copies on odd ticks";
    });
}

// The two cards differ in values[7]. Mode 99 leaves tick, alpha and place alone. In the other,
// alpha goes 2, 1, 0, and on reaching 0 the card is placed anew with two draws: 160 gives +10 in x
// and 40 gives -110 in z, each being the draw less 150.
TEST_F(CardPrimTest, FloatingCardsOfModeNinetyNineOnlyPulseAndOthersFadeAndRespawn) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* still = LaunchCard(mode, 33);
        still->m_scratch[0].values[7] = 99.0f;
        CEffectPrim* floating = LaunchCard(mode, 33);
        PrimScratch& e = floating->m_scratch[0];
        e.values[7] = 2.0f;
        e.angle = 0;  // lifetime 0
        e.tick = 100; // past the fade-in
        e.alpha = 2;
        e.values[0] = e.values[1] = 0.0f;
        e.values[2] = e.values[3] = 0.0f;
        ScriptRandom({160, 40});
        Frame(mode, 1);
        const PrimScratch& s = still->m_scratch[0];
        EXPECT_EQ(s.tick, 0);
        EXPECT_EQ(s.alpha, 100);
        EXPECT_FLOAT_EQ(s.points[0].x, 5.0f);
        EXPECT_FLOAT_EQ(s.values[8], 1.0f) << "the pulse goes on";
        EXPECT_EQ(e.alpha, 1) << "-1 a tick past its lifetime";
        // The draws are scripted before the first frame but must still be there after it; only the
        // respawn uses them.
        EXPECT_EQ(RandomLeft(), 2u);
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 0);
        EXPECT_EQ(e.tick, 0);
        EXPECT_NEAR(e.points[0].x, floating->m_pos.x + 10.0f, 0.01f) << "then the small drift";
        EXPECT_NEAR(e.points[0].z, floating->m_pos.z - 110.0f, 0.01f);
    });
}

// Steps four kinds together, so the frame counts add up: 6, 10, 28, 50, 51 and 61. Changing one of
// them moves all the later checks.
TEST_F(CardPrimTest, ScatterBurstHoverRisingAndStillCardsStepAsTheirKinds) {
    RunInGame([&](CGameMode& mode) {
        AllowUnscriptedDraws();
        CEffectPrim* scatter = LaunchCard(mode, 45);
        scatter->m_scratch[0].alpha = 0;
        scatter->m_scratch[0].values[1] = 1.0f;
        CEffectPrim* burst = LaunchCard(mode, 59);
        for (int k = 0; k < 4; ++k) {
            burst->m_scratch[k] = burst->m_scratch[0];
            burst->m_scratch[k].alpha = 0;
            burst->m_scratch[k].flags[1] = 1;
        }
        CEffectPrim* hover = LaunchCard(mode, 47);
        hover->m_scratch[1].kind = 1;
        // A marker value: element 3 is not in use, so an echo written there would overwrite the
        // 77.
        hover->m_scratch[3].alpha = 77;
        CEffectPrim* rising = LaunchCard(mode, 49);
        rising->m_scratch[0].flags[1] = 1;
        rising->m_scratch[0].alpha = 0;
        Frame(mode, 6);
        EXPECT_EQ(scatter->m_scratch[0].alpha, 90);
        EXPECT_EQ(hover->m_scratch[1].alpha, 50) << "echo 50 below the card";
        EXPECT_FLOAT_EQ(hover->m_scratch[1].radius, 4.5f);
        EXPECT_FLOAT_EQ(hover->m_scratch[0].points[0].y, hover->m_pos.y - 6.0f + 3.0f * SinDeg(6));
        EXPECT_EQ(hover->m_scratch[3].alpha, 77) << "element 3 takes no echo while unused";
        EXPECT_EQ(rising->m_scratch[0].arc, 30);
        Frame(mode, 4); // tick 10
        EXPECT_EQ(scatter->m_scratch[0].alpha, 150);
        EXPECT_EQ(rising->m_scratch[0].alpha, 250);
        Frame(mode, 18); // tick 28: element 1 flashes on 28 and 29
        EXPECT_EQ(burst->m_scratch[1].flags[0], 1);
        EXPECT_EQ(burst->m_scratch[0].flags[0], 0);
        Frame(mode, 22); // tick 50
        EXPECT_EQ(scatter->m_scratch[0].kind, 1);
        Frame(mode, 1); // tick 51
        // From 150 at tick 10 the alpha has lost 123 in 41 ticks, which is 3 a tick. At that rate
        // it is 0 on tick 60 and below 0 on tick 61, where the card is switched off.
        EXPECT_EQ(scatter->m_scratch[0].alpha, 27);
        Frame(mode, 10);
        EXPECT_EQ(scatter->m_scratch[0].kind, 0) << "switched off once below 0";
        EXPECT_EQ(rising->m_scratch[0].tick, 1) << "started again at tick 60 when its alpha ran out";
    });
}

} // namespace
} // namespace fxtest
