/*
 * Checks what CMode draws on the screen list: the animated cursor, sprites, rotated textures and
 * the battle mode icon. Sprite tests build actions and images in memory and pass them to
 * DrawSprite, while cursor tests write them out as cursor files that the resource manager loads. A
 * draw call queues primitives in the renderer, and the tests read their vertices, colours and
 * textures back through Screen(). Cursor frames follow from a clock set by hand and from the
 * global mouse state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "app/mode.h"
#include "app/mouse.h"
#include "foundation/res_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/win32/path_map.h"
#include "shell_fixture.h"
#include "sprite_writer.h"
#include "support/client_env.h"

namespace {

// Built anew in SetUp. The cursor helpers edit g_act and write it to a file, whereas DrawSprite
// tests use g_spr directly.
std::unique_ptr<CActRes> g_act;
std::unique_ptr<CSprRes> g_spr;
// A 32 x 16 texture holding a 20 x 10 image (no surface: only its sizes are read).
std::unique_ptr<CTexture> g_imageTexture;
// Plain alias of g_imageTexture, which keeps the ownership. It is valid only between SetUp and
// TearDown.
CTexture* kImageTexture = nullptr;

// Type 0 picks a palette image and type 1 a 32-bit one; the index counts within that type. Zoom
// keeps the default of CActClip unless a test sets it.
CActClip Clip(int x, int y, int index, int type = 0, DWORD mirror = 0) {
    CActClip clip;
    clip.x = x;
    clip.y = y;
    clip.spriteIndex = index;
    clip.spriteType = type;
    clip.mirror = mirror;
    return clip;
}

CActMotion Motion(std::vector<CActClip> clips) {
    CActMotion motion;
    // The count is a separate field that must match the vector, and it has to be taken before the
    // vector is moved away.
    motion.clipCount = static_cast<int>(clips.size());
    motion.clips = std::move(clips);
    return motion;
}

class ModeDraw : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        g_act = std::make_unique<CActRes>();
        g_spr = std::make_unique<CSprRes>();
        CSprImage* palette = g_spr->AddImage(CSprRes::SPRITE_PALETTE);
        palette->width = 10;
        palette->height = 8;
        CSprImage* half = g_spr->AddImage(CSprRes::SPRITE_PALETTE);
        half->width = 5;
        half->height = 8;
        // Marks an image stored at half its width: 5 stored pixels are drawn as 10.
        half->halfWidth = 1;
        CSprImage* full = g_spr->AddImage(CSprRes::SPRITE_32BIT);
        full->width = 20;
        full->height = 10;
        g_imageTexture = std::make_unique<CTexture>(32, 16, 4, nullptr);
        g_imageTexture->SetImageSize(20, 10);
        kImageTexture = g_imageTexture.get();
        full->texture = kImageTexture;
    }

    void TearDown() override {
        // The image's texture is a stand-in pointer that the sprite must not delete.
        g_spr->m_images[CSprRes::SPRITE_32BIT][0]->texture = nullptr;
        g_spr.reset();
        g_act.reset();
        g_imageTexture.reset();
        kImageTexture = nullptr;
        // Cursor files differ from test to test, so the loaded resources must not outlive this
        // one.
        CResMgr::GetInstance().UnloadAll();
        ShellTest::TearDown();
    }

    // Entries pile up over the draw calls of a test, so a second draw is found at index 1.
    const std::vector<CRenderer::Entry>& Screen() const { return g_renderer->GetLists()[CRenderer::kScreen]; }

    // Gives action `action` `motions` motions of one palette clip each, and writes the
    // cursor files.
    void SetCursorAction(int action, int motions) {
        // Actions below the requested one stay empty; they only make the index valid.
        if (g_act->m_actions.size() <= static_cast<std::size_t>(action)) {
            g_act->m_actions.resize(static_cast<std::size_t>(action) + 1);
        }
        // Replaces what the action held before. The clips sit at offset (0, 0), so a test that
        // needs another offset edits g_act and writes the files again.
        g_act->m_actions[static_cast<std::size_t>(action)].assign(static_cast<std::size_t>(motions),
                                                                  Motion({Clip(0, 0, 0)}));
        WriteCursorFiles();
    }

    // "cursors.act" from the test's actions (a version that keeps clip offsets as they
    // are) and "cursors.spr" with one 10 x 8 palette image; the resources read them anew.
    void WriteCursorFiles() {
        CActWriterFile file;
        file.version = 0x101;
        for (const auto& action : g_act->m_actions) {
            std::vector<CActWriterMotion> motions;
            for (const CActMotion& motion : action) {
                CActWriterMotion written;
                for (const CActClip& clip : motion.clips) {
                    // The 10 and 8 repeat the size of the palette image written to cursors.spr
                    // below.
                    written.clips.push_back(CActWriterClip{clip, 10, 8});
                }
                motions.push_back(written);
            }
            file.actions.push_back(motions);
        }
        m_env.WriteData("sprite\\cursors.act", WriteAct(file));
        CSprWriter sprite(0x101);
        // One byte per pixel, 10 * 8 = 80, all with palette index 1.
        sprite.AddPaletteImage(10, 8, std::vector<BYTE>(80, 1));
        m_env.WriteData("sprite\\cursors.spr", sprite.Write());
        // Both steps are needed: the path cache could still hold an earlier lookup, and the
        // resource manager could still hold the earlier files in memory.
        platform::ClearPathCache();
        CResMgr::GetInstance().UnloadAll();
    }

    const CSprRes* CursorSprite() { return CResMgr::GetInstance().GetAs<CSprRes>("cursors.spr"); }

    testsupport::ClientEnv m_env;
};

TEST_F(ModeDraw, CursorTypeOneShowsEachFrameFor96MsAndStaysOnTheLast) {
    SetCursorAction(1, 3);
    CMode mode;
    mode.SetCursor(1);
    EXPECT_EQ(mode.m_cursorType, 1);
    // Three motions of 96 ms each. The frame changes exactly at 96 and 192; at 288 a fourth step
    // would begin, but the cursor stays on frame 2.
    const struct {
        DWORD at;
        int frame;
    } cases[] = {{0, 0}, {95, 0}, {96, 1}, {191, 1}, {192, 2}, {288, 2}, {5000, 2}};
    const DWORD start = Now();
    for (const auto& c : cases) {
        SetNow(start + c.at);
        mode.DrawCursor();
        EXPECT_EQ(mode.m_cursorFrame, c.frame) << "at " << c.at;
    }
}

TEST_F(ModeDraw, CursorTicksPerFrameDependOnTheTypeAndOtherTypesLoop) {
    const struct {
        int type;
        DWORD frameMs;
    } cases[] = {{0, 96}, {5, 480}, {7, 240}, {9, 24}, {10, 144}, {11, 72}, {3, 96}};
    for (const auto& c : cases) {
        SetCursorAction(c.type, 4);
        CMode mode;
        // No row uses -1, so SetCursor is given a type that differs from the current one every
        // time, type 0 included.
        mode.m_cursorType = -1;
        g_mouse.Reset();
        g_mouse.OnMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
        g_mouse.Update(); // type 9 animates only while the button is down
        mode.SetCursor(c.type);
        const DWORD start = Now();
        // One millisecond before the period the first frame must still show, and at the period the
        // second, which fixes the duration exactly.
        SetNow(start + c.frameMs - 1);
        mode.DrawCursor();
        EXPECT_EQ(mode.m_cursorFrame, 0) << "type " << c.type;
        SetNow(start + c.frameMs);
        mode.DrawCursor();
        EXPECT_EQ(mode.m_cursorFrame, 1) << "type " << c.type;
        if (c.type != 9) {
            SetNow(start + c.frameMs * 5); // step 5 of 4 motions: loops back to 1
            mode.DrawCursor();
            EXPECT_EQ(mode.m_cursorFrame, 1) << "type " << c.type;
        }
        // Puts the clock back so that the next type is timed from the same start.
        SetNow(start);
    }
}

TEST_F(ModeDraw, CursorTypeTwoRestartsWheneverTheLeftButtonIsUp) {
    SetCursorAction(2, 3);
    CMode mode;
    mode.SetCursor(2);
    const DWORD start = Now();
    // 200 ms would already be step 2 at 96 ms a step, so frame 0 shows that the raised button
    // restarted the animation.
    SetNow(start + 200);
    mode.DrawCursor(); // button up: restart
    EXPECT_EQ(mode.m_cursorFrame, 0);
    EXPECT_EQ(mode.m_cursorAnimStart, start + 200);
    g_mouse.OnMessage(nullptr, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    g_mouse.Update();
    // Time now counts from the restart at 200, which makes this the first step.
    SetNow(start + 200 + 96);
    mode.DrawCursor();
    EXPECT_EQ(mode.m_cursorFrame, 1);
    // 1000 ms are ten full steps, yet the frame stops at 2, the last of three.
    SetNow(start + 200 + 1000);
    mode.DrawCursor();
    EXPECT_EQ(mode.m_cursorFrame, 2); // plays once while held
}

TEST_F(ModeDraw, CursorIsQueuedAtTheMousePlusOffsetOnTheScreenList) {
    SetCursorAction(0, 1);
    // SetCursorAction has already written files with a zero offset, so they are written again
    // after this change.
    g_act->m_actions[0][0] = Motion({Clip(-2, -3, 0)});
    WriteCursorFiles();
    CMode mode;
    g_mouse.SetX(100);
    g_mouse.SetY(50);
    // Fractions of opposite sign show that the sum is cut off and not rounded: 49.6 becomes 49.
    mode.m_cursorOffsetX = 1.7f;
    mode.m_cursorOffsetY = -0.4f;
    mode.DrawCursor();
    ASSERT_EQ(Screen().size(), 1u);
    const CRenderPrim* prim = Screen()[0].prim;
    ASSERT_EQ(prim->vertexCount, 4);
    // x = trunc(101.7) = 101, y = trunc(49.6) = 49; left = clip x, right = width + clip x - 1.
    EXPECT_FLOAT_EQ(prim->vertices[0].x, 101 + 0.5f - 2);
    EXPECT_FLOAT_EQ(prim->vertices[0].y, 49 + 0.5f - 3);
    // The right edge is 10 - 2 - 1 = 7 and the bottom edge 8 - 3 - 1 = 4, both relative to the
    // drawing position.
    EXPECT_FLOAT_EQ(prim->vertices[3].x, 101 + 0.5f + 7);
    EXPECT_FLOAT_EQ(prim->vertices[3].y, 49 + 0.5f + 4);
    EXPECT_EQ(prim->vertices[0].diffuse, 0xFAFFFFFFu);
    // The palette image went into the sprite-image cache: its page texture and cell.
    CTexRect rect{};
    const CSprRes* cursor = CursorSprite();
    ASSERT_NE(cursor, nullptr);
    // The lookup uses the loaded cursor's own image and palette, so it finds the entry made by the
    // draw call.
    CTexture* page = g_renderer->FindCachedSpriteImage(cursor->GetSprite(0, 0), cursor->m_palette, &rect);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(prim->texture, page);
    EXPECT_FLOAT_EQ(prim->vertices[0].u, rect.u0);
    EXPECT_FLOAT_EQ(prim->vertices[3].u, rect.u1);
    EXPECT_FLOAT_EQ(prim->vertices[3].v, rect.v1);
    // The cache page is 256 texels wide and the image fills 10 of them.
    EXPECT_FLOAT_EQ(rect.u1, 10.0f / 256.0f);
}

TEST_F(ModeDraw, MissingCursorResourcesDrawNothing) {
    // This test writes no cursor files, so there is neither an action nor a sprite to draw from.
    CMode mode;
    mode.DrawCursor();
    EXPECT_TRUE(Screen().empty());
}

TEST_F(ModeDraw, SpriteEdgesScaleZoomAndMirror) {
    CActRes act;
    CActClip clip = Clip(3, 4, 1, 0, 1); // the half-width image: full width 10
    clip.xZoom = 2.0f;
    clip.yZoom = 0.5f;
    act.m_actions = {{Motion({clip})}};
    CMode mode;
    mode.DrawSprite(10, 20, &act, g_spr.get(), 0, 0, 1.5f, 0.0f, 0xFFFFFFFF, 0x201);
    ASSERT_EQ(Screen().size(), 1u);
    // Vertices run left-top, right-top, left-bottom, right-bottom before mirroring.
    const CScreenVertex* v = Screen()[0].prim->vertices;
    // Scale and zoom multiply the offsets, giving left 9, right 36, top 3 and bottom 8.25. The
    // position is added afterwards, unscaled, with half a pixel.
    const float left = 3 * 1.5f * 2.0f;
    const float right = (10 + 3 - 1) * 1.5f * 2.0f;
    const float top = 4 * 1.5f * 0.5f;
    const float bottom = (8 + 4 - 1) * 1.5f * 0.5f;
    // Mirrored: left and right exchanged, texture coordinates stay.
    EXPECT_FLOAT_EQ(v[0].x, 10.5f + right);
    EXPECT_FLOAT_EQ(v[1].x, 10.5f + left);
    EXPECT_FLOAT_EQ(v[0].y, 20.5f + top);
    EXPECT_FLOAT_EQ(v[2].y, 20.5f + bottom);
    CTexRect rect{};
    ASSERT_NE(g_renderer->FindCachedSpriteImage(g_spr->GetSprite(0, 1), g_spr->m_palette, &rect), nullptr);
    EXPECT_FLOAT_EQ(v[0].u, rect.u0);
    EXPECT_FLOAT_EQ(v[1].u, rect.u1);
    EXPECT_FLOAT_EQ(v[2].v, rect.v1);
    // Only the 5 stored pixels are sampled, although the sprite is drawn from the doubled width of
    // 10.
    EXPECT_FLOAT_EQ(rect.u1 - rect.u0, 5.0f / 256.0f);
    EXPECT_FLOAT_EQ(v[0].z, 1e-6f);
    EXPECT_FLOAT_EQ(v[0].rhw, 0.999999f);
}

TEST_F(ModeDraw, RotatedSpriteIgnoresTheMirrorAndTurnsAboutThePosition) {
    CActRes act;
    act.m_actions = {{Motion({Clip(0, 0, 0, 0, 1)})}};
    CMode mode;
    // The angle loses its fraction. At a true 90.7 degrees the corner checked first would lie
    // about 0.11 to the left, far outside the tolerance of 1e-4.
    mode.DrawSprite(100, 100, &act, g_spr.get(), 0, 0, 1.0f, 90.7f, 0xFFFFFFFF, 0x201);
    ASSERT_EQ(Screen().size(), 1u);
    const CScreenVertex* v = Screen()[0].prim->vertices;
    // 90 degrees: (ox, oy) goes to (-oy, ox); the right-top corner (9, 0) to (0, 9).
    EXPECT_NEAR(v[1].x, 100.5f, 1e-4);
    EXPECT_NEAR(v[1].y, 109.5f, 1e-4);
    EXPECT_NEAR(v[2].x, 100.5f - 7, 1e-4); // left-bottom (0, 7)
    EXPECT_NEAR(v[2].y, 100.5f, 1e-4);
}

TEST_F(ModeDraw, A32BitClipUsesItsOwnTextureCoordinatesAfterAPaletteClip) {
    CActRes act;
    // A palette clip, an empty one and a 32-bit one in the same motion. The last must not inherit
    // the cache page coordinates of the first.
    act.m_actions = {{Motion({Clip(0, 0, 0), Clip(0, 0, -1), Clip(0, 0, 0, 1)})}};
    CMode mode;
    mode.DrawSprite(0, 0, &act, g_spr.get(), 0, 0, 1.0f, 0.0f, 0xFFFFFFFF, 0x201);
    ASSERT_EQ(Screen().size(), 2u); // sprite index -1 draws nothing
    const CRenderPrim* full = Screen()[1].prim;
    EXPECT_EQ(full->texture, kImageTexture);
    EXPECT_FLOAT_EQ(full->vertices[0].u, 0.0f);
    EXPECT_FLOAT_EQ(full->vertices[0].v, 0.0f);
    // The image covers 20 x 10 of a 32 x 16 texture, so the coordinates end at 0.625 and not at 1.
    EXPECT_FLOAT_EQ(full->vertices[3].u, 20.0f / 32.0f);
    EXPECT_FLOAT_EQ(full->vertices[3].v, 10.0f / 16.0f);
    EXPECT_FLOAT_EQ(full->vertices[3].x, 0.5f + 19);
}

TEST_F(ModeDraw, RotatedTextureScalesTheTextureRectangleAndTakesItsDepthFromRhw) {
    CMode mode;
    RECT rect{10, 20, 30, 60};
    mode.DrawRotatedTexture(rect, 0.0f, 0.5f, 0x80FFFFFF, kImageTexture, 0.0f, 0.0f, 1.0f, 0.5f);
    ASSERT_EQ(Screen().size(), 1u);
    const CScreenVertex* v = Screen()[0].prim->vertices;
    // The rectangle's edges are used as given, without the half pixel and the minus one that
    // sprites get.
    EXPECT_FLOAT_EQ(v[0].x, 10.0f);
    EXPECT_FLOAT_EQ(v[3].y, 60.0f);
    EXPECT_FLOAT_EQ(v[3].u, 20.0f / 32.0f);
    // The v range given to the call is relative to the image, not the texture: half of 10 / 16 is
    // 0.3125.
    EXPECT_FLOAT_EQ(v[3].v, 0.5f * 10.0f / 16.0f);
    EXPECT_FLOAT_EQ(v[0].z, ComputeDepthFromRhw(0.5f));
    EXPECT_FLOAT_EQ(v[0].rhw, 0.5f);

    mode.DrawRotatedTexture(rect, 180.0f, 0.5f, 0x80FFFFFF, kImageTexture, 0.0f, 0.0f, 1.0f, 1.0f);
    const CScreenVertex* turned = Screen()[1].prim->vertices;
    EXPECT_NEAR(turned[0].x, 30.0f, 1e-4); // the corners swap about the centre (20, 40)
    EXPECT_NEAR(turned[0].y, 60.0f, 1e-4);
}

TEST_F(ModeDraw, BattleModeIconOnlyWithBattleModeOnAndBattleChatOff) {
    CMode mode;
    mode.DrawBattleModeIcon();
    EXPECT_TRUE(Screen().empty());
    // With both flags set the chat flag wins and no icon is queued.
    g_gameState.m_isBattleMode = 1;
    g_gameState.m_isBattleChat = 1;
    mode.DrawBattleModeIcon();
    EXPECT_TRUE(Screen().empty());
    g_gameState.m_isBattleChat = 0;
    mode.DrawBattleModeIcon();
    ASSERT_EQ(Screen().size(), 1u);
    const CScreenVertex* v = Screen()[0].prim->vertices;
    // A 24 pixel icon at the bottom of a screen 600 high. Its far edges are at 113 + 23 and 576 +
    // 23, the last pixel inside and not the one after it.
    EXPECT_FLOAT_EQ(v[0].x, 113.0f);
    EXPECT_FLOAT_EQ(v[0].y, 600.0f - 24);
    EXPECT_FLOAT_EQ(v[3].x, 136.0f);
    EXPECT_FLOAT_EQ(v[3].y, 600.0f - 1);
    EXPECT_EQ(v[0].diffuse, 0xEEFFFFFFu);
    EXPECT_NE(Screen()[0].prim->texture, nullptr);
}

} // namespace
