// A quaternion stored w first (w, x, y, z).
#pragma once

#include "foundation/3d_vector.h"

class C3dMatrix;

class C3dQuaternion {
public:
    float w;
    float x;
    float y;
    float z;

    void Set(float nw, float nx, float ny, float nz) {
        w = nw;
        x = nx;
        y = ny;
        z = nz;
    }
    C3dQuaternion Scale(float s) const { return {w * s, x * s, y * s, z * s}; }
    C3dQuaternion Add(const C3dQuaternion& p) const { return {w + p.w, x + p.x, y + p.y, z + p.z}; }

    static float Dot(const C3dQuaternion& p, const C3dQuaternion& q);
    // The Hamilton product p * q.
    static C3dQuaternion Multiply(const C3dQuaternion& p, const C3dQuaternion& q);
    // (cos(a/2), axis * sin(a/2)); exactly (1, 0, 0, 0) for angle 0.
    static C3dQuaternion FromAxisAngle(const C3dVector& axis, float angle);
    // Angles about z, y and x.
    static C3dQuaternion FromEuler(float zAngle, float yAngle, float xAngle);
    // The inverse of C3dMatrix::MakeFromQuaternion; w comes out non-negative.
    static C3dQuaternion FromMatrix(const C3dMatrix& m);
    static C3dQuaternion Slerp(float t, const C3dQuaternion& p, const C3dQuaternion& q);

    // angle = 2 acos(w), axis = (x, y, z) / sin(angle / 2) (zero axis for angle 0).
    void ToAxisAngle(C3dVector& axis, float& angle) const;
};
