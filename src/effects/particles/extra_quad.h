// A particle queues its own primitive record, so it can show only one quad a frame: a
// second draw in the same frame would overwrite the first. Effects that draw a particle
// several times a frame give each extra draw a helper particle of its own.
#pragma once

#include "effects/particles/particle.h"

// Draws `from`'s quad (texture, colour, alpha, blend, position, corners and transform)
// through `via`, whose record then holds the draw.
void RenderQuadVia(CParticle* via, const CParticle& from, BYTE noBillboard, float vTop, float vBottom, float uLeft,
                   float uRight, BYTE primFlag, BYTE useDepth);
