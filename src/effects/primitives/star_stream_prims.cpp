// Camera-facing stars strung along the line from the launch place to a target point: five
// stars per element flying the line over a flight time, a bright leader and four fainter
// followers (134), and a fixed row of fourteen stars growing along the line, optionally
// one texture frame further each (133). Neither follows the owner.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kFollowers = 4;
constexpr int kFirstRowStar = 4;
constexpr int kLastRowStar = 17;
constexpr int kBlendedRow = 0;
constexpr int kBlendedRowAlt = 3;
constexpr int kFramedRow = 4;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

// Corner offsets of a star of size s: a square, a rhombus or a flatter rhombus by the
// shape kind; any other kind puts every corner on the first.
void StarOffsets(float s, int arc, int shape, C3dVector (&offsets)[4]) {
    static constexpr int kSteps[3][3] = {{90, 90, 90}, {60, 120, 60}, {130, 50, 130}};
    int a = arc;
    for (int i = 0; i < 4; ++i) {
        offsets[i] = C3dVector{s * CosDeg(a), 0.0f, s * SinDeg(a)};
        if (i < 3 && shape >= 0 && shape < 3) {
            a -= kSteps[shape][i];
            if (a < 0) {
                a += 360;
            }
        }
    }
}

} // namespace

int CEffectPrim::StarLineLength(const PrimScratch& e) const {
    const float dx = e.points[0].x - m_pos.x;
    const float dz = e.points[0].z - m_pos.z;
    return static_cast<int>(std::sqrt(dx * dx + dz * dz));
}

C3dVector CEffectPrim::StarLinePoint(const PrimScratch& e, int d) const {
    const float along = static_cast<float>(d);
    return C3dVector{m_pos.x + CosDeg(e.tilt) * along, m_pos.y - 12.0f, m_pos.z + SinDeg(e.tilt) * along};
}

bool CEffectPrim::ProcessStarStream() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        TurnAngle(e.arc, 1);
        const int t = ++e.tick;
        int alpha = e.alpha;
        if (t < 10) {
            alpha += 25;
        }
        if (t > 40) {
            alpha -= 5;
        }
        e.alpha = static_cast<std::int16_t>(std::clamp(alpha, 0, 255));
    }
    return true;
}

bool CEffectPrim::ProcessStarTrail() {
    FaceCameraAngles();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    const int t = ++e.tick;
    if (t % 4 == 0) {
        // A frame count of 0 counts as 1.
        const int frames = std::max(m_frameCount, 1);
        e.flags[0] = static_cast<std::uint8_t>(e.flags[0] + 1 >= frames ? 0 : e.flags[0] + 1);
    }
    int alpha = e.alpha;
    if (t < 30) {
        alpha += 10;
    }
    if (t > 80) {
        alpha -= 3;
    }
    e.alpha = static_cast<std::int16_t>(std::clamp(alpha, 0, 255));
    return true;
}

void CEffectPrim::RenderStarStream(const C3dMatrix& view) {
    static constexpr KindColor kColors[4] = {{55, 55, 255}, {105, 105, 255}, {75, 75, 255}, {85, 85, 255}};
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        const int flight = static_cast<std::int8_t>(e.flags[5]);
        // A flight time of 0 would divide by zero: nothing is drawn.
        if (!InUse(e) || e.alpha <= 0 || flight == 0 || e.flags[2] > 3) {
            continue;
        }
        const float s = e.radius + e.radius * 0.05f * SinOf(e.values[8]);
        C3dVector offsets[4];
        StarOffsets(s, e.arc, static_cast<int>(e.values[10]), offsets);
        const int perTick = StarLineLength(e) / flight;
        for (int c = 0; c <= kFollowers; ++c) {
            const int d = std::max(perTick * e.tick - 2 * c, 0);
            const int alpha = c == 0 ? e.alpha : std::max(e.alpha - 100 - 20 * c, 0);
            C3dVector faced[4];
            FaceQuad(offsets, StarLinePoint(e, d), faced);
            const C3dVector corners[4] = {faced[1], faced[0], faced[3], faced[2]};
            DrawQuad(&count, alpha, corners, view, QuadStyle(kColors[e.flags[2]], e.flags[0], PrimCoords::Absolute));
        }
    }
}

void CEffectPrim::RenderStarTrail(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        const int mode = e.flags[2];
        if (!InUse(e) || e.alpha <= 0 || (mode != kBlendedRow && mode != kBlendedRowAlt && mode != kFramedRow)) {
            continue;
        }
        const float r = e.radius;
        const int step = StarLineLength(e) / 12;
        for (int i = kFirstRowStar; i <= kLastRowStar; ++i) {
            const float fi = static_cast<float>(i);
            const float s = ((fi * r) / 14.0f) * (fi + 46.0f) / 50.0f + SinOf(e.values[8]) * r * 0.05f;
            C3dVector offsets[4];
            StarOffsets(s, e.arc, static_cast<int>(e.values[10]), offsets);
            C3dVector faced[4];
            FaceQuad(offsets, StarLinePoint(e, step * i), faced);
            if (mode == kFramedRow) {
                const C3dVector corners[4] = {faced[1], faced[0], faced[3], faced[2]};
                const int slot = (e.flags[0] + i) % std::max(m_frameCount, 1);
                DrawQuad(&count, e.alpha, corners, view,
                         QuadStyle(PrimBlend::Additive, 255, 150, 150, slot, PrimCoords::Absolute));
            } else {
                DrawQuad(&count, e.alpha, faced, view,
                         QuadStyle(PrimBlend::Alpha, 255, 255, 255, e.flags[0], PrimCoords::Absolute));
            }
        }
    }
}
