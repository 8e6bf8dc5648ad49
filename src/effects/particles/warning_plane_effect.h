// Pulsing red tiles on the cells of a coming area attack. The effect makes no tiles itself:
// the notice that announces the area adds one per cell and sets when the warning ends.
#pragma once

#include <vector>

#include "effects/particles/effect.h"
#include "platform/win32/win_types.h"

class CWarningPlaneEffect : public CEffect {
public:
    CWarningPlaneEffect();

    void Process() override;
    void Render() override;
    void ReleaseParticles() override;
    // Ends once the end time has passed; before it is armed, with the owner.
    bool IsAlive() override;

    // A tile at the world point (a cell's centre on the ground).
    void AddTile(float x, float y, float z);
    // Whether the armed end time has passed at `now`, on the wrapping millisecond counter.
    bool HasEnded(DWORD now) const;

    std::vector<CParticle*> m_particles;
    BYTE m_pulseUp = 0;  // the alpha pulse shared by all tiles: 1 rising, 0 falling
    DWORD m_endTime = 0; // timeGetTime of the end; 0 not armed (nothing pulses or draws)

private:
    void PulseTile(CParticle* tile);
};
