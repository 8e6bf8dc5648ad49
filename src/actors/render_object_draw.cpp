// Sprite-layer drawing of render objects: one quad per clip of the current motion, the
// decorations of the visual-effect flags, and the ground shadow.
#include <algorithm>
#include <cmath>

#include "actors/render_object.h"
#include "foundation/res_mgr.h"
#include "foundation/trig_tables.h"
#include "gamedata/champion_monster_mgr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/palette_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "graphics/texture.h"
#include "modes/game/game_mode.h"
#include "platform/win32/win_time.h"
#include "state/game_state.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr DWORD kSpecular = 0xFF000000;
constexpr float kFixedSlope = 0.06f;
// A copy grown by f is moved in depth by f * kCopyDepthStep + kCopyDepthBase, so copies of
// different size get different depths. With f = 10 that is 6e-5.
constexpr float kCopyDepthStep = 5e-6f;
constexpr float kCopyDepthBase = 1e-5f;
// The monster sprites of the event look, by the day of the month mod 3.
constexpr int kEventLookJobs[3] = {1312, 1389, 1272};

// Keeps the low eight bits of alpha, so values outside 0..255 wrap instead of saturating.
// DrawTintFlash relies on the wrap; the outline fade clamps first.
DWORD WithAlpha(DWORD rgb, int alpha) { return static_cast<DWORD>(alpha & 0xFF) << 24 | (rgb & 0xFFFFFF); }

// Depths are reciprocals of the view distance, so a positive amount brings the quad nearer and a
// negative one moves it back.
void ShiftDepths(CSpriteQuad& quad, float by) {
    quad.bottomDepth += by;
    quad.topDepth += by;
}

BYTE ColorByte(float value) { return static_cast<BYTE>(static_cast<int>(value) & 0xFF); }

} // namespace

// A mirrored quad has left greater than right, so its edges must move the opposite way to grow:
// left 50 and right 10 expanded by 2 become 52 and 8.
void CSpriteQuad::Expand(float f) {
    top -= f;
    bottom += f;
    if (left <= right) {
        left -= f;
        right += f;
    } else {
        left += f;
        right -= f;
    }
}

// Starts the box inside out, minima at the far screen edges and maxima at zero, so the first quad
// that overlaps the screen replaces all four. Without a Union it stays inverted.
void CScreenBox::Reset(int screenWidth, int screenHeight, float rhw) {
    minX = static_cast<float>(screenWidth);
    minY = static_cast<float>(screenHeight);
    maxX = 0.0f;
    maxY = 0.0f;
    depth = rhw;
}

// Left and right are compared with each other first because mirrored quads have them swapped.
// Rotation is not counted.
void CScreenBox::Union(const CSpriteQuad& quad) {
    minX = std::min(minX, std::min(quad.left, quad.right));
    minY = std::min(minY, quad.top);
    maxX = std::max(maxX, std::max(quad.left, quad.right));
    maxY = std::max(maxY, quad.bottom);
}

CSpriteCamera GetSpriteCamera() {
    CSpriteCamera camera;
    camera.distance = g_spriteViewDistance;
    camera.kUp = g_spriteTiltFactor;
    camera.kLie = g_spriteTiltFactorInv;
    camera.sLayer = g_spriteDepthTilt;
    camera.sScale = g_spriteDepthScale;
    camera.refScale = g_uiScale;
    if (g_renderer != nullptr) {
        camera.xScale = g_renderer->GetXScale();
        camera.width = g_renderer->GetWidth();
        camera.height = g_renderer->GetHeight();
    }
    return camera;
}

