// The current frame of a sprite action with extras: three afterimages wandering about it
// on screen, each with a green glow (152); a coloured outline, an aura (153); a sprite
// moved like the general sprite mover but shifted by the elements, with a glow (167); and
// a sprite standing on the ground under its owner (168). Frames and clips the action or
// the sprite does not hold are skipped.
#include <algorithm>
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/sprite_clip.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "graphics/formats/act_res.h"
#include "graphics/formats/spr_res.h"
#include "graphics/renderer.h"
#include "world/world.h"

namespace {

// Bit of m_flags: when set, the drifting sprite takes its colours from the clip and the element's
// look; when clear, from the part.
constexpr std::uint32_t kFlagClipColor = 0x200;
constexpr int kFlagsPlain = 257;
constexpr int kFlagsAdditive = 5;
constexpr int kStrongGreen = 2;

DWORD Argb(int alpha, int red, int green, int blue) {
    // The clamp runs before the shifts, so a channel out of range cannot spill into its neighbour:
    // Argb(300, -5, 10, 10) gives 0xFF000A0A.
    const auto byte = [](int v) { return static_cast<DWORD>(std::clamp(v, 0, 255)); };
    return byte(alpha) << 24 | byte(red) << 16 | byte(green) << 8 | byte(blue);
}

// The place of a world point on screen, at the part's own scale.
SpriteClipPlace PlaceOf(const C3dVector& p, float size, const C3dMatrix& view) {
    SpriteClipPlace place{};
    // The third column of the view matrix gives the point's depth in front of the view. It is kept
    // apart from the projected rhw because SetDepths slants it separately for the upper and lower
    // edge.
    place.viewDepth = p.x * view.m[0][2] + p.y * view.m[1][2] + p.z * view.m[2][2] + view.m[3][2];
    const float rhw = g_renderer->ProjectPoint(p, view, &place.sx, &place.sy);
    place.scale = g_renderer->ScaleByFocal(rhw);
    place.size = size;
    place.screenWidth = g_renderer->GetWidth();
    place.screenHeight = g_renderer->GetHeight();
    return place;
}

// The depths of the quad's edges with the given offset.
void SetDepths(CSpriteQuad& quad, const SpriteClipPlace& place, float offset) {
    // An edge's depth depends on its screen distance from the anchor row sy, so the quad leans
    // instead of facing the view flat. The offset is added after the division: as a reciprocal
    // depth, a larger offset stands for a slightly smaller distance, which orders layers that
    // share the same place.
    quad.topDepth = 1.0f / ((quad.top - place.sy) * g_spriteDepthSlant + place.viewDepth) + offset;
    quad.bottomDepth = 1.0f / ((quad.bottom - place.sy) * g_spriteDepthSlant + place.viewDepth) + offset;
}

// Works on the projected quad, so the shift is in screen units and does not shrink with distance.
// Call it before SetDepths, which reads the top and bottom edges.
void Move(CSpriteQuad& quad, float dx, float dy) {
    quad.left += dx;
    quad.right += dx;
    quad.top += dy;
    quad.bottom += dy;
}

// One row per look, with each channel listed by strength. Look 2 gives (255, 255, 1) at strength
// 0, (255, 255, 51) at 1 and (255, 255, 101) at 2: a yellow that grows paler.
struct OutlineColor {
    int look;
    int red[3], green[3], blue[3]; // by strength 0, 1, 2 and more
};
constexpr OutlineColor kOutlines[] = {
    {2, {255, 255, 255}, {255, 255, 255}, {1, 51, 101}},   {3, {1, 51, 101}, {1, 51, 101}, {255, 255, 255}},
    {4, {255, 255, 255}, {1, 51, 101}, {1, 51, 101}},      {6, {255, 255, 255}, {1, 51, 101}, {255, 255, 255}},
    {7, {1, 51, 101}, {255, 255, 255}, {255, 255, 255}},   {8, {151, 201, 255}, {151, 201, 255}, {151, 201, 255}},
    {13, {71, 101, 131}, {71, 101, 131}, {255, 255, 255}},
};
// Used for a look that has no row of its own in the table.
constexpr OutlineColor kOtherOutline = {0, {1, 51, 101}, {255, 255, 255}, {1, 51, 101}};

DWORD OutlineArgb(int alpha, int look, int strength) {
    const OutlineColor* color = &kOtherOutline;
    for (const OutlineColor& c : kOutlines) {
        if (c.look == look) {
            color = &c;
        }
    }
    // Strengths above 2 use the last column. Only the upper end is limited, so the caller must
    // pass 0 or more.
    const int s = std::min(strength, 2);
    return Argb(alpha, color->red[s], color->green[s], color->blue[s]);
}

} // namespace

