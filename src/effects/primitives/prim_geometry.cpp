/*
 * Turns whole-degree angles into the points that quads, bands and arcs are built from, reading
 * sines and cosines from per-degree tables. Corner offsets are made around the origin, turned by
 * pitch and yaw, and only then moved to their centre, because the rotation is about the origin. An
 * arc walk hands out angles one at a time from its own counter, and the band functions turn an
 * angle into a foot and a top point. The drifting angle keeps its state in the caller's pair, so
 * the same pair must be passed on each step.
 */
#include "effects/primitives/prim_geometry.h"

#include <cmath>

#include "effects/skill/effect_env.h"
#include "foundation/3d_matrix.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"
#include "graphics/screen_vertex.h"

namespace {

// The table's pi leaves cos 45 and cos 90 a hair above their true values; a unit vector
// on those directions still lands on them.
constexpr float kCosSlack = 1e-6f;

} // namespace

// Takes the first degree whose cosine is not above that of the vector, so directions between two
// degrees go to the larger one in the upper half. A negative y mirrors the result: (0, -1) finds
// 90 and gives 270. A zero vector divides to NaN, fails every comparison and reaches the fallback.
void AngleFromVectorByTable(float x, float y, std::int16_t* angle) {
    const float length = std::sqrt(x * x + y * y);
    const float cx = x / length;
    const float cy = y / length;
    for (int i = 0; i <= 180; ++i) {
        if (g_cosTable[i] <= cx + kCosSlack) {
            *angle = static_cast<std::int16_t>(cy >= 0.0f ? i : 360 - i);
            return;
        }
    }
    *angle = 180;
}

void RotateCornersToCamera(C3dVector (&corners)[4], std::int16_t yaw, std::int16_t pitch) {
    const float cp = CosDeg(pitch);
    const float sp = SinDeg(pitch);
    const float cy = CosDeg(yaw);
    const float sy = SinDeg(yaw);
    for (C3dVector& c : corners) {
        // Both results come from the original y and z, so the corner is written back only at the
        // end. Yaw leaves y alone; a yaw of 90 takes (1, 0, 0) to (0, 0, 1).
        const float y1 = c.y * cp + c.z * sp;
        const float z1 = c.z * cp - c.y * sp;
        const float x2 = c.x * cy - z1 * sy;
        const float z2 = c.x * sy + z1 * cy;
        c = C3dVector{x2, y1, z2};
    }
}

void ProjectToTLVertex(CScreenVertex* out, const C3dMatrix* view, const C3dVector& point) {
    *out = CScreenVertex{};
    out->specular = 0xFF000000;
    // Without a renderer or a view the caller gets the cleared vertex, not leftovers from an
    // earlier use.
    if (g_renderer != nullptr && view != nullptr) {
        g_renderer->ProjectVertex(point, *view, out);
    }
}

namespace {

// The size is the distance from the centre to a corner, not the side, and the offsets lie flat at
// y = 0.
void CornersAt(float size, int first, C3dVector (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        const int t = first + 90 * i;
        corners[i] = C3dVector{size * CosDeg(t), 0.0f, size * SinDeg(t)};
    }
}

} // namespace

void DiamondCorners(float size, C3dVector (&corners)[4]) { CornersAt(size, 0, corners); }

void SquareCorners(float size, C3dVector (&corners)[4]) { CornersAt(size, 45, corners); }

void WanderAngle(float* pair, float down, float up) {
    float& current = pair[0];
    float& target = pair[1];
    if (target <= current) {
        current -= down;
        if (current < 0.0f) {
            current = 0.0f;
        }
        if (current <= target) {
            // The whole part is the modulus of the draw, so 0 needs its own case to avoid dividing
            // by zero. A current of 100 draws a target from 260 to 359; a high current may draw
            // one still below it and go on falling.
            const int whole = static_cast<int>(current);
            target = whole == 0 ? 359.0f : static_cast<float>(359 - fx::Rand() % whole);
        }
        return;
    }
    current += up;
    if (current > 359.0f) {
        current = 359.0f;
    }
    if (current > target) {
        const int whole = static_cast<int>(current);
        // The draw is always below the whole part, so the angle turns downward on the next step.
        target = whole == 0 ? 0.0f : static_cast<float>(fx::Rand() % whole);
    }
}

void CameraFacingQuad(const C3dVector (&offsets)[4], const C3dVector& centre, int yaw, int pitch,
                      C3dVector (&corners)[4]) {
    for (int i = 0; i < 4; ++i) {
        corners[i] = offsets[i];
    }
    RotateCornersToCamera(corners, static_cast<std::int16_t>(yaw), static_cast<std::int16_t>(pitch));
    for (C3dVector& c : corners) {
        c = C3dVector{c.x + centre.x, c.y + centre.y, c.z + centre.z};
    }
}

ArcWalk::ArcWalk(int start, int arc, int step, int lastIndex, ArcRule rule)
    : m_start(start), m_arc(arc), m_step(step), m_lastIndex(lastIndex), m_rule(rule) {}

bool ArcWalk::Next(ArcPoint* point) {
    // A step of 0 would never leave the arc.
    if (m_step <= 0) {
        return false;
    }
    const int swept = m_i * m_step;
    if (swept > m_arc || (m_rule.end == ArcEnd::Exclusive && swept == m_arc)) {
        return false;
    }
    // Only the reported index is capped; the angle goes on advancing with the raw counter.
    const int index = m_i < m_lastIndex ? m_i : m_lastIndex;
    int angle = (m_start + swept) % 360;
    // With step 50 and last index 7 the final point is swept to 350; replacing it with the start
    // angle closes the gap of 10 degrees.
    if (m_arc == 360) {
        const bool closes = m_rule.close == ArcClose::AtLastIndex
                                ? m_i == m_lastIndex
                                : m_rule.close == ArcClose::FromLastIndex && index == m_lastIndex;
        if (closes) {
            angle = m_start;
        }
    }
    point->index = index;
    point->angle = angle;
    // Advances only when a point was given, so a finished walk keeps returning false.
    ++m_i;
    return true;
}

void BandPoint(float radius, int angle, float height, int tilt, float lift, C3dVector* foot, C3dVector* top) {
    // Leaning along the ring angle itself is what makes the band flare outward.
    BandPointLeaning(radius, angle, height, tilt, angle, lift, foot, top);
}

void BandPointLeaning(float radius, int angle, float height, int tilt, int lean, float lift, C3dVector* foot,
                      C3dVector* top) {
    // The horizontal share of the height: with radius 5, angle 0, height 10 and no lift, tilt 90
    // puts the top at (5, -10, 0), while tilt 0 with lean 90 puts it at (5, 0, 10).
    const float reach = height * CosDeg(tilt);
    *foot = C3dVector{radius * CosDeg(angle), lift, radius * SinDeg(angle)};
    *top = C3dVector{foot->x + reach * CosDeg(lean), -(height * SinDeg(tilt)) + lift, foot->z + reach * SinDeg(lean)};
}