// Both factors start at 1 and ease along a half sine while their counter runs from 0 to 45, then
// hold. For the shrink, counter 0 gives angle 90 and 1.0, counter 45 gives 270 and 0.5; the grow
// ends at 1.5.
void CRenderObject::ApplyScaleEffects(float& scale) const {
    if ((m_effectFlags & EF_SHRINK) != 0) {
        const int a = 90 + 4 * m_scaleCounterA;
        scale *= a >= 270 ? 0.5f : (SinDeg(a) + 1.0f) * 0.25f + 0.5f;
    }
    if ((m_effectFlags & EF_GROW) != 0) {
        const int b = 90 + 4 * m_scaleCounterB;
        scale *= b >= 270 ? 1.5f : 1.5f - (SinDeg(b) + 1.0f) * 0.25f;
    }
}

// Changes the edges in place. The jump moves both by the same amount, so the height the squash
// then works on is unchanged.
void CRenderObject::ApplySquashJump(float& top, float& bottom) {
    const int phase = m_effectPhase;
    if ((m_effectFlags & EF_JUMP) != 0) {
        float k = 0.0f;
        // Climbs along a sine to 30% of the height at phase 18, holds through 20, then drops 0.1 a
        // phase to zero at 23. A clip 100 high is raised by 30, then 20, then 10.
        if (phase < 19) {
            k = SinDeg(5 * phase) * 0.3f;
        } else if (phase <= 20) {
            k = 0.3f;
        } else if (phase <= 23) {
            k = static_cast<float>(23 - phase) * 0.1f;
        }
        const float lift = (bottom - top) * k;
        top -= lift;
        bottom -= lift;
    }
    if ((m_effectFlags & EF_SQUASH) != 0) {
        float k = 1.0f;
        // k is the share of the height that remains: 1.0, 0.8, 0.6, 0.4 for phases 0 to 3, then a
        // random 0.35 to 0.40 up to phase 33, after which full height returns.
        if (phase < 4) {
            k = static_cast<float>(100 - 20 * phase) * 0.01f;
        } else if (phase <= 33) {
            k = 0.4f - static_cast<float>(Random() % 6) * 0.01f;
        }
        top += (bottom - top) * (1.0f - k);
    }
}

// One full turn over phases 0 to 36, slow at both ends: phase 9 gives about 53 degrees, 18 gives
// 180, and 36 reaches 360, which folds to 0.
float CRenderObject::GetSpinAngle() const {
    const int phase = m_effectPhase;
    if ((m_effectFlags & EF_SPIN) == 0 || phase > 36) {
        return 0.0f;
    }
    float angle = 180.0f - CosDeg(5 * phase) * 180.0f;
    if (angle >= 360.0f) {
        angle -= 360.0f;
    }
    return angle;
}

// Uses the clip index for both depth roles of CalcLayerRect. The separate depths and colour it
// returns are dropped, since the quad carries them too. rect may be null.
bool CRenderObject::CalcClipQuad(int index, float scale, const CActClip& clip, float sx, float sy,
                                 const C3dVector& viewPos, float shift, const CSprRes& spr, CSpriteQuad& quad,
                                 CLayerRect* rect, int extraX, int extraY) {
    if (clip.spriteIndex == -1) {
        return false;
    }
    CLayerRect scratch;
    DWORD color = 0;
    float bottomDepth = 0.0f;
    float topDepth = 0.0f;
    // A clip naming an image the sprite does not have is skipped.
    return CalcLayerRect(index, index, scale, clip, sx, sy, viewPos, shift, bottomDepth, topDepth,
                         spr.GetSprite(clip.spriteType, clip.spriteIndex), quad, rect != nullptr ? *rect : scratch,
                         color, extraX, extraY, false);
}

