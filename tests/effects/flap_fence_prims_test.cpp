// Wings, falling tiles and flakes (76, 78, 86, 92) and the pillar, fence, whirlwind and
// back sphere (79, 90, 103, 104), stepped and drawn through the game mode's frame.
#include <gtest/gtest.h>

#include <cmath>

#include "actors/able_to_make_effect.h"
#include "actors/player.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "world/world.h"

namespace fxtest {
namespace {

// Checks the motion and geometry of eight primitive kinds by writing their scratch elements by
// hand, advancing whole game frames and reading back the triangles. A test launches a primitive,
// fills the fields its step would otherwise have built up, often with the tick set one short of
// the moment wanted, and calls Frame. The step updates the scratch element, and the draw turns it
// into entries of m_tris, two per quad. DrawnTriangles is asserted before those entries are
// indexed. Tests that loop over cases call EndAll after each one, so the next count covers only
// its own primitive.
class FlapFenceTest : public RecordedPrimTest {
protected:
    CEffectPrim* Launch(CGameMode& mode, int primId) { return LaunchFor(mode, primId, 5000); }
    static C3dVector Plus(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }
    // Lets expected points be written as offsets from the primitive, whatever position the launch
    // gave it.
    static C3dVector At(const CEffectPrim* prim, float x, float y, float z) {
        return Plus(prim->m_pos, C3dVector{x, y, z});
    }
    // Three distinct 2 x 2 textures in slots 0..2.
    void GiveThreeSlots(CEffectPrim* prim) {
        const char* names[3] = {"effect\\slot0.bmp", "effect\\slot1.bmp", "effect\\slot2.bmp"};
        prim->m_frameCount = 3;
        for (int i = 0; i < 3; ++i) {
            const DWORD colour = 0xFF000000u | (0x40u << (8 * i));
            // The files have to exist before GetTexture is asked for them. Each gets its own
            // colour, the byte 0x40 moved up by eight bits per slot.
            m_env.WriteData(std::string("texture\\") + names[i], WriteBmp24(2, 2, std::vector<DWORD>(4, colour)));
        }
        // Supplies slot 0. Slots 1 and 2 are then set by hand, so a test can tell by pointer which
        // slot a quad took.
        prim->SetTexList(g_TexMgr.GetTexture(names[0], 0));
        prim->m_texList[1] = g_TexMgr.GetTexture(names[1], 0);
        prim->m_texList[2] = g_TexMgr.GetTexture(names[2], 0);
    }
};

TEST_F(FlapFenceTest, WingsFlapTenQuadsFromTheHingeBesideThePlayer) {
    RunInGame([&](CGameMode& mode) {
        mode.GetWorld()->player->m_angle = 30.0f;
        CEffectPrim* prim = Launch(mode, 76);
        for (int k = 0; k < 4; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.alpha = 200;
            e.radius = 5.0f;
            e.height = 4.0f;
            // One short of 270, so the single frame below lands on the phase for which the flap
            // angles are worked out.
            e.tilt = 269;
        }
        Frame(mode, 1);
        const PrimScratch& e = prim->m_scratch[1];
        // The pitch is read back as a signed 16-bit value. At 115 the hinge sits at -9, and each
        // unit above that moves it another 0.17 up, since y grows downward.
        const int pitch = static_cast<std::int16_t>(prim->m_scratch[1].param);
        EXPECT_FLOAT_EQ(e.values[0], -9.0f - static_cast<float>(pitch - 115) * 0.17f) << "the hinge follows the pitch";
        EXPECT_EQ(e.arc, 0) << "phase 270: the inner flaps lie at 0 to 12 degrees";
        EXPECT_EQ(prim->m_scratch[0].angle, 165);
        EXPECT_EQ(e.angle, 75);
        EXPECT_EQ(prim->m_scratch[3].tick, 1) << "elements 2 and 3 step but are not drawn";
        // Two drawn elements of ten flaps, each flap a quad of two triangles. Element 0 fills
        // entries 0 to 19 and element 1 starts at 20.
        ASSERT_EQ(DrawnTriangles(mode), 40);
        // alpha x 0.7, 4 - (j mod 5) times: 200 -> 140 -> 98 -> 68 -> 47.
        const int alphas[10] = {47, 68, 98, 140, 200, 47, 68, 98, 140, 200};
        for (int j = 0; j < 10; ++j) {
            EXPECT_EQ(AlphaOf(*prim, 2 * j), alphas[j]) << j;
            EXPECT_EQ(prim->m_tris[2 * j].destBlend, j % 5 == 4 ? 6 : 2) << j;
            EXPECT_EQ(RgbOf(*prim, 2 * j), j % 5 == 4 ? 0xCDCDFFu : 0x6969FFu) << j;
        }
        // Element 1, flap 0: A, A + s with s along the heading (flap angle 0).
        const int b = 75;
        // The two wings start on opposite sides of their headings: element 1 at 75 - 65 = 10
        // degrees, element 0 at 165 + 65 = 230, both 5 units out.
        const C3dVector a{5.0f * CosDeg(b - 65), e.values[0], 5.0f * SinDeg(b - 65)};
        EXPECT_TRUE(ShowsPoint(prim->m_tris[20].vertices[0], Plus(prim->m_pos, a)));
        EXPECT_TRUE(ShowsPoint(prim->m_tris[20].vertices[1],
                               Plus(prim->m_pos, C3dVector{a.x + 4.0f * CosDeg(b), a.y, a.z + 4.0f * SinDeg(b)})));
        // Element 0 starts from F; its flap 9 stands at 57 degrees with the longer length.
        const int b0 = 165;
        const C3dVector f0{5.0f * CosDeg(b0 + 65), e.values[0], 5.0f * SinDeg(b0 + 65)};
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], Plus(prim->m_pos, f0)));
        // At phase 270 the sine is -1, so the extra length cancels and m is 4. Flap 9 then ends
        // about 2.18 along the heading and 3.35 above the hinge.
        const float m = 4.0f + 0.5f + 0.5f * SinDeg(270);
        EXPECT_TRUE(ShowsPoint(prim->m_tris[18].vertices[1],
                               Plus(prim->m_pos, C3dVector{f0.x + CosDeg(b0) * m * CosDeg(57), f0.y - m * SinDeg(57),
                                                           f0.z + SinDeg(b0) * m * CosDeg(57)})));
    });
}

