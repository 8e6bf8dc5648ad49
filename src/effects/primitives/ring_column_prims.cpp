// Travelling ring (12), rising column (13), its invisible mover (18) and the falling
// streak (20): movers along a heading of two angles drawing rings and truncated cones
// cut into segments of m_size degrees.
#include <algorithm>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "graphics/renderer.h"

namespace {

// Moves shapes along a heading and draws them as segments of a circle. A step advances speeds
// before the values they drive, builds m_matrix from the two angles, turns m_dist into a step
// along a local axis and adds it to m_offset. Position is then the owner's position plus
// m_posOffset plus m_offset, so a shape follows its owner while it travels. The ring and column
// renderers reuse the m_matrix and sizes that the step left behind, so a step has to come before a
// draw.
constexpr std::uint32_t kFlagWholeDisc = 0x1;    // id 12: no band width clamp
constexpr std::uint32_t kFlagShrinkingTop = 0x1; // ids 13, 18: top radius shrinks from m_fadeOutStart
constexpr float kSegmentUStep = 0.25f;
constexpr float kStreakLength = 10.0f;
constexpr float kStreakRhw = 0.999999f;
constexpr std::uint32_t kStreakHeadColor = 0x9CFFFFFF;
constexpr std::uint32_t kStreakTailColor = 0x9BFFFFFF;
constexpr int kStreakListFlags = 5;

C3dVector Add(const C3dVector& a, const C3dVector& b) { return C3dVector{a.x + b.x, a.y + b.y, a.z + b.z}; }

// The angle is cut to a whole degree before conversion, so 12.9 turns like 12. A slow angle speed
// still adds up in the float field and shows once a whole degree is crossed.
float Rad(float degrees) { return DegToRad(static_cast<int>(degrees)); }

// Heading of the travelling shapes: pitch by the elevation, then yaw by the heading.
void Heading(C3dMatrix& matrix, float heading, float elevation) {
    matrix.MakeRotationX(Rad(elevation));
    matrix.RotateY(Rad(heading));
}

// The walk over a circle in segments of `size` degrees: a = 0, size, ... while
// a <= 360 - size, with the texture's u moving a quarter per segment. A size that is not
// above 0 gives no segment.
class SegmentWalk {
public:
    explicit SegmentWalk(float size) : m_size(size) {}
    bool Next(float* a, float* b, float* u0, float* u1) {
        // With size 90 the walk gives starts 0, 90, 180 and 270, then stops because 360 is above
        // 270. A size above 360 makes the limit negative, so the walk ends before its first
        // segment.
        if (m_size <= 0.0f || m_a > 360.0f - m_size) {
            return false;
        }
        *a = m_a;
        *b = m_a + m_size;
        *u0 = m_u;
        *u1 = m_u + kSegmentUStep;
        m_a += m_size;
        // A quarter is exact in binary, so the fourth segment ends at exactly 1.0 and the fifth
        // starts again at 0. This keeps u within 0 to 1 on a walk of many segments.
        m_u = *u1 >= 1.0f ? 0.0f : *u1;
        return true;
    }

private:
    float m_size;
    float m_a = 0.0f;
    float m_u = 0.0f;
};

} // namespace

