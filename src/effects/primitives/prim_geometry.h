// Angles, corner sets and the small shape kernels the primitive families share: the walk
// over a band's arc, the foot and top of a tilted band, the camera-facing quad and the
// segment of a tube. Whole degrees throughout, read from the per-degree tables.
#pragma once

#include <cstdint>

#include "foundation/3d_vector.h"

class C3dMatrix;
struct CScreenVertex;

// The direction of (x, y) in whole degrees 0..359 by the cosine table; 180 for a zero
// vector.
void AngleFromVectorByTable(float x, float y, std::int16_t* angle);

// Every corner turned about x by the pitch, then about y by the yaw (-360..360).
void RotateCornersToCamera(C3dVector (&corners)[4], std::int16_t yaw, std::int16_t pitch);

// A cleared vertex (specular 0xFF000000) filled with the projection of the point.
void ProjectToTLVertex(CScreenVertex* out, const C3dMatrix* view, const C3dVector& point);

// Corner offsets (size cos t, 0, size sin t) at t = 0, 90, 180, 270, and at 45, 135, 225, 315.
void DiamondCorners(float size, C3dVector (&corners)[4]);
void SquareCorners(float size, C3dVector (&corners)[4]);

// A (current, target) pair drifting at random over 0..359: current moves toward the
// target by `down` or `up` and a new target is drawn once it is passed.
void WanderAngle(float* pair, float down, float up);

// The corner offsets turned to the camera (yaw, pitch) and placed around the centre.
void CameraFacingQuad(const C3dVector (&offsets)[4], const C3dVector& centre, int yaw, int pitch,
                      C3dVector (&corners)[4]);

// The points of a band over an arc: point i at (start + i x step) mod 360 while
// i x step <= arc; the index stops growing at `lastIndex`; a full turn (arc 360) closes
// on the start angle. A step that is not above 0 gives no points.
struct ArcPoint {
    int index;
    int angle;
};
class ArcWalk {
public:
    ArcWalk(int start, int arc, int step, int lastIndex);
    // The next point; false when the walk is over.
    bool Next(ArcPoint* point);

private:
    int m_start, m_arc, m_step, m_lastIndex;
    int m_i = 0;
};

// The foot (r cos a, lift, r sin a) and top ((r + e cos t) cos a, -(e sin t) + lift, (r + e cos t) sin a)
// of a band of height e tilted by t at angle a on a ring of radius r.
void BandPoint(float radius, int angle, float height, int tilt, float lift, C3dVector* foot, C3dVector* top);

// One quad of a tube: ring points at the two angles around both centres, in the order
// (first centre a0, first centre a1, second centre a1, second centre a0).
void TubeSegment(const C3dVector& from, const C3dVector& to, float radius, int a0, int a1, C3dVector (&corners)[4]);
