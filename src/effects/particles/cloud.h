// One wandering cloud: a camera-facing quad with one of four cloud textures, placed at a
// random offset from the effect, drifting sideways, pulsing in size and fading in and out;
// a cloud that has faded away comes back as a fresh random one.
#pragma once

#include "effects/particles/effect.h"
#include "platform/win32/win_types.h"

class CCloud : public CEffect {
public:
    CCloud();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    void Respawn();
    void Step();
    void Fade();
    void Wander();

    CParticle* m_particle = nullptr;
    int m_wanderX = 0;
    int m_wanderXTarget = 0;
    int m_wanderZ = 0;
    int m_wanderZTarget = 0;
    float m_fade = 0.0f;
    int m_pulse = 0;
    float m_baseSize = 0.0f;
    float m_sizeSwing = 0.0f;
    BYTE m_red = 255;
    BYTE m_green = 255;
    BYTE m_blue = 255;
    int m_fadeInEnd = 0;
    int m_fadeOutStart = 0;
    float m_fadeInStep = 0.0f;
    float m_fadeOutStep = 0.0f;
    float m_offsetBase = 0.0f;
    float m_heightBase = 0.0f;
    int m_offsetRange = 0;
    int m_heightRange = 0;
};
