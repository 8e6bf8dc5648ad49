/*
 * Each ray test keeps its geometry in a private helper that works out distances along the ray's
 * direction, and the public functions choose whether the ray's length limits the hit. Those
 * distances are true lengths only because the direction is a unit vector. The box helper drops a
 * box lying wholly behind the origin, while the triangle helper can return a negative t.
 */
#include "foundation/3d_intersect.h"

namespace {

constexpr float kParallel = 1e-5f;
constexpr float kFar = 999999.0f;

// Steps 1 to 4 of the triangle test; stores u and v as they pass and t at the end.
bool HitsTrianglePlane(const C3dRay& ray, const C3dVector& p0, const C3dVector& p1, const C3dVector& p2, float& u,
                       float& v, float& t) {
    C3dVector e1;
    C3dVector e2;
    VecSub(e1, p1, p0);
    VecSub(e2, p2, p0);
    C3dVector p;
    p.Cross(ray.dir, e2);
    float det = e1.Dot(p);
    // Both signs of det pass, so the triangle is hit from either side. det grows with the
    // triangle's area: legs of 0.003 at a right angle give at most 9e-6 and count as parallel.
    if (det > -kParallel && det < kParallel) {
        return false;
    }
    C3dVector s;
    VecSub(s, ray.origin, p0);
    float hitU = s.Dot(p) / det;
    if (hitU < 0.0f || hitU > 1.0f) {
        return false;
    }
    // Written before v is tested, so a miss can still change the caller's u.
    u = hitU;
    C3dVector q;
    q.Cross(s, e1);
    float hitV = ray.dir.Dot(q) / det;
    if (hitV < 0.0f || hitU + hitV > 1.0f) {
        return false;
    }
    v = hitV;
    // For P0 (0,0,0), P1 (1,0,0), P2 (0,1,0), origin (0.25,0.5,-2) and direction (0,0,1), det is
    // -1 and the results are u 0.25, v 0.5, t 2.
    t = e2.Dot(q) / det;
    return true;
}

// The slab test; fills the entry and exit distances when the ray's line meets the box.
bool HitsBox(const C3dRay& ray, const C3dBox& box, float& tMin, float& tMax) {
    tMin = -kFar;
    tMax = kFar;
    C3dVector w;
    VecSub(w, box.center, ray.origin);
    for (int i = 0; i < 3; ++i) {
        float f = box.axis[i].Dot(ray.dir);
        float e = box.axis[i].Dot(w);
        float h = box.halfSize[i];
        if (f > kParallel || f < -kParallel) {
            // The two faces lie at e + h and e - h along this axis. With e 10, h 2 and f 0.5 they
            // are met at 24 and 16; a negative f swaps the order, hence the sorting below.
            float t1 = (e + h) / f;
            float t2 = (e - h) / f;
            float nearer = t1 < t2 ? t1 : t2;
            float farther = t1 < t2 ? t2 : t1;
            if (nearer > tMin) {
                tMin = nearer;
            }
            if (farther < tMax) {
                tMax = farther;
            }
            if (tMin > tMax || tMax < 0.0f) {
                return false;
            }
        } else if (-e - h > 0.0f || h - e < 0.0f) {
            // The line runs parallel to these two faces and outside them, so it can never enter.
            return false;
        }
    }
    return true;
}

} // namespace

bool IntersectRayTriangleWithin(const C3dRay& ray, const C3dVector& p0, const C3dVector& p1, const C3dVector& p2,
                                float& u, float& v, float& t) {
    return HitsTrianglePlane(ray, p0, p1, p2, u, v, t) && t >= 0.0f && t <= ray.length;
}

bool IntersectRayTriangle(const C3dRay& ray, const C3dVector& p0, const C3dVector& p1, const C3dVector& p2, float& u,
                          float& v, float& t) {
    return HitsTrianglePlane(ray, p0, p1, p2, u, v, t);
}

bool IntersectRayBoxWithin(const C3dRay& ray, const C3dBox& box) {
    float tMin = 0.0f;
    float tMax = 0.0f;
    if (!HitsBox(ray, box, tMin, tMax)) {
        return false;
    }
    // An entry at or behind the origin means the ray starts inside, so the exit decides: with the
    // exit at 3, a ray of length 1 gives false.
    float t = tMin > 0.0f ? tMin : tMax;
    return t <= ray.length;
}

bool IntersectRayBox(const C3dRay& ray, const C3dBox& box) {
    float tMin = 0.0f;
    float tMax = 0.0f;
    return HitsBox(ray, box, tMin, tMax);
}

float DistanceSquaredToRay(const C3dRay& ray, const C3dVector& p) {
    C3dVector w;
    VecSub(w, p, ray.origin);
    // The length of w along the ray, valid for a unit direction; taking that part away leaves the
    // perpendicular offset.
    float k = w.Dot(ray.dir);
    C3dVector off = {w.x - ray.dir.x * k, w.y - ray.dir.y * k, w.z - ray.dir.z * k};
    return off.Dot(off);
}