TEST_F(FlapFenceTest, TilesFallFadeNearTheGroundAndDropAgainAtMostThreeTimes) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 78);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.radius = 5.0f;
        e.height = 2.0f;
        e.angle = 0;
        // The three values are the tile's red, green and blue: 250, 100 and 10 come back as
        // 0xFA640A.
        e.values[0] = 250.0f;
        e.values[1] = 100.0f;
        e.values[2] = 10.0f;
        e.points[0] = C3dVector{3.0f, -135.0f, 4.0f};
        // In 25 ticks the tile falls from -135 to -10, five a tick, while alpha gains five and the
        // tilt two a tick.
        Frame(mode, 25);
        EXPECT_FLOAT_EQ(e.points[0].y, -10.0f);
        EXPECT_EQ(e.alpha, 125);
        EXPECT_EQ(e.tilt, 50);
        ASSERT_EQ(DrawnTriangles(mode), 2);
        EXPECT_EQ(RgbOf(*prim, 0), 0xFA640Au);
        // The corner at 0 degrees lies on the tumbling axis, so the tilt leaves it at x 3 + 2 = 5.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], At(prim, 5.0f, -10.0f, 4.0f)));
        // Tumbling by 50 degrees: the corner at 90 leans into z.
        EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[1],
                               At(prim, 3.0f, -10.0f + 2.0f * CosDeg(50), 4.0f + 2.0f * SinDeg(50))));
        Frame(mode, 1);
        EXPECT_EQ(e.alpha, 120) << "loses 10 and regains 5";
        // The net loss is five a tick once the tile is near the ground: 120 - 23 x 5 = 5.
        Frame(mode, 23); // tick 49: 5 left
        EXPECT_EQ(e.alpha, 5);
        // The next tick uses up the alpha and starts a new drop, which takes three draws. The
        // first two give x and z, each 50 below its draw: 60 becomes 10 and 10 becomes -40.
        ScriptRandom({60, 10, 20});
        Frame(mode, 1);
        EXPECT_EQ(e.arc, 1);
        EXPECT_EQ(e.tick, 0);
        // The new drop gains its first five of alpha on the same tick, so the tile does not pass a
        // frame at zero.
        EXPECT_EQ(e.alpha, 5);
        EXPECT_FLOAT_EQ(e.points[0].x, 10.0f);
        EXPECT_FLOAT_EQ(e.points[0].z, -40.0f);
        EXPECT_FLOAT_EQ(e.points[0].y, -130.0f);
        // After the third drop the tile stays transparent.
        e.arc = 2;
        e.alpha = 0;
        e.tick = 100;
        e.points[0].y = -11.0f;
        Frame(mode, 3);
        EXPECT_EQ(e.arc, 5);
        EXPECT_EQ(e.alpha, 0);
    });
}

