/*
 * Builds, combines and inverts affine matrices. Simple builders start from the identity and
 * overwrite a few elements. View builders put the camera axes in the columns and the negated dot
 * products with the eye in row 3, which takes world points to camera space; object builders put
 * the axes in the rows and the position in row 3, which goes the other way. The combining methods
 * change the matrix in place, with the plain ones acting after the existing transform and the Pre
 * ones before it. Methods that read a source matrix fill a local result first, so source and
 * target may be the same object.
 */
#include "foundation/3d_matrix.h"

#include "foundation/3d_key_track.h"
#include "foundation/3d_quaternion.h"

const C3dMatrix g_identityMatrix = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 0.0f}}};

namespace {

constexpr float kIdentityTolerance = 1e-5f;

C3dVector Normalized(C3dVector v) {
    v.Normalize();
    return v;
}

C3dVector CrossOf(const C3dVector& a, const C3dVector& b) {
    C3dVector out;
    out.Cross(a, b);
    return out;
}

// r = normalize(up x d), or (1, 0, 0) when d points straight up or down.
C3dVector RightOf(const C3dVector& d) {
    // Here up x d would be zero and have no direction. The comparison is exact, so a slightly
    // tilted d still takes the cross product.
    if (d.x == 0.0f && d.z == 0.0f) {
        return {1.0f, 0.0f, 0.0f};
    }
    return Normalized(CrossOf(g_upVector, d));
}

// Row 3 is left untouched, so every caller has to set it afterwards.
void SetColumns(C3dMatrix& out, const C3dVector& c0, const C3dVector& c1, const C3dVector& c2) {
    const C3dVector* columns[3] = {&c0, &c1, &c2};
    for (int c = 0; c < 3; ++c) {
        out.m[0][c] = columns[c]->x;
        out.m[1][c] = columns[c]->y;
        out.m[2][c] = columns[c]->z;
    }
}

// The rotation of a unit quaternion (x, y, z, w) in the axis-angle layout.
void SetRotation(C3dMatrix& out, float x, float y, float z, float w) {
    // Also clears row 3. As a check of the signs below, a quarter turn about z has z = w = 0.7071,
    // so m[0][0] is 0 and m[0][1] is 1: x turns to y, as in MakeRotationZ.
    out = g_identityMatrix;
    out.m[0][0] = 1.0f - 2.0f * (y * y + z * z);
    out.m[0][1] = 2.0f * (x * y + w * z);
    out.m[0][2] = 2.0f * (x * z - w * y);
    out.m[1][0] = 2.0f * (x * y - w * z);
    out.m[1][1] = 1.0f - 2.0f * (x * x + z * z);
    out.m[1][2] = 2.0f * (y * z + w * x);
    out.m[2][0] = 2.0f * (x * z + w * y);
    out.m[2][1] = 2.0f * (y * z - w * x);
    out.m[2][2] = 1.0f - 2.0f * (x * x + y * y);
}

float AbsOf(float v) { return v < 0.0f ? -v : v; }

} // namespace

void C3dMatrix::MakeIdentity() { *this = g_identityMatrix; }

void C3dMatrix::MakeScale(float sx, float sy, float sz) {
    *this = g_identityMatrix;
    m[0][0] = sx;
    m[1][1] = sy;
    m[2][2] = sz;
}

void C3dMatrix::MakeTranslation(float x, float y, float z) {
    *this = g_identityMatrix;
    SetRow(3, x, y, z);
}

void C3dMatrix::MakeRotationX(float angle) {
    float c = CosF(angle);
    float s = SinF(angle);
    *this = g_identityMatrix;
    // A positive angle turns y towards z.
    m[1][1] = c;
    m[1][2] = s;
    m[2][1] = -s;
    m[2][2] = c;
}

void C3dMatrix::MakeRotationY(float angle) {
    float c = CosF(angle);
    float s = SinF(angle);
    *this = g_identityMatrix;
    // A positive angle turns z towards x, which is why the minus sign sits in row 0 here and not
    // in the later row as for X and Z.
    m[0][0] = c;
    m[0][2] = -s;
    m[2][0] = s;
    m[2][2] = c;
}

void C3dMatrix::MakeRotationZ(float angle) {
    float c = CosF(angle);
    float s = SinF(angle);
    *this = g_identityMatrix;
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
}

void C3dMatrix::MakeRotationAxisAngle(float x, float y, float z, float angle) {
    float s = SinF(angle * 0.5f);
    SetRotation(*this, x * s, y * s, z * s, CosF(angle * 0.5f));
}

void C3dMatrix::MakeRotationAxisAngleAt(const C3dVector& position, float x, float y, float z, float angle) {
    MakeRotationAxisAngle(x, y, z, angle);
    // Must follow the rotation, which resets row 3 to zero.
    SetRow(3, position.x, position.y, position.z);
}

