/*
 * Holds the arithmetic shared by ribbon effects: an azimuth per segment, a band edge, and the step
 * that joins it to the chain. A caller keeps one SRibbonEdge as the chain and builds its segments
 * in ascending order, starting with 0.
 */
#include "effects/particles/ribbon_segment.h"

#include "foundation/trig_tables.h"

namespace {

void SetCorner(CScreenVertex& corner, const C3dVector& at) {
    corner.x = at.x;
    corner.y = at.y;
    corner.z = at.z;
}

} // namespace

int WrapDegrees(int degrees) {
    // The remainder keeps the sign of its operand, so -30 stays -30 and needs 360 added to become
    // 330.
    const int wrapped = degrees % 360;
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

int RibbonAzimuth(int arcStep, float division, int n, float rotation) {
    // Truncated before it is multiplied: 360 over 21 gives 17, so 21 segments reach 357 degrees,
    // not 360.
    const int perSegment = static_cast<int>(static_cast<float>(arcStep) / division);
    return WrapDegrees(static_cast<int>(static_cast<float>(perSegment * n) + rotation));
}

void BuildRibbonSegment(CParticle* segment, int n, const SRibbonEdge& edge, SRibbonEdge* chain) {
    SetCorner(segment->m_corners[1], edge.top);
    SetCorner(segment->m_corners[3], edge.base);
    // The old edge must be read before it is replaced below.
    if (n != 0) {
        SetCorner(segment->m_corners[0], chain->top);
        SetCorner(segment->m_corners[2], chain->base);
    }
    *chain = edge;
}

void DrawRibbonSegment(CParticle* segment, int n, int uShift, BYTE primFlag) {
    if (n < 1) {
        return;
    }
    const float uLeft = static_cast<float>(n + uShift) / 21.0f;
    const float uRight = static_cast<float>(n + 1 + uShift) / 21.0f;
    segment->RenderQuad(0, 0.0f, 1.0f, uLeft, uRight, primFlag, 1);
}

SRibbonEdge TiltedBandEdge(float radius, float height, int azimuth, int tilt) {
    // With radius 10, height 4 and tilt 60, the top lies 12 units out and about 3.46 up.
    const float reach = radius + height * CosDeg(tilt);
    SRibbonEdge edge;
    edge.base = C3dVector{radius * CosDeg(azimuth), 0.0f, radius * SinDeg(azimuth)};
    edge.top = C3dVector{CosDeg(azimuth) * reach, -height * SinDeg(tilt), SinDeg(azimuth) * reach};
    return edge;
}