// Places the clip around the projected anchor (sx, sy), rejects it if off screen, then derives
// depths, rotation and colour. On false no output has been written, so test the result before
// reading quad.
bool CRenderObject::CalcLayerRect(int fixedIndex, int orderIndex, float scale, const CActClip& clip, float sx, float sy,
                                  const C3dVector& viewPos, float shift, float& bottomDepth, float& topDepth,
                                  const CSprImage* image, CSpriteQuad& quad, CLayerRect& rect, DWORD& color, int extraX,
                                  int extraY, bool fixedSlope) {
    if (image == nullptr) {
        return false;
    }
    const CSpriteCamera camera = GetSpriteCamera();
    const float xs = clip.xZoom * scale * m_scale;
    const float ys = clip.yZoom * scale * m_scale;
    const float w = static_cast<float>(image->GetFullWidth());
    const float h = static_cast<float>(image->GetFullHeight());
    const float x = static_cast<float>(clip.x + extraX);
    const float y = static_cast<float>(clip.y + extraY);
    float top = y * ys + sy;
    float bottom = (y + h) * ys + sy + 1.0f;
    float left = x * xs + sx;
    float right = (x + w) * xs + sx + 1.0f;
    // Swapping the edges makes DrawSpriteQuad map the image backwards. With x = -10, w = 20, xs =
    // 1 and sx = 100 the edges are 90 and 111, mirrored 110 and 91.
    if ((clip.mirror & 1) != 0) {
        left = (x + w) * xs + sx;
        right = x * xs + sx + 1.0f;
    }
    // Tested before the jump, the squash and the horizontal shift, so it judges the clip in its
    // undeformed place.
    if (top >= static_cast<float>(camera.height) || bottom <= 0.0f ||
        std::min(left, right) >= static_cast<float>(camera.width) || std::max(left, right) <= 0.0f) {
        return false;
    }
    ApplySquashJump(top, bottom);

    const float order = static_cast<float>(m_depthBias + 3 + orderIndex) * camera.sLayer;
    const float bias = m_screenScale * camera.sScale;
    const float z = viewPos.z;
    // An object on top ignores its view distance and sits near 0.1. Index 2 with no depth bias
    // gives 0.1 - 18 * sLayer.
    if (m_isOnTop != 0) {
        bottomDepth = topDepth = static_cast<float>(fixedIndex) * camera.sLayer + 0.1f - 20.0f * camera.sLayer +
                                 static_cast<float>(m_depthBias) * camera.sLayer;
    } else if (m_isLying != 0) {
        // Each edge gets its own reciprocal distance, which tilts the sprite in depth. Lying
        // sprites subtract the offset from the anchor, standing ones add it; order then separates
        // the clips.
        bottomDepth = 1.0f / (z - (bottom - sy) * camera.kLie) + order + bias;
        topDepth = 1.0f / (z - (top - sy) * camera.kLie) + order + bias;
    } else {
        const float k = fixedSlope ? kFixedSlope : camera.kUp;
        bottomDepth = 1.0f / ((bottom - sy) * k + z) + order + bias;
        topDepth = 1.0f / ((top - sy) * k + z) + order + bias;
    }

    quad.top = top;
    quad.left = left + shift;
    quad.bottom = bottom;
    quad.right = right + shift;
    quad.bottomDepth = bottomDepth;
    quad.topDepth = topDepth;
    quad.rotation = static_cast<float>(clip.angle + m_rotation);
    quad.image = image;
    rect = CLayerRect{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};

    float lr = 1.0f;
    float lg = 1.0f;
    float lb = 1.0f;
    GetGroundLight(lr, lg, lb);
    // The value 0xFFFF0000 counts as no override. A real override replaces the clip colour, the
    // object colour and the ground light, alpha included.
    if (m_useColorOverride != 0 && m_colorOverride != 0xFFFF0000) {
        color = m_colorOverride;
    } else {
        const float oa = static_cast<float>(m_color >> 24 & 0xFF);
        const float orr = static_cast<float>(m_color >> 16 & 0xFF);
        const float og = static_cast<float>(m_color >> 8 & 0xFF);
        const float ob = static_cast<float>(m_color & 0xFF);
        // Alpha is not lit. Clip red 255, object red 128 and light 0.5 give 64.
        color = static_cast<DWORD>(ColorByte(clip.a * oa / 255.0f)) << 24 |
                static_cast<DWORD>(ColorByte(clip.r * orr * lr / 255.0f)) << 16 |
                static_cast<DWORD>(ColorByte(clip.g * og * lg / 255.0f)) << 8 | ColorByte(clip.b * ob * lb / 255.0f);
    }
    quad.color = color;
    // The spin replaces the clip's angle and m_rotation instead of adding to them, and stays at 0
    // after phase 36.
    if ((m_effectFlags & EF_SPIN) != 0) {
        quad.rotation = GetSpinAngle();
    }
    return true;
}

