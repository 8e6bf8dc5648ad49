// Two square ground decals wobbling and fading over the last 25 ticks (161; drawn by the
// square-decal drawer), and the screen tint (172): a tinted camera-facing square of 400 by
// 400 units over the view whose opacity the tile-grid step ramps.
#include <cstdint>

#include "effects/primitives/band_profile.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_element.h"

namespace {

constexpr float kTintReach = 400.0f;

} // namespace

bool CEffectPrim::ProcessTwinSpinDecal() {
    FollowMaster();
    // Elements 0 and 1, whatever their kind.
    for (int k = 0; k < 2; ++k) {
        PrimScratch& e = m_scratch[k];
        TurnAngle(e.tilt, 3);
        if (++e.tick > m_duration - 25) {
            LowerTo(e.alpha, 8);
        }
    }
    return true;
}

void CEffectPrim::RenderScreenTint(const C3dMatrix& view) {
    const PrimScratch& e = m_scratch[0];
    if (!InUse(e) || e.alpha <= 0) {
        return;
    }
    // The launcher packs the tint red, green, blue from the lowest byte up.
    const int red = static_cast<int>(m_color & 0xFF);
    const int green = static_cast<int>((m_color >> 8) & 0xFF);
    const int blue = static_cast<int>((m_color >> 16) & 0xFF);
    int count = 0;
    DrawFlatRect(&count, e.alpha, -kTintReach / 2.0f, -kTintReach / 2.0f, -10.0f, kTintReach, kTintReach, &view, 0, red,
                 green, blue);
}
