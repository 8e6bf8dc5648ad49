/*
 * Spins flat textured quads by rebuilding their transforms from an angle each tick. Init sets the
 * starting values and puts into m_decals just the particles it could get, so the other loops need
 * no null test. UpdateEmitters later overwrites size, angle and alpha on the same particles but
 * leaves the speed, so they keep turning from the new angle.
 */
#include "effects/particles/common_floor_effect.h"

#include "effects/particles/effect_memory_mgr.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr const char* kTexture = "effect\\rd_unlimit.tga";

} // namespace

CCommonFloorEffect::CCommonFloorEffect() : CEffect(1056) {}

void CCommonFloorEffect::Init() {
    for (int k = 0; k < 2; ++k) {
        CParticle* p = NewParticle(m_pos, kRenderFlags);
        if (p == nullptr) {
            continue;
        }
        p->SetTexture(kTexture);
        p->m_data[0] = m_type;
        p->m_data[1] = 1;
        p->m_data[2] = k;
        p->m_data[3] = 0;
        p->m_alpha = 90;
        p->m_rotation = k == 0 ? 0.0f : 180.0f;
        p->m_speed = 6.0f;
        p->m_size = 5.0f;
        p->ResetCorners();
        m_decals.push_back(p);
    }
}

void CCommonFloorEffect::Process() {
    for (CParticle* p : m_decals) {
        p->m_pos = m_pos;
        // The angle is cut to whole degrees. One correction is enough while the speed stays under
        // a full turn: 357 plus 6 gives 363, which wraps to 3.
        int angle = static_cast<int>(p->m_speed + p->m_rotation);
        if (angle >= 360) {
            angle -= 360;
        } else if (angle < 0) {
            angle += 360;
        }
        p->m_rotation = static_cast<float>(angle);
        // Spun in its own plane, then laid flat.
        C3dMatrix turn;
        turn.MakeRotationZ(DegreesToRadians(static_cast<float>(angle)));
        turn.RotateX(kPi / 2.0f);
        C3dMatrix scale;
        scale.MakeScale(p->m_size, p->m_size, 1.0f);
        p->m_transform.Multiply(scale, turn);
        ++p->m_age;
    }
}

void CCommonFloorEffect::Render() {
    for (CParticle* p : m_decals) {
        p->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CCommonFloorEffect::ReleaseParticles() {
    for (CParticle* p : m_decals) {
        FreeParticle(p);
    }
    m_decals.clear();
}

// Reached through SetInfo with number 0, after the parameters were stored. Those not sent yet are
// still 0, so a missing size or alpha becomes 0 here.
void CCommonFloorEffect::UpdateEmitters() {
    for (CParticle* p : m_decals) {
        p->m_renderFlags = kRenderFlags;
        p->m_pos = m_pos;
        p->m_size = m_info42;
        p->m_rotation = static_cast<float>(m_info17);
        p->m_alpha = m_info19;
        p->m_srcBlend = 5;
        p->m_destBlend = 7;
        p->ResetCorners();
        p->m_age = 0;
    }
}
