// Primitives held against fixtures under tests/fixtures/effects/: pictures of a
// sprite-particle trail and a turned screen quad on the OpenGL device, and text traces of
// what a bolt card, a screen ring and a kite, the solid shapes and the ring bands queue in
// a frame of the game mode, and the same of kind squares, a bounce trail, wings, a pillar,
// a whirlwind and a ray fan, and of a tilted ribbon with motes, a falling card and a
// swelling decal drawn by the shared renderers, and of a target ring, a late wall, a
// facing funnel, a homing shot, star streams, nested squares and frame panels.
// TESSARAN_UPDATE_GOLDEN=1 rewrites the fixtures (check them before committing).
#include <gtest/gtest.h>

#include "effects/golden_files.h"
#include "effects/prim_fixture.h"
#include "effects/primitives/actor_id_slot.h"
#include "effects/primitives/effect_prim.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "image_writer.h"
#include "modes/game/game_mode.h"
#include "support/golden_image.h"
#include "world/view.h"

namespace fxtest {
namespace {

using testsupport::GoldenOptions;

constexpr int kWidth = 160;
constexpr int kHeight = 120;
constexpr GoldenOptions kTolerance{3, 20, false};

// Draws a single primitive on the device and compares the surface with a stored picture. Each test
// calls StartDrawing before the game runs, prepares the primitive, empties the renderer's lists,
// clears the target and calls Render itself; Matches then draws the queue and compares.
class PrimPictures : public PrimTest {
protected:
    ::testing::AssertionResult Matches(const char* fixture) {
        // Render only queues, so the frame has to be drawn before the target's pixels are read.
        // EXPECT_TRUE lets the comparison go ahead even if drawing fails.
        EXPECT_TRUE(g_renderer->DrawFrame());
        return SurfaceMatchesGolden(g_3dDevice.GetRenderTarget(), FixturePath(fixture), kTolerance);
    }
    // An 8 x 8 texture with a white top row, orange on the left and blue on the right.
    void WriteMarkedTexture() {
        // Pixels go in row by row, 64 in all. The y == 0 test comes first, so the top row is white
        // across both halves; below it x = 3 is orange and x = 4 is blue. No two edges look alike
        // in a mirrored or turned copy, so a swapped texture coordinate shows in the picture.
        std::vector<DWORD> pixels;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                pixels.push_back(y == 0 ? 0xFFFFFFFF : (x < 4 ? 0xFFFF8000 : 0xFF2040FF));
            }
        }
        // The file must exist before a test asks the texture manager for it. The tests leave out
        // the leading texture folder and ask for effect\marked.bmp.
        m_env.WriteData("texture\\effect\\marked.bmp", WriteBmp24(8, 8, pixels));
    }
    // The camera's angles stored as a step stores them, then one drawing of the primitive.
    static void FaceAndRender(CEffectPrim* prim, CGameMode& mode) {
        // No OnProcess runs here, so the points and sizes a test filled in are drawn as they
        // stand; only the camera angles, which a step would have stored, are supplied.
        prim->FaceCameraAngles();
        g_renderer->ClearLists();
        g_3dDevice.ClearTarget(0xFF000000);
        prim->Render(mode.GetView()->viewMatrix);
    }
    // Steps the primitive `ticks` times as a frame with one tick does.
    static void Step(CEffectPrim* prim, int ticks) {
        // OnProcess takes its tick count from this global, so it is set before the loop. Calling
        // OnProcess directly advances this primitive alone, not its effect or the rest of the game
        // mode.
        g_logicTicksDue = 1;
        for (int i = 0; i < ticks; ++i) {
            prim->OnProcess();
        }
    }
};

// The sprite, part count, size, heading and offset are all filled in before InitParts, and the
// five steps come after it. Keep that order when changing the set-up, since a field set later
// would miss the initialisation.
TEST_F(PrimPictures, ASpriteParticleTrail) {
    StartDrawing(kWidth, kHeight);
    WriteSpark(3);
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 5);
        prim->SetSprite("spark.spr");
        prim->SetAction("spark.act");
        prim->m_duration = 1000;
        prim->m_partCount = 5;
        prim->m_flags = 0x1;
        prim->m_curSize = 3.0f;
        prim->m_matrix.MakeRotationY(DegToRad(90)); // along x
        prim->m_dist = 6.0f;
        prim->m_posOffset = C3dVector{-20.0f, 0.0f, 0.0f};
        prim->InitParts();
        Step(prim, 5);
        // Drops whatever was queued before this point, so that the picture holds the trail alone
        // on an opaque black ground.
        g_renderer->ClearLists();
        g_3dDevice.ClearTarget(0xFF000000);
        prim->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Matches("prim_sprite_trail.png"));
    });
}