// Draws an enlarged additive copy behind the clip. The counter advances once per call, so per
// drawn clip, and the growth before zoom swings from 5 to 6.5 at count 90 and back.
void CRenderObject::DrawPulseCopy(const CSpriteQuad& quad, const DWORD* palette) {
    m_pulseCounter = static_cast<BYTE>(m_pulseCounter + 1);
    if (m_pulseCounter > 180) {
        m_pulseCounter = 0;
    }
    const float size = SinDeg(m_pulseCounter) * 1.5f + 5.0f;
    CSpriteQuad copy = quad;
    copy.Expand(size * GetSpriteCamera().Zoom());
    ShiftDepths(copy, -5e-5f);
    DrawSpriteQuad(copy, palette, RF_ADDITIVE);
}

// Four copies drift apart along the screen axes as they fade. A clip 100 high gives step 5, so
// phase 10 moves them 50 before zoom at alpha 100; from phase 30 the alpha is 0.
void CRenderObject::RenderShiftedCopies(const CSpriteQuad& quad, const DWORD* palette, float step) {
    const int phase = m_effectPhase;
    const float f = GetSpriteCamera().Zoom() * static_cast<float>(static_cast<int>(static_cast<float>(phase) * step));
    const int alpha = std::max(0, (30 - phase) * 5);
    const float dx[4] = {f, -f, 0.0f, 0.0f};
    const float dy[4] = {0.0f, 0.0f, f, -f};
    for (int i = 0; i < 4; ++i) {
        CSpriteQuad copy = quad;
        copy.left += dx[i];
        copy.right += dx[i];
        copy.top += dy[i];
        copy.bottom += dy[i];
        copy.color = WithAlpha(0xFFFFFF, alpha);
        ShiftDepths(copy, 0.1f);
        DrawSpriteQuad(copy, palette, RF_SHIFTED);
    }
}

// Four copies at spacing 5 grow outward and fade, and one that reaches 20 starts again at the
// clip. Counter 60 with offset 15 makes 21, which wraps to 1 with alpha near 95. The counter also
// advances when an additive clip returns early.
void CRenderObject::RenderSpreadCopies(const CSpriteQuad& quad, const DWORD* palette, int layerFlag) {
    m_spreadCounter = static_cast<BYTE>((m_spreadCounter + 1) % 200);
    if (layerFlag == RF_ADDITIVE) {
        return;
    }
    const float zoom = GetSpriteCamera().Zoom();
    for (int offset = 5; offset <= 20; offset += 5) {
        float e = static_cast<float>(m_spreadCounter) * 0.1f + static_cast<float>(offset);
        if (e >= 20.0f) {
            e -= 20.0f;
        }
        const float f = e * zoom;
        CSpriteQuad copy = quad;
        copy.Expand(f);
        copy.color = WithAlpha(0xFFFFFF, static_cast<int>(100.0f - 5.0f * e));
        ShiftDepths(copy, -(f * kCopyDepthStep + kCopyDepthBase));
        DrawSpriteQuad(copy, palette, layerFlag);
    }
}

// The four edges get separate random offsets of -10 to 10 before zoom, so the clip changes size as
// well as place.
void CRenderObject::JitterRect(CSpriteQuad& quad) {
    const float zoom = GetSpriteCamera().Zoom();
    auto jitter = [zoom] { return static_cast<float>(Random() % 21 - 10) * zoom; };
    quad.top += jitter();
    quad.bottom += jitter();
    quad.left += jitter();
    quad.right += jitter();
}

