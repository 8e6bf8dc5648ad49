// Larger shapes of many quads around the primitive: a pillar of five stacked quads whose
// texture scrolls and cycles (79), a fence of four walls with a highlight running along
// it (90), a whirlwind of square rings stacked, shrinking and turned per level (103), and
// a translucent sphere behind the owner's actor (104).
#include <algorithm>

#include "actors/able_to_make_effect.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kPillarQuads = 5;
// Keeps the tick within 16 bits, because RaiseFenceWall stores it in param through an int16 cast.
constexpr int kMaxFenceTick = 29000;
constexpr int kWallsUp = 2000; // param above this: the walls have not started to sink
constexpr float kOwnerSinkKind = 20.0f;
// Bands times degrees per band must stay 180, or the sphere would stop short of the far pole or
// run past it. The count also serves as the last index of the walk around each band.
constexpr int kSphereBands = 10;
constexpr int kSphereBand = 18; // degrees of latitude per band

// An angle in whole degrees brought into 0..359 however far outside it lies.
int Reduce(int angle) { return ((angle % 360) + 360) % 360; }

// These two kinds scroll the other way and step through the texture slots backwards; PillarColor
// also gives them additive blending, while other kinds are alpha blended.
bool ReversedPillar(int c) { return c == 1 || c == 10; }

KindColor PillarColor(int c) {
    if (c == 1) {
        return {55, 55, 255};
    }
    if (c == 10) {
        return {255, 55, 255};
    }
    return {255, 255, 255, PrimBlend::Alpha};
}

// The whirlwind's colour kinds; false skips the ring.
bool WhirlColor(int kind, KindColor* color) {
    switch (kind) {
    case 0: *color = {50, 50, 255}; return true;
    case 1: *color = {164, 136, 55, PrimBlend::Alpha}; return true;
    case 2: *color = {155, 255, 155, PrimBlend::Alpha}; return true;
    case 3: *color = {130, 130, 255, PrimBlend::Alpha}; return true;
    case 4: *color = {255, 50, 50, PrimBlend::Alpha}; return true;
    case 5: *color = {5, 5, 5, PrimBlend::Alpha}; return true;
    case 6: *color = {255, 255, 255, PrimBlend::Alpha}; return true;
    case 7: *color = {255, 125, 255, PrimBlend::Alpha}; return true;
    case 8: *color = {225, 225, 255, PrimBlend::Alpha}; return true;
    case 10: *color = {125, 125, 255}; return true;
    case 11: *color = {255, 55, 55}; return true;
    default: return false;
    }
}

// The fence walls' corners on the ground: wall s runs from kFenceCorner[s] to
// kFenceCorner[s + 1], as signs of (h, l).
constexpr float kFenceCorner[5][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {1, 1}};

} // namespace

bool CEffectPrim::ProcessPillar() {
    for (PrimScratch& e : m_scratch) {
        if (e.kind != 0) {
            ++e.tick;
        }
    }
    return true;
}