TEST_F(PrimPictures, ATurnedScreenQuad) {
    StartDrawing(kWidth, kHeight);
    WriteMarkedTexture();
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 0);
        // (80, 60) is the middle of the 160 x 120 target, so these numbers have to follow kWidth
        // and kHeight if the picture size changes.
        m_effect->m_screenX = 80.0f;
        m_effect->m_screenY = 60.0f;
        prim->SetTexList(g_TexMgr.GetTexture("effect\\marked.bmp", 0));
        prim->m_width = 30.0f;
        prim->m_height = 20.0f;
        // The turn is given as a speed and not as an angle, so it is the single step below that
        // turns the quad before it is drawn.
        prim->m_angle3Speed = 30.0f;
        prim->m_alpha = 254.0f;
        Step(prim, 1);
        g_renderer->ClearLists();
        g_3dDevice.ClearTarget(0xFF000000);
        prim->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Matches("prim_screen_quad.png"));
    });
}

TEST_F(PrimPictures, ACameraFacingCard) {
    StartDrawing(kWidth, kHeight);
    WriteMarkedTexture();
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 58);
        prim->SetTexList(g_TexMgr.GetTexture("effect\\marked.bmp", 0));
        // The test fills the element by hand after the launch; kind = 1 marks it as in use. One
        // step then runs before the drawing, so the picture shows the state after that tick and
        // not the raw numbers below.
        PrimScratch& e = prim->m_scratch[0];
        e.kind = 1;
        e.alpha = 250;
        e.radius = 5.0f;
        e.arc = 20;
        // The point is a world position built from the primitive's own one. Negative y is up, so
        // the card hangs 2 units above the primitive.
        e.points[0] = C3dVector{prim->m_pos.x, prim->m_pos.y - 2.0f, prim->m_pos.z};
        Step(prim, 1);
        g_renderer->ClearLists();
        g_3dDevice.ClearTarget(0xFF000000);
        prim->Render(mode.GetView()->viewMatrix);
        EXPECT_TRUE(Matches("prim_facing_card.png"));
    });
}

TEST_F(PrimPictures, FountainDrops) {
    StartDrawing(kWidth, kHeight);
    WriteMarkedTexture();
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 29);
        prim->SetTexList(g_TexMgr.GetTexture("effect\\marked.bmp", 0));
        // Two elements differ in flags[0], 1 and 3, so that both cases appear side by side in one
        // picture.
        const std::uint8_t kinds[2] = {1, 3};
        for (int k = 0; k < 2; ++k) {
            PrimScratch& e = prim->m_scratch[k];
            e.kind = 1;
            e.radius = 1.5f;
            e.flags[0] = kinds[k];
            for (int n = 0; n < 4; ++n) {
                const float side = k == 0 ? -1.0f : 1.0f;
                const float step = static_cast<float>(n);
                // Each element's four points climb outwards, mirrored about x = 0: from (2, -1) at
                // n = 0 to (8, -10) at n = 3 on the right, with x negated on the left.
                e.points[n] = C3dVector{side * (2.0f + 2.0f * step), -1.0f - 3.0f * step, 0.0f};
            }
        }
        FaceAndRender(prim, mode);
        EXPECT_TRUE(Matches("prim_fountain_drops.png"));
    });
}

// Uses the recording renderer in place of a picture: a test sets up its primitives, runs one-tick
// frames of the whole game mode and compares the text of what was queued. Recording starts after
// the base set-up has finished.
class PrimTraces : public PrimTest {
protected:
    void SetUp() override {
        PrimTest::SetUp();
        StartRecording();
    }
};

TEST_F(PrimTraces, ABoltCardFlyingThroughThreeTicks) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* prim = LaunchOn(mode, 16);
        prim->m_matrix.MakeRotationY(DegToRad(90));
        prim->m_dist = 4.0f;
        prim->m_width = 6.0f;
        prim->m_height = 1.5f;
        prim->m_widthSpeed = 1.0f;
        prim->m_alpha = 200.0f;
        prim->m_redSpeed = -20;
        std::string trace;
        // The trace is taken after every tick and appended, so the fixture holds three frames in
        // order and also covers the changes made by the width and red speeds.
        for (int i = 0; i < 3; ++i) {
            Frame(mode, 1);
            trace += Trace(mode);
        }
        EXPECT_TRUE(TraceMatches(trace, "bolt_card_trace.txt"));
    });
}

