/*
 * Shows ground tiles that stay where AddTile put them and pulse between two alpha limits. Until
 * m_endTime is set, Process merely ages the tiles and Render draws nothing. Once it is set,
 * PulseTile lays the tiles flat and moves their alpha in the direction given by the shared
 * m_pulseUp, until HasEnded reports the time as passed.
 */
#include "effects/particles/warning_plane_effect.h"

#include <cstdint>

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "foundation/trig_tables.h"
#include "platform/win32/win_time.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr float kQuarterTurn = 1.5707964f;
constexpr int kPulseStep = 2;
constexpr int kPulseTop = 250;
constexpr int kPulseBottom = 50;

} // namespace

CWarningPlaneEffect::CWarningPlaneEffect() : CEffect(1114) {}

void CWarningPlaneEffect::AddTile(float x, float y, float z) {
    CParticle* tile = NewParticle(m_pos, kRenderFlags);
    if (tile == nullptr) {
        return;
    }
    tile->SetTexture("warning_plane.tga");
    tile->m_data[0] = m_type;
    tile->m_data[1] = 1;
    tile->m_data[2] = 0;
    tile->m_data[3] = 0;
    tile->m_size = 2.5f;
    tile->m_alpha = 150;
    tile->SetColor(255, 0, 0);
    // Replaces the effect position given to NewParticle. Process does not copy m_pos into the
    // tiles, so they stay on their cells.
    tile->m_pos = C3dVector{x, y, z};
    tile->ResetCorners();
    m_particles.push_back(tile);
}

void CWarningPlaneEffect::Process() {
    for (CParticle* tile : m_particles) {
        PulseTile(tile);
        ++tile->m_age;
    }
}

void CWarningPlaneEffect::PulseTile(CParticle* tile) {
    if (m_endTime == 0) {
        return;
    }
    const CView* camera = GetEffectCamera();
    C3dMatrix flat;
    flat.MakeRotationX(kQuarterTurn);
    // The camera's longitude is in degrees and is turned into radians; without a camera the tile
    // gets no turn.
    flat.RotateY(-(camera != nullptr ? camera->longitude : 0.0f) / 180.0f * kPi);
    C3dMatrix scale;
    scale.MakeScale(tile->m_size, tile->m_size, 1.0f);
    tile->m_transform.Multiply(scale, flat);
    // A lone tile starts at 150 with the flag down, falls to 50 in 50 ticks, then climbs to 250 in
    // 100.
    if (m_pulseUp == 1) {
        tile->m_alpha += kPulseStep;
        if (tile->m_alpha >= kPulseTop) {
            m_pulseUp = 0;
        }
    } else {
        tile->m_alpha -= kPulseStep;
        if (tile->m_alpha <= kPulseBottom) {
            m_pulseUp = 1;
        }
    }
}

void CWarningPlaneEffect::Render() {
    if (m_endTime == 0) {
        return;
    }
    for (CParticle* tile : m_particles) {
        if (tile != nullptr) {
            tile->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
        }
    }
}

void CWarningPlaneEffect::ReleaseParticles() {
    for (CParticle* tile : m_particles) {
        FreeParticle(tile);
    }
    m_particles.clear();
}

bool CWarningPlaneEffect::HasEnded(DWORD now) const {
    // The signed difference stays right when the counter wraps between arming and now.
    return m_endTime != 0 && static_cast<std::int32_t>(now - m_endTime) > 0;
}

bool CWarningPlaneEffect::IsAlive() {
    if (HasEnded(timeGetTime())) {
        return false;
    }
    // The base rule still applies while an armed warning runs, so either one can end it.
    return CEffect::IsAlive();
}