// Draws the decorations first, then alters quad itself, which the caller draws afterwards.
// renderFlag is an output and is settled before the early return, because a translucent clip needs
// it even with no effect flags.
void CRenderObject::DrawLayerEffects(CSpriteQuad& quad, const CActClip& clip, const CLayerRect& rect, float,
                                     const DWORD* palette, int& renderFlag) {
    if ((quad.color >> 24) != 0xFF) {
        renderFlag = RF_TRANSLUCENT;
    }
    if ((m_effectFlags & EF_ADDITIVE) != 0) {
        renderFlag = RF_ADDITIVE;
    }
    if (m_effectFlags == 0) {
        return;
    }
    const float zoom = GetSpriteCamera().Zoom();
    // The copies start from the clip's own angle, so they do not spin, and the later changes to
    // quad do not reach them.
    CSpriteQuad base = quad;
    base.rotation = static_cast<float>(clip.angle + m_rotation);
    const int phase = m_effectPhase;

    if ((m_effectFlags & EF_PULSE) != 0) {
        DrawPulseCopy(base, palette);
    }
    if ((m_effectFlags & EF_OUTLINE_FADE) != 0) {
        // Ring i becomes visible after phase 50 + 5 * i and is gone at 245 - 10 * i. The innermost
        // shows from phase 56 to 234, the outermost from 101 to 144.
        for (int i = 1; i <= 10; ++i) {
            const float f = static_cast<float>(3 * i) * zoom;
            const int alpha = phase < 131 ? phase - 5 * (i + 10) : 245 - 10 * i - phase;
            CSpriteQuad copy = base;
            copy.Expand(f);
            copy.color = WithAlpha(0xFFFFFF, std::clamp(alpha, 0, 200));
            ShiftDepths(copy, f * kCopyDepthStep + kCopyDepthBase);
            DrawSpriteQuad(copy, palette, RF_ADDITIVE);
        }
    }
    if ((m_effectFlags & (EF_GREEN_OUTLINE | EF_BLUE_OUTLINE)) != 0) {
        const DWORD rgb = (m_effectFlags & EF_BLUE_OUTLINE) != 0 ? 0x3737FF : 0x059B05;
        for (int i = 1; i <= 2; ++i) {
            const float f = static_cast<float>(i) * zoom;
            CSpriteQuad copy = base;
            copy.Expand(f);
            copy.color = WithAlpha(rgb, m_outlineAlpha);
            ShiftDepths(copy, f * kCopyDepthStep + kCopyDepthBase);
            DrawSpriteQuad(copy, palette, RF_ADDITIVE);
        }
    }
    if ((m_effectFlags & EF_SHIFTED) != 0) {
        RenderShiftedCopies(base, palette, static_cast<float>(rect.bottom - rect.top) * 0.05f);
    }
    if ((m_effectFlags & EF_SPREAD) != 0) {
        RenderSpreadCopies(base, palette, renderFlag);
        // Drops the clip to alpha 150. With the blue outline also set, the assignment at the end
        // wins.
        quad.color = 0x96FFFFFF;
    }
    if ((m_effectFlags & EF_JITTER) != 0) {
        JitterRect(quad);
    }
    if ((m_effectFlags & EF_TURN60) != 0) {
        // Replaces any spin angle. A base angle of 320 becomes 380, then 20.
        int rotation = clip.angle + 60 + m_rotation;
        if (rotation >= 360) {
            rotation -= 360;
        }
        quad.rotation = static_cast<float>(rotation);
    }
    if ((m_effectFlags & EF_BLUE_OUTLINE) != 0) {
        quad.color = 0x643737FF;
    }
}