// Calls draw(quad, clip, place) for every clip of the current frame placed at every part
// (moved by `shift` in the world); frames and clips that are not held are skipped.
template <typename Draw>
static void ForEachPartClip(CEffectPrim& prim, const C3dMatrix& view, const C3dVector& shift, Draw draw) {
    if (g_renderer == nullptr || prim.m_actRes == nullptr || prim.m_sprRes == nullptr) {
        return;
    }
    // The frame is checked against the current action, because changing the action can leave a
    // frame number that the new action does not have.
    if (prim.m_curFrame < 0 || prim.m_curFrame >= prim.m_actRes->GetMotionCount(prim.m_curAction)) {
        return;
    }
    const CActMotion* motion = prim.m_actRes->GetMotion(prim.m_curAction, prim.m_curFrame);
    if (motion == nullptr) {
        return;
    }
    // Keeps the loop inside m_parts whatever the stored count is; a negative count draws nothing.
    const int parts = std::clamp(prim.m_partCount, 0, CEffectPrim::kMaxParts);
    for (int i = 0; i < parts; ++i) {
        const PrimPart& part = prim.m_parts[i];
        const C3dVector p{part.pos.x + shift.x, part.pos.y + shift.y, part.pos.z + shift.z};
        const SpriteClipPlace place = PlaceOf(p, part.size, view);
        for (int c = 0; c < motion->clipCount; ++c) {
            const CActClip& clip = motion->GetClip(c);
            if (clip.spriteIndex == -1) {
                continue;
            }
            const CSprImage* image = prim.m_sprRes->GetSprite(clip.spriteType, clip.spriteIndex);
            if (image == nullptr) {
                continue;
            }
            CSpriteQuad quad;
            if (!PlaceSpriteClip(clip, *image, place, &quad)) {
                continue;
            }
            // The turn of the whole primitive is added to the clip's own angle, so all clips of a
            // frame turn by the same amount, each about its own quad.
            quad.rotation = static_cast<float>(clip.angle) + prim.m_angle3;
            quad.image = image;
            draw(quad, clip, place, part);
        }
    }
}

// Steps the shared m_alpha and lets three screen offsets per element wander at random. The offsets
// are left in points[2], points[0] and points[3], where RenderAfterimages picks them up.
bool CEffectPrim::ProcessAfterimages() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (e.tilt > 359) {
            e.tilt = static_cast<std::int16_t>(e.tilt - 360);
        }
        if (e.angle > 359) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        // Once per element in use.
        if (t < 30) {
            // m_alpha belongs to the primitive, not the element, so several elements in use raise
            // it faster. With one strong element and a start at 0, these steps add up to 87 by
            // tick 29; the weak glow reaches its limit of 10 at tick 10.
            m_alpha = e.flags[0] == kStrongGreen ? std::min(m_alpha + 3.0f, 100.0f) : std::min(m_alpha + 1.0f, 10.0f);
        }
        if (t > m_duration - 30) {
            m_alpha = std::max(m_alpha - 3.0f, 0.0f);
        }
        // values[0..5] are headings in degrees and values[6..11] their targets. A heading walks 2
        // degrees a tick and draws a new target once it reaches or passes the old one: from 100
        // with target 97 it goes to 98, then 96, and a new target is drawn.
        for (int i = 0; i < 6; ++i) {
            float& current = e.values[i];
            float& target = e.values[i + 6];
            // Plain comparison, not the shorter way round: from 350 to 10 the heading falls
            // through 340 degrees.
            if (target <= current) {
                current -= 2.0f;
                if (current <= target) {
                    target = static_cast<float>(fx::Rand() % 360);
                }
            } else {
                current += 2.0f;
                if (current >= target) {
                    target = static_cast<float>(fx::Rand() % 360);
                }
            }
            // Brings the heading back into range before the tables are read with it; a step down
            // from 1 gives -1 and then 359.
            if (current > 360.0f) {
                current -= 360.0f;
            } else if (current < 0.0f) {
                current += 360.0f;
            }
        }
        const float v = e.radius;
        const auto sinOf = [&](int i) { return SinDeg(static_cast<int>(e.values[i])); };
        const auto cosOf = [&](int i) { return CosDeg(static_cast<int>(e.values[i])); };
        // The offsets are running sums, so the images drift from where they were rather than
        // circle a fixed centre. Each axis has its own heading and moves at most `radius` a tick.
        // The differing signs send the three images different ways even when their headings agree.
        e.points[2].x += cosOf(0) * v;
        e.points[2].y += sinOf(1) * v;
        e.points[0].x -= cosOf(2) * v;
        e.points[0].y += sinOf(3) * v;
        e.points[3].x -= cosOf(4) * v;
        e.points[3].y -= sinOf(5) * v;
    }
    UpdateAlpha();
    ShiftTrail();
    return AdvanceSpriteFrame();
}

