/*
 * Checks ray queries against triangles and oriented boxes, and point-to-line distances, with
 * inputs whose answers can be worked out by hand. The triangle and box tests run tables of rays
 * through two forms of a query: one that ignores the ray's length and one, ending in Within, that
 * respects it. The tests share the triangle corners and box builder but no changing state, so they
 * can run in any order.
 */
#include <gtest/gtest.h>

#include "foundation/3d_intersect.h"

namespace {

const C3dVector kP0 = {0, 0, 0};
const C3dVector kP1 = {1, 0, 0};
const C3dVector kP2 = {0, 1, 0};

C3dRay Ray(C3dVector origin, C3dVector dir, float length) { return {origin, dir, length}; }

// u, v and t are compared only when hit is true. A hit may have a negative t, because the form
// without a length takes the whole line, behind the origin too.
struct TriangleCase {
    C3dRay ray;
    bool hit;
    bool hitWithin;
    float u, v, t;
};

TEST(IntersectRayTriangle, HitsInsideAndOnEdgesMissesOutsideAndParallel) {
    const TriangleCase cases[] = {
        {Ray({0.25f, 0.25f, -1}, {0, 0, 1}, 10), true, true, 0.25f, 0.25f, 1},
        {Ray({0, 0.5f, -2}, {0, 0, 1}, 10), true, true, 0, 0.5f, 2},            // edge u = 0
        {Ray({0.5f, 0.5f, -1}, {0, 0, 1}, 10), true, true, 0.5f, 0.5f, 1},      // edge u + v = 1
        {Ray({0.25f, 0.25f, -5}, {0, 0, 1}, 4), true, false, 0.25f, 0.25f, 5},  // beyond the length
        {Ray({0.25f, 0.25f, 1}, {0, 0, 1}, 10), true, false, 0.25f, 0.25f, -1}, // behind the origin
        {Ray({0.8f, 0.8f, -1}, {0, 0, 1}, 10), false, false, 0, 0, 0},
        {Ray({-0.1f, 0.2f, -1}, {0, 0, 1}, 10), false, false, 0, 0, 0},
        {Ray({0.2f, 0.2f, -1}, {1, 0, 0}, 10), false, false, 0, 0, 0}, // parallel to the plane
    };
    for (const TriangleCase& c : cases) {
        // No row expects -9, so an output left unwritten on a hit fails the comparisons below.
        float u = -9, v = -9, t = -9;
        EXPECT_EQ(IntersectRayTriangle(c.ray, kP0, kP1, kP2, u, v, t), c.hit);
        if (c.hit) {
            EXPECT_NEAR(u, c.u, 1e-6f);
            EXPECT_NEAR(v, c.v, 1e-6f);
            EXPECT_NEAR(t, c.t, 1e-6f);
        }
        EXPECT_EQ(IntersectRayTriangleWithin(c.ray, kP0, kP1, kP2, u, v, t), c.hitWithin);
    }
}

C3dBox UnitBox() {
    C3dBox box{};
    box.halfSize[0] = box.halfSize[1] = box.halfSize[2] = 1;
    box.center = {0, 0, 0};
    box.axis[0] = {1, 0, 0};
    box.axis[1] = {0, 1, 0};
    box.axis[2] = {0, 0, 1};
    return box;
}

struct BoxCase {
    C3dRay ray;
    bool hit;
    bool hitWithin;
};

// In the last row x is inside its slab from 4 / 0.7071 = 5.66 to 8.49 and y from 1.41 to 4.24. The
// ray leaves y before it enters x, so it misses.
TEST(IntersectRayBox, SlabTestWithAndWithoutTheLength) {
    const BoxCase cases[] = {
        {Ray({-5, 0, 0}, {1, 0, 0}, 10), true, true},
        {Ray({-5, 0, 0}, {1, 0, 0}, 3), true, false}, // entry at 4
        {Ray({0, 0, 0}, {1, 0, 0}, 2), true, true},   // from inside: exit at 1
        {Ray({0, 0, 0}, {1, 0, 0}, 0.5f), true, false},
        {Ray({5, 0, 0}, {1, 0, 0}, 100), false, false},   // pointing away
        {Ray({-5, 2, 0}, {1, 0, 0}, 100), false, false},  // parallel, outside the y slab
        {Ray({-5, 0.5f, 0}, {1, 0, 0}, 100), true, true}, // parallel, inside
        {Ray({-5, -5, 0}, {0.70710678f, 0.70710678f, 0}, 100), true, true},
        {Ray({-5, -2, 0}, {0.70710678f, 0.70710678f, 0}, 100), false, false},
    };
    C3dBox box = UnitBox();
    for (const BoxCase& c : cases) {
        EXPECT_EQ(IntersectRayBox(c.ray, box), c.hit);
        EXPECT_EQ(IntersectRayBoxWithin(c.ray, box), c.hitWithin);
    }
}

TEST(IntersectRayBox, OrientedBox) {
    C3dBox box = UnitBox();
    box.halfSize[0] = 3;
    box.halfSize[2] = 0.2f;
    box.center = {10, 0, 0};
    // Long along the diagonal of x and z.
    box.axis[0] = {0.70710678f, 0, 0.70710678f};
    box.axis[2] = {-0.70710678f, 0, 0.70710678f};
    // The box reaches 3 * 0.7071 + 0.2 * 0.7071 = 2.26 from its center along x. This ray is 2 away
    // and hits; the next one is 4 away and misses.
    EXPECT_TRUE(IntersectRayBox(Ray({12, 0, -10}, {0, 0, 1}, 100), box));  // crosses the long side
    EXPECT_FALSE(IntersectRayBox(Ray({14, 0, -10}, {0, 0, 1}, 100), box)); // passes beyond its end
}

TEST(DistanceSquaredToRay, MeasuresToTheWholeLine) {
    C3dRay ray = Ray({1, 1, 1}, {1, 0, 0}, 2);
    // The offset from the origin is (5, 3, 4). The 5 along the ray drops out, leaving 9 + 16 = 25,
    // and the ray's length of 2 does not clamp the nearest point.
    EXPECT_FLOAT_EQ(DistanceSquaredToRay(ray, {6, 4, 5}), 25.0f);
    EXPECT_FLOAT_EQ(DistanceSquaredToRay(ray, {-6, 4, 1}), 9.0f); // behind the origin too
    EXPECT_FLOAT_EQ(DistanceSquaredToRay(ray, {3, 1, 1}), 0.0f);
}

} // namespace