TEST_F(PrimTraces, AScreenRingAndAKite) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* ring = LaunchOn(mode, 4);
        m_effect->m_screenX = 100.0f;
        m_effect->m_screenY = 80.0f;
        ring->m_size = 90.0f;
        ring->m_scale = 30.0f;
        ring->m_maxSize = 8.0f;
        ring->m_alpha = 128.0f;
        // LaunchOn replaces m_effect with a new effect. The screen position set above therefore
        // stays with the ring's effect at (100, 80), and the one set below belongs to the kite's
        // at (200, 80). Launching both first and setting positions afterwards would move only the
        // kite.
        CEffectPrim* kite = LaunchOn(mode, 2);
        m_effect->m_screenX = 200.0f;
        m_effect->m_screenY = 80.0f;
        kite->m_width = 16.0f;
        kite->m_height = 24.0f;
        kite->m_angle3 = 45.0f;
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "screen_ring_kite_trace.txt"));
    });
}

TEST_F(PrimTraces, SolidShapesOfOneTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* pyramid = LaunchOn(mode, 9);
        pyramid->m_curSize = 3.0f;
        pyramid->m_height = 8.0f;
        pyramid->m_matrix2.MakeRotationX(DegToRad(90)); // apex up
        // From here on the shapes are launched on the effect that LaunchOn stored, so they share
        // one owner and no further actor is added.
        CEffectPrim* ring = m_effect->LaunchPrim(12, C3dVector{0.0f, 0.0f, 0.0f});
        ring->m_size = 120.0f;
        ring->m_scale = 12.0f;
        ring->m_maxSize = 4.0f;
        ring->m_angle2 = 90.0f; // lying on the ground
        ring->m_alpha = 200.0f;
        CEffectPrim* column = m_effect->LaunchPrim(13, C3dVector{0.0f, 0.0f, 0.0f});
        column->m_size = 120.0f;
        column->m_maxSize = 6.0f;
        column->m_maxSize2 = 3.0f;
        column->m_heightSpeed = 20.0f;
        CEffectPrim* sphere = m_effect->LaunchPrim(14, C3dVector{0.0f, 0.0f, 0.0f});
        sphere->m_size = 90.0f;
        sphere->m_scale = 5.0f;
        CEffectPrim* helix = m_effect->LaunchPrim(10, C3dVector{0.0f, 0.0f, 0.0f});
        helix->m_partCount = 3;
        helix->m_scale = 8.0f;
        helix->m_angleSpeed = 45.0f;
        helix->m_curSize = 3.0f;
        helix->m_heightSpeed = -2.0f;
        // Called last, once the part count, scale and speeds of the helix are in place.
        helix->InitParts();
        // Launched with nothing filled in, so it runs on the values the launch itself gives it.
        m_effect->LaunchPrim(20, C3dVector{0.0f, 0.0f, 0.0f});
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "solid_shapes_trace.txt"));
    });
}

TEST_F(PrimTraces, RingBandsOfOneTick) {
    RunInGame([&](CGameMode& mode) {
        // Fills element 0 with a band whose 21 heights rise evenly, from 2.0 at j = 0 to 6.0 at j
        // = 20, so a mixed-up index changes the trace. The angles are cast to 16 bits to match the
        // fields. It leaves tick and angle alone, so callers that need them set them afterwards.
        const auto ring = [](CEffectPrim* prim, int arc, int tilt, float radius) {
            PrimScratch& e = prim->m_scratch[0];
            e.kind = 1;
            e.arc = static_cast<std::int16_t>(arc);
            e.tilt = static_cast<std::int16_t>(tilt);
            e.radius = radius;
            e.height = 6.0f;
            e.alpha = 120;
            for (int j = 0; j < 21; ++j) {
                e.values[j] = 2.0f + 0.2f * static_cast<float>(j);
                e.flags[j] = 1;
            }
        };
        CEffectPrim* bands = LaunchOn(mode, 23);
        bands->m_curSize = 4.0f; // blue, additive
        ring(bands, 80, 60, 10.0f);
        CEffectPrim* quadrant = m_effect->LaunchPrim(34, C3dVector{0.0f, 0.0f, 0.0f});
        ring(quadrant, 90, 45, 8.0f);
        // ring() does not write tick or angle, so these two lines add to what it filled in and do
        // not overwrite it.
        quadrant->m_scratch[0].tick = -100;
        quadrant->m_scratch[0].angle = 180;
        CEffectPrim* ten = m_effect->LaunchPrim(36, C3dVector{0.0f, 0.0f, 0.0f});
        ring(ten, 360, 74, 3.0f);
        CEffectPrim* raised = m_effect->LaunchPrim(62, C3dVector{0.0f, 0.0f, 0.0f});
        ring(raised, 42, 90, 6.0f);
        raised->m_scratch[0].tick = -100;
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "ring_bands_trace.txt"));
    });
}

