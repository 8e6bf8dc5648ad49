/*
 * Shows one textured sign above its owner and rebuilds its matrix on each tick so that it keeps
 * facing the camera. Init makes the particle, Process writes the matrix that places it, and Render
 * draws the quad with texture coordinates cut to the image. If no particle can be made the list
 * stays empty and the later steps do nothing.
 */
#include "effects/particles/soul_unity_effect.h"

#include "actors/game_actor.h"
#include "effects/particles/effect_memory_mgr.h"
#include "effects/particles/effect_view_angles.h"
#include "foundation/trig_tables.h"
#include "graphics/3d_device.h"
#include "graphics/texture.h"

namespace {

constexpr int kRenderFlags = 0;
// Negative y is up, so -20 sits higher than -15.
constexpr float kHeadHeight = -15.0f;
constexpr float kCostumeHeadHeight = -20.0f;

// Turns towards the camera: its latitude about x, then its longitude about y.
C3dMatrix FacingCamera() {
    C3dMatrix m;
    m.MakeRotationX(DegreesToRadians(EffectCameraLatitude()));
    m.RotateY(DegreesToRadians(EffectCameraLongitude()));
    return m;
}

} // namespace

CSoulUnityEffect::CSoulUnityEffect() : CEffect(1222) {}

void CSoulUnityEffect::Init() {
    CParticle* p = NewParticle(m_pos, kRenderFlags);
    if (p == nullptr) {
        return;
    }
    p->SetTexture("effect\\soul_unity\\soul_unity.bmp");
    p->m_data[0] = m_type;
    p->m_data[1] = 1;
    p->m_data[2] = 1;
    p->m_data[3] = 0;
    p->m_size = 2.5f;
    p->m_depthBias = 0.035f;
    p->ResetCorners();
    m_particles.push_back(p);
}

// The owner is looked up again on each call, so putting on or taking off the costume moves the
// sign at the next tick. An owner that is not found gets the lower height.
C3dVector CSoulUnityEffect::HeadOffset() const {
    float h = kHeadHeight;
    if (const CGameActor* owner = FindActorById(m_ownerId); owner != nullptr && owner->m_ridingCostume != 0) {
        h = kCostumeHeadHeight;
    }
    return FacingCamera().TransformDirection(C3dVector{0.0f, h, 0.0f});
}

void CSoulUnityEffect::Process() {
    for (CParticle* p : m_particles) {
        const C3dVector offset = HeadOffset();
        C3dMatrix place;
        place.MakeTranslation(m_pos.x + offset.x, m_pos.y + offset.y, m_pos.z + offset.z);
        // The order matters: scale, then turn, then move. Moving earlier would let the scale and
        // the turn act on the position as well.
        p->m_transform.MakeScale(p->m_size, p->m_size, 1.0f);
        p->m_transform.Multiply(p->m_transform, FacingCamera());
        p->m_transform.Multiply(p->m_transform, place);
    }
}

void CSoulUnityEffect::Render() {
    for (CParticle* p : m_particles) {
        const CTexture* texture = p->m_texture;
        // The sizes are divisors below, so a texture without a positive width and height is
        // skipped.
        if (texture == nullptr || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) {
            continue;
        }
        const float width = static_cast<float>(texture->GetWidth());
        const float height = static_cast<float>(texture->GetHeight());
        // The image part only, shifted by the texel offset and flipped upright.
        const float vTop = (static_cast<float>(texture->GetImageHeight()) + g_TexelOffset.v) / height;
        const float vBottom = g_TexelOffset.v / height;
        const float uLeft = g_TexelOffset.u / width;
        // The image may fill just part of its texture: 50 texels of a width of 64, with no texel
        // offset, end at u = 0.78.
        const float uRight = (static_cast<float>(texture->GetImageWidth()) + g_TexelOffset.u) / width;
        p->RenderQuad(1, vTop, vBottom, uLeft, uRight, 0, 1);
    }
}

void CSoulUnityEffect::ReleaseParticles() {
    for (CParticle* p : m_particles) {
        FreeParticle(p);
    }
    m_particles.clear();
}