// The truncated height n is the number of ticks one scroll of 40 units takes, and three scrolls
// make a texture cycle. With n = 10 and tick 25, base is 25, d is 20, f is 0.5 and cycle is 2.
void CEffectPrim::RenderPillar(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        int n = static_cast<int>(e.height);
        int base = 0;
        float d = 40.0f;
        // Both modulos divide by n, so a height that truncates to 0 skips them and n becomes 1 for
        // the division below.
        if (n != 0) {
            base = e.tick % (3 * n);
            d = static_cast<float>(e.tick % n) * 40.0f / static_cast<float>(n);
        } else {
            n = 1;
        }
        const int c = e.flags[1];
        if (ReversedPillar(c)) {
            d = 40.0f - d;
        }
        const int cycle = base / n;
        const float f = d / 40.0f;
        const float w = e.radius / 2.0f;
        const float z = e.points[0].z;
        const int quads = n == 1 ? 1 : kPillarQuads;
        for (int i = 0; i < quads; ++i) {
            // Six ascending boundaries in values 0 to 5 delimit the five quads; neighbours share a
            // boundary, so the stack has no gaps.
            float y1 = d - e.values[i];
            float y2 = d - e.values[i + 1];
            // Squeezes the offsets vertically when flags[2] exceeds 10; a value of 20 halves them.
            if (e.flags[2] > 10) {
                const float k = 10.0f / static_cast<float>(e.flags[2]);
                y1 *= k;
                y2 *= k;
            }
            PrimQuadStyle style = QuadStyle(PillarColor(c));
            // The two ends stay put while the inside scrolls.
            if (i == 0) {
                // With boundaries 40 apart this cancels the scroll: for values 0 and 40 and d =
                // 20, y1 is 20 and y2 is -20, and taking off half of the 40 between them brings y1
                // back to 0. The texture is cropped by the same fraction so that it isn't
                // squashed.
                y1 -= (y1 - y2) * f;
                style.vBottom = f;
            } else if (i == kPillarQuads - 1) {
                // The mirror case at the far end: the edge is pushed out by the part of the scroll
                // still to come, so it too holds its place.
                y2 += (y1 - y2) * (1.0f - f);
                style.vTop = f;
            }
            // The reversed form can go negative, as with i = 0 and cycle 2, where -2 % 3 stays -2;
            // adding 3 before the second modulo gives slot 1.
            style.slot = ReversedPillar(c) ? ((i % 3 - cycle) % 3 + 3) % 3 : (cycle + i % 3) % 3;
            C3dVector corners[4] = {{-w, y2, z}, {w, y2, z}, {w, y1, z}, {-w, y1, z}};
            if (e.flags[0] == 1) {
                for (C3dVector& p : corners) {
                    // Swapping x and z turns the quad a quarter turn, so that it stands across the
                    // x axis at the element's z value.
                    std::swap(p.x, p.z);
                }
            }
            DrawQuad(&count, e.alpha, corners, view, style);
        }
    }
}

// Sets the current wall height as the full height times a sine: it rises over the first 89 ticks,
// holds while the tick is not past param, then sinks by a rule chosen by kind.
void CEffectPrim::RaiseFenceWall(PrimScratch& e) {
    const int t = e.tick;
    const float kind = e.values[4];
    // For kinds from 20 up, the owner's movement starts the sinking by pulling param down to the
    // current tick. ProcessFence calls this before FollowMaster, so m_pos has not yet been
    // refreshed in this step when it is compared.
    if (kind >= kOwnerSinkKind && t > 200 && e.param > kWallsUp && m_master != nullptr &&
        (m_pos.x != m_master->m_pos.x || m_pos.z != m_master->m_pos.z)) {
        e.param = static_cast<std::int16_t>(t);
    }
    float s = 1.0f;
    if (e.param >= t) {
        s = t <= 89 ? SinDeg(t) : 1.0f;
    } else {
        int f = 0;
        if (kind >= kOwnerSinkKind) {
            // Five degrees a tick: one tick past param gives 85, and after 18 ticks the angle is 0
            // and the wall is flat.
            f = (e.param - t) * 5 + 90;
        } else if (kind >= 10.0f) {
            // One degree a tick, so this sinking takes 90 ticks.
            f = e.param - t + 90;
        } else {
            // These kinds sink on a fixed schedule once param is past: kind 0 leaves full height
            // after tick 2415 and is flat at 2505, the others run 30 ticks earlier.
            f = (kind == 0.0f ? 2505 : 2475) - t;
        }
        // Above 90 the clamp holds full height until the sinking is due; below 0 it keeps the wall
        // flat instead of letting the sine go negative.
        s = SinDeg(std::clamp(f, 0, 90));
    }
    e.values[2] = e.height * s;
}

bool CEffectPrim::ProcessFence() {
    for (int k = 0; k < 4; ++k) {
        PrimScratch& e = m_scratch[k];
        if (!InUse(e)) {
            continue;
        }
        e.tick = std::min(e.tick + 1, kMaxFenceTick);
        // An element that starts with a negative tick waits here, with neither its highlight nor
        // its height moving.
        if (e.tick < 1) {
            continue;
        }
        // Elements 0 and 1 draw the whole fence and need no position; only 2 and 3 use radius, as
        // the distance travelled along it.
        if (k >= 2) {
            // The highlight runs round the perimeter of four sides 2h long.
            e.radius += 0.5f;
            if (e.radius > 8.0f * e.values[0]) {
                e.radius -= 8.0f * e.values[0];
            }
        }
        RaiseFenceWall(e);
    }
    FollowMaster();
    return true;
}

