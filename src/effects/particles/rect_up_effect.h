// Rising walls: nine small square walls in a 3 x 3 grid, 5 units apart, each a closed ring
// of four glowing panels whose height breathes and whose blue pulses. After 1880 ticks
// the panels fade; the walls stay, faded, while their owner is there.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "foundation/3d_vector.h"

class CRectUpEffect : public CEffect {
public:
    static constexpr int kEdgesPerWall = 5;

    CRectUpEffect();

    void Init() override;
    void Process() override;
    // Panels of one wall join edge to edge in creation order; edge 0 is never drawn.
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return IsOwnerAlive(); }
    void ScheduleSounds() override;

    // Steps the colour phase and tints the panel by it; nothing for a null particle.
    virtual void UpdatePanelColor(CParticle* p);
    // The panel texture; nothing for a null particle.
    virtual void ApplyPanelTexture(CParticle* p);

    // Height phase, fade, height, colour and facing of one edge.
    void StepEdge(CParticle* p);

    C3dVector m_prevBottom{0.0f, 0.0f, 0.0f};
    C3dVector m_prevTop{0.0f, 0.0f, 0.0f};
    int m_fadeStartAge = 0;
    std::vector<CParticle*> m_particles;
};