bool CEffectPrim::ProcessTravellingRing() {
    m_basePos = Add(m_master->m_pos, m_posOffset);
    // The switch comes before the speeds are advanced, so it already counts on this tick: with
    // m_switchA 2 and m_switchB 0.5 the radius grows by 2.5 now and by 3 on the next tick.
    if (m_stateCnt == m_switchFrame) {
        m_scaleAccel = m_switchB;
        m_scaleSpeed = m_switchA;
    }
    // m_dist is the length of one tick's step, not the distance covered, so m_distSpeed acts as an
    // acceleration: from 1 with 0.5 the steps are 1.5, 2 and 2.5.
    m_dist += m_distSpeed;
    m_angleSpeed += m_angleAccel;
    m_angle += m_angleSpeed;
    m_scaleSpeed += m_scaleAccel;
    m_scale += m_scaleSpeed;
    m_maxSizeSpeed += m_maxSizeAccel;
    m_maxSize += m_maxSizeSpeed;
    Heading(m_matrix, m_angle, m_angle2);
    // Only this tick's step is turned by the heading. Travel already summed in m_offset keeps its
    // direction, so a changing angle bends the path instead of swinging the whole of it round the
    // owner.
    m_step = m_matrix.TransformPoint(C3dVector{0.0f, 0.0f, m_dist});
    m_offset = Add(m_offset, m_step);
    m_pos = Add(m_basePos, m_offset);
    // A full disc until the radius passes m_maxSize, then a band of that width.
    if ((m_flags & kFlagWholeDisc) != 0) {
        m_curSize = m_scale;
    } else {
        // With m_maxSize 5, a radius of 3 gives width 3 and an inner radius of 0, while a radius
        // of 12 gives width 5 and an inner radius of 7.
        m_curSize = m_maxSize <= m_scale ? m_maxSize : m_scale;
    }
    UpdateAlpha();
    ShiftTrail();
    return true;
}

// Shared step of both column kinds. A plain column skips the elevation change and the heading
// acceleration, but still turns at its fixed m_angleSpeed further down. The result is that of
// AdvanceTexFrame.
bool CEffectPrim::StepColumn(bool plain) {
    m_basePos = Add(m_master->m_pos, m_posOffset);
    m_dist += m_distSpeed;
    if (!plain) {
        m_angle2Speed += m_angle2Accel;
        m_angle2 += m_angle2Speed;
    }
    m_heightSpeed += m_heightAccel;
    m_maxSize2Speed += m_maxSize2Accel;
    m_maxSizeSpeed += m_maxSizeAccel;
    if (!plain) {
        m_angleSpeed += m_angleAccel;
        m_angle += m_angleSpeed;
    }
    Heading(m_matrix, m_angle, m_angle2);
    // Along the column's axis: upward when unturned.
    m_step = m_matrix.TransformPoint(C3dVector{0.0f, -m_dist, 0.0f});
    m_offset = Add(m_offset, m_step);
    m_pos = Add(m_basePos, m_offset);
    // Runs for both kinds after the matrix is built, so this turn shows on the next tick. A column
    // that is not plain has then turned twice by m_angleSpeed in one tick, a plain one once.
    m_angle += m_angleSpeed;
    m_maxSize2 += m_maxSize2Speed;
    m_maxSize += m_maxSizeSpeed;
    m_height = std::min(m_height + m_heightSpeed, m_maxHeight);
    const int t = m_stateCnt;
    if ((m_flags & kFlagShrinkingTop) != 0 && t == m_fadeOutStart) {
        // Spreads the top radius over the frames left. With m_duration 40, a start at 30 and a
        // radius of 22 the speed is -22 / 11 = -2, first applied on the next tick because the
        // radius was already advanced above. The + 1 keeps the divisor at 1 when the start is the
        // last frame.
        m_maxSize2Speed = -m_maxSize2 / static_cast<float>(m_duration - t + 1);
    }
    UpdateAlpha();
    return AdvanceTexFrame();
}

bool CEffectPrim::ProcessRisingColumn() { return StepColumn(false); }

bool CEffectPrim::ProcessRisingColumnPlain() { return StepColumn(true); }

