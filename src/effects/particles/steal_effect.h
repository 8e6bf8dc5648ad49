// Ten sprite sparkles thrown out from the effect position that slow down, shrink and
// bounce on the ground. No effect type creates it.
#pragma once

#include <list>

#include "effects/particles/effect.h"

class CSpriteParticle;

class CSteal : public CEffect {
public:
    CSteal();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return !IsTimeUp(); }

    void InitSparkles();
    // One tick of sparkle `index`.
    void StepSparkle(CSpriteParticle* p, int index);

    std::list<CSpriteParticle*> m_sparkles;
    C3dVector m_offsets[10] = {};
};
