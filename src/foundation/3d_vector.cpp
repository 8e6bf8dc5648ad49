/*
 * Supplies the vector operations kept out of the header and the float wrappers for sine, cosine
 * and square root.
 */
#include "foundation/3d_vector.h"

#include <cmath>

const C3dVector g_upVector = {0.0f, 1.0f, 0.0f};

void C3dVector::Cross(const C3dVector& a, const C3dVector& b) {
    float nx = a.y * b.z - a.z * b.y;
    float ny = a.z * b.x - a.x * b.z;
    float nz = a.x * b.y - a.y * b.x;
    Set(nx, ny, nz);
}

float C3dVector::Length() const { return SqrtF(Dot(*this)); }

void C3dVector::Normalize() {
    // The length is taken once, before x changes, so the components share one factor: (3, 0, 4)
    // gets 0.2 and becomes (0.6, 0, 0.8).
    float inverse = 1.0f / Length();
    x *= inverse;
    y *= inverse;
    z *= inverse;
}

void VecSub(C3dVector& destination, const C3dVector& a, const C3dVector& b) {
    destination.Set(a.x - b.x, a.y - b.y, a.z - b.z);
}

float SinF(float value) { return static_cast<float>(std::sin(static_cast<long double>(value))); }
float CosF(float value) { return static_cast<float>(std::cos(static_cast<long double>(value))); }
float SqrtF(float value) { return static_cast<float>(std::sqrt(static_cast<long double>(value))); }