TEST_F(FlapFenceTest, FlakesSpeedUpFadeAndSwitchOffAfterMovingOnceMore) {
    RunInGame([&](CGameMode& mode) {
        for (int id : {86, 92}) {
            CEffectPrim* prim = Launch(mode, id);
            // Only 86 turns towards this point, ending at 90 + 2 = 92 degrees. 92 ignores it and
            // keeps the angle 0 set below.
            prim->m_offset = Plus(prim->m_pos, C3dVector{0.0f, 0.0f, 10.0f}); // aim: 90 degrees
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.angle = 0;
            e.radius = 2.0f;
            e.values[1] = 1.0f;
            // With this flag set the random turn spans only -5 to 5. The wide case at the end
            // leaves it alone and gets -15 to 15.
            e.flags[1] = 1;
            e.points[0] = prim->m_pos;
            if (id == 86) {
                ScriptRandom({7}); // a turn of 7 mod 11 - 5 = 2
            }
            Frame(mode, 1);
            const int heading = id == 86 ? 92 : 0;
            EXPECT_EQ(e.angle, heading) << id;
            EXPECT_EQ(e.alpha, 0) << "the first tick only moves";
            EXPECT_NEAR(e.points[0].x, prim->m_pos.x + CosDeg(heading), 1e-4f);
            // Nine of these ten ticks change alpha and speed, because the first only moved the
            // flake: alpha reaches 9 x 10 = 90 and the speed 1.02 to the ninth, about 1.195.
            Frame(mode, 9);
            EXPECT_EQ(e.alpha, 90);
            EXPECT_NEAR(e.values[1], std::pow(1.02f, 9.0f), 1e-4f);
            ASSERT_EQ(DrawnTriangles(mode), 2);
            EXPECT_EQ(RgbOf(*prim, 0), 0xCDCDFFu);
            EXPECT_EQ(prim->m_tris[0].destBlend, 6);
            const C3dVector& p = e.points[0];
            // The flake lies flat: its corners keep its own y and sit 2 units out at the heading
            // plus 45 degrees.
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], C3dVector{p.x + 2.0f * CosDeg(heading + 45), p.y,
                                                                          p.z + 2.0f * SinDeg(heading + 45)}));
            Frame(mode, 1);
            EXPECT_EQ(e.alpha, 85);
            // Less than the five lost per tick, so the next step has to clamp at 0 instead of
            // going negative and then clears the kind.
            e.alpha = 3;
            const float x = e.points[0].x;
            Frame(mode, 1);
            EXPECT_EQ(e.kind, 0);
            EXPECT_EQ(e.alpha, 0);
            // This holds for heading 92 as well, where the cosine is only about -0.035 but x still
            // shifts by some hundredths.
            EXPECT_NE(e.points[0].x, x) << "moved on the tick it went out";
            EXPECT_EQ(DrawnTriangles(mode), 0);
            EndAll(mode);
        }
        CEffectPrim* wide = Launch(mode, 86);
        wide->m_offset = Plus(wide->m_pos, C3dVector{0.0f, 0.0f, 10.0f});
        wide->m_scratch[0].kind = 1;
        // A draw of 0 gives the lowest turn, so the heading is 90 - 15 = 75.
        ScriptRandom({0}); // 0 mod 31 - 15
        Frame(mode, 1);
        EXPECT_EQ(wide->m_scratch[0].angle, 75);
    });
}