void CEffectPrim::RenderFence(const C3dMatrix& view) {
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const PrimScratch& e = m_scratch[k];
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        const float h = e.values[0];
        const float l = e.values[1];
        // Up is negative y, so the wall's top edge lies below its foot in value: a height of 10
        // spans -1 to -11.
        const float top = -1.0f - e.values[2];
        const bool green = e.values[4] < 10.0f;
        const auto wall = [&](float x0, float z0, float x1, float z1, const KindColor& color) {
            const C3dVector corners[4] = {{x0, -1.0f, z0}, {x1, -1.0f, z1}, {x1, top, z1}, {x0, top, z0}};
            DrawQuad(&count, e.alpha, corners, view, QuadStyle(color));
        };
        if (k < 2) {
            const KindColor color = green ? KindColor{200, 250, 200} : KindColor{100, 100, 250};
            for (int s = 0; s < 4; ++s) {
                wall(kFenceCorner[s][0] * h, kFenceCorner[s][1] * l, kFenceCorner[s + 1][0] * h,
                     kFenceCorner[s + 1][1] * l, color);
            }
            continue;
        }
        const KindColor color = green ? KindColor{150, 250, 150} : KindColor{50, 50, 250};
        const float m = e.radius;
        // With h = 10, a distance of 45 falls in the third range, side 2, and leaves 5 along it.
        const int side = m < 2.0f * h ? 0 : (m < 4.0f * h ? 1 : (m < 6.0f * h ? 2 : 3));
        // Distance along the side from its first corner; the sides count 2h each.
        const float along = m - 2.0f * h * static_cast<float>(side);
        const auto pointOn = [&](int s, float distance, float* x, float* z) {
            const float x0 = kFenceCorner[s][0] * h, z0 = kFenceCorner[s][1] * l;
            const float x1 = kFenceCorner[s + 1][0] * h, z1 = kFenceCorner[s + 1][1] * l;
            // Each side is parallel to an axis, so one of the two signs is 0 and the other gives
            // the direction of travel.
            const float dx = x1 > x0 ? 1.0f : (x1 < x0 ? -1.0f : 0.0f);
            const float dz = z1 > z0 ? 1.0f : (z1 < z0 ? -1.0f : 0.0f);
            *x = x0 + dx * distance;
            *z = z0 + dz * distance;
        };
        // Even sides run along z and odd ones along x, as the corner signs show.
        const float sideLength = side % 2 == 0 ? 2.0f * l : 2.0f * h;
        const float u = e.values[3];
        float x0, z0, x1, z1;
        pointOn(side, along, &x0, &z0);
        // With h = l = 10 and a highlight of 4, starting at 5 it fits as one piece; starting at 18
        // it would end at 22, so 18 to 20 is drawn here and 0 to 2 on the next side.
        if (along + u <= sideLength) {
            pointOn(side, along + u, &x1, &z1);
            wall(x0, z0, x1, z1, color);
            continue;
        }
        // Past the corner: up to it, then the rest on the next side.
        pointOn(side, sideLength, &x1, &z1);
        wall(x0, z0, x1, z1, color);
        // The modulo carries the remainder from side 3 back to side 0.
        const int next = (side + 1) % 4;
        pointOn(next, 0.0f, &x0, &z0);
        pointOn(next, along + u - sideLength, &x1, &z1);
        wall(x0, z0, x1, z1, color);
    }
}

bool CEffectPrim::ProcessWhirlwind() {
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        if (t <= 0) {
            continue;
        }
        e.angle = static_cast<std::int16_t>(e.angle + 3 + fx::Rand() % 3);
        if (e.angle >= 360) {
            e.angle = static_cast<std::int16_t>(e.angle - 360);
        }
        // Chooses when fading begins: after tick 120 for 1, not at all for 10, after tick 60
        // otherwise. From alpha 0 the rise below peaks at 40, so the ring is gone at tick 160 or
        // 100.
        const int fade = e.flags[5];
        if ((fade == 1 && t > 120) || (fade != 1 && fade != 10 && t > 60)) {
            --e.alpha;
        }
        if (t <= 40) {
            ++e.alpha;
        }
        e.alpha = std::max<std::int16_t>(e.alpha, 0);
    }
    return true;
}

