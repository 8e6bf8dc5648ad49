/*
 * Marks the cells around a ground skill with one quad each. Init stores a quad's cell offsets in
 * its m_data, and Process uses them to place the quad afresh from the effect's position, the
 * ground height there and the camera's tilt. Render then sets the look and draws.
 */
#include "effects/particles/cell_range_effect.h"

#include "actors/skill.h"
#include "effects/particles/effect_camera.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/skill/effect_env.h"
#include "foundation/trig_tables.h"
#include "graphics/formats/3d_attr.h"
#include "world/view.h"
#include "world/world.h"

namespace {

constexpr int kRenderFlags = 5;
constexpr float kHalfTurn = 3.1415925f;
constexpr float kLift = 1.2f;

float GroundHeight(float x, float z) {
    const CWorld* world = fx::World();
    // Height 0 stands in until a world with ground data exists.
    return world != nullptr && world->attr != nullptr ? world->attr->GetHeight(x, z) : 0.0f;
}

} // namespace

CCellRangeEffect::CCellRangeEffect() : CEffect(-1) {}

void CCellRangeEffect::Init() {
    const auto* owner = dynamic_cast<const CSkill*>(FindActorById(m_ownerId));
    // When the owner is gone or is not a CSkill, no quads are made and the effect draws nothing.
    if (owner == nullptr) {
        return;
    }
    // The ground skill object's range in cells.
    const int r = owner->m_range;
    // Both ends are included, so the side is 2r + 1 cells: range 2 makes 25 quads, and range 0
    // makes one.
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            CParticle* quad = NewParticle(m_pos, kRenderFlags);
            if (quad == nullptr) {
                continue;
            }
            quad->m_data[0] = m_type;
            quad->m_data[1] = 1;
            // Slot 2 holds the cell offset along x and slot 3 the one along z; PlaceCellQuad
            // relies on this order.
            quad->m_data[2] = j;
            quad->m_data[3] = i;
            quad->m_alpha = 255;
            quad->SetColor(255, 255, 255);
            quad->SetTexture("effect\\torch_violet08.bmp");
            quad->m_size = 8.0f;
            m_particles.push_back(quad);
        }
    }
}

void CCellRangeEffect::Process() {
    for (CParticle* quad : m_particles) {
        // This reset has to come first: PlaceCellQuad adds the cell offset to m_pos, so without it
        // the quads would move further out on each tick.
        quad->m_pos = m_pos;
        PlaceCellQuad(quad);
        ++quad->m_age;
    }
}

void CCellRangeEffect::PlaceCellQuad(CParticle* quad) {
    const float x = quad->m_pos.x + static_cast<float>(quad->m_data[2]) * m_cellSize;
    const float z = quad->m_pos.z + static_cast<float>(quad->m_data[3]) * m_cellSize;
    quad->m_pos = C3dVector{x, GroundHeight(x, z) - kLift, z};
    const CView* camera = GetEffectCamera();
    C3dMatrix turn;
    turn.MakeRotationX((camera != nullptr ? camera->latitude : 0.0f) / 180.0f * kPi);
    turn.RotateX(kHalfTurn);
    C3dMatrix scale;
    scale.MakeScale(quad->m_size, quad->m_size, 1.0f);
    quad->m_transform.Multiply(scale, turn);
}

void CCellRangeEffect::Render() {
    for (CParticle* quad : m_particles) {
        // Texture, size and blend are applied again at every drawing.
        quad->SetTexture("effect\\caltrops.bmp");
        // PlaceCellQuad scales by m_size, so this value reaches the transform at the next Process.
        quad->m_size = 2.5f;
        quad->m_destBlend = 6;
        quad->RenderQuad(0, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
}

void CCellRangeEffect::ReleaseParticles() {
    for (CParticle* quad : m_particles) {
        FreeParticle(quad);
    }
    m_particles.clear();
}
