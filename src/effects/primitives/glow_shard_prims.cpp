// One shard hovering 6 units above the owner (156), bobbing by 3, facing the camera and
// flickering in shape: its corners take slightly random angles in every drawn frame. Four
// copies shifted by 0.2 units make its glow.
#include <cstdint>

#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"

namespace {

// Bobs the first element above the owner on each tick and draws every visible element as one quad
// plus four shifted glow quads. The tick stores a position with m_pos already included, which is
// why the quads are drawn with PrimCoords::Absolute. The size pulses with values[8]. The corner
// angles are rolled anew at each drawing and kept nowhere, so the flicker follows the frame rate
// and not the tick.
constexpr int kBlueGlow = 1;
constexpr int kAllAdditive = 2;
constexpr C3dVector kGlowShifts[4] = {{0.2f, 0.0f, 0.0f}, {-0.2f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.2f}, {0.0f, 0.0f, -0.2f}};

// The next corner angle: 85 to 100 degrees on.
int NextCorner(int from) { return WrapOnce(from + 85 + fx::Rand() % 16); }

} // namespace

bool CEffectPrim::ProcessGlowShard() {
    FaceCameraAngles();
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (!InUse(e)) {
        return true;
    }
    ++e.tick;
    // Five degrees a tick make one size pulse last 72 ticks.
    e.values[8] += 5.0f;
    if (e.values[8] >= 360.0f) {
        e.values[8] -= 360.0f;
    }
    TurnBy(e.angle, 1);
    e.points[0] = C3dVector{m_pos.x, m_pos.y - 6.0f + 3.0f * SinDeg(e.angle), m_pos.z};
    return true;
}

void CEffectPrim::RenderGlowShard(const C3dMatrix& view) {
    int count = 0;
    // The first element's look applies to the whole set.
    const int look = m_scratch[0].flags[1];
    for (PrimScratch& e : m_scratch) {
        if (!InUse(e) || e.alpha <= 0) {
            continue;
        }
        if (e.values[8] >= 360.0f || e.values[8] < 0.0f) {
            e.values[8] = 0.0f;
        }
        const float s = SinDeg(static_cast<int>(e.values[8])) * e.radius * 0.05f + e.radius;
        int angles[4];
        angles[0] = WrapOnce(static_cast<int>(e.arc));
        for (int i = 1; i < 4; ++i) {
            // Three steps of 85 to 100 cover 255 to 300 degrees, which leaves 60 to 105 for the
            // last side, so the outline never crosses itself.
            angles[i] = NextCorner(angles[i - 1]);
        }
        C3dVector offsets[4];
        for (int i = 0; i < 4; ++i) {
            offsets[i] = C3dVector{CosDeg(angles[i]) * s, 0.0f, SinDeg(angles[i]) * s};
        }
        C3dVector c[4];
        FaceQuad(offsets, e.points[0], c);
        const C3dVector shard[4] = {c[1], c[0], c[3], c[2]};
        const int slot = e.flags[0];
        DrawQuad(&count, e.alpha, shard, view,
                 QuadStyle(look == kAllAdditive ? PrimBlend::Additive : PrimBlend::Alpha, 255, 255, 255, slot,
                           PrimCoords::Absolute));
        const int glowBlue = 255;
        const int glowOther = look == kBlueGlow ? 5 : 255;
        // The glow reuses the corners just rolled; rolling again here would give each copy a shape
        // of its own.
        for (const C3dVector& shift : kGlowShifts) {
            C3dVector glow[4];
            for (int i = 0; i < 4; ++i) {
                glow[i] = C3dVector{shard[i].x + shift.x, shard[i].y + shift.y, shard[i].z + shift.z};
            }
            DrawQuad(&count, e.alpha / 2, glow, view,
                     QuadStyle(PrimBlend::Additive, glowOther, glowOther, glowBlue, slot, PrimCoords::Absolute));
        }
    }
}