TEST_F(FlapFenceTest, PillarScrollsItsInsideCyclesItsSlotsAndKeepsItsEnds) {
    struct Case {
        // The colour picks the tint and the blend, and also where the slot cycle starts: colour 0
        // begins at slot 2, the other two at slot 1. From there the slots go up by one per quad
        // and wrap after 2.
        int colour;
        int slots[5];
        std::uint32_t rgb;
        int destBlend;
    };
    const Case cases[] = {
        {0, {2, 0, 1, 2, 0}, 0xFFFFFF, 6}, {1, {1, 2, 0, 1, 2}, 0x3737FF, 2}, {10, {1, 2, 0, 1, 2}, 0xFF37FF, 2}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 79);
            GiveThreeSlots(prim);
            ASSERT_NE(prim->m_texList[0], nullptr);
            // The slot checks below compare pointers, so they would prove nothing if two slots
            // shared a texture.
            ASSERT_NE(prim->m_texList[0], prim->m_texList[1]);
            ASSERT_NE(prim->m_texList[1], prim->m_texList[2]);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            e.height = 10.0f;
            e.radius = 6.0f;
            // The frame steps this to 25, the tick for which the slots and the scroll phase are
            // worked out.
            e.tick = 24;
            e.flags[1] = static_cast<std::uint8_t>(c.colour);
            e.points[0].z = 2.0f;
            for (int i = 0; i <= 5; ++i) {
                e.values[i] = 10.0f * static_cast<float>(i);
            }
            Frame(mode, 1); // tick 25: base frame 25, phase 20 (both ways)
            ASSERT_EQ(DrawnTriangles(mode), 10);
            for (int i = 0; i < 5; ++i) {
                EXPECT_EQ(prim->m_tris[2 * i].texture, prim->m_texList[c.slots[i]]) << c.colour << " quad " << i;
            }
            EXPECT_EQ(RgbOf(*prim, 0), c.rgb);
            EXPECT_EQ(prim->m_tris[0].destBlend, c.destBlend);
            // Quad 0 keeps its lower edge at 15 (half its height cut, v bottom 0.5).
            const CScreenVertex* q0 = prim->m_tris[0].vertices;
            EXPECT_TRUE(ShowsPoint(q0[0], At(prim, -3.0f, 10.0f, 2.0f)));
            EXPECT_TRUE(ShowsPoint(q0[2], At(prim, 3.0f, 15.0f, 2.0f)));
            EXPECT_FLOAT_EQ(q0[2].v, 0.5f);
            EXPECT_FLOAT_EQ(q0[0].v, 1.0f);
            // The topmost quad is cut as well. Its upper edge has v 0.5 where the uncut upper edge
            // of quad 0 has 1.0, so scrolling does not push the pillar past either end.
            const CScreenVertex* q4 = prim->m_tris[8].vertices;
            EXPECT_TRUE(ShowsPoint(q4[0], At(prim, -3.0f, -25.0f, 2.0f)));
            EXPECT_FLOAT_EQ(q4[0].v, 0.5f);
            EndAll(mode);
        }
    });
}