TEST_F(PrimTraces, SharedRenderersOfOneTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* decal = LaunchOn(mode, 26);
        decal->m_curSize = 100.0f;
        PrimScratch& d = decal->m_scratch[0];
        d.kind = 1;
        d.alpha = 120;
        d.angle = 30;
        d.radius = 8.0f;
        d.tilt = 45;
        d.values[0] = -1.0f;
        CEffectPrim* drops = m_effect->LaunchPrim(29, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& f = drops->m_scratch[0];
        f.kind = 1;
        f.radius = 1.5f;
        f.flags[0] = 0;
        // The four points run from (0, 5) through (1, -5) and (2, -15) to (3, -25), so the first
        // lies below y = 0 and the others above it. The first four value pairs are 90 each, and
        // the next eight values are cleared below.
        for (int n = 0; n < 4; ++n) {
            f.points[n] = C3dVector{static_cast<float>(n), 5.0f - 10.0f * static_cast<float>(n), 0.0f};
            f.values[2 * n] = 90.0f;
            f.values[2 * n + 1] = 90.0f;
        }
        f.values[8] = f.values[9] = f.values[10] = f.values[11] = 0.0f;
        f.values[12] = f.values[13] = f.values[14] = f.values[15] = 0.0f;
        CEffectPrim* card = m_effect->LaunchPrim(58, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& c = card->m_scratch[0];
        c.kind = 1;
        c.alpha = 96;
        c.radius = 5.0f;
        c.arc = 15;
        c.values[8] = 30.0f;
        c.flags[2] = 2;
        c.points[0] = C3dVector{3.0f, -12.0f, 4.0f};
        CEffectPrim* tiers = m_effect->LaunchPrim(68, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& t = tiers->m_scratch[0];
        t.kind = 1;
        t.radius = 4.0f;
        t.flags[4] = 5;
        t.values[0] = 2.0f;
        t.tick = -50;
        // Starts at 1 because values[0] was set above. Every third entry is zero and the rest grow
        // with i: 20, 40, 0, 80, 100, 0, 140, 160, 0, 200. The trace thus covers zero and non-zero
        // alphas in one element.
        for (int i = 1; i <= 10; ++i) {
            t.values[i] = static_cast<float>(i % 3 == 0 ? 0 : 20 * i);
        }
        // Scripted after all the launches and right before the frame, so that the numbers are
        // there for the frame's own draws. A change in how many are drawn, or in what order, means
        // changing this list too.
        ScriptRandom({0, 0, 0, 0}); // the drops' wander pairs draw new targets
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "shared_renderers_trace.txt"));
    });
}

