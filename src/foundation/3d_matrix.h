// The 3x4 affine matrix: rows 0-2 are the images of the x, y and z axes, row 3 the
// translation; points are row vectors (p' = p * M) and A * B applies A first.
// Coordinates are left-handed; angles are radians.
#pragma once

#include "foundation/3d_vector.h"

class C3dQuaternion;
struct C3dRotKey;

class C3dMatrix {
public:
    float m[4][3];

    void MakeIdentity();
    void MakeScale(float sx, float sy, float sz);
    void MakeTranslation(float x, float y, float z);
    void MakeRotationX(float angle);
    void MakeRotationY(float angle);
    void MakeRotationZ(float angle);
    void MakeRotationAxisAngle(float x, float y, float z, float angle); // unit axis
    void MakeRotationAxisAngleAt(const C3dVector& position, float x, float y, float z, float angle);
    void MakeLookAt(const C3dVector& eye, const C3dVector& target, const C3dVector& up);
    void MakeViewFromAxes(const C3dVector& eye, const C3dVector& zAxis, const C3dVector& yAxis, const C3dVector& xAxis);
    void MakeFromAxes(const C3dVector& position, const C3dVector& zAxis, const C3dVector& yAxis,
                      const C3dVector& xAxis);
    void MakeOrientation(const C3dVector& direction);
    void MakeBasisFromY(float x, float y, float z);
    void MakeObjectLookAt(const C3dVector& from, const C3dVector& to, int roll);
    void MakeLevelLookAt(const C3dVector& eye, const C3dVector& target, int roll);
    void MakeFromQuaternion(const C3dQuaternion& q);
    void MakeFromRotKey(const C3dRotKey& key);
    void SetRow(int row, float x, float y, float z);

    // this = a * b. Safe when this matrix is a or b.
    void Multiply(const C3dMatrix& a, const C3dMatrix& b);
    void Scale(float sx, float sy, float sz); // this * S
    void Translate(const C3dVector& v);       // this * T
    void RotateX(float angle);                // this * R
    void RotateY(float angle);
    void RotateZ(float angle);
    void PreScale(float sx, float sy, float sz);    // S * this
    void PreTranslate(const C3dVector& v);          // T * this
    void Invert(const C3dMatrix& source);           // general affine inverse
    void InvertOrthogonal(const C3dMatrix& source); // rows 0-2 perpendicular
    void DivideColumnsByRowLengths(const C3dMatrix& source);
    bool IsIdentity() const;
    C3dVector GetColumn2() const;

    // p * M for a point, and for a direction (without the translation).
    C3dVector TransformPoint(const C3dVector& p) const;
    C3dVector TransformDirection(const C3dVector& d) const;
};

// The constant identity matrix.
extern const C3dMatrix g_identityMatrix;