void CRenderObject::DrawTintFlash(const CSpriteQuad& quad, const DWORD* palette) {
    if ((m_effectFlags & EF_TINT_FLASH) == 0) {
        return;
    }
    const int phase = m_effectPhase;
    int alpha = 0;
    if (phase <= 5) {
        alpha = 50 * phase;
    } else if (phase <= 8) {
        alpha = 255;
    } else if (phase <= 11) {
        // Negative on purpose of the BYTE cast below: phases 9, 10 and 11 give -593, -673 and
        // -753, whose low bytes 175, 95 and 15 form the fade. Clamping would remove it.
        alpha = 127 - 80 * phase;
    } else {
        return;
    }
    CSpriteQuad copy = quad;
    copy.color = WithAlpha(0xFFFFFF, static_cast<BYTE>(alpha));
    DrawSpriteQuad(copy, palette, RF_ADDITIVE);
}

// Alpha rises by 15 a count to 150, holds 160 from 11 to 20, then falls from 150 at 21 to 5 at 50.
// Beyond that it stays -1, which means no drawing.
void CRenderObject::DrawFlashCopies(const CSpriteQuad& quad, const DWORD* palette) {
    const int n = m_flashCounter;
    int alpha = -1;
    if (n <= 10) {
        alpha = 15 * n;
    } else if (n <= 20) {
        alpha = 160;
    } else if (n <= 50) {
        alpha = 255 - 5 * n;
    }
    if (alpha < 0) {
        return;
    }
    auto flash = [&](DWORD rgb) {
        CSpriteQuad copy = quad;
        copy.color = WithAlpha(rgb, alpha);
        DrawSpriteQuad(copy, palette, RF_ADDITIVE);
        DrawSpriteQuad(copy, palette, RF_ADDITIVE);
    };
    if ((m_effectFlags & EF_BLUE_FLASH) != 0) {
        flash(0x0505FF);
    }
    if ((m_effectFlags & EF_RED_FLASH) != 0) {
        flash(0xFF0505);
    }
}

// Turns a quad into a screen primitive and queues it. The palette matters only for images without
// a texture of their own.
void CRenderObject::DrawSpriteQuad(const CSpriteQuad& quad, const DWORD* palette, int renderFlag) {
    if (g_renderer == nullptr || quad.image == nullptr) {
        return;
    }
    const CSprImage* image = quad.image;
    CTexture* texture = image->texture;
    CTexRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (texture != nullptr) {
        // The image may fill just part of its texture: 48 pixels in 64 end at 0.75. The minimum of
        // 1 avoids a division by zero.
        const float tw = static_cast<float>(std::max(texture->GetWidth(), 1));
        const float th = static_cast<float>(std::max(texture->GetHeight(), 1));
        uv = CTexRect{0.0f, 0.0f, static_cast<float>(image->width) / tw, static_cast<float>(image->height) / th};
    } else {
        texture = g_renderer->FindCachedSpriteImage(image, palette, &uv);
        if (texture == nullptr) {
            texture = g_renderer->CacheSpriteImage(image, palette, &uv);
        }
    }
    const float zTop = ComputeDepthFromRhw(quad.topDepth);
    const float zBottom = ComputeDepthFromRhw(quad.bottomDepth);
    float x[4] = {quad.left, quad.right, quad.left, quad.right};
    float y[4] = {quad.top, quad.top, quad.bottom, quad.bottom};
    // Fractions of a degree are dropped. The turn is about the quad's centre, and positive angles
    // go clockwise because screen y grows downward.
    const int theta = static_cast<int>(quad.rotation);
    if (theta != 0) {
        const float cx = (quad.left + quad.right) * 0.5f;
        const float cy = (quad.top + quad.bottom) * 0.5f;
        const float c = CosDeg(theta);
        const float s = SinDeg(theta);
        for (int i = 0; i < 4; ++i) {
            const float dx = x[i] - cx;
            const float dy = y[i] - cy;
            x[i] = cx + dx * c - dy * s;
            y[i] = cy + dx * s + dy * c;
        }
    }
    // These arrays share the corner order of x and y: top left, top right, bottom left, bottom
    // right. topEdge depends on the first two being the top.
    const float u[4] = {uv.u0, uv.u1, uv.u0, uv.u1};
    const float v[4] = {uv.v0, uv.v0, uv.v1, uv.v1};
    CScreenQuad* prim = g_renderer->AllocScreenQuad();
    for (int i = 0; i < 4; ++i) {
        const bool topEdge = i < 2;
        prim->quad[i] = CScreenVertex{x[i] + 0.5f,
                                      y[i] + 0.5f,
                                      topEdge ? zTop : zBottom,
                                      topEdge ? quad.topDepth : quad.bottomDepth,
                                      quad.color,
                                      kSpecular,
                                      u[i],
                                      v[i]};
    }
    prim->texture = texture;
    prim->primitiveType = 5;
    prim->blendMode = renderFlag == RF_ADDITIVE ? 2 : 6;
    g_renderer->AddPrimitive(prim, renderFlag);
}