TEST_F(PrimTraces, SquaresTubesWingsAndStacksOfOneTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* square = LaunchOn(mode, 82);
        PrimScratch& q = square->m_scratch[0];
        q.kind = 1;
        q.alpha = 120;
        q.radius = 6.0f;
        q.arc = 20;
        q.flags[2] = 2; // six stacked quads
        q.values[10] = 1.0f;
        q.points[2] = C3dVector{0.0f, -8.0f, 0.0f};
        CEffectPrim* trail = m_effect->LaunchPrim(70, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& t = trail->m_scratch[0];
        t.kind = 1;
        t.alpha = 200;
        t.height = 0.5f;
        t.radius = 8.0f;
        t.tilt = 30;
        t.param = 8;
        t.tick = 29;
        // The trail starts from a world position, so it takes the primitive's own position and not
        // the zero offset given to the launch.
        t.points[0] = trail->m_pos;
        // Gives each of the 21 entries its own angle, falling by 8 and kept below 180: k = 0 gives
        // 530 % 180 = 170, and k = 20 gives 370 % 180 = 10. Only the first three flags are set, so
        // entries with and without the flag are both present.
        for (int k = 0; k <= 20; ++k) {
            t.values[k] = static_cast<float>((170 - 8 * k + 360) % 180);
            t.flags[k] = static_cast<std::uint8_t>(k < 3 ? 1 : 0);
        }
        CEffectPrim* wings = m_effect->LaunchPrim(76, C3dVector{0.0f, 0.0f, 0.0f});
        // Both wings get the same numbers, so a difference between them in the trace comes from
        // the element's index or from what the launch set.
        for (int k = 0; k < 2; ++k) {
            PrimScratch& w = wings->m_scratch[k];
            w.kind = 1;
            w.alpha = 180;
            w.radius = 5.0f;
            w.height = 6.0f;
            w.tilt = 40;
        }
        CEffectPrim* pillar = m_effect->LaunchPrim(79, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& p = pillar->m_scratch[0];
        p.kind = 1;
        p.alpha = 150;
        p.height = 12.0f;
        p.radius = 6.0f;
        p.tick = 16;
        p.flags[1] = 10;
        // Six entries rising by 8, from 0 to 40.
        for (int i = 0; i <= 5; ++i) {
            p.values[i] = 8.0f * static_cast<float>(i);
        }
        CEffectPrim* whirl = m_effect->LaunchPrim(103, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& w = whirl->m_scratch[0];
        w.kind = 1;
        w.alpha = 100;
        w.height = 12.0f;
        w.radius = 1.5f;
        // Three whirlwind rings, as flags[0] holds the ring count.
        w.flags[0] = 3;
        w.flags[4] = 11;
        w.values[0] = 2.0f;
        w.values[1] = -6.0f;
        CEffectPrim* fan = m_effect->LaunchPrim(89, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& f = fan->m_scratch[0];
        f.kind = 1;
        f.radius = 9.0f;
        f.angle = 30;
        f.tilt = 120;
        f.values[0] = -4.0f;
        f.values[4] = 3.0f;
        // Exactly one number is supplied, so a second random draw in this frame would need another
        // entry here.
        ScriptRandom({2}); // the whirlwind's spin
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "squares_tubes_stacks_trace.txt"));
    });
}

TEST_F(PrimTraces, ARibbonAndSharedRendererProcessesOfOneTick) {
    RunInGame([&](CGameMode& mode) {
        CEffectPrim* ribbon = LaunchOn(mode, 77);
        ribbon->m_curSize = 4.0f;
        PrimScratch& r = ribbon->m_scratch[0];
        r.kind = 1;
        r.alpha = 140;
        r.arc = 40;
        r.angle = 350;
        r.tilt = 30;
        r.radius = 9.0f;
        r.height = 1.5f;
        r.values[0] = -6.0f;
        r.values[1] = 20.0f;
        CEffectPrim* motes = m_effect->LaunchPrim(80, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& m = motes->m_scratch[0];
        m.kind = 1;
        m.height = 0.5f;
        m.radius = 1.0f;
        m.flags[0] = 15;
        // Fills values[0] to values[15] as eight pairs: the first of each pair steps by 40, from 0
        // to 280, and the second is always 350.
        for (int i = 0; i < 8; ++i) {
            m.values[2 * i] = 40.0f * static_cast<float>(i);
            m.values[2 * i + 1] = 350.0f;
        }
        // The four points run from (-4, 0, 1) to (5, -6, 1) in steps of 3 across and 2 up.
        for (int n = 0; n < 4; ++n) {
            m.points[n] = C3dVector{3.0f * static_cast<float>(n) - 4.0f, -2.0f * static_cast<float>(n), 1.0f};
        }
        CEffectPrim* card = m_effect->LaunchPrim(87, C3dVector{0.0f, 0.0f, 0.0f});
        // Each element differs from the one before, so they can be told apart in the trace: alpha
        // 200, 160, 120, 80; arc 0, 30, 60, 90; and 10, 13, 16 and 19 units above the primitive.
        for (int k = 0; k < 4; ++k) {
            PrimScratch& c = card->m_scratch[k];
            c.kind = 1;
            c.radius = 4.0f;
            c.alpha = static_cast<std::int16_t>(200 - 40 * k);
            c.arc = static_cast<std::int16_t>(30 * k);
            c.points[0] = C3dVector{card->m_pos.x, card->m_pos.y - 10.0f - 3.0f * static_cast<float>(k), card->m_pos.z};
        }
        // Only element 0 gets a tick, a second point and values[1]; the other three keep what the
        // launch gave them.
        card->m_scratch[0].values[1] = 1.5f;
        card->m_scratch[0].points[1] = C3dVector{0.0f, -14.0f, 0.0f};
        card->m_scratch[0].tick = 4;
        CEffectPrim* decal = m_effect->LaunchPrim(88, C3dVector{0.0f, 0.0f, 0.0f});
        decal->m_curSize = 113.0f;
        PrimScratch& d = decal->m_scratch[0];
        d.kind = 1;
        d.alpha = 40;
        d.radius = 5.0f;
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "ribbon_shared_renderers_trace.txt"));
    });
}

