// A square of ground cells around the effect's cell repainted with a dark ground texture
// that slowly scrolls over a fixed translucent layer; each tile is drawn on its map cell,
// so the square follows the terrain. The launch parameter gives the side.
#pragma once

#include <vector>

#include "effects/particles/effect.h"

class CMultiTexParticle;

class CEvilLandEffect : public CEffect {
public:
    CEvilLandEffect();

    void Init() override;
    void Process() override;
    void Render() override;
    void ReleaseParticles() override;

    // The side asked for, cut to the larger side of the current map's attribute grid (0
    // without a map).
    static int ClampSide(int side);

    std::vector<CMultiTexParticle*> m_tiles;
    int m_side = 0; // tiles per side after the cut
};
