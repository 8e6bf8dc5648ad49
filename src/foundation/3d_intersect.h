// Rays, oriented boxes and the picking tests on them.
#pragma once

#include "foundation/3d_vector.h"

struct C3dRay {
    C3dVector origin;
    C3dVector dir; // unit length
    float length;
};

struct C3dBox {
    float halfSize[3]; // half extents along the three axes
    C3dVector center;
    C3dVector axis[3]; // unit axes
};

// Ray against triangle (P0, P1, P2): u and v are the barycentric weights of P1 and P2,
// t the distance along the ray. The "Within" form needs 0 <= t <= ray length; the other
// takes the ray as a whole line.
bool IntersectRayTriangleWithin(const C3dRay& ray, const C3dVector& p0, const C3dVector& p1, const C3dVector& p2,
                                float& u, float& v, float& t);
bool IntersectRayTriangle(const C3dRay& ray, const C3dVector& p0, const C3dVector& p1, const C3dVector& p2, float& u,
                          float& v, float& t);

// Slab test; the "Within" form needs the entry (or, from inside, the exit) within the ray length.
bool IntersectRayBoxWithin(const C3dRay& ray, const C3dBox& box);
bool IntersectRayBox(const C3dRay& ray, const C3dBox& box);

// Squared distance from p to the line through the ray.
float DistanceSquaredToRay(const C3dRay& ray, const C3dVector& p);