void CEffectPrim::RenderWhirlwind(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        const int rings = e.flags[0];
        KindColor color;
        // WhirlColor fills the colour as part of this test, so an unknown kind leaves the loop
        // before the unset components are read.
        if (!InUse(e) || e.alpha <= 0 || rings <= 0 || !WhirlColor(e.flags[4], &color)) {
            continue;
        }
        const int kind = e.flags[4];
        float y = -e.values[0];
        float r = e.height;
        for (int i = 0; i < rings; ++i) {
            if (i > 0) {
                // Levels shrink by less and less: with height 20 and radius 1 the sizes run 20,
                // 18, 16.2, 14.6. The factor reaches about zero at i = 11, and further levels
                // would widen again.
                y += e.values[1];
                r -= (2.2f - 0.2f * static_cast<float>(i)) * e.radius;
            }
            const int theta = (45 * i + e.angle) % 360;
            C3dVector corners[4];
            for (int c = 0; c < 4; ++c) {
                const int a = Reduce(theta + 90 * c);
                // The first two corners sit one unit higher than the other two, which tips each
                // square slightly out of the horizontal.
                corners[c] = C3dVector{r * CosDeg(a), c < 2 ? y - 1.0f : y, r * SinDeg(a)};
            }
            // A white alpha-blended layer at a third of the opacity goes down first, beneath the
            // additive red of this kind.
            if (kind == 11) {
                DrawQuad(&count, e.alpha / 3, corners, view, QuadStyle(PrimBlend::Alpha, 255, 255, 255));
            }
            DrawQuad(&count, kind == 8 ? e.alpha / 10 : e.alpha, corners, view, QuadStyle(color));
        }
    }
}

bool CEffectPrim::ProcessBackSphere() {
    FollowMaster();
    const CAbleToMakeEffect* owner = m_master != nullptr ? m_master->GetOwner() : nullptr;
    // Without an owner the heading falls back to 0.
    const float facing = owner != nullptr ? owner->m_angle : 0.0f;
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const int t = ++e.tick;
        // The heading is turned round and truncated to whole degrees; the single subtraction is
        // enough only while the owner's angle stays below 540.
        int angle = static_cast<int>(facing + 180.0f);
        if (angle >= 360) {
            angle -= 360;
        }
        e.angle = static_cast<std::int16_t>(angle);
        int side = angle + 90;
        if (side >= 360) {
            side -= 360;
        }
        // The sphere's centre sits 5 units out: a facing of 0 gives angle 180 and side 270, hence
        // the offset (0, -5).
        e.points[1].x = 5.0f * CosDeg(side);
        e.points[1].z = 5.0f * SinDeg(side);
        // From 0 the alpha reaches 120 in 24 steps; the tick limit stops the rise even if it began
        // too low to get there.
        if (t <= 50 && e.alpha < 120) {
            e.alpha = static_cast<std::int16_t>(e.alpha + 5);
        }
    }
    return true;
}

void CEffectPrim::RenderBackSphere(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        // The sweep is cut into tenths: 360 gives steps of 36, while 95 gives steps of 9 and the
        // walk ends at 90, short of the full sweep.
        const int step = e.arc / 10;
        // A sweep below 10 would never leave the walk.
        if (!InUse(e) || step <= 0) {
            continue;
        }
        const float o = e.radius;
        const float cx = e.points[1].x;
        const float cz = e.points[1].z;
        // Latitude counts from the pole at the bottom: 0 gives the largest y, 90 the full ring
        // radius and 180 the top, all raised by the element's height.
        const auto point = [&](int lat, int az) {
            const float ring = o * SinDeg(lat);
            return C3dVector{cx + ring * CosDeg(az), o * CosDeg(lat) - e.height, cz + ring * SinDeg(az)};
        };
        const PrimQuadStyle style = QuadStyle(PrimBlend::Alpha, 250, 250, 255);
        for (int band = 0; band < kSphereBands; ++band) {
            const int lat = kSphereBand * band;
            // Eleven azimuths of a full turn, the last one closing on the start.
            ArcWalk walk(e.angle, e.arc, step, kSphereBands);
            ArcPoint at{};
            int last = 0;
            while (walk.Next(&at)) {
                // The first point only supplies the starting edge; every later one closes a quad
                // with the azimuth before it.
                if (at.index > 0) {
                    const C3dVector corners[4] = {point(lat, last), point(lat, at.angle),
                                                  point(lat + kSphereBand, at.angle), point(lat + kSphereBand, last)};
                    DrawQuad(&count, e.alpha, corners, view, style);
                }
                last = at.angle;
            }
        }
    }
}