// Lays the first clip of the shadow sprite flat under the object; a zero scale or a missing
// resource draws nothing.
void CRenderObject::DrawShadow(const C3dMatrix& view, float scale) {
    if (m_job == kFlatJob || m_hasShadow == 0 || m_shadowScale == 0.0f || scale == 0.0f || g_renderer == nullptr) {
        return;
    }
    auto* act = CResMgr::GetInstance().GetAs<CActRes>("shadow.act");
    auto* spr = CResMgr::GetInstance().GetAs<CSprRes>("shadow.spr");
    if (act == nullptr || spr == nullptr) {
        return;
    }
    const CActClip& clip = act->GetMotion(0, 0)->GetClip(0);
    if (clip.spriteIndex == -1) {
        return;
    }
    const CSprImage* image = spr->GetSprite(clip.spriteType, 0);
    if (image == nullptr) {
        return;
    }
    C3dVector ground = m_pos;
    const CGameMode* mode = GetCurGameMode();
    if (mode != nullptr && mode->GetWorld() != nullptr) {
        // Taking the height from the ground keeps the shadow down while the object is above it.
        // Without a world the object's own y is used.
        ground.y = mode->GetWorld()->GetHeightAt(m_pos);
    }
    const CSpriteCamera camera = GetSpriteCamera();
    float sx = 0.0f;
    float sy = 0.0f;
    const float rhw = g_renderer->ProjectPoint(ground, view, &sx, &sy);
    const float z = view.TransformPoint(ground).z;
    const float a3 = g_renderer->ScaleByFocal(rhw) * scale * m_shadowScale;
    const float xs = clip.xZoom * a3;
    const float ys = clip.yZoom * a3;
    CSpriteQuad quad;
    quad.top = static_cast<float>(clip.y) * ys + sy;
    quad.bottom = static_cast<float>(clip.y + image->GetFullHeight()) * ys + sy + 1.0f;
    quad.left = static_cast<float>(clip.x) * xs + sx;
    quad.right = static_cast<float>(clip.x + image->GetFullWidth()) * xs + sx + 1.0f;
    if (quad.top >= static_cast<float>(camera.height) || quad.bottom <= 0.0f ||
        quad.left >= static_cast<float>(camera.width) || quad.right <= 0.0f) {
        return;
    }
    quad.left += static_cast<float>(m_xOffset);
    quad.right += static_cast<float>(m_xOffset);
    // Same formula as for a lying clip. The added 1e-5 brings the shadow slightly nearer than the
    // ground it lies on.
    quad.bottomDepth = 1.0f / (z - (quad.bottom - sy) * camera.kLie) + 1e-5f;
    quad.topDepth = 1.0f / (z - (quad.top - sy) * camera.kLie) + 1e-5f;
    quad.color = clip.GetColor();
    quad.rotation = static_cast<float>(clip.angle);
    quad.image = image;
    DrawSpriteQuad(quad, spr->m_palette, RF_LAYER);
}

