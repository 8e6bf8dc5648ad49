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
// i x step <= arc (or < arc with ArcEnd::Exclusive); the index stops growing at
// `lastIndex`; a full turn (arc 360) closes on the start angle at the point whose raw
// index is `lastIndex` (or every point whose capped index is, with FromLastIndex). A step
// that is not above 0 gives no points.
struct ArcPoint {
    int index;
    int angle;
};
enum class ArcEnd { Inclusive, Exclusive };
enum class ArcClose { Never, AtLastIndex, FromLastIndex };
struct ArcRule {
    ArcEnd end = ArcEnd::Inclusive;
    ArcClose close = ArcClose::AtLastIndex;
};
class ArcWalk {
public:
    ArcWalk(int start, int arc, int step, int lastIndex, ArcRule rule = {});
    // The next point; false when the walk is over.
    bool Next(ArcPoint* point);

private:
    int m_start, m_arc, m_step, m_lastIndex;
    ArcRule m_rule;
    int m_i = 0;
};

// The foot (r cos a, lift, r sin a) and top ((r + e cos t) cos a, -(e sin t) + lift, (r + e cos t) sin a)
// of a band of height e tilted by t at angle a on a ring of radius r: tilt 0 lies flat,
// leaning outward, tilt 90 stands upright.
void BandPoint(float radius, int angle, float height, int tilt, float lift, C3dVector* foot, C3dVector* top);
// The same, with the top leaning along its own direction `lean` instead of outward.
void BandPointLeaning(float radius, int angle, float height, int tilt, int lean, float lift, C3dVector* foot,
                      C3dVector* top);