// A part brings its own position, radius and colour, but the tilt and band width are the current
// ones, so older parts turn and widen together with the newest.
void CEffectPrim::RenderRingParts(const C3dMatrix& view) {
    CTexture* texture = GetTexSlot(0);
    // Draws at least one part and keeps the index below kMaxParts whatever m_partCount holds.
    const int parts = std::clamp(m_partCount, 1, kMaxParts);
    // One count runs through all parts, so they share the same triangle records. When these run
    // out the method returns, and the later parts are the ones left out.
    int count = 0;
    for (int p = 0; p < parts; ++p) {
        const PrimPart& part = m_parts[p];
        const float outer = part.scale;
        const float inner = outer - m_curSize;
        const auto at = [&](float radius, float angle, float u, float v) {
            // The circle lies in the local XY plane, across the Z axis along which the ring
            // travels, so the ring faces its direction of travel.
            const C3dVector local{CosDeg(static_cast<int>(angle)) * radius, SinDeg(static_cast<int>(angle)) * radius,
                                  0.0f};
            return PrimWorldPoint{Add(m_matrix.TransformPoint(local), part.pos), u, v};
        };
        SegmentWalk walk(m_size);
        float a = 0.0f, b = 0.0f, u0 = 0.0f, u1 = 0.0f;
        while (walk.Next(&a, &b, &u0, &u1)) {
            const PrimWorldTri tris[2] = {
                {{at(inner, a, u0, 1.0f), at(inner, b, u1, 1.0f), at(outer, a, u0, 0.0f)}},
                {{at(outer, b, u1, 0.0f), at(outer, a, u0, 0.0f), at(inner, b, u1, 1.0f)}},
            };
            // What fits in the records is drawn.
            if (!DrawWorldTriangles(&count, view, tris, 2, part.color, texture, m_renderFlag)) {
                return;
            }
        }
    }
}

void CEffectPrim::RenderColumn(const C3dMatrix& view) {
    const auto at = [&](float radius, float height, float angle, float u, float v) {
        const C3dVector local{CosDeg(static_cast<int>(angle)) * radius, height,
                              SinDeg(static_cast<int>(angle)) * radius};
        return PrimWorldPoint{Add(m_matrix.TransformPoint(local), m_pos), u, v};
    };
    const float bottom = m_maxSize;
    const float top = m_maxSize2;
    // Up is negative y: the circle of radius m_maxSize sits at m_pos and the one of radius
    // m_maxSize2 lies m_height above it. A top radius of 0 closes the shape to a cone.
    const float h = -m_height;
    CTexture* texture = GetTexSlot(m_curFrame);
    int count = 0;
    SegmentWalk walk(m_size);
    float a = 0.0f, b = 0.0f, u0 = 0.0f, u1 = 0.0f;
    while (walk.Next(&a, &b, &u0, &u1)) {
        const PrimWorldTri tris[2] = {
            {{at(bottom, 0.0f, a, u0, 1.0f), at(top, h, a, u0, 0.0f), at(bottom, 0.0f, b, u1, 1.0f)}},
            {{at(bottom, 0.0f, b, u1, 1.0f), at(top, h, a, u0, 0.0f), at(top, h, b, u1, 0.0f)}},
        };
        if (!DrawWorldTriangles(&count, view, tris, 2, m_color, texture, 1)) {
            return;
        }
    }
}

void CEffectPrim::RenderFallingStreak(const C3dMatrix& view) {
    int count = 0;
    PrimTriangle* tri = TakeTriangles(&count, 1);
    if (tri == nullptr) {
        return;
    }
    CScreenVertex head{};
    CScreenVertex upper{};
    ProjectToTLVertex(&head, &view, m_pos);
    ProjectToTLVertex(&upper, &view, C3dVector{m_pos.x, m_pos.y - kStreakLength, m_pos.z});
    // The copy is taken after projection, so the side corner shares the head's depth. One is added
    // in screen units, which keeps the streak's base one pixel wide at any distance, while its
    // length still shrinks with distance.
    CScreenVertex side = head;
    side.x += 1.0f;
    head.diffuse = kStreakHeadColor;
    side.diffuse = kStreakTailColor;
    upper.diffuse = kStreakTailColor;
    const CScreenVertex corners[3] = {head, side, upper};
    for (int i = 0; i < 3; ++i) {
        tri->vertices[i] = corners[i];
        // Overwrites the projected value with the same one for the three corners, so the colours
        // blend evenly across the screen.
        tri->vertices[i].rhw = kStreakRhw;
        tri->vertices[i].u = 0.0f;
        tri->vertices[i].v = 0.0f;
    }
    tri->texture = nullptr;
    if (g_renderer != nullptr) {
        g_renderer->AddTriangle(tri, kStreakListFlags);
    }
}
