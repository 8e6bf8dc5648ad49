/*
 * Adds animated textures to the plain emitter. A particle draws its set when emitted and keeps
 * that choice in m_work[3], which each step reads to pick an image before the base class moves the
 * particle.
 */
#include "effects/particles/animated_emitter_effect.h"

#include "effects/skill/effect_env.h"

CAnimatedEmitterEffect::CAnimatedEmitterEffect() {
    m_type = 1073;
    m_velocityMin = C3dVector{-3.0f, -1.0f, -3.0f};
    m_velocityMax = C3dVector{3.0f, 1.0f, 3.0f};
    m_accel = C3dVector{0.0f, 0.0f, 0.0f};
    m_spread = C3dVector{0.0f, 0.0f, 0.0f};
    m_sizeMin = 10.0f;
    m_sizeMax = 20.0f;
    m_lifeMin = 3.0f;
    m_lifeMax = 4.0f;
    m_rateMin = 1.0f;
    m_rateMax = 3.0f;
    m_particleCount = 4;
}

void CAnimatedEmitterEffect::Init() {
    m_textureSets[0] = {"EFFECT\\shockwave_a.bmp", "EFFECT\\shockwave_b.bmp", "EFFECT\\shockwave_c.bmp",
                        "EFFECT\\shockwave_d.bmp", "EFFECT\\shockwave_e.bmp"};
    // This set has three different images; the first two are repeated to fill the five places.
    m_textureSets[1] = {"EFFECT\\plazma_a.bmp", "EFFECT\\plazma_b.bmp", "EFFECT\\plazma_c.bmp", "EFFECT\\plazma_a.bmp",
                        "EFFECT\\plazma_b.bmp"};
    CEmitterEffect::Init();
}

void CAnimatedEmitterEffect::EmitParticle(CParticle* particle) {
    particle->m_work[3].f = static_cast<float>(fx::Rand() % 2);
    CEmitterEffect::EmitParticle(particle);
}

void CAnimatedEmitterEffect::StepParticle(CParticle* particle) {
    const int set = particle->m_work[3].f >= 1.0f ? 1 : 0;
    const int age = particle->m_age > 0 ? particle->m_age : 0;
    // Age 39 shows the fifth image, and at age 40 the index 5 % 5 = 0 starts the loop again.
    particle->SetTexture(m_textureSets[set][(age / kTicksPerImage) % kSetLength]);
    CEmitterEffect::StepParticle(particle);
}
