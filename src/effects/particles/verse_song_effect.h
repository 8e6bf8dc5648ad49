// A green ring column: a wall of twenty quads standing on a small circle that stays flat
// for twenty ticks, swells to its full height, spins a degree per tick and then sinks
// back to nothing. It lasts 350 ticks whatever its owner does.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "foundation/3d_vector.h"

class CVerseSongEffect : public CEffect {
public:
    static constexpr int kSegments = 22;

    CVerseSongEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    bool IsAlive() override { return m_frame < m_duration; }
    // A start sound for type 715 only, so the ring of type 1059 is silent.
    void ScheduleSounds() override;

    // Places the segment's edge on the ring; segments 1 to 20 join it to the previous edge.
    void BuildSegment(CParticle* p);
    // Height factor and transform of the segment at its age.
    void StepSegment(CParticle* p);

    C3dVector m_prevBottom{0.0f, 0.0f, 0.0f};
    C3dVector m_prevTop{0.0f, 0.0f, 0.0f};
    std::vector<CParticle*> m_segments;
};