void C3dMatrix::MakeLookAt(const C3dVector& eye, const C3dVector& target, const C3dVector& up) {
    C3dVector zAxis;
    VecSub(zAxis, target, eye);
    zAxis.Normalize();
    // up needs no unit length but must not be parallel to the line of sight, or the cross product
    // has no direction.
    C3dVector xAxis = Normalized(CrossOf(up, zAxis));
    C3dVector yAxis = Normalized(CrossOf(zAxis, xAxis));
    SetColumns(*this, xAxis, yAxis, zAxis);
    // Moves the eye to the origin. With the eye at (0,0,-5) looking at (0,0,0), the z entry is 5,
    // the target's depth.
    SetRow(3, -xAxis.Dot(eye), -yAxis.Dot(eye), -zAxis.Dot(eye));
}

void C3dMatrix::MakeViewFromAxes(const C3dVector& eye, const C3dVector& zAxis, const C3dVector& yAxis,
                                 const C3dVector& xAxis) {
    SetColumns(*this, xAxis, yAxis, zAxis);
    SetRow(3, -eye.Dot(xAxis), -eye.Dot(yAxis), -eye.Dot(zAxis));
}

// The axes come in the order z, y, x but fill the rows as x, y, z. They are stored without
// normalizing; for perpendicular unit axes the result is the inverse of MakeViewFromAxes with the
// same arguments.
void C3dMatrix::MakeFromAxes(const C3dVector& position, const C3dVector& zAxis, const C3dVector& yAxis,
                             const C3dVector& xAxis) {
    SetRow(0, xAxis.x, xAxis.y, xAxis.z);
    SetRow(1, yAxis.x, yAxis.y, yAxis.z);
    SetRow(2, zAxis.x, zAxis.y, zAxis.z);
    SetRow(3, position.x, position.y, position.z);
}

void C3dMatrix::MakeOrientation(const C3dVector& direction) {
    C3dVector r = RightOf(direction);
    C3dVector u = Normalized(CrossOf(direction, r));
    // direction goes in as given, so it must already be of unit length for a pure rotation.
    SetColumns(*this, r, u, direction);
    SetRow(3, 0.0f, 0.0f, 0.0f);
}

void C3dMatrix::MakeBasisFromY(float x, float y, float z) {
    C3dVector v = Normalized({x, y, z});
    // (x, y, z) must not lie along the z axis, where this product is zero. For (0, 1, 0) the rows
    // come out as the identity.
    C3dVector r0 = Normalized(CrossOf(v, {0.0f, 0.0f, 1.0f}));
    C3dVector r2 = Normalized(CrossOf(r0, v));
    SetRow(0, r0.x, r0.y, r0.z);
    SetRow(1, v.x, v.y, v.z);
    SetRow(2, r2.x, r2.y, r2.z);
    SetRow(3, 0.0f, 0.0f, 0.0f);
}

void C3dMatrix::MakeObjectLookAt(const C3dVector& from, const C3dVector& to, int roll) {
    C3dVector d;
    VecSub(d, to, from);
    d.Normalize();
    C3dVector r = RightOf(d);
    C3dVector u = Normalized(CrossOf(d, r));
    SetRow(0, r.x, r.y, r.z);
    SetRow(1, u.x, u.y, u.z);
    SetRow(2, d.x, d.y, d.z);
    SetRow(3, from.x, from.y, from.z);
    RotateZ(static_cast<float>(roll));
}

void C3dMatrix::MakeLevelLookAt(const C3dVector& eye, const C3dVector& target, int roll) {
    C3dVector d;
    VecSub(d, target, eye);
    d.Normalize();
    C3dVector r = RightOf(d);
    C3dVector u = Normalized(CrossOf(d, r));
    SetColumns(*this, r, u, d);
    SetRow(3, -r.Dot(eye), -u.Dot(eye), -d.Dot(eye));
    // Applied last, in camera space, where z is the line of sight, so the view rolls about it
    // without moving the eye from the origin.
    RotateZ(static_cast<float>(roll));
}

// Negating w flips just the w terms in SetRotation. The same four numbers therefore turn the
// opposite way from MakeFromRotKey, which passes w unchanged.
void C3dMatrix::MakeFromQuaternion(const C3dQuaternion& q) {
    // The transpose of the axis-angle layout.
    SetRotation(*this, q.x, q.y, q.z, -q.w);
}

void C3dMatrix::MakeFromRotKey(const C3dRotKey& key) { SetRotation(*this, key.x, key.y, key.z, key.w); }

void C3dMatrix::SetRow(int row, float x, float y, float z) {
    m[row][0] = x;
    m[row][1] = y;
    m[row][2] = z;
}

void C3dMatrix::Multiply(const C3dMatrix& a, const C3dMatrix& b) {
    C3dMatrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            out.m[r][c] = a.m[r][0] * b.m[0][c] + a.m[r][1] * b.m[1][c] + a.m[r][2] * b.m[2][c];
        }
    }
    // Row 3 has an implied fourth element of 1, so it alone picks up b's translation. A move by
    // (1,0,0) followed by a scale of 2 gives a translation of (2,0,0).
    for (int c = 0; c < 3; ++c) {
        out.m[3][c] += b.m[3][c];
    }
    *this = out;
}

