// The three-float vector used for points and directions, and the scalar helpers of the
// 3D code. Single-precision arithmetic throughout.
#pragma once

class C3dVector {
public:
    float x;
    float y;
    float z;

    void Set(float nx, float ny, float nz) {
        x = nx;
        y = ny;
        z = nz;
    }
    void SetZero() { x = y = z = 0.0f; }
    void Add(const C3dVector& v) {
        x += v.x;
        y += v.y;
        z += v.z;
    }
    // this = a x b (a and b may be this vector).
    void Cross(const C3dVector& a, const C3dVector& b);
    float Dot(const C3dVector& v) const { return x * v.x + y * v.y + z * v.z; }
    float Length() const;
    // Each component times 1 / length; the zero vector gives non-finite components.
    void Normalize();
};

// destination = a - b.
void VecSub(C3dVector& destination, const C3dVector& a, const C3dVector& b);

// Scalar functions (evaluated in extended precision).
float SinF(float value);
float CosF(float value);
float SqrtF(float value);

// The constant up vector (0, 1, 0).
extern const C3dVector g_upVector;
