// The general particle emitter: a fixed set of particles at the effect's position that
// come alive at a random rate, fly with a random start velocity under a constant
// acceleration, fade in, fade out in their last second and are recycled. Maps place
// emitters and their effect definitions tune them by number (effect_script_functions.h).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "effects/particles/effect.h"

// Which particles of an emitter are alive: every particle it owns, in address order,
// with its flag, plus the number alive.
class CParticleActiveSet {
public:
    // Adds the particle as inactive; one that is present keeps its flag.
    void Add(CParticle* particle);
    // The first inactive particle becomes active and is returned; null when all are.
    CParticle* Activate();
    void Deactivate(CParticle* particle);
    bool IsActive(CParticle* particle) const;
    void Clear();
    int GetActiveCount() const { return m_activeCount; }
    int GetSize() const { return static_cast<int>(m_flags.size()); }

private:
    std::map<CParticle*, bool> m_flags;
    int m_activeCount = 0;
};

class CEmitterEffect : public CEffect {
public:
    // Particle counts from scripts are held to this (no map's data comes near it).
    static constexpr int kMaxParticleCount = 10000;
    // Render flags of the emitter's particles.
    static constexpr int kParticleRenderFlags = 5;

    CEmitterEffect();

    void Init() override;
    // Out of range the emitter stops emitting and is culled once no particle is alive;
    // returns whether it is in range (the tick reads m_culled).
    bool UpdateCulling() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override;
    // Restarts every particle with the current values (which particles live stays).
    void UpdateEmitters() override;
    // (Re)starts one particle from the emitter's values.
    virtual void EmitParticle(CParticle* particle);
    // One tick of one particle.
    virtual void StepParticle(CParticle* particle);

    // This tick's new particles at the drawn rate, with the fraction carried over.
    void EmitNew();
    void MoveParticle(CParticle* particle);
    void DrawParticle(CParticle* particle);
    // A new count (held to 0..kMaxParticleCount) rebuilds every particle.
    void SetParticleCount(int count);
    void SetSpeed(float speed);
    void SetColor(int red, int green, int blue, int alphaMax);
    void SetParticleTexture(std::string name);

    C3dVector m_velocityMin{-2.0f, 2.0f, -2.0f};
    C3dVector m_velocityMax{2.0f, -1.0f, 2.0f};
    C3dVector m_accel{0.7f, -2.0f, 1.0f};
    C3dVector m_spread{-1.0f, 2.0f, -1.0f};
    float m_emitCarry = 0.0f;
    float m_frameTime = 1.0f / 60.0f;
    float m_sizeMin = 3.0f;
    float m_sizeMax = 8.0f;
    float m_lifeMin = 5.0f;
    float m_lifeMax = 10.0f;
    float m_rateMin = 20.0f;
    float m_rateMax = 100.0f;
    int m_red = 255;
    int m_green = 255;
    int m_blue = 255;
    int m_alphaMax = 255; // stored, not used
    std::string m_textureName = "smoke2.bmp";
    int m_srcBlend = 5;  // -1 leaves the particle's
    int m_destBlend = 2; // -1 leaves the particle's
    int m_particleCount = 40;
    float m_speed = 1.0f;
    BYTE m_useDepth = 1;
    std::vector<CParticle*> m_particles;
    CParticleActiveSet m_active;
    int m_lifetime = -1; // ticks; 0 or less: unlimited
};