void CEffectPrim::RenderAfterimages(const C3dMatrix& view) {
    const int alpha = static_cast<int>(m_alpha);
    for (const PrimScratch& e : m_scratch) {
        // Kind 0 marks an unused element. The alpha test belongs to the whole primitive, so once
        // it reaches 0 none of the elements draws.
        if (e.kind == 0 || m_alpha <= 0.0f) {
            continue;
        }
        const bool strong = e.flags[0] == kStrongGreen;
        ForEachPartClip(
            *this, view, C3dVector{0.0f, 0.0f, 0.0f},
            [&](const CSpriteQuad& base, const CActClip& clip, const SpriteClipPlace& place, const PrimPart&) {
                // The images use points[2], points[0] and points[3] in this order; points[1] takes
                // no part. The second one drawn, points[0], gets half the alpha.
                static constexpr int kOrder[3] = {2, 0, 3};
                for (int n = 0; n < 3; ++n) {
                    const C3dVector& o = e.points[kOrder[n]];
                    CSpriteQuad image = base;
                    Move(image, o.x, o.y);
                    // Copied after the move, so the glow shares the image's offset, but before the
                    // depths are set, because Expand moves the edges and the glow needs depths of
                    // its own.
                    CSpriteQuad glow = image;
                    SetDepths(image, place, 0.0001f);
                    image.color = Argb(n == 1 ? alpha / 2 : alpha, clip.r, clip.g, clip.b);
                    DrawSpriteQuad(image, m_sprRes->m_palette, kFlagsPlain);
                    glow.Expand(2.0f);
                    // Twice the image's offset gives the glow a slightly larger reciprocal depth
                    // than the sprite it surrounds.
                    SetDepths(glow, place, 0.0002f);
                    glow.color = strong ? Argb(alpha, 10, 255, 10) : Argb(alpha, 100, 255, 100);
                    DrawSpriteQuad(glow, m_sprRes->m_palette, kFlagsAdditive);
                }
            });
    }
}

// Fades the shared m_alpha in and out while the sprite's frames advance; the outline colours stay
// as they were set in the elements.
bool CEffectPrim::ProcessAuraFade() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // With one element and a start at 0, alpha reaches 150 at tick 30; later ticks below 50
        // leave it there.
        if (t < 50) {
            m_alpha = std::min(m_alpha + 5.0f, 150.0f);
        }
        // From 150, one element takes alpha to 0 in 30 ticks, which is 20 ticks before m_duration.
        if (t > m_duration - 50) {
            m_alpha = std::max(m_alpha - 5.0f, 0.0f);
        }
    }
    UpdateAlpha();
    ShiftTrail();
    return AdvanceSpriteFrame();
}

// Draws the sprite and then a slightly larger copy over it for each used element. flags[0] is the
// outline's look, flags[1] its strength, and flags[2] equal to 1 turns the sprite itself into a
// red additive shape.
void CEffectPrim::RenderAuraOutline(const C3dMatrix& view) {
    const int alpha = static_cast<int>(m_alpha);
    for (const PrimScratch& e : m_scratch) {
        if (e.kind == 0 || m_alpha <= 0.0f) {
            continue;
        }
        ForEachPartClip(
            *this, view, C3dVector{0.0f, 0.0f, 0.0f},
            [&](const CSpriteQuad& base, const CActClip& clip, const SpriteClipPlace& place, const PrimPart&) {
                CSpriteQuad sprite = base;
                SetDepths(sprite, place, 0.0f);
                const bool red = e.flags[2] == 1;
                sprite.color = red ? Argb(alpha, 255, 1, 1) : Argb(alpha, clip.r, clip.g, clip.b);
                DrawSpriteQuad(sprite, m_sprRes->m_palette, red ? kFlagsAdditive : kFlagsPlain);
                // Starts again from the untouched quad, so the outline grows by 1 from the
                // sprite's true edges and takes over neither its depths nor its colour.
                CSpriteQuad outline = base;
                outline.Expand(1.0f);
                SetDepths(outline, place, 0.0001f);
                outline.color = OutlineArgb(alpha, e.flags[0], e.flags[1]);
                DrawSpriteQuad(outline, m_sprRes->m_palette, kFlagsAdditive);
            });
    }
}

bool CEffectPrim::ProcessDriftingSpriteMover() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        // The drift builds up in the element and is added to the part positions when drawing, so
        // the general mover below can set those positions without losing it. It runs level, along
        // x and z, by values[0] a tick.
        e.points[0].x += CosDeg(e.angle) * e.values[0];
        e.points[0].z += SinDeg(e.angle) * e.values[0];
    }
    return ProcessSpriteMover();
}

