// Sixteen bundles of glowing streaks that arc out from the effect position in hops that
// shrink, each streak drawn as a thin triangular tube, fading after a while. No effect
// type creates it.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CHitLineEffect : public CEffect {
public:
    static constexpr int kBundles = 16;
    static constexpr int kStreaksPerBundle = 20;
    static constexpr int kHistory = 21;

    CHitLineEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return m_frame < m_duration; }

    void StepStreak(CParticle* p);
    void DrawStreak(CParticle* p);

    // The streak's intensity (a 16-bit value).
    static int Intensity(const CParticle* p);
    // History entry n: the angle in degrees and the completed half-turns.
    static float& HistoryAngle(CParticle* p, int n) { return p->m_work[3 + n].f; }
    static unsigned char& HistoryTurns(CParticle* p, int n) {
        return reinterpret_cast<unsigned char*>(&p->m_work[24])[n];
    }
    // The streak point of history entry n, relative to the effect position.
    static C3dVector HistoryPoint(CParticle* p, int n);

    std::vector<CParticle*> m_streaks;
    // Two per streak: the helper particles that draw the tube's second and third sides.
    std::vector<CParticle*> m_tubeSides;
    float m_lastCorners[6] = {};
};