TEST_F(FlapFenceTest, PillarTurnsScalesAndWithoutAPeriodDrawsOneQuad) {
    struct Case {
        float period;
        int colour;
        int turned;
        int divisor;
        int triangles;
        C3dVector p0, p2;
    };
    // The first row swaps x and z, so (-3, 10, 2) becomes (2, 10, -3). The second halves the
    // heights, 10 to 5 and 15 to 7.5, and leaves x and z alone. The last two have period 0 and
    // draw one quad in place of five.
    const Case cases[] = {
        {10.0f, 0, 1, 0, 10, {2.0f, 10.0f, -3.0f}, {2.0f, 15.0f, 3.0f}},
        {10.0f, 0, 0, 20, 10, {-3.0f, 5.0f, 2.0f}, {3.0f, 7.5f, 2.0f}},
        {0.0f, 0, 0, 0, 2, {-3.0f, 30.0f, 2.0f}, {3.0f, 30.0f, 2.0f}}, // cut to nothing
        {0.0f, 1, 0, 0, 2, {-3.0f, -10.0f, 2.0f}, {3.0f, 0.0f, 2.0f}},
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 79);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            // The height field holds the scroll period here, not the size of the pillar.
            e.height = c.period;
            e.radius = 6.0f;
            e.tick = 24;
            e.flags[0] = static_cast<std::uint8_t>(c.turned);
            e.flags[1] = static_cast<std::uint8_t>(c.colour);
            e.flags[2] = static_cast<std::uint8_t>(c.divisor);
            e.points[0].z = 2.0f;
            for (int i = 0; i <= 5; ++i) {
                e.values[i] = 10.0f * static_cast<float>(i);
            }
            Frame(mode, 1);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.period;
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[0], Plus(prim->m_pos, c.p0)))
                << c.period << "/" << c.colour;
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[2], Plus(prim->m_pos, c.p2)))
                << c.period << "/" << c.colour;
            EndAll(mode);
        }
    });
}

TEST_F(FlapFenceTest, FenceWallsRiseAndSinkByKind) {
    struct Case {
        float kind;
        int param;
        int tick;
        int angle; // the wall height is 10 sin(angle)
    };
    // Walls rise one degree a tick up to 90. Param is the tick at which sinking starts for kinds
    // 10 and 20: kind 10 at 150 with param 100 has lost 50 degrees, while kind 20 loses five a
    // tick and is down to 40 after only ten. Kinds 0 and 5 have param 0 and still stand at tick
    // 2420.
    const Case cases[] = {{20.0f, 3000, 45, 45}, {20.0f, 3000, 90, 90}, {10.0f, 100, 150, 40}, {0.0f, 0, 2420, 85},
                          {5.0f, 0, 2420, 55},   {0.0f, 0, 2600, 0},    {20.0f, 100, 110, 40}, {20.0f, 3000, 300, 90}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 90);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            e.height = 10.0f;
            e.param = static_cast<std::int16_t>(c.param);
            e.tick = c.tick - 1;
            e.values[4] = c.kind;
            Frame(mode, 1);
            EXPECT_NEAR(e.values[2], 10.0f * SinDeg(c.angle), 1e-5f) << c.kind << " at " << c.tick;
            EXPECT_EQ(e.param, c.param) << "the owner stood still";
            EndAll(mode);
        }
    });
}

