// The ribbon chain: a curved band built from quads that share edges. Each segment of a
// chain computes a new edge (a base point and a top point); its quad stretches from the
// edge the chain stored last (corners 0 and 2) to the new edge (corners 1 and 3). Segment
// 0 only opens the chain and is never drawn. The classes that build ribbons supply their
// own edge formulas, arc divisions and texture spans.
#pragma once

#include "effects/particles/particle.h"
#include "foundation/3d_vector.h"

// The edge a chain ends on.
struct SRibbonEdge {
    C3dVector base{0.0f, 0.0f, 0.0f};
    C3dVector top{0.0f, 0.0f, 0.0f};
};

// Azimuth of segment n in whole degrees 0..359: trunc(trunc(arcStep / division) x n +
// rotation) mod 360.
int RibbonAzimuth(int arcStep, float division, int n, float rotation);

// The edge of a band around the centre: its base on the circle of `radius` at `azimuth`, its
// top `height` further along the band's tilt (degrees) outward and up.
SRibbonEdge TiltedBandEdge(float radius, float height, int azimuth, int tilt);

// Sets the segment's corners from the new edge (and, for n > 0, the stored one), then
// stores the new edge. Segment 0 keeps the corners it has.
void BuildRibbonSegment(CParticle* segment, int n, const SRibbonEdge& edge, SRibbonEdge* chain);

// Draws segment n (n >= 1; segment 0 is never drawn) with u running from (n + uShift) / 21
// to (n + 1 + uShift) / 21.
void DrawRibbonSegment(CParticle* segment, int n, int uShift, BYTE primFlag);

// A whole degree brought into 0..359.
int WrapDegrees(int degrees);
