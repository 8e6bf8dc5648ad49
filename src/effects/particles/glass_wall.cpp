/*
 * Surrounds the owner with four upright panels and runs a nested animation effect inside them.
 * Init orients the panels by the owner's angle and launches the inner effect; Process changes
 * panel height, alpha and placement, and Render rebuilds the corners from that height. The inner
 * effect gets its Process and Render calls from here, after the panels.
 */
#include "effects/particles/glass_wall.h"

#include "actors/game_actor.h"
#include "effects/particles/alpha_ramp.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/ribbon_segment.h"
#include "effects/particles/ez2str_effect.h"
#include "foundation/trig_tables.h"

namespace {

constexpr int kRenderFlags = 1;
// Panel work values (floats).
constexpr int kHeight = 3;
constexpr int kStep = 4;
constexpr int kFade = 5;
constexpr int kMax = 6;
constexpr int kFlip = 7;

} // namespace

CGlassWall::CGlassWall() : CEffect(13) { m_duration = 9999; }

CGlassWall::~CGlassWall() {
    // ReleaseParticles of this class frees only the panels, so the inner effect's particles are
    // given back here, before m_inner is destroyed.
    if (m_inner != nullptr) {
        m_inner->ReleaseParticles();
    }
}

void CGlassWall::Init() {
    int facing = 180;
    if (const CGameActor* owner = FindActorById(m_ownerId)) {
        facing = static_cast<int>(180.0f - owner->m_angle);
        // An angle of 270 gives -90, which becomes 270; without an owner the facing stays 180.
        if (facing < 0) {
            facing += 360;
        }
    }
    const float f = static_cast<float>(facing);
    // At facing 0 the panels close a box 6 units long in x and 5.2 in z: a half width of 3 spans
    // the sides at z 2.6 and -2.6, and 2.6 those at x 3 and -3.
    AddPanel(f + 90.0f, 3.0f, C3dVector{0.0f, 0.0f, 2.6f});
    AddPanel(f + 90.0f, 3.0f, C3dVector{0.0f, 0.0f, -2.6f});
    AddPanel(f, 2.6f, C3dVector{3.0f, 0.0f, 0.0f});
    AddPanel(f, 2.6f, C3dVector{-3.0f, 0.0f, 0.0f});
    LaunchInner();
}

void CGlassWall::AddPanel(float angle, float halfWidth, const C3dVector& offset) {
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    p->m_size = halfWidth;
    p->m_speed = 0.25f;
    p->m_alpha = 0;
    p->m_rotation = angle;
    p->m_offset = offset;
    p->m_work[kHeight].f = 40.0f;
    p->m_work[kStep].f = 30.0f;
    // Derived from m_duration, so the constructor has to set that first: 9999 - 6 = 9993.
    p->m_work[kFade].f = static_cast<float>(m_duration - 6);
    p->m_work[kMax].f = 180.0f;
    p->m_work[kFlip].f = 50.0f;
    p->SetTexture("effect\\ring_blue.tga");
    m_particles.push_back(p);
}

void CGlassWall::LaunchInner() {
    auto inner = std::make_unique<CEZ2STREffect>();
    inner->SetOwner(m_ownerId);
    inner->SetTarget(m_targetId);
    inner->m_pos = m_pos;
    // Type and position have to be in place before Init runs on the inner effect.
    inner->m_type = m_type;
    inner->Init();
    m_inner = std::move(inner);
}

void CGlassWall::Process() {
    for (CParticle* p : m_particles) {
        // Taken before the flip, so a reversed speed acts from the next tick. Between flips the
        // height changes by 50 * 0.25 = 12.5 units.
        const float height = p->m_work[kHeight].f + p->m_speed;
        const int flip = static_cast<int>(p->m_work[kFlip].f);
        // The zero test guards the modulo against division by zero.
        if (flip != 0 && m_frame % flip == 0) {
            p->m_speed = -p->m_speed;
        }
        p->m_alpha = fx::StepAlphaRamp(p->m_alpha, p->m_work[kStep].f, m_frame, m_duration, p->m_work[kFade].f,
                                       p->m_work[kMax].f);
        C3dMatrix place;
        // The transform carries the full world position, so panels follow m_pos without touching
        // the particle's own m_pos.
        place.MakeTranslation(m_pos.x + p->m_offset.x, m_pos.y + p->m_offset.y, m_pos.z + p->m_offset.z);
        p->m_transform.MakeRotationY(DegToRad(WrapDegrees(static_cast<int>(p->m_rotation))));
        p->m_transform.Multiply(p->m_transform, place);
        p->m_work[kHeight].f = height;
        ++p->m_age;
    }
    if (m_inner != nullptr) {
        m_inner->Process();
    }
}

void CGlassWall::Render() {
    for (CParticle* p : m_particles) {
        const float h = p->m_work[kHeight].f;
        const float s = p->m_size;
        // Local corners lie in the y-z plane, top pair first; negative y is the upper side, and
        // the base stays at 0.
        const float corners[4][3] = {{0.0f, -h, s}, {0.0f, -h, -s}, {0.0f, 0.0f, s}, {0.0f, 0.0f, -s}};
        for (int k = 0; k < 4; ++k) {
            p->m_corners[k].x = corners[k][0];
            p->m_corners[k].y = corners[k][1];
            p->m_corners[k].z = corners[k][2];
        }
        p->RenderQuad(1, 0.0f, 1.0f, 0.0f, 1.0f, 0, 1);
    }
    if (m_inner != nullptr) {
        m_inner->Render();
    }
}

void CGlassWall::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
