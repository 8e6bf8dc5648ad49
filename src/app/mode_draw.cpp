/*
 * Draws the mode's screen-space pictures: the animated cursor, sprite motions, rotated textures
 * and the battle-mode icon. DrawCursor turns elapsed time into a frame, reports it to the window
 * manager and passes it to DrawSprite, while DrawBattleModeIcon goes through DrawRotatedTexture.
 * Both drawing routines fill quads from the renderer and queue them with AddPrimitive. Positions
 * and texture coordinates share one corner order, top left, top right, bottom left, bottom right,
 * so the two arrays must change together.
 */
#include <utility>

#include "app/mode.h"
#include "app/mouse.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "graphics/tex_mgr.h"
#include "graphics/texture.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "ui/framework/ui_window_mgr.h"

namespace {

constexpr DWORD kCursorTickMs = 24;
constexpr DWORD kCursorColour = 0xFAFFFFFF;
constexpr int kCursorFlags = 0x201;
constexpr int kScreenQuadFlags = 0x201;
// "유저인터페이스\item\발뭉.bmp" in code page 949.
constexpr const char* kBattleModeIcon =
    "\xC0\xAF\xC0\xFA\xC0\xCE\xC5\xCD\xC6\xE4\xC0\xCC\xBD\xBA\\item\\\xB9\xDF\xB9\xC2.bmp";

// How many 24 ms ticks one frame of a cursor type lasts: 96 ms by default, 24 ms for type 9 and
// 480 ms for type 5.
DWORD CursorTicksPerFrame(int type) {
    switch (type) {
    case 5: return 20;
    case 7: return 10;
    case 9: return 1;
    case 10: return 6;
    case 11: return 3;
    default: return 4;
    }
}

// Texture rectangle of the image part of a texture.
CTexRect ImageRect(const CTexture* texture) {
    // An image may fill only part of its texture: 100 pixels in a 128-pixel width give u1 =
    // 0.78125. A null texture or one without a size keeps the full 0 to 1 range, which also avoids
    // dividing by zero.
    CTexRect rect{0.0f, 0.0f, 1.0f, 1.0f};
    if (texture != nullptr && texture->GetWidth() > 0 && texture->GetHeight() > 0) {
        rect.u1 = static_cast<float>(texture->GetImageWidth()) / static_cast<float>(texture->GetWidth());
        rect.v1 = static_cast<float>(texture->GetImageHeight()) / static_cast<float>(texture->GetHeight());
    }
    return rect;
}

void SetVertex(CScreenVertex& v, float x, float y, float z, float rhw, DWORD colour, float u, float tv) {
    v = CScreenVertex{x, y, z, rhw, colour, 0xFF000000, u, tv};
}

} // namespace

void CMode::DrawCursor() {
    CResMgr& resources = CResMgr::GetInstance();
    const CActRes* act = resources.GetAs<CActRes>("cursors.act");
    const CSprRes* spr = resources.GetAs<CSprRes>("cursors.spr");
    if (act == nullptr || spr == nullptr) {
        return;
    }
    const DWORD now = timeGetTime();
    const DWORD ticks = (now - m_cursorAnimStart) / kCursorTickMs;
    const int motions = act->GetMotionCount(m_cursorType);
    // Leaving here also keeps count above zero for the modulo below.
    if (motions <= 0) {
        return;
    }
    const DWORD step = ticks / CursorTicksPerFrame(m_cursorType);
    const DWORD count = static_cast<DWORD>(motions);
    // Holds the last frame once the motions are used up: with 5 motions, step 7 gives frame 4,
    // where the looping default case gives 2.
    auto playOnce = [&] { m_cursorFrame = static_cast<int>(step >= count ? count - 1 : step % count); };
    switch (m_cursorType) {
    case 1: playOnce(); break;
    case 2:
    case 9:
        if (g_mouse.GetLBtn() != CMouse::BUTTON_UP) {
            playOnce();
        } else {
            // While the left button is up the start time moves along with the clock, so a press
            // begins the animation at frame 0.
            m_cursorAnimStart = now;
            m_cursorFrame = 0;
        }
        break;
    default: m_cursorFrame = static_cast<int>(step % count); break;
    }
    g_windowMgr.SendMsg(UIMGR_SETCURSORFRAME, m_cursorFrame, 0, 0, 0);
    const int x = static_cast<int>(static_cast<float>(g_mouse.GetXPos()) + m_cursorOffsetX);
    const int y = static_cast<int>(static_cast<float>(g_mouse.GetYPos()) + m_cursorOffsetY);
    DrawSprite(x, y, act, spr, m_cursorType, m_cursorFrame, 1.0f, 0.0f, kCursorColour, kCursorFlags);
}

