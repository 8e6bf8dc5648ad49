/*
 * Plants a square of separate animation players and runs them together. Init sets the grid size
 * from m_param and places the players, Process advances them, and Render draws them with the
 * effect camera's view matrix. Positions are computed once, so moving the effect later leaves the
 * grass behind.
 */
#include "effects/particles/catgrass_effect.h"

#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ez2str_particle.h"
#include "world/view.h"

namespace {

constexpr int kRenderFlags = 1;
constexpr float kSpacing = 5.0f;

int GridForParam(int param) {
    switch (param) {
    case 1:
    case 2: return 5;
    case 3:
    case 4: return 7;
    case 5: return 9;
    // A parameter outside 1 to 5 gives an empty grid, so nothing is planted.
    default: return 0;
    }
}

} // namespace

CCatgrassEffect::CCatgrassEffect() : CEffect(-1) {}

void CCatgrassEffect::Init() {
    m_gridSize = GridForParam(m_param);
    const int g = m_gridSize;
    for (int i = 0; i < g; ++i) {
        for (int a = 0; a < g; ++a) {
            CEZ2STRParticle* p = NewStrParticle(m_pos, kRenderFlags);
            if (p == nullptr) {
                // A player that cannot be made leaves a gap, and the rest of the grid is still
                // planted.
                continue;
            }
            p->m_data[0] = m_type;
            p->m_data[2] = 0;
            p->m_data[3] = 0;
            p->m_data[1] = 1;
            p->m_loop = 1;
            // Subtracting g / 2 centres the grid on the launch point: with g = 5 the offsets run
            // from -10 to 10.
            p->m_pos = C3dVector{m_pos.x + static_cast<float>(a - g / 2) * kSpacing, m_pos.y,
                                 m_pos.z + static_cast<float>(i - g / 2) * kSpacing};
            p->ResetCorners();
            p->Load("su_catgrass\\su_catgrass.str");
            m_players.push_back(p);
        }
    }
}

void CCatgrassEffect::Process() {
    for (CEZ2STRParticle* p : m_players) {
        p->Advance(0.0f, 0.0f, 0.0f);
        ++p->m_age;
    }
}

void CCatgrassEffect::Render() {
    const CView* camera = GetEffectCamera();
    if (camera == nullptr) {
        return;
    }
    for (CEZ2STRParticle* p : m_players) {
        p->Render(camera->viewMatrix);
    }
}

void CCatgrassEffect::ReleaseParticles() {
    for (CEZ2STRParticle* p : m_players) {
        FreeParticle(p);
    }
    m_players.clear();
}