TEST_F(FlapFenceTest, FenceWallsOfKindTwentySinkEighteenTicksAfterTheOwnerMoves) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = Launch(mode, 90);
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 100;
        e.height = 10.0f;
        // A tick far ahead serves as "not moved yet". It is replaced by the current tick once a
        // move counts.
        e.param = 3000;
        e.values[0] = 4.0f;
        e.values[1] = 3.0f;
        e.values[4] = 20.0f;
        Frame(mode, 90);
        EXPECT_NEAR(e.values[2], 10.0f, 1e-5f) << "standing 90 ticks after launch";
        m_effect->m_pos.x += 1.0f;
        Frame(mode, 1);
        EXPECT_EQ(e.param, 3000) << "moving before tick 200 does not count";
        // Jumps past tick 200, from where a move of the owner is taken. The frame below steps to
        // 251, and that becomes the start of the sinking.
        e.tick = 250;
        m_effect->m_pos.x += 1.0f;
        Frame(mode, 1);
        EXPECT_EQ(e.param, 251);
        // Seventeen ticks at five degrees leave 90 - 85 = 5 degrees, a wall about 0.87 high. The
        // next tick takes it to 0.
        Frame(mode, 17);
        EXPECT_GT(e.values[2], 0.0f);
        Frame(mode, 1);
        EXPECT_NEAR(e.values[2], 0.0f, 1e-5f) << "flat 18 ticks after the owner moved";
        // Walls at the moment: four quads along the rectangle, kind 20 blue.
        e.values[2] = 5.0f;
        // Back before the recorded move, with param reset, so the walls stand again for the
        // geometry checks.
        e.tick = 100;
        e.param = 3000;
        Frame(mode, 1);
        ASSERT_EQ(DrawnTriangles(mode), 8);
        EXPECT_EQ(RgbOf(*prim, 0), 0x6464FAu);
        // Read after the frame, since the step writes the height anew. The foot of the walls is at
        // -1, and up is negative.
        const float top = -1.0f - e.values[2];
        const CScreenVertex* wall = prim->m_tris[0].vertices;
        EXPECT_TRUE(ShowsPoint(wall[0], At(prim, 4.0f, -1.0f, 3.0f)));
        EXPECT_TRUE(ShowsPoint(wall[1], At(prim, 4.0f, -1.0f, -3.0f)));
        EXPECT_TRUE(ShowsPoint(wall[2], At(prim, 4.0f, top, -3.0f)));
        EXPECT_TRUE(ShowsPoint(prim->m_tris[2].vertices[1], At(prim, -4.0f, -1.0f, -3.0f)));
    });
}

TEST_F(FlapFenceTest, FenceHighlightRunsRoundThePerimeterAndTurnsItsCorners) {
    struct Case {
        float h, l;
        float at; // the position after the step
        int triangles;
        C3dVector from, to, secondTo;
    };
    // The position runs from the corner (h, l) towards -z and then towards -x. At 18 only 2 units
    // are left before the corner, so the 5 long highlight is split into 2 and 3. At 78 it wraps
    // back onto the first side. In the fourth row position 25 lies 5 past a first side counted as
    // 2h = 20, giving x 10 - 5 = 5.
    const Case cases[] = {
        {10.0f, 10.0f, 3.0f, 2, {10.0f, 0.0f, 7.0f}, {10.0f, 0.0f, 2.0f}, {}},
        {10.0f, 10.0f, 18.0f, 4, {10.0f, 0.0f, -8.0f}, {10.0f, 0.0f, -10.0f}, {7.0f, 0.0f, -10.0f}},
        {10.0f, 10.0f, 78.0f, 4, {8.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 10.0f}, {10.0f, 0.0f, 7.0f}},
        {10.0f, 5.0f, 25.0f, 2, {5.0f, 0.0f, -5.0f}, {0.0f, 0.0f, -5.0f}, {}},
        {10.0f, 10.0f, 0.3f, 2, {10.0f, 0.0f, 9.7f}, {10.0f, 0.0f, 4.7f}, {}}, // wrapped past 8h
    };
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 90);
            PrimScratch& e = prim->m_scratch[2];
            e.kind = 1;
            e.alpha = 90;
            e.height = 4.0f;
            e.param = 3000;
            e.tick = 99;
            // The step adds 0.5. The last case starts at 79.8, reaches 80.3 and wraps at 8h = 80
            // to 0.3.
            e.radius = c.at == 0.3f ? 79.8f : c.at - 0.5f;
            e.values[0] = c.h;
            e.values[1] = c.l;
            e.values[3] = 5.0f;
            Frame(mode, 1);
            EXPECT_NEAR(e.radius, c.at, 1e-4f);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.at;
            EXPECT_EQ(RgbOf(*prim, 0), 0x96FA96u);
            const CScreenVertex* q = prim->m_tris[0].vertices;
            EXPECT_TRUE(ShowsPoint(q[0], At(prim, c.from.x, -1.0f, c.from.z))) << c.at;
            EXPECT_TRUE(ShowsPoint(q[1], At(prim, c.to.x, -1.0f, c.to.z))) << c.at;
            EXPECT_TRUE(ShowsPoint(q[2], At(prim, c.to.x, -5.0f, c.to.z))) << c.at;
            if (c.triangles == 4) {
                const CScreenVertex* next = prim->m_tris[2].vertices;
                EXPECT_TRUE(ShowsPoint(next[0], At(prim, c.to.x, -1.0f, c.to.z))) << "from the corner";
                EXPECT_TRUE(ShowsPoint(next[1], At(prim, c.secondTo.x, -1.0f, c.secondTo.z))) << c.at;
            }
            EndAll(mode);
        }
    });
}