void CMode::DrawSprite(int x, int y, const CActRes* act, const CSprRes* spr, int action, int motion, float scale,
                       float angle, DWORD colour, int flags) {
    if (act == nullptr || spr == nullptr || g_renderer == nullptr) {
        return;
    }
    const CActMotion* frame = act->GetMotion(action, motion);
    if (frame == nullptr) {
        return;
    }
    // The angle is cut to whole degrees for the sine and cosine, but this test uses the uncut
    // value: 0.5 takes the rotating path with 0 degrees.
    const bool straight = angle == 0.0f;
    const int degrees = static_cast<int>(angle);
    const float c = CosDeg(degrees);
    const float s = SinDeg(degrees);
    // The stored count is bounded by the vector's size and a negative one becomes 0, so the loop
    // can't index past the clips.
    const std::size_t clipCount = frame->clipCount < static_cast<int>(frame->clips.size())
                                      ? static_cast<std::size_t>(frame->clipCount < 0 ? 0 : frame->clipCount)
                                      : frame->clips.size();
    for (std::size_t i = 0; i < clipCount; ++i) {
        const CActClip& clip = frame->clips[i];
        if (clip.spriteIndex == -1) {
            continue;
        }
        const CSprImage* image = spr->GetSprite(clip.spriteType, clip.spriteIndex);
        if (image == nullptr) {
            continue;
        }
        // Undoes the halving of a reduced image: a stored width of 40 with halfWidth 1 is drawn 80
        // wide, so the sprite keeps its size on screen.
        const int fullWidth = image->width * (image->halfWidth + 1);
        const int fullHeight = image->height * (image->halfHeight + 1);
        CTexture* texture = nullptr;
        CTexRect rect{0.0f, 0.0f, 0.0f, 0.0f};
        if (clip.spriteType == CSprRes::SPRITE_PALETTE) {
            // Palette images are looked up in the renderer's cache first and are added only on a
            // miss; either call supplies the texture rectangle.
            texture = g_renderer->FindCachedSpriteImage(image, spr->m_palette, &rect);
            if (texture == nullptr) {
                texture = g_renderer->CacheSpriteImage(image, spr->m_palette, &rect);
            }
        } else {
            // A 32-bit image shows its own texture's image part.
            texture = image->texture;
            rect = ImageRect(texture);
        }
        // Edges are offsets from the anchor point (x, y), before rotation. With clip.x = -20, a
        // full width of 40 and no scaling, they run from -20 to 19.
        float left = static_cast<float>(clip.x) * scale * clip.xZoom;
        float right = static_cast<float>(fullWidth + clip.x - 1) * scale * clip.xZoom;
        const float top = static_cast<float>(clip.y) * scale * clip.yZoom;
        const float bottom = static_cast<float>(fullHeight + clip.y - 1) * scale * clip.yZoom;
        // Swapping the edges while the texture coordinates stay put flips the picture
        // horizontally. The mirror bit has no effect on the rotating path.
        if (straight && (clip.mirror & 1) != 0) {
            std::swap(left, right);
        }
        const float corners[4][2] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        const float uv[4][2] = {{rect.u0, rect.v0}, {rect.u1, rect.v0}, {rect.u0, rect.v1}, {rect.u1, rect.v1}};
        CScreenQuad* quad = g_renderer->AllocScreenQuad();
        for (int k = 0; k < 4; ++k) {
            const float ox = corners[k][0];
            const float oy = corners[k][1];
            float px;
            float py;
            if (straight) {
                px = static_cast<float>(x) + 0.5f + ox;
                py = static_cast<float>(y) + 0.5f + oy;
            } else {
                // Turns the offset about the anchor: at 90 degrees (10, 0) becomes (0, 10), which
                // looks clockwise because y grows downwards.
                px = static_cast<float>(x) + c * ox - s * oy + 0.5f;
                py = static_cast<float>(y) + s * ox + c * oy + 0.5f;
            }
            SetVertex(quad->quad[k], px, py, 1e-6f, 0.999999f, colour, uv[k][0], uv[k][1]);
        }
        quad->texture = texture;
        g_renderer->AddPrimitive(quad, flags);
    }
}

