// Solid shapes of triangles: the travelling pyramid (9, also drawn for 117), the helix
// ribbon winding up around the owner (10, 11) and the growing, spinning sphere (14).
#include <algorithm>

#include "effects/primitives/effect_prim.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr std::uint32_t kFlagStopAtTick = 0x1; // id 9: stop at tick m_randPeriod
constexpr std::uint32_t kFlagLastMove = 0x2;   // id 9: no alpha step, a last move 30 ticks before the end
constexpr int kLastMoveTicks = 30;
constexpr int kColoredPyramid = 3;
constexpr int kColoredListFlags = 5;
// Share of the texture's width that one side face takes, so the four faces use u from 0 to 0.8.
constexpr float kFaceUWidth = 0.2f;
// Degrees added to the far edge of a sphere cell. Angles are cut to whole degrees later, so it
// shows only when it carries the sum past a whole number: 20.8 becomes 21.05 and lands on 21, one
// degree beyond the next cell's start at 20.
constexpr float kSeamClosure = 0.25f;

C3dVector Add(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

} // namespace

// m_dist is the length of this tick's step along the local z axis, and m_distSpeed is what it
// gains per tick. The steps add up in m_offset while the owner's place is read anew on each call,
// so the pyramid keeps its path and still follows a moving owner.
bool CEffectPrim::ProcessPyramidMover() {
    m_basePos = Add(m_master->m_pos, m_posOffset);
    const int t = m_stateCnt;
    // Set before the sum below, so the first step after the switch is already m_switchA +
    // m_switchB: 2 and 0.5 give 2.5.
    if (t == m_switchFrame) {
        m_dist = m_switchA;
        m_distSpeed = m_switchB;
    }
    m_dist += m_distSpeed;
    m_step = m_matrix.TransformPoint(C3dVector{0.0f, 0.0f, m_dist});
    m_offset = Add(m_offset, m_step);
    m_pos = Add(m_basePos, m_offset);
    // Comes after the move, so this tick's step still counts, and m_offset keeps the distance
    // covered so far.
    if ((m_flags & kFlagStopAtTick) != 0 && t == m_randPeriod) {
        m_dist = 0.0f;
        m_distSpeed = 0.0f;
    }
    if ((m_flags & kFlagLastMove) == 0) {
        UpdateAlpha();
    } else if (t == m_duration - kLastMoveTicks) {
        // Too late for this tick's step: with a duration of 100, the values are set at tick 70 and
        // first used at 71.
        m_dist = m_switchStep.y;
        m_distSpeed = m_switchVelocity.y;
    }
    return true;
}

void CEffectPrim::RenderPyramid(const C3dMatrix& view) {
    const float s = m_curSize;
    const float h = m_height;
    // First point, apex, third point of the four side faces.
    const C3dVector faces[4][3] = {
        {{-s, -s, 0.0f}, {0.0f, 0.0f, h}, {s, -s, 0.0f}},
        {{-s, -s, 0.0f}, {0.0f, 0.0f, h}, {-s, s, 0.0f}},
        {{-s, s, 0.0f}, {0.0f, 0.0f, h}, {s, s, 0.0f}},
        {{s, s, 0.0f}, {0.0f, 0.0f, h}, {s, -s, 0.0f}},
    };
    const bool colored = m_scratch[0].flags[0] == kColoredPyramid;
    if (colored) {
        // Drawn anew every frame.
        const int red = 40 + fx::Rand() % 11;
        const int green = 40 + fx::Rand() % 11;
        // Kept in the member, so the flicker follows the frame rate and the earlier m_color is
        // lost.
        m_color = PackPrimColor(255, red, green, 255);
    }
    const PrimBlendFactors additive{5, 2};
    CTexture* texture = GetTexSlot(0);
    int count = 0;
    for (int k = 0; k < 4; ++k) {
        const auto at = [&](int i, float u, float v) {
            return PrimWorldPoint{Add(m_matrix2.TransformPoint(faces[k][i]), m_pos), u, v};
        };
        const float u = kFaceUWidth * static_cast<float>(k);
        const PrimWorldTri face{{at(0, u, 1.0f), at(1, u, 0.0f), at(2, u + kFaceUWidth, 1.0f)}};
        if (colored) {
            DrawWorldTriangles(&count, view, &face, 1, m_color, texture, kColoredListFlags, &additive);
        } else {
            DrawWorldTriangles(&count, view, &face, 1, m_color, texture, 1);
        }
    }
}