TEST_F(FlapFenceTest, WhirlwindRingsShrinkTurnAndTakeTheirKindsColours) {
    struct Case {
        int colour;
        int triangles;
        std::uint32_t rgb;
        int destBlend;
        int alpha;
    };
    // Colours 9 and 12 draw nothing. Colour 11 draws each ring quad twice, giving 20 triangles,
    // and colour 8 shows a tenth of the alpha, 12 for 120.
    const Case cases[] = {{0, 10, 0x3232FF, 2, 120},  {1, 10, 0xA48837, 6, 120}, {8, 10, 0xE1E1FF, 6, 12},
                          {11, 20, 0xFF3737, 2, 120}, {9, 0, 0, 0, 0},           {12, 0, 0, 0, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 103);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 119;
            e.height = 20.0f;
            e.radius = 1.0f;
            e.flags[0] = 5;
            e.flags[4] = static_cast<std::uint8_t>(c.colour);
            e.values[0] = 2.0f;
            e.values[1] = -3.0f;
            ScriptRandom({1, 0}); // spin 3 + 1, then the tick that ends it
            Frame(mode, 1);
            EXPECT_EQ(e.angle, 4);
            EXPECT_EQ(e.alpha, 120);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.colour;
            if (c.triangles == 0) {
                EndAll(mode);
                continue;
            }
            // Triangles per ring: 2, or 4 when a white copy comes first. Entry per - 2 is
            // therefore the coloured quad of the first ring in both cases.
            const int per = c.triangles / 5;
            EXPECT_EQ(RgbOf(*prim, per - 2), c.rgb) << c.colour;
            EXPECT_EQ(prim->m_tris[per - 2].destBlend, c.destBlend) << c.colour;
            EXPECT_EQ(AlphaOf(*prim, per - 2), c.alpha) << c.colour;
            if (c.colour == 11) {
                EXPECT_EQ(AlphaOf(*prim, 0), 40) << "a white copy at a third";
                EXPECT_EQ(prim->m_tris[0].destBlend, 6);
            }
            // Rings shrink by 2.0, 1.8, 1.6 and 1.4 times the factor and turn 45 degrees a level.
            const float radii[5] = {20.0f, 18.0f, 16.2f, 14.6f, 13.2f};
            for (int i = 0; i < 5; ++i) {
                const int theta = 45 * i + 4;
                // Each ring lies 3 units above the one before, so the first is at -3 and the
                // second at -6.
                const float y = -2.0f - 3.0f * static_cast<float>(i) - 1.0f;
                EXPECT_TRUE(ShowsPoint(prim->m_tris[per * i].vertices[0],
                                       At(prim, radii[i] * CosDeg(theta), y, radii[i] * SinDeg(theta))))
                    << c.colour << " ring " << i;
            }
            EndAll(mode);
        }
    });
}