void CMode::DrawRotatedTexture(const RECT& rect, float angle, float rhw, DWORD colour, CTexture* texture, float tu0,
                               float tv0, float tu1, float tv1) {
    if (g_renderer == nullptr) {
        return;
    }
    float corners[4][2] = {{static_cast<float>(rect.left), static_cast<float>(rect.top)},
                           {static_cast<float>(rect.right), static_cast<float>(rect.top)},
                           {static_cast<float>(rect.left), static_cast<float>(rect.bottom)},
                           {static_cast<float>(rect.right), static_cast<float>(rect.bottom)}};
    if (angle != 0.0f) {
        const int degrees = static_cast<int>(angle);
        // The rectangle turns about its own centre, unlike a sprite, which turns about its anchor.
        const float cx = static_cast<float>(rect.left + rect.right) * 0.5f;
        const float cy = static_cast<float>(rect.top + rect.bottom) * 0.5f;
        const float c = CosDeg(degrees);
        const float s = SinDeg(degrees);
        for (auto& corner : corners) {
            const float dx = corner[0] - cx;
            const float dy = corner[1] - cy;
            corner[0] = cx + c * dx - s * dy;
            corner[1] = cy + s * dx + c * dy;
        }
    }
    const CTexRect image = ImageRect(texture);
    // The caller's coordinates are relative to the image part, not the whole texture: tu1 = 0.5
    // with image.u1 = 0.75 samples up to 0.375.
    const float u0 = tu0 * image.u1;
    const float u1 = tu1 * image.u1;
    const float v0 = tv0 * image.v1;
    const float v1 = tv1 * image.v1;
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
    // Depth is derived from the caller's rhw, so the two values in each vertex belong together;
    // DrawSprite uses fixed ones instead.
    const float z = ComputeDepthFromRhw(rhw);
    CScreenQuad* quad = g_renderer->AllocScreenQuad();
    for (int k = 0; k < 4; ++k) {
        SetVertex(quad->quad[k], corners[k][0], corners[k][1], z, rhw, colour, uv[k][0], uv[k][1]);
    }
    quad->texture = texture;
    g_renderer->AddPrimitive(quad, kScreenQuadFlags);
}

void CMode::DrawBattleModeIcon() {
    if (g_gameState.m_isBattleMode == 0 || g_gameState.m_isBattleChat != 0) {
        return;
    }
    CTexture* texture = g_TexMgr.GetTexture(kBattleModeIcon, 0);
    const int height = ModeScreenHeight();
    // A 23 x 23 square tied to the bottom edge: at a screen height of 480 it spans 456 to 479.
    RECT rect{113, height - 24, 136, height - 1};
    DrawRotatedTexture(rect, 0.0f, 0.0999f, 0xEEFFFFFF, texture, 0.0f, 0.0f, 1.0f, 1.0f);
}
