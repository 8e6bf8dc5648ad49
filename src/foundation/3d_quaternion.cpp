/*
 * Converts rotations between quaternion, axis-angle, Euler and matrix form, and combines or blends
 * them. The static functions return new values and share no state; the trigonometry goes through
 * SinF, CosF, SqrtF and std::acos. Angles are in radians, and the formulas give unit quaternions
 * only for a unit axis or a pure rotation matrix.
 */
#include "foundation/3d_quaternion.h"

#include <cmath>

#include "foundation/3d_matrix.h"

float C3dQuaternion::Dot(const C3dQuaternion& p, const C3dQuaternion& q) {
    return p.w * q.w + p.x * q.x + p.y * q.y + p.z * q.z;
}

C3dQuaternion C3dQuaternion::Multiply(const C3dQuaternion& p, const C3dQuaternion& q) {
    return {p.w * q.w - (p.x * q.x + p.y * q.y + p.z * q.z), p.w * q.x + p.x * q.w + p.y * q.z - p.z * q.y,
            p.w * q.y - p.x * q.z + p.y * q.w + p.z * q.x, p.w * q.z + p.x * q.y - p.y * q.x + p.z * q.w};
}

C3dQuaternion C3dQuaternion::FromAxisAngle(const C3dVector& axis, float angle) {
    if (angle == 0.0f) {
        return {1.0f, 0.0f, 0.0f, 0.0f};
    }
    float s = SinF(angle * 0.5f);
    return {CosF(angle * 0.5f), axis.x * s, axis.y * s, axis.z * s};
}

// Expands the product qz * qy * qx of the three half-angle quaternions, so swapping the arguments
// gives another rotation.
C3dQuaternion C3dQuaternion::FromEuler(float zAngle, float yAngle, float xAngle) {
    float ca = CosF(zAngle * 0.5f), sa = SinF(zAngle * 0.5f);
    float cb = CosF(yAngle * 0.5f), sb = SinF(yAngle * 0.5f);
    float cc = CosF(xAngle * 0.5f), sc = SinF(xAngle * 0.5f);
    return {cc * cb * ca + sc * sb * sa, sc * cb * ca - cc * sb * sa, cc * sb * ca + sc * cb * sa,
            cc * cb * sa - sc * sb * ca};
}

C3dQuaternion C3dQuaternion::FromMatrix(const C3dMatrix& matrix) {
    const float(*m)[3] = matrix.m;
    float x4 = 1.0f + m[0][0] - m[1][1] - m[2][2];
    float y4 = 1.0f + m[1][1] - m[0][0] - m[2][2];
    float z4 = 1.0f + m[2][2] - m[0][0] - m[1][1];
    float w4 = 1.0f + m[0][0] + m[1][1] + m[2][2];
    // For a rotation matrix the sums are 4x², 4y², 4z² and 4w². They add up to 4, so the largest
    // is at least about 1 and h can't come near zero. The identity gives w4 = 4, h = 4 and largest
    // = 1.
    float f = z4 > w4 ? z4 : w4;
    if (y4 > f) {
        f = y4;
    }
    if (x4 > f) {
        f = x4;
    }
    float h = 2.0f * SqrtF(f);
    float largest = f / h;
    C3dQuaternion q;
    if (f == x4) {
        q = {(m[2][1] - m[1][2]) / h, largest, (m[1][0] + m[0][1]) / h, (m[2][0] + m[0][2]) / h};
    } else if (f == y4) {
        q = {(m[0][2] - m[2][0]) / h, (m[1][0] + m[0][1]) / h, largest, (m[2][1] + m[1][2]) / h};
    } else if (f == z4) {
        q = {(m[1][0] - m[0][1]) / h, (m[2][0] + m[0][2]) / h, (m[2][1] + m[1][2]) / h, largest};
    } else {
        q = {largest, (m[2][1] - m[1][2]) / h, (m[0][2] - m[2][0]) / h, (m[1][0] - m[0][1]) / h};
    }
    if (q.w < 0.0f) {
        q = q.Scale(-1.0f);
    }
    return q;
}

C3dQuaternion C3dQuaternion::Slerp(float t, const C3dQuaternion& p, const C3dQuaternion& q) {
    float d = Dot(p, q);
    C3dQuaternion other = q;
    // q and -q are the same rotation, so flipping one end takes the shorter arc.
    if (d < 0.0f) {
        d = -d;
        other = q.Scale(-1.0f);
    }
    float s0 = 1.0f - t;
    float s1 = t;
    // Nearly equal inputs keep the linear weights, since sinOmega would approach 0; this also
    // keeps a d rounded above 1 out of acos.
    if (1.0f - d > 1e-5f) {
        float omega = std::acos(d);
        float sinOmega = SinF(omega);
        s0 = SinF((1.0f - t) * omega) / sinOmega;
        s1 = SinF(t * omega) / sinOmega;
    }
    return p.Scale(s0).Add(other.Scale(s1));
}

void C3dQuaternion::ToAxisAngle(C3dVector& axis, float& angle) const {
    angle = 2.0f * std::acos(w);
    if (angle == 0.0f) {
        axis.SetZero();
        return;
    }
    float s = SinF(angle * 0.5f);
    axis.Set(x / s, y / s, z / s);
}