TEST_F(PrimTraces, TargetRingsShotsStarsAndPanelsOfOneTick) {
    RunInGame([&](CGameMode& mode) {
        // This second actor is the one the shot refers to by id 40, so it is added before the
        // primitives and has to be there when the frame runs.
        AddActor(mode, 40, 30.0f, 30.0f);
        CEffectPrim* ring = LaunchOn(mode, 121);
        ring->m_offset = C3dVector{5.0f, -1.0f, 8.0f};
        PrimScratch& r = ring->m_scratch[0];
        r.kind = 1;
        r.param = 99;
        r.alpha = 100;
        r.arc = 90;
        r.radius = 6.0f;
        r.tilt = 70;
        r.height = 5.0f;
        r.tick = 44;
        CEffectPrim* wall = m_effect->LaunchPrim(137, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& w = wall->m_scratch[0];
        w.kind = 1;
        w.alpha = 150;
        w.arc = 360;
        w.radius = 4.0f;
        w.tilt = 90;
        w.height = 8.0f;
        w.tick = 120;
        CEffectPrim* funnel = m_effect->LaunchPrim(105, C3dVector{0.0f, 0.0f, 0.0f});
        funnel->m_curSize = 4.0f;
        PrimScratch& f = funnel->m_scratch[0];
        f.kind = 1;
        f.alpha = 30;
        f.arc = 120;
        f.radius = 3.0f;
        f.height = 6.0f;
        f.values[0] = 2.0f;
        CEffectPrim* shot = m_effect->LaunchPrim(122, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& s = shot->m_scratch[0];
        s.kind = 1;
        s.alpha = 120;
        s.radius = 1.5f;
        s.values[1] = 2.0f;
        s.points[0] = shot->m_pos;
        s.tick = 8;
        s.angle = 30;
        // The target's id travels in a component of the offset vector, encoded by ActorIdToSlot.
        // The id must match the actor added at the top of the test, and the component is not a
        // distance here.
        shot->m_offset.y = ActorIdToSlot(40);
        CEffectPrim* stars = m_effect->LaunchPrim(134, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& st = stars->m_scratch[0];
        st.kind = 1;
        st.alpha = 220;
        st.radius = 1.0f;
        st.values[10] = 1.0f;
        st.flags[5] = 20;
        st.tick = 6;
        st.tilt = 45;
        // A world position 40 units away from the primitive along both x and z, at y = 0.
        st.points[0] = C3dVector{stars->m_pos.x + 40.0f, 0.0f, stars->m_pos.z + 40.0f};
        CEffectPrim* squares = m_effect->LaunchPrim(131, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& q = squares->m_scratch[0];
        q.kind = 1;
        q.radius = 2.0f;
        q.tick = 4;
        CEffectPrim* panels = m_effect->LaunchPrim(142, C3dVector{0.0f, 0.0f, 0.0f});
        PrimScratch& p = panels->m_scratch[0];
        p.kind = 1;
        p.alpha = 90;
        p.radius = 6.0f;
        p.angle = 20;
        p.tick = 34;
        // All seven primitives are stepped and queued in the same frame and compared as one text,
        // so a deliberate change to one of them means rewriting the shared fixture and checking
        // that the other six are unchanged.
        Frame(mode, 1);
        EXPECT_TRUE(TraceMatches(Trace(mode), "ring_shot_star_panel_trace.txt"));
    });
}

} // namespace
} // namespace fxtest