bool CEffectPrim::ProcessHelixRibbon() {
    m_basePos = Add(m_master->m_pos, m_posOffset);
    const float a = m_angle;
    const float w = m_angleSpeed;
    const float r = m_scale;
    // Angles are cut to whole degrees. With m_angle 10 and a speed of 15.5 this segment ends at
    // 25.5, cut to 25, and the next starts from the same 25.5, so the two meet while the owner
    // stands still.
    const auto q = [&](float theta, float y) {
        const int deg = static_cast<int>(theta);
        return C3dVector{m_basePos.x + SinDeg(deg) * r, y, m_basePos.z - CosDeg(deg) * r};
    };
    m_corner[0] = q(a, m_basePos.y);
    m_corner[1] = q(a + w, m_basePos.y + m_heightSpeed);
    m_corner[2] = C3dVector{m_corner[0].x, m_corner[0].y - m_curSize, m_corner[0].z};
    m_corner[3] = C3dVector{m_corner[1].x, m_corner[1].y - m_curSize, m_corner[1].z};
    UpdateAlpha();
    ShiftTrail();
    // The next segment starts where this one ended.
    m_angle += w;
    // The climb is kept in m_posOffset, so the next m_basePos already contains it.
    m_posOffset.y += m_heightSpeed;
    return true;
}

void CEffectPrim::RenderCornerQuads(const C3dMatrix& view) {
    CTexture* texture = GetTexSlot(0);
    const int parts = std::clamp(m_partCount, 1, kMaxParts);
    int count = 0;
    for (int p = 0; p < parts; ++p) {
        const PrimPart& part = m_parts[p];
        const C3dVector* c = part.corner;
        // The two triangles share the diagonal between corners 1 and 2. The edge from 0 to 1 has v
        // 1, the edge from 2 to 3 has v 0.
        const PrimWorldTri tris[2] = {
            {{{c[0], 0.0f, 1.0f}, {c[1], 1.0f, 1.0f}, {c[2], 0.0f, 0.0f}}},
            {{{c[3], 1.0f, 0.0f}, {c[2], 0.0f, 0.0f}, {c[1], 1.0f, 1.0f}}},
        };
        if (!DrawWorldTriangles(&count, view, tris, 2, part.color, texture, 1)) {
            return;
        }
    }
}

bool CEffectPrim::ProcessSphere() {
    m_basePos = Add(m_master->m_pos, m_posOffset);
    m_pos = m_basePos;
    m_scaleSpeed += m_scaleAccel;
    m_scale += m_scaleSpeed;
    m_angle += m_angleSpeed;
    UpdateAlpha();
    return true;
}

void CEffectPrim::RenderSphere(const C3dMatrix& view) {
    // Side of a cell in degrees, for latitude and longitude alike; the radius is m_scale. The mesh
    // closes only if it divides 180 evenly: 20 gives 9 rows of 18 cells, while 50 ends the rows at
    // latitude 60 and covers 350 degrees around.
    const float size = m_size;
    // A cell of no size would never close the sphere.
    if (size <= 0.0f || 360.0f - size < 0.0f) {
        return;
    }
    // (0, 0, r) pitched by the latitude, then turned by the longitude.
    const float r = m_scale;
    const auto at = [&](float lat, float lon, float u, float v) {
        const int phi = static_cast<int>(lat);
        const int lambda = static_cast<int>(lon);
        // Latitude -90 gives y = +r, so the rows run from the sphere's lowest point up, as
        // negative y is up.
        const C3dVector axis{CosDeg(phi) * SinDeg(lambda), -SinDeg(phi), CosDeg(phi) * CosDeg(lambda)};
        return PrimWorldPoint{Add(C3dVector{r * axis.x, r * axis.y, r * axis.z}, m_pos), u, v};
    };
    CTexture* texture = GetTexSlot(0);
    int count = 0;
    int row = 0;
    for (float lat = -90.0f; lat <= 90.0f - size; lat += size, ++row) {
        const float vA = static_cast<float>(row) * size / 180.0f;
        const float vB = vA + size / 180.0f;
        const float next = lat + size;
        for (int k = 0; static_cast<float>(k) * size <= 360.0f - size; ++k) {
            const float lonA = m_angle + static_cast<float>(k) * size;
            const float lonB = m_angle + static_cast<float>(k + 1) * size + kSeamClosure;
            const float uA = static_cast<float>(k) * size / 360.0f;
            const float uB = uA + size / 360.0f;
            const PrimWorldTri tris[2] = {
                {{at(lat, lonA, uA, vA), at(next, lonA, uA, vB), at(lat, lonB, uB, vA)}},
                {{at(next, lonB, uB, vB), at(lat, lonB, uB, vA), at(next, lonA, uA, vB)}},
            };
            // Cells below 18 degrees need more records than a primitive has: what fits.
            if (!DrawWorldTriangles(&count, view, tris, 2, m_color, texture, 1)) {
                return;
            }
        }
    }
}
