// Sprite primitives whose place element 0 decides, drawn as the sprite particles are:
// on the owner or a launcher's point (51), on a point (46), or falling from above the
// owner while drifting sideways and starting again elsewhere once it passes the owner's
// height (40).
#include "effects/particles/effect_camera.h"
#include "effects/primitives/effect_prim.h"
#include "effects/primitives/prim_geometry.h"
#include "effects/skill/effect_env.h"
#include "effects/skill/tes_effect.h"
#include "foundation/trig_tables.h"
#include "world/view.h"

namespace {

constexpr std::uint32_t kFlagFaceCamera = 0x20;
constexpr int kStayOnOwner = 1;
constexpr float kFallHeight = 200.0f;

float SinOf(float degrees) { return SinDeg(static_cast<int>(degrees)); }

} // namespace

void CEffectPrim::StepPlacedSprite() {
    if ((m_flags & kFlagFaceCamera) != 0) {
        const CView* camera = GetEffectCamera();
        m_angle3 = CRenderObject::m_angle - (camera != nullptr ? camera->longitude : 0.0f);
    }
    UpdateAlpha();
    ShiftTrail();
    // These sprites end with their lifetime, not with their action.
    AdvanceSpriteFrame();
}

bool CEffectPrim::ProcessAnchoredSprite() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (InUse(e)) {
        ++e.tick;
        m_pos = e.flags[4] == kStayOnOwner ? m_master->m_pos : e.points[2];
    }
    StepPlacedSprite();
    return true;
}

bool CEffectPrim::ProcessPointSprite() {
    FollowMaster();
    if (InUse(m_scratch[0])) {
        m_offset = m_scratch[0].points[2];
    }
    m_pos = m_offset;
    StepPlacedSprite();
    return true;
}

bool CEffectPrim::ProcessFallingSprite() {
    FollowMaster();
    PrimScratch& e = m_scratch[0];
    if (InUse(e)) {
        WanderAngle(&e.values[0], 2.0f, 3.0f);
        WanderAngle(&e.values[2], 2.0f, 3.0f);
        const float a = SinOf(e.values[0]);
        const float b = SinOf(e.values[2]);
        C3dVector& p = e.points[2];
        p.y += e.height;
        const bool wide = e.flags[0] == 0;
        p.x += a * (wide ? 0.24f : 0.12f);
        p.z += b * (wide ? 0.3f : 0.15f);
        if (p.y > m_pos.y) {
            p.x = m_pos.x - 150.0f + static_cast<float>(fx::Rand() % 300);
            p.y = m_pos.y - kFallHeight;
            p.z = m_pos.z - 150.0f + static_cast<float>(fx::Rand() % 300);
        }
        m_offset = p;
    }
    m_pos = m_offset;
    StepPlacedSprite();
    return true;
}