// Needs a non-null g_renderer, which DrawBody checks. sx and sy are set even if no clip is drawn;
// the result tells whether one was.
bool CRenderObject::DrawLayers(const CActRes& act, const CSprRes& spr, const C3dMatrix& view, CScreenBox& box,
                               float& sx, float& sy) {
    const CActMotion* motion = act.GetMotion(m_curAction, m_curFrame);
    const C3dVector viewPos = view.TransformPoint(m_pos);
    const float rhw = g_renderer->ProjectPoint(m_pos, view, &sx, &sy);
    const CSpriteCamera camera = GetSpriteCamera();
    float scale = g_renderer->ScaleByFocal(rhw);
    if (const CChampionMonsterMgr* champions = CChampionMonsterMgr::GetInstance()) {
        if (champions->HasMonster(m_job)) {
            scale *= champions->GetScale(m_job);
        }
    }
    // Taken before ApplyScaleEffects, so the shift and the depth bias stay steady while the sprite
    // shrinks or grows.
    m_screenScale = camera.refScale != 0.0f ? scale / camera.refScale : scale;
    const float shift = camera.xScale * static_cast<float>(m_xOffset) * m_scale * m_screenScale;
    ApplyScaleEffects(scale);
    box.Reset(camera.width, camera.height, rhw);

    const DWORD* palette = spr.m_palette;
    if (m_useCustomPalette != 0) {
        if (const auto* custom = CResMgr::GetInstance().GetAs<CPaletteRes>(m_paletteName.c_str())) {
            palette = custom->m_palette;
        }
    }
    bool drawn = false;
    // The smaller of the stored count and the real size bounds the loop, so too high a count
    // cannot read past the end.
    const int clips = std::min<int>(motion->clipCount, static_cast<int>(motion->clips.size()));
    for (int i = 0; i < clips; ++i) {
        CActClip plain;
        const CActClip* layer = &motion->GetClip(i);
        if (i == 0 && m_curFrame == m_plainFirstClipFrame) {
            // Changed in a copy because the clip belongs to the motion resource, which other
            // drawings read too.
            plain = *layer;
            plain.mirror = 0;
            layer = &plain;
        }
        const CActClip& clip = *layer;
        CSpriteQuad quad;
        CLayerRect rect;
        if (!CalcClipQuad(i, scale, clip, sx, sy, viewPos, shift, spr, quad, &rect)) {
            continue;
        }
        drawn = true;
        if (m_collectBounds != 0) {
            // Done before DrawLayerEffects, so outlines and jitter do not widen the pick box.
            box.Union(quad);
        }
        int renderFlag = RF_LAYER;
        DrawLayerEffects(quad, clip, rect, shift, palette, renderFlag);
        if (m_job == kFlatJob) {
            ShiftDepths(quad, -3e-7f);
        }
        DrawSpriteQuad(quad, palette, renderFlag);
        DrawTintFlash(quad, palette);
        DrawFlashCopies(quad, palette);
    }
    return drawn;
}

// The event look swaps the resources only: m_job stays, so the champion scale and the kFlatJob
// rule follow the real job. If the files do not load, nothing is drawn and m_wasRendered is not
// set.
void CRenderObject::DrawBody(const C3dMatrix& view, bool eventLook) {
    if (g_renderer == nullptr) {
        return;
    }
    const CActRes* act = m_actRes;
    const CSprRes* spr = m_sprRes;
    if (eventLook && g_gameState.m_eventLook == 1) {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        const std::string job = g_gameState.GetJobNameString(kEventLookJobs[now.wDay % 3]);
        // 몬스터\ (monster folder)
        const std::string base = "\xB8\xF3\xBD\xBA\xC5\xCD\\" + job;
        act = CResMgr::GetInstance().GetAs<CActRes>((base + ".act").c_str());
        spr = CResMgr::GetInstance().GetAs<CSprRes>((base + ".spr").c_str());
    }
    if (act == nullptr || spr == nullptr) {
        return;
    }
    CScreenBox box;
    float sx = 0.0f;
    float sy = 0.0f;
    if (DrawLayers(*act, *spr, view, box, sx, sy)) {
        AddPickingInfo(box, sx, sy);
    } else {
        SetScreenPos(sx, sy);
    }
    m_wasRendered = 1;
}