TEST_F(FlapFenceTest, WhirlwindFadesByItsTiming) {
    struct Case {
        int timing;
        int ticks;
        int alpha;
    };
    // Alpha climbs one a tick from 100, so timing 0 has reached 140 at tick 40 and is falling
    // again by tick 70. Timing 1 is at 130 only at tick 130, and timing 10 still holds 140 after
    // 300.
    const Case cases[] = {{0, 40, 140}, {0, 70, 130}, {1, 130, 130}, {10, 300, 140}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 103);
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.alpha = 100;
            e.flags[5] = static_cast<std::uint8_t>(c.timing);
            // These runs are long enough for the spin to be drawn anew several times, so the draws
            // are not scripted.
            AllowUnscriptedDraws();
            Frame(mode, c.ticks);
            EXPECT_EQ(e.alpha, c.alpha) << c.timing << " at " << c.ticks;
            EndAll(mode);
        }
    });
}

TEST_F(FlapFenceTest, BackSphereSitsBehindTheOwnersActorAndGuardsASmallSweep) {
    struct Case {
        int arc;
        int triangles;
    };
    // The sweep is divided by ten in whole numbers. 360 gives steps of 36 degrees and 90 gives 9,
    // but 9 gives 0 and nothing is drawn.
    const Case cases[] = {{360, 200}, {90, 200}, {9, 0}};
    RunInGame([&](CGameMode& mode) {
        for (const Case& c : cases) {
            CEffectPrim* prim = Launch(mode, 104);
            m_effect->GetOwner()->m_angle = 30.0f;
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = static_cast<std::int16_t>(c.arc);
            e.radius = 6.0f;
            e.height = 8.0f;
            Frame(mode, 30);
            EXPECT_EQ(e.alpha, 120);
            // The heading is the actor's 30 plus 180, so the sweep starts behind it. The centre
            // lies 5 units out at 300 degrees, about (2.5, -4.33).
            EXPECT_EQ(e.angle, 210);
            EXPECT_NEAR(e.points[1].x, 5.0f * CosDeg(300), 1e-5f);
            EXPECT_NEAR(e.points[1].z, 5.0f * SinDeg(300), 1e-5f);
            ASSERT_EQ(DrawnTriangles(mode), c.triangles) << c.arc;
            if (c.triangles == 0) {
                EndAll(mode);
                continue;
            }
            EXPECT_EQ(RgbOf(*prim, 0), 0xFAFAFFu);
            EXPECT_EQ(prim->m_tris[0].destBlend, 6);
            // The first quad runs from the pole down to latitude 18 at the second azimuth.
            const int s = c.arc / 10;
            const int az = 210 + s >= 360 ? 210 + s - 360 : 210 + s;
            const float ring = 6.0f * SinDeg(18);
            EXPECT_TRUE(ShowsPoint(prim->m_tris[0].vertices[2],
                                   At(prim, e.points[1].x + ring * CosDeg(az), 6.0f * CosDeg(18) - 8.0f,
                                      e.points[1].z + ring * SinDeg(az))));
            if (c.arc == 360) {
                // The last azimuth closes on the start.
                const CScreenVertex* last = prim->m_tris[18].vertices;
                EXPECT_TRUE(ShowsPoint(last[2], At(prim, e.points[1].x + ring * CosDeg(210), 6.0f * CosDeg(18) - 8.0f,
                                                   e.points[1].z + ring * SinDeg(210))));
            }
            EndAll(mode);
        }
    });
}

} // namespace
} // namespace fxtest
