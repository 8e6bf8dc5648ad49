// Columns of small camera-facing sparks (150) rising from below the ground through the
// primitive, drifting a little sideways, fading as they climb and thrown back below the
// ground at a random spot once high enough. The column stays where it was launched.
#include <algorithm>
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

// The sparks in the order they step and draw; spark n steers with pairs 2n and 2n + 1.
constexpr int kSparkOrder[4] = {2, 0, 3, 1};
constexpr float kPercentToByte = 2.57f;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

void StepSpark(PrimScratch& e, C3dVector& p, int n, float c) {
    if (p.y < 0.0f) {
        p.x += 0.01f * SinOf(e.values[4 * n]);
        p.z += 0.01f * SinOf(e.values[4 * n + 2]);
        if (p.y < -8.0f * c) {
            const bool wide = e.flags[12] == 0;
            const float x = static_cast<float>(wide ? fx::Rand() % 45 - 22 : fx::Rand() % 25 - 12) * c;
            const float y = static_cast<float>(fx::Rand() % 30) * c;
            const float z = static_cast<float>(fx::Rand() % 11 - 5) * c;
            p.x = CosDeg(e.arc) * x - SinDeg(e.arc) * z;
            p.z = CosDeg(e.arc) * z + SinDeg(e.arc) * x;
            p.y = y;
        }
    }
    p.y -= e.height;
}

// Alpha of a spark whose quad top lies at y: fading in as it breaks the surface and
// out as it climbs.
int SparkAlpha(float y) {
    float alpha = 50.0f;
    if (y > -0.5f) {
        alpha = -100.0f * y;
    } else if (y < -4.0f) {
        alpha = (y + 4.0f) * 15.0f + 50.0f;
    }
    return std::max(static_cast<int>(alpha), 0);
}

int PercentToByte(std::uint8_t percent) {
    return static_cast<int>(static_cast<float>(static_cast<std::int8_t>(percent)) * kPercentToByte);
}

} // namespace

bool CEffectPrim::ProcessRisingSparks() {
    FaceCameraAngles();
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        const float c = static_cast<float>(e.tilt) / 10.0f;
        for (int pair = 0; pair < 8; ++pair) {
            WanderAngle(&e.values[2 * pair], 1.0f, 1.0f);
        }
        for (int n = 0; n < 4; ++n) {
            StepSpark(e, e.points[kSparkOrder[n]], n, c);
        }
    }
    return true;
}

void CEffectPrim::RenderRisingSparks(const C3dMatrix& view) {
    int count = 0;
    for (const PrimScratch& e : m_scratch) {
        if (!InUse(e)) {
            continue;
        }
        // Percentages of 100 and more are held at 255 by the colour clamp.
        const int red = PercentToByte(e.flags[10]);
        const int green = PercentToByte(e.flags[11]);
        const int blue = PercentToByte(e.flags[12]);
        C3dVector offsets[4];
        SquareCorners(e.radius, offsets);
        C3dVector turned[4];
        FaceQuad(offsets, C3dVector{0.0f, 0.0f, 0.0f}, turned);
        for (int point : kSparkOrder) {
            const C3dVector& p = e.points[point];
            const float y = p.y + turned[0].y;
            if (y > 0.0f) {
                continue;
            }
            C3dVector corners[4];
            for (int i = 0; i < 4; ++i) {
                corners[i] = C3dVector{p.x + turned[i].x, p.y + turned[i].y, p.z + turned[i].z};
            }
            DrawQuad(&count, SparkAlpha(y), corners, view, QuadStyle(PrimBlend::Additive, red, green, blue));
        }
    }
}