void CEffectPrim::RenderDriftingSprite(const C3dMatrix& view) {
    const bool ownColors = (m_flags & kFlagClipColor) != 0;
    // Every element draws, in use or not.
    for (const PrimScratch& e : m_scratch) {
        // points[0] is a shift in the world, applied before projection, so the screen place, scale
        // and depth all follow it, unlike the screen offsets of the afterimages.
        ForEachPartClip(
            *this, view, e.points[0],
            [&](const CSpriteQuad& base, const CActClip& clip, const SpriteClipPlace& place, const PrimPart& part) {
                DWORD spriteColor = part.color;
                DWORD glowColor = part.color;
                if (ownColors) {
                    // A look other than 0 and 1 keeps the clip's own colour.
                    spriteColor = clip.GetColor();
                    glowColor = clip.GetColor();
                    if (e.flags[0] == 0) {
                        // Look 0 keeps the clip's colours at 85 percent alpha and gives the glow
                        // half alpha, the clip's red and a weak green and blue. A clip alpha of
                        // 200 leaves the glow at 100.
                        spriteColor = Argb(static_cast<int>(0.85f * clip.a), clip.r, clip.g, clip.b);
                        glowColor = Argb(static_cast<int>(0.5f * clip.a), clip.r, 55, 55);
                    } else if (e.flags[0] == 1) {
                        // Look 1 ignores the clip's colours: sprite and glow are the same blue and
                        // differ in alpha and size.
                        spriteColor = Argb(static_cast<int>(0.85f * clip.a), 55, 55, 255);
                        glowColor = Argb(static_cast<int>(0.5f * clip.a), 55, 55, 255);
                    }
                }
                CSpriteQuad sprite = base;
                SetDepths(sprite, place, 0.0001f);
                sprite.color = spriteColor;
                DrawSpriteQuad(sprite, m_sprRes->m_palette, kFlagsAdditive);
                CSpriteQuad glow = base;
                glow.Expand(4.0f);
                SetDepths(glow, place, 0.0002f);
                glow.color = glowColor;
                DrawSpriteQuad(glow, m_sprRes->m_palette, kFlagsAdditive);
            });
    }
}

bool CEffectPrim::ProcessGroundSprite() {
    FollowMaster();
    return AdvanceSpriteFrame();
}

void CEffectPrim::RenderGroundSprite(const C3dMatrix& view) {
    if (m_master != nullptr) {
        // The owner's position is read again for drawing, so the sprite stays under an owner that
        // moved after the last step. Without an owner the last position is kept.
        m_pos = m_master->m_pos;
    }
    if (g_renderer == nullptr || m_actRes == nullptr || m_sprRes == nullptr) {
        return;
    }
    if (m_curFrame < 0 || m_curFrame >= m_actRes->GetMotionCount(m_curAction)) {
        return;
    }
    const CActMotion* motion = m_actRes->GetMotion(m_curAction, m_curFrame);
    if (motion == nullptr) {
        return;
    }
    // The sprite stands on the ground under its owner, whatever the owner's height.
    const CWorld* world = fx::World();
    // The height falls back to 0 when there is no world or no ground data.
    const float ground = world != nullptr && world->attr != nullptr ? world->attr->GetHeight(m_pos.x, m_pos.z) : 0.0f;
    const SpriteClipPlace place = PlaceOf(C3dVector{m_pos.x, ground, m_pos.z}, 1.0f, view);
    const auto shift = static_cast<float>(m_xOffset);
    for (int c = 0; c < motion->clipCount; ++c) {
        const CActClip& clip = motion->GetClip(c);
        const CSprImage* image =
            clip.spriteIndex == -1 ? nullptr : m_sprRes->GetSprite(clip.spriteType, clip.spriteIndex);
        CSpriteQuad quad;
        // The first clip without an image or off the screen ends the drawing.
        if (image == nullptr || !PlaceSpriteClip(clip, *image, place, &quad)) {
            return;
        }
        // Widened to the right and downward only, before the shift, so that the shift moves both
        // sides alike and keeps the width.
        quad.right += 1.0f;
        quad.bottom += 1.0f;
        quad.left += shift;
        quad.right += shift;
        // The slant is subtracted here, while SetDepths adds it, and it uses its own factor. With
        // a positive factor, an edge above the anchor gets a greater view depth than the anchor.
        // The added offset is a tenth of the smallest one used for the layered sprites.
        quad.topDepth = 1.0f / (place.viewDepth - (quad.top - place.sy) * g_spriteDepthSlant2) + 0.00001f;
        quad.bottomDepth = 1.0f / (place.viewDepth - (quad.bottom - place.sy) * g_spriteDepthSlant2) + 0.00001f;
        quad.color = clip.GetColor();
        // Only the clip's own angle counts here; m_angle3 does not turn the ground sprite.
        quad.rotation = static_cast<float>(clip.angle);
        quad.image = image;
        DrawSpriteQuad(quad, m_sprRes->m_palette, m_renderFlag);
    }
}