// The translation is scaled too: an x offset of 3 becomes 6 under a factor of 2, while PreScale
// would leave it at 3.
void C3dMatrix::Scale(float sx, float sy, float sz) {
    for (int r = 0; r < 4; ++r) {
        m[r][0] *= sx;
        m[r][1] *= sy;
        m[r][2] *= sz;
    }
}

void C3dMatrix::Translate(const C3dVector& v) {
    m[3][0] += v.x;
    m[3][1] += v.y;
    m[3][2] += v.z;
}

// The translation turns along with the axes, here and in the Y and Z forms: after a quarter turn
// about z an offset of (1,0,0) is (0,1,0).
void C3dMatrix::RotateX(float angle) {
    C3dMatrix rotation;
    rotation.MakeRotationX(angle);
    Multiply(*this, rotation);
}

void C3dMatrix::RotateY(float angle) {
    C3dMatrix rotation;
    rotation.MakeRotationY(angle);
    Multiply(*this, rotation);
}

void C3dMatrix::RotateZ(float angle) {
    C3dMatrix rotation;
    rotation.MakeRotationZ(angle);
    Multiply(*this, rotation);
}

void C3dMatrix::PreScale(float sx, float sy, float sz) {
    const float scale[3] = {sx, sy, sz};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            m[r][c] *= scale[r];
        }
    }
}

void C3dMatrix::PreTranslate(const C3dVector& v) {
    for (int c = 0; c < 3; ++c) {
        // v is measured along the matrix's own axes, including their scale, whereas Translate adds
        // it directly in the target space.
        m[3][c] += v.x * m[0][c] + v.y * m[1][c] + v.z * m[2][c];
    }
}

void C3dMatrix::Invert(const C3dMatrix& source) {
    const float(*a)[3] = source.m;
    float det = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    // Rows 0-2 must be independent: a zero scale on one axis makes det 0, and no inverse exists.
    float inv = 1.0f / det;
    C3dMatrix out;
    out.m[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) * inv;
    out.m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    out.m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    out.m[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) * inv;
    out.m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    out.m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    out.m[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) * inv;
    out.m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    out.m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    for (int c = 0; c < 3; ++c) {
        // The inverse translation is the old one negated and sent through the inverted 3x3 part,
        // so that part must be complete first.
        out.m[3][c] = -(a[3][0] * out.m[0][c] + a[3][1] * out.m[1][c] + a[3][2] * out.m[2][c]);
    }
    *this = out;
}

void C3dMatrix::InvertOrthogonal(const C3dMatrix& source) {
    C3dMatrix out;
    C3dVector t = {source.m[3][0], source.m[3][1], source.m[3][2]};
    for (int r = 0; r < 3; ++r) {
        C3dVector row = {source.m[r][0], source.m[r][1], source.m[r][2]};
        // A row of length s needs its transpose divided by s squared. Row (2,0,0) gives 2/4 = 0.5,
        // and a translation of 6 becomes -3, undoing x * 2 + 6. No row may be zero.
        float inverseSquare = 1.0f / row.Dot(row);
        out.m[0][r] = row.x * inverseSquare;
        out.m[1][r] = row.y * inverseSquare;
        out.m[2][r] = row.z * inverseSquare;
        out.m[3][r] = -t.Dot(row) * inverseSquare;
    }
    *this = out;
}

void C3dMatrix::DivideColumnsByRowLengths(const C3dMatrix& source) {
    float lengths[3];
    for (int c = 0; c < 3; ++c) {
        C3dVector row = {source.m[c][0], source.m[c][1], source.m[c][2]};
        lengths[c] = row.Length();
    }
    C3dMatrix out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Column c, translation included, is divided by the length of row c. If row 0 has
            // length 2, m[3][0] = 6 becomes 3.
            out.m[r][c] = source.m[r][c] / lengths[c];
        }
    }
    *this = out;
}

bool C3dMatrix::IsIdentity() const {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // An absolute limit for each element, translation included, so an offset of 0.001 is
            // no longer the identity.
            if (AbsOf(m[r][c] - g_identityMatrix.m[r][c]) > kIdentityTolerance) {
                return false;
            }
        }
    }
    return true;
}

// In the view matrices built above this is the viewing direction in world space.
C3dVector C3dMatrix::GetColumn2() const { return {m[0][2], m[1][2], m[2][2]}; }

C3dVector C3dMatrix::TransformPoint(const C3dVector& p) const {
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

C3dVector C3dMatrix::TransformDirection(const C3dVector& d) const {
    return {d.x * m[0][0] + d.y * m[1][0] + d.z * m[2][0], d.x * m[0][1] + d.y * m[1][1] + d.z * m[2][1],
            d.x * m[0][2] + d.y * m[1][2] + d.z * m[2][2]};
}
